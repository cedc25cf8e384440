#pragma once

#include "catalogue/OneLevelConfigDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class VbLine;

// "Configure Tax Rates": the tax rates in a list box with Add, Edit and
// Remove, each change stored at once, and the secondary sales tax, which
// only Close (or Esc) stores; it then brings the invoice panel's second-tax
// labels up to date. The window's close box stores nothing.
class frmTaxRate : public OneLevelConfigDialog {
    Q_OBJECT
public:
    explicit frmTaxRate(QWidget* parent = nullptr);

    // Refills the rates and selects the first, and puts the secondary-tax
    // boxes back to the process-wide values.
    void Setup() override;

    QCheckBox* chkEnableTax2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtSalesTax2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtSalesTaxName2 = nullptr;
    VbLine* Line2 = nullptr;

protected:
    void ShowRecordDialog(qint64 id) override;
    // Stores the secondary sales tax, then closes.
    void cmdCancel_Click() override;

private:
    void buildForm();
    void chkEnableTax2_Click();
};
