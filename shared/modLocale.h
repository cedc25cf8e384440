#pragma once

#include <QString>
#include <QtGlobal>

// Locale information types the program asks for (the Windows numbers).
inline constexpr qint32 LOCALE_SDECIMAL = 14;
inline constexpr qint32 LOCALE_STHOUSAND = 15;
inline constexpr qint32 LOCALE_SCURRENCY = 20;
inline constexpr qint32 LOCALE_SSHORTDATE = 31;

// The user's default locale number. There is one regional profile per
// process, so it is a fixed number (that of English (United States)).
qint32 GetUserDefaultLCID();

// A locale text of the current regional profile: the short-date picture for
// LOCALE_SSHORTDATE (Windows picture form, e.g. "M/d/yyyy"), the currency
// symbol, the decimal and the thousand separator; empty text for any other
// type. The locale number is accepted for the callers' sake; every number
// answers from the current profile.
QString GetLocaleInfoText(qint32 locale, qint32 lcType);
