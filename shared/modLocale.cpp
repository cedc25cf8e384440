/*
 * Answers locale queries from the process's single regional profile, with a fixed locale number.
 */
#include "modLocale.h"

#include "platform/core/LocaleProfile.h"

qint32 GetUserDefaultLCID() {
    return 1033;
}

QString GetLocaleInfoText(qint32 /*locale*/, qint32 lcType) {
    const LocaleProfile& profile = CurrentLocale();
    switch (lcType) {
    case LOCALE_SSHORTDATE:
        return profile.shortDatePicture;
    case LOCALE_SCURRENCY:
        return profile.currencySymbol;
    case LOCALE_SDECIMAL:
        return profile.decimalSeparator;
    case LOCALE_STHOUSAND:
        return profile.groupSeparator;
    default:
        // Any other type gives empty text, not a failure.
        return QString();
    }
}
