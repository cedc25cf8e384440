#pragma once

#include "exchange/WizardSequence.h"
#include "exchange/core/BusinessSettings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The configuration wizard: business details, logo, the first tax rate and
// the second sales tax, then three pages whose boxes are only shown. Its pages
// edit a working copy (WizardSettingsValues, core/BusinessSettings.h) the run fills
// from the database; Finish stores it.

// Runs the wizard over the working copy filled from the database; does
// nothing when the settings table has no row.
void RunConfigWizard();

// Stores the wizard's settings: copies the logo, writes the settings row and the
// first tax rate in one transaction and, once that has committed, sets the
// process-wide second tax, brings the invoice panel's second-tax labels up to
// date and stores the hide-tax setting. Every failure is reported.
void FinishConfigWizard(const WizardSettingsValues& values);

class frmWizConfig_Welcome : public WizardWelcomeWindow {
    Q_OBJECT
public:
    frmWizConfig_Welcome(QWidget* parent, WizardVariables vars);
};

// "Business contact details": nine boxes, each selecting its whole text when
// it gets the focus.
class frmWizConfig_Business : public WizardPageWindow {
    Q_OBJECT
public:
    frmWizConfig_Business(QWidget* parent, WizardVariables vars, WizardSettingsValues& settings);

    // In tab order.
    QLineEdit* txtBusinessName = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtPostcode = nullptr;
    QLineEdit* txtCountry = nullptr;
    QLineEdit* txtPhone = nullptr;
    QLineEdit* txtFax = nullptr;
    QLabel* lblPostCode = nullptr;

protected:
    bool LeavePage() override;

private:
    WizardSettingsValues& m_settings;
};

// "Your company logo": a preview of the chosen picture and its path, Browse
// and Clear. Clear empties the working copy's logo at once.
class frmWizConfig_Logo : public WizardPageWindow {
    Q_OBJECT
public:
    frmWizConfig_Logo(QWidget* parent, WizardVariables vars, WizardSettingsValues& settings);

    void cmdBrowse_Click();
    void cmdClear_Click();

    QLabel* picPreview = nullptr;
    QLabel* lblLogofilename = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdClear = nullptr;

protected:
    bool LeavePage() override;

private:
    // Shows the picture; false, after "Unable to load file " + path, when it
    // is no picture (the path is then emptied, the preview left as it was).
    bool ShowPicture(const QString& path);

    WizardSettingsValues& m_settings;
};

// "Tax information": the first tax rate, the hide-tax setting and the second
// tax's flag and name.
class frmWizConfig_Tax : public WizardPageWindow {
    Q_OBJECT
public:
    frmWizConfig_Tax(QWidget* parent, WizardVariables vars, WizardSettingsValues& settings);

    void chkEnableTax2_Click();

    QLineEdit* txtName = nullptr;
    QLineEdit* txtPercentage = nullptr;
    QCheckBox* chkHideTaxOnInvoice = nullptr;
    QCheckBox* chkEnableTax2 = nullptr;
    QWidget* picTax2 = nullptr;
    QLineEdit* txtSalesTaxName2 = nullptr;

protected:
    // A percentage that is not a number becomes "0" without a word.
    bool LeavePage() override;

private:
    WizardSettingsValues& m_settings;
};

// A page with a message and one check box that nothing reads.
class WizardOfferWindow : public WizardPageWindow {
    Q_OBJECT
public:
    WizardOfferWindow(QWidget* parent, WizardVariables vars, const QString& name,
                      const QString& caption, const QString& message, const QString& boxName,
                      const QString& boxCaption);
    QCheckBox* chkOffer = nullptr;
};

class frmWizConfig_Barcode : public WizardOfferWindow {
    Q_OBJECT
public:
    frmWizConfig_Barcode(QWidget* parent, WizardVariables vars);
};

class frmWizConfig_PickingList : public WizardOfferWindow {
    Q_OBJECT
public:
    frmWizConfig_PickingList(QWidget* parent, WizardVariables vars);
};

class frmWizConfig_Cats : public WizardOfferWindow {
    Q_OBJECT
public:
    frmWizConfig_Cats(QWidget* parent, WizardVariables vars);
};

class frmWizConfig_Complete : public WizardFinishWindow {
    Q_OBJECT
public:
    frmWizConfig_Complete(QWidget* parent, WizardVariables vars);
};
