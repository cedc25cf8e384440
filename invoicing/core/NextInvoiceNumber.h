#pragma once

#include <QString>
#include <optional>

// The invoice-number counter as Set Next Invoice Number shows and sets it.

// The counter as text (empty for Null), or nothing when its table has no row.
std::optional<QString> ReadNextInvoiceNo();

// Typed text as a counter value: a whole number the user's number format
// reads (blanks around it and a sign allowed) written with digits only, no
// separators, decimals, currency symbol or exponent, from 0 up to the last
// number whose invoice can still be closed (closing moves the counter one on,
// within the column's 32 bits). Nothing for any other text, the empty text
// and negative numbers included.
std::optional<qint32> ParseInvoiceCounter(const QString& text);

// Sets the counter; without a counter row nothing changes.
void SetNextInvoiceNo(qint32 number);
