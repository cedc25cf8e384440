/*
 * Tests LocaleProfile, the separators, pictures and names that conversions read through
 * CurrentLocale and SetCurrentLocale. The fixture saves the current profile in SetUp and restores
 * it in TearDown, so a test that switches profiles does not change what later tests see. The tests
 * cover the built-in US and German profiles, separators derived from date and time pictures, and
 * Qt format strings turned into Windows-style pictures. They also cover profiles built from
 * QLocale or from the system, which must show money and dates in a form the same profile parses
 * back.
 */
#include "platform/core/LocaleProfile.h"
#include "platform/core/VbConv.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class LocaleProfileTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = CurrentLocale(); }
    void TearDown() override { SetCurrentLocale(m_saved); }

private:
    LocaleProfile m_saved;
};

} // namespace

// dayNames keeps Sunday first, while dayNamesMondayFirst rotates it to the end. The name lookups
// take 1-based numbers with Monday as 1, so dayName(7) is Sunday and abbreviatedDayName(1) is Mon.
// A month number of 13 gives empty text.
TEST_F(LocaleProfileTest, EnglishUsHasTheUsSettings) {
    const LocaleProfile us = LocaleProfile::EnglishUS();
    EXPECT_EQ(us.decimalSeparator, ".");
    EXPECT_EQ(us.groupSeparator, ",");
    EXPECT_EQ(us.currencySymbol, "$");
    EXPECT_EQ(us.currencyDigits, 2);
    EXPECT_EQ(us.shortDatePicture, "M/d/yyyy");
    EXPECT_EQ(us.longTimePicture, "h:mm:ss tt");
    EXPECT_EQ(us.dateSeparator(), "/");
    EXPECT_EQ(us.timeSeparator(), ":");
    ASSERT_EQ(us.dayNames.size(), 7);
    EXPECT_EQ(us.dayNames.front(), "Sunday"); // Windows order
    EXPECT_EQ(us.dayNamesMondayFirst(), QStringList({"Monday", "Tuesday", "Wednesday", "Thursday",
                                                     "Friday", "Saturday", "Sunday"}));
    EXPECT_EQ(us.dayName(7), "Sunday");
    EXPECT_EQ(us.abbreviatedDayName(1), "Mon");
    EXPECT_EQ(us.monthName(12), "December");
    EXPECT_EQ(us.abbreviatedMonthName(9), "Sep");
    EXPECT_EQ(us.monthName(13), "");
}

// The date separator follows the short-date picture. Setting the picture to yyyy-MM-dd gives '-'.
// In 'Tag' d/M the quoted word is skipped and '/' is found.
TEST_F(LocaleProfileTest, GermanSeparatorsComeFromItsPictures) {
    const LocaleProfile de = LocaleProfile::GermanGermany();
    EXPECT_EQ(de.dateSeparator(), ".");
    EXPECT_EQ(de.timeSeparator(), ":");
    EXPECT_EQ(de.dayNamesMondayFirst().front(), "Montag");
    LocaleProfile iso = de;
    iso.shortDatePicture = "yyyy-MM-dd";
    EXPECT_EQ(iso.dateSeparator(), "-");
    iso.shortDatePicture = "'Tag' d/M";
    EXPECT_EQ(iso.dateSeparator(), "/"); // quoted text is not a separator
}

// CStr formats through whichever profile is current, so the same 0.5 comes out with a point under
// the US profile and a comma under the German one.
TEST_F(LocaleProfileTest, TheCurrentProfileDrivesConversions) {
    SetCurrentLocale(LocaleProfile::EnglishUS());
    EXPECT_EQ(CStr(Variant(0.5)), "0.5");
    SetCurrentLocale(LocaleProfile::GermanGermany());
    EXPECT_EQ(CurrentLocale().decimalSeparator, ",");
    EXPECT_EQ(CStr(Variant(0.5)), "0,5");
}

