/*
 * Decides between the XP and classic looks. IsWindowsXPVersion applies the version test to values
 * it is given, while IsWindowsXP decides from the XPLook setting instead.
 */
#include "modDetectWindows.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Settings.h"

bool IsWindowsXPVersion(quint32 majorVersion, quint32 minorVersion, quint32 platformId,
                        bool callSucceeded) {
    // A failed version call never counts as XP, whatever numbers it left.
    if (!callSucceeded)
        return false;
    return majorVersion == 5 && minorVersion == 1 && platformId == VER_PLATFORM_WIN32_NT;
}

bool IsWindowsXP() {
    const QString value = GetSetting(kSettingsAppName, QStringLiteral("Config"),
                                     QStringLiteral("XPLook"), QStringLiteral("True"))
                              .trimmed();
    // Only an explicit "no" picks the classic look; anything unreadable keeps the default.
    if (value.compare(u"False", Qt::CaseInsensitive) == 0 || value == u"0")
        return false;
    // Any other text, such as "No" or "1", keeps the XP look.
    return true;
}
