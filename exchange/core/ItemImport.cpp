#include "ItemImport.h"

#include "catalogue/core/ItemStore.h"
#include "platform/core/Currency.h"
#include "platform/core/Database.h"
#include "platform/core/TextRules.h"
#include "platform/core/VbConv.h"
#include "shared/core/Globals.h"
#include "shared/core/TextLimits.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

const QString kPriceListFieldPrefix = QStringLiteral("PriceList.");

namespace {

const QString kPriceListQuery =
    QStringLiteral("SELECT id, name FROM PriceList ORDER BY name COLLATE LOCALE;");

// A row that cannot be imported, with what is wrong with it.
class RowError : public std::runtime_error {
public:
    explicit RowError(const QString& description)
        : std::runtime_error(description.toStdString()) {}
};

// Where a name field looks its name up (the first of the table's rows whose
// name column equals it as the program compares text) and how a missing one
// is added (its one parameter is the name, stored as it stands).
struct NameTable {
    const char* fieldName;
    qint64 ItemRecord::*target;
    const char* table;
    const char* nameColumn;
    const char* addSql;
};

const NameTable kNameTables[] = {
    {"LocationID", &ItemRecord::locationId, "location", "name",
     "INSERT INTO location (Name, WarehouseID) VALUES (?, 1)"},
    {"SubCategoryID", &ItemRecord::subCategoryId, "SubCategory", "name",
     "INSERT INTO SubCategory (Name, CategoryID) VALUES (?, 1)"},
    {"VendorID", &ItemRecord::vendorId, "Vendor", "businessname",
     "INSERT INTO Vendor (BusinessName, ContactName, notes, Address1, Address2, City, State, "
     "PostCode, Country, Phone, Email, Fax) VALUES (?, '', '', '', '', '', '', '', '', '', '', "
     "'')"},
    {"TaxRateID", &ItemRecord::taxRateId, "TaxRate", "name",
     "INSERT INTO TaxRate (Name, Percentage) VALUES (?, 0)"},
};

// An item field the row's cell is written to.
template <typename T> struct ItemColumn {
    const char* fieldName;
    T ItemRecord::*target;
};

const ItemColumn<QString> kTextColumns[] = {
    {"Name", &ItemRecord::name},
    {"Number", &ItemRecord::number},
    {"Description", &ItemRecord::description},
    {"Barcode", &ItemRecord::barcode},
};

const ItemColumn<qint64> kCountColumns[] = {
    {"NoInStock", &ItemRecord::noInStock},
    {"ReorderLevel", &ItemRecord::reorderLevel},
    {"MinStockLevel", &ItemRecord::minStockLevel},
    {"WarrantyReturns", &ItemRecord::warrantyReturns},
};

// A number written with its separators misplaced says how the locale writes one.
QString NotANumber(const ImportField& field, const QString& cell) {
    return MisplacedSeparatorRefusal(field.DisplayName, cell)
        .value_or(QStringLiteral("%1: \"%2\" is not a number.").arg(field.DisplayName, cell));
}
QString OutOfRange(const ImportField& field, const QString& cell) {
    return QStringLiteral("%1: %2 is out of range.").arg(field.DisplayName, cell);
}

// A number cell read as the user types an amount in the program (`convert`
// is CLng or CCur): by the user's locale, with its grouping, decimal
// separator and currency symbol. What it refuses fails the row, naming the field.
template <typename Convert>
auto ReadNumber(const ImportField& field, const QString& cell, Convert convert) {
    try {
        return convert(Variant(cell));
    } catch (const TypeMismatch& e) {
        throw RowError(e.IsOverflow() ? OutOfRange(field, cell) : NotANumber(field, cell));
    }
}

// A count: rounded to a whole number, halves to the even one, within the
// 32-bit range of the item's count columns.
qint64 ReadCount(const ImportField& field, const QString& cell) {
    const qint64 value = ReadNumber(field, cell, CLng);
    if (value > 2147483647LL || value < -2147483648LL)
        throw RowError(OutOfRange(field, cell));
    return value;
}

Currency ReadPrice(const ImportField& field, const QString& cell) {
    return ReadNumber(field, cell, CCur);
}

// The first `size` characters, never splitting a character that takes two.
QString LeadingCharacters(const QString& text, int size) {
    if (text.size() <= size)
        return text;
    if (size > 0 && text[size - 1].isHighSurrogate())
        --size;
    return text.left(size);
}

// The prepared look-up and insert of one name table, for the length of an import.
struct NameCommands {
    DbCommand find;
    DbCommand add;
    qint64 FindOrAdd(Connection& db, const QString& name) {
        if (const std::optional<qint64> id = find.FirstLong(TextEqualParams(name)))
            return *id;
        add.Execute({Variant(name)});
        return db.LastInsertId();
    }
};

// What one mapped field does to a row's values.
using FieldStep = std::function<void(Connection&, const QString& cell, ItemRecord&)>;

FieldStep StepFor(Connection& db, const ImportField& field) {
    const QString& name = field.FieldName;
    for (const auto& column : kTextColumns)
        if (name == QLatin1String(column.fieldName)) {
            const int size = field.Size;
            return
                [size, target = column.target](Connection&, const QString& cell, ItemRecord& item) {
                    item.*target = LeadingCharacters(cell, size);
                };
        }
    for (const NameTable& table : kNameTables)
        if (name == QLatin1String(table.fieldName)) {
            auto commands = std::make_shared<NameCommands>(
                NameCommands{DbCommand(db, QStringLiteral("SELECT MIN(id) FROM %1 WHERE ")
                                                   .arg(QLatin1String(table.table)) +
                                               TextEqualSql(QLatin1String(table.nameColumn))),
                             DbCommand(db, QString::fromLatin1(table.addSql))});
            // A name longer than its column takes is never found, and added
            // it would fail on the table's own check: it fails its row first.
            const int limit = ColumnTextLimits(db, QLatin1String(table.table))
                                  .value(QLatin1String(table.nameColumn), -1);
            return [commands, limit, caption = field.DisplayName,
                    target = table.target](Connection& db, const QString& cell, ItemRecord& item) {
                if (const qsizetype length = TextLength(cell); limit >= 0 && length > limit)
                    throw RowError(TooLongMessage(caption, length, limit));
                item.*target = commands->FindOrAdd(db, cell);
            };
        }
    for (const auto& column : kCountColumns)
        if (name == QLatin1String(column.fieldName))
            return [field, target = column.target](Connection&, const QString& cell,
                                                   ItemRecord& item) {
                item.*target = ReadCount(field, cell);
            };
    return {};
}

// A price list with the mapped import fields that name it, in table order.
struct PricedList {
    qint64 id = 0;
    QList<const ImportField*> fields;
};

const QString kInsertItem = QStringLiteral(
    "INSERT INTO item ([Number], Barcode, LocationID, SubCategoryID, VendorID, TaxRateID, "
    "NoInStock, ReorderLevel, MinStockLevel, Description, Name, WarrantyReturns) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kInsertPrice =
    QStringLiteral("INSERT INTO ItemPriceList (Price, PriceListID, ItemID) VALUES (?, ?, ?)");

// The statements every row runs, prepared once.
struct RowCommands {
    DbCommand item;
    DbCommand price;
};

void ImportRow(Connection& db, RowCommands& commands, const CsvTable& table, int row,
               const QList<std::pair<const ImportField*, FieldStep>>& steps,
               const QList<PricedList>& lists) {
    ItemRecord item;
    for (const auto& [field, step] : steps) {
        const QString cell = table.cell(row, field->Column);
        if (!cell.isEmpty())
            step(db, cell, item);
    }
    QList<Currency> prices;
    prices.reserve(lists.size());
    for (const PricedList& list : lists) {
        // The first of its fields whose cell holds something prices the list; else 0.
        Currency price;
        for (const ImportField* field : list.fields) {
            const QString cell = table.cell(row, field->Column);
            if (!cell.isEmpty()) {
                price = ReadPrice(*field, cell);
                break;
            }
        }
        prices << price;
    }
    commands.item.Execute(
        {item.number, item.barcode, item.locationId, item.subCategoryId, item.vendorId,
         item.taxRateId, item.noInStock, item.reorderLevel, item.minStockLevel, item.description,
         item.name.isEmpty() ? QStringLiteral("No Name") : item.name, item.warrantyReturns});
    const qint64 itemId = db.LastInsertId();
    for (qsizetype i = 0; i < lists.size(); ++i)
        commands.price.Execute({Variant(prices[i]), Variant(lists[i].id), Variant(itemId)});
}

} // namespace

QList<ImportField> BuildImportFields() {
    using K = ImportFieldKind;
    QList<ImportField> fields = {
        {QStringLiteral("Item Name"), QStringLiteral("Name"), K::Text, 255},
        {QStringLiteral("Item Ref. Number"), QStringLiteral("Number"), K::Text, 50},
        {QStringLiteral("Item Description"), QStringLiteral("Description"), K::Text, 255},
        {QStringLiteral("Item Barcode"), QStringLiteral("Barcode"), K::Text, 50},
        {QStringLiteral("Item Location"), QStringLiteral("LocationID"), K::Name, 50},
        {QStringLiteral("Item Sub-Category"), QStringLiteral("SubCategoryID"), K::Name, 50},
        {QStringLiteral("Item Vendor"), QStringLiteral("VendorID"), K::Name, 100},
        {QStringLiteral("Item Tax Rate"), QStringLiteral("TaxRateID"), K::Name, 50},
        {QStringLiteral("Number in Stock"), QStringLiteral("NoInStock"), K::WholeNumber, 4},
        {QStringLiteral("Reorder Level"), QStringLiteral("ReorderLevel"), K::WholeNumber, 4},
        {QStringLiteral("Minimum Stock Level"), QStringLiteral("MinStockLevel"), K::WholeNumber, 4},
        {QStringLiteral("Warranty Returns"), QStringLiteral("WarrantyReturns"), K::WholeNumber, 4},
    };
    for (DbReader lists = DbConnection().OpenReader(kPriceListQuery); lists.Read();) {
        const QString name = lists.Text(1);
        fields.append({name, kPriceListFieldPrefix + name, K::Price, 12});
    }
    return fields;
}

ImportOutcome ImportItems(const CsvTable& table, const QList<ImportField>& fields) {
    Connection& db = DbConnection();
    ImportOutcome outcome;
    int row = 0;
    try {
        DbTransaction transaction(db);
        {
            // The mapped fields in table order; a mapped field whose column the
            // file lacks reads empty cells, as a short row does.
            QList<std::pair<const ImportField*, FieldStep>> steps;
            for (const ImportField& field : fields)
                if (field.Column >= 0)
                    if (FieldStep step = StepFor(db, field))
                        steps.append({&field, std::move(step)});
            RowCommands commands{DbCommand(db, kInsertItem), DbCommand(db, kInsertPrice)};
            QList<PricedList> lists;
            for (DbReader list = db.OpenReader(kPriceListQuery); list.Read();) {
                PricedList priced{list.Long(0), {}};
                const QString fieldName = kPriceListFieldPrefix + list.Text(1);
                for (const ImportField& field : fields)
                    if (field.FieldName == fieldName && field.Column >= 0)
                        priced.fields << &field;
                lists << priced;
            }
            for (; row < table.rowCount(); ++row)
                ImportRow(db, commands, table, row, steps, lists);
        }
        // The prepared statements are gone before the commit.
        row = table.rowCount();
        transaction.Commit();
        outcome.imported = table.rowCount();
    } catch (const std::exception& e) {
        outcome.ok = false;
        outcome.record = row + 1;
        outcome.description = QString::fromUtf8(e.what());
    }
    return outcome;
}

QString ImportFailureMessage(const ImportOutcome& outcome) {
    return QStringLiteral("Error occured when importing record %1\r\n%2")
        .arg(outcome.record)
        .arg(outcome.description);
}
