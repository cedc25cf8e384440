#pragma once

#include "exchange/WizardSequence.h"

#include <QString>

class QLineEdit;
class QPushButton;

// The mailing-list wizard: asks for a file name and writes the e-mail
// addresses of all customers into it.

// The file name last accepted on the File page; offered again at the next
// run while the program runs.
extern QString MailingListFileName;

// The addresses of all customers that have one, in order without regard to
// case, joined by ", " on one line with nothing after the last.
QString MailingListText();

// Runs the wizard and, when it is finished, writes the file; a file that
// cannot be written is reported and an old file of that name left whole.
void RunMailingListWizard();

class frmWizMailList_Welcome : public WizardWelcomeWindow {
    Q_OBJECT
public:
    frmWizMailList_Welcome(QWidget* parent, WizardVariables vars);
};

// "Enter the Mailing List filename": the name typed or chosen with Browse.
// Next refuses an empty name and asks before a typed name of an existing
// file is replaced (Browse's own dialog has asked already).
class frmWizMailList_File : public WizardPageWindow {
    Q_OBJECT
public:
    frmWizMailList_File(QWidget* parent, WizardVariables vars);

    void cmdBrowse_Click();

    QLineEdit* txtName = nullptr;
    QPushButton* cmdBrowse = nullptr;

protected:
    bool LeavePage() override;

private:
    QString m_confirmed; // the name the save dialog asked about
};

class frmWizMailList_Complete : public WizardFinishWindow {
    Q_OBJECT
public:
    frmWizMailList_Complete(QWidget* parent, WizardVariables vars);
};
