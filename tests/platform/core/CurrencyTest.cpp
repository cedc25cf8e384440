/*
 * Checks a money type that keeps each amount as a signed 64-bit count of ten-thousandths.
 * Conversion from double and rounding to fewer places both send halves to the even neighbour.
 * Invariant text is parsed and printed with a dot as the decimal mark. Amounts outside the int64
 * range are refused in two ways: text parsing returns false and leaves its output as it was, while
 * arithmetic, conversions and rounding throw TypeMismatch with the message "Overflow". Attempt
 * turns each operation into an Outcome, so one table can hold both kinds of result.
 */
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

// The raw value is the amount times 10,000. For example, 8.991 gives 89910, and 12.3456789 gives
// 123456.789, which rounds to 123457.
TEST(Currency, RoundsDoublesToFourPlacesTiesToEven) {
    struct Case {
        double in;
        std::int64_t raw;
    } cases[] = {{8.991, 89910}, {0.00005, 0}, {0.00015, 2}, {-0.00025, -2}, {12.3456789, 123457}};
    for (auto c : cases)
        EXPECT_EQ(Currency::fromDouble(c.in).raw(), c.raw) << c.in;
}

TEST(Currency, InvariantTextRoundTrips) {
    Currency c;
    ASSERT_TRUE(Currency::fromInvariantText("-1234.5", &c));
    EXPECT_EQ(c.raw(), -12345000);
    EXPECT_EQ(c.toInvariantText(), "-1234.5");
    EXPECT_FALSE(Currency::fromInvariantText("1,234", &c));
    // Raw 3333 is 0.3333; kept to two places it becomes 0.33, which is raw 3300.
    EXPECT_EQ(Currency::fromRaw(3333).rounded(2).raw(), 3300);
    EXPECT_EQ(Currency::fromRaw(150).rounded(2).raw(), 200); // 0.015 -> 0.02
    EXPECT_EQ(Currency::fromRaw(250).rounded(2).raw(), 200); // 0.025 -> 0.02, half to even
}

// The last two rows fail for different reasons: one rounds its fifth place up past INT64_MAX, and
// the other's whole part alone is already too large.
TEST(Currency, InvariantTextRefusesAmountsBeyondTheRange) {
    const struct {
        const char* text;
        bool ok;
        std::int64_t raw;
    } cases[] = {
        {"922337203685477.5807", true, INT64_MAX},
        {"-922337203685477.5808", true, INT64_MIN},
        {"922337203685477.5808", false, 0},
        {"922337203685477.58075", false, 0}, // rounds up past the top
        {"922337203685478", false, 0},
    };
    for (const auto& c : cases) {
        // The output starts at raw 5, a value no case parses to, so a refused text can be seen to
        // leave it unchanged.
        Currency out = Currency::fromRaw(5);
        EXPECT_EQ(Currency::fromInvariantText(c.text, &out), c.ok) << c.text;
        EXPECT_EQ(out.raw(), c.ok ? c.raw : 5) << c.text;
    }
}

namespace {

constexpr std::int64_t kTop = INT64_MAX;    // 922337203685477.5807
constexpr std::int64_t kBottom = INT64_MIN; // -922337203685477.5808

// What an operation gives: its raw amount, or the error it raises.
struct Outcome {
    bool overflow;
    std::int64_t raw;
};

// Runs the operation and returns its raw value, or marks an overflow when TypeMismatch is thrown.
// Any other exception is not caught and fails the test on its own.
Outcome Attempt(const std::function<Currency()>& operation) {
    try {
        return {false, operation().raw()};
    } catch (const TypeMismatch& error) {
        // Overflow must be the only TypeMismatch raised here, so the message is checked as well as
        // the type.
        EXPECT_STREQ(error.what(), "Overflow");
        return {true, 0};
    }
}

Currency Raw(std::int64_t raw) {
    return Currency::fromRaw(raw);
}

} // namespace

