#include "InvoiceStore.h"

#include "catalogue/core/TaxStore.h"
#include "platform/core/Database.h"
#include "platform/core/TextRules.h"
#include "platform/core/VbConv.h"
#include "shared/core/Globals.h"
#include "shared/core/SharedProcedures.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The whole-number value of an invoice number typed as digits only ("00041"
// is 41); false for anything else ("A-17", "", "4 1").
bool NumericInvoiceNo(const QString& text, qint64* value) {
    const QString digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > 18)
        return false;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return false;
    *value = digits.toLongLong();
    return true;
}

// The widest number the digits-only reading takes, leading zeros included.
constexpr qsizetype kWidestInvoiceNo = 18;

// The ranges of texts, [from, to) as the InvoiceNo column orders them, that
// begin with what trimmed() takes off the front: ASCII's six characters and
// the space characters beyond ASCII, as runs of consecutive code points.
const QList<std::pair<QString, QString>>& LeadingSpaceRanges() {
    static const QList<std::pair<QString, QString>> ranges = [] {
        QList<std::pair<QString, QString>> found;
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            if (!QChar::isSpace(c))
                continue;
            char32_t end = c + 1;
            while (end <= 0xFFFF && QChar::isSpace(end))
                ++end;
            found.append({QString(QChar(c)), QString(QChar(end))});
            c = end;
        }
        return found;
    }();
    return ranges;
}

// The invoice numbers as their column's index orders them (NOCASE: the UTF-8
// bytes with ASCII letters folded to lower case), read forward from a key in
// batches that grow while nearly every row read is asked for (a run of
// numbers) and shrink while rows are passed over, so that a jump elsewhere
// costs a row or two.
class IndexedInvoiceNos {
public:
    IndexedInvoiceNos(Connection& db, qint64 exceptId)
        : m_db(db)
        , m_exceptId(exceptId) {}

    // The first number at `key` or after it (only after it when `after`), as
    // folded UTF-8; none past the last text.
    std::optional<QByteArray> First(const QByteArray& key, bool after) {
        if (covers(key, after)) {
            const auto at = after ? std::upper_bound(m_texts.cbegin(), m_texts.cend(), key)
                                  : std::lower_bound(m_texts.cbegin(), m_texts.cend(), key);
            if (at != m_texts.cend()) {
                ++m_answers;
                return *at;
            }
            if (m_toEnd)
                return std::nullopt;
            // Read past: a batch whose rows nearly all gave an answer is
            // read in a run; one that held texts passed over (numbers of
            // other widths between those sought) was too long.
            m_batch = m_answers * 4 >= m_texts.size() * 3 ? std::min(m_batch * 2, kLongestBatch)
                                                          : std::max(m_batch / 2, kShortestBatch);
        } else {
            m_batch = kShortestBatch;
        }
        read(key, after);
        if (m_texts.isEmpty())
            return std::nullopt;
        m_answers = 1;
        return m_texts.constFirst();
    }

private:
    static constexpr qsizetype kShortestBatch = 1;
    static constexpr qsizetype kLongestBatch = 512;

    // Whether the batch held holds every text from `key` on up to its last.
    bool covers(const QByteArray& key, bool after) const {
        if (!m_read)
            return false;
        return m_from < key || (m_from == key && (after || !m_fromAfter));
    }

