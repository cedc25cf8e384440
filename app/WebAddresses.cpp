#include "WebAddresses.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Settings.h"
#include "platform/core/WebAddress.h"

#include <QUrl>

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
    // Pages are named below the site, so a stored value with a path, query
    // or fragment of its own would send the user to a page that is not there.
    QString address = WebAddress("ProductSiteUrl", kDefaultProductSiteUrl);
    if (address.endsWith(u'/'))
        address.chop(1);
    const QUrl url(address);
    if (!url.path().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return QString::fromUtf8(kDefaultProductSiteUrl);
    return address;
}

QString MakerSiteUrl() {
    return WebAddress("MakerSiteUrl", kDefaultMakerSiteUrl);
}

QString CustomReportsUrl() {
    return ProductSiteUrl() + QStringLiteral("/InventoryCustomisation.php?s=app");
}
