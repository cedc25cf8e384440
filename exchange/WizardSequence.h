#pragma once

#include "platform/widgets/VbDialog.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The page loop every wizard of the program runs on.
//
// A wizard is a row of pages numbered from 1; each page is a modal window of
// its own, made fresh for every showing (so it loads from the wizard's working
// values each time) and destroyed when it closes. The page's buttons move a
// page variable or raise a cancelled flag and close the page; the loop then
// shows the page of that number, or ends when the flag is up or the variable
// reaches the wizard's end value. A page copies its values into the wizard's
// working values only when it is left with Next, so what was typed and then
// left with Back is lost. Closing a page by its close box changes neither
// variable: the loop shows the same page again, freshly loaded. Enter acts as
// Next (or Finish); Escape does nothing.
//
// To build a wizard: derive one class per page from WizardPageWindow (the welcome
// page from WizardWelcomeWindow, the last page from WizardFinishWindow), give the
// pages with input a LeavePage that checks and copies, and call RunWizard with
// the wizard's variables and a factory that makes page N. Do the wizard's
// closing work when RunWizard returns true.

// The message of the last page of the configuration, mailing-list and
// web-order wizards.
inline constexpr char kFinishConfigurationMessage[] =
    "Click Finish to complete your configuration.";

// The variables a wizard runs on: the page and cancelled flag of this run
// (RunWizard starts both), and the welcome flag, which lives for the whole
// program and belongs to the wizard or to the wizards that share it.
struct WizardVariables {
    qint16& page;
    bool& cancelled;
    bool& showWelcome;
    qint16 endPage; // the value of `page` after Finish on the last page
};

// One page window: a decorative picture on the left, the page's message
// `lblMessage` at the top of the content area (empty on welcome pages) and, at
// the bottom, the frame `fraButtons` with "&Back", "&Next" (the default
// button) and "&Cancel". No button answers Escape.
class WizardPageWindow : public VbDialog {
    Q_OBJECT
public:
    // `name` is the page's window name (frmWiz + wizard + "_" + page).
    WizardPageWindow(QWidget* parent, WizardVariables vars, const QString& name,
                     const QString& caption, const QString& message = QString());

    // Handlers.
    void cmdBack_Click();   // one page back
    void cmdNext_Click();   // LeavePage, then one page on
    void cmdCancel_Click(); // raises the cancelled flag

    QLabel* picWizard = nullptr;
    QLabel* lblMessage = nullptr;
    QWidget* fraButtons = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The content area, in twips, for the page's own controls.
    static constexpr int kContentLeft = 2160;
    static constexpr int kContentTop = 960;
    static constexpr int kContentWidth = 5040;
    static constexpr int kContentBottom = 4080;

protected:
    // A wheel turned over a drop-down of the page never changes its choice
    // (the open list still scrolls): the wheel goes on to what holds it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Checks the page's input and copies it into the wizard's working values.
    // Returning false keeps the page open with nothing changed; the check
    // has told the user why.
    virtual bool LeavePage() { return true; }

    WizardVariables& Vars() { return m_vars; }
    // Keeps the buttons last in tab order after the page's own controls.
    void ButtonsLastInTabOrder();
    // The file pages' row: the name box `txtName` under the label `lblName`
    // showing `caption`, and beside it the button `buttonName` "&Browse",
    // which is returned.
    QPushButton* AddFileNameRow(QLineEdit*& txtName, const QString& caption,
                                const QString& buttonName);

private:
    WizardVariables m_vars;
};

// A welcome page: heading `Label2`, `lblWelcomeMessage`, `Label1` "To continue,
// click Next." and `chkDisplayNext` "Display this welcome screen at
// startup.", checked whenever the page opens. Back is hidden and disabled.
// Leaving with the box cleared turns the wizard's welcome flag off for the
// rest of the program's run; a checked box leaves the flag as it is.
class WizardWelcomeWindow : public WizardPageWindow {
    Q_OBJECT
public:
    WizardWelcomeWindow(QWidget* parent, WizardVariables vars, const QString& name,
                        const QString& caption, const QString& heading, const QString& message);

    QLabel* Label2 = nullptr;
    QLabel* lblWelcomeMessage = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* chkDisplayNext = nullptr;

protected:
    bool LeavePage() override;
};

// The last page: caption "Finished", the message given, and "&Finish" in
// place of "&Next".
class WizardFinishWindow : public WizardPageWindow {
    Q_OBJECT
public:
    WizardFinishWindow(QWidget* parent, WizardVariables vars, const QString& name,
                       const QString& message);
};

// Makes the window of page `page` (1 = the welcome page) owned by `owner`;
// null for a number the wizard has no page for.
using WizardPageFactory = std::function<std::unique_ptr<WizardPageWindow>(
    qint16 page, QWidget* owner, WizardVariables vars)>;

// Runs the loop from page 1 (page 2 when the welcome flag is off) until the
// user cancels or finishes; true when finished, so that the caller does its
// closing work. A page number the factory makes no page for ends the loop as
// a cancel would. Pages are owned by the main window when there is one.
bool RunWizard(WizardVariables vars, const WizardPageFactory& makePage);
