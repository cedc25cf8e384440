/*
 * Exercises the module's conversions of Variants to text, numbers, money and dates, together with
 * its number, currency and date formatting and its checks for numeric and date text. Every
 * expectation depends on the active locale profile, which starts pinned and changes only through
 * useGerman or SetCurrentLocale, so expected texts before such a call follow the English US rules.
 * Failures are compared through the message MismatchMessage reports for a call: "Type mismatch",
 * "Overflow" or "Invalid use of Null". Most tests run a table of cases and stream the input with
 * each failure, so the failing row can be found.
 */
#include "platform/core/VbConv.h"
#include "platform/core/LocaleProfile.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using VbConvTest = PinnedLocaleTest;

// Builds a Currency from text that always uses "." as the decimal point, whatever the active
// profile, and fails the test if that text does not parse. Tables can therefore give exact amounts
// without going through a double.
Currency money(const char* text) {
    Currency c;
    EXPECT_TRUE(Currency::fromInvariantText(QString::fromLatin1(text), &c)) << text;
    return c;
}

// Hours, minutes and seconds are all nonzero and the hour is after noon, so 12-hour and 24-hour
// output both differ from midnight. CDbl reads this day as serial 46088.
const QDateTime kSaturday = MakeDate(2026, 3, 7, 21, 5, 9); // a Saturday evening

// One row: a value and the exact text CStr must give for it in the active profile.
struct TextCase {
    Variant value;
    const char* expected;
};

} // namespace

TEST_F(VbConvTest, CStrFollowsTheClassicRulesInTheUsProfile) {
    // Doubles print with at most 15 significant digits, so 0.1 + 0.2 reads 0.3 and 1/3 stops after
    // 15 threes. 123456789012345 (15 digits) stays plain, but 1E+15 and values below 0.0001 switch
    // to an exponent with a sign and at least two digits. A value on day zero shows its time
    // alone, even at midnight, where it reads 12:00:00 AM. Any other date at midnight shows the
    // date alone. A Currency of raw -1 prints as -0.0001.
    const TextCase cases[] = {
        {Variant(), ""},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(-42), "-42"},
        {Variant(0.1), "0.1"},
        {Variant(0.1 + 0.2), "0.3"},
        {Variant(1.0 / 3), "0.333333333333333"},
        {Variant(1234567.5), "1234567.5"},
        {Variant(-2.0), "-2"},
        {Variant(123456789012345.0), "123456789012345"},
        {Variant(1e15), "1E+15"},
        {Variant(1.5e20), "1.5E+20"},
        {Variant(0.0001), "0.0001"},
        {Variant(0.00001), "1E-05"},
        {Variant(-2.5e-7), "-2.5E-07"},
        {Variant(money("12.5")), "12.5"},
        {Variant(money("3")), "3"},
        {Variant(Currency::fromRaw(-1)), "-0.0001"},
        {Variant(MakeDate(2026, 3, 7)), "3/7/2026"},
        {Variant(kSaturday), "3/7/2026 9:05:09 PM"},
        {Variant(MakeDate(1899, 12, 30, 9, 5, 0)), "9:05:00 AM"},
        {Variant(MakeDate(1899, 12, 30)), "12:00:00 AM"},
        {Variant(MakeDate(2026, 3, 7, 0, 0, 1)), "3/7/2026 12:00:01 AM"},
        {Variant("as typed "), "as typed "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStr(c.value), QString::fromUtf8(c.expected)) << c.expected;
    // Null is refused rather than shown as text, while the Empty row above gives an empty string.
    EXPECT_EQ(MismatchMessage([] { CStr(Variant::Null()); }), "Invalid use of Null");
}

