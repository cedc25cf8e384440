/*
 * Checks, saves, counts and deletes stock items. FindItemClashes runs one count query for each
 * non-empty text. SaveItem checks text lengths first, then, in one DbTransaction, inserts or
 * updates the item row, updates or adds one price row per list and one data row per custom field
 * that has a value, and commits. DeleteItem removes the dependent price, custom-data and
 * group-membership rows before the item itself.
 */
#include "ItemStore.h"

#include "platform/core/Database.h"
#include "platform/core/TextRules.h"
#include "shared/core/Globals.h"
#include "shared/core/SharedProcedures.h"
#include "shared/core/TextLimits.h"

const QString kItemCustomFieldQuery =
    QStringLiteral("SELECT id, name, type FROM ItemCustomField ORDER BY pos;");

QList<ItemClash> FindItemClashes(const ItemRecord& item) {
    // Each check pairs the clash to report with the text and column it compares; the text is a
    // reference into item, so the checks must not outlive it.
    const struct {
        ItemClash clash;
        const QString& text;
        const char* column;
    } checks[] = {
        {ItemClash::Number, item.number, "[number]"},
        {ItemClash::Barcode, item.barcode, "[barcode]"},
        {ItemClash::Name, item.name, "[name]"},
    };
    QList<ItemClash> clashes;
    for (const auto& check : checks) {
        // An empty text is skipped, so it never clashes, not even with another item's empty value.
        if (check.text.isEmpty())
            continue;
        QString sql = QStringLiteral("SELECT COUNT(*) FROM item WHERE ") +
                      TextEqualSql(QString::fromLatin1(check.column));
        QList<Variant> params = TextEqualParams(check.text);
        // For an existing item, say id 5, the query adds "AND id<>?" bound to 5, so its own row is
        // not counted.
        if (item.id != -1) {
            sql += QStringLiteral(" AND id<>?");
            params << Variant(item.id);
        }
        Recordset rs = DbConnection().OpenRecordset(sql, params);
        // Any count above zero reports the clash once, however many items share the value.
        if (!rs.EOF() && rs.Fields(0).toLong() > 0)
            clashes << check.clash;
    }
    return clashes;
}

