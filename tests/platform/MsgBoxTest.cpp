/*
 * Checks the message box layer in two ways. MakeMsgBoxRequest turns a style into its answers,
 * default, escape answer and icon. While an MsgBoxScript lives it takes over MsgBox: each box is
 * matched in order against the queued Expect entries, answered and logged, and surprises or
 * leftovers become nonfatal test failures. The MsgBoxReal tests let a real QMessageBox come up.
 * ShowRealBox starts a polling timer before the blocking MsgBox call, reads the box once it is the
 * active modal widget, then answers it.
 */
#include "platform/widgets/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// The table shows the fallbacks. A default button past the last button gives the first one:
// vbOKOnly | vbDefaultButton2 gives vbOK, vbYesNo | vbDefaultButton3 gives vbYes. Escape answers
// Cancel where there is one and OK for an OK-only box, and is 0 for Yes/No and Abort/Retry/Ignore.
TEST(MsgBoxRequest, ButtonsDefaultAndEscapeFollowTheStyle) {
    struct Case {
        int style;
        QList<int> answers;
        int defaultAnswer;
        int escapeAnswer;
        int icon;
    } cases[] = {
        {vbOKOnly, {vbOK}, vbOK, vbOK, 0},
        {vbOKOnly | vbDefaultButton2, {vbOK}, vbOK, vbOK, 0}, // no second button: the first
        {vbOKCancel | vbInformation, {vbOK, vbCancel}, vbOK, vbCancel, vbInformation},
        {vbAbortRetryIgnore | vbDefaultButton3, {vbAbort, vbRetry, vbIgnore}, vbIgnore, 0, 0},
        {vbYesNoCancel | vbQuestion | vbDefaultButton2,
         {vbYes, vbNo, vbCancel},
         vbNo,
         vbCancel,
         vbQuestion},
        {vbYesNo | vbQuestion, {vbYes, vbNo}, vbYes, 0, vbQuestion},
        {vbYesNo | vbDefaultButton3, {vbYes, vbNo}, vbYes, 0, 0},
        {vbRetryCancel | vbCritical, {vbRetry, vbCancel}, vbRetry, vbCancel, vbCritical},
        {vbOKOnly | vbExclamation, {vbOK}, vbOK, vbOK, vbExclamation},
    };
    for (const Case& c : cases) {
        const MsgBoxRequest request = MakeMsgBoxRequest("text", c.style, QString());
        EXPECT_EQ(request.answers, c.answers) << c.style;
        EXPECT_EQ(request.defaultAnswer, c.defaultAnswer) << c.style;
        EXPECT_EQ(request.escapeAnswer, c.escapeAnswer) << c.style;
        EXPECT_EQ(request.icon, c.icon) << c.style;
    }
}

// With no title argument the box is titled "Inventory". The log keeps the button bits apart from
// the icon bits, so vbCritical logs buttons vbOKOnly and icon vbCritical.
TEST(MsgBoxScript, LogsTitleButtonsAndIconOfEveryBox) {
    MsgBoxScript script;
    script.Expect("Item not found.", vbOK);
    script.Expect("Cannot delete.", vbOK);
    EXPECT_EQ(MsgBox("Item not found.", vbCritical), vbOK);
    EXPECT_EQ(MsgBox("Cannot delete.", vbCritical, "Cannot delete vendor."), vbOK);

    ASSERT_EQ(script.Log().size(), 2);
    const MsgBoxShown& first = script.Log().at(0);
    EXPECT_EQ(first.title, "Inventory");
    EXPECT_EQ(first.buttons, vbOKOnly);
    EXPECT_EQ(first.icon, vbCritical);
    EXPECT_TRUE(first.expected);
    EXPECT_EQ(script.Log().at(1).title, "Cannot delete vendor.");
    EXPECT_TRUE(script.Unexpected().isEmpty());
    EXPECT_TRUE(script.Pending().isEmpty());
}

// Two expectations for the same prompt are used up in the order they were queued, so the first box
// gets vbNo and the second vbYes.
TEST(MsgBoxScript, AnswersExpectedBoxesInOrder) {
    MsgBoxScript script;
    script.Expect("Delete customer?", vbNo);
    script.Expect("Delete customer?", vbYes);
    script.Expect("Save?", vbCancel);
    EXPECT_EQ(MsgBox("Delete customer?", vbYesNo | vbQuestion), vbNo);
    EXPECT_EQ(MsgBox("Delete customer?", vbYesNo | vbQuestion), vbYes);
    EXPECT_EQ(MsgBox("Save?", vbYesNoCancel), vbCancel);
    EXPECT_EQ(script.Prompts(), QStringList({"Delete customer?", "Delete customer?", "Save?"}));
    EXPECT_EQ(script.Log().at(0).answer, vbNo);
    EXPECT_EQ(script.Log().at(0).buttons, vbYesNo);
    EXPECT_EQ(script.Log().at(0).icon, vbQuestion);
}

