// A program of its own: its process installs no locale, so the date writers
// meet the locale they start with (US English) with nothing made before.

#include "platform/core/ByteAppender.h"
#include "platform/core/Variant.h"
#include "platform/core/VbConv.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

// What `write` appends, written on a thread of its own: each thread keeps
// its own pictures, so each writer here starts with nothing made.
QByteArray WrittenOnNewThread(const std::function<void(ByteAppender&)>& write) {
    QByteArray bytes;
    std::thread([&] {
        ByteAppender out(bytes);
        write(out);
    }).join();
    return bytes;
}

const QDate kDay(2026, 3, 7);
const QTime kEvening(21, 5, 9);
const QTime kMorning(8, 0, 1);

TEST(NoLocaleInstalled, EveryTimeWriterWritesAmAndPm) {
    // A list's times after their day, each minute's text made once.
    EXPECT_EQ(WrittenOnNewThread([](ByteAppender& out) {
                  ASSERT_TRUE(AppendDateTimeUtf8(out, kEvening.msecsSinceStartOfDay() / 1000));
                  ASSERT_TRUE(AppendDateTimeUtf8(out, kMorning.msecsSinceStartOfDay() / 1000));
              }),
              " 9:05:09 PM 8:00:01 AM");
    // A date with its time, and a time alone.
    EXPECT_EQ(WrittenOnNewThread([](ByteAppender& out) {
                  AppendDateUtf8(out, kDay, kEvening);
                  out.Append(',');
                  AppendDateUtf8(out, QDate(1899, 12, 30), kMorning);
              }),
              "3/7/2026 9:05:09 PM,8:00:01 AM");
    // The same as text.
    QString text;
    std::thread([&] { text = CStr(Variant(QDateTime(kDay, kEvening))); }).join();
    EXPECT_EQ(text, QStringLiteral("3/7/2026 9:05:09 PM"));
}

} // namespace
