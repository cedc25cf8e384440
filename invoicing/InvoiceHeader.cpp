// The invoice panel has no save button: every header field that loses the
// focus (and every date the user picks) writes the customer and the invoice
// header at once through UpdateInvoiceEdit.

#include "invoicing/NewInvoicePanel.h"
#include "invoicing/core/InvoiceStore.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/FormEvents.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/NullableDatePicker.h"
#include "platform/widgets/TypedNumber.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>
#include <optional>
#include <utility>

// A discount the user's number format cannot read becomes "0" in the box
// before anything is written.
double NewInvoicePanel::CheckedDiscount() {
    const DiscountReading discount = InvoiceEditor::ReadDiscount(txtDiscount->text());
    // A number typed with its separators misplaced stays, to be put right.
    if (!discount.readable && !discount.refusal) {
        // Shown as the editor holds it once saved: a number.
        const QScopedValueRollback drawing(m_drawing, true);
        txtDiscount->setText(QStringLiteral("0"));
    }
    return discount.value;
}

QLineEdit* NewInvoicePanel::BoxOf(HeaderField field) const {
    const auto& fields = HeaderTextFields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].field == field)
            return m_headerBoxes[i];
    return nullptr;
}

QString NewInvoicePanel::PostCodeName() const {
    QString postCode = m_main.PostCodeCaption()->text();
    if (postCode.endsWith(u':'))
        postCode.chop(1);
    return postCode;
}

bool NewInvoicePanel::UpdateInvoiceEdit() {
    return StoreHeader([this](const InvoiceHeader& header, const QString& postCodeName) {
        return m_invoice.SaveHeader(header, postCodeName);
    });
}

bool NewInvoicePanel::StoreHeader(
    const std::function<HeaderSaveResult(const InvoiceHeader&, const QString&)>& save) {
    // Without a current invoice there is no header to write.
    if (!m_invoice.HasInvoice())
        return false;
    return TellHeaderSave(SaveHeaderWith(save));
}

HeaderSaveResult NewInvoicePanel::SaveHeaderWith(
    const std::function<HeaderSaveResult(const InvoiceHeader&, const QString&)>& save) {
    // Unless a box is refused for its length, the discount box shows what
    // the save read before the user is told anything, whatever became of
    // the write.
    bool refusedForLength = false;
    const auto showDiscount = qScopeGuard([&] {
        if (!refusedForLength)
            CheckedDiscount();
    });
    HeaderSaveResult result = save(m_invoice.HeaderToSave(), PostCodeName());
    refusedForLength = result.tooLong.has_value();
    return result;
}

bool NewInvoicePanel::TellHeaderSave(const HeaderSaveResult& result) {
    if (result.tooLong || result.discountRefused) {
        // The text stays in its box, which takes the focus back; the save of
        // the box the focus leaves for it is the same refusal, told once.
        if (m_refusingTooLong)
            return false;
        const QScopedValueRollback refusing(m_refusingTooLong, true);
        QLineEdit* box = result.tooLong ? BoxOf(*result.tooLong) : txtDiscount;
        const bool told = Tell(result);
        // The program, not the user, moves the focus back: the box the focus
        // had gone on to is owed no LostFocus, also when the window takes
        // the focus back from the message only later (a window manager's).
        m_main.Events().FillControls([box] { box->setFocus(); });
        if (result.discountRefused)
            box->selectAll();
        return told;
    }
    if (result.keptNumber) {
        const QScopedValueRollback drawing(m_drawing, true);
        BoxOf(HeaderField::InvoiceNo)->setText(*result.keptNumber);
    }
    return Tell(result);
}

// --- Field handlers ---------------------------------------------------------

void NewInvoicePanel::txtFirstname_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::txtLastname_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::txtBusinessName_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::txtAddress1_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::txtAddress2_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::txtCity_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::txtState_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::txtPostcode_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::txtCountry_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::txtPhone_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::txtFax_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::txtEmail_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::txtNotes_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::txtDiscount_LostFocus() {
    CheckedDiscount();
    UpdateInvoiceEdit();
}

void NewInvoicePanel::lblInvoiceNo_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::cboPaymentMethod_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::cboPriceList_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::chkPaid_LostFocus() {
    UpdateInvoiceEdit();
}

void NewInvoicePanel::chkWarrantyInvoice_LostFocus() {
    UpdateInvoiceEdit();
}

// Only the user's own changes reach here: the pickers stay silent when code sets them.
void NewInvoicePanel::lblInvoiceDate_Change() {
    m_invoice.Edit(
        [this](InvoiceHeader& header) { header.submittedDate = lblInvoiceDate->Value(); });
    UpdateInvoiceEdit();
}

void NewInvoicePanel::dtShippedDate_Change() {
    m_invoice.Edit([this](InvoiceHeader& header) { header.shippedDate = dtShippedDate->Value(); });
    UpdateInvoiceEdit();
}

// The amount paid is never stored: leaving the box only shows it as money.
// Text that is not an amount stays as typed.
void NewInvoicePanel::txtAmountPayed_LostFocus() {
    try {
        txtAmountPayed->setText(FormatCurrency(Variant(txtAmountPayed->text())));
    } catch (const TypeMismatch&) {
    }
}
