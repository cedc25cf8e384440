/*
 * Checks how a Variant converts to bool, whole numbers, double, currency, date and text, and when
 * two Variants compare equal. The locale profile is pinned, and a test may switch it with
 * SetCurrentLocale. Converting a Null value must fail with "Invalid use of Null". A
 * default-constructed Empty value converts to zero, false, empty text or day zero.
 */
#include "platform/core/Variant.h"
#include "platform/core/LocaleProfile.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using VariantTest = PinnedLocaleTest;

} // namespace

TEST_F(VariantTest, NullConvertsToNothing) {
    const Variant null = Variant::Null();
    // Each lambda throws its result away, because only the message of the error it raises is
    // checked.
    const std::function<void()> conversions[] = {
        [&] { null.toBool(); },   [&] { null.toLong(); },     [&] { null.toInt32(); },
        [&] { null.toDouble(); }, [&] { null.toCurrency(); }, [&] { null.toDate(); },
        [&] { null.toString(); },
    };
    for (const auto& convert : conversions)
        EXPECT_EQ(MismatchMessage(convert), "Invalid use of Null");
}

TEST_F(VariantTest, EmptyConvertsToZeroAndEmptyText) {
    const Variant empty;
    EXPECT_FALSE(empty.toBool());
    EXPECT_EQ(empty.toLong(), 0);
    EXPECT_EQ(empty.toDouble(), 0);
    EXPECT_EQ(empty.toCurrency(), Currency());
    EXPECT_EQ(empty.toString(), "");
    // Empty reads as date serial 0, which is 30 December 1899, not as a missing date.
    EXPECT_EQ(empty.toDate(), MakeDate(1899, 12, 30));
}

TEST_F(VariantTest, TextConvertsInTheCurrentLocale) {
    // Currency keeps ten-thousandths as a whole number, so 1234.50 is stored as raw 12345000.
    EXPECT_EQ(Variant("$1,234.50").toCurrency().raw(), 12345000);
    EXPECT_DOUBLE_EQ(Variant("12,345").toDouble(), 12345); // "," groups thousands in the US
    EXPECT_EQ(Variant("2.5").toLong(), 2);
    EXPECT_EQ(Variant("3/7/2026").toDate(), MakeDate(2026, 3, 7));
    EXPECT_EQ(Variant(12.5).toString(), "12.5");
    // From here on, the German profile swaps the roles of "," and ".", both when reading text and
    // when writing it.
    SetCurrentLocale(LocaleProfile::GermanGermany());
    EXPECT_DOUBLE_EQ(Variant("12,5").toDouble(), 12.5);
    EXPECT_EQ(Variant("07.03.2026").toDate(), MakeDate(2026, 3, 7));
    EXPECT_EQ(Variant(12.5).toString(), "12,5");
}

TEST_F(VariantTest, ToBoolReadsWordsAndNumbers) {
    const struct {
        Variant value;
        bool expected;
    } cases[] = {
        {Variant("true"), true}, {Variant(" False "), false}, {Variant("0"), false},
        {Variant("-1"), true},   {Variant(0.0), false},       {Variant(2), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.toBool(), c.expected) << c.value.toString().toStdString();
    EXPECT_EQ(MismatchMessage([] { Variant("abc").toBool(); }), "Type mismatch");
}

TEST_F(VariantTest, ToInt32ChecksThe32BitRange) {
    // 2147483647.4 rounds down to the int32 maximum. 2147483647.5 is a tie that goes to the even
    // 2147483648, which is past the maximum, so it overflows.
    EXPECT_EQ(Variant(2147483647.4).toInt32(), 2147483647);
    EXPECT_EQ(MismatchMessage([] { Variant(2147483647.5).toInt32(); }), "Overflow");
    EXPECT_EQ(MismatchMessage([] { Variant(-2147483649LL).toInt32(); }), "Overflow");
    EXPECT_EQ(Variant(3000000000LL).toLong(), 3000000000LL);
}

TEST_F(VariantTest, EqualityNeedsTheSameTypeAndValue) {
    EXPECT_EQ(Variant::Null(), Variant::Null());
    EXPECT_NE(Variant::Null(), Variant());
    // An integer 1 and a double 1.0 differ in type, so they are unequal even though their values
    // match.
    EXPECT_NE(Variant(1), Variant(1.0));
    EXPECT_EQ(Variant("a"), Variant(QStringLiteral("a")));
}
