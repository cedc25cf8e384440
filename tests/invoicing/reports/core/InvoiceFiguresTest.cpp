// The money figures of an invoice's lines and totals, as the grid shows and
// the printed invoice prints them, without a window or a database.

#include "TestHelpers.h"

#include "invoicing/reports/core/InvoiceFigures.h"
#include "platform/core/Variant.h"

namespace {

// An amount from its invariant text ("9.99").
Currency Money(const char* text) {
    Currency amount;
    EXPECT_TRUE(Currency::fromInvariantText(QString::fromUtf8(text), &amount)) << text;
    return amount;
}

class InvoiceFigures : public PinnedLocaleTest {};

TEST_F(InvoiceFigures, ALineTotalCarriesItsTaxPerUnitAndIsShownToTheCurrencyDecimals) {
    const struct {
        const char* what;
        Variant quantity;
        Variant amount;
        Variant tax;
        const char* total;
        const char* shown;
    } cases[] = {
        {"no tax", 3, Money("1.5"), 0.0, "4.5", "4.5"},
        {"Null tax", 3, Money("1.5"), Variant::Null(), "4.5", "4.5"},
        {"a negative rate is no tax", 4, Money("2"), -5.0, "8", "8"},
        // 0.10 + 7 % = 0.107 per unit, kept to four places before the quantity.
        {"tax per unit", 3, Money("0.1"), 7.0, "0.321", "0.32"},
        {"Null quantity and amount", Variant::Null(), Variant::Null(), 10.0, "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 count = c.quantity.isNull() ? 0 : c.quantity.toLong();
        const Currency amount = c.amount.isNull() ? Currency() : c.amount.toCurrency();
        EXPECT_EQ(LineSubTotal(count, amount, c.tax), Money(c.total));
        EXPECT_EQ(ShownLineSubTotal(c.quantity, c.amount, c.tax), Money(c.shown));
    }
    EXPECT_EQ(SecondaryTax(Money("200"), SecondTax{}), Currency());
    EXPECT_EQ(SecondaryTax(Money("200"), SecondTax{false, 2.5, "PST"}), Currency());
    EXPECT_EQ(SecondaryTax(Money("200"), SecondTax{true, 2.5, "PST"}), Money("5"));
}

} // namespace
