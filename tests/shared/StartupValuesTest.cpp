// The values the main window's load step reads, without the window: the
// secondary-tax columns of the settings row and the post code caption.

#include "AppFixture.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Settings.h"
#include "shared/core/Globals.h"
#include "shared/core/StartupValues.h"

#include <optional>

namespace {

class StartupValuesTest : public AppFixture {
protected:
    // Each test opens the database before it runs, so ReadStartupValues finds a settings table
    // unless the test drops it.
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
    }
};

TEST_F(StartupValuesTest, EachSecondaryTaxValueIsReadOnItsOwn) {
    const struct {
        const char* name;
        // The cases run in order on one row. Each prepare changes only some columns of the row the
        // case before left, so a case is valid only after its predecessors.
        const char* prepare; // changes the row the case before left
        std::optional<bool> enable;
        std::optional<QString> taxName;
        std::optional<double> percentage;
    } cases[] = {
        {"a full row",
         "UPDATE settings SET SecondaryTaxEnable = 1, SecondaryTaxName = 'PST', "
         "SecondaryTaxPercentage = 7.5",
         true, "PST", 7.5},
        {"a Null flag is left out", "UPDATE settings SET SecondaryTaxEnable = NULL", std::nullopt,
         "PST", 7.5},
        {"a Null percentage is left out",
         "UPDATE settings SET SecondaryTaxEnable = 0, SecondaryTaxPercentage = NULL", false, "PST",
         std::nullopt},
        {"a Null name reads as empty", "UPDATE settings SET SecondaryTaxName = NULL", false, "",
         std::nullopt},
        {"no row gives the defaults", "DELETE FROM settings", false, "2nd Sales Tax", 10},
    };
    // A Null flag or percentage becomes nullopt while the other columns are still read. A Null
    // name reads as empty text. With no row at all the defaults are false, "2nd Sales Tax" and 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DbConnection().Execute(QString::fromUtf8(c.prepare));
        const StartupValues values = ReadStartupValues();
        ASSERT_TRUE(values.secondaryTax.has_value());
        EXPECT_EQ(values.secondaryTax->enable, c.enable);
        EXPECT_EQ(values.secondaryTax->name, c.taxName);
        EXPECT_EQ(values.secondaryTax->percentage, c.percentage);
    }
}

// The caption is "Post Code" until a setting is saved. It comes from the settings store, so it is
// still read after the table is dropped, while secondaryTax becomes nullopt.
TEST_F(StartupValuesTest, WithoutASettingsTableOnlyThePostCodeCaptionIsRead) {
    EXPECT_EQ(ReadStartupValues().postCodeCaption, QString("Post Code"));
    SaveSetting(kSettingsAppName, "Config", "PostCode", "Zip Code");
    DbConnection().Execute("DROP TABLE settings");

    const StartupValues values = ReadStartupValues();
    EXPECT_FALSE(values.secondaryTax.has_value());
    EXPECT_EQ(values.postCodeCaption, QString("Zip Code"));
}

} // namespace