// Under the German profile only the separators and the date and time pictures change. The minus
// sign, the exponent form and the words True and False come out the same.
TEST_F(VbConvTest, CStrUsesTheCommaProfile) {
    useGerman();
    const TextCase cases[] = {
        {Variant(0.1), "0,1"},
        {Variant(1234567.5), "1234567,5"},
        {Variant(1.5e-5), "1,5E-05"},
        {Variant(-42), "-42"},
        {Variant(money("12.5")), "12,5"},
        {Variant(MakeDate(2026, 3, 7)), "07.03.2026"},
        {Variant(kSaturday), "07.03.2026 21:05:09"},
        {Variant(MakeDate(1899, 12, 30, 9, 5, 0)), "09:05:00"},
        {Variant(true), "True"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStr(c.value), QString::fromUtf8(c.expected)) << c.expected;
}

TEST_F(VbConvTest, IsNumericReadsTextInTheLocale) {
    // Each text is judged in both profiles. A group separator counts only between whole groups of
    // three digits before the decimal separator, so US "12,5" and German "12.50" fail. A currency
    // symbol counts only if it is the profile's own and appears once. A sign may lead or trail, or
    // parentheses may wrap the number, but not both. Spaces may surround the digits but not split
    // them. An exponent needs digits after it, and a value beyond a double's range is no number.
    const struct {
        const char* text;
        bool us;
        bool german;
    } cases[] = {
        // clang-format off
        {"", false, false},
        {"   ", false, false},
        {" 12 ", true, true},
        {"1,234.5", true, false},    // two decimal separators in German
        {"1.234,5", false, true},
        {"12,5", false, true},       // US: a group stands between groups of three only
        {"12,50", false, true},
        {"1,234", true, true},       // US: 1234; German: 1.234
        {"1,234,567.5", true, false},
        {"1,2345", false, true},
        {"1234,567", false, true},   // US: a first group of four
        {"1,234,5", false, false},
        {"1,23.5", false, false},    // a group cut short before the decimal separator
        {"1.23,5", false, false},
        {",5", false, true},
        {"12.345", true, true},      // German: 12345
        {"12.50", true, false},
        {"1.234.567,89", false, true},
        {"1.23.456", false, false},
        {"$5", true, false},
        {"5 €", false, true},
        {"-1.234,50 €", false, true},
        {"(5)", true, true},
        {"($1,234.50)", true, false},
        {"5-", true, true},
        {"+5", true, true},
        {"- 5", true, true},
        {"1e3", true, true},
        {"2.5E-2", true, false},     // German: "." only groups whole thousands
        {"1.234E-2", true, true},    // German: 1234E-2
        {"1e", false, false},
        {".5", true, false},
        {"abc", false, false},
        {"12abc", false, false},
        {"1.2.3", false, false},
        {"(5", false, false},
        {"5)", false, false},
        {"--5", false, false},
        {"-(5)", false, false},
        {"$", false, false},
        {"$$5", false, false},
        {"1 234", false, false},
        {"1e999", false, false},     // beyond a double
        // clang-format on
    };
    // The US pass hands the raw char text to Variant. The German pass decodes it as UTF-8 first,
    // because the rows with "€" are numeric only there.
    for (const auto& c : cases)
        EXPECT_EQ(IsNumeric(Variant(c.text)), c.us) << "US: " << c.text;
    useGerman();
    for (const auto& c : cases)
        EXPECT_EQ(IsNumeric(Variant(QString::fromUtf8(c.text))), c.german) << "DE: " << c.text;

    // Among non-text values, Null and dates are not numeric, while Empty, integers and booleans
    // are.
    EXPECT_FALSE(IsNumeric(Variant::Null()));
    EXPECT_TRUE(IsNumeric(Variant()));
    EXPECT_TRUE(IsNumeric(Variant(3)));
    EXPECT_TRUE(IsNumeric(Variant(true)));
    EXPECT_FALSE(IsNumeric(Variant(kSaturday)));
}

TEST_F(VbConvTest, CDblParsesLocaleTextAndReportsFailures) {
    const struct {
        const char* text;
        double value;
    } us[] = {{"$1,234.50", 1234.5},  {"(5)", -5},     {"5-", -5},  {" 1e3 ", 1000},
              {"1,234,567", 1234567}, {"-.25", -0.25}, {"0.1", 0.1}};
    for (const auto& c : us)
        EXPECT_DOUBLE_EQ(CDbl(Variant(c.text)), c.value) << c.text;
    // True converts to -1, not 1.
    EXPECT_EQ(CDbl(Variant(true)), -1);
    EXPECT_EQ(CDbl(Variant()), 0);
    // A date converts to its day serial plus the time as a fraction of a day, so 06:00 on serial
    // 46088 gives 46088.25.
    EXPECT_EQ(CDbl(Variant(MakeDate(2026, 3, 7, 6, 0, 0))), 46088.25);
    EXPECT_EQ(MismatchMessage([] { CDbl(Variant("abc")); }), "Type mismatch");
    // Empty text is a type mismatch, even though an Empty value converts to 0.
    EXPECT_EQ(MismatchMessage([] { CDbl(Variant("")); }), "Type mismatch");
    // Text that is shaped like a number but exceeds a double reports Overflow rather than Type
    // mismatch.
    EXPECT_EQ(MismatchMessage([] { CDbl(Variant("1e400")); }), "Overflow");
    // Never 125 nor 1250: a group separator outside whole groups is no number.
    EXPECT_EQ(MismatchMessage([] { CDbl(Variant("12,5")); }), "Type mismatch");
    // CCur refuses the same misplaced group separator that CDbl does.
    EXPECT_EQ(MismatchMessage([] { CCur(Variant("12,50")); }), "Type mismatch");
    EXPECT_EQ(MismatchMessage([] { CDbl(Variant::Null()); }), "Invalid use of Null");

    useGerman();
    EXPECT_DOUBLE_EQ(CDbl(Variant("12,5")), 12.5);
    EXPECT_DOUBLE_EQ(CDbl(Variant("1.234,5")), 1234.5);
    EXPECT_DOUBLE_EQ(CDbl(Variant("12.345")), 12345);
    // In German "." groups thousands, so "12.50" fails because its last group has two digits, and
    // CLng refuses "1.5" for the same reason.
    EXPECT_EQ(MismatchMessage([] { CDbl(Variant("12.50")); }), "Type mismatch");
    EXPECT_EQ(MismatchMessage([] { CLng(Variant("1.5")); }), "Type mismatch");
    // "$" is not the German currency symbol, so the parse below fails and d must keep its starting
    // value of 7.
    double d = 7;
    EXPECT_FALSE(TryParseLocaleNumber("$5", &d));
    EXPECT_EQ(d, 7); // left alone on failure
    // A leading minus, "." grouping, a "," decimal and a trailing "€" after a space are all
    // accepted together in German.
    EXPECT_TRUE(TryParseLocaleNumber(QString::fromUtf8("-1.234,50 €"), &d));
    EXPECT_DOUBLE_EQ(d, -1234.5);
}

TEST_F(VbConvTest, ANumberTypedWithMisplacedSeparatorsIsRefusedNamingItsBox) {
    // Refused: digits that would be a number but for their points and
    // commas. Not refused: numbers, and text that is no number either way.
    const struct {
        const char* text;
        bool us;
        bool german;
    } cases[] = {
        // clang-format off
        {"2,5", true, false},
        {"12,50", true, false},
        {"$2,5", true, false},
        {"1.234,50", true, false},
        {"12.50", false, true},
        {"2.5", false, true},
        {"1,234.50", false, true},
        {"1.5", false, true},
        {".5", false, true},
        {"1.2.3", true, true},
        {"17,5 ", true, false},
        {"1,234", false, false},
        {"12.345", false, false},
        {"12", false, false},
        {"", false, false},
        {"abc", false, false},
        {"2,5 kg", false, false},
        {"N/A", false, false},
        {",", false, false},
        {"1e3", false, false},
        // clang-format on
    };
    // has_value() marks a refusal. A refused text is made only of digits, points and commas, apart
    // from a currency sign and surrounding spaces, and it does not parse in the current profile.
    // "1,234" already parses as a US number, so it is not refused there. "2,5 kg", "N/A" and a
    // lone "," are plain text either way and are not refused either.
    for (const auto& c : cases)
        EXPECT_EQ(MisplacedSeparatorRefusal("Box", c.text).has_value(), c.us) << "US: " << c.text;
    // The message names the box, quotes the text as typed, and spells out the current profile's
    // decimal and thousands separators with a sample amount. The German message below differs only
    // in those parts.
    EXPECT_EQ(MisplacedSeparatorRefusal("Percentage", "17,5"),
              "Percentage: \"17,5\" is not a number. Write the decimal separator as \".\" and "
              "the thousands separator \",\" only between groups of three digits, as in "
              "1,234.50.");
    useGerman();
    for (const auto& c : cases)
        EXPECT_EQ(MisplacedSeparatorRefusal("Box", c.text).has_value(), c.german)
            << "DE: " << c.text;
    EXPECT_EQ(MisplacedSeparatorRefusal("Price", "12.50"),
              "Price: \"12.50\" is not a number. Write the decimal separator as \",\" and the "
              "thousands separator \".\" only between groups of three digits, as in 1.234,50.");
}

TEST_F(VbConvTest, WholeNumberConversionsRoundHalfToEven) {
    const struct {
        Variant value;
        std::int64_t expected;
    } cases[] = {
        {Variant(0.5), 0},
        {Variant(1.5), 2},
        {Variant(2.5), 2},
        {Variant(3.5), 4},
        {Variant(-2.5), -2},
        {Variant(-3.5), -4},
        {Variant(2.4999), 2},
        {Variant(-0.4), 0},
        {Variant(money("2.5")), 2},
        {Variant(money("3.5")), 4},
        {Variant(money("-2.5001")), -3},
        {Variant("2.5"), 2},
        {Variant("3.5"), 4},
        {Variant("1,234.5"), 1234},
        {Variant("9007199254740993"), 9007199254740993LL}, // exact, not through a double
        {Variant(true), -1},
        {Variant(), 0},
    };
    // Ties go to the even neighbour for doubles, Currency and text alike: 0.5 gives 0, 1.5 gives 2
    // and -3.5 gives -4. Currency -2.5001 is past the tie, so it gives -3. Text is parsed in the
    // profile first, so "1,234.5" becomes 1234.5 and then the even 1234.
    for (const auto& c : cases)
        EXPECT_EQ(CLng(c.value), c.expected) << CStr(c.value).toStdString();

    // CInt checks the 16-bit range -32768..32767 after rounding. 32767.5 fails because it rounds
    // to the even 32768, and text such as "40000" is parsed first and then checked the same way.
    EXPECT_EQ(CInt(Variant(32767.4)), 32767);
    EXPECT_EQ(CInt(Variant(-32768.5)), -32768); // ties to even stays in range
    EXPECT_EQ(MismatchMessage([] { CInt(Variant(32767.5)); }), "Overflow");
    EXPECT_EQ(MismatchMessage([] { CInt(Variant(-32769)); }), "Overflow");
    EXPECT_EQ(MismatchMessage([] { CInt(Variant("40000")); }), "Overflow");
    // 9.3e18 is past the int64 maximum of about 9.22e18, and so is the 20-digit text below, so
    // both report Overflow.
    EXPECT_EQ(MismatchMessage([] { CLng(Variant(9.3e18)); }), "Overflow");
    EXPECT_EQ(MismatchMessage([] { CLng(Variant("99999999999999999999")); }), "Overflow");
    EXPECT_EQ(MismatchMessage([] { CLng(Variant("abc")); }), "Type mismatch");
    EXPECT_EQ(MismatchMessage([] { CLng(Variant::Null()); }), "Invalid use of Null");
}

TEST_F(VbConvTest, ValReadsTheLeadingNumberOnly) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},      {"   ", 0},     {"12abc", 12}, {" -1.5x", -1.5}, {"1 2 3", 123}, {"1,000", 1},
        {"12,5", 12}, {"1.2.3", 1.2}, {".5", 0.5},   {"abc", 0},       {"1e3", 1000},  {"1e", 1},
        {"2D2", 200}, {"+7", 7},      {"--5", 0},    {"&H10", 16},     {"&HFFFF", -1}, {"&O17", 15},
        {"&Hzz", 0},  {"\t4\n2", 42}, {"$5", 0},     {"10%", 10},
    };
    // Val ignores the locale and reads from the left until it meets a character it cannot use.
    // Spaces, tabs and newlines are skipped anywhere, so "1 2 3" gives 123. A "," ends the number,
    // "D" works as an exponent letter like "E", and a dangling "e" is dropped. "&H" and "&O" read
    // hex and octal, and "&HFFFF" comes out as -1. Text with no leading number, such as "$5" or
    // "--5", gives 0 instead of an error.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
    // Val raises no error on out-of-range input: a too-large exponent gives infinity and a
    // too-small one gives 0.
    EXPECT_TRUE(std::isinf(Val("1e400")));
    EXPECT_EQ(Val("1e-400"), 0);
    useGerman(); // Val knows no locale
    EXPECT_DOUBLE_EQ(Val("12,5"), 12);
    EXPECT_DOUBLE_EQ(Val("12.5"), 12.5);
}