// Every operation either gives the exact amount or raises "Overflow" as the
// classic money type did; none wraps round to an amount of the other sign.
TEST(Currency, OperationsBeyondTheRangeRaiseOverflowInsteadOfWrapping) {
    // The raw value is compared only for cases that do not overflow, because Attempt returns 0
    // whenever an overflow is raised.
    const struct {
        const char* what;
        std::function<Currency()> operation;
        bool overflow;
        std::int64_t raw;
    } cases[] = {
        {"top + 0.0001", [] { return Raw(kTop) + Raw(1); }, true, 0},
        {"top + 0", [] { return Raw(kTop) + Raw(0); }, false, kTop},
        {"bottom + -0.0001", [] { return Raw(kBottom) + Raw(-1); }, true, 0},
        {"bottom + top", [] { return Raw(kBottom) + Raw(kTop); }, false, -1},
        {"bottom - 0.0001", [] { return Raw(kBottom) - Raw(1); }, true, 0},
        {"top - -0.0001", [] { return Raw(kTop) - Raw(-1); }, true, 0},
        {"0 - top", [] { return Raw(0) - Raw(kTop); }, false, -kTop},
        {"-bottom", [] { return -Raw(kBottom); }, true, 0},
        {"-top", [] { return -Raw(kTop); }, false, -kTop},
        {"top += 1",
         [] {
             // Compound assignment must raise as well; the lambda returns c only if += does not
             // throw.
             Currency c = Raw(kTop);
             c += Raw(1);
             return c;
         },
         true, 0},
        {"bottom -= 1",
         [] {
             Currency c = Raw(kBottom);
             c -= Raw(1);
             return c;
         },
         true, 0},
        // A line of 1,000,000,000 at $1,000,000: 10^15 is beyond the range.
        {"1,000,000 x 1,000,000,000",
         [] { return Currency::fromWhole(1000000) * std::int64_t(1000000000); }, true, 0},
        {"1,000,000 x 900,000,000",
         [] { return Currency::fromWhole(1000000) * std::int64_t(900000000); }, false,
         9000000000000000000},
        {"top x -1", [] { return Raw(kTop) * std::int64_t(-1); }, false, -kTop},
        {"bottom x -1", [] { return Raw(kBottom) * std::int64_t(-1); }, true, 0},
        {"money x money",
         [] { return Currency::fromWhole(40000000) * Currency::fromWhole(40000000); }, true, 0},
        {"money x money in range",
         [] { return Currency::fromWhole(30000) * Currency::fromWhole(30000); }, false,
         9000000000000},
        {"money x 1e6 (double)", [] { return Currency::fromWhole(1000000000) * 1e6; }, true, 0},
        {"money / 1e-6", [] { return Currency::fromWhole(1000000000) / 1e-6; }, true, 0},
        {"fromWhole(922337203685478)", [] { return Currency::fromWhole(922337203685478); }, true,
         0},
        {"fromWhole(-922337203685477)", [] { return Currency::fromWhole(-922337203685477); }, false,
         -9223372036854770000},
        {"fromDouble(1e15)", [] { return Currency::fromDouble(1e15); }, true, 0},
        {"fromDouble(-1e15)", [] { return Currency::fromDouble(-1e15); }, true, 0},
        {"fromDouble(NaN)", [] { return Currency::fromDouble(std::nan("")); }, true, 0},
        {"fromDouble(9e14)", [] { return Currency::fromDouble(9e14); }, false, 9000000000000000000},
        // Rounding the top amount to whole units would go past it.
        {"top rounded to 0 places", [] { return Raw(kTop).rounded(0); }, true, 0},
        {"bottom rounded to 0 places", [] { return Raw(kBottom).rounded(0); }, true, 0},
        {"bottom rounded to 2 places", [] { return Raw(kBottom).rounded(2); }, false, kBottom + 8},
        {"top - 0.5 rounded to 0 places", [] { return Raw(kTop - 5807).rounded(0); }, false,
         kTop - 5807},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = Attempt(c.operation);
        EXPECT_EQ(outcome.overflow, c.overflow);
        // On overflow, outcome.raw is the 0 set by Attempt, so comparing it would prove nothing.
        if (!c.overflow) {
            EXPECT_EQ(outcome.raw, c.raw);
        }
    }
}
