/*
 * Turns SQL written in Jet's dialect into SQLite's, reads Jet date literals and the stored date
 * text, and registers year, month and day as SQL functions. TranslateJetSql scans the statement
 * one token at a time and copies quoted text and names unchanged. It sends each #...# through
 * ParseJetDateLiteral, which reads the date with parseDatePart and the time with parseTimePart,
 * and writes the result with DateToDbText. A TOP count is held for each parenthesis depth until
 * that query ends. Errors throw DbError, which carries the whole statement. DbTextToDateParts
 * keeps the last day it read in thread_local state, so repeated days are not parsed again.
 */
#include "platform/core/JetSql.h"

#include "platform/core/Database.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace {

// Only a letter or underscore can start a word, so a token that begins with a digit goes to the
// number branch of TranslateJetSql.
bool isWordStart(QChar c) {
    return c.isLetter() || c == u'_';
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Only ASCII digits count. Empty text is false, so an empty field between two separators fails.
bool isDigits(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// QChar::isLetter accepts any Unicode letter, but monthFromName still matches English names only.
bool isLetters(QStringView s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isLetter())
            return false;
    return true;
}

// English month names as Jet reads them: three-letter abbreviation or full name.
int monthFromName(QStringView s) {
    static const char* const names[] = {"january",   "february", "march",    "april",
                                        "may",       "june",     "july",     "august",
                                        "september", "october",  "november", "december"};
    // Matches the first three letters or the whole name, ignoring case: "dec" and "December" give
    // 12, while "Sept" matches neither and gives 0.
    if (s.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m) {
        const QString full = QString::fromLatin1(names[m]);
        if (s.compare(QStringView(full).left(3), Qt::CaseInsensitive) == 0 ||
            s.compare(full, Qt::CaseInsensitive) == 0)
            return m + 1;
    }
    return 0;
}

// A number of up to two digits is passed through unchecked ("13" gives 13), because QDate rejects
// it later. "012" gives 0, which parseDatePart rejects.
int monthField(QStringView s) {
    if (isDigits(s))
        return s.size() <= 2 ? s.toInt() : 0;
    if (isLetters(s))
        return monthFromName(s);
    return 0;
}

int dayField(QStringView s) {
    return isDigits(s) && s.size() <= 2 ? s.toInt() : 0;
}

// Two-digit years fall in 1930-2029, as Jet reads them.
int yearField(QStringView s) {
    if (!isDigits(s))
        return -1;
    if (s.size() == 4)
        return s.toInt();
    // "5" gives 2005, "29" gives 2029 and "30" gives 1930. Three digits give -1.
    if (s.size() <= 2) {
        const int y = s.toInt();
        return y < 30 ? 2000 + y : 1900 + y;
    }
    return -1;
}

bool parseDatePart(QStringView s, QDate* out) {
    // A single slash anywhere makes '/' the separator, so "2004-3/5" splits into two parts and
    // fails.
    const QChar sep = s.contains(u'/') ? u'/' : u'-';
    const auto parts = s.split(sep);
    if (parts.size() != 3)
        return false;
    int y = -1, m = 0, d = 0;
    // Year first needs exactly four digits: "2004-3-5" gives 5 March 2004.
    if (isDigits(parts[0]) && parts[0].size() == 4) {
        y = parts[0].toInt();
        m = monthField(parts[1]);
        d = dayField(parts[2]);
    } else if (isLetters(parts[1])) {
        d = dayField(parts[0]);
        m = monthFromName(parts[1]);
        y = yearField(parts[2]);
    } else if (isLetters(parts[0])) {
        m = monthFromName(parts[0]);
        d = dayField(parts[1]);
        y = yearField(parts[2]);
    } else {
        // Numbers only: month first, the US order Jet always used.
        m = monthField(parts[0]);
        d = dayField(parts[1]);
        y = yearField(parts[2]);
    }
    // A year of -1 or below 100 fails, and so does a month or day of 0 (an unreadable field).
    // QDate then rejects month 13 or 30 February.
    if (y < 100 || m < 1 || d < 1)
        return false;
    const QDate date(y, m, d);
    if (!date.isValid())
        return false;
    *out = date;
    return true;
}

// H:MM, H:MM:SS, each optionally with AM/PM (with or without a blank before it).
bool parseTimePart(QStringView s, QTime* out) {
    int i = 0;
    const int n = s.size();
    int fields[3] = {0, 0, 0};
    int count = 0;
    // Reads up to three colon-separated fields and stops at the first character after a field that
    // is not a colon.
    while (count < 3) {
        const int start = i;
        while (i < n && s[i] >= u'0' && s[i] <= u'9')
            ++i;
        // An empty field or one of three digits ("123:00") is not a time.
        if (i == start || i - start > 2)
            return false;
        fields[count++] = s.mid(start, i - start).toInt();
        if (i < n && s[i] == u':')
            ++i;
        else
            break;
    }
    // An hour alone ("11 PM") is not a time.
    if (count < 2)
        return false;
    while (i < n && s[i].isSpace())
        ++i;
    int hour = fields[0];
    const QStringView suffix = s.mid(i);
    if (!suffix.isEmpty()) {
        const bool am = suffix.compare(u"AM", Qt::CaseInsensitive) == 0;
        const bool pm = suffix.compare(u"PM", Qt::CaseInsensitive) == 0;
        if ((!am && !pm) || hour > 12)
            return false;
        // "12:30 AM" becomes 0:30. "12:30 PM" becomes 0 plus 12, which is 12:30, and "11:59 PM"
        // becomes 23:59.
        if (hour == 12)
            hour = 0;
        if (pm)
            hour += 12;
    }
    // Without a suffix the hour is read on the 24-hour clock.
    if (hour > 23 || fields[1] > 59 || fields[2] > 59)
        return false;
    *out = QTime(hour, fields[1], fields[2]);
    return true;
}

[[noreturn]] void throwSqlError(const QString& message, const QString& sql) {
    throw DbError(SQLITE_ERROR, message, sql);
}

// Reads two characters as a two-digit number without checking them, so callers test them with
// allDigits first.
int digitsAt(const char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// The unsigned subtraction wraps characters below '0' to large values, so one comparison checks
// both bounds.
bool allDigits(const char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (unsigned(p[i] - '0') > 9)
            return false;
    return true;
}

// The date of a function argument: the stored text, the text of a literal, or
// a day number counted from 30 December 1899 (the old serial date).
bool argumentDate(sqlite3_value* v, QDate* out) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int length = sqlite3_value_bytes(v);
        QDateTime dt;
        // The stored form is tried before the literal form because it is the cheaper one to read.
        if (DbTextToDate(text, length, &dt) ||
            ParseJetDateLiteral(QString::fromUtf8(text, length), &dt)) {
            *out = dt.date();
            return true;
        }
        return false;
    }
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const double serial = sqlite3_value_double(v);
        if (serial < -657434 || serial > 2958465) // years 100 to 9999
            return false;
        *out = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(serial)));
        return true;
    }
    default:
        return false;
    }
}