// PictureFromQtFormat must widen two-digit years to yyyy, turn AP or ap into tt, and drop Qt's t
// field and milliseconds. It turns h or hh into H or HH when no AM/PM field is present, and keeps
// quoted text.
TEST_F(LocaleProfileTest, QtFormatsBecomeWindowsPictures) {
    const struct {
        const char* qt;
        const char* picture;
    } cases[] = {
        {"M/d/yy", "M/d/yyyy"},
        {"dd.MM.yy", "dd.MM.yyyy"},
        {"dddd, MMMM d, yyyy", "dddd, MMMM d, yyyy"},
        {"h:mm:ss AP t", "h:mm:ss tt"},
        {"h:mm:ss ap", "h:mm:ss tt"},
        {"HH:mm:ss t", "HH:mm:ss"},
        {"h:mm:ss", "H:mm:ss"}, // Qt's h without AM/PM is a 24-hour field
        {"hh:mm:ss.zzz", "HH:mm:ss"},
        {"'Week' d", "'Week' d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocaleProfile::PictureFromQtFormat(c.qt), c.picture) << c.qt;

    // TimePictureFromQtFormat also adds a seconds field using the pattern's own separator, so H.mm
    // becomes H.mm.ss and a pattern that already has seconds is unchanged.
    const struct {
        const char* qt;
        const char* picture;
    } times[] = {
        {"h:mm AP", "h:mm:ss tt"},
        {"HH:mm", "HH:mm:ss"},
        {"H.mm", "H.mm.ss"},
        {"HH:mm:ss", "HH:mm:ss"},
    };
    for (const auto& c : times)
        EXPECT_EQ(LocaleProfile::TimePictureFromQtFormat(c.qt), c.picture) << c.qt;
}

// Each locale's profile is made current first, so both round trips use that locale's own
// separators and patterns. The profile must show -1234 as money and read that text back to the
// same Currency. A date with a time must survive CStr followed by CDate. Both currency patterns
// must contain n, the place of the number.
TEST_F(LocaleProfileTest, ProfilesFromQtLocalesFormatAndReadBackMoney) {
    const struct {
        QLocale locale;
        const char* decimal;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "."},
        {QLocale(QLocale::German, QLocale::Germany), ","},
        {QLocale(QLocale::French, QLocale::France), ","},
        {QLocale(QLocale::Japanese, QLocale::Japan), "."},
    };
    for (const auto& c : cases) {
        const LocaleProfile p = LocaleProfile::FromQLocale(c.locale);
        const std::string name = c.locale.name().toStdString();
        EXPECT_EQ(p.decimalSeparator, c.decimal) << name;
        EXPECT_TRUE(p.currencyPositivePattern.contains('n')) << name;
        EXPECT_TRUE(p.currencyNegativePattern.contains('n')) << name;
        SetCurrentLocale(p);
        const QString shown = FormatCurrency(Variant(-1234), -1);
        Currency back;
        ASSERT_TRUE(TryParseLocaleCurrency(shown, &back)) << name << " " << shown.toStdString();
        EXPECT_EQ(back, Currency::fromWhole(-1234)) << name;
        const QDateTime date = MakeDate(2026, 3, 7, 21, 5, 9);
        EXPECT_EQ(CDate(Variant(CStr(Variant(date)))), date)
            << name << " " << CStr(Variant(date)).toStdString();
    }
    // The US profile built from Qt data must match the built-in one in the fields shown.
    const LocaleProfile us =
        LocaleProfile::FromQLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.shortDatePicture, "M/d/yyyy");
    EXPECT_EQ(us.longTimePicture, "h:mm:ss tt");
    EXPECT_EQ(us.currencyPositivePattern, "$n");
    EXPECT_EQ(us.dayNames.front(), "Sunday");
    EXPECT_EQ(us.abbreviatedMonthName(3), "Mar");
}

// A day-month-year date with the month abbreviated takes the abbreviation
// without the full stop Qt's data adds for some languages; full names stay.
TEST_F(LocaleProfileTest, AbbreviatedMonthsFromQtDataCarryNoFullStop) {
    // Format's mmm and FormatPicture's MMM must give the same abbreviation for each locale, while
    // mmmm gives the full name unchanged.
    const struct {
        QLocale locale;
        const char* abbreviated;
        const char* full;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "15-Dez-2026", "15 Dezember 2026"},
        {QLocale(QLocale::French, QLocale::France), "15-d\u00E9c-2026", "15 d\u00E9cembre 2026"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "15-Dec-2026", "15 December 2026"},
    };
    const Variant date(MakeDate(2026, 12, 15));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        SetCurrentLocale(LocaleProfile::FromQLocale(c.locale));
        EXPECT_EQ(Format(date, QStringLiteral("dd-mmm-yyyy")), QString::fromUtf8(c.abbreviated));
        EXPECT_EQ(FormatPicture(date.toDate(), QStringLiteral("dd-MMM-yyyy")),
                  QString::fromUtf8(c.abbreviated));
        EXPECT_EQ(Format(date, QStringLiteral("d mmmm yyyy")), QString::fromUtf8(c.full));
    }
}

// The system locale is not known in advance, so only the profile's shape is checked. The decimal
// and group separators must be non-empty and distinct, with seven day names and twelve month
// names. The short-date picture must have day, month and year fields, and a date must survive CStr
// followed by CDate.
TEST_F(LocaleProfileTest, FromSystemGivesAUsableProfile) {
    const LocaleProfile p = LocaleProfile::FromSystem();
    EXPECT_FALSE(p.decimalSeparator.isEmpty());
    EXPECT_NE(p.decimalSeparator, p.groupSeparator);
    EXPECT_FALSE(p.currencyPositivePattern.isEmpty());
    ASSERT_EQ(p.dayNames.size(), 7);
    ASSERT_EQ(p.monthNames.size(), 12);
    for (const QString& name : p.dayNames)
        EXPECT_FALSE(name.isEmpty());
    for (QChar field : {QChar('d'), QChar('M'), QChar('y')})
        EXPECT_TRUE(p.shortDatePicture.contains(field)) << p.shortDatePicture.toStdString();
    SetCurrentLocale(p);
    const QDateTime date = MakeDate(2026, 3, 7);
    EXPECT_EQ(CDate(Variant(CStr(Variant(date)))), date);
}
