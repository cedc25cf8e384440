#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Receiving stock, over plain values: the receive-stock dialog reads its
// boxes and asks here. Values are bound, never written into the statement.

// A received quantity as typed, read in the user's number format; a sign is
// allowed. Nothing when the text is not a number, has a fraction (stock is
// counted in whole pieces) or lies outside the stock count's range.
std::optional<qint64> ParseReceivedQuantity(const QString& typed);

// The id of an item whose bar code equals `barcode` as typed (the empty text
// finds an item with an empty bar code, never one without any); the first
// the database returns when several share it. Nothing when none does.
std::optional<qint64> FindItemByBarcode(const QString& barcode);

// Adds `quantity` (negative lowers it) to the item's stock count in the
// statement itself, so a count changed since it was read is respected; a
// missing count counts as 0. A count pushed out of its range throws DbError
// saying so ("In Stock would be 2147483650; it can be at most 2147483647."),
// with nothing changed.
void ReceiveStock(qint64 itemId, qint64 quantity);
