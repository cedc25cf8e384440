#pragma once

#include <QString>
#include <QStringList>

class QLocale;

// The user's regional settings as the program reads and writes numbers, money
// and dates. Pictures use the Windows picture form ("M/d/yyyy", "h:mm:ss tt":
// M month, m minute, h 12-hour, H 24-hour, tt AM/PM designator, '...' literal),
// so that the short-date picture can be handed to callers that format with it.
//
// Currency patterns use "$" for the currency symbol and "n" for the number:
// "$n", "n $", "($n)", "-$n", "-n $". The negative number form uses "n" the
// same way: "-n", "(n)", "n-", "- n".
struct LocaleProfile {
    QString decimalSeparator = QStringLiteral(".");
    QString groupSeparator = QStringLiteral(",");
    int groupingSize = 3;
    int numberDigits = 2;    // decimals of "Fixed" and "Standard"
    bool leadingZero = true; // "0.5" rather than ".5"
    QString negativeNumberPattern = QStringLiteral("-n");

    QString currencySymbol = QStringLiteral("$");
    QString currencyPositivePattern = QStringLiteral("$n");
    QString currencyNegativePattern = QStringLiteral("($n)");
    int currencyDigits = 2;

    QString shortDatePicture = QStringLiteral("M/d/yyyy");
    QString longDatePicture = QStringLiteral("dddd, MMMM d, yyyy");
    QString longTimePicture = QStringLiteral("h:mm:ss tt");
    QString amDesignator = QStringLiteral("AM");
    QString pmDesignator = QStringLiteral("PM");

    QStringList dayNames;              // 7, Sunday first as Windows orders them
    QStringList abbreviatedDayNames;   // 7, Sunday first
    QStringList monthNames;            // 12, January first
    QStringList abbreviatedMonthNames; // 12

    // The separators the pictures use: the first character between the date
    // (time) fields of the short-date (long-time) picture; "/" (":") if none.
    QString dateSeparator() const;
    QString timeSeparator() const;

    // Day names Monday first (Monday .. Sunday), the order the week statistics use.
    QStringList dayNamesMondayFirst() const;
    // dayOfWeek as Qt numbers it: 1 Monday .. 7 Sunday.
    QString dayName(int dayOfWeek) const;
    QString abbreviatedDayName(int dayOfWeek) const;
    // month 1 .. 12.
    QString monthName(int month) const;
    QString abbreviatedMonthName(int month) const;

    // English (United States): "$1,234.50", "($1,234.50)", "3/7/2026", "9:30:00 PM".
    static LocaleProfile EnglishUS();
    // German (Germany): a comma-decimal profile, "1.234,50 €", "-1.234,50 €",
    // "07.03.2026", "21:30:00".
    static LocaleProfile GermanGermany();
    // The operating system's regional settings, from QLocale::system().
    static LocaleProfile FromSystem();
    // Same from any Qt locale (what FromSystem uses).
    static LocaleProfile FromQLocale(const QLocale& locale);

    // Converts a Qt date/time format ("M/d/yy", "h:mm:ss AP t") to the Windows
    // picture form ("M/d/yyyy", "h:mm:ss tt"). Two-digit years are widened to
    // four, time-zone and millisecond fields dropped.
    static QString PictureFromQtFormat(const QString& qtFormat);
    // The long-time picture from Qt's short time format: converted as above,
    // with seconds added after the minutes when it has none ("h:mm AP" ->
    // "h:mm:ss tt").
    static QString TimePictureFromQtFormat(const QString& qtShortTime);

    bool operator==(const LocaleProfile&) const = default;
};

// The profile every conversion uses. Until SetCurrentLocale is called it is
// EnglishUS(), which keeps tests independent of the machine they run on; the
// program installs FromSystem() at start.
const LocaleProfile& CurrentLocale();
void SetCurrentLocale(const LocaleProfile& profile);
// Changes with every SetCurrentLocale, so that texts formatted earlier can be
// kept for as long as it stays the same.
quint64 CurrentLocaleSerial();
