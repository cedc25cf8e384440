// The settings the two wizards store refuse a text longer than its column
// before anything is written, naming the box as the wizard's page does.

#include "AppFixture.h"
#include "TestHelpers.h"

#include "exchange/WebOrderPage.h"
#include "exchange/core/BusinessSettings.h"
#include "platform/core/Database.h"
#include "shared/core/Globals.h"

#include <functional>

namespace {

// Test fixture that opens the database after the application fixture is set up, so each load and
// store call has a settings row to read and write.
class SettingsTextLimits : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
    }
};

TEST_F(SettingsTextLimits, EachWizardsSaveRefusesAnOverlongTextBeforeWriting) {
    const QString longText(300, u'x');
    WizardSettingsValues business;
    ASSERT_TRUE(LoadWizardSettings(business));
    WebOrderSettingsValues web;
    ASSERT_TRUE(LoadWebOrderSettings(web));
    // Joins the business name, city, booking e-mail and every tax rate name into one text, so a
    // write to any of those columns by either store changes this single value.
    const QString everything =
        "SELECT ifnull(BusinessName, '') || ifnull(City, '') || ifnull(webbookingemail, '') || "
        "(SELECT group_concat(name) FROM taxrate) FROM settings";
    ExpectRefusedSaves(
        [&] { return Scalar(everything).toString(); },
        {
            {"business city",
             [&] {
                 // Each case works on a copy of the loaded values, so only the one overlong text
                 // differs from what is stored; 300 characters is over the 255 the expected
                 // message names.
                 WizardSettingsValues values = business;
                 values.BusinessName = "Shop";
                 values.City = longText;
                 StoreWizardSettings(values, std::nullopt);
             },
             "The text in \"City\" is 300 characters long; it can be at most 255."},
            {"first tax name",
             [&] {
                 WizardSettingsValues values = business;
                 values.TaxName = longText;
                 StoreWizardSettings(values, std::nullopt);
             },
             "The text in \"Tax Name\" is 300 characters long; it can be at most 255."},
            {"booking e-mail",
             [&] {
                 // The web order store is checked the same way: the 300-character e-mail must be
                 // refused under the label its wizard page shows.
                 WebOrderSettingsValues values = web;
                 values.Email = longText;
                 StoreWebOrderSettings(values);
             },
             "The text in \"Booking email address\" is 300 characters long; it can be at most "
             "255."},
        });
}

} // namespace
