#include "invoicing/NewInvoicePanel.h"

#include "invoicing/core/InvoiceStore.h"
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

namespace {

// Column order of the line grid.
enum LineColumn { colQty, colNumber, colName, colPrice, colTaxRate, colSubTotal };

const std::vector<FlexAlignment> kLineAlignments = {
    flexAlignCenterCenter, flexAlignLeftCenter, flexAlignLeftCenter,
    flexAlignRightCenter,  flexAlignLeftCenter, flexAlignRightCenter,
};

// Set while a line change shows its result: the grid then keeps its rows and
// only the line that changed or came is written (UpdateListRowsInPlace),
// which leaves it as a refill would, without redrawing every line after each
// scan.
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
    // The user's choice shows the lines as they now stand and is the
    // header's to store; code choosing the list (opening an invoice, drawing
    // a customer) draws them itself, once.
    if (m_choosingPriceList)
        return;
    m_invoice.Edit([this](InvoiceHeader& header) {
        header.customer.priceListId = Variant(m_invoice.PriceListID());
    });
    RefreshNewInvoiceItemsList(1, 0);
}

void NewInvoicePanel::ChoosePriceList(int index) {
    if (index < 0)
        m_invoice.ChangePriceList(-1);
    const QScopedValueRollback choosing(m_choosingPriceList, true);
    cboPriceList->setListIndex(index);
}

void NewInvoicePanel::ChoosePriceListByID(qint64 priceListId) {
    for (int i = 0; i < cboPriceList->ListCount(); ++i)
        if (cboPriceList->ItemData(i) == priceListId) {
            ChoosePriceList(i);
            return;
        }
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
    ShowLinesChanged();
    return true;
}

void NewInvoicePanel::ShowLinesChanged() {
    const QScopedValueRollback inPlace(linesUpdateInPlace, true);
    DrawLines(1, 0);
}

void NewInvoicePanel::RefreshNewInvoiceItemsList(int SelectRow, qint64 SelectID) {
    m_invoice.ReadLines();
    DrawLines(SelectRow, SelectID);
}

void NewInvoicePanel::DrawLines(int SelectRow, qint64 SelectID) {
    const std::vector<InvoiceLine>& lines = m_invoice.Lines();
    std::vector<qint64> ids;
    ids.reserve(lines.size());
    for (const InvoiceLine& line : lines)
        ids.push_back(line.id);

    // A refill writes every row again: what was drawn before is forgotten.
    if (!linesUpdateInPlace || m_drawnLines.size() > 4 * gNewInvoice->Rows() + 64)
        m_drawnLines.clear();
    const quint64 locale = CurrentLocaleSerial();
    auto writeRow = [&](size_t index, FlexGrid& grid, int row) {
        const InvoiceLine& line = lines[index];
        // Until the row is whole it shows nothing known.
        m_drawnLines.remove(line.id);
        grid.setTextMatrix(row, colQty, line.quantity);
        grid.setTextMatrix(row, colNumber, line.number);
        grid.setTextMatrix(row, colName, line.name);
        const QString price = lineMoneyText(line.amount);
        grid.setTextMatrix(row, colPrice, price);
        grid.setTextMatrix(row, colTaxRate,
                           line.taxRateName + QStringLiteral(" (") + line.taxRatePercentage +
                               QStringLiteral("%)"));
        // A line beyond the money range shows no total, never one wrapped round.
        const QString subTotal = line.subTotal ? lineMoneyText(*line.subTotal) : QString();
        grid.setTextMatrix(row, colSubTotal, subTotal);
        // The money columns show their widest figure whole: a row written is
        // measured once, a row kept was measured when it was written.
        grid.WidenColumnToText(colPrice, price);
        grid.WidenColumnToText(colSubTotal, subTotal);
        m_drawnLines.insert(line.id, {line, locale});
    };
    // A row kept from before that shows the same line is not written again.
    auto stillShown = [&](size_t index, int) {
        const auto drawn = m_drawnLines.constFind(lines[index].id);
        return drawn != m_drawnLines.cend() && drawn->locale == locale &&
               drawn->line == lines[index];
    };
    if (linesUpdateInPlace)
        UpdateListRowsInPlace(*gNewInvoice, ids, kLineAlignments, writeRow, SelectRow, SelectID,
                              stillShown);
    else
        RefreshListRows(*gNewInvoice, ids, kLineAlignments, writeRow, SelectRow, SelectID);
    // The name column gives way to the money columns.
    StretchColumns();

    const std::optional<InvoiceTotals>& totals = m_invoice.Totals();
    if (!totals) {
        lblSecondTax->clear();
        lblTotal->clear();
        MsgBox(QStringLiteral("Overflow: the amounts of this invoice are too large to show."),
               vbOKOnly + vbCritical);
        return;
    }
    lblSecondTax->setText(FormatCurrency(Variant(totals->secondTax)));
    lblTotal->setText(FormatCurrency(Variant(totals->total)));
}