enum class DatePart { Year, Month, Day };

// SQL NULL gives NULL. The part to return comes from the user data that RegisterJetFunctions
// stored as a pointer-sized integer.
void jetDatePart(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    QDate date;
    if (!argumentDate(argv[0], &date)) {
        sqlite3_result_error(context, "Data type mismatch in criteria expression.", -1);
        return;
    }
    switch (static_cast<DatePart>(reinterpret_cast<intptr_t>(sqlite3_user_data(context)))) {
    case DatePart::Year:
        sqlite3_result_int(context, date.year());
        break;
    case DatePart::Month:
        sqlite3_result_int(context, date.month());
        break;
    case DatePart::Day:
        sqlite3_result_int(context, date.day());
        break;
    }
}

} // namespace

bool ParseJetDateLiteral(QStringView text, QDateTime* out) {
    const QStringView s = text.trimmed();
    if (s.isEmpty())
        return false;
    // The time begins with the word holding the first colon.
    QStringView datePart = s;
    QStringView timePart;
    // "2004-3-5 11:59 PM" splits at the blank before "11:59". "11:59" alone leaves datePart empty.
    const qsizetype colon = s.indexOf(u':');
    if (colon >= 0) {
        qsizetype blank = colon;
        while (blank > 0 && !s[blank - 1].isSpace())
            --blank;
        datePart = s.left(blank).trimmed();
        timePart = s.mid(blank);
    }
    QDate date(1899, 12, 30); // a time alone is a time on Jet's day zero
    // An empty date part keeps day zero, so a time alone is still accepted.
    if (!datePart.isEmpty() && !parseDatePart(datePart, &date))
        return false;
    QTime time(0, 0);
    if (!timePart.isEmpty() && !parseTimePart(timePart, &time))
        return false;
    *out = MakeDate(date, time);
    return true;
}

QByteArray DateToDbText(const QDateTime& date) {
    if (!date.isValid())
        return QByteArray();
    const QDate d = date.date();
    const QTime t = date.time();
    // The width of the text depends on a four-digit year, which keeps the stored text sorting in
    // date order. Any other year gives an empty array.
    if (d.year() < 1 || d.year() > 9999)
        return QByteArray();
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(),
                  d.day(), t.hour(), t.minute(), t.second());
    // The buffer holds the 19 characters and the terminator, and only the 19 characters are
    // returned.
    return QByteArray(buffer, 19);
}

