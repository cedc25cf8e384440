/*
 * Loads one catalogue item into the text its editing dialog shows, and saves the typed text back
 * through SaveItem. Load reads the pick lists and, for an existing item, its fields, prices and
 * custom values. Load also remembers the price boxes and each price it showed; Save relies on
 * both, so Load has to run before Save. Save checks every count and price first and returns a
 * refusal message before anything is written, then stores the record and keeps the id it gets
 * back. ApplyFallbacks and Clashes work only on the typed entry.
 */
#include "ItemEditor.h"

#include "platform/core/Database.h"
#include "platform/core/VbConv.h"
#include "shared/core/Globals.h"
#include "shared/core/SharedProcedures.h"

#include <limits>

namespace {

// What a stored whole number or id reads as; nothing for Null.
std::optional<qint64> StoredNumber(const Variant& value) {
    // Null and empty both give nothing, so an unset pick stays apart from a stored id.
    if (value.isNull() || value.isEmpty())
        return std::nullopt;
    return value.toLong();
}

QString ZeroPrice() {
    // A zero amount in currency format, used for any box without a stored price.
    return FormatCurrency(Variant(Currency()));
}

// Text that is no number and was not meant as one (Save refuses the rest).
bool FallsBackToZero(const QString& text) {
    // Text such as "abc" falls back to zero; text that MisplacedSeparatorRefusal objects to is
    // kept, so that Save refuses it with that message.
    return !IsNumeric(Variant(text)) && !MisplacedSeparatorRefusal(QString(), text);
}

CustomFieldKind KindOf(const Variant& type) {
    // The comparison ignores case, and any other type, Null included, becomes a text box.
    const QString kind = NullToString(type).toLower();
    if (kind == QLatin1String("checkbox"))
        return CustomFieldKind::CheckBox;
    if (kind == QLatin1String("combobox"))
        return CustomFieldKind::ComboBox;
    return CustomFieldKind::TextBox;
}

// The rows of an id-and-name query.
QList<PickRow> PickRows(const QString& sql, const QList<Variant>& params = {}) {
    QList<PickRow> rows;
    // Column 0 is read as the id and column 1 as the name.
    for (DbReader rs = DbConnection().OpenReader(sql, params); rs.Read();)
        rows << PickRow{rs.Long(0), rs.Text(1)};
    return rows;
}

ItemChoices ReadChoices() {
    Connection& db = DbConnection();
    ItemChoices choices;
    for (const PickRow& list :
         PickRows(QStringLiteral("SELECT id, name FROM pricelist ORDER BY name COLLATE LOCALE")))
        choices.priceBoxes << PriceBox{list.id, list.name};
    // With no price lists, one "Sale Price" box still shows; it has no list id, so Save stores
    // nothing from it.
    if (choices.priceBoxes.isEmpty())
        choices.priceBoxes << PriceBox{std::nullopt, QStringLiteral("Sale Price")};

    // Row 1 is left out of the categories, vendors and tax rates, but every warehouse is listed.
    choices.categories = PickRows(
        QStringLiteral("SELECT id, name FROM category WHERE id<>1 ORDER BY name COLLATE LOCALE"));
    choices.vendors =
        PickRows(QStringLiteral("SELECT id, businessname FROM vendor WHERE id<>1 ORDER BY "
                                "businessname COLLATE LOCALE"));
    choices.warehouses =
        PickRows(QStringLiteral("SELECT id, name FROM Warehouse ORDER BY name COLLATE LOCALE"));
    choices.taxRates = PickRows(
        QStringLiteral("SELECT id, name FROM taxrate WHERE id<>1 ORDER BY name COLLATE LOCALE"));

    Recordset fields = db.OpenRecordset(kItemCustomFieldQuery);
    while (!fields.EOF()) {
        CustomField field{
            fields["id"].toLong(), NullToString(fields["name"]), KindOf(fields["type"]), {}};
        // Only combo boxes read options, sorted under the locale collation.
        if (field.kind == CustomFieldKind::ComboBox) {
            Recordset options = db.OpenRecordset(
                QStringLiteral("SELECT option FROM itemCustomFieldOption WHERE "
                               "itemCustomFieldID = ? ORDER BY option COLLATE LOCALE"),
                {fields["id"]});
            while (!options.EOF()) {
                field.options << NullToString(options["option"]);
                options.MoveNext();
            }
        }
        choices.customFields << field;
        fields.MoveNext();
    }
    return choices;
}

// A value the save refuses before anything is written.
struct Refusal {
    QString message;
};

} // namespace

ItemEditor::ItemEditor(qint64 itemId)
    : m_itemId(itemId) {}

