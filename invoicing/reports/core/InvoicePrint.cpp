/*
 * Reads what the printed invoice needs in four queries: the customer's name, the seller block from
 * the settings row, the second tax stored with the invoice, and the lines. The grand total adds up
 * the lines' shown sub-totals. It adds the stored second tax, without working it out again, only
 * while the tax is on, so it matches the figure the panel showed.
 */
#include "InvoicePrint.h"

#include "InvoiceFigures.h"
#include "platform/core/Database.h"
#include "platform/core/VbConv.h"
#include "shared/core/Globals.h"
#include "shared/core/SharedProcedures.h"

namespace {

// The stored second-tax text (the caption the panel showed when the header
// was saved) as an amount; missing or unreadable text counts as nothing.
Currency StoredSecondTax(const Variant& stored) {
    // IsNumeric keeps non-numeric text away from CCur, so such text counts as zero.
    if (stored.isNull() || !IsNumeric(stored))
        return Currency();
    return CCur(stored);
}

} // namespace

QString SellerLine(const Variant& value) {
    if (value.isNull())
        return QStringLiteral("\r\n");
    const QString text = CStr(value);
    // An empty column adds no line at all, while a Null one still adds a blank line.
    return text.isEmpty() ? QString() : text + QStringLiteral("\r\n");
}

InvoicePrint ReadInvoicePrint(qint64 invoiceId, const SecondTax& tax) {
    Connection& db = DbConnection();
    InvoicePrint print;

    const Recordset customer =
        db.OpenRecordset(QStringLiteral("SELECT firstname, lastname FROM invoice, customer WHERE "
                                        "invoice.customerid = customer.id AND invoice.id = ?"),
                         {Variant(invoiceId)});
    if (!customer.EOF())
        print.customerName =
            NullToString(customer.Fields(0)) + QLatin1Char(' ') + NullToString(customer.Fields(1));

    const Recordset seller = db.OpenRecordset(
        QStringLiteral("SELECT businessname, Address1, Address2, City, State, PostCode, "
                       "Country, Phone, Email, Logofilename FROM Settings"));
    if (!seller.EOF()) {
        QString block;
        for (const char* column :
             {"businessname", "Address1", "Address2", "City", "State", "PostCode", "Country"})
            block += SellerLine(seller.Fields(QString::fromLatin1(column)));
        // The label keeps this text non-empty, so the phone line is always present even without a
        // number.
        block +=
            SellerLine(Variant(QStringLiteral("Phone: ") + NullToString(seller.Fields("Phone"))));
        print.seller = InvoicePrint::Seller{block, NullToString(seller.Fields("Logofilename"))};
    }

    const Recordset stored = db.OpenRecordset(
        QStringLiteral("SELECT total2ndTax FROM invoice WHERE id = ?"), {Variant(invoiceId)});
    // An invoice with no row gives zero.
    print.secondTax = stored.EOF() ? Currency() : StoredSecondTax(stored.Fields(0));
    print.showSecondTax = tax.enable;
    if (tax.enable)
        print.secondTaxName = tax.name;

    // The report prints the lines of an invoice that has its customer row.
    DbReader lines = db.OpenReader(
        QStringLiteral("SELECT invoiceline.quantity, invoiceline.amount, "
                       "invoiceline.taxratepercentage FROM invoiceline, invoice, customer WHERE "
                       "invoiceline.invoiceid = invoice.id AND invoice.customerid = customer.id "
                       "AND invoice.id = ?"),
        {Variant(invoiceId)});
    Currency total;
    // Each line is rounded as shown before it is added, so the total equals the sum of the printed
    // line figures.
    while (lines.Read())
        total += ShownLineSubTotal(lines.Fields(0), lines.Fields(1), lines.Fields(2));
    if (tax.enable)
        total += print.secondTax;
    print.grandTotal = total;
    return print;
}
