#include "platform/core/LocaleProfile.h"

#include <QLocale>

namespace {

LocaleProfile& current() {
    static LocaleProfile profile = LocaleProfile::EnglishUS();
    return profile;
}

// The first separator character after the first field of a picture, outside
// quoted text.
QString firstSeparator(const QString& picture, const QString& fallback) {
    bool quoted = false;
    bool sawField = false;
    for (QChar c : picture) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c.isLetter()) {
            sawField = true;
            continue;
        }
        if (sawField && c != u' ')
            return QString(c);
    }
    return fallback;
}

QString nameAt(const QStringList& names, int index) {
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

// Turns a Qt-formatted sample ("-$1,234.50") into a pattern ("-$n") by putting
// "$" for the symbol and "n" for the number. Empty when the sample does not
// have that shape.
QString patternFromSample(QString sample, const QString& symbol, const QString& number) {
    const int at = sample.indexOf(number);
    if (at < 0)
        return QString();
    sample.replace(at, number.size(), QStringLiteral("\x01"));
    if (!symbol.isEmpty())
        sample.replace(symbol, QStringLiteral("$"));
    sample.replace(QChar(u'\x01'), QChar(u'n'));
    // Anything else must be blanks, signs or brackets, or the placeholders
    // would be ambiguous.
    for (QChar c : sample) {
        if (c.isLetterOrNumber() && c != u'n')
            return QString();
    }
    return sample;
}

} // namespace

QString LocaleProfile::dateSeparator() const {
    return firstSeparator(shortDatePicture, QStringLiteral("/"));
}

QString LocaleProfile::timeSeparator() const {
    return firstSeparator(longTimePicture, QStringLiteral(":"));
}

QStringList LocaleProfile::dayNamesMondayFirst() const {
    QStringList names;
    for (int d = 1; d <= 7; ++d)
        names << dayName(d);
    return names;
}

QString LocaleProfile::dayName(int dayOfWeek) const {
    return nameAt(dayNames, dayOfWeek % 7);
}

QString LocaleProfile::abbreviatedDayName(int dayOfWeek) const {
    return nameAt(abbreviatedDayNames, dayOfWeek % 7);
}

QString LocaleProfile::monthName(int month) const {
    return nameAt(monthNames, month - 1);
}

QString LocaleProfile::abbreviatedMonthName(int month) const {
    return nameAt(abbreviatedMonthNames, month - 1);
}

LocaleProfile LocaleProfile::EnglishUS() {
    LocaleProfile p; // the member defaults are the US settings
    p.dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    p.abbreviatedDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    p.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
    p.abbreviatedMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return p;
}

