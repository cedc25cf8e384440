#include "WebAddresses.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Settings.h"
#include "platform/core/WebAddress.h"

namespace {

QString Stored(const char* key, const char* defaultValue) {
    return GetSetting(kSettingsAppName, QStringLiteral("Config"), QString::fromLatin1(key),
                      QString::fromUtf8(defaultValue))
        .trimmed();
}

QString WebAddress(const char* key, const char* defaultValue) {
    const QString address = Stored(key, defaultValue);
    return IsWebAddress(address) ? address : QString::fromUtf8(defaultValue);
}

} // namespace

QString SupportSiteUrl() {
    return WebAddress("SupportSiteUrl", kDefaultSupportSiteUrl);
}

QString FeedbackEmailAddress() {
    return Stored("FeedbackEmailAddress", kDefaultFeedbackEmailAddress);
}

QString ProductSiteUrl() {
    return WebAddress("ProductSiteUrl", kDefaultProductSiteUrl);
}

QString MakerSiteUrl() {
    return WebAddress("MakerSiteUrl", kDefaultMakerSiteUrl);
}

QString CustomReportsUrl() {
    return ProductSiteUrl() + QStringLiteral("/InventoryCustomisation.php?s=app");
}
