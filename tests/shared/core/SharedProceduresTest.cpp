// The widget-free shared procedures: texts of values, dates, file names.

#include "shared/core/SharedProcedures.h"
#include "TestHelpers.h"

#include "platform/core/AppInfo.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Every test runs with the US regional profile and a folder of its own for files.
class SharedProcedures : public PinnedLocaleTest {
protected:
    // Pins the US profile through the base class and checks that the fixture's own temporary
    // folder for files was made.
    void SetUp() override {
        PinnedLocaleTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
    }

    QString FilesPath() const { return m_files.path(); }

    QTemporaryDir m_files;
};

struct TextCase {
    const char* label;
    Variant value;
    QString expected;
};

// Null and Empty both give empty text. Text comes back unchanged, spaces and quotes included.
// Dates use the US short date, so 5 March 2004 gives "3/5/2004", and booleans give "True" or
// "False".
TEST_F(SharedProcedures, NullToStringGivesTheTextFormOrEmpty) {
    const TextCase cases[] = {
        {"Null", Variant::Null(), ""},
        {"Empty", Variant(), ""},
        {"zero", Variant(0), "0"},
        {"empty text", Variant(""), ""},
        {"text kept as is", Variant(" O'Brien "), " O'Brien "},
        {"double", Variant(1234.5), "1234.5"},
        {"negative double", Variant(-0.25), "-0.25"},
        {"date", Variant(MakeDate(2004, 3, 5)), "3/5/2004"},
        {"True", Variant(true), "True"},
        {"False", Variant(false), "False"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(NullToString(c.value), c.expected) << c.label;
}

// The German profile's comma decimal separator turns 1234.5 into "1234,5", while Null still gives
// empty text.
TEST_F(SharedProcedures, NullToStringFollowsTheRegionalDecimalSeparator) {
    SetCurrentLocale(LocaleProfile::GermanGermany());
    EXPECT_EQ(NullToString(Variant(1234.5)), "1234,5");
    EXPECT_EQ(NullToString(Variant::Null()), "");
}

// Writes year-month-day without padding, so 5 March 2004 gives "2004-3-5", and any time of day is
// dropped. Date texts in the regional or ISO form are read as dates. Numbers, Null, Empty and
// other text give empty text.
TEST_F(SharedProcedures, FormatJetDateWritesYearMonthDayWithoutLeadingZeros) {
    const TextCase cases[] = {
        {"5 March 2004", Variant(MakeDate(2004, 3, 5)), "2004-3-5"},
        {"31 December 2004", Variant(MakeDate(2004, 12, 31)), "2004-12-31"},
        {"time of day dropped", Variant(MakeDate(2004, 1, 1, 23, 59, 59)), "2004-1-1"},
        {"text abc", Variant("abc"), ""},
        {"empty text", Variant(""), ""},
        {"date text in the regional format", Variant("3/5/2004"), "2004-3-5"},
        {"ISO date text", Variant("2004-03-05"), "2004-3-5"},
        {"Null", Variant::Null(), ""},
        {"Empty", Variant(), ""},
        {"a number is not a date", Variant(38051), ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(FormatJetDate(c.value), c.expected) << c.label;
}

// Months 1 to 12 give the three-letter English names; 0, 13, -1 and 32767 give empty text.
TEST_F(SharedProcedures, MonthShortName) {
    const char* const expected[] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", ""};
    for (qint16 month = 0; month <= 13; ++month)
        EXPECT_EQ(MonthShortName(month), expected[month]) << month;
    EXPECT_EQ(MonthShortName(-1), "");
    EXPECT_EQ(MonthShortName(32767), "");
}

// 2000 is a leap year and 1900 is not. Each date is checked again at 23:59 to show the time of day
// does not change the count.
TEST_F(SharedProcedures, DaysInMonth) {
    const struct {
        QDate date;
        int days;
    } cases[] = {
        {QDate(2004, 2, 10), 29},  {QDate(2003, 2, 10), 28}, {QDate(2000, 2, 1), 29},
        {QDate(1900, 2, 28), 28},  {QDate(2004, 1, 31), 31}, {QDate(2004, 4, 30), 30},
        {QDate(2004, 12, 31), 31}, {QDate(2005, 1, 1), 31},  {QDate(2004, 8, 31), 31},
        {QDate(2004, 9, 15), 30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DaysInMonth(c.date), c.days) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(DaysInMonth(MakeDate(c.date, QTime(23, 59))), c.days);
    }
}

// Only the exact English names map to 1 (Monday) through 7 (Sunday). Any change of case, an
// abbreviation, another language, a leading space or a non-text value gives 0.
TEST_F(SharedProcedures, WeekdayNumber) {
    const struct {
        Variant name;
        qint16 number;
    } cases[] = {
        {"Monday", 1}, {"Tuesday", 2},       {"Wednesday", 3}, {"Thursday", 4},
        {"Friday", 5}, {"Saturday", 6},      {"Sunday", 7},    {"monday", 0},
        {"MONDAY", 0}, {"Mon", 0},           {"Montag", 0},    {" Monday", 0},
        {"", 0},       {Variant::Null(), 0}, {Variant(1), 0},  {Variant(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WeekdayNumber(c.name), c.number) << NullToString(c.name).toStdString();
}

// The text is cut at its first null character, so "ab\0cd\0" gives "ab" and a leading null gives
// empty text.
TEST_F(SharedProcedures, StripNulls) {
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("abc"), QStringLiteral("abc")},
        {QString::fromUtf16(u"C:\\Temp\\\0\0\0", 11), QStringLiteral("C:\\Temp\\")},
        {QString::fromUtf16(u"\0abc", 4), QString()},
        {QString::fromUtf16(u"ab\0cd\0", 6), QStringLiteral("ab")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripNulls(c.text), c.expected);
}

// A folder also counts as existing, and an empty path does not.
TEST_F(SharedProcedures, FileExistsForFilesAndFolders) {
    const QString file = FilesPath() + "/present.txt";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(FilesPath())) << "a folder counts as existing";
    EXPECT_FALSE(FileExists(FilesPath() + "/absent.txt"));
    EXPECT_FALSE(FileExists(QString()));
}

// The folder argument is completed in place with a trailing "/". The name is that folder, one to
// four uppercase hex digits no larger than FFFE, and the extension. Only the name is tested; no
// file is made.
TEST_F(SharedProcedures, GetUniqueFileNameCompletesTheFolderAndKeepsTheExtension) {
    const QRegularExpression hexName(QStringLiteral("^[0-9A-F]{1,4}$"));

    QString folder = FilesPath();
    const QString name = GetUniqueFileName(folder, ".gif");
    EXPECT_EQ(folder, FilesPath() + "/") << "the caller's folder is completed";
    ASSERT_TRUE(name.startsWith(folder));
    ASSERT_TRUE(name.endsWith(".gif"));
    const QString number = name.mid(folder.size()).chopped(4);
    EXPECT_TRUE(hexName.match(number).hasMatch()) << number.toStdString();
    bool ok = false;
    EXPECT_LE(number.toInt(&ok, 16), 0xFFFE);
    EXPECT_FALSE(QFileInfo::exists(name)) << "the name is only tested, nothing is created";

    QString completed = FilesPath() + "/";
    // A folder that already ends in "/" is left as it is, and an empty extension gives a bare hex
    // name.
    const QString bare = GetUniqueFileName(completed, QString());
    EXPECT_EQ(completed, FilesPath() + "/") << "a folder with its separator is left alone";
    EXPECT_TRUE(hexName.match(bare.mid(completed.size())).hasMatch()) << bare.toStdString();
}

TEST_F(SharedProcedures, GetUniqueFileNameFindsTheLastFreeNameThenGivesUp) {
    const QString folder = FilesPath() + "/";
    // Creates .dat files for every number from 0 to FFFE, then frees only BEEF. The search must
    // pass over all the taken names to return that single free one.
    for (int n = 0; n <= 0xFFFE; ++n) {
        QFile f(folder + QString::number(n, 16).toUpper() + ".dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << n;
    }
    ASSERT_TRUE(QFile::remove(folder + "BEEF.dat"));

    QString argument = folder;
    EXPECT_EQ(GetUniqueFileName(argument, ".dat"), folder + "BEEF.dat");

    QString other = folder;
    // The .dat files do not block .gif names, since each name is tested together with its
    // extension.
    EXPECT_NE(GetUniqueFileName(other, ".gif"), QString()) << "names are per extension";

    QFile beef(folder + "BEEF.dat");
    ASSERT_TRUE(beef.open(QIODevice::WriteOnly));
    beef.close();
    // Once BEEF is taken again, no .dat name is free, and the call throws a runtime_error whose
    // message contains "65,535".
    try {
        QString full = folder;
        GetUniqueFileName(full, ".dat");
        FAIL() << "expected the search to give up";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("65,535")) << e.what();
    }
}

// An empty folder means the system temporary folder. With number 0 the prefix is cut to "vel", a
// hex number and ".tmp" are added, and an empty file is created. Because that file exists, a
// second call must return a different name.
TEST_F(SharedProcedures, CreateTempFileNameReservesANameInTheTemporaryFolder) {
    QString first;
    ASSERT_TRUE(CreateTempFileName(QString(), "velmora", 0, first));
    const QFileInfo info(first);
    EXPECT_EQ(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(info.fileName().startsWith("vel")) << first.toStdString();
    EXPECT_TRUE(QRegularExpression("^vel[0-9A-F]{1,4}\\.tmp$").match(info.fileName()).hasMatch())
        << first.toStdString();
    EXPECT_TRUE(info.exists()) << "number 0 creates the file so the name stays reserved";
    EXPECT_EQ(info.size(), 0);

    QString second;
    ASSERT_TRUE(CreateTempFileName(QString(), "velmora", 0, second));
    EXPECT_NE(first, second);
    QFile::remove(first);
    QFile::remove(second);
}

// With a given number, nothing is created and the name is folder + "/" + prefix + the uppercase
// hex number + ".tmp", so 0x1A2B gives "ab1A2B.tmp". A folder already ending in "/" gets no second
// separator.
TEST_F(SharedProcedures, CreateTempFileNameWithAGivenNumberOnlyFormsTheName) {
    QString name = "untouched";
    ASSERT_TRUE(CreateTempFileName(FilesPath(), "ab", 0x1A2B, name));
    EXPECT_EQ(name, FilesPath() + "/ab1A2B.tmp");
    EXPECT_FALSE(QFileInfo::exists(name));

    ASSERT_TRUE(CreateTempFileName(FilesPath() + "/", "zz", 7, name));
    EXPECT_EQ(name, FilesPath() + "/zz7.tmp");
}

// In a missing folder the call returns false and clears the name. The folder is not created.
TEST_F(SharedProcedures, CreateTempFileNameInAMissingFolderFails) {
    QString name = "untouched";
    EXPECT_FALSE(CreateTempFileName(FilesPath() + "/missing", "abc", 0, name));
    EXPECT_EQ(name, QString());
    EXPECT_FALSE(QFileInfo::exists(FilesPath() + "/missing"));
}

TEST_F(SharedProcedures, CreateTempFileNameSkipsNamesAlreadyTaken) {
    // With all but one number taken, the reserved name must be the free one.
    const QString folder = FilesPath() + "/";
    // Takes every number from 1 to FFFF except 77, so the only free name is tst77.tmp.
    for (int n = 1; n <= 0xFFFF; ++n) {
        if (n == 0x77)
            continue;
        QFile f(folder + "tst" + QString::number(n, 16).toUpper() + ".tmp");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << n;
    }
    QString name;
    ASSERT_TRUE(CreateTempFileName(FilesPath(), "tst", 0, name));
    EXPECT_EQ(name, folder + "tst77.tmp");

    QString none = "untouched";
    // The first call created tst77.tmp, so no number is left free. This call returns false and
    // empties the name.
    EXPECT_FALSE(CreateTempFileName(FilesPath(), "tst", 0, none));
    EXPECT_EQ(none, QString());
}

} // namespace
