#pragma once

#include "platform/core/ByteAppender.h"
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

// The classic conversion functions, following the current locale profile
// (CurrentLocale()). Failures throw TypeMismatch with the classic message:
// "Invalid use of Null" for Null, "Type mismatch" for a value that cannot be
// read, "Overflow" for a value outside the target's range.

// Text of a value: Empty -> "", Booleans "True"/"False", numbers with the
// locale's decimal separator and no grouping (doubles to 15 significant
// digits, then "1E+15" / "1E-05" outside 1E-4 .. 1E15), money with up to four
// decimals, dates in the short-date picture plus " " and the long-time picture
// when the time is not midnight, a time alone on 30 December 1899 (day zero).
QString CStr(const Variant& value);
// Booleans; numbers: non-zero is True; text "True"/"False" in any case or a number.
bool CBool(const Variant& value);
// Empty -> 0, True -> -1, dates as day serials (days since 30 December 1899).
double CDbl(const Variant& value);
// Money, four decimals, ties to even; text is read exactly, without a double.
Currency CCur(const Variant& value);
// Whole numbers, ties to even: CLng(2.5) = 2, CLng(3.5) = 4. CLng covers 64 bits
// (our Long columns); CInt throws "Overflow" outside -32768 .. 32767.
std::int64_t CLng(const Variant& value);
int CInt(const Variant& value);
// Dates: text in the short-date order or ISO (yyyy-mm-dd), month names, an
// optional time (h:mm[:ss] with AM/PM designators); numbers as day serials.
QDateTime CDate(const Variant& value);

// Whether CDbl would succeed. Text is a number in the locale: surrounding
// blanks, a leading or trailing sign or brackets for a negative, the currency
// symbol before or after, group separators between groups of three digits
// before the decimal separator (as the locale writes them), one decimal
// separator and an exponent ("1e3", "2.5E-2"). "", blanks only, "abc", "12abc"
// and Null are not numeric; Empty is (it reads as 0). Dates are not numeric.
bool IsNumeric(const Variant& value);
// Whether CDate would succeed.
bool IsDate(const Variant& value);

// The old Val: blanks, tabs and line feeds are ignored, then an optional sign,
// digits with '.' as the only decimal point and an optional exponent ("E" or
// "D"), or "&H"/"&O" hexadecimal/octal; reading stops at the first character
// that cannot continue the number. "" and text without a leading number give
// 0. Never throws; a number beyond the double range gives +/-infinity.
double Val(const QString& text);

// Locale number parsing for code that refuses bad input with its own message.
// Return false (and leave *out alone) when the text is not numeric or out of range.
bool TryParseLocaleNumber(const QString& text, double* out);
// Exact: the decimal text is rounded to four places ties to even without
// passing through a double ("0.00015" -> 0.0002).
bool TryParseLocaleCurrency(const QString& text, Currency* out);
bool TryParseLocaleDate(const QString& text, QDateTime* out);

// The one check of a box that reads text which is no number as 0 (or its
// default): a text that would be a number but for its points and commas
// ("2,5" or "1.234,50" where the locale writes 1,234.50; "12.50" where it
// writes 12,50) was meant as a number and is refused rather than read as 0.
// Gives the message naming `box`, the text and how the locale writes a
// number; nothing for a number, and nothing for other text (words), which
// the box treats as it always has.
std::optional<QString> MisplacedSeparatorRefusal(const QString& box, const QString& text);

// Day serials as the database engine and the classic Date type count them:
// whole days since 30 December 1899, the fraction the time of day (for days
// before that, the fraction still runs forward: -1.25 is 29 December 1899 06:00).
double DateToSerial(const QDateTime& date);
// Throws TypeMismatch "Overflow" outside the years 100 .. 9999.
QDateTime SerialToDate(double serial);

// Classic Format. Named formats (any letter case): "General Number", "Currency",
// "Fixed", "Standard", "Percent", "Scientific", "Yes/No", "True/False",
// "On/Off", "General Date", "Long Date", "Medium Date", "Short Date",
// "Long Time", "Medium Time", "Short Time".
// Number patterns: 0 # . , % E+ E- with up to four ";" sections (positive;
// negative; zero; Null), literal text in "double quotes" or after "\", other
// characters copied. Date patterns: d dd ddd dddd ddddd dddddd, m mm mmm mmmm
// (m/mm next to h or s is the minute), n nn, h hh, s ss, yy yyyy, y (day of
// year), w, ww, q, c, ttttt, AM/PM am/pm A/P a/p and AMPM (the locale's
// designators); "/" and ":" print the locale's date and time separators,
// as classic Format does, so "d/MM/yyyy" follows the user's settings.
// Rounding for display is half away from zero (0.125 with "0.00" -> "0.13";
// money and text are rounded from their exact decimals, doubles from their 15
// significant digits). A negative number that rounds to zero loses its sign.
// Text that is a number (or, for a date pattern, a date) is formatted as one;
// other text comes back unchanged. Null gives "" (or the fourth section).
// An empty pattern gives CStr.
QString Format(const Variant& value, const QString& pattern = QString());

// The locale's currency format with `digits` decimals (-1: the locale's).
// Null or text that is not a number throws TypeMismatch.
QString FormatCurrency(const Variant& value, int digits = -1);

// The amount a currency-formatted text shows: rounded to the locale's currency
// decimals, halves away from zero, as FormatCurrency rounds for display. Sums
// of such values equal the sum of what the user reads.
Currency CurrencyAsShown(Currency value);
// Grouped number with `digits` decimals (-1: the locale's) and the locale's
// negative form. Same failures as FormatCurrency.
QString FormatNumber(const Variant& value, int digits = -1);

// Formats a date with a picture in the Windows form (the locale profile's
// pictures: "M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm:ss tt"), where M is the
// month, m the minute, H a 24-hour and h a 12-hour hour, tt the designator,
// and "/" and ":" are plain characters.
QString FormatPicture(const QDateTime& date, const QString& picture);

// CStr of the date `date` at `time`, as UTF-8, appended to `out`: for
// writing many dates without a text or a QDateTime of each. A day's date
// part is made once.
void AppendDateUtf8(ByteAppender& out, const QDate& date, const QTime& time);
// Format of that day and time with "Short Date", as UTF-8, valid until the
// next call on this thread: a day's text is made once, as for AppendDateUtf8.
// `wholeDay`, when given, tells whether every time of that day gives the
// same text (the locale's picture shows no time).
QByteArrayView ShortDateUtf8(const QDate& date, const QTime& time, bool* wholeDay = nullptr);
// Appends the time of day `second` seconds after midnight (0 to 86,399) as
// CStr writes it after a date's day, space included, as UTF-8: for writing
// many dates, the text of each minute made once per locale. False (nothing
// appended) when the locale's long-time picture shows more than a time of day
// or seconds twice. Else CStr of a date on a day other than 12/30/1899 for
// which ShortDateUtf8 gives a whole day's text is that text, then this one
// unless the time is midnight.
bool AppendDateTimeUtf8(ByteAppender& out, int second);
