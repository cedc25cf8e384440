#pragma once

#include "platform/core/Currency.h"
#include "shared/core/SecondTax.h"

#include <cstdint>

class Variant;

// The money figures of an invoice's lines and totals, as the invoice panel
// shows them and the printed invoice prints them.

// A line's total: the unit price with the line's own tax (when it has one)
// brought to currency, times the quantity.
Currency LineSubTotal(std::int64_t quantity, Currency amount, const Variant& taxPercentage);

// A line's total as the line grid shows it: LineSubTotal rounded to the
// user's currency decimals (Null quantity and amount count as 0). The printed
// invoice prints and adds these figures.
Currency ShownLineSubTotal(const Variant& quantity, const Variant& amount,
                           const Variant& taxRatePercentage);

// The secondary tax on the total of the lines as shown, while it is switched on.
Currency SecondaryTax(Currency linesTotal, const SecondTax& tax);

// The secondary tax and the invoice's total under its lines.
struct InvoiceTotals {
    Currency secondTax;
    Currency total;
};

// The totals for lines that add up to `linesTotal` as shown: the secondary
// tax on it (while switched on) and the total with that tax.
InvoiceTotals TotalsOfLines(Currency linesTotal, const SecondTax& tax);