LocaleProfile LocaleProfile::GermanGermany() {
    LocaleProfile p;
    p.decimalSeparator = QStringLiteral(",");
    p.groupSeparator = QStringLiteral(".");
    p.currencySymbol = QStringLiteral("€");
    p.currencyPositivePattern = QStringLiteral("n $");
    p.currencyNegativePattern = QStringLiteral("-n $");
    p.shortDatePicture = QStringLiteral("dd.MM.yyyy");
    p.longDatePicture = QStringLiteral("dddd, d. MMMM yyyy");
    p.longTimePicture = QStringLiteral("HH:mm:ss");
    // Windows leaves the designators empty for German: a 12-hour time then
    // carries no AM/PM mark at all.
    p.amDesignator.clear();
    p.pmDesignator.clear();
    p.dayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    p.abbreviatedDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    p.monthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    p.abbreviatedMonthNames = {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                               "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    return p;
}

QString LocaleProfile::PictureFromQtFormat(const QString& qtFormat) {
    // Qt and Windows share d, M, y, H, m, s and quoting. They differ in that
    // Qt's "h" is a 24-hour field unless an AM/PM field is present, while
    // Windows' "h" is always 12-hour and its AM/PM field is "tt".
    bool twelveHour = false;
    {
        bool quoted = false;
        for (QChar c : qtFormat) {
            if (c == u'\'')
                quoted = !quoted;
            else if (!quoted && (c == u'a' || c == u'A'))
                twelveHour = true;
        }
    }
    QString out;
    const int n = qtFormat.size();
    for (int i = 0; i < n;) {
        const QChar c = qtFormat[i];
        if (c == u'\'') {
            int j = i + 1;
            while (j < n && qtFormat[j] != u'\'')
                ++j;
            out += qtFormat.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        int run = 1;
        while (i + run < n && qtFormat[i + run] == c)
            ++run;
        switch (c.unicode()) {
        case 'y':
            out += QStringLiteral("yyyy"); // a two-digit year is ambiguous when typed back
            break;
        case 'h':
            out += QString(run > 1 ? 2 : 1, twelveHour ? u'h' : u'H');
            break;
        case 'a':
        case 'A':
            out += QStringLiteral("tt");
            if (i + run < n && (qtFormat[i + run] == u'p' || qtFormat[i + run] == u'P'))
                ++run;
            break;
        case 't':
        case 'z':
            // Time zone and milliseconds have no place in a picture: drop them
            // with the separator that introduced them.
            if (!out.isEmpty() && !out.back().isLetter() && out.back() != u'\'')
                out.chop(1);
            break;
        default:
            out += qtFormat.mid(i, run);
            break;
        }
        i += run;
    }
    return out.trimmed();
}

QString LocaleProfile::TimePictureFromQtFormat(const QString& qtShortTime) {
    // Qt's long time formats carry the time zone and, for some languages,
    // unit words ("H時mm分ss秒"); the Windows long time is the short one with
    // seconds, so build it from Qt's short format.
    QString picture = PictureFromQtFormat(qtShortTime);
    if (picture.contains(u's'))
        return picture;
    const int minutes = picture.indexOf(QStringLiteral("mm"));
    if (minutes < 0)
        return picture;
    // The separator between hours and minutes also goes before the seconds.
    QString separator = QStringLiteral(":");
    if (minutes > 0 && !picture[minutes - 1].isLetter() && picture[minutes - 1] != u'\'')
        separator = picture[minutes - 1];
    picture.insert(minutes + 2, separator + QStringLiteral("ss"));
    return picture;
}

LocaleProfile LocaleProfile::FromQLocale(const QLocale& locale) {
    LocaleProfile p;
    p.decimalSeparator = locale.decimalPoint();
    p.groupSeparator = locale.groupSeparator();
    if (p.decimalSeparator.isEmpty())
        p.decimalSeparator = QStringLiteral(".");
    {
        const QString sample = locale.toString(-7);
        const QString pattern = patternFromSample(sample, QString(), QStringLiteral("7"));
        if (!pattern.isEmpty())
            p.negativeNumberPattern = pattern;
    }

    p.currencySymbol = locale.currencySymbol(QLocale::CurrencySymbol);
    {
        // Count the decimals Qt gives the locale's currency.
        QString one = locale.toCurrencyString(1.0);
        const int point = one.indexOf(p.decimalSeparator);
        int digits = 0;
        if (point >= 0)
            for (int k = point + p.decimalSeparator.size(); k < one.size() && one[k].isDigit(); ++k)
                ++digits;
        p.currencyDigits = digits;
        const QString number = locale.toString(1234.5, 'f', digits);
        const QString pos =
            patternFromSample(locale.toCurrencyString(1234.5), p.currencySymbol, number);
        const QString neg =
            patternFromSample(locale.toCurrencyString(-1234.5), p.currencySymbol, number);
        p.currencyPositivePattern = pos.isEmpty() ? QStringLiteral("$n") : pos;
        p.currencyNegativePattern = neg.isEmpty() ? QStringLiteral("-$n") : neg;
    }

    p.shortDatePicture = PictureFromQtFormat(locale.dateFormat(QLocale::ShortFormat));
    p.longDatePicture = PictureFromQtFormat(locale.dateFormat(QLocale::LongFormat));
    p.longTimePicture = TimePictureFromQtFormat(locale.timeFormat(QLocale::ShortFormat));
    p.amDesignator = locale.amText();
    p.pmDesignator = locale.pmText();

    p.dayNames.clear();
    p.abbreviatedDayNames.clear();
    for (int k = 0; k < 7; ++k) {
        const int qtDay = k == 0 ? 7 : k; // Qt numbers Monday 1 .. Sunday 7
        p.dayNames << locale.dayName(qtDay, QLocale::LongFormat);
        p.abbreviatedDayNames << locale.dayName(qtDay, QLocale::ShortFormat);
    }
    p.monthNames.clear();
    p.abbreviatedMonthNames.clear();
    for (int m = 1; m <= 12; ++m) {
        p.monthNames << locale.monthName(m, QLocale::LongFormat);
        // Without the full stop Qt's data gives some abbreviations ("Dez."),
        // as the system's own names are: a date reads "15-Dez-2026".
        QString abbreviation = locale.monthName(m, QLocale::ShortFormat);
        if (abbreviation.endsWith(u'.'))
            abbreviation.chop(1);
        p.abbreviatedMonthNames << abbreviation;
    }
    return p;
}

LocaleProfile LocaleProfile::FromSystem() {
    return FromQLocale(QLocale::system());
}

const LocaleProfile& CurrentLocale() {
    return current();
}

namespace {
quint64 localeSerial = 0;
} // namespace

void SetCurrentLocale(const LocaleProfile& profile) {
    current() = profile;
    ++localeSerial;
}

quint64 CurrentLocaleSerial() {
    return localeSerial;
}
