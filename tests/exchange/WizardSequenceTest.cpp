// The page loop of the wizards, on a wizard of three pages made for the test:
// Next, Back and Cancel move the page variable, pages are made fresh for every
// showing, the welcome flag skips page 1, Enter acts as Next, Escape does
// nothing and the close box shows the same page again.

#include "AppFixture.h"
#include "UiTestHelpers.h"

#include "exchange/WizardSequence.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The working value of the test wizard and its variables.
QString g_typed;
// The wizard loop moves this page number; MakePage maps 1 to welcome, 2 to text and 3 to complete.
qint16 g_page = 0;
bool g_cancelled = false;
// Cleared when the welcome box is unchecked on Next; while it is off, a run starts on page 2.
bool g_showWelcome = true;

// Gathers the test wizard's globals into the form RunWizard takes.
WizardVariables Vars() {
    return {g_page, g_cancelled, g_showWelcome, 4};
}

class frmWizTest_Welcome : public WizardWelcomeWindow {
public:
    frmWizTest_Welcome(QWidget* parent, WizardVariables vars)
        : WizardWelcomeWindow(parent, vars, "frmWizTest_Welcome", "Test Wizard",
                              "Welcome to the Test Wizard", "Using this wizard you can test.") {}
};

// A page with one box; an empty box is refused.
class frmWizTest_Text : public WizardPageWindow {
public:
    // The box is filled from g_typed as the page is built, so each newly made page shows the
    // working value, not what was typed before.
    frmWizTest_Text(QWidget* parent, WizardVariables vars)
        : WizardPageWindow(parent, vars, "frmWizTest_Text", "Type", "Type something.") {
        txtValue = new QLineEdit(this);
        txtValue->setObjectName("txtValue");
        txtValue->setText(g_typed);
        ButtonsLastInTabOrder();
    }
    QLineEdit* txtValue;

protected:
    // Returning false keeps the page open; only an accepted Next copies the box into g_typed, so
    // Back and Cancel leave it unchanged.
    bool LeavePage() override {
        if (txtValue->text().isEmpty()) {
            MsgBox("Type something.", vbCritical);
            return false;
        }
        g_typed = txtValue->text();
        return true;
    }
};

class frmWizTest_Complete : public WizardFinishWindow {
public:
    frmWizTest_Complete(QWidget* parent, WizardVariables vars)
        : WizardFinishWindow(parent, vars, "frmWizTest_Complete", "Click Finish.") {}
};

// Builds a new window for every showing; any page number other than 1 to 3 gives null.
std::unique_ptr<WizardPageWindow> MakePage(qint16 page, QWidget* owner, WizardVariables vars) {
    switch (page) {
    case 1:
        return std::make_unique<frmWizTest_Welcome>(owner, vars);
    case 2:
        return std::make_unique<frmWizTest_Text>(owner, vars);
    case 3:
        return std::make_unique<frmWizTest_Complete>(owner, vars);
    default:
        return nullptr;
    }
}

template <class Page> Page& As(QDialog* d) {
    return *static_cast<Page*>(d);
}

class WizardSequence : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        g_typed.clear();
        g_showWelcome = true;
        g_page = 99;
        g_cancelled = true; // the loop sets both at the start of a run
    }

    // Runs the wizard, recording each page's window name as it opens.
    bool Run() { return RunWizard(Vars(), MakePage); }
    // Registers a driver for the named window and records its name when shown; tests register one
    // name several times for its successive showings.
    void On(const QString& page, std::function<void(QDialog*)> driver) {
        Modals().OnShow(page, [this, driver](QDialog* d) {
            m_shown << d->objectName();
            driver(d);
        });
    }
    QStringList m_shown;
};

void ClickNext(QDialog* d) {
    As<WizardPageWindow>(d).cmdNext->click();
}
void ClickBack(QDialog* d) {
    As<WizardPageWindow>(d).cmdBack->click();
}

} // namespace