// The script is declared inside the block, so any failure it raises, at the call or when it is
// destroyed, is caught. Exactly one nonfatal failure with the text must occur.
TEST(MsgBoxScript, UnexpectedBoxGetsItsDefaultButtonAndFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            MsgBoxScript script;
            EXPECT_EQ(MsgBox("Surprise", vbYesNoCancel | vbDefaultButton2), vbNo);
            EXPECT_EQ(script.Unexpected(), QStringList{"Surprise"});
        },
        "Unexpected message box: \"Surprise\"");
}

// Showing the boxes in the wrong order must raise exactly one failure, and it names "Second" as
// never shown.
TEST(MsgBoxScript, BoxesOutOfOrderAreCaught) {
    EXPECT_NONFATAL_FAILURE(
        {
            MsgBoxScript script;
            script.Expect("First", vbOK);
            script.Expect("Second", vbOK);
            MsgBox("Second");
            MsgBox("First");
        },
        "Expected message box never shown: \"Second\"");
}

// Pending still lists the prompt before the script ends. Expect and Pending raise nothing, so the
// failure comes when the script is destroyed at the closing brace.
TEST(MsgBoxScript, ExpectedBoxNeverShownFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            MsgBoxScript script;
            script.Expect("Print Invoice?", vbYes);
            EXPECT_EQ(script.Pending(), QStringList{"Print Invoice?"});
        },
        "Expected message box never shown: \"Print Invoice?\"");
}

// An answer the box cannot give fails the test, and the call returns the box's own default, vbOK.
TEST(MsgBoxScript, AnswerTheBoxHasNoButtonForFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            MsgBoxScript script;
            script.Expect("Item not found.", vbYes);
            EXPECT_EQ(MsgBox("Item not found.", vbCritical), vbOK);
        },
        "Message box \"Item not found.\" has no Yes button");
}

// In fixed answer mode a queued expectation still comes first. Any other box gets the fixed answer
// if it has that button, and its default if not. Such boxes are listed as unexpected but do not
// fail the test.
TEST(MsgBoxScript, FixedAnswerModeAnswersEveryBoxWithoutFailing) {
    MsgBoxScript script;
    script.AnswerAllWith(vbYes);
    script.Expect("Cancel invoice?", vbNo);
    EXPECT_EQ(MsgBox("Cancel invoice?", vbYesNo), vbNo); // the expectation wins
    EXPECT_EQ(MsgBox("Print Invoice?", vbYesNo), vbYes);
    EXPECT_EQ(MsgBox("Item not found.", vbCritical), vbOK); // no Yes button: its default
    // Retry/Cancel has no Yes button, so its default, button 2, answers: vbCancel.
    EXPECT_EQ(MsgBox("Retry?", vbRetryCancel | vbDefaultButton2), vbCancel);
    EXPECT_EQ(script.Unexpected(), QStringList({"Print Invoice?", "Item not found.", "Retry?"}));
}

// While the inner script lives it answers every box; once it is destroyed the outer script answers
// again and sees only "outer".
TEST(MsgBoxScript, NestedScriptAnswersAndTheOuterOneTakesOverAgain) {
    MsgBoxScript outer;
    outer.Expect("outer", vbOK);
    {
        MsgBoxScript inner;
        inner.Expect("inner", vbCancel);
        EXPECT_EQ(MsgBox("inner", vbOKCancel), vbCancel);
    }
    MsgBox("outer");
    EXPECT_EQ(outer.Prompts(), QStringList{"outer"});
}

// What a real box showed, read while it was up.
struct SeenBox {
    bool found = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
    Qt::TextFormat format = Qt::AutoText;
    // Starts true, so a box that is never found does not read as having no close button.
    bool closeButton = true;
    // Set only when the box survives both Esc and a close request.
    bool stillOpenAfterEscape = false;
};

// Matches the whole button text, mnemonic included ("&No", not "No"). Returns nullptr when no text
// matches or the match is not a QPushButton.
QPushButton* ButtonWithText(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

// Waits for the real message box, notes what it shows, then lets `act` answer
// it. Whatever happens the box is closed, so a fault never hangs the test.
int ShowRealBox(const QString& prompt, int style, const QString& title, SeenBox& seen,
                const std::function<void(QMessageBox*)>& act) {
    // MsgBox blocks in its own event loop, so this timer has to be started before the call at the
    // end and fires inside that loop.
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    // Polls every 10 ms. After 5000 ms without a modal QMessageBox the timer stops and polls no
    // more.
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (waited.elapsed() > 5000)
                poll.stop();
            return;
        }
        // Stopped first, so the handler cannot run again while `act` or the fallback click is
        // still working on this box.
        poll.stop();
        seen.found = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << button->text();
        // A box without a default or escape button records an empty string.
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen.escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
        seen.format = box->textFormat();
        seen.closeButton = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        act(box);
        // When `act` leaves the box open, the default button is clicked, or the first button if
        // there is none, so MsgBox returns.
        if (box->isVisible()) {
            // The answer did not close it: fall back to the default button.
            QAbstractButton* fallback = box->defaultButton();
            (fallback ? fallback : box->buttons().first())->click();
        }
    });
    poll.start();
    // Returns whatever MsgBox reports for the button that closed the box.
    return MsgBox(prompt, style, title);
}

