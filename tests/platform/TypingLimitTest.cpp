// The typing limit of text boxes: what code puts in stays whole, what the
// user adds is held to the limit. Each case runs on a line box and on a
// multi-line box.

#include "platform/widgets/TypingLimit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One box of either kind, reached the same way.
struct Box {
    std::unique_ptr<QWidget> widget;
    std::function<QString()> text;
    std::function<void(const QString&)> setText;
    std::function<void(int)> setCursor;
    std::function<void()> undo;
};

Box LineBox(int limit) {
    auto* line = new QLineEdit;
    SetTypingLimit(line, limit);
    return {std::unique_ptr<QWidget>(line), [line] { return line->text(); },
            [line](const QString& t) { line->setText(t); },
            [line](int pos) { line->setCursorPosition(pos); }, [line] { line->undo(); }};
}

Box MultiLineBox(int limit) {
    auto* multi = new QPlainTextEdit;
    SetTypingLimit(multi, limit);
    return {std::unique_ptr<QWidget>(multi), [multi] { return multi->toPlainText(); },
            [multi](const QString& t) { multi->setPlainText(t); },
            [multi](int pos) {
                QTextCursor cursor = multi->textCursor();
                cursor.setPosition(pos);
                multi->setTextCursor(cursor);
            },
            [multi] { multi->undo(); }};
}

const struct {
    const char* kind;
    Box (*make)(int);
} kKinds[] = {{"line box", LineBox}, {"multi-line box", MultiLineBox}};

void Show(Box& box, const QString& text, int cursor) {
    box.setText(text);
    box.widget->show();
    QApplication::setActiveWindow(box.widget.get());
    box.widget->setFocus();
    box.setCursor(cursor);
}

void Paste(Box& box, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box.widget.get(), Qt::Key_V, Qt::ControlModifier);
}

} // namespace

TEST(TypingLimit, TextFromCodeIsNeverCut) {
    for (const auto& kind : kKinds) {
        SCOPED_TRACE(kind.kind);
        Box box = kind.make(10);
        EXPECT_EQ(TypingLimit(box.widget.get()), 10);
        const QString stored = QStringLiteral("$123,456.78 and then some more");
        box.setText(stored);
        EXPECT_EQ(box.text(), stored);
        // Also after the user has typed into it.
        Show(box, QString(), 0);
        QTest::keyClicks(box.widget.get(), "abc");
        box.setText(stored);
        EXPECT_EQ(box.text(), stored);
    }
}

TEST(TypingLimit, TypingAndPastingStopAtTheLimit) {
    const struct {
        const char* start;
        int cursor;
        const char* typed;  // typed key by key
        const char* pasted; // then pasted at the cursor
        const char* result;
    } cases[] = {
        {"", 0, "abcdefg", "", "abcde"},      // the keys after the fifth are refused
        {"abcde", 5, "x", "", "abcde"},       // a full box takes no key
        {"ab", 2, "", "0123456789", "ab012"}, // a paste keeps its beginning
        {"abc", 1, "", "XYZ", "aXYbc"},       // ... also in the middle of the text
        {"abcde", 2, "", "XYZ", "abcde"},     // a paste into a full box adds nothing
        {"ab", 2, "c", "de", "abcde"},        // exactly up to the limit
    };
    for (const auto& kind : kKinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.kind) + " " + c.start + " + " + c.typed + c.pasted);
            Box box = kind.make(5);
            Show(box, QString::fromUtf8(c.start), c.cursor);
            QTest::keyClicks(box.widget.get(), c.typed);
            if (*c.pasted)
                Paste(box, QString::fromUtf8(c.pasted));
            EXPECT_EQ(box.text(), QString::fromUtf8(c.result));
        }
    }
}

TEST(TypingLimit, ATextOverTheLimitCanBeShortenedButNeverLengthened) {
    const QString stored = QString(8, u'a') + QStringLiteral("bcdefghijk"); // 18 characters
    for (const auto& kind : kKinds) {
        SCOPED_TRACE(kind.kind);
        Box box = kind.make(5);
        Show(box, stored, int(stored.size()));

        QTest::keyClick(box.widget.get(), 'x');
        EXPECT_EQ(box.text(), stored) << "a key is refused";
        Paste(box, QStringLiteral("XYZ"));
        EXPECT_EQ(box.text(), stored) << "a paste adds nothing";

        QTest::keyClick(box.widget.get(), Qt::Key_Backspace);
        QTest::keyClick(box.widget.get(), Qt::Key_Backspace);
        EXPECT_EQ(box.text(), stored.left(16));
        // What was deleted is the new ceiling: a key may not take it back.
        QTest::keyClick(box.widget.get(), 'x');
        EXPECT_EQ(box.text(), stored.left(16));

        // Replacing a character keeps the length, so it is taken.
        box.setCursor(0);
        QTest::keyClick(box.widget.get(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(box.widget.get(), 'Q');
        EXPECT_EQ(box.text(), u'Q' + stored.mid(1, 15));

        // Undo goes back through what the box held, longer texts included.
        for (int i = 0; i < 5; ++i)
            box.undo();
        EXPECT_EQ(box.text(), stored);
    }
}