TEST_F(WizardSequence, NextThroughEveryPageFinishesWithTheValueTyped) {
    On("frmWizTest_Welcome", [](QDialog* d) {
        auto& p = As<WizardWelcomeWindow>(d);
        EXPECT_EQ(p.windowTitle(), "Test Wizard");
        EXPECT_EQ(p.Label2->text(), "Welcome to the Test Wizard");
        EXPECT_EQ(p.lblWelcomeMessage->text(), "Using this wizard you can test.");
        EXPECT_EQ(p.Label1->text(), "To continue, click Next.");
        EXPECT_EQ(p.chkDisplayNext->text(), "Display this welcome screen at startup.");
        EXPECT_TRUE(p.chkDisplayNext->isChecked());
        EXPECT_TRUE(p.cmdBack->isHidden());
        EXPECT_FALSE(p.cmdBack->isEnabled());
        EXPECT_EQ(p.cmdNext->text(), "&Next");
        EXPECT_EQ(p.cmdCancel->text(), "&Cancel");
        // The loop has already reset the 99 and true set in SetUp by the time the first page
        // opens.
        EXPECT_EQ(g_page, 1);
        EXPECT_FALSE(g_cancelled);
        p.cmdNext->click();
    });
    On("frmWizTest_Text", [](QDialog* d) {
        auto& p = As<frmWizTest_Text>(d);
        EXPECT_TRUE(p.cmdBack->isVisible());
        EXPECT_EQ(p.lblMessage->text(), "Type something.");
        Type(p.txtValue, "abc");
        p.cmdNext->click();
    });
    On("frmWizTest_Complete", [](QDialog* d) {
        auto& p = As<WizardFinishWindow>(d);
        EXPECT_EQ(p.windowTitle(), "Finished");
        EXPECT_EQ(p.cmdNext->text(), "&Finish");
        p.cmdNext->click();
    });
    EXPECT_TRUE(Run());
    EXPECT_EQ(m_shown,
              QStringList({"frmWizTest_Welcome", "frmWizTest_Text", "frmWizTest_Complete"}));
    // After Finish on page 3 the page variable stands at 4.
    EXPECT_EQ(g_page, 4);
    EXPECT_EQ(g_typed, "abc");
    EXPECT_TRUE(g_showWelcome) << "a checked box leaves the flag on";
}

// Cancel on page 1, 2 or 3 ends the run false with the page variable on that page, and g_typed
// keeps "kept" even after text was typed.
TEST_F(WizardSequence, CancelOnAnyPageEndsTheRunWithNothingCopied) {
    for (int cancelOn = 1; cancelOn <= 3; ++cancelOn) {
        SCOPED_TRACE(cancelOn);
        g_typed = "kept";
        ModalScript modals;
        int shown = 0;
        const auto step = [&](QDialog* d) {
            auto& p = As<WizardPageWindow>(d);
            // Counts showings, and the one that matches cancelOn cancels; only the text page has a
            // txtValue box to type into first.
            if (++shown == cancelOn) {
                if (auto* text = p.findChild<QLineEdit*>("txtValue"))
                    Type(text, "typed");
                p.cmdCancel->click();
            } else {
                p.cmdNext->click();
            }
        };
        modals.OnShow("frmWizTest_Welcome", step);
        // Only the pages reached before the cancel get a driver, each pass using its own
        // ModalScript.
        if (cancelOn >= 2)
            modals.OnShow("frmWizTest_Text", step);
        if (cancelOn >= 3)
            modals.OnShow("frmWizTest_Complete", step);
        EXPECT_FALSE(Run());
        EXPECT_TRUE(g_cancelled);
        EXPECT_EQ(g_page, cancelOn);
        EXPECT_EQ(g_typed, "kept");
    }
}

TEST_F(WizardSequence, BackLosesWhatWasTypedAndNextKeepsIt) {
    On("frmWizTest_Welcome", ClickNext);
    On("frmWizTest_Text", [](QDialog* d) {
        auto& p = As<frmWizTest_Text>(d);
        Type(p.txtValue, "lost");
        p.cmdBack->click();
    });
    // Back on page 2 shows the welcome page again, its box checked again.
    On("frmWizTest_Welcome", [](QDialog* d) {
        auto& p = As<WizardWelcomeWindow>(d);
        EXPECT_TRUE(p.chkDisplayNext->isChecked());
        p.cmdNext->click();
    });
    On("frmWizTest_Text", [](QDialog* d) {
        auto& p = As<frmWizTest_Text>(d);
        // Back did not save "lost", and the text page is made anew, so it shows the empty working
        // value.
        EXPECT_EQ(p.txtValue->text(), "") << "a fresh page, loaded from the working value";
        Type(p.txtValue, "kept");
        p.cmdNext->click();
    });
    On("frmWizTest_Complete", ClickBack);
    On("frmWizTest_Text", [](QDialog* d) {
        auto& p = As<frmWizTest_Text>(d);
        EXPECT_EQ(p.txtValue->text(), "kept");
        p.cmdNext->click();
    });
    On("frmWizTest_Complete", ClickNext);
    EXPECT_TRUE(Run());
    // Seven showings: welcome, text, welcome, text, complete, text, complete.
    EXPECT_EQ(m_shown.size(), 7);
    EXPECT_EQ(g_typed, "kept");
}

