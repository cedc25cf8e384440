#include "invoicing/NewInvoicePanel.h"

#include "shared/Globals.h"
#include "shared/ListConventions.h"
#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/core/LocaleProfile.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbComboBox.h"
#include "platform/core/VbConv.h"

#include <QLabel>
#include <algorithm>

namespace {

// Column order of the line grid.
enum LineColumn { colQty, colNumber, colName, colPrice, colTaxRate, colSubTotal };

const std::vector<FlexAlignment> kLineAlignments = {
    flexAlignCenterCenter, flexAlignLeftCenter, flexAlignLeftCenter,
    flexAlignRightCenter,  flexAlignLeftCenter, flexAlignRightCenter,
};

Currency CurrencyOrZero(const Variant& value) {
    return value.isNull() ? Currency() : CCur(value);
}

// The unit price times the quantity, the line's own tax added when it has one.
Currency LineSubTotal(std::int64_t quantity, Currency amount, const Variant& taxPercentage) {
    const double percentage = taxPercentage.isNull() ? 0.0 : CDbl(taxPercentage);
    if (percentage <= 0)
        return amount * quantity;
    const double price = amount.toDouble();
    const Currency unit = Currency::fromDouble(price + price * percentage / 100);
    return unit * quantity;
}

// The amount charged per unit: the customer's discount is worked out in
// floating point and brought to currency before it is taken off the price.
Currency LineAmount(Currency price, double discount, bool warranty) {
    if (warranty)
        return Currency();
    return price - Currency::fromDouble(price.toDouble() * discount / 100);
}

// The secondary tax on the total of the lines as shown, while it is switched on.
Currency SecondaryTax(Currency linesTotal) {
    if (!SecondaryTaxEnable || SecondaryTaxPercentage == 0)
        return Currency();
    return Currency::fromDouble(linesTotal.toDouble() * SecondaryTaxPercentage / 100);
}

} // namespace

void NewInvoicePanel::cboPriceList_Click() {
    // Only the title changes here: the chosen list prices the lines added later.
    gNewInvoice->setTextMatrix(0, colPrice, cboPriceList->Text());
    RefreshNewInvoiceItemsList(1, 0);
}

bool NewInvoicePanel::AddNewOrderItemToDB(qint32 ItemID, qint32 Quantity, double Discount,
                                          bool Warranty, Currency Price) {
    enum class Refusal { None, Stock, NoItem, NoTaxRate };
    Refusal refusal = Refusal::None;
    // Stock and line change together or not at all, and only for an invoice
    // that still exists. A caller that already holds a transaction keeps it
    // for all its lines.
    const bool changed = ChangeCurrentInvoice([&](Connection& db) {
        const Recordset stock =
            db.OpenRecordset(QStringLiteral("SELECT noinstock FROM item WHERE id = ?"), {ItemID});
        if (!stock.EOF()) {
            const Variant inStock = stock.Fields(0);
            if (!inStock.isNull() && Quantity > CLng(inStock)) {
                refusal = Refusal::Stock;
                return;
            }
        }

        const Recordset existing = db.OpenRecordset(
            QStringLiteral(
                "SELECT id, quantity FROM invoiceline WHERE invoiceid = ? AND itemid = ?"),
            {CurrentInvoiceID, ItemID});
        const QString takeFromStock =
            QStringLiteral("UPDATE item SET noinstock = noinstock - ? WHERE id = ?");
        if (!existing.EOF()) {
            // One line per item: the second add raises the quantity and keeps the
            // price the line was made with.
            const Variant lineQuantity = existing.Fields(QStringLiteral("quantity"));
            const qint64 quantity = (lineQuantity.isNull() ? 0 : CLng(lineQuantity)) + Quantity;
            db.Execute(takeFromStock, {Quantity, ItemID});
            db.Execute(QStringLiteral("UPDATE invoiceline SET quantity = ? WHERE id = ?"),
                       {quantity, existing.Fields(QStringLiteral("id"))});
        } else {
            const Recordset item = db.OpenRecordset(
                QStringLiteral("SELECT item.id, [number], item.name, taxrate.percentage, "
                               "taxrate.name AS tname, description FROM item, taxrate "
                               "WHERE item.taxrateid = taxrate.id AND item.id = ?"),
                {ItemID});
            // Without its tax-rate row an item cannot go on an invoice.
            if (item.EOF()) {
                refusal = stock.EOF() ? Refusal::NoItem : Refusal::NoTaxRate;
                return;
            }
            TableRecordset line = db.OpenTable(QStringLiteral("InvoiceLine"));
            line.AddNew();
            line.SetField(QStringLiteral("ItemID"), ItemID);
            line.SetField(QStringLiteral("InvoiceID"), CurrentInvoiceID);
            line.SetField(QStringLiteral("Quantity"), Quantity);
            line.SetField(QStringLiteral("Amount"), LineAmount(Price, Discount, Warranty));
            line.SetField(QStringLiteral("Description"),
                          item.Fields(QStringLiteral("description")));
            line.SetField(QStringLiteral("Number"), item.Fields(QStringLiteral("number")));
            line.SetField(QStringLiteral("Name"), item.Fields(QStringLiteral("name")));
            line.SetField(QStringLiteral("TaxRateName"), item.Fields(QStringLiteral("tname")));
            line.SetField(QStringLiteral("TaxRatePercentage"),
                          item.Fields(QStringLiteral("percentage")));
            line.Update();
            line.Close();
            db.Execute(takeFromStock, {Quantity, ItemID});
        }
        // The line and the invoice total must still be amounts.
        CheckInvoiceTotals(db);
    });
    if (!changed)
        return true;

    switch (refusal) {
    case Refusal::Stock:
        return false;
    case Refusal::NoItem:
        MsgBox(QStringLiteral("Item not found."), vbOKOnly + vbCritical);
        break;
    case Refusal::NoTaxRate:
        MsgBox(QStringLiteral("This item has no tax rate, so it cannot be added to the invoice. "
                              "Choose a tax rate for the item first."),
               vbOKOnly + vbCritical);
        break;
    case Refusal::None:
        break;
    }
    RefreshNewInvoiceItemsList(1, 0);
    return true;
}