bool DbTextToDate(const char* p, int length, QDateTime* out) {
    QDate date;
    QTime time;
    if (!DbTextToDateParts(p, length, &date, &time))
        return false;
    *out = MakeDate(date, time);
    return true;
}

namespace {

// The hour, minute and second after a stored date's day (0 for a bare day);
// false when the text is not a stored date of that length or its time is not
// a valid time of day.
bool DbTextTimeOfDay(const char* p, int length, int* hour, int* minute, int* second) {
    // Accepts 10 bytes (a day), 16 (with HH:MM) or 19 (with seconds). Any other length fails
    // before a byte is read.
    if (!p || (length != 10 && length != 16 && length != 19))
        return false;
    *hour = *minute = *second = 0;
    if (length > 10) {
        // A blank or a 'T' may separate the day from the time.
        if ((p[10] != ' ' && p[10] != 'T') || !allDigits(p + 11, 2) || p[13] != ':' ||
            !allDigits(p + 14, 2))
            return false;
        *hour = digitsAt(p + 11);
        *minute = digitsAt(p + 14);
        if (length == 19) {
            if (p[16] != ':' || !allDigits(p + 17, 2))
                return false;
            *second = digitsAt(p + 17);
        }
    }
    return *hour <= 23 && *minute <= 59 && *second <= 59;
}

} // namespace

bool DbTextToDateParts(const char* p, int length, QDate* day, QTime* time) {
    int hour = 0, minute = 0, second = 0;
    // The time is checked first, so a hit in the day cache below still returns only text with a
    // valid time.
    if (!DbTextTimeOfDay(p, length, &hour, &minute, &second))
        return false;
    *time = QTime::fromMSecsSinceStartOfDay(((hour * 60 + minute) * 60 + second) * 1000);
    // Rows in date order meet a day many times in a row: its date is made
    // once, from the first of them.
    thread_local char lastText[10] = {};
    thread_local QDate lastDay;
    // The cache is used only after a day has been read. Since the length is at least 10, comparing
    // 10 bytes stays within the text. A hit skips the digit checks because the same bytes already
    // passed them.
    if (lastDay.isValid() && std::memcmp(p, lastText, sizeof lastText) == 0) {
        *day = lastDay;
        return true;
    }
    if (!allDigits(p, 4) || p[4] != '-' || !allDigits(p + 5, 2) || p[7] != '-' ||
        !allDigits(p + 8, 2))
        return false;
    // "2026" is read as two halves: 20*100+26.
    const int year = digitsAt(p) * 100 + digitsAt(p + 2);
    *day = QDate(year, digitsAt(p + 5), digitsAt(p + 8));
    if (!day->isValid())
        return false;
    std::memcpy(lastText, p, sizeof lastText);
    lastDay = *day;
    return true;
}

