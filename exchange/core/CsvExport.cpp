#include "exchange/core/CsvExport.h"

#include "platform/core/Database.h"
#include "platform/core/VbConv.h"
#include "shared/core/Globals.h"
#include "shared/core/SharedProcedures.h"

#include <QHash>
#include <exception>
#include <utility>

namespace {

// The files' text is built in UTF-8 as it goes: a row's fields go from the
// statement into the text (DbReader::AppendQuotedUtf8Row) without a QString
// in between wherever they can.
constexpr char kLineEnd[] = "\r\n";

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

// Where an export's text goes: kept whole, or handed to a file a piece at a
// time as it is made, so the disk works while the rest is made.
struct CsvOutput {
    ByteAppender& text;
    WholeFileWriter* file = nullptr;

    // Between lines: hands what is made to the file once there is enough.
    void Spill() {
        if (file && text.Size() >= kPieceBytes)
            Hand();
    }
    void Hand() {
        if (!file->Write(QByteArrayView(text.Data(), text.Size())))
            throw FileWriteFailed();
        text.Clear();
    }

    struct FileWriteFailed : std::exception {};
    static constexpr qsizetype kPieceBytes = 512 * 1024;
};

// A price's field. Many items share a price, so each price's text is made
// once; the texts kept are few and cleared should they grow many.
class PriceFields {
public:
    QByteArray field(const DbReader& prices, int index) {
        const Variant price = prices.Fields(index);
        if (price.type() != Variant::Type::Currency)
            return quoted(prices.Text(index)).toUtf8();
        const qint64 raw = price.rawCurrency().raw();
        auto known = m_fields.constFind(raw);
        if (known == m_fields.cend()) {
            if (m_fields.size() >= kMostKept)
                m_fields.clear();
            // Text gives CStr of the value.
            known = m_fields.insert(raw, quoted(CStr(price)).toUtf8());
        }
        return *known;
    }

private:
    static constexpr qsizetype kMostKept = 65536;
    QHash<qint64, QByteArray> m_fields;
};

void inventoryText(Connection& db, CsvOutput& output) {
    ByteAppender& out = output.text;
    Recordset lists = db.OpenRecordset(QStringLiteral("SELECT id, name FROM PriceList"));
    QList<qint64> listIds;
    QString titles = QStringLiteral("id, MinStockLevel, ReorderLevel, Barcode, LocationID, "
                                    "SubCategoryID, VendorID, NoInStock, name, description, "
                                    "TaxRateID");
    // Quoted and joined as the data lines are, so a comma or quote in a list's
    // name cannot shift the titles after it.
    for (; !lists.EOF(); lists.MoveNext()) {
        listIds << lists.Field(0).toLong();
        titles += u',' + q(lists.Field(1));
    }
    out.Append(titles.toUtf8());
    out.Append(kLineEnd);

    // Items and prices are both read in item order and walked side by side,
    // so no table of all prices is held; an item without a price in some list
    // gets an empty field there. Items by id is the order a plain read of the
    // table gives; the prices come in the order of their (item, list) index.
    // Should a list hold two prices for an item, the first one read wins.
    const QByteArray noPrice = "\"\"";
    DbReader prices =
        db.OpenReader(QStringLiteral("SELECT ItemID, PriceListID, Price FROM ItemPriceList "
                                     "WHERE ItemID IS NOT NULL AND PriceListID IS NOT NULL "
                                     "ORDER BY ItemID, PriceListID"));
    bool pricesLeft = prices.Read();
    PriceFields priceFields;
    QList<QByteArray> itemPrices(listIds.size());
    DbReader items = db.OpenReader(QStringLiteral(
        "SELECT id, MinStockLevel, ReorderLevel, Barcode, LocationID, SubCategoryID, VendorID, "
        "NoInStock, name, description, TaxRateID FROM item ORDER BY id"));
    while (items.Read()) {
        items.AppendQuotedUtf8Row(out);
        const qint64 itemId = items.Long(0);
        while (pricesLeft && prices.Long(0) < itemId)
            pricesLeft = prices.Read();
        itemPrices.fill(QByteArray());
        for (; pricesLeft && prices.Long(0) == itemId; pricesLeft = prices.Read()) {
            const qsizetype list = listIds.indexOf(prices.Long(1));
            if (list >= 0 && itemPrices[list].isNull())
                itemPrices[list] = priceFields.field(prices, 2);
        }
        for (const QByteArray& price : std::as_const(itemPrices)) {
            out.Append(',');
            out.Append(price.isNull() ? noPrice : price);
        }
        out.Append(kLineEnd);
        output.Spill();
    }
}

// The header, then each row of `sql` with its fields quoted.
void plainText(Connection& db, const QString& header, const QString& sql, CsvOutput& output) {
    ByteAppender& out = output.text;
    out.Append(header.toUtf8());
    out.Append(kLineEnd);
    DbReader reader = db.OpenReader(sql);
    while (reader.Read()) {
        reader.AppendQuotedUtf8Row(out);
        out.Append(kLineEnd);
        output.Spill();
    }
}

void bookingText(Connection& db, CsvOutput& output) {
    ByteAppender& out = output.text;
    out.Append("\"First Name\", Last Name, Boat Name, Phone, Business Name, "
               "Yacht Club Member, Slip, From Date, To Date");
    out.Append(kLineEnd);
    const QString sql = QStringLiteral(
        "SELECT FirstName, LastName, boatname, Phone, BusinessName, IsYachtClubMember, "
        "s.name AS sname, fromdate, todate FROM Customer AS c, Booking AS b, BookingSlip AS bs, "
        "Slip AS s WHERE b.customerid = c.id AND bs.bookingid = b.id AND bs.slipid = s.id;");
    DbReader reader = db.OpenReader(sql);
    constexpr int kMember = 5;
    while (reader.Read()) {
        for (int i = 0; i < reader.FieldCount(); ++i) {
            if (i > 0)
                out.Append(',');
            if (i == kMember) {
                const bool member = !reader.IsNull(i) && reader.Fields(i).toBool();
                out.Append(member ? "\"Yes\"" : "\"No\"");
            } else {
                reader.AppendQuotedUtf8Text(i, out);
            }
        }
        out.Append(kLineEnd);
        output.Spill();
    }
}

void exportText(CsvExportKind kind, Connection& db, CsvOutput& out) {
    switch (kind) {
    case CsvExportKind::Inventory:
        inventoryText(db, out);
        break;
    case CsvExportKind::Customers:
        plainText(db,
                  QStringLiteral("\"FirstName\", \"LastName\", \"Address1\", "
                                 "\"Address2\", \"City\", \"State\", \"PostCode\", "
                                 "\"Country\", \"Phone\", \"Email\", \"BusinessName\", "
                                 "\"SubmittedDate\""),
                  QStringLiteral("SELECT FirstName, LastName, Address1, Address2, City, "
                                 "State, PostCode, Country, Phone, Email, BusinessName, "
                                 "SubmittedDate FROM Customer;"),
                  out);
        break;
    case CsvExportKind::Invoices:
        plainText(db, QStringLiteral("id, notes, submitteddate, invoiceno"),
                  QStringLiteral("SELECT id, notes, submitteddate, invoiceno FROM invoice "
                                 "ORDER BY submitteddate"),
                  out);
        break;
    case CsvExportKind::Bookings:
        bookingText(db, out);
        break;
    }
}

} // namespace

QString q(const Variant& value) {
    return quoted(NullToString(value));
}

QByteArray CsvExportText(CsvExportKind kind, Connection& db) {
    QByteArray text;
    {
        // Gives the text its written length when it goes.
        ByteAppender out(text);
        CsvOutput output{out};
        exportText(kind, db, output);
    }
    return text;
}

FileWrite ExportCsvFile(CsvExportKind kind, Connection& db, const QString& path) {
    WholeFileWriter file(path);
    const FileWrite opened = file.Open();
    if (opened != FileWrite::Written)
        return opened;
    QByteArray piece;
    try {
        ByteAppender out(piece);
        CsvOutput output{out, &file};
        exportText(kind, db, output);
        output.Hand();
    } catch (const CsvOutput::FileWriteFailed&) {
        return FileWrite::Failed;
    }
    return file.Finish();
}
