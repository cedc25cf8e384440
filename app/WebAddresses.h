#pragma once

#include <QString>

// The outside addresses the program opens, each a setting of its own in
// section "Config" with a plain default. A web address that is not an
// http or https address with a host counts as missing, so a setting can only
// ever send the user to a web page, never start a program or open a file.

inline constexpr char kDefaultSupportSiteUrl[] = "https://www.velmora.example/support";
inline constexpr char kDefaultFeedbackEmailAddress[] = "feedback@velmora.example";
// The product web site, a scheme and host alone: the splash window points
// users there for product news, and the custom reports page lies below it.
inline constexpr char kDefaultProductSiteUrl[] = "https://www.velmora.example";
inline constexpr char kDefaultMakerSiteUrl[] = "https://www.velmora.example";

QString SupportSiteUrl();       // "SupportSiteUrl"
QString FeedbackEmailAddress(); // "FeedbackEmailAddress", a bare address
QString ProductSiteUrl();       // "ProductSiteUrl": scheme and host (a final "/" dropped)
QString MakerSiteUrl();         // "MakerSiteUrl"

// The page on customising the reports: the product site followed by
// "/InventoryCustomisation.php?s=app".
QString CustomReportsUrl();
