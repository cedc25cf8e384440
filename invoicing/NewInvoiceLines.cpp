#include "invoicing/NewInvoicePanel.h"

#include "catalogue/core/TaxStore.h"
#include "invoicing/core/InvoiceStore.h"
#include "platform/core/Database.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/ListConventions.h"
#include "shared/core/Globals.h"

#include <QHash>
#include <QLabel>
#include <QScopedValueRollback>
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

// Set while a line change shows its result: the grid then keeps its rows and
// only the line that changed or came is written (UpdateListInPlace), which
// leaves it as a refill would, without redrawing every line after each scan.
bool linesUpdateInPlace = false;

// The money texts of the lines, kept by amount: a scan shows every line
// again, and formatting their prices and sub-totals each time was a fair part
// of its time. Dropped when the locale changes, and when it grows large.
class MoneyTexts {
public:
    QString operator()(Currency value) {
        const quint64 locale = CurrentLocaleSerial();
        if (locale != m_locale || m_texts.size() >= kMostKept) {
            m_texts.clear();
            m_locale = locale;
        }
        auto kept = m_texts.constFind(value.raw());
        if (kept == m_texts.cend())
            kept = m_texts.insert(value.raw(), FormatCurrency(Variant(value)));
        return *kept;
    }

private:
    static constexpr qsizetype kMostKept = 4096;
    QHash<std::int64_t, QString> m_texts;
    quint64 m_locale = 0;
};

MoneyTexts lineMoneyText;

} // namespace

void NewInvoicePanel::cboPriceList_Click() {
    // Only the title changes here: the chosen list prices the lines added
    // later and is stored with the header save.
    const int chosen = cboPriceList->ListIndex();
    m_invoice.ChangePriceList(chosen >= 0 ? cboPriceList->ItemData(chosen) : -1);
    gNewInvoice->setTextMatrix(0, colPrice, cboPriceList->Text());
    RefreshNewInvoiceItemsList(1, 0);
}

bool NewInvoicePanel::AddNewOrderItemToDB(qint32 ItemID, qint32 Quantity, double Discount,
                                          bool Warranty, Currency Price) {
    return ShowLineAdd(m_invoice.AddItem(ItemID, Quantity, Discount, Warranty, Price));
}

bool NewInvoicePanel::ShowLineAdd(const LineAddResult& result) {
    Tell(result);
    if (!result.Written())
        return true;
    if (result.added == LineAdd::NotEnoughStock)
        return false;
    const QScopedValueRollback inPlace(linesUpdateInPlace, true);
    RefreshNewInvoiceItemsList(1, 0);
    return true;
}

void NewInvoicePanel::RefreshNewInvoiceItemsList(int SelectRow, qint64 SelectID) {
    // No ORDER BY: the lines come in the order the database keeps them.
    const ListQuery query{
        QStringLiteral("SELECT id, quantity, number, name, amount, taxratename, "
                       "taxratepercentage FROM invoiceline WHERE invoiceid = ? "),
        QString(),
        {m_invoice.InvoiceID()},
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

    // The stored cells a row is written from: every column but the id.
    constexpr int kShownColumns = 6;
    QByteArray cells;
    cells.reserve(256);
    auto readCells = [&cells](const DbReader& record) {
        cells.resize(0); // keeps its room
        for (int c = 1; c <= kShownColumns; ++c)
            record.AppendStoredValue(c, cells);
    };
    // A refill writes every row again: what was shown before is forgotten.
    if (!linesUpdateInPlace || m_shownLines.size() > 4 * gNewInvoice->Rows() + 64)
        m_shownLines.clear();

    auto writeCells = [&](const DbReader& record, FlexGrid& grid, int row) {
        const qint64 id = record.Long(0);
        // Until the row is whole it shows nothing known.
        m_shownLines.remove(id);
        ShownLine shown;
        readCells(record);
        shown.cells = cells;
        shown.locale = CurrentLocaleSerial();
        const std::int64_t quantity = record.Long(1);
        const Currency amount = CurrencyOrZero(record.Fields(4));
        grid.setTextMatrix(row, colQty, record.Text(1));
        grid.setTextMatrix(row, colNumber, record.Text(2));
        grid.setTextMatrix(row, colName, record.Text(3));
        grid.setTextMatrix(row, colPrice, lineMoneyText(amount));
        grid.setTextMatrix(row, colTaxRate,
                           record.Text(5) + QStringLiteral(" (") + record.Text(6) +
                               QStringLiteral("%)"));
        bool subTotalShown = false;
        unlessTooLarge([&] {
            const Currency subTotal = LineSubTotal(quantity, amount, record.Fields(6));
            grid.setTextMatrix(row, colSubTotal, lineMoneyText(subTotal));
            subTotalShown = true;
            shown.subTotal = CurrencyAsShown(subTotal);
        });
        if (!subTotalShown) // a row kept from before must not show its old figure
            grid.setTextMatrix(row, colSubTotal, QString());
        m_shownLines.insert(id, shown);
    };
    // A row kept from before whose line is unchanged is not written again.
    auto stillShown = [&](const DbReader& record, int) {
        const auto known = m_shownLines.constFind(record.Long(0));
        if (known == m_shownLines.cend() || known->locale != CurrentLocaleSerial())
            return false;
        readCells(record);
        return cells == known->cells;
    };
    if (linesUpdateInPlace)
        UpdateListInPlace(*gNewInvoice, query, kLineAlignments, {}, writeCells, SelectRow, SelectID,
                          stillShown);
    else
        RefreshList(*gNewInvoice, query, kLineAlignments, {}, writeCells, SelectRow, SelectID);

    // The rows the grid ends with, in their order, whether they were written
    // now or kept (an update that turned into a refill wrote some lines
    // twice), make the editor's totals. Every row has been written in this
    // panel.
    std::vector<std::optional<Currency>> subTotals;
    subTotals.reserve(size_t(std::max(gNewInvoice->Rows() - 1, 0)));
    for (int row = 1; row < gNewInvoice->Rows(); ++row) {
        const auto shown = m_shownLines.constFind(gNewInvoice->RowData(row));
        subTotals.push_back(shown == m_shownLines.cend() ? std::nullopt : shown->subTotal);
    }
    const std::optional<InvoiceTotals>& totals = m_invoice.LinesShown(subTotals);
    if (tooLarge || !totals) {
        lblSecondTax->clear();
        lblTotal->clear();
        MsgBox(QStringLiteral("Overflow: the amounts of this invoice are too large to show."),
               vbOKOnly + vbCritical);
        return;
    }
    // The header save stores this caption as the invoice's secondary tax.
    lblSecondTax->setText(FormatCurrency(Variant(totals->secondTax)));
    lblTotal->setText(FormatCurrency(Variant(totals->total)));
}
