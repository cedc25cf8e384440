#include "exchange/core/CsvExport.h"

#include "platform/core/Database.h"
#include "shared/core/Globals.h"
#include "shared/core/SharedProcedures.h"

#include <utility>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString quoted(const QString& text) {
    QString field;
    field.reserve(text.size() + 2);
    field += u'"';
    for (const QChar c : text) {
        if (c == u'"')
            field += u'"';
        field += c;
    }
    field += u'"';
    return field;
}

// Every field of the reader's current row through `q`, joined by commas.
void appendFields(QString& out, const DbReader& reader) {
    for (int i = 0; i < reader.FieldCount(); ++i) {
        if (i > 0)
            out += u',';
        out += quoted(reader.Text(i));
    }
}

QString inventoryText(Connection& db) {
    Recordset lists = db.OpenRecordset(QStringLiteral("SELECT id, name FROM PriceList"));
    QList<qint64> listIds;
    QString out = QStringLiteral("id, MinStockLevel, ReorderLevel, Barcode, LocationID, "
                                 "SubCategoryID, VendorID, NoInStock, name, description, "
                                 "TaxRateID");
    // Quoted and joined as the data lines are, so a comma or quote in a list's
    // name cannot shift the titles after it.
    for (; !lists.EOF(); lists.MoveNext()) {
        listIds << lists.Field(0).toLong();
        out += u',' + q(lists.Field(1));
    }
    out += kLineEnd;

    // Items and prices are both read in item order and walked side by side,
    // so no table of all prices is held; an item without a price in some list
    // gets an empty field there. Items by id is the order a plain read of the
    // table gives; the prices come in the order of their (item, list) index.
    // Should a list hold two prices for an item, the first one read wins.
    const QString noPrice = QStringLiteral("\"\"");
    DbReader prices =
        db.OpenReader(QStringLiteral("SELECT ItemID, PriceListID, Price FROM ItemPriceList "
                                     "WHERE ItemID IS NOT NULL AND PriceListID IS NOT NULL "
                                     "ORDER BY ItemID, PriceListID"));
    bool pricesLeft = prices.Read();
    QList<QString> itemPrices(listIds.size());
    DbReader items = db.OpenReader(QStringLiteral(
        "SELECT id, MinStockLevel, ReorderLevel, Barcode, LocationID, SubCategoryID, VendorID, "
        "NoInStock, name, description, TaxRateID FROM item ORDER BY id"));
    while (items.Read()) {
        appendFields(out, items);
        const qint64 itemId = items.Long(0);
        while (pricesLeft && prices.Long(0) < itemId)
            pricesLeft = prices.Read();
        itemPrices.fill(QString());
        for (; pricesLeft && prices.Long(0) == itemId; pricesLeft = prices.Read()) {
            const qsizetype list = listIds.indexOf(prices.Long(1));
            if (list >= 0 && itemPrices[list].isNull())
                itemPrices[list] = quoted(prices.Text(2));
        }
        for (const QString& price : std::as_const(itemPrices)) {
            out += u',';
            out += price.isNull() ? noPrice : price;
        }
        out += kLineEnd;
    }
    return out;
}

// The header, then each row of `sql` with its fields quoted.
QString plainText(Connection& db, const QString& header, const QString& sql) {
    QString out = header + kLineEnd;
    DbReader reader = db.OpenReader(sql);
    while (reader.Read()) {
        appendFields(out, reader);
        out += kLineEnd;
    }
    return out;
}

QString bookingText(Connection& db) {
    QString out = QStringLiteral("\"First Name\", Last Name, Boat Name, Phone, Business Name, "
                                 "Yacht Club Member, Slip, From Date, To Date") +
                  kLineEnd;
    const QString sql = QStringLiteral(
        "SELECT FirstName, LastName, boatname, Phone, BusinessName, IsYachtClubMember, "
        "s.name AS sname, fromdate, todate FROM Customer AS c, Booking AS b, BookingSlip AS bs, "
        "Slip AS s WHERE b.customerid = c.id AND bs.bookingid = b.id AND bs.slipid = s.id;");
    DbReader reader = db.OpenReader(sql);
    constexpr int kMember = 5;
    while (reader.Read()) {
        for (int i = 0; i < reader.FieldCount(); ++i) {
            if (i > 0)
                out += u',';
            if (i == kMember) {
                const bool member = !reader.IsNull(i) && reader.Fields(i).toBool();
                out += member ? QStringLiteral("\"Yes\"") : QStringLiteral("\"No\"");
            } else {
                out += quoted(reader.Text(i));
            }
        }
        out += kLineEnd;
    }
    return out;
}

} // namespace

QString q(const Variant& value) {
    return quoted(NullToString(value));
}

QByteArray CsvExportText(CsvExportKind kind, Connection& db) {
    QString text;
    switch (kind) {
    case CsvExportKind::Inventory:
        text = inventoryText(db);
        break;
    case CsvExportKind::Customers:
        text = plainText(db,
                         QStringLiteral("\"FirstName\", \"LastName\", \"Address1\", "
                                        "\"Address2\", \"City\", \"State\", \"PostCode\", "
                                        "\"Country\", \"Phone\", \"Email\", \"BusinessName\", "
                                        "\"SubmittedDate\""),
                         QStringLiteral("SELECT FirstName, LastName, Address1, Address2, City, "
                                        "State, PostCode, Country, Phone, Email, BusinessName, "
                                        "SubmittedDate FROM Customer;"));
        break;
    case CsvExportKind::Invoices:
        text = plainText(db, QStringLiteral("id, notes, submitteddate, invoiceno"),
                         QStringLiteral("SELECT id, notes, submitteddate, invoiceno FROM invoice "
                                        "ORDER BY submitteddate"));
        break;
    case CsvExportKind::Bookings:
        text = bookingText(db);
        break;
    }
    return text.toUtf8();
}