TEST_F(VbConvTest, LocaleCurrencyParsingIsExact) {
    const struct {
        const char* text;
        std::int64_t raw;
    } cases[] = {
        {"0.00015", 2},          {"0.00025", 2},                       // tie goes to even
        {"0.00005", 0},          {"0.000050000000000000000000001", 1}, // just above the tie
        {"-0.00015", -2},        {"($0.00015)", -2},
        {"$1,234.50", 12345000}, {"1e2", 1000000},
        {"1.5e-3", 15},          {"922337203685477.5807", std::numeric_limits<std::int64_t>::max()},
    };
    // Each text must yield the same raw ten-thousandths through TryParseLocaleCurrency and through
    // CCur. 0.00015 lies halfway between raw 1 and 2 and goes to the even 2, and 0.00005 lies
    // between 0 and 1 and goes to 0. "1.5e-3" is 15. The last row is exactly the int64 maximum, so
    // one more ten-thousandth fails below.
    for (const auto& c : cases) {
        Currency out;
        ASSERT_TRUE(TryParseLocaleCurrency(c.text, &out)) << c.text;
        EXPECT_EQ(out.raw(), c.raw) << c.text;
        EXPECT_EQ(CCur(Variant(c.text)).raw(), c.raw) << c.text;
    }
    // The output starts at raw 77 so the loop can show that every failed parse leaves it
    // unchanged. That includes text that overflows by one unit or through its exponent.
    Currency untouched = Currency::fromRaw(77);
    for (const char* bad : {"abc", "", "922337203685477.5808", "1e30", "12abc"}) {
        EXPECT_FALSE(TryParseLocaleCurrency(bad, &untouched)) << bad;
        EXPECT_EQ(untouched.raw(), 77) << bad;
    }
    EXPECT_EQ(MismatchMessage([] { CCur(Variant("abc")); }), "Type mismatch");
    EXPECT_EQ(MismatchMessage([] { CCur(Variant("1e30")); }), "Overflow");
    // A double beyond the range overflows just as text does. 8.991 as a double keeps its four
    // decimal places, which is raw 89910.
    EXPECT_EQ(MismatchMessage([] { CCur(Variant(1e30)); }), "Overflow");
    EXPECT_EQ(CCur(Variant(8.991)).raw(), 89910);
    // True is -1, which is raw -10000.
    EXPECT_EQ(CCur(Variant(true)).raw(), -10000);

    useGerman();
    Currency out;
    ASSERT_TRUE(TryParseLocaleCurrency("12,5", &out));
    EXPECT_EQ(out.raw(), 125000);
    ASSERT_TRUE(TryParseLocaleCurrency(QString::fromUtf8("1.234,5678 €"), &out));
    EXPECT_EQ(out.raw(), 12345678);
    // The US amount fails in German, where "$" is not the currency sign and "," is the decimal
    // separator.
    EXPECT_FALSE(TryParseLocaleCurrency("$1,234.50", &out));
}

