#include "StockStore.h"

#include "platform/core/Database.h"
#include "platform/core/TextRules.h"
#include "platform/core/VbConv.h"
#include "shared/core/Globals.h"

#include <cmath>
#include <limits>

std::optional<qint64> ParseReceivedQuantity(const QString& typed) {
    double quantity = 0;
    if (!TryParseLocaleNumber(typed, &quantity))
        return std::nullopt;
    // The stock count is a 32-bit whole number.
    constexpr double kLimit = std::numeric_limits<qint32>::max();
    if (!std::isfinite(quantity) || std::trunc(quantity) != quantity || std::abs(quantity) > kLimit)
        return std::nullopt;
    return static_cast<qint64>(quantity);
}

std::optional<qint64> FindItemByBarcode(const QString& barcode) {
    // Every scan runs it: the text is made once.
    static const QString lookUp =
        QStringLiteral("SELECT id FROM item WHERE ") + TextEqualSql(QStringLiteral("Barcode"));
    DbReader found = DbConnection().OpenReader(lookUp, TextEqualParams(barcode));
    if (!found.Read())
        return std::nullopt;
    return found.Long(0);
}

void ReceiveStock(qint64 itemId, qint64 quantity) {
    DbConnection().Execute(
        QStringLiteral("UPDATE item SET NoInStock = IFNULL(NoInStock, 0) + ? WHERE id = ?"),
        {quantity, itemId});
}
