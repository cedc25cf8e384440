/*
 * Checks Currency's fixed four-place raw value: rounding from double with ties to even, parsing
 * and printing invariant text, and rounding to fewer places.
 */
#include "platform/Currency.h"

#include <gtest/gtest.h>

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
    // 3333 is 0.3333, and rounding it to two places gives 0.33, raw 3300.
    EXPECT_EQ(Currency::fromRaw(3333).rounded(2).raw(), 3300);
    EXPECT_EQ(Currency::fromRaw(150).rounded(2).raw(), 200); // 0.015 -> 0.02
    EXPECT_EQ(Currency::fromRaw(250).rounded(2).raw(), 200); // 0.025 -> 0.02, half to even
}