TEST_F(VbConvTest, CDateReadsShortDatesIsoAndTimes) {
    const struct {
        const char* text;
        QDateTime expected;
    } us[] = {
        {"3/7/2026", MakeDate(2026, 3, 7)},
        {"03/07/2026", MakeDate(2026, 3, 7)},
        {"3/7/2026 9:30:05 PM", MakeDate(2026, 3, 7, 21, 30, 5)},
        {"3/7/2026 12:15 am", MakeDate(2026, 3, 7, 0, 15)},
        {"2026-03-07", MakeDate(2026, 3, 7)},
        {"2026-03-07T10:30:00", MakeDate(2026, 3, 7, 10, 30)},
        {"2026-03-07 10:30:00.250", MakeDate(2026, 3, 7, 10, 30)},
        {"07-Mar-2026", MakeDate(2026, 3, 7)},
        {"March 7, 2026", MakeDate(2026, 3, 7)},
        {"Saturday, March 7, 2026", MakeDate(2026, 3, 7)},
        {"Mar-2026", MakeDate(2026, 3, 1)},
        {"13/5/2004", MakeDate(2004, 5, 13)}, // not a month: read day first
        {"3/7/26", MakeDate(2026, 3, 7)},
        {"3/7/45", MakeDate(1945, 3, 7)},
        {"9:30 PM", MakeDate(1899, 12, 30, 21, 30)},
        {"12:00 PM", MakeDate(1899, 12, 30, 12, 0)},
        {"23:59", MakeDate(1899, 12, 30, 23, 59)},
    };
    // US short dates are read month first, but a first number over 12 is taken as the day.
    // Two-digit years 26 and 45 become 2026 and 1945. ISO forms are accepted and fractional
    // seconds are dropped. Month names may be written out, with or without a weekday. A month and
    // year alone give the first of the month, and a time alone lands on day zero, 1899-12-30.
    for (const auto& c : us) {
        EXPECT_EQ(CDate(Variant(c.text)), c.expected) << c.text;
        EXPECT_TRUE(IsDate(Variant(c.text))) << c.text;
    }
    // Refused: an impossible day (February 30), an hour past 23, hour 13 with PM, trailing text
    // after a valid date, and a bare number given as text.
    for (const char* bad : {"", "abc", "2/30/2026", "25:00", "13:00 PM", "3/7/2026 x", "5"}) {
        EXPECT_FALSE(IsDate(Variant(bad))) << bad;
        EXPECT_EQ(MismatchMessage([&] { CDate(Variant(bad)); }), "Type mismatch") << bad;
    }
    EXPECT_EQ(MismatchMessage([] { CDate(Variant::Null()); }), "Invalid use of Null");
    // IsDate is false for a numeric Variant, although CDate converts numeric serials, as the
    // serial test below shows.
    EXPECT_FALSE(IsDate(Variant(46088)));

    useGerman();
    EXPECT_EQ(CDate(Variant("07.03.2026")), MakeDate(2026, 3, 7));
    EXPECT_EQ(CDate(Variant("7.3.2026 21:30")), MakeDate(2026, 3, 7, 21, 30));
    // German month names are read, umlaut included, along with the "7." form of the day used in
    // the German long date.
    EXPECT_EQ(CDate(Variant(QString::fromUtf8("7. März 2026"))), MakeDate(2026, 3, 7));
    EXPECT_EQ(CDate(Variant("2026-03-07")), MakeDate(2026, 3, 7));
}

TEST_F(VbConvTest, DatesRoundTripThroughTheirText) {
    const QDateTime dates[] = {MakeDate(2026, 3, 7), kSaturday, MakeDate(1999, 12, 31, 23, 59, 59),
                               MakeDate(1899, 12, 30, 6, 0, 0), MakeDate(2000, 1, 1, 12, 0, 0)};
    // Both profiles are tried. CStr of each date must read back through CDate unchanged, time
    // included. The Long Date text must read back to that day at midnight, because that format
    // drops the time.
    for (int profile = 0; profile < 2; ++profile) {
        SetCurrentLocale(profile ? LocaleProfile::GermanGermany() : LocaleProfile::EnglishUS());
        for (const QDateTime& d : dates) {
            EXPECT_EQ(CDate(Variant(CStr(Variant(d)))), d) << CStr(Variant(d)).toStdString();
            EXPECT_EQ(CDate(Variant(Format(Variant(d), "Long Date"))), MakeDate(d.date()))
                << Format(Variant(d), "Long Date").toStdString();
        }
    }
}

