#pragma once

#include "platform/core/Currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

// The stored rules of a stock item, over plain values: the item dialog and
// the inventory list gather what the user chose and ask here; the questions
// and messages stay with them. Every write is one transaction: a failure
// throws (DbError, or another std::exception) with nothing changed.

// A price for one price list.
struct ItemPrice {
    qint64 listId = 0;
    Currency price;
};

// One stock item as the item dialog stores it. The four ids name rows of
// location, subcategory, vendor and taxrate (1 is each table's "none" row).
struct ItemRecord {
    qint64 id = -1; // -1 for a new item
    QString number;
    QString name;
    QString description;
    QString barcode;
    qint64 locationId = 1;
    qint64 subCategoryId = 1;
    qint64 vendorId = 1;
    qint64 taxRateId = 1;
    qint64 noInStock = 0;
    qint64 reorderLevel = 0;
    qint64 minStockLevel = 0;
    qint64 warrantyReturns = 0;
    // Written in this order, one row per list.
    QList<ItemPrice> prices;
    // The text stored for each custom field, by field id; a field without an
    // entry is left as it is.
    QHash<qint64, QString> customValues;
};

// The custom fields in the order the item dialog shows them: id, name, type.
extern const QString kItemCustomFieldQuery;

// A value another item already has.
enum class ItemClash { Number, Barcode, Name };

// The values of `item` that another item already holds, in the order number,
// bar code, name. Texts compare without regard to case (the columns are
// declared so); an empty text never clashes; the item's own row (an id other
// than -1) is not counted.
QList<ItemClash> FindItemClashes(const ItemRecord& item);

// Writes the item: a new one (id -1) is added, its id read back and the
// item-number counter raised; an existing one is updated. Then one price row
// per list and one value row per custom field, each updated when it exists,
// else added. Gives the item's id.
qint64 SaveItem(const ItemRecord& item);

// How many invoice lines name the item; one that is in use is not deleted.
qint64 ItemInvoiceLineCount(qint64 itemId);

// Deletes the item with its prices, custom values and group memberships.
void DeleteItem(qint64 itemId);
