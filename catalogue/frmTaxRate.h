#pragma once

#include "platform/widgets/VbDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class VbLine;

// "Configure Tax Rates": the tax rates in a list box with Add, Edit and
// Remove, each change stored at once, and the secondary sales tax, which
// only Close (or Esc) stores; it then brings the invoice panel's second-tax
// labels up to date. The window's close box stores nothing.
class frmTaxRate : public VbDialog {
    Q_OBJECT
public:
    explicit frmTaxRate(QWidget* parent = nullptr);

    // Refills the rates and selects the first, and puts the secondary-tax
    // boxes back to the process-wide values.
    void Setup();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstItems = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdRemove = nullptr;
    VbLine* Line1 = nullptr;
    QCheckBox* chkEnableTax2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtSalesTax2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtSalesTaxName2 = nullptr;
    VbLine* Line2 = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void buildForm();
    void chkEnableTax2_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdRemove_Click();
    void cmdCancel_Click();
};
