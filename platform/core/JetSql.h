#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <cstring>

struct sqlite3;

// The handlers write their SQL the way Jet took it. TranslateJetSql turns
// that text into SQLite's dialect; text inside '...' literals, "..." and
// [...] names is left exactly as written:
//  - #...# date literals become the stored date text 'YYYY-MM-DD HH:MM:SS'
//    (forms: #2004-3-5#, #2004-3-5 23:59#, #2004-3-5 11:59 PM#,
//    #1-Dec-2026 00:00#, #12/31/2004# month first); an unreadable literal
//    throws DbError rather than reaching the database as something else;
//  - SELECT [DISTINCT] TOP n ... becomes SELECT [DISTINCT] ... LIMIT n;
//  - the words True and False become 1 and 0;
//  - "--" is Jet's minus of a negative number, not a comment: it becomes "- -".
QString TranslateJetSql(const QString& sql);

// Registers the Jet functions the SQL calls (month, year, day) on a connection.
void RegisterJetFunctions(sqlite3* db);

// Dates are stored as text 'YYYY-MM-DD HH:MM:SS', which sorts and compares
// in date order.
QByteArray DateToDbText(const QDateTime& date);
// Reads the stored form (a bare 'YYYY-MM-DD' counts as midnight); false when
// the text is not a valid date.
bool DbTextToDate(const char* text, int length, QDateTime* out);
// The same, as its day and time of day, for a reader that needs no QDateTime.
bool DbTextToDateParts(const char* text, int length, QDate* day, QTime* time);
// Whether `text` is a valid stored date on the day `sameDayAs` begins with
// (the first 10 bytes of a text DbTextToDateParts read): only its time of day
// is checked, for a reader meeting the same day again. Inline and without a
// branch per byte: a list meets a day once a row.
inline bool DbTextOnDay(const char* text, int length, const char* sameDayAs) {
    if (!text || (length != 10 && length != 16 && length != 19) ||
        std::memcmp(text, sameDayAs, 10) != 0)
        return false;
    if (length == 10)
        return true;
    // " HH:MM" or "THH:MM", then ":SS" for the full length; the time read as
    // text compares as its numbers do once every place holds a digit.
    const auto* t = reinterpret_cast<const unsigned char*>(text) + 10;
    const auto digit = [](unsigned char c, unsigned char most) {
        return unsigned(c - '0') <= unsigned(most - '0');
    };
    const bool hour = digit(t[1], '2') & digit(t[2], '9') & ((t[1] < '2') | (t[2] <= '3'));
    const bool upToMinute = ((t[0] == ' ') | (t[0] == 'T')) & hour & (t[3] == ':') &
                            digit(t[4], '5') & digit(t[5], '9');
    return upToMinute && (length == 16 || ((t[6] == ':') & digit(t[7], '5') & digit(t[8], '9')));
}
// Reads the inside of a #...# literal; false when it is not a date.
bool ParseJetDateLiteral(QStringView text, QDateTime* out);
