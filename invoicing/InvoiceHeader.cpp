// The invoice panel has no save button: every header field that loses the
// focus (and every date the user picks) writes the customer and the invoice
// header at once through UpdateInvoiceEdit.

#include "invoicing/NewInvoicePanel.h"
#include "invoicing/core/InvoiceStore.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/NullableDatePicker.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The width of the customer's text columns and of the invoice number.
constexpr int kHeaderTextWidth = 255;

// A text's length as the database counts it: in characters, so that one
// outside the basic plane (two UTF-16 units) counts once.
qsizetype Characters(const QString& text) {
    return text.size() -
           std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); });
}

} // namespace

// A discount the user's number format cannot read becomes "0" in the box
// before anything is written; the value goes to the database as a number, so
// "12,5" typed under a comma locale arrives as 12.5.
double NewInvoicePanel::CheckedDiscount(QLineEdit& box) {
    double value = 0;
    if (!IsNumeric(Variant(box.text())) || !TryParseLocaleNumber(box.text(), &value)) {
        box.setText(QStringLiteral("0"));
        value = 0;
    }
    return value;
}

// The first box holding more text than its column keeps, with the name the
// user knows it by; no box when every text fits. The customer's columns and
// the invoice number keep 255 characters; the notes have no width.
std::pair<QLineEdit*, QString> NewInvoicePanel::TooLongBox() const {
    QString postCode = m_main.PostCodeCaption()->text();
    if (postCode.endsWith(u':'))
        postCode.chop(1);
    const std::pair<QLineEdit*, QString> boxes[] = {
        {txtFirstname, QStringLiteral("First Name")},
        {txtLastname, QStringLiteral("Last Name")},
        {txtBusinessName, QStringLiteral("Business Name")},
        {txtAddress1, QStringLiteral("Address (first line)")},
        {txtAddress2, QStringLiteral("Address (second line)")},
        {txtCity, QStringLiteral("City")},
        {txtState, QStringLiteral("State")},
        {txtPostcode, postCode},
        {txtCountry, QStringLiteral("Country")},
        {txtPhone, QStringLiteral("Phone")},
        {txtEmail, QStringLiteral("Email")},
        {txtFax, QStringLiteral("Fax")},
        {lblInvoiceNo, QStringLiteral("Invoice No")},
    };
    for (const auto& box : boxes)
        if (Characters(box.first->text()) > kHeaderTextWidth)
            return box;
    return {nullptr, QString()};
}

InvoiceHeader NewInvoicePanel::HeaderFromControls() {
    InvoiceHeader header;
    CustomerDetails& customer = header.customer;
    for (const auto& [box, field] : CustomerBoxes())
        customer.*field = box->text();
    customer.discount = Variant(CheckedDiscount(*txtDiscount));
    const int priceListIndex = cboPriceList->ListIndex();
    customer.priceListId =
        priceListIndex >= 0 ? Variant(cboPriceList->ItemData(priceListIndex)) : Variant::Null();

    header.invoiceNo = lblInvoiceNo->text();
    header.paymentMethod = cboPaymentMethod->Text();
    header.paid = chkPaid->isChecked();
    header.warranty = chkWarrantyInvoice->isChecked();
    header.submittedDate = lblInvoiceDate->Value();
    header.shippedDate = dtShippedDate->Value();
    header.notes = txtNotes->toPlainText();
    // The figure as the panel shows it, formatted text and all.
    header.secondTaxText = lblSecondTax->text();
    return header;
}

bool NewInvoicePanel::UpdateInvoiceEdit() {
    // Without a current invoice there is no header to write, and a customer
    // inserted now would belong to nothing.
    if (!m_invoice.HasInvoice())
        return false;

    // Refused before anything is written; the text stays in its box, which
    // takes the focus back so that the user can shorten it. The box the focus
    // leaves for it saves too: that save is the same refusal, told once.
    if (const auto [box, name] = TooLongBox(); box) {
        if (m_refusingTooLong)
            return false;
        const QScopedValueRollback refusing(m_refusingTooLong, true);
        box->setFocus();
        MsgBox(QStringLiteral("The invoice could not be saved, so nothing was changed. The text "
                              "in \"%1\" is %2 characters long; it can be at most %3.")
                   .arg(name)
                   .arg(Characters(box->text()))
                   .arg(kHeaderTextWidth),
               vbOKOnly + vbCritical);
        return false;
    }

    // Customer and invoice are written together or not at all, and only
    // while the invoice still has its row. A caller that already holds a
    // transaction (Close, Complete Invoice) keeps it for both.
    const InvoiceHeader header = HeaderFromControls();
    std::optional<HeaderSaved> saved;
    if (!WriteToCurrentInvoice([&] {
            saved = m_invoice.SaveHeader(header);
            return saved.has_value();
        }))
        return false;
    if (saved->refusedNumber) {
        lblInvoiceNo->setText(saved->number);
        MsgBox(QStringLiteral("Another invoice already has the number %1, so this invoice keeps "
                              "its number %2.")
                   .arg(*saved->refusedNumber, saved->number),
               vbOKOnly + vbCritical);
    }
    return true;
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
    CheckedDiscount(*txtDiscount);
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
    UpdateInvoiceEdit();
}

void NewInvoicePanel::dtShippedDate_Change() {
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
