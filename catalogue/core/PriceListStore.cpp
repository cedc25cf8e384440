/*
 * Adds a price list through AddRecord, whose callback gives every existing item a zero price row
 * in the new list with a single INSERT ... SELECT over the item table.
 */
#include "PriceListStore.h"

#include "ConfigStore.h"
#include "platform/core/Currency.h"
#include "platform/core/Database.h"
#include "shared/core/Globals.h"

qint64 AddPriceList(const QString& name) {
    return AddRecord(QStringLiteral("[PriceList]"), name, {}, [](qint64 id) {
        // One statement however many items there are.
        DbConnection().Execute(
            QStringLiteral("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) "
                           "SELECT id, ?, ? FROM item ORDER BY id"),
            {Variant(id), Variant(Currency())});
    });
}