QString TranslateJetSql(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    // A TOP found at a parenthesis depth becomes a LIMIT where that
    // (sub)query ends: at its closing parenthesis, a ";" or the end.
    std::vector<QString> pendingLimit(1);
    int depth = 0;
    bool afterSelect = false; // SELECT [DISTINCT|ALL] was the last thing read
    bool afterDot = false;    // a name after "." is a column, never a keyword

    auto flushLimit = [&](int level) {
        if (pendingLimit[level].isEmpty())
            return;
        // Trailing blanks are trimmed so that "SELECT TOP 5 a FROM t " ends as "SELECT a FROM t
        // LIMIT 5".
        while (!out.isEmpty() && out.back().isSpace())
            out.chop(1);
        out += QStringLiteral(" LIMIT ") + pendingLimit[level];
        pendingLimit[level].clear();
    };

    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"' || c == u'`') {
            // Quoted text or name, a doubled quote standing for itself.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // When there is no closing quote, everything up to the end is copied, and min keeps j
            // within the text.
            j = std::min(j + 1, n);
            out += QStringView(sql).mid(i, j - i);
            i = j;
            afterSelect = afterDot = false;
            continue;
        }
        // The first ']' closes the name, because brackets have no escape.
        if (c == u'[') {
            const qsizetype close = sql.indexOf(u']', i + 1);
            const qsizetype j = close < 0 ? n : close + 1;
            out += QStringView(sql).mid(i, j - i);
            i = j;
            afterSelect = afterDot = false;
            continue;
        }
        if (c == u'#') {
            const qsizetype close = sql.indexOf(u'#', i + 1);
            if (close < 0)
                throwSqlError(QStringLiteral("Date literal without its closing #: %1")
                                  .arg(QStringView(sql).mid(i)),
                              sql);
            QDateTime date;
            const QStringView literal = QStringView(sql).mid(i + 1, close - i - 1);
            if (!ParseJetDateLiteral(literal, &date))
                throwSqlError(QStringLiteral("Unreadable date literal #%1#").arg(literal), sql);
            // #12/31/2004# becomes '2004-12-31 00:00:00'.
            out += u'\'';
            out += QString::fromLatin1(DateToDbText(date));
            out += u'\'';
            i = close + 1;
            afterSelect = afterDot = false;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            out += QStringLiteral("- ");
            // Only one character is consumed, so the second minus is read on the next pass: "5--3"
            // becomes "5- -3".
            ++i;
            afterSelect = afterDot = false;
            continue;
        }
        if (c.isDigit()) {
            qsizetype j = i + 1;
            // Letters and dots stay inside the number token, so "2.5" passes whole and the "True"
            // in "1True" is not rewritten.
            while (j < n && (isWordChar(sql[j]) || sql[j] == u'.'))
                ++j;
            out += QStringView(sql).mid(i, j - i);
            i = j;
            afterSelect = afterDot = false;
            continue;
        }
        if (isWordStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(sql[j]))
                ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            auto is = [&](const char16_t* keyword) {
                return word.compare(QStringView(keyword), Qt::CaseInsensitive) == 0;
            };
            // "t.Top" or "t.True" stays as a column name. afterDot survives blanks, so "t. Top"
            // does too.
            if (afterDot) {
                out += word;
                afterSelect = afterDot = false;
            } else if (is(u"SELECT")) {
                out += word;
                afterSelect = true;
            } else if (afterSelect && (is(u"DISTINCT") || is(u"ALL"))) {
                out += word;
            } else if (afterSelect && is(u"TOP")) {
                qsizetype k = j;
                while (k < n && sql[k].isSpace())
                    ++k;
                const qsizetype digits = k;
                while (k < n && sql[k].isDigit())
                    ++k;
                // "TOP x" and "TOP 5x" are rejected. Without this check, "5x" would become a
                // LIMIT.
                if (k == digits || (k < n && isWordChar(sql[k])))
                    throwSqlError(QStringLiteral("TOP must be followed by a whole number"), sql);
                const QString count = sql.mid(digits, k - digits);
                while (k < n && sql[k].isSpace())
                    ++k;
                qsizetype w = k;
                while (w < n && isWordChar(sql[w]))
                    ++w;
                if (QStringView(sql).mid(k, w - k).compare(u"PERCENT", Qt::CaseInsensitive) == 0)
                    throwSqlError(QStringLiteral("TOP ... PERCENT is not supported"), sql);
                if (!pendingLimit[depth].isEmpty())
                    throwSqlError(QStringLiteral("More than one TOP in one query"), sql);
                pendingLimit[depth] = count;
                afterSelect = false;
                // Resuming at k drops the TOP, its count and the blanks after it from the output.
                j = k;
            } else if (is(u"TRUE")) {
                out += u'1';
                afterSelect = false;
            } else if (is(u"FALSE")) {
                out += u'0';
                afterSelect = false;
            } else {
                out += word;
                afterSelect = false;
            }
            i = j;
            continue;
        }
        // Blanks leave afterSelect and afterDot as they are, so "SELECT   TOP 5" is still
        // recognized.
        if (c.isSpace()) {
            out += c;
            ++i;
            continue;
        }
        if (c == u'(') {
            ++depth;
            if (pendingLimit.size() <= size_t(depth))
                pendingLimit.emplace_back();
            // Clears the slot so that each subquery starts with no LIMIT of its own.
            pendingLimit[depth].clear();
        } else if (c == u')') {
            // An unmatched ')' at depth 0 is copied without flushing anything.
            if (depth > 0) {
                flushLimit(depth);
                --depth;
            }
        } else if (c == u';') {
            flushLimit(depth);
        }
        out += c;
        afterSelect = false;
        afterDot = c == u'.';
        ++i;
    }
    // With unclosed parentheses the innermost LIMIT is written first, so it lands before the outer
    // one.
    for (int level = depth; level >= 0; --level)
        flushLimit(level);
    return out;
}

void RegisterJetFunctions(sqlite3* db) {
    struct Function {
        const char* name;
        DatePart part;
    };
    static const Function functions[] = {
        {"year", DatePart::Year}, {"month", DatePart::Month}, {"day", DatePart::Day}};
    for (const Function& f : functions) {
        // Each function takes one argument and is marked deterministic. A registration failure
        // throws DbError with the message from the connection.
        const int rc =
            sqlite3_create_function_v2(db, f.name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                       reinterpret_cast<void*>(static_cast<intptr_t>(f.part)),
                                       jetDatePart, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw DbError(rc, QString::fromUtf8(sqlite3_errmsg(db)));
    }
}