TEST_F(VbConvTest, ALocaleTimeSeparatorIsReadBack) {
    // A copy of the German profile with "/" in dates and "." between the time fields. CStr must
    // write, and CDate must read back, the "." taken from the long time picture.
    LocaleProfile dotted = LocaleProfile::GermanGermany();
    dotted.shortDatePicture = "dd/MM/yyyy";
    dotted.longTimePicture = "HH.mm.ss";
    SetCurrentLocale(dotted);
    EXPECT_EQ(CStr(Variant(kSaturday)), "07/03/2026 21.05.09");
    EXPECT_EQ(CDate(Variant("07/03/2026 21.05.09")), kSaturday);
    EXPECT_EQ(Format(Variant(kSaturday), "hh:nn"), "21.05"); // ":" is the locale's separator
}

TEST_F(VbConvTest, DaySerialsCountFromDayZero) {
    const struct {
        double serial;
        QDateTime date;
    } cases[] = {
        {0, MakeDate(1899, 12, 30)},
        {0.25, MakeDate(1899, 12, 30, 6, 0)},
        {-1.25, MakeDate(1899, 12, 29, 6, 0)}, // the fraction runs forward before day zero
        {46088.5, MakeDate(2026, 3, 7, 12, 0)},
        {2, MakeDate(1900, 1, 1)},
    };
    // Serials convert in both directions. The whole part counts days from day zero, 1899-12-30,
    // and the fraction is the time of day, so 46088.5 is noon on 2026-03-07 and 2 is 1900-01-01.
    // For -1.25 the whole part steps back one day to 1899-12-29 and the .25 adds 06:00, rather
    // than giving 18:00 on 1899-12-28.
    for (const auto& c : cases) {
        EXPECT_EQ(SerialToDate(c.serial), c.date) << c.serial;
        EXPECT_DOUBLE_EQ(DateToSerial(c.date), c.serial) << c.serial;
        EXPECT_EQ(CDate(Variant(c.serial)), c.date) << c.serial;
    }
    EXPECT_EQ(SerialToDate(1.9999999999), MakeDate(1900, 1, 1)); // rounds to the next midnight
    // Serials outside the supported span of dates overflow, both when converted directly and when
    // converted through CDate.
    EXPECT_EQ(MismatchMessage([] { SerialToDate(3e6); }), "Overflow");
    EXPECT_EQ(MismatchMessage([] { CDate(Variant(-7e5)); }), "Overflow");
}

namespace {
// One row for Format: a value, a pattern in UTF-8, and the exact output expected.
struct FormatCase {
    Variant value;
    const char* pattern;
    const char* expected;
};

// Runs each row through Format in the active profile. The failure note writes "Null" for a Null
// value because CStr would raise an error on it.
void expectFormats(const std::initializer_list<FormatCase>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.pattern << " on " << (c.value.isNull() ? "Null" : CStr(c.value).toStdString());
}
} // namespace

// In scientific patterns "E+" always writes the exponent's sign and "E-" writes only a minus.
// 9.999 rounds to 10.00 before its exponent is fixed, which gives 1.00E+01. A date given to a
// number pattern formats as its serial, and True formats as -1.
TEST_F(VbConvTest, FormatNumberPatternsInTheUsProfile) {
    // "0" is a required digit and "#" an optional one. 0.125 shows 0.13 and -0.125 shows -0.13,
    // and a result that shows as zero loses its sign. A "," between digits groups thousands, while
    // a trailing "," divides by 1000. An unquoted "%" multiplies by 100. ";" separates the
    // positive, negative, zero and Null sections, and an empty negative section reuses the first
    // with a minus. Text that is not numeric comes back unchanged.
    expectFormats({
        {Variant(7), "00000", "00007"},
        {Variant(123456), "00000", "123456"},
        {Variant("42"), "00000", "00042"},
        {Variant(2.675), "0.00", "2.68"}, // from its 15 digits, half away from zero
        {Variant(0.125), "0.00", "0.13"},
        {Variant(-0.125), "0.00", "-0.13"},
        {Variant(-0.001), "0.00", "0.00"}, // no sign on a shown zero
        {Variant(money("2.5")), "0", "3"},
        {Variant(Currency::fromRaw(1)), "0.0000", "0.0001"},
        {Variant(1234567.891), "#,##0.00", "1,234,567.89"},
        {Variant(0.5), "#,##0.00", "0.50"},
        {Variant(999.5), "#,##0", "1,000"},
        {Variant(-1234.5), "#,##0.00", "-1,234.50"},
        {Variant(5), "0,000", "0,005"},
        {Variant(1234567), "#,##0,", "1,235"}, // a trailing comma divides by a thousand
        {Variant(7.5), "00.0\"%\"", "07.5%"},
        {Variant(17.25), "00.0\"%\"", "17.3%"},
        {Variant(100), "00.0\"%\"", "100.0%"},
        {Variant(0), "00.0\"%\"", "00.0%"},
        {Variant(0.075), "0.0%", "7.5%"},
        {Variant(0.075), "0%", "8%"},
        {Variant(1234.5), "\"$\"#,##0.00", "$1,234.50"},
        {Variant(-1234.5), "\"$\"#,##0.00", "-$1,234.50"},
        {Variant("$1,234.5"), "\"$\"#,##0.00", "$1,234.50"}, // stored money text
        {Variant(1234.5), "$#,##0.00", "$1,234.50"},
        {Variant(0.5), "#.##", ".5"},
        {Variant(5), "#.##", "5."},
        {Variant(1.5), "0.0#", "1.5"},
        {Variant(1.25), "0.0#", "1.25"},
        {Variant(12.5), ".00", "12.50"},
        {Variant(-3), "0.00;(0.00)", "(3.00)"},
        {Variant(3), "0.00;(0.00)", "3.00"},
        {Variant(0), "0.00;(0.00);\"zero\"", "zero"},
        {Variant(-3), "0.00;;\"zero\"", "-3.00"},
        {Variant::Null(), "0.00", ""},
        {Variant::Null(), "0;0;0;\"none\"", "none"},
        {Variant(), "0.00", "0.00"},
        {Variant(true), "0", "-1"},
        {Variant(12345), "0.00E+00", "1.23E+04"},
        {Variant(0.000123), "0.00E+00", "1.23E-04"},
        {Variant(12345), "0.00E-00", "1.23E04"},
        {Variant(9.999), "0.00E+00", "1.00E+01"},
        {Variant(0), "0.00E+00", "0.00E+00"},
        {Variant(123456789), "000-00-0000", "123-45-6789"},
        {Variant(5), "\\#0", "#5"},
        {Variant(5), "0 \"units\"", "5 units"},
        {Variant("12.5"), "0.00", "12.50"},
        {Variant("abc"), "0.00", "abc"},
        {Variant(MakeDate(2026, 3, 7, 12, 0, 0)), "0.0", "46088.5"},
    });
}

