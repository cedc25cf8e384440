/*
 * Shows and sets the invoice-number counter. Form_Load puts the stored counter into the text box
 * with all of it selected. OK parses the text; a number that reads as valid is written with
 * SetNextInvoiceNo and the dialog closes as Accepted. Text that does not parse keeps the dialog
 * open.
 */
#include "frmSetNextInvoiceNo.h"

#include "invoicing/core/NextInvoiceNumber.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmSetNextInvoiceNo::frmSetNextInvoiceNo(QWidget* parent)
    : VbDialog(parent) {
    setObjectName(QStringLiteral("frmSetNextInvoiceNo"));
    setWindowTitle(QStringLiteral("Set Next Invoice Number"));
    setFont(DesignFont());
    SetWidth(this, 4095);
    SetHeight(this, 1110);

    txtName = NewTextBox(this, QStringLiteral("txtName"), 1800, 120, 2175);
    NewArrayLabel(this, lblLabels, QStringLiteral("lblLabels"), 0,
                  QStringLiteral("Next Invoice Number:"), 120, 150, 1620, 255, txtName);
    cmdOk = NewButton(this, QStringLiteral("cmdOk"), QStringLiteral("OK"), 1560, 600, 1095, 375);
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 2880, 600,
                          1095, 375);
    SetDefaultButton(cmdOk);
    SetCancelButton(cmdCancel);

    ConnectHandler(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    Form_Load();
}

void frmSetNextInvoiceNo::Form_Load() {
    // When no counter can be read, the box stays empty and nothing is selected.
    if (const std::optional<QString> counter = ReadNextInvoiceNo()) {
        txtName->setText(*counter);
        txtName->setSelection(0, int(counter->size()));
    }
}

void frmSetNextInvoiceNo::cmdOk_Click() {
    // The number goes to the database as a value, never as typed text.
    const std::optional<qint32> number = ParseInvoiceCounter(txtName->text());
    // When the text is refused, focus returns to the box and the dialog stays open, so nothing is
    // written.
    if (!number) {
        MsgBox(QStringLiteral("Please enter a valid invoice number."), vbCritical | vbOKOnly);
        txtName->setFocus();
        return;
    }
    // The counter is written before the result is set. If OK is never accepted, the stored counter
    // stays as it was.
    SetNextInvoiceNo(*number);
    setResult(QDialog::Accepted);
    Unload();
}

void frmSetNextInvoiceNo::cmdCancel_Click() {
    setResult(QDialog::Rejected);
    Unload();
}

bool frmSetNextInvoiceNo::QueryUnload() {
    // The close box follows the Cancel path, so it writes nothing and closes as Rejected.
    cmdCancel_Click();
    return true;
}