Currency NewInvoicePanel::ShownLineSubTotal(const Variant& quantity, const Variant& amount,
                                            const Variant& taxRatePercentage) {
    const std::int64_t count = quantity.isNull() ? 0 : CLng(quantity);
    return CurrencyAsShown(LineSubTotal(count, CurrencyOrZero(amount), taxRatePercentage));
}

void NewInvoicePanel::CheckInvoiceTotals(Connection& db) {
    DbReader lines = db.OpenReader(QStringLiteral("SELECT quantity, amount, taxratepercentage "
                                                  "FROM invoiceline WHERE invoiceid = ?"),
                                   {CurrentInvoiceID});
    Currency total;
    while (lines.Read())
        total += ShownLineSubTotal(lines.Fields(0), lines.Fields(1), lines.Fields(2));
    total += SecondaryTax(total);
}

void NewInvoicePanel::DeleteLinesReturningStock(Connection& db, const QString& column,
                                                const Variant& value) {
    const QString where = QStringLiteral(" WHERE ") + column + QStringLiteral(" = ?");
    Recordset line = db.OpenRecordset(
        QStringLiteral("SELECT itemid, quantity FROM invoiceline") + where, {value});
    while (!line.EOF()) {
        const Variant itemId = line.Fields(0);
        const Variant quantity = line.Fields(1);
        if (!itemId.isNull() && !quantity.isNull())
            db.Execute(QStringLiteral("UPDATE item SET noinstock = noinstock + ? WHERE id = ?"),
                       {quantity, itemId});
        line.MoveNext();
    }
    db.Execute(QStringLiteral("DELETE FROM invoiceline") + where, {value});
}

void NewInvoicePanel::RefreshNewInvoiceItemsList(int SelectRow, qint64 SelectID) {
    // No ORDER BY: the lines come in the order the database keeps them.
    const ListQuery query{
        QStringLiteral("SELECT id, quantity, number, name, amount, taxratename, "
                       "taxratepercentage FROM invoiceline WHERE invoiceid = ? "),
        QString(),
        {CurrentInvoiceID},
        QStringLiteral("id"),
    };

    // An amount beyond the money range is never shown wrapped round: its
    // cell and the totals stay empty and the user is told.
    bool tooLarge = false;
    auto unlessTooLarge = [&tooLarge](auto&& work) {
        try {
            work();
        } catch (const TypeMismatch& error) {
            if (!error.IsOverflow())
                throw;
            tooLarge = true;
        }
    };

    Currency total;
    auto writeCells = [&](const DbReader& record, FlexGrid& grid, int row) {
        const std::int64_t quantity = record.Long(1);
        const Currency amount = CurrencyOrZero(record.Fields(4));
        grid.setTextMatrix(row, colQty, record.Text(1));
        grid.setTextMatrix(row, colNumber, record.Text(2));
        grid.setTextMatrix(row, colName, record.Text(3));
        grid.setTextMatrix(row, colPrice, FormatCurrency(Variant(amount)));
        grid.setTextMatrix(row, colTaxRate,
                           record.Text(5) + QStringLiteral(" (") + record.Text(6) +
                               QStringLiteral("%)"));
        unlessTooLarge([&] {
            const Currency subTotal = LineSubTotal(quantity, amount, record.Fields(6));
            grid.setTextMatrix(row, colSubTotal, FormatCurrency(Variant(subTotal)));
            total += CurrencyAsShown(subTotal);
        });
    };
    RefreshList(*gNewInvoice, query, kLineAlignments, {}, writeCells, SelectRow, SelectID);

    Currency second;
    unlessTooLarge([&] {
        second = SecondaryTax(total);
        total += second;
    });
    if (tooLarge) {
        lblSecondTax->clear();
        lblTotal->clear();
        MsgBox(QStringLiteral("Overflow: the amounts of this invoice are too large to show."),
               vbOKOnly + vbCritical);
        return;
    }
    // The header save stores this caption as the invoice's secondary tax.
    lblSecondTax->setText(FormatCurrency(Variant(second)));
    lblTotal->setText(FormatCurrency(Variant(total)));
}