// Under German, "," and "." in a pattern keep their meaning as grouping and decimal point, and
// only the output uses the profile's characters. Text input is parsed in the German profile first,
// so "12,5" is 12.5.
TEST_F(VbConvTest, FormatNumberPatternsInTheCommaProfile) {
    useGerman();
    expectFormats({
        {Variant(1234567.891), "#,##0.00", "1.234.567,89"},
        {Variant(7.5), "00.0\"%\"", "07,5%"},
        {Variant(1234.5), "\"$\"#,##0.00", "$1.234,50"},
        {Variant("12,5"), "0.00", "12,50"},
        {Variant(7), "00000", "00007"},
        {Variant(2.675), "0.00", "2,68"},
    });
}

TEST_F(VbConvTest, FormatNamedNumberFormats) {
    // Named formats match regardless of case, as "currency" shows. US Currency shows negatives in
    // parentheses and rounds money to two places, so 0.005 shows $0.01 and -0.004 shows $0.00 with
    // no sign. Fixed has no grouping, Standard groups, and Percent multiplies by 100 with two
    // places. Yes/No, True/False and On/Off show zero as the false word and nonzero values such as
    // -1 or 2 as the true one.
    expectFormats({
        {Variant(1234.5), "Currency", "$1,234.50"},
        {Variant(-1234.5), "Currency", "($1,234.50)"},
        {Variant(0), "Currency", "$0.00"},
        {Variant(money("0.3333")), "Currency", "$0.33"},
        {Variant(money("0.005")), "Currency", "$0.01"}, // display: half away from zero
        {Variant(money("-0.005")), "Currency", "($0.01)"},
        {Variant(money("-0.004")), "Currency", "$0.00"},
        {Variant(money("8.991")), "currency", "$8.99"},
        {Variant(1234567), "Currency", "$1,234,567.00"},
        {Variant("120"), "Currency", "$120.00"},
        {Variant("abc"), "Currency", "abc"},
        {Variant::Null(), "Currency", ""},
        {Variant(1234.5), "Fixed", "1234.50"},
        {Variant(-0.5), "Fixed", "-0.50"},
        {Variant(-0.004), "Fixed", "0.00"},
        {Variant(1234.5), "Standard", "1,234.50"},
        {Variant(0.075), "Percent", "7.50%"},
        {Variant(1234.5), "General Number", "1234.5"},
        {Variant(money("1.5")), "General Number", "1.5"},
        {Variant(1234.5), "Scientific", "1.23E+03"},
        {Variant(0), "Yes/No", "No"},
        {Variant(-1), "Yes/No", "Yes"},
        {Variant(2), "True/False", "True"},
        {Variant(0), "On/Off", "Off"},
    });
    // German Currency puts "€" after the amount with a space and shows negatives with a leading
    // minus instead of parentheses.
    useGerman();
    expectFormats({
        {Variant(1234.5), "Currency", "1.234,50 €"},
        {Variant(-1234.5), "Currency", "-1.234,50 €"},
        {Variant(1234.5), "Standard", "1.234,50"},
        {Variant(0.075), "Percent", "7,50%"},
    });
}

TEST_F(VbConvTest, FormatDatePatterns) {
    const Variant evening(kSaturday);
    // "m" means minutes after "h" or before "s", and month otherwise, while "n" always means
    // minutes. "y" alone is the day of the year (31 + 28 + 7 = 66), "q" is the quarter, "w" the
    // weekday counted from Sunday as 1, and "ww" the week of the year. "ddddd" and "c" give the
    // short date and the general date text. Text that does not read as a date comes back
    // unchanged, and Null gives an empty string.
    expectFormats({
        {evening, "dd-mmm-yyyy", "07-Mar-2026"},
        {evening, "mmm-yyyy", "Mar-2026"},
        {evening, "mmmm d, yyyy", "March 7, 2026"},
        {evening, "dddd", "Saturday"},
        {evening, "ddd", "Sat"},
        {evening, "d/MM/yyyy", "7/03/2026"},
        {evening, "yy", "26"},
        {evening, "y", "66"},
        {evening, "q", "1"},
        {evening, "w", "7"},
        {evening, "ww", "10"},
        {evening, "h:mm AMPM", "9:05 PM"},
        {evening, "h:mm am/pm", "9:05 pm"},
        {evening, "h:mm A/P", "9:05 P"},
        {evening, "hh:nn:ss", "21:05:09"},
        {evening, "hh:mm:ss", "21:05:09"},
        {evening, "mm:ss", "05:09"},
        {evening, "\"Day\" d", "Day 7"},
        {evening, "ddddd", "3/7/2026"},
        {evening, "c", "3/7/2026 9:05:09 PM"},
        {evening, "Short Date", "3/7/2026"},
        {evening, "Long Date", "Saturday, March 7, 2026"},
        {evening, "Medium Date", "07-Mar-26"},
        {evening, "General Date", "3/7/2026 9:05:09 PM"},
        {evening, "Long Time", "9:05:09 PM"},
        {evening, "Medium Time", "09:05 PM"},
        {evening, "Short Time", "21:05"},
        {Variant(MakeDate(2026, 3, 7, 0, 30)), "h:mm AMPM", "12:30 AM"},
        {Variant(MakeDate(2026, 3, 7, 12, 0)), "h:mm AMPM", "12:00 PM"},
        {Variant("2026-03-07"), "dd-mmm-yyyy", "07-Mar-2026"},
        {Variant(46088), "dd-mmm-yyyy", "07-Mar-2026"},
        {Variant("not a date"), "dd-mmm-yyyy", "not a date"},
        {Variant::Null(), "dd-mmm-yyyy", ""},
        {Variant::Null(), "Short Date", ""},
    });
    // The German profile supplies its own month names, day names and date separator. The AMPM
    // token writes nothing there, so the space in front of it is left standing.
    useGerman();
    expectFormats({
        {evening, "dd-mmm-yyyy", "07-Mär-2026"},
        {evening, "dddd", "Samstag"},
        {evening, "d/MM/yyyy", "7.03.2026"}, // "/" is the locale's date separator
        {evening, "h:mm AMPM", "9:05 "},     // German has no designators
        {evening, "Short Date", "07.03.2026"},
        {evening, "Long Date", "Samstag, 7. März 2026"},
        {evening, "Long Time", "21:05:09"},
    });
}