ItemView ItemEditor::Load() {
    ItemView view;
    view.choices = ReadChoices();
    // Both are reset on each Load, because Save reads them and must not see the prices of an
    // earlier load.
    m_priceBoxes = view.choices.priceBoxes;
    m_loadedPrices.clear();
    ItemEntry& entry = view.entry;

    Connection& db = DbConnection();
    if (IsNew()) {
        // A new item takes its proposed number from nextitemno when that query returns a row, and
        // every price box starts at zero.
        Recordset rs = db.OpenRecordset(QStringLiteral("SELECT itemnumber FROM nextitemno"));
        if (!rs.EOF())
            entry.number = NullToString(rs["itemnumber"]);
        for (qsizetype i = 0; i < m_priceBoxes.size(); ++i)
            entry.prices << ZeroPrice();
        return view;
    }

    const Variant itemId(m_itemId);
    Recordset item = db.OpenRecordset(
        QStringLiteral("SELECT id, Number, WarrantyReturns, MinStockLevel, ReorderLevel, "
                       "Barcode, LocationID, SubCategoryID, VendorID, NoInStock, name, "
                       "description, TaxRateID FROM item WHERE id = ?"),
        {itemId});
    // For a missing item the fields stay empty; the price and custom-value lookups below still
    // run, find nothing, and so every price shows zero.
    view.found = !item.EOF();
    if (view.found) {
        entry.number = NullToString(item["Number"]);
        entry.barcode = NullToString(item["Barcode"]);
        entry.noInStock = NullToString(item["NoInStock"]);
        entry.reorderLevel = NullToString(item["ReorderLevel"]);
        entry.minStockLevel = NullToString(item["MinStockLevel"]);
        entry.description = NullToString(item["description"]);
        entry.name = NullToString(item["name"]);
        const Variant returns = item["WarrantyReturns"];
        // Null warranty returns shows as "0"; the other counts show whatever NullToString gives
        // for them.
        entry.warrantyReturns = returns.isNull() ? QStringLiteral("0") : NullToString(returns);

        ItemPicks& picks = view.picks;
        picks.subCategoryId = StoredNumber(item["SubCategoryID"]);
        // The category comes from the subcategory's row; if that row is missing, the category
        // stays unset.
        if (picks.subCategoryId) {
            Recordset category =
                db.OpenRecordset(QStringLiteral("SELECT categoryid FROM subcategory WHERE id = ?"),
                                 {*picks.subCategoryId});
            if (!category.EOF())
                picks.categoryId = StoredNumber(category["categoryid"]);
        }
        picks.vendorId = StoredNumber(item["VendorID"]);
        picks.taxRateId = StoredNumber(item["TaxRateID"]);
        // Warehouse 0, no warehouse and a missing location row all show the
        // default warehouse 1, whose "N/A" location is then what a save stores.
        picks.locationId = StoredNumber(item["LocationID"]);
        if (picks.locationId) {
            Recordset rs =
                db.OpenRecordset(QStringLiteral("SELECT warehouseid FROM location WHERE id = ?"),
                                 {*picks.locationId});
            if (!rs.EOF())
                if (const auto w = StoredNumber(rs["warehouseid"]); w && *w != 0)
                    picks.warehouseId = *w;
        }
    }

    for (qsizetype i = 0; i < m_priceBoxes.size(); ++i) {
        const PriceBox& box = m_priceBoxes[i];
        // A box without a list shows zero without querying.
        if (!box.listId) {
            entry.prices << ZeroPrice();
            continue;
        }
        Recordset price = db.OpenRecordset(
            QStringLiteral("SELECT price FROM itempricelist WHERE itemid = ? AND pricelistid = ?"),
            {itemId, Variant(*box.listId)});
        // A missing row and a Null price both show zero, and neither is remembered.
        const Variant stored = price.EOF() ? Variant::Null() : price["price"];
        if (stored.isNull() || stored.isEmpty()) {
            entry.prices << ZeroPrice();
            continue;
        }
        entry.prices << FormatCurrency(stored);
        // The exact shown text and the stored amount are kept, so a box left unchanged saves that
        // amount instead of whatever its text parses to.
        m_loadedPrices.insert(int(i), {entry.prices.last(), stored.toCurrency()});
    }

    for (const CustomField& field : view.choices.customFields) {
        Recordset data = db.OpenRecordset(
            QStringLiteral(
                "SELECT data FROM ItemCustomFieldData WHERE itemid = ? AND ItemCustomFieldID = ?"),
            {itemId, Variant(field.id)});
        // A field without a data row is left out of customValues.
        if (!data.EOF())
            entry.customValues.insert(field.id, NullToString(data["data"]));
    }
    return view;
}

QList<PickRow> ItemEditor::SubCategories(qint64 categoryId) {
    // Subcategory 1 is never offered.
    return PickRows(QStringLiteral("SELECT id, name FROM subcategory WHERE subcategory.id<>1 AND "
                                   "categoryid = ? ORDER BY name COLLATE LOCALE"),
                    {Variant(categoryId)});
}

QList<PickRow> ItemEditor::Locations(qint64 warehouseId) {
    return PickRows(QStringLiteral("SELECT id, name FROM location WHERE id<>1 AND warehouseid = ? "
                                   "ORDER BY name COLLATE LOCALE"),
                    {Variant(warehouseId)});
}

