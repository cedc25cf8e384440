#pragma once

#include "exchange/WebOrderPage.h"
#include "exchange/WizardSequence.h"

class QLineEdit;
class VbComboBox;

// The web order settings wizard: the e-mail address that receives the
// requests and the form-to-mail service, edited in a working copy the run
// fills from the database; Finish stores them and offers to write the page.

// Runs the wizard over the working copy filled from the database; does
// nothing when the settings table has no row.
void RunWebOrderWizard();

class frmWizOConfig_Welcome : public WizardWelcomeWindow {
    Q_OBJECT
public:
    frmWizOConfig_Welcome(QWidget* parent, WizardVariables vars);
};

// "Enter your email booking address": Next refuses an empty address.
class frmWizOConfig_Email : public WizardPageWindow {
    Q_OBJECT
public:
    frmWizOConfig_Email(QWidget* parent, WizardVariables vars, WebOrderSettingsValues& settings);

    QLineEdit* txtName = nullptr;

protected:
    bool LeavePage() override;

private:
    WebOrderSettingsValues& m_settings;
};

// "Choose your email provider": the default service or "Custom..." with its
// address; any key pressed in the address box chooses "Custom...".
class frmWizOConfig_Provider : public WizardPageWindow {
    Q_OBJECT
public:
    frmWizOConfig_Provider(QWidget* parent, WizardVariables vars, WebOrderSettingsValues& settings);

    VbComboBox* cboProvider = nullptr;
    QLineEdit* txtCustom = nullptr;

protected:
    bool LeavePage() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WebOrderSettingsValues& m_settings;
};

class frmWizOConfig_Complete : public WizardFinishWindow {
    Q_OBJECT
public:
    frmWizOConfig_Complete(QWidget* parent, WizardVariables vars);
};