    void read(const QByteArray& key, bool after) {
        m_read = true;
        m_from = key;
        m_fromAfter = after;
        m_texts.clear();
        DbReader rows = m_db.OpenReader(
            after ? QStringLiteral("SELECT InvoiceNo FROM invoice WHERE InvoiceNo > ? AND id <> ? "
                                   "ORDER BY InvoiceNo LIMIT ?")
                  : QStringLiteral("SELECT InvoiceNo FROM invoice WHERE InvoiceNo >= ? AND id <> ? "
                                   "ORDER BY InvoiceNo LIMIT ?"),
            {Variant(QString::fromUtf8(key)), Variant(m_exceptId), Variant(qint64(m_batch))});
        DbReader::Digits digits;
        while (rows.Read()) {
            const DbReader::TextBytes cell = rows.TextAsBytes(0, digits);
            // Anything but text (a blob) sorts after every text: no number.
            if (cell.kind != DbReader::TextBytes::Utf8) {
                m_toEnd = true;
                return;
            }
            QByteArray text = cell.utf8.toByteArray();
            for (char& c : text)
                if (c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
            m_texts.append(std::move(text));
        }
        m_toEnd = m_texts.size() < m_batch;
    }

    Connection& m_db;
    qint64 m_exceptId;
    bool m_read = false;
    QByteArray m_from;
    bool m_fromAfter = false;
    QList<QByteArray> m_texts;
    qsizetype m_answers = 0;
    bool m_toEnd = false;
    qsizetype m_batch = kShortestBatch;
};

// The numbers invoices other than one carry, as the digits-only reading reads
// them. A number is spelled with its digits at some width (zeros in front up to
// eighteen digits), perhaps with white space after it, or with white space
// before it. The first kind is looked up in the column's index, width by
// width: texts that begin with the same digits stand together there. The few
// texts that begin with white space are read once.
class TakenInvoiceNos {
public:
    TakenInvoiceNos(Connection& db, qint64 exceptId)
        : m_db(db)
        , m_exceptId(exceptId) {
        for (qsizetype width = 1; width <= kWidestInvoiceNo; ++width)
            m_widths.emplace_back(db, exceptId);
    }

    bool Taken(qint64 value) {
        if (!m_spaceLed) {
            m_spaceLed.emplace();
            for (const auto& [from, to] : LeadingSpaceRanges()) {
                DbReader rows = m_db.OpenReader(
                    QStringLiteral("SELECT InvoiceNo FROM invoice WHERE InvoiceNo >= ? AND "
                                   "InvoiceNo < ? AND id <> ?"),
                    {Variant(from), Variant(to), Variant(m_exceptId)});
                while (rows.Read()) {
                    qint64 number = 0;
                    if (NumericInvoiceNo(rows.Text(0), &number))
                        m_spaceLed->insert(number);
                }
            }
        }
        if (m_spaceLed->contains(value))
            return true;
        const QByteArray digits = QByteArray::number(value);
        // The width that found the last number first: a run of numbers is
        // usually spelled alike.
        if (m_lastWidth >= digits.size() && TakenAtWidth(digits, m_lastWidth))
            return true;
        for (qsizetype width = digits.size(); width <= kWidestInvoiceNo; ++width) {
            if (width != m_lastWidth && TakenAtWidth(digits, width)) {
                m_lastWidth = width;
                return true;
            }
        }
        return false;
    }

private:
    // Whether a text is `digits` with zeros in front to `width`, followed by
    // nothing or by white space only. Such texts stand between that form and
    // the form with its last digit raised: before the texts that go on with
    // a digit (another number), or after them.
    bool TakenAtWidth(const QByteArray& digits, qsizetype width) {
        IndexedInvoiceNos& texts = m_widths[size_t(width - 1)];
        const QByteArray form = digits.rightJustified(width, '0');
        std::optional<QByteArray> text = texts.First(form, false);
        while (text && text->startsWith(form)) {
            const char next = text->size() > width ? text->at(width) : '\0';
            if (next >= '0' && next <= '9') {
                text = texts.First(form + ':', false); // ':' follows '9'
                continue;
            }
            qint64 value = 0;
            if (text->size() == width || NumericInvoiceNo(QString::fromUtf8(*text), &value))
                return true;
            text = texts.First(*text, true);
        }
        return false;
    }