TEST_F(VbConvTest, FormatCurrencyAndFormatNumber) {
    // FormatCurrency rounds to the profile's digits unless a count is given, so raw 89910 shows
    // $8.99, $9 with 0 digits and $8.9910 with 4. Unlike Format, it refuses non-numeric text and
    // Null rather than returning the text or an empty string.
    EXPECT_EQ(FormatCurrency(Variant(money("8.991"))), "$8.99");
    EXPECT_EQ(FormatCurrency(Variant(money("8.991")), 0), "$9");
    EXPECT_EQ(FormatCurrency(Variant(money("8.991")), 4), "$8.9910");
    EXPECT_EQ(FormatCurrency(Variant("120")), "$120.00");
    EXPECT_EQ(FormatCurrency(Variant(-5)), "($5.00)");
    EXPECT_EQ(MismatchMessage([] { FormatCurrency(Variant("abc")); }), "Type mismatch");
    EXPECT_EQ(MismatchMessage([] { FormatCurrency(Variant::Null()); }), "Invalid use of Null");
    // FormatNumber groups thousands, uses two decimals by default and puts a minus in front of
    // negatives. With 0 digits, 1234.5 rounds up to 1,235.
    EXPECT_EQ(FormatNumber(Variant(-1234.5)), "-1,234.50");
    EXPECT_EQ(FormatNumber(Variant(1234.5), 0), "1,235");
    useGerman();
    EXPECT_EQ(FormatCurrency(Variant(money("8.991"))), "8,99 €");
    EXPECT_EQ(FormatNumber(Variant(1234.5)), "1.234,50");
}

TEST_F(VbConvTest, ShownMoneyReadsBackAsTheRoundedAmount) {
    // Prices taken "as shown" are formatted as currency and read back.
    for (int profile = 0; profile < 2; ++profile) {
        SetCurrentLocale(profile ? LocaleProfile::GermanGermany() : LocaleProfile::EnglishUS());
        const struct {
            const char* amount;
            std::int64_t shownRaw;
        } cases[] = {{"8.991", 89900},
                     {"-1234.5", -12345000},
                     {"0.005", 100},
                     {"1234567.8912", 12345678900}};
        // Format with "Currency" rounds to two places, and CCur must read that text back in the
        // same profile, parentheses and euro sign included. 8.991 comes back as raw 89900 and
        // 0.005 as raw 100.
        for (const auto& c : cases) {
            const QString shown = Format(Variant(money(c.amount)), "Currency");
            EXPECT_EQ(CCur(Variant(shown)).raw(), c.shownRaw) << shown.toStdString();
        }
    }
}

TEST_F(VbConvTest, MoneyAsShownNeverRoundsPastTheRange) {
    // Without decimals the top amount would round up beyond the range.
    LocaleProfile whole = LocaleProfile::EnglishUS();
    whole.currencyDigits = 0;
    SetCurrentLocale(whole);
    EXPECT_EQ(MismatchMessage([] { CurrencyAsShown(Currency::fromRaw(INT64_MAX)); }), "Overflow");
    // INT64_MIN is -922337203685477.5808 in Currency terms, and it would round away from zero past
    // the lower limit.
    EXPECT_EQ(MismatchMessage([] { CurrencyAsShown(Currency::fromRaw(INT64_MIN)); }), "Overflow");
    // Subtracting 5807 removes the ten-thousandths and leaves exactly 922337203685477, which needs
    // no rounding and comes back unchanged.
    EXPECT_EQ(CurrencyAsShown(Currency::fromRaw(INT64_MAX - 5807)).raw(), INT64_MAX - 5807);
    EXPECT_EQ(MismatchMessage([] { CLng(Variant(Currency::fromRaw(INT64_MAX))); }), "Overflow");
}

TEST_F(VbConvTest, FormatPictureUsesWindowsPictures) {
    const struct {
        const char* picture;
        const char* expected;
    } cases[] = {
        {"M/d/yyyy", "3/7/2026"},
        {"dd/MM/yyyy", "07/03/2026"},
        {"d.M.yyyy", "7.3.2026"},
        {"yyyy-MM-dd", "2026-03-07"},
        {"yy", "26"},
        {"h:mm:ss tt", "9:05:09 PM"},
        {"hh:mm t", "09:05 P"},
        {"HH:mm", "21:05"},
        {"dddd, MMMM d, yyyy", "Saturday, March 7, 2026"},
        {"ddd MMM", "Sat Mar"},
        {"'Week of' d", "Week of 7"},
        {"d 'o''clock'", "7 o'clock"},
    };
    // FormatPicture uses picture codes, not Format's. "M" is the month and "m" the minutes, "H" is
    // the 24-hour clock, and "tt" and "t" give the whole designator or its first letter. Text
    // inside single quotes is literal, and two quotes in a row write one.
    for (const auto& c : cases)
        EXPECT_EQ(FormatPicture(kSaturday, c.picture), QString::fromUtf8(c.expected)) << c.picture;
}

