// The stored rules of the tax rates and the secondary tax, without any window.

#include "DbFixture.h"

#include "catalogue/core/TaxStore.h"
#include "platform/core/LocaleProfile.h"
#include "shared/core/Globals.h"

namespace {

class TaxStore : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
    }
};

TEST_F(TaxStore, PercentagesAreReadAndWrittenInTheUsersNumberFormat) {
    const struct {
        const char* locale;
        LocaleProfile profile;
        QString typed;
        std::optional<double> read;
    } cases[] = {
        {"US", LocaleProfile::EnglishUS(), "7.5", 7.5},
        {"US", LocaleProfile::EnglishUS(), " 10 ", 10},
        {"US", LocaleProfile::EnglishUS(), "1,000.5", 1000.5},
        {"US", LocaleProfile::EnglishUS(), "", std::nullopt},
        {"US", LocaleProfile::EnglishUS(), "abc", std::nullopt},
        {"US", LocaleProfile::EnglishUS(), "7.5%", std::nullopt},
        {"German", LocaleProfile::GermanGermany(), "7,5", 7.5},
        {"German", LocaleProfile::GermanGermany(), "1.000,5", 1000.5},
        {"German", LocaleProfile::GermanGermany(), "7,5,1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed.toStdString());
        // The locale is set before each parse because the separators come from it. In German, 7,5
        // reads as 7.5, and a second decimal comma, as in 7,5,1, is refused.
        SetCurrentLocale(c.profile);
        EXPECT_EQ(ParsePercentage(c.typed), c.read);
    }
    // Written percentages use the locale's decimal sign and drop trailing zeros (10, not 10.0).
    // They take no group separator, so 1000 stays 1000 in German.
    const struct {
        LocaleProfile profile;
        double percentage;
        QString text;
    } shown[] = {
        {LocaleProfile::EnglishUS(), 7.5, "7.5"},
        {LocaleProfile::EnglishUS(), 10, "10"},
        {LocaleProfile::EnglishUS(), 0.1, "0.1"},
        {LocaleProfile::GermanGermany(), 7.5, "7,5"},
        {LocaleProfile::GermanGermany(), 1000, "1000"},
    };
    for (const auto& c : shown) {
        SetCurrentLocale(c.profile);
        EXPECT_EQ(PercentageText(c.percentage), c.text);
    }
    SetCurrentLocale(LocaleProfile::GermanGermany());
    // A rate's list entry is its name, then in parentheses the locale-formatted percentage and a
    // percent sign.
    EXPECT_EQ(TaxRateEntry({0, "GST", 7.5}), "GST (7,5%)");
}

TEST_F(TaxStore, RatesAreBoundAndListedByNameWithoutTheSentinel) {
    // The name with a quote, and later one shaped like SQL, must be stored and read back
    // unchanged.
    const qint64 quoted = AddTaxRate("O'Neil's", 5);
    const qint64 gst = AddTaxRate("GST", 7.5);
    // ReadTaxRates orders by name, so GST comes first though it was added second; the expected
    // list holds just the two added rates.
    EXPECT_EQ(ReadTaxRates(), QList<TaxRate>({{gst, "GST", 7.5}, {quoted, "O'Neil's", 5}}));
    UpdateTaxRate(quoted, "'; DROP TABLE taxrate; --", 2.25);
    EXPECT_EQ(ReadTaxRate(quoted), TaxRate({quoted, "'; DROP TABLE taxrate; --", 2.25}));
    // The percentage must be stored as a number, which typeof reports as real, not as text.
    EXPECT_EQ(Scalar("SELECT typeof(percentage) FROM taxrate WHERE id = ?", {quoted}).toString(),
              "real");
    EXPECT_EQ(ReadTaxRate(999), std::nullopt);
}

TEST_F(TaxStore, TheSecondaryTaxIsWrittenAsANumberAndReadBack) {
    const SecondTax tax{true, 2.5, "O'Neil's"};
    // SaveSecondTax returns the values as read back after writing, so equality with the input
    // shows a full round trip.
    EXPECT_EQ(SaveSecondTax(tax), tax);
    // The flag is stored as the text True, while the percentage keeps the real type.
    EXPECT_EQ(Rows("SELECT SecondaryTaxEnable, SecondaryTaxPercentage, SecondaryTaxName, "
                   "typeof(SecondaryTaxPercentage) FROM settings"),
              QList<QStringList>({{"True", "2.5", "O'Neil's", "real"}}));

    // A refused write changes nothing.
    DbConnection().Execute("CREATE TRIGGER keep BEFORE UPDATE ON settings "
                           "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    // The trigger aborts every update of settings. So the save throws, the old row stays and no
    // transaction is left open.
    EXPECT_THROW(SaveSecondTax({false, 3, "VAT"}), std::exception);
    EXPECT_EQ(Rows("SELECT SecondaryTaxEnable, SecondaryTaxPercentage, SecondaryTaxName "
                   "FROM settings"),
              QList<QStringList>({{"True", "2.5", "O'Neil's"}}));
    EXPECT_FALSE(DbConnection().InTransaction());

    // Without a row nothing is written and nothing read back.
    DbConnection().Execute("DROP TRIGGER keep");
    DbConnection().Execute("DELETE FROM settings");
    // With settings empty, the save inserts no row and returns nullopt instead of values.
    EXPECT_EQ(SaveSecondTax(tax), std::nullopt);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM settings").toLong(), 0);
}

TEST_F(TaxStore, EachSecondaryTaxValueIsReadOnItsOwn) {
    const struct {
        const char* name;
        const char* prepare; // changes the row the case before left
        SecondTax read;
    } cases[] = {
        {"a full row",
         "UPDATE settings SET SecondaryTaxEnable = 1, SecondaryTaxName = 'PST', "
         "SecondaryTaxPercentage = 7.5",
         {true, 7.5, "PST"}},
        {"a Null flag reads as off",
         "UPDATE settings SET SecondaryTaxEnable = NULL",
         {false, 7.5, "PST"}},
        {"a Null percentage reads as 0",
         "UPDATE settings SET SecondaryTaxEnable = 1, SecondaryTaxPercentage = NULL",
         {true, 0, "PST"}},
        {"a Null name reads as empty",
         "UPDATE settings SET SecondaryTaxName = NULL",
         {true, 0, ""}},
        {"no row gives the defaults", "DELETE FROM settings", {false, 10, "2nd Sales Tax"}},
    };
    // The cases run in order on one row, and each changes only what its prepare sets. Later cases
    // therefore inherit earlier values, as PST is carried through.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbConnection().Execute(QString::fromUtf8(c.prepare));
        EXPECT_EQ(ReadSecondTax(), c.read);
        // CurrentSecondTax is expected to agree with ReadSecondTax whenever the settings table
        // exists.
        EXPECT_EQ(CurrentSecondTax(), c.read);
    }
}

TEST_F(TaxStore, WithoutASettingsTableTheSecondaryTaxIsOff) {
    DbConnection().Execute("DROP TABLE settings");
    EXPECT_THROW(ReadSecondTax(), std::exception);
    // Only ReadSecondTax throws once the table is gone; CurrentSecondTax gives a default-built
    // SecondTax instead.
    EXPECT_EQ(CurrentSecondTax(), SecondTax{});
}

} // namespace