    Connection& m_db;
    qint64 m_exceptId;
    std::optional<QSet<qint64>> m_spaceLed;
    // One reader a width: each walks its own stretch of the index.
    std::vector<IndexedInvoiceNos> m_widths;
    qsizetype m_lastWidth = 0;
};

// Whether an invoice other than `exceptId` carries a number the digits-only
// reading reads as `value` ("00041" and " 41" for 41).
bool ValueTaken(Connection& db, qint64 value, qint64 exceptId) {
    return TakenInvoiceNos(db, exceptId).Taken(value);
}

// The first number from `counter` on that no invoice carries yet, so that a
// counter set back (or an invoice left open when the program ended) never
// hands out a number twice; past kLastInvoiceNo when every number from the
// counter on is taken. Each number of a run in use costs about one row read,
// the free one a look-up for each width: however many invoices the shop
// holds, a counter set back below numbers in use reads no more than the
// numbers it passes.
qint64 FirstFreeInvoiceNo(Connection& db, qint64 counter) {
    TakenInvoiceNos taken(db, -1);
    qint64 number = counter;
    while (number <= kLastInvoiceNo && taken.Taken(number))
        ++number;
    return number;
}

// The amount charged per unit: the customer's discount is worked out in
// floating point and brought to currency before it is taken off the price.
Currency LineAmount(Currency price, double discount, bool warranty) {
    if (warranty)
        return Currency();
    return price - Currency::fromDouble(price.toDouble() * discount / 100);
}

// Works out the invoice's totals from its stored lines as the line grid does;
// throws "Overflow" when an amount goes beyond the range.
InvoiceTotals TotalsOfStoredLines(Connection& db, qint64 invoiceId) {
    DbReader lines = db.OpenReader(QStringLiteral("SELECT quantity, amount, taxratepercentage "
                                                  "FROM invoiceline WHERE invoiceid = ?"),
                                   {Variant(invoiceId)});
    Currency total;
    while (lines.Read())
        total += ShownLineSubTotal(lines.Fields(0), lines.Fields(1), lines.Fields(2));
    return TotalsOfLines(total, CurrentSecondTax());
}

void CheckInvoiceTotals(Connection& db, qint64 invoiceId) {
    TotalsOfStoredLines(db, invoiceId);
}

// Deletes the lines whose `column` ("id" or "invoiceid") holds `value`,
// giving the units stored on each back to its item's stock.
void DeleteLinesReturningStock(Connection& db, const QString& column, const Variant& value) {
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

} // namespace

bool InvoiceExists(qint64 invoiceId) {
    return DbConnection()
        .OpenReader(QStringLiteral("SELECT id FROM invoice WHERE id = ?"), {Variant(invoiceId)})
        .Read();
}

bool ChangeInvoice(qint64 invoiceId, const std::function<void(Connection&)>& change) {
    Connection& db = DbConnection();
    std::optional<DbTransaction> transaction;
    if (!db.InTransaction())
        transaction.emplace(db);
    if (!InvoiceExists(invoiceId))
        return false;
    change(db);
    if (transaction)
        transaction->Commit();
    return true;
}

NewInvoice CreateInvoice(const QDateTime& created) {
    // The number is chosen in the transaction that writes the invoice, so
    // nothing can hand it out in between.
    Connection& db = DbConnection();
    DbTransaction transaction(db);
    const Recordset counter =
        db.OpenRecordset(QStringLiteral("SELECT invoiceno FROM NextInvoiceNo"));
    const Variant stored = counter.Fields("invoiceno");
    NewInvoice made;
    if (stored.isNull() || stored.toLong() < 0) {
        made.refused = NumberRefusal::CounterNotSet;
        return made;
    }
    const qint64 next = stored.toLong();
    if (next > kLastInvoiceNo) {
        made.refused = NumberRefusal::CounterAtEnd;
        return made;
    }
    const qint64 number = FirstFreeInvoiceNo(db, next);
    if (number > kLastInvoiceNo) {
        made.refused = NumberRefusal::NumbersUsedUp;
        return made;
    }
    made.number = Format(Variant(number), QStringLiteral("00000"));
    if (number != next)
        db.Execute(QStringLiteral("UPDATE NextInvoiceNo SET invoiceno = ?"), {Variant(number)});
    TableRecordset invoice = db.OpenTable(QStringLiteral("Invoice"));
    invoice.AddNew();
    invoice.SetField(QStringLiteral("SubmittedDate"), Variant(created));
    invoice.SetField(QStringLiteral("InvoiceNo"), Variant(made.number));
    invoice.SetField(QStringLiteral("StockReturned"), Variant(false));
    invoice.Update();
    made.id = invoice.Fields(QStringLiteral("ID")).toInt32();
    invoice.Close();
    transaction.Commit();
    return made;
}

void AdvanceInvoiceCounter() {
    // Past the last number the counter stays where it is: its column holds
    // no more, and the next New Invoice says the numbers are used up.
    DbConnection().Execute(
        QStringLiteral("UPDATE nextinvoiceno SET invoiceno = invoiceno + 1 WHERE invoiceno < ?;"),
        {Variant(kLastInvoiceNo + 1)});
}

QString NumberRefusalMessage(NumberRefusal refused) {
    switch (refused) {
    case NumberRefusal::CounterNotSet:
        return QStringLiteral("The next invoice number is not set. Choose Invoices > Set Next "
                              "Invoice No... to set it, then start the invoice again.");
    case NumberRefusal::NumbersUsedUp:
        return QStringLiteral("Every invoice number up to %1 is in use. Choose Invoices > Set "
                              "Next Invoice No... to number new invoices from a lower number.")
            .arg(kLastInvoiceNo);
    case NumberRefusal::CounterAtEnd:
        return QStringLiteral("The next invoice number is at its end: no invoice can be numbered "
                              "past %1. Choose Invoices > Set Next Invoice No... to number new "
                              "invoices from a lower free number.")
            .arg(kLastInvoiceNo);
    case NumberRefusal::None:
        break;
    }
    return QString();
}

bool InvoiceNoTaken(qint64 invoiceId, const QString& number) {
    Connection& db = DbConnection();
    const Recordset same = db.OpenRecordset(QStringLiteral("SELECT id FROM invoice WHERE ") +
                                                TextEqualSql(QStringLiteral("InvoiceNo")) +
                                                QStringLiteral(" AND id <> ? LIMIT 1"),
                                            TextEqualParams(number) << Variant(invoiceId));
    if (!same.EOF())
        return true;
    qint64 value = 0;
    return NumericInvoiceNo(number, &value) && ValueTaken(db, value, invoiceId);
}

namespace {

// The one stock rule: an item without a count is never short.
bool StockCovers(const Variant& inStock, qint64 quantity) {
    return inStock.isNull() || quantity <= CLng(inStock);
}

} // namespace

LineAdd AddLine(qint64 invoiceId, qint32 itemId, qint32 quantity, double discount, bool warranty,
                Currency price) {
    LineAdd result = LineAdd::Added;
    const bool exists = ChangeInvoice(invoiceId, [&](Connection& db) {
        // The item with its tax rate in one read: no row for an unknown item,
        // a Null tax-rate id when its tax-rate row is missing.
        const Recordset item = db.OpenRecordset(
            QStringLiteral("SELECT item.noinstock, [number], item.name, taxrate.percentage, "
                           "taxrate.name AS tname, description, taxrate.id AS taxrateid "
                           "FROM item LEFT JOIN taxrate ON item.taxrateid = taxrate.id "
                           "WHERE item.id = ?"),
            {itemId});
        if (!item.EOF() && !StockCovers(item.Fields(QStringLiteral("noinstock")), quantity)) {
            result = LineAdd::NotEnoughStock;
            return;
        }

        const Recordset existing = db.OpenRecordset(
            QStringLiteral(
                "SELECT id, quantity FROM invoiceline WHERE invoiceid = ? AND itemid = ?"),
            {Variant(invoiceId), itemId});
        const QString takeFromStock =
            QStringLiteral("UPDATE item SET noinstock = noinstock - ? WHERE id = ?");
        if (!existing.EOF()) {
            // One line per item: the second add raises the quantity and keeps the
            // price the line was made with.
            const Variant lineQuantity = existing.Fields(QStringLiteral("quantity"));
            const qint64 merged = (lineQuantity.isNull() ? 0 : CLng(lineQuantity)) + quantity;
            db.Execute(takeFromStock, {quantity, itemId});
            db.Execute(QStringLiteral("UPDATE invoiceline SET quantity = ? WHERE id = ?"),
                       {merged, existing.Fields(QStringLiteral("id"))});
        } else {
            // Without its tax-rate row an item cannot go on an invoice.
            if (item.EOF() || item.Fields(QStringLiteral("taxrateid")).isNull()) {
                result = item.EOF() ? LineAdd::ItemNotFound : LineAdd::NoTaxRate;
                return;
            }
            // The item's columns already have the line's column types. Nothing
            // of the stored row is read back: a scan does not need it.
            db.Execute(QStringLiteral("INSERT INTO InvoiceLine (ItemID, InvoiceID, Quantity, "
                                      "Amount, Description, Number, Name, TaxRateName, "
                                      "TaxRatePercentage) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {itemId, Variant(invoiceId), quantity, LineAmount(price, discount, warranty),
                        item.Fields(QStringLiteral("description")),
                        item.Fields(QStringLiteral("number")), item.Fields(QStringLiteral("name")),
                        item.Fields(QStringLiteral("tname")),
                        item.Fields(QStringLiteral("percentage"))});
            db.Execute(takeFromStock, {quantity, itemId});
        }
        // The line and the invoice total must still be amounts.
        CheckInvoiceTotals(db, invoiceId);
    });
    return exists ? result : LineAdd::InvoiceGone;
}

DbReader ReadInvoiceLines(qint64 invoiceId) {
    return DbConnection().OpenReader(
        QStringLiteral("SELECT id, quantity, number, name, amount, taxratename, "
                       "taxratepercentage FROM invoiceline WHERE invoiceid = ? "),
        {Variant(invoiceId)});
}

std::vector<std::pair<qint64, QString>> ReadPriceLists() {
    std::vector<std::pair<qint64, QString>> lists;
    for (DbReader list = DbConnection().OpenReader(
             QStringLiteral("SELECT id, name FROM PriceList ORDER BY name COLLATE LOCALE"));
         list.Read();)
        lists.emplace_back(list.Long(0), list.Text(1));
    return lists;
}

bool ChangeLine(qint64 invoiceId, qint64 lineId, qint32 quantity, std::optional<Currency> price) {
    return ChangeInvoice(invoiceId, [&](Connection& db) {
        const Recordset line = db.OpenRecordset(
            QStringLiteral("SELECT itemid, quantity FROM invoiceline WHERE id = ?"), {lineId});
        if (line.EOF())
            return;
        if (price)
            db.Execute(
                QStringLiteral("UPDATE invoiceline SET quantity = ?, amount = ? WHERE id = ?"),
                {quantity, *price, lineId});
        else
            db.Execute(QStringLiteral("UPDATE invoiceline SET quantity = ? WHERE id = ?"),
                       {quantity, lineId});
        // The stock follows the line by the difference, unchecked: it may
        // go below zero.
        const Variant stored = line.Fields(1);
        const qint64 taken = qint64(quantity) - (stored.isNull() ? 0 : CLng(stored));
        const Variant itemId = line.Fields(0);
        if (taken != 0 && !itemId.isNull())
            db.Execute(QStringLiteral("UPDATE item SET noinstock = noinstock - ? WHERE id = ?"),
                       {taken, itemId});
        CheckInvoiceTotals(db, invoiceId);
    });
}

bool DeleteLine(qint64 invoiceId, qint64 lineId) {
    // The units go back to stock with the line, or neither happens. A line of
    // negative quantity leaves the total higher: it is checked too.
    return ChangeInvoice(invoiceId, [&](Connection& db) {
        DeleteLinesReturningStock(db, QStringLiteral("id"), Variant(lineId));
        CheckInvoiceTotals(db, invoiceId);
    });
}

void StoreSecondTaxText(qint64 invoiceId, const QString& text) {
    // Bound as the header save binds it, so both store the same bytes. A
    // figure already stored is not written again: most scans leave it as it
    // was, and an unchanged row adds nothing to the commit.
    DbConnection().Execute(
        QStringLiteral("UPDATE invoice SET Total2ndTax = ? WHERE id = ? AND Total2ndTax IS NOT ?"),
        {Variant(text), Variant(invoiceId), Variant(text)});
}

bool CancelInvoice(qint64 invoiceId) {
    // Stock, lines and invoice go together: a failure half-way must not
    // leave units given back for lines that still exist. Each line gives back
    // the units stored on it.
    return ChangeInvoice(invoiceId, [&](Connection& db) {
        DeleteLinesReturningStock(db, QStringLiteral("invoiceid"), Variant(invoiceId));
        db.Execute(QStringLiteral("DELETE FROM invoice WHERE id = ?"), {Variant(invoiceId)});
    });
}

void DeleteInvoice(qint64 invoiceId) {
    Connection& db = DbConnection();
    const QList<Variant> invoice = {Variant(invoiceId)};
    // The lines and their invoice go together or not at all.
    DbTransaction transaction(db);
    db.Execute(QStringLiteral("DELETE FROM invoiceline WHERE invoiceid = ?"), invoice);
    db.Execute(QStringLiteral("DELETE FROM invoice WHERE id = ?"), invoice);
    transaction.Commit();
}

namespace {

const QString kListPrice =
    QStringLiteral("SELECT price FROM itempricelist WHERE itemid = ? AND pricelistid = ?");

} // namespace

Variant ItemListPrice(qint64 itemId, qint64 priceListId) {
    const Recordset listed = DbConnection().OpenRecordset(kListPrice, {itemId, priceListId});
    return listed.EOF() ? Variant::Null() : listed.Fields(0);
}

bool EnoughInStock(qint64 itemId, qint64 quantity) {
    const Recordset stock = DbConnection().OpenRecordset(
        QStringLiteral("SELECT noinstock FROM item WHERE id = ?"), {itemId});
    if (stock.EOF())
        return true;
    return StockCovers(stock.Fields(0), quantity);
}

QString NotEnoughStockMessage() {
    return QStringLiteral("This item does not have enough items in stock. To add this item first "
                          "increase the total number in stock.");
}

Currency ScannedItemPrice(qint32 itemId, std::optional<qint64> priceListId) {
    Currency price;
    if (priceListId) {
        DbReader listed = DbConnection().OpenReader(kListPrice, {itemId, *priceListId});
        if (listed.Read() && !listed.IsNull(0))
            price = CCur(listed.Fields(0));
    }
    return CurrencyAsShown(price);
}

std::optional<HeaderSaved> SaveInvoiceHeader(qint64 invoiceId, qint32 customerId,
                                             const InvoiceHeader& header) {
    HeaderSaved saved;
    const bool written = ChangeInvoice(invoiceId, [&](Connection& db) {
        CustomerRecord customer = header.customer;
        customer.id = customerId;
        saved.customerId = qint32(SaveCustomer(customer));

        saved.number = header.invoiceNo;
        saved.refusedNumber.reset();
        const QString stored = NullToString(
            db.OpenRecordset(QStringLiteral("SELECT InvoiceNo FROM invoice WHERE id = ?"),
                             {Variant(invoiceId)})
                .Fields(0));
        if (saved.number != stored && InvoiceNoTaken(invoiceId, saved.number)) {
            saved.refusedNumber = saved.number;
            saved.number = stored;
        }

        // The invoice date is stored without its time; an empty shipped date is Null.
        db.Execute(QStringLiteral("UPDATE invoice SET CustomerID = ?, PaymentMethod = ?, Paid = ?, "
                                  "WarrantyInvoice = ?, InvoiceNo = ?, SubmittedDate = ?, "
                                  "ShippedDate = ?, Notes = ?, Total2ndTax = ? WHERE id = ?"),
                   {Variant(saved.customerId), Variant(header.paymentMethod), Variant(header.paid),
                    Variant(header.warranty), Variant(saved.number), header.submittedDate,
                    header.shippedDate, Variant(header.notes), Variant(header.secondTaxText),
                    Variant(invoiceId)});
    });
    if (!written)
        return std::nullopt;
    return saved;
}

std::optional<StoredInvoiceHeader> ReadInvoiceHeader(qint64 invoiceId) {
    const Recordset rs = DbConnection().OpenRecordset(
        QStringLiteral("SELECT customerid, WarrantyInvoice, notes, submitteddate, invoiceno, "
                       "paymentmethod, shippeddate, paid, Total2ndTax FROM invoice WHERE id = ?"),
        {Variant(invoiceId)});
    if (rs.EOF())
        return std::nullopt;
    auto isTrue = [](const Variant& value) { return !value.isNull() && value.toBool(); };
    StoredInvoiceHeader stored;
    const Variant customer = rs.Fields("customerid");
    stored.customerId = customer.isNull() ? -1 : customer.toInt32();
    InvoiceHeader& header = stored.header;
    header.warranty = isTrue(rs.Fields("WarrantyInvoice"));
    header.notes = NullToString(rs.Fields("notes"));
    header.submittedDate = rs.Fields("submitteddate");
    header.invoiceNo = NullToString(rs.Fields("invoiceno"));
    header.paymentMethod = NullToString(rs.Fields("paymentmethod"));
    header.shippedDate = rs.Fields("shippeddate");
    header.paid = isTrue(rs.Fields("paid"));
    header.secondTaxText = NullToString(rs.Fields("Total2ndTax"));
    stored.customer = ReadCustomer(stored.customerId);
    if (stored.customer)
        header.customer = *stored.customer;
    return stored;
}