// Unchecking the box clears the flag on Next, at once, so a later Cancel does not restore it; the
// next run starts on the text page.
TEST_F(WizardSequence, ClearedWelcomeBoxSkipsPageOneForTheRestOfTheRunButBackStillShowsIt) {
    On("frmWizTest_Welcome", [](QDialog* d) {
        auto& p = As<WizardWelcomeWindow>(d);
        p.chkDisplayNext->setChecked(false);
        p.cmdNext->click();
    });
    On("frmWizTest_Text", [](QDialog* d) { As<WizardPageWindow>(d).cmdCancel->click(); });
    EXPECT_FALSE(Run());
    EXPECT_FALSE(g_showWelcome) << "cleared even though the run was cancelled later";

    m_shown.clear();
    On("frmWizTest_Text", ClickBack);
    On("frmWizTest_Welcome", ClickNext); // checked: the flag stays off
    On("frmWizTest_Text", [](QDialog* d) {
        auto& p = As<frmWizTest_Text>(d);
        Type(p.txtValue, "x");
        p.cmdNext->click();
    });
    On("frmWizTest_Complete", ClickNext);
    EXPECT_TRUE(Run());
    // The second run opens on the text page, and Back from it still reaches the welcome page.
    EXPECT_EQ(m_shown.first(), "frmWizTest_Text");
    EXPECT_FALSE(g_showWelcome);
}

TEST_F(WizardSequence, RefusedInputKeepsThePageOpen) {
    On("frmWizTest_Welcome", ClickNext);
    On("frmWizTest_Text", [this](QDialog* d) {
        auto& p = As<frmWizTest_Text>(d);
        Msgs().Expect("Type something.", vbOK);
        p.cmdNext->click();
        EXPECT_TRUE(p.isVisible());
        // The refused Next leaves the page variable on 2.
        EXPECT_EQ(g_page, 2);
        p.cmdCancel->click();
    });
    EXPECT_FALSE(Run());
}

// Escape leaves the page and its variables unchanged, Return or Enter works as Next, and the close
// box shows the same page again.
TEST_F(WizardSequence, EnterIsNextEscapeDoesNothingAndTheCloseBoxReopensThePageFresh) {
    On("frmWizTest_Welcome", [](QDialog* d) {
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible()) << "Escape closes nothing";
        EXPECT_EQ(g_page, 1);
        EXPECT_FALSE(g_cancelled);
        // Sends Return to the focused widget, or to the dialog itself when nothing has focus.
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Return);
    });
    On("frmWizTest_Text", [](QDialog* d) {
        auto& p = As<frmWizTest_Text>(d);
        Type(p.txtValue, "not kept");
        // Closing the window with the close box shows the text page again, made anew, so "not
        // kept" is gone.
        d->close();
    });
    On("frmWizTest_Text", [](QDialog* d) {
        auto& p = As<frmWizTest_Text>(d);
        EXPECT_EQ(p.txtValue->text(), "") << "the same page, made again";
        Type(p.txtValue, "typed");
        // Enter from the keypad inside the box also works as Next and stores the text.
        QTest::keyClick(p.txtValue, Qt::Key_Enter);
    });
    On("frmWizTest_Complete", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Return); });
    EXPECT_TRUE(Run());
    EXPECT_EQ(m_shown, QStringList({"frmWizTest_Welcome", "frmWizTest_Text", "frmWizTest_Text",
                                    "frmWizTest_Complete"}));
    EXPECT_EQ(g_typed, "typed");
}
