// The values the main window's load step reads, without the window: the
// post code caption.

#include "DbFixture.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Settings.h"
#include "shared/core/Globals.h"
#include "shared/core/StartupValues.h"

namespace {

class StartupValuesTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
    }
};

TEST_F(StartupValuesTest, WithoutASettingsTableThePostCodeCaptionIsStillRead) {
    EXPECT_EQ(ReadStartupValues().postCodeCaption, QString("Post Code"));
    SaveSetting(kSettingsAppName, "Config", "PostCode", "Zip Code");
    DbConnection().Execute("DROP TABLE settings");

    EXPECT_EQ(ReadStartupValues().postCodeCaption, QString("Zip Code"));
}

} // namespace
