/*
 * Checks, with simulated keys, clicks and focus changes in real shown windows, that FormEvents
 * reports LostFocus and GotFocus only for moves between controls of its own window, in
 * lost-then-got order and before a button's click, and that it sends Enter to the default button
 * and Escape to the cancel button. The FocusWindow fixture builds one window whose handlers all
 * append to one shared log, so each test clears the log, acts, and compares the whole sequence.
 * The VbDialog tests drive a small subclass inside its modal loop through a zero-delay timer. They
 * check where it opens, its fixed size, and how Unload, close, Hide and QueryUnload decide the
 * result of exec.
 */
#include "platform/widgets/FormEvents.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A window of two text boxes, a multi-line box and three buttons, with every
// focus event and click written to a log.
class FocusWindow : public ::testing::Test {
protected:
    // The window is shown and activated before any check, so the focus events are real ones; the
    // log is cleared last because opening with txtFirst focused itself raises "got first", as
    // FirstControlFocusedAfterOpeningGetsGotFocus shows.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        // The layout parents the controls to window in this order, which gives the Tab order
        // first, last, notes, then the buttons that the Tab tests rely on.
        for (QWidget* w : {static_cast<QWidget*>(txtFirst), static_cast<QWidget*>(txtLast),
                           static_cast<QWidget*>(txtNotes), static_cast<QWidget*>(cmdAdd),
                           static_cast<QWidget*>(cmdOther), static_cast<QWidget*>(cmdCancel)})
            layout->addWidget(w);
        // cmdAdd and cmdCancel get no focus handlers, so only their clicks are logged, while
        // cmdOther logs focus and clicks.
        track(txtFirst, "first");
        track(txtLast, "last");
        track(txtNotes, "notes");
        track(cmdOther, "other");
        // The pair holds only a pointer to a string literal, so each lambda keeps its own
        // std::string copy of the name.
        for (auto [button, name] : {std::pair{cmdAdd, "add"}, std::pair{cmdOther, "other"},
                                    std::pair{cmdCancel, "cancel"}})
            QObject::connect(button, &QPushButton::clicked, button,
                             [this, name = std::string(name)] { log.push_back("click " + name); });
        // Focus is set before show so that the window opens with txtFirst focused; the asserts
        // stop the test if the platform did not activate the window or put the focus elsewhere.
        txtFirst->setFocus();
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(QApplication::focusWidget(), txtFirst);
        log.clear();
    }

    // The name is captured by value because the handlers are called long after this function has
    // returned.
    void track(QWidget* control, const std::string& name) {
        events.OnLostFocus(control, [this, name] { log.push_back("lost " + name); });
        events.OnGotFocus(control, [this, name] { log.push_back("got " + name); });
    }

    // Brings the test window back to the front after another window closed.
    void reactivate() {
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // window is declared before events, so it is built first and destroyed after it; the controls
    // are created unparented and become children of window in SetUp, which then owns them.
    QWidget window;
    QLineEdit* txtFirst = new QLineEdit;
    QLineEdit* txtLast = new QLineEdit;
    QPlainTextEdit* txtNotes = new QPlainTextEdit;
    QPushButton* cmdAdd = new QPushButton("Add");
    QPushButton* cmdOther = new QPushButton("Other");
    QPushButton* cmdCancel = new QPushButton("Cancel");
    FormEvents events{&window};
    Log log;
};

} // namespace

// ActiveControl is expected to follow the control that last got GotFocus, here txtLast after one
// Tab.
TEST_F(FocusWindow, FocusMovesBetweenControlsRaiseLostThenGot) {
    QTest::keyClick(txtFirst, Qt::Key_Tab);
    EXPECT_EQ(log, Log({"lost first", "got last"}));
    EXPECT_EQ(events.ActiveControl(), txtLast);

    log.clear();
    txtNotes->setFocus(); // a move by code is a move all the same
    EXPECT_EQ(log, Log({"lost last", "got notes"}));

    log.clear();
    txtFirst->setText("changed from code");
    txtLast->setText("changed from code");
    EXPECT_TRUE(log.empty()) << "setting values raises no focus event";
}

// The press moves the focus to cmdOther and the click is emitted afterwards, so the lost and got
// pair comes before "click other".
TEST_F(FocusWindow, LostFocusRunsBeforeTheClickOfThePressedButton) {
    QTest::mouseClick(cmdOther, Qt::LeftButton);
    EXPECT_EQ(log, Log({"lost first", "got other", "click other"}));
}