// A date written as UTF-8 straight into a byte text (the exports write
// them so) reads as CStr's text of it in every picture: names, designators
// and literals that are not ASCII, a one-letter designator, a day's times
// one after another, the time alone on day zero, midnight without a time.
TEST_F(VbConvTest, DatesWrittenAsUtf8ReadAsCStr) {
    const QDateTime morning = MakeDate(2026, 3, 7, 0, 5, 0);
    const QDateTime midnight = MakeDate(2026, 3, 7);
    const QDateTime dayZero = MakeDate(1899, 12, 30, 10, 0, 7);
    const QDateTime newYear = MakeDate(2027, 1, 1, 12, 0, 0);
    // A date and the exact text CStr gives for it under the row's profile.
    struct Written {
        QDateTime date;
        const char* expected;
    };
    // Each row puts a short date picture, a long time picture and a pair of designators on a copy
    // of the US profile, and lists the dates to write under it.
    const struct {
        const char* shortDate;
        const char* longTime;
        const char* am;
        const char* pm;
        std::vector<Written> dates;
    } cases[] = {
        {"M/d/yyyy",
         "h:mm:ss tt",
         "AM",
         "PM",
         {{kSaturday, "3/7/2026 9:05:09 PM"},
          {morning, "3/7/2026 12:05:00 AM"},
          {midnight, "3/7/2026"},
          {dayZero, "10:00:07 AM"},
          {newYear, "1/1/2027 12:00:00 PM"}}},
        // The same pictures with other designators: none kept from before.
        {"M/d/yyyy",
         "h:mm:ss tt",
         "vorm.",
         "nachm.",
         {{kSaturday, "3/7/2026 9:05:09 nachm."}, {morning, "3/7/2026 12:05:00 vorm."}}},
        {"yyyy'年'M'月'd'日'",
         "tt h'時'mm'分'ss'秒'",
         "午前",
         "午後",
         {{kSaturday, "2026年3月7日 午後 9時05分09秒"},
          {morning, "2026年3月7日 午前 12時05分00秒"},
          {dayZero, "午前 10時00分07秒"}}},
        {"dddd d. MMMM yyyy",
         "HH:mm:ss' Uhr'",
         "",
         "",
         {{kSaturday, "Samstag 7. März 2026 21:05:09 Uhr"},
          {morning, "Samstag 7. März 2026 00:05:00 Uhr"},
          {newYear, "Friday 1. January 2027 12:00:00 Uhr"}}},
        {"dd/MM/yy", "hh:mm t", "a.m.", "p.m.", {{kSaturday, "07/03/26 09:05 p"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortDate);
        LocaleProfile profile = LocaleProfile::EnglishUS();
        profile.shortDatePicture = QString::fromUtf8(c.shortDate);
        profile.longTimePicture = QString::fromUtf8(c.longTime);
        profile.amDesignator = QString::fromUtf8(c.am);
        profile.pmDesignator = QString::fromUtf8(c.pm);
        // Index 2 is March and index 6 is Saturday, and these are the only names replaced. That is
        // why the newYear row still shows the English "Friday" and "January", while March 7 reads
        // "Samstag" and "März".
        profile.monthNames[2] = QString::fromUtf8("März");
        profile.dayNames[6] = QStringLiteral("Samstag");
        SetCurrentLocale(profile);
        // The buffer starts with other bytes, so the comparison also shows that AppendDateUtf8
        // adds after existing content.
        const QByteArray before = "\"x\",\"";
        QByteArray bytes = before;
        QByteArray expected = before;
        {
            // The inner block ends the appender's lifetime before bytes is compared.
            ByteAppender out(bytes);
            for (const Written& w : c.dates) {
                // Each date must match CStr's own text, and the bytes appended for it must be that
                // same text.
                EXPECT_EQ(CStr(Variant(w.date)), QString::fromUtf8(w.expected));
                AppendDateUtf8(out, w.date.date(), w.date.time());
                out.Append(',');
                // w.expected is a UTF-8 literal, so its bytes are exactly what the appender must
                // produce.
                expected += QByteArray(w.expected) + ',';
            }
        }
        EXPECT_EQ(bytes, expected);
    }
}

// A day's text is made once and kept: the times of that day and a change of
// locale must still show.
TEST_F(VbConvTest, KeptDayTextsFollowTheTimeAndTheLocale) {
    const QDateTime morning = MakeDate(2026, 3, 7, 8, 0, 1);
    const QDateTime midnight = MakeDate(2026, 3, 7);
    const struct {
        QDateTime date;
        const char* picture;
        const char* expected;
    } sameDay[] = {
        {kSaturday, "M/d/yyyy", "3/7/2026"},     {morning, "M/d/yyyy", "3/7/2026"},
        {kSaturday, "d MMM h:mm", "7 Mar 9:05"}, {morning, "d MMM h:mm", "7 Mar 8:00"},
        {morning, "ddd tt", "Sat AM"},           {kSaturday, "ddd tt", "Sat PM"},
    };
    // Rows that share a day alternate between the two times, so text kept from one row must not
    // carry its hours or designator into the next. The morning row shows 8:00 and AM, and
    // kSaturday shows 9:05 and PM.
    for (const auto& c : sameDay)
        EXPECT_EQ(FormatPicture(c.date, c.picture), QString::fromUtf8(c.expected)) << c.expected;
    EXPECT_EQ(CStr(Variant(kSaturday)), QStringLiteral("3/7/2026 9:05:09 PM"));
    EXPECT_EQ(CStr(Variant(morning)), QStringLiteral("3/7/2026 8:00:01 AM"));
    // Midnight falls on the same day as the two times above, yet prints no time at all.
    EXPECT_EQ(CStr(Variant(midnight)), QStringLiteral("3/7/2026"));

    // The same picture in a locale that names the month otherwise.
    EXPECT_EQ(FormatPicture(morning, QStringLiteral("d MMM yyyy")), QStringLiteral("7 Mar 2026"));
    // Only the abbreviated March name changes. The output reads "Mrz" only if the day's text is
    // built again after SetCurrentLocale, and restoring the US profile must bring "Mar" back.
    LocaleProfile renamed = LocaleProfile::EnglishUS();
    renamed.abbreviatedMonthNames[2] = QStringLiteral("Mrz");
    SetCurrentLocale(renamed);
    EXPECT_EQ(FormatPicture(morning, QStringLiteral("d MMM yyyy")), QStringLiteral("7 Mrz 2026"));
    SetCurrentLocale(LocaleProfile::EnglishUS());
    EXPECT_EQ(FormatPicture(morning, QStringLiteral("d MMM yyyy")), QStringLiteral("7 Mar 2026"));
}
