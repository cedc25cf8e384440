#pragma once

#include "platform/widgets/ControlArray.h"
#include "platform/widgets/VbDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Set Next Invoice Number": shows the invoice-number counter, selected so
// that typing replaces it, and sets it on OK. The opener constructs it (the
// counter is read then) and shows it with ShowModal.
class frmSetNextInvoiceNo : public VbDialog {
    Q_OBJECT
public:
    explicit frmSetNextInvoiceNo(QWidget* parent = nullptr);

    // Handlers.
    void cmdOk_Click();     // "OK", Enter: a whole number is stored, anything else refused
    void cmdCancel_Click(); // "&Cancel", Esc, the close box: nothing is written

    ControlArray<QLabel> lblLabels; // 0 "Next Invoice Number:"
    QLineEdit* txtName = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool QueryUnload() override;

private:
    void Form_Load();
};