// open() shows the box without blocking, so the test can keep acting; qWaitFor polls until the
// focus has really moved into the box.
TEST_F(FocusWindow, MessageBoxTakingAndReturningFocusRaisesNothing) {
    QMessageBox box(QMessageBox::Information, "Inventory", "Item not found.", QMessageBox::Ok,
                    &window);
    box.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return QApplication::focusWidget() && QApplication::focusWidget()->window() == &box;
    })) << "the box has taken the focus";
    // Once the box is accepted, the focus goes back to txtFirst, the control that had it, so the
    // round trip must log nothing.
    box.accept();
    reactivate();
    EXPECT_EQ(QApplication::focusWidget(), txtFirst);
    EXPECT_TRUE(log.empty()) << testing::PrintToString(log);

    // The next move inside the window is reported as usual.
    QTest::keyClick(txtFirst, Qt::Key_Tab);
    EXPECT_EQ(log, Log({"lost first", "got last"}));
}

// A separate top-level window takes the activation and a key press; hiding it and reactivating
// returns the focus to txtFirst without any event.
TEST_F(FocusWindow, AnotherWindowTakingFocusRaisesNothing) {
    QWidget other;
    auto* box = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A);
    other.hide();
    reactivate();
    EXPECT_EQ(QApplication::focusWidget(), txtFirst);
    EXPECT_TRUE(log.empty()) << testing::PrintToString(log);
}

// setFocus on a background window only chooses the control that gets the focus on return; when the
// window comes back, this is expected to be reported as a move from first to last.
TEST_F(FocusWindow, FocusComingBackToAnotherControlIsAMoveBetweenThem) {
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    txtLast->setFocus(); // while the window is in the background
    reactivate();
    EXPECT_EQ(log, Log({"lost first", "got last"}));
}

// Code filling the controls moves the focus without a LostFocus or
// GotFocus, also for the control the user was in before; the next move of
// the user's leaves the control code put the focus in.
TEST_F(FocusWindow, FillingTheControlsRaisesNothingAndOwesNothing) {
    // FillControls can be nested: the inner setFocus on notes and the outer one on last both stay
    // silent, and the active control ends as txtLast, the last one code focused.
    events.FillControls([&] {
        txtFirst->setText("filled");
        events.FillControls([&] { txtNotes->setFocus(); });
        txtLast->setFocus();
    });
    EXPECT_TRUE(log.empty()) << testing::PrintToString(log);
    EXPECT_EQ(events.ActiveControl(), txtLast);

    // The Tab reports "lost last", so the silent fill still updated which control loses the focus
    // next, and notes, focused briefly inside the fill, owes no late event.
    QTest::keyClick(txtLast, Qt::Key_Tab);
    EXPECT_EQ(log, Log({"lost last", "got notes"}));

    // A control turned off while it is filled is not the active one.
    log.clear();
    // Disabling notes while filling takes the focus off it in silence; after re-enabling, focusing
    // txtFirst logs only "got first", with no control reported as losing the focus.
    events.FillControls([&] { txtNotes->setEnabled(false); });
    txtNotes->setEnabled(true);
    txtFirst->setFocus();
    EXPECT_EQ(log, Log({"got first"}));
}

// Unlike the fixture, the handler is registered before show, so the focus given at opening counts
// as the first GotFocus.
TEST(FormEvents, FirstControlFocusedAfterOpeningGetsGotFocus) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* txtBarcode = new QLineEdit;
    auto* txtQuantity = new QLineEdit;
    layout->addWidget(txtBarcode);
    layout->addWidget(txtQuantity);
    FormEvents events(&window);
    Log log;
    events.OnGotFocus(txtBarcode, [&] { log.push_back("got barcode"); });
    txtBarcode->setFocus();
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(log, Log({"got barcode"}));
}

