// The invoice panel has no save button: every header field that loses the
// focus (and every date the user picks) writes the customer and the invoice
// header at once through UpdateInvoiceEdit.

#include "invoicing/NewInvoicePanel.h"
#include "invoicing/core/InvoiceStore.h"
#include "platform/core/Database.h"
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
    QString postCode = m_main.lblPostCode(0)->text();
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

bool NewInvoicePanel::UpdateInvoiceEdit() {
    // Without a current invoice there is no header to write, and a customer
    // inserted now would belong to nothing.
    if (CurrentInvoiceID == -1)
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

    const double discount = CheckedDiscount(*txtDiscount);
    const int priceListIndex = cboPriceList->ListIndex();
    const Variant priceList =
        priceListIndex >= 0 ? Variant(cboPriceList->ItemData(priceListIndex)) : Variant::Null();

    // Customer and invoice are written together or not at all, and only
    // while the invoice still has its row. A caller that already holds a
    // transaction (Close, Complete Invoice) keeps it for both.
    qint32 customerId = CurrentCustomerID;
    std::optional<std::pair<QString, QString>> refusedNumber; // typed, kept
    const bool saved = ChangeCurrentInvoice([&](Connection& db) {
        if (customerId == -1) {
            TableRecordset customer = db.OpenTable(QStringLiteral("Customer"));
            customer.AddNew();
            const std::pair<const char*, QLineEdit*> fields[] = {
                {"FirstName", txtFirstname}, {"LastName", txtLastname},
                {"Address1", txtAddress1},   {"Address2", txtAddress2},
                {"City", txtCity},           {"State", txtState},
                {"PostCode", txtPostcode},   {"Country", txtCountry},
                {"Phone", txtPhone},         {"Fax", txtFax},
                {"Email", txtEmail},         {"BusinessName", txtBusinessName},
            };
            for (const auto& [column, box] : fields)
                customer.SetField(QString::fromLatin1(column), Variant(box->text()));
            customer.SetField(QStringLiteral("Discount"), Variant(discount));
            customer.SetField(QStringLiteral("PriceListID"), priceList);
            customer.Update();
            customerId = customer.Fields(QStringLiteral("id")).toInt32();
            customer.Close();
        } else {
            db.Execute(
                QStringLiteral("UPDATE Customer SET FirstName = ?, LastName = ?, Address1 = ?, "
                               "Address2 = ?, City = ?, State = ?, PostCode = ?, Country = ?, "
                               "Phone = ?, Fax = ?, Email = ?, Discount = ?, PriceListID = ?, "
                               "BusinessName = ? WHERE ID = ?"),
                {Variant(txtFirstname->text()), Variant(txtLastname->text()),
                 Variant(txtAddress1->text()), Variant(txtAddress2->text()),
                 Variant(txtCity->text()), Variant(txtState->text()), Variant(txtPostcode->text()),
                 Variant(txtCountry->text()), Variant(txtPhone->text()), Variant(txtFax->text()),
                 Variant(txtEmail->text()), Variant(discount), priceList,
                 Variant(txtBusinessName->text()), Variant(customerId)});
        }

        // A number another invoice already carries is refused; the invoice
        // keeps the number it has, and the rest of the header is saved.
        QString number = lblInvoiceNo->text();
        const QString stored = NullToString(
            db.OpenRecordset(QStringLiteral("SELECT InvoiceNo FROM invoice WHERE id = ?"),
                             {Variant(CurrentInvoiceID)})
                .Fields(0));
        if (number != stored && InvoiceNoTaken(CurrentInvoiceID, number)) {
            refusedNumber = {number, stored};
            number = stored;
        }

        // The invoice date is stored without its time; an empty shipped date is Null.
        db.Execute(QStringLiteral("UPDATE invoice SET CustomerID = ?, PaymentMethod = ?, Paid = ?, "
                                  "WarrantyInvoice = ?, InvoiceNo = ?, SubmittedDate = ?, "
                                  "ShippedDate = ?, Notes = ?, Total2ndTax = ? WHERE id = ?"),
                   {Variant(customerId), Variant(cboPaymentMethod->Text()),
                    Variant(chkPaid->isChecked()), Variant(chkWarrantyInvoice->isChecked()),
                    Variant(number), lblInvoiceDate->Value(), dtShippedDate->Value(),
                    Variant(txtNotes->toPlainText()), Variant(lblSecondTax->text()),
                    Variant(CurrentInvoiceID)});
    });
    if (!saved)
        return false;
    CurrentCustomerID = customerId;
    if (refusedNumber) {
        const auto& [typed, kept] = *refusedNumber;
        lblInvoiceNo->setText(kept);
        MsgBox(QStringLiteral("Another invoice already has the number %1, so this invoice keeps "
                              "its number %2.")
                   .arg(typed, kept),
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