qint64 SaveItem(const ItemRecord& item) {
    Connection& db = DbConnection();
    // Named as the item dialog names its boxes, in their order; a custom
    // field by its own name.
    CheckTextLimits(
        db, QStringLiteral("item"),
        {{QStringLiteral("Number"), QStringLiteral("Item Number"), item.number},
         {QStringLiteral("Name"), QStringLiteral("Name"), item.name},
         {QStringLiteral("Description"), QStringLiteral("Long Description"), item.description},
         {QStringLiteral("Barcode"), QStringLiteral("Barcode"), item.barcode}});
    // Each custom value is checked against the Data column and labelled with its field's name; an
    // id with no ItemCustomField row gets an empty label.
    QList<LimitedText> customTexts;
    for (auto value = item.customValues.cbegin(); value != item.customValues.cend(); ++value) {
        Recordset field =
            db.OpenRecordset(QStringLiteral("SELECT name FROM ItemCustomField WHERE id = ?"),
                             {Variant(value.key())});
        customTexts << LimitedText{QStringLiteral("Data"),
                                   field.EOF() ? QString() : NullToString(field.Fields(0)),
                                   value.value()};
    }
    // All length checks come before the transaction opens, so they run ahead of any write.
    CheckTextLimits(db, QStringLiteral("ItemCustomFieldData"), customTexts);
    DbTransaction transaction(db);
    qint64 itemId = item.id;

    if (itemId == -1) {
        TableRecordset rs = db.OpenTable(QStringLiteral("item"));
        rs.AddNew();
        rs.SetField(QStringLiteral("Number"), item.number);
        rs.SetField(QStringLiteral("Barcode"), item.barcode);
        rs.SetField(QStringLiteral("LocationID"), item.locationId);
        rs.SetField(QStringLiteral("SubCategoryID"), item.subCategoryId);
        rs.SetField(QStringLiteral("VendorID"), item.vendorId);
        rs.SetField(QStringLiteral("TaxRateID"), item.taxRateId);
        rs.SetField(QStringLiteral("NoInStock"), item.noInStock);
        rs.SetField(QStringLiteral("ReorderLevel"), item.reorderLevel);
        rs.SetField(QStringLiteral("MinStockLevel"), item.minStockLevel);
        rs.SetField(QStringLiteral("Description"), item.description);
        rs.SetField(QStringLiteral("Name"), item.name);
        rs.SetField(QStringLiteral("WarrantyReturns"), item.warrantyReturns);
        rs.Update();
        // The new id is read from the added record before it is closed; the price and custom rows
        // below are keyed on it.
        itemId = rs.Fields(QStringLiteral("id")).toLong();
        rs.Close();
        // The item-number counter moves only for a new item, and in the same transaction as the
        // insert, so a failed save leaves it as it was.
        db.Execute(QStringLiteral("UPDATE nextitemno SET itemnumber=itemnumber+1"));
    } else {
        const QString sql =
            QStringLiteral("UPDATE Item SET [Number] = ?, Name = ?, Description = ?, "
                           "Barcode = ?, LocationID = ?, SubCategoryID = ?, "
                           "VendorID = ?, TaxRateID = ?, NoInStock = ?, "
                           "ReorderLevel = ?, WarrantyReturns = ?, MinStockLevel = ? "
                           "WHERE ID = ?;");
        // The bound values follow the placeholders of this UPDATE, not the field order of the
        // insert above; changing the statement means reordering this list too.
        db.Execute(sql, {item.number, item.name, item.description, item.barcode, item.locationId,
                         item.subCategoryId, item.vendorId, item.taxRateId, item.noInStock,
                         item.reorderLevel, item.warrantyReturns, item.minStockLevel, itemId});
    }

    // One price row per list: updated when it exists, else added.
    for (const ItemPrice& price : item.prices) {
        const Variant listId(price.listId);
        Recordset existing = db.OpenRecordset(
            QStringLiteral(
                "SELECT id, price FROM itempricelist WHERE itemid = ? AND pricelistid = ?"),
            {Variant(itemId), listId});
        // This lookup decides between update and insert; a list that appears twice in prices is
        // written twice, and the later price wins.
        if (!existing.EOF()) {
            db.Execute(QStringLiteral("UPDATE itempricelist SET price = ? WHERE itemid = ? "
                                      "AND pricelistid = ?"),
                       {Variant(price.price), Variant(itemId), listId});
        } else {
            TableRecordset rs = db.OpenTable(QStringLiteral("ItemPriceList"));
            rs.AddNew();
            rs.SetField(QStringLiteral("Price"), Variant(price.price));
            rs.SetField(QStringLiteral("PriceListID"), listId);
            rs.SetField(QStringLiteral("ItemID"), Variant(itemId));
            rs.Update();
            rs.Close();
        }
    }

    // Custom values in the fields' order.
    Recordset fields = db.OpenRecordset(kItemCustomFieldQuery);
    // Walks every custom field in position order and writes only those with an entry in
    // customValues; a value keyed by an id that no field has is never written.
    while (!fields.EOF()) {
        const auto value = item.customValues.constFind(fields["id"].toLong());
        if (value != item.customValues.cend()) {
            Recordset existing =
                db.OpenRecordset(QStringLiteral("SELECT id FROM ItemCustomFieldData WHERE "
                                                "itemid = ? AND ItemCustomFieldID = ?"),
                                 {Variant(itemId), fields["id"]});
            // An existing data row is updated through its own id; otherwise a new row is added.
            if (!existing.EOF()) {
                db.Execute(QStringLiteral("UPDATE ItemCustomFieldData SET Data = ? WHERE id = ?"),
                           {Variant(*value), existing["id"]});
            } else {
                TableRecordset rs = db.OpenTable(QStringLiteral("ItemCustomFieldData"));
                rs.AddNew();
                rs.SetField(QStringLiteral("ItemID"), Variant(itemId));
                rs.SetField(QStringLiteral("Data"), Variant(*value));
                rs.SetField(QStringLiteral("ItemCustomFieldID"), fields["id"]);
                rs.Update();
                rs.Close();
            }
        }
        fields.MoveNext();
    }

    transaction.Commit();
    return itemId;
}

qint64 ItemInvoiceLineCount(qint64 itemId) {
    const Recordset lines = DbConnection().OpenRecordset(
        QStringLiteral("SELECT count(*) FROM invoiceline WHERE itemid = ? "), {Variant(itemId)});
    // count(*) gives one row even when no line matches, so the first field is read without an EOF
    // check.
    return lines.Fields(0).toLong();
}

void DeleteItem(qint64 itemId) {
    // The item goes together with everything that hangs on it, or not at all.
    Connection& db = DbConnection();
    DbTransaction transaction(db);
    const QList<Variant> item = {Variant(itemId)};
    // The dependent rows go first, then the item row; a failure before Commit leaves all of them
    // in place.
    db.Execute(QStringLiteral("DELETE FROM ItemPriceList WHERE ItemID = ?"), item);
    db.Execute(QStringLiteral("DELETE FROM ItemCustomFieldData WHERE ItemID = ?"), item);
    db.Execute(QStringLiteral("DELETE FROM itemgroup_item WHERE ItemID = ?"), item);
    db.Execute(QStringLiteral("DELETE FROM item WHERE id = ?"), item);
    transaction.Commit();
}
