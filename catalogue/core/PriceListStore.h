#pragma once

#include <QString>
#include <QtGlobal>

// The stored rules of the price lists, over plain values.

// Adds a price list named as typed and gives every item a price of 0 in it,
// all in one transaction; gives the new list's id.
qint64 AddPriceList(const QString& name);
