#include "StockStore.h"

#include "platform/core/Database.h"
#include "platform/core/TextRules.h"
#include "platform/core/VbConv.h"
#include "shared/core/Globals.h"

#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace {

// The stock count's range: a 32-bit whole number.
constexpr qint64 kLowestCount = std::numeric_limits<qint32>::min();
constexpr qint64 kHighestCount = std::numeric_limits<qint32>::max();

} // namespace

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
    // The range is checked in the statement itself, against the count as it
    // stands; an item it leaves unchanged that exists is out of range.
    Connection& db = DbConnection();
    if (db.Execute(QStringLiteral("UPDATE item SET NoInStock = IFNULL(NoInStock, 0) + ? WHERE "
                                  "id = ? AND IFNULL(NoInStock, 0) + ? BETWEEN ? AND ?"),
                   {quantity, itemId, quantity, kLowestCount, kHighestCount}) > 0)
        return;
    DbReader count = db.OpenReader(
        QStringLiteral("SELECT IFNULL(NoInStock, 0) FROM item WHERE id = ?"), {itemId});
    if (!count.Read())
        return;
    const qint64 total = count.Long(0) + quantity;
    throw DbError(SQLITE_CONSTRAINT_CHECK,
                  total > kHighestCount
                      ? QStringLiteral("In Stock would be %1; it can be at most %2.")
                            .arg(total)
                            .arg(kHighestCount)
                      : QStringLiteral("In Stock would be %1; it can be at least %2.")
                            .arg(total)
                            .arg(kLowestCount));
}
