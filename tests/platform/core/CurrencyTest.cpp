#include "platform/core/Currency.h"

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
    EXPECT_EQ(Currency::fromRaw(3333).rounded(2).raw(), 3300);
    EXPECT_EQ(Currency::fromRaw(150).rounded(2).raw(), 200); // 0.015 -> 0.02
    EXPECT_EQ(Currency::fromRaw(250).rounded(2).raw(), 200); // 0.025 -> 0.02, half to even
}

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
        Currency out = Currency::fromRaw(5);
        EXPECT_EQ(Currency::fromInvariantText(c.text, &out), c.ok) << c.text;
        EXPECT_EQ(out.raw(), c.ok ? c.raw : 5) << c.text;
    }
}
