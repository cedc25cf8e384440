/*
 * Works out an invoice's money figures. A line's own tax is folded into the unit price, which is
 * brought to currency before it is multiplied by the quantity. The shown sub-total is then rounded
 * by CurrencyAsShown, and the secondary tax is taken on the lines' total and added to it.
 */
#include "InvoiceFigures.h"

#include "platform/core/Variant.h"
#include "platform/core/VbConv.h"

Currency LineSubTotal(std::int64_t quantity, Currency amount, const Variant& taxPercentage) {
    const double percentage = taxPercentage.isNull() ? 0.0 : CDbl(taxPercentage);
    if (percentage <= 0)
        return amount * quantity;
    const double price = amount.toDouble();
    // For example, a price of 10.00 at 7.5% gives a unit of 10.75, and three of them make 32.25.
    const Currency unit = Currency::fromDouble(price + price * percentage / 100);
    return unit * quantity;
}

Currency ShownLineSubTotal(const Variant& quantity, const Variant& amount,
                           const Variant& taxRatePercentage) {
    const std::int64_t count = quantity.isNull() ? 0 : CLng(quantity);
    const Currency price = amount.isNull() ? Currency() : CCur(amount);
    return CurrencyAsShown(LineSubTotal(count, price, taxRatePercentage));
}

Currency SecondaryTax(Currency linesTotal, const SecondTax& tax) {
    if (!tax.enable || tax.percentage == 0)
        return Currency();
    return Currency::fromDouble(linesTotal.toDouble() * tax.percentage / 100);
}

InvoiceTotals TotalsOfLines(Currency linesTotal, const SecondTax& tax) {
    const Currency second = SecondaryTax(linesTotal, tax);
    return {second, linesTotal + second};
}