TEST_F(FocusWindow, EnterClicksTheDefaultButtonUnlessTheFocusTakesIt) {
    struct Case {
        const char* name;
        QWidget* focus;
        bool withDefault;
        bool defaultEnabled;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Log expected;
    } cases[] = {
        {"text box", txtFirst, true, true, Qt::Key_Return, {}, {"click add"}},
        {"keypad Enter", txtFirst, true, true, Qt::Key_Enter, Qt::KeypadModifier, {"click add"}},
        {"another push button", cmdOther, true, true, Qt::Key_Return, {}, {"click other"}},
        {"push button, no default", cmdOther, false, true, Qt::Key_Return, {}, {"click other"}},
        {"multi-line text box", txtNotes, true, true, Qt::Key_Return, {}, {}},
        {"no default button", txtFirst, false, true, Qt::Key_Return, {}, {}},
        {"disabled default button", txtFirst, true, false, Qt::Key_Return, {}, {}},
    };
    // Each case sets its own default button and enabled state, so earlier cases leave nothing
    // behind; notes is cleared so its check sees only this case's Enter.
    for (const Case& c : cases) {
        events.SetDefaultButton(c.withDefault ? cmdAdd : nullptr);
        cmdAdd->setEnabled(c.defaultEnabled);
        c.focus->setFocus();
        txtNotes->clear();
        log.clear();
        QTest::keyClick(c.focus, c.key, c.modifiers);
        EXPECT_EQ(log, c.expected) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.name << ": Enter moves no focus";
        // The multi-line box keeps Enter for itself: one newline goes in and "add" is not clicked.
        if (c.focus == txtNotes) {
            EXPECT_EQ(txtNotes->toPlainText().toStdString(), "\n") << "the box took its Enter";
        }
    }
}

// Escape does nothing until a cancel button is set, then clicks it, and does nothing again once
// that button is hidden.
TEST_F(FocusWindow, EscapeClicksTheCancelButtonOnly) {
    QTest::keyClick(txtFirst, Qt::Key_Escape);
    EXPECT_TRUE(log.empty()) << "no cancel button: nothing";
    events.SetCancelButton(cmdCancel);
    QTest::keyClick(txtFirst, Qt::Key_Escape);
    EXPECT_EQ(log, Log({"click cancel"}));
    cmdCancel->hide();
    log.clear();
    QTest::keyClick(txtFirst, Qt::Key_Escape);
    EXPECT_TRUE(log.empty()) << "a hidden cancel button is not clicked";
}

// These handlers change the default button from inside focus events; DefaultButton and
// QPushButton's own isDefault flag are both expected to follow.
TEST_F(FocusWindow, DefaultButtonFollowsTheFocusedBox) {
    // The bar-code box makes "Add" the default while it has the focus.
    events.OnGotFocus(txtLast, [this] { events.SetDefaultButton(cmdAdd); });
    events.OnLostFocus(txtLast, [this] { events.SetDefaultButton(nullptr); });
    QTest::keyClick(txtFirst, Qt::Key_Tab);
    EXPECT_EQ(events.DefaultButton(), cmdAdd);
    EXPECT_TRUE(cmdAdd->isDefault());
    log.clear();
    QTest::keyClick(txtLast, Qt::Key_Return);
    EXPECT_EQ(log, Log({"click add"}));

    // Backtab leaves txtLast, whose LostFocus handler clears the default, so Enter in txtFirst
    // then clicks nothing.
    QTest::keyClick(txtLast, Qt::Key_Backtab);
    EXPECT_EQ(events.DefaultButton(), nullptr);
    EXPECT_FALSE(cmdAdd->isDefault());
    log.clear();
    QTest::keyClick(txtFirst, Qt::Key_Return);
    EXPECT_TRUE(log.empty());
}