TEST(MsgBoxReal, ShowsTextsIconAndDefaultButtonAndReturnsTheClickedAnswer) {
    SeenBox seen;
    const int answer = ShowRealBox("Delete customer?", vbYesNo | vbQuestion | vbDefaultButton2,
                                   QString(), seen, [](QMessageBox* box) {
                                       // If "&No" were missing, the fallback would click the
                                       // default button, which vbDefaultButton2 also makes No.
                                       if (QPushButton* no = ButtonWithText(box, "&No"))
                                           no->click();
                                   });
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(answer, vbNo);
    EXPECT_EQ(seen.title, "Inventory");
    EXPECT_EQ(seen.text, "Delete customer?");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons.size(), 2);
    EXPECT_TRUE(seen.buttons.contains("&Yes"));
    EXPECT_TRUE(seen.buttons.contains("&No"));
    EXPECT_EQ(seen.defaultButton, "&No");
}

TEST(MsgBoxReal, CriticalBoxWithTitleAndPlainTextLines) {
    SeenBox seen;
    // The prompt holds markup and a CRLF. The box must show the markup as literal text and the
    // CRLF as one "\n".
    const int answer =
        ShowRealBox("Line <b>one</b>\r\nLine two", vbCritical, "Cannot delete vendor.", seen,
                    [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(answer, vbOK);
    EXPECT_EQ(seen.title, "Cannot delete vendor.");
    EXPECT_EQ(seen.text, "Line <b>one</b>\nLine two");
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
    EXPECT_EQ(seen.defaultButton, "OK");
}

// Per style, Esc either answers through the escape button or does nothing. Styles without an
// escape button must also lack the window close hint, so neither Esc nor close() dismisses them
// and the fallback answers with the default (vbYes, vbAbort).
TEST(MsgBoxReal, EscapeAnswersCancelOrOkAndCannotDismissAYesNoBox) {
    struct Case {
        int style;
        int answerAfterEscape;
        QStringList buttons;
        QString escapeButton;
    } cases[] = {
        {vbOKOnly, vbOK, {"OK"}, "OK"},
        {vbOKCancel, vbCancel, {"OK", "Cancel"}, "Cancel"},
        {vbYesNoCancel | vbExclamation, vbCancel, {"&Yes", "&No", "Cancel"}, "Cancel"},
        {vbRetryCancel, vbCancel, {"&Retry", "Cancel"}, "Cancel"},
        // Esc does nothing here: the box stays up until the fallback click
        // on its default button.
        {vbYesNo, vbYes, {"&Yes", "&No"}, ""},
        {vbAbortRetryIgnore, vbAbort, {"&Abort", "&Retry", "&Ignore"}, ""},
    };
    for (const Case& c : cases) {
        SeenBox seen;
        const int answer =
            ShowRealBox("Continue?", c.style, QString(), seen, [&](QMessageBox* box) {
                QTest::keyClick(box, Qt::Key_Escape);
                // Read once after Esc and again after close(), so it stays true only if the box
                // survived both.
                seen.stillOpenAfterEscape = box->isVisible();
                if (box->isVisible())
                    box->close(); // the close box must not answer either
                seen.stillOpenAfterEscape = seen.stillOpenAfterEscape && box->isVisible();
            });
        ASSERT_TRUE(seen.found) << c.style;
        EXPECT_EQ(answer, c.answerAfterEscape) << c.style;
        EXPECT_EQ(seen.escapeButton, c.escapeButton) << c.style;
        EXPECT_EQ(seen.stillOpenAfterEscape, c.escapeButton.isEmpty()) << c.style;
        EXPECT_EQ(seen.closeButton, !c.escapeButton.isEmpty()) << c.style;
        // QMessageBox lays its buttons out in an order that depends on the platform, so the lists
        // are compared sorted.
        QStringList sortedSeen = seen.buttons, sortedWanted = c.buttons;
        sortedSeen.sort();
        sortedWanted.sort();
        EXPECT_EQ(sortedSeen, sortedWanted) << c.style;
    }
}

} // namespace