QList<ItemClash> ItemEditor::Clashes(const ItemEntry& entry) const {
    ItemRecord typed;
    typed.id = m_itemId;
    typed.number = entry.number;
    typed.barcode = entry.barcode;
    typed.name = entry.name;
    return FindItemClashes(typed);
}

void ItemEditor::ApplyFallbacks(ItemEntry& entry) {
    // Only the four counts and the prices fall back to zero; the number, barcode and description
    // are kept as typed.
    for (QString* count :
         {&entry.noInStock, &entry.reorderLevel, &entry.minStockLevel, &entry.warrantyReturns})
        if (FallsBackToZero(*count))
            *count = QStringLiteral("0");
    // An empty name is saved as "No Name".
    if (entry.name.isEmpty())
        entry.name = QStringLiteral("No Name");
    // A price falls back to the formatted zero, not to "0".
    for (QString& price : entry.prices)
        if (FallsBackToZero(price))
            price = ZeroPrice();
}

std::optional<QString> ItemEditor::Save(const ItemEntry& entry) {
    ItemRecord item;
    item.id = m_itemId;
    item.number = entry.number;
    item.name = entry.name;
    item.description = entry.description;
    item.barcode = entry.barcode;
    item.locationId = entry.locationId;
    item.subCategoryId = entry.subCategoryId;
    item.vendorId = entry.vendorId;
    item.taxRateId = entry.taxRateId;
    item.customValues = entry.customValues;

    // Ties each count's text to the caption used in its messages and to the ItemRecord member it
    // fills.
    const struct {
        const QString& text;
        const char* caption;
        qint64 ItemRecord::*value;
    } numbers[] = {{entry.noInStock, "No In Stock", &ItemRecord::noInStock},
                   {entry.reorderLevel, "Reorder Level", &ItemRecord::reorderLevel},
                   {entry.minStockLevel, "Min Stock Level", &ItemRecord::minStockLevel},
                   {entry.warrantyReturns, "Warranty Returns", &ItemRecord::warrantyReturns}};

    try {
        // Everything typed is read before the first write, so a value the
        // columns cannot hold stops the save with nothing written.
        for (const auto& n : numbers) {
            const Refusal tooLarge{QString::fromUtf8(n.caption) +
                                   QStringLiteral(" is out of range. Enter a whole number from "
                                                  "-2147483648 to 2147483647.")};
            if (const auto misplaced =
                    MisplacedSeparatorRefusal(QString::fromUtf8(n.caption), n.text))
                throw Refusal{*misplaced};
            qint64 value = 0;
            try {
                // Text that CLng cannot convert is reported as out of range.
                value = CLng(Variant(n.text));
            } catch (const TypeMismatch&) {
                throw tooLarge;
            }
            // The columns hold 32-bit whole numbers, so 2147483648 is refused even though qint64
            // could hold it.
            if (value < std::numeric_limits<qint32>::min() ||
                value > std::numeric_limits<qint32>::max())
                throw tooLarge;
            item.*n.value = value;
        }
        // Both sizes bound the loop, so an entry with fewer prices than boxes saves only the
        // prices it has.
        for (qsizetype i = 0; i < m_priceBoxes.size() && i < entry.prices.size(); ++i) {
            const QString& text = entry.prices[i];
            Currency price;
            const auto loaded = m_loadedPrices.constFind(int(i));
            // A box left showing what Load put there keeps the stored amount without being parsed
            // again.
            if (loaded != m_loadedPrices.cend() && loaded->shown == text) {
                price = loaded->amount;
            } else if (const auto misplaced =
                           MisplacedSeparatorRefusal(m_priceBoxes[i].name, text)) {
                throw Refusal{*misplaced};
            } else if (!TryParseLocaleCurrency(text, &price)) {
                throw Refusal{QStringLiteral("The ") + m_priceBoxes[i].name +
                              QStringLiteral(" price is out of range. Enter an amount such as ") +
                              FormatCurrency(Variant(Currency::fromRaw(12345000))) +
                              QStringLiteral(".")};
            }
            // A box without a price list has nothing to store it under.
            if (const auto list = m_priceBoxes[i].listId)
                item.prices << ItemPrice{*list, price};
        }
    } catch (const Refusal& refusal) {
        // The first refusal ends the save; the other values are never checked and nothing has been
        // written.
        return refusal.message;
    }

    const QString notSaved =
        QStringLiteral("The item could not be saved, so nothing was changed. ");
    try {
        // Only a committed save hands the new id over: after a failure the
        // next save must insert again.
        m_itemId = SaveItem(item);
    } catch (const DbError& error) {
        // The database's own message follows the fixed sentence.
        return notSaved + error.message();
    } catch (const std::exception& error) {
        return notSaved + QString::fromUtf8(error.what());
    }
    // Nothing returned means the save was committed.
    return std::nullopt;
}