// The controls sit under a central widget beside a menu bar, not directly in the window passed to
// FormEvents.
TEST(FormEvents, WorksInAMainWindow) {
    QMainWindow window;
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* txtBarcode = new QLineEdit;
    auto* cmdAdd = new QPushButton("Add From Bar Code");
    layout->addWidget(txtBarcode);
    layout->addWidget(cmdAdd);
    window.setCentralWidget(central);
    window.menuBar()->addMenu("&File")->addAction("E&xit");
    FormEvents events(&window);
    int clicks = 0;
    QObject::connect(cmdAdd, &QPushButton::clicked, [&] { ++clicks; });
    events.SetDefaultButton(cmdAdd);
    txtBarcode->setFocus();
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Typing digits first shows that Enter still clicks exactly once after edits, and that the
    // focus stays in the box.
    QTest::keyClicks(txtBarcode, "5012345");
    QTest::keyClick(txtBarcode, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(QApplication::focusWidget(), txtBarcode);
    // With no cancel button set, Escape must not close the main window.
    QTest::keyClick(txtBarcode, Qt::Key_Escape); // no cancel button
    EXPECT_TRUE(window.isVisible());
}

// ---------------------------------------------------------------- VbDialog

namespace {

// QueryUnload counts each call and answers with allowClose, so a test can refuse or allow a close
// and see how often it was asked.
class TestDialog : public VbDialog {
public:
    explicit TestDialog(QWidget* owner)
        : VbDialog(owner) {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(txtName);
        layout->addWidget(cmdCancel);
        // The sizing test expects 5985 by 1395 to come out as 399 by 93 pixels, that is 15 of
        // these units per pixel.
        Move(this, 0, 0, 5985, 1395);
    }
    bool allowClose = true;
    int asked = 0;
    QLineEdit* txtName = new QLineEdit;
    QPushButton* cmdCancel = new QPushButton("&Cancel");

protected:
    bool QueryUnload() override {
        ++asked;
        return allowClose;
    }
};

// Runs fn once the dialog's modal loop is running, then ends the loop if fn
// did not. The timer fires after this function has returned, so it keeps its
// own copy of fn.
void whileModal(TestDialog& dialog, std::function<void()> fn) {
    // A zero-delay timer fires only once the event loop runs, which exec starts, so fn runs while
    // the dialog is modal; 42 differs from Accepted and Rejected, so a test can tell the helper
    // ended the loop.
    QTimer::singleShot(0, &dialog, [&dialog, fn = std::move(fn)] {
        QApplication::setActiveWindow(&dialog);
        if (QTest::qWaitForWindowActive(&dialog))
            fn();
        if (dialog.isVisible())
            dialog.done(42);
    });
}

} // namespace

// The frame is captured inside the loop while the dialog is visible; the 2-pixel tolerance allows
// for rounding when odd sizes are halved, and equal minimum and maximum sizes are what keep the
// border fixed.
TEST(VbDialog, OpensCentredOnItsOwnerWithAFixedBorder) {
    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    TestDialog dialog(&owner);
    QRect shown;
    whileModal(dialog, [&] { shown = dialog.frameGeometry(); });
    dialog.exec();
    EXPECT_LE((shown.center() - owner.frameGeometry().center()).manhattanLength(), 2);
    EXPECT_EQ(dialog.size(), QSize(399, 93));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
}

// A plain QDialog rejects on Escape; here, with no cancel button, the dialog must stay open until
// the helper ends it with 42.
TEST(VbDialog, EscapeWithoutCancelButtonKeepsItOpen) {
    TestDialog dialog(nullptr);
    bool openAfterEscape = false;
    whileModal(dialog, [&] {
        QTest::keyClick(dialog.txtName, Qt::Key_Escape);
        openAfterEscape = dialog.isVisible();
    });
    EXPECT_EQ(dialog.exec(), 42);
    EXPECT_TRUE(openAfterEscape);
}

// Escape clicks cmdCancel, whose handler calls Unload, so exec returns Rejected without
// QueryUnload being asked.
TEST(VbDialog, EscapeClicksCancelWhichUnloads) {
    TestDialog dialog(nullptr);
    dialog.SetCancelButton(dialog.cmdCancel);
    QObject::connect(dialog.cmdCancel, &QPushButton::clicked, &dialog, [&] { dialog.Unload(); });
    whileModal(dialog, [&] { QTest::keyClick(dialog.txtName, Qt::Key_Escape); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.asked, 0) << "Unload from code does not ask QueryUnload";
}

// Each close() asks QueryUnload: the first refusal keeps the dialog visible, the second allows it,
// so asked is 2 and exec returns Rejected.
TEST(VbDialog, CloseBoxAsksQueryUnload) {
    TestDialog dialog(nullptr);
    bool openAfterRefusedClose = false;
    whileModal(dialog, [&] {
        dialog.allowClose = false;
        dialog.close();
        openAfterRefusedClose = dialog.isVisible();
        dialog.allowClose = true;
        dialog.close();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(openAfterRefusedClose);
    EXPECT_EQ(dialog.asked, 2);
}

// Hide ends the modal loop without overwriting the result set just before it, so exec returns
// Accepted.
TEST(VbDialog, HideKeepsTheResultTheDialogSet) {
    TestDialog dialog(nullptr);
    whileModal(dialog, [&] {
        dialog.setResult(QDialog::Accepted);
        dialog.Hide();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}
