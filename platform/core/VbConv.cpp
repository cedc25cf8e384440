/*
 * Converts script values (Variant) to text, numbers, Currency and dates under the current
 * LocaleProfile, and formats them through named formats, number patterns and date patterns.
 * Numbers become exact Decimal digit strings with a power of ten: parseLocaleDecimal reads them,
 * roundDecimal rounds them, and they are then laid out as text or turned into a double or a scaled
 * 64-bit integer. Date text is split into tokens and read in the locale's field order. Dates are
 * written through CompiledPicture objects, which are kept per thread and remade when the locale
 * serial changes. CBool, CDbl, CCur, CLng, CInt and CDate throw TypeMismatch on Null, bad text or
 * overflow, while the Try* functions return false instead.
 */
#include "platform/core/VbConv.h"

#include "platform/core/LocaleProfile.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// All three errors use the one TypeMismatch type and differ only in message, so dateOfVariant can
// catch TypeMismatch to turn an out-of-range serial into a plain false.
[[noreturn]] void throwMismatch() {
    throw TypeMismatch(QStringLiteral("Type mismatch"));
}
[[noreturn]] void throwNull() {
    throw TypeMismatch(QStringLiteral("Invalid use of Null"));
}
[[noreturn]] void throwOverflow() {
    throw TypeMismatch(QStringLiteral("Overflow"));
}

// Only ASCII 0 to 9 count, because callers turn the code unit straight into a value by subtracting
// '0'.
bool isAsciiDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// An empty token never matches, so a locale field left empty is never taken as a zero-length match
// at every position.
bool matchAt(const QString& s, int i, const QString& token) {
    return !token.isEmpty() && QStringView(s).mid(i).startsWith(token);
}

// ---------------------------------------------------------------------------
// Exact decimals: every number is brought to digits and a power of ten before
// it is rounded or laid out, so money and typed text never pass through a
// binary fraction.

struct Decimal {
    // normalize clears this for zero, so there is no negative zero.
    bool negative = false;
    std::string digits; // no leading or trailing zeros; empty for zero
    int exponent = 0;   // value = digits x 10^exponent

    // This relies on normalize having stripped leading zeros; a digits string such as "000" would
    // not count as zero.
    bool isZero() const { return digits.empty(); }
    // Power of ten of the leading digit: 0 for 1..9, -1 for 0.1..0.9.
    int magnitude() const { return int(digits.size()) - 1 + exponent; }

    // Strips leading zeros, then moves trailing zeros into the exponent so each value has one
    // form: digits "12300" with exponent -4 (1.23) becomes "123" with exponent -2. Zero is reset
    // to exponent 0 and positive.
    void normalize() {
        std::size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        digits.erase(0, lead);
        std::size_t end = digits.size();
        while (end > 0 && digits[end - 1] == '0')
            --end;
        // Each trailing zero dropped multiplies what remains by ten, so the exponent grows by one
        // per zero.
        exponent += int(digits.size() - end);
        digits.resize(end);
        if (digits.empty()) {
            exponent = 0;
            negative = false;
        }
    }
};

// Adds one to a decimal digit string with carry: "129" becomes "130" and "999" becomes "1000". An
// empty string becomes "1", which roundDecimal relies on when no kept digits remain and the value
// rounds up.
void incrementDigits(std::string& digits) {
    for (std::size_t k = digits.size(); k > 0; --k) {
        if (digits[k - 1] != '9') {
            ++digits[k - 1];
            return;
        }
        digits[k - 1] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Rounds to `places` decimals (negative places round to tens, hundreds...).
// Storage rounds ties to even; display rounds them away from zero.
enum class Ties { ToEven, AwayFromZero };

// drop is how many trailing digits lie below the kept place 10^-places. Example: 1.2345 (digits
// 12345, exponent -4) to 2 places gives drop 2, kept "123" and first 4, so no rounding, leaving
// 1.23. For 0.6 to 0 places, kept is empty and first is 6, so it rounds up to 1. For 0.06 to 0
// places, drop exceeds the digit count and the value rounds to zero.
void roundDecimal(Decimal& d, int places, Ties ties) {
    if (d.isZero())
        return;
    // long keeps the subtraction from overflowing int for extreme places or exponents.
    const long drop = long(-places) - d.exponent;
    // Nothing lies below the requested place, so the value is already exact.
    if (drop <= 0)
        return;
    const long size = long(d.digits.size());
    std::string kept;
    int first = 0;
    bool rest = false;
    if (drop <= size) {
        kept = d.digits.substr(0, std::size_t(size - drop));
        first = d.digits[std::size_t(size - drop)] - '0';
        for (long k = size - drop + 1; k < size && !rest; ++k)
            rest = d.digits[std::size_t(k)] != '0';
    } else {
        rest = true; // every digit lies below the first dropped place
    }
    // Ties to even: 2.5 to 0 places has kept "2", first 5, no rest and an even last digit, so it
    // stays 2, while 3.5 becomes 4. An empty kept part counts as even, so 0.5 becomes 0 but 0.51
    // becomes 1.
    bool up;
    if (ties == Ties::AwayFromZero)
        up = first >= 5;
    else
        up = first > 5 || (first == 5 && (rest || (!kept.empty() && (kept.back() - '0') % 2 == 1)));
    // The kept digits now sit at the place 10^-places. normalize then folds in any zeros a carry
    // made, so "99" plus one gives "100", which becomes "1" with the exponent raised by two.
    d.digits = kept;
    d.exponent = -places;
    if (up)
        incrementDigits(d.digits);
    d.normalize();
}

// The magnitude is taken in unsigned arithmetic, so the int64 minimum, whose negation does not fit
// in int64, converts correctly. Zero's "0" becomes empty digits through normalize.
Decimal decimalFromInt(std::int64_t n) {
    Decimal d;
    d.negative = n < 0;
    const std::uint64_t a = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n);
    d.digits = std::to_string(a);
    d.normalize();
    return d;
}

// The raw integer is read as ten-thousandths (exponent -4), matching decimalToScaled(d, 4) in
// CCur: raw 12345 is 1.2345.
Decimal decimalFromCurrency(Currency c) {
    Decimal d;
    d.negative = c.raw() < 0;
    const std::uint64_t a = c.raw() < 0 ? 0 - std::uint64_t(c.raw()) : std::uint64_t(c.raw());
    d.digits = std::to_string(a);
    d.exponent = -4;
    d.normalize();
    return d;
}

// A double holds 15 significant decimal digits the way the classic runtime
// shows it: 0.1 is 0.1, not 0.1000000000000000055.
Decimal decimalFromDouble(double v) {
    // to_chars in scientific form with precision 14 gives one digit, a point, fourteen more digits
    // and the exponent, that is 15 significant digits. For 0.1 this gives digits "100000000000000"
    // with exponent -1 - 14 = -15, which normalize turns into "1" with exponent -1.
    Decimal d;
    // Zero, infinities and NaN all give the zero Decimal. numberOfVariant rejects non-finite
    // doubles before calling, and CStr shows them through QString::number instead.
    if (v == 0 || !std::isfinite(v))
        return d;
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    const std::string s(buf, res.ptr); // d.dddddddddddddde+XX
    const std::size_t e = s.find('e');
    d.digits = s.substr(0, 1) + s.substr(2, e - 2);
    d.exponent = std::stoi(s.substr(e + 1)) - 14;
    d.negative = v < 0;
    d.normalize();
    return d;
}

// Builds a digits-e-exponent string and lets from_chars round it once to the nearest double.
// Magnitudes above 310 fail as overflow before parsing, and magnitudes below -340 give 0 without
// parsing. If from_chars reports out of range, that is overflow for a large value and underflow to
// 0 for a small one.
bool decimalToDouble(const Decimal& d, double* out) {
    if (d.isZero()) {
        *out = 0;
        return true;
    }
    if (d.magnitude() > 310)
        return false;
    if (d.magnitude() < -340) {
        *out = 0;
        return true;
    }
    const std::string s = d.digits + "e" + std::to_string(d.exponent);
    double v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        if (d.magnitude() > 0)
            return false;
        v = 0;
    } else if (res.ec != std::errc()) {
        return false;
    }
    *out = d.negative ? -v : v;
    return true;
}

// The value times 10^places, rounded ties to even, as a 64-bit number.
bool decimalToScaled(Decimal d, int places, std::int64_t* out) {
    // Example: 12.34567 to 4 places rounds to 12.3457 (digits "123457", exponent -4), shift 0,
    // giving 123457. For 1.5, the digits are "15" with exponent -1, shift 3, giving 15000.
    roundDecimal(d, places, Ties::ToEven);
    if (d.isZero()) {
        *out = 0;
        return true;
    }
    const int shift = d.exponent + places; // not negative after rounding
    // More than 19 decimal digits cannot fit in int64. Nineteen digits may still exceed it, and
    // the 128-bit check below catches that case.
    if (int(d.digits.size()) + shift > 19)
        return false;
    // __int128 holds any value below 10^19 without overflow, so the range test against int64 is
    // exact, including int64's minimum, which has no positive counterpart.
    __int128 v = 0;
    for (char c : d.digits)
        v = v * 10 + (c - '0');
    for (int k = 0; k < shift; ++k)
        v *= 10;
    if (d.negative)
        v = -v;
    if (v > std::numeric_limits<std::int64_t>::max() ||
        v < std::numeric_limits<std::int64_t>::min())
        return false;
    *out = static_cast<std::int64_t>(v);
    return true;
}

// Digits before the decimal point; "" below 1.
std::string intDigits(const Decimal& d) {
    // Example: digits "12345" with exponent -2 (123.45) give "123"; with exponent 2 they give
    // "1234500".
    if (d.isZero())
        return std::string();
    if (d.exponent >= 0)
        return d.digits + std::string(std::size_t(d.exponent), '0');
    const long n = long(d.digits.size()) + d.exponent;
    return n > 0 ? d.digits.substr(0, std::size_t(n)) : std::string();
}

// Digits after the decimal point, padded with zeros to at least `places`.
std::string fracDigits(const Decimal& d, int places) {
    // Example: digits "5" with exponent -3 (0.005) give "005", and with places 4 this is padded to
    // "0050". The text is never shortened, so callers round to places first.
    std::string f;
    if (!d.isZero() && d.exponent < 0) {
        const std::size_t nf = std::size_t(-d.exponent);
        const std::size_t size = d.digits.size();
        f = size >= nf ? d.digits.substr(size - nf) : std::string(nf - size, '0') + d.digits;
    }
    if (f.size() < std::size_t(std::max(places, 0)))
        f.resize(std::size_t(places), '0');
    return f;
}

// The digit strings hold only ASCII, so Latin-1 decoding is exact.
QString latin(const std::string& s) {
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// All digits, no grouping: "-1234.5678".
QString plainText(const Decimal& d, const LocaleProfile& loc) {
    // Used for Currency and Long values and for the fixed-form branch of generalText, with no
    // rounding here. For 0.25, intDigits is empty, so a "0" is put before the separator.
    if (d.isZero())
        return QStringLiteral("0");
    std::string i = intDigits(d);
    if (i.empty())
        i = "0";
    QString s = latin(i);
    const std::string f = fracDigits(d, 0);
    if (!f.empty())
        s += loc.decimalSeparator + latin(f);
    return d.negative ? u'-' + s : s;
}

// Fifteen significant digits in fixed form, or "1.5E+20" / "1E-05" outside
// 1E-4 .. 1E15, the way a double turns into text.
QString generalText(Decimal d, const LocaleProfile& loc) {
    // Rounds to 15 significant digits first: 1234.5 has magnitude 3, so 11 places. The form is
    // then chosen by the rounded magnitude, so a value that rounds up to 1E+15 is shown in
    // exponent form.
    if (!d.isZero())
        roundDecimal(d, 14 - d.magnitude(), Ties::AwayFromZero);
    if (d.isZero())
        return QStringLiteral("0");
    const int mag = d.magnitude();
    if (mag >= -4 && mag < 15)
        return plainText(d, loc);
    QString s = latin(d.digits.substr(0, 1));
    if (d.digits.size() > 1)
        s += loc.decimalSeparator + latin(d.digits.substr(1));
    s += mag < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
    // The exponent has at least two digits: 1E-05, 1.5E+20, 1E+100.
    s += QString::number(std::abs(mag)).rightJustified(2, u'0');
    return d.negative ? u'-' + s : s;
}

// ---------------------------------------------------------------------------
// Numbers typed in the locale.

bool parseLocaleDecimal(const QString& s, const LocaleProfile& loc, Decimal* out) {
    // Accepts a sign, one opening bracket and the currency symbol around the digits, the locale's
    // decimal separator, group separators between whole groups only, and an optional E exponent.
    // Blanks may lie between these parts but not among the digits. Brackets mean negative and must
    // be closed, and a sign and a bracket exclude each other. Example under a comma-group,
    // point-decimal locale: "(1,234.50)" gives digits 12345 with exponent -1, negative.
    const int n = int(s.size());
    int i = 0;
    bool sign = false, negative = false, paren = false, closed = false, symbol = false;
    auto skipBlanks = [&] {
        while (i < n && s[i].isSpace())
            ++i;
    };
    // The currency symbol may appear only once, before or after the digits. A second one ends the
    // number and makes the text fail.
    auto takeSymbol = [&] {
        if (!symbol && matchAt(s, i, loc.currencySymbol)) {
            symbol = true;
            i += int(loc.currencySymbol.size());
            return true;
        }
        return false;
    };
    // Before the digits: sign, bracket and currency symbol in any order.
    for (;;) {
        skipBlanks();
        // Text of only blanks, signs, brackets or a symbol has no digits and is no number, and so
        // is the empty string.
        if (i >= n)
            return false;
        const QChar c = s[i];
        if ((c == u'-' || c == u'+') && !sign && !paren) {
            sign = true;
            negative = c == u'-';
            ++i;
        } else if (c == u'(' && !paren && !sign) {
            paren = true;
            negative = true;
            ++i;
        } else if (!takeSymbol()) {
            break;
        }
    }
    std::string digits;
    int fracCount = 0;
    bool point = false;
    bool any = false;
    // A group separator stands only between whole groups, as the locale
    // writes them ("1,234.50", "1.234,50"): one to three digits before the
    // first, then exactly three after each. Anywhere else it is no number, so
    // that "2,5" typed under a point locale is never 25.
    const int groupSize = loc.groupingSize > 0 ? loc.groupingSize : 3;
    bool grouped = false;
    int run = 0; // digits since the start or the last group separator
    // True when no separator has been seen, or when the digits since the last one form a whole
    // group. This is checked at the decimal point and at the end of the digits.
    auto groupsWhole = [&] { return !grouped || run == groupSize; };
    while (i < n) {
        const QChar c = s[i];
        if (isAsciiDigit(c)) {
            digits += char(c.unicode());
            if (point)
                ++fracCount;
            else
                ++run;
            any = true;
            ++i;
        } else if (!point && matchAt(s, i, loc.decimalSeparator)) {
            if (!groupsWhole())
                return false;
            point = true;
            i += int(loc.decimalSeparator.size());
        } else if (!point && any && matchAt(s, i, loc.groupSeparator) &&
                   i + int(loc.groupSeparator.size()) < n &&
                   isAsciiDigit(s[i + int(loc.groupSeparator.size())])) {
            // A group separator counts only after a digit and before a digit. Example: "12,345"
            // passes (first run 2, then 3). "1234,567" fails because the first run is 4, and
            // "1,23,456" fails because the second run is 2.
            if (grouped ? run != groupSize : run > groupSize)
                return false;
            grouped = true;
            run = 0;
            i += int(loc.groupSeparator.size());
        } else {
            break;
        }
    }
    // "1,2345" fails here: the run after the last separator is 4, not a whole group, and without a
    // point the end of the digits is the last place to check.
    if (!any || (!point && !groupsWhole()))
        return false;
    // An E with no digits after it makes the whole text fail. The exponent stops growing once it
    // reaches 100000, so int(exp) below cannot overflow however many digits are typed.
    long exp = 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        int j = i + 1;
        bool expNegative = false;
        if (j < n && (s[j] == u'+' || s[j] == u'-')) {
            expNegative = s[j] == u'-';
            ++j;
        }
        const int start = j;
        while (j < n && isAsciiDigit(s[j])) {
            if (exp < 100000)
                exp = exp * 10 + (s[j].unicode() - '0');
            ++j;
        }
        if (j == start)
            return false;
        exp = expNegative ? -exp : exp;
        i = j;
    }
    // After the digits: trailing sign, closing bracket, currency symbol.
    for (;;) {
        skipBlanks();
        if (i >= n)
            break;
        const QChar c = s[i];
        if ((c == u'-' || c == u'+') && !sign && !paren) {
            sign = true;
            negative = c == u'-';
            ++i;
        } else if (c == u')' && paren && !closed) {
            closed = true;
            ++i;
        } else if (!takeSymbol()) {
            // Anything else after the number, such as letters or a second number, makes the text
            // no number.
            return false;
        }
    }
    // An opened bracket must be closed. A closing bracket without an opening one has already
    // failed in the loop above.
    if (paren != closed)
        return false;
    Decimal d;
    d.digits = digits;
    // Each fraction digit lowers the exponent by one: "12.5E3" gives digits 125 and exponent 3 - 1
    // = 2, that is 12500.
    d.exponent = int(exp) - fracCount;
    d.negative = negative;
    d.normalize();
    *out = d;
    return true;
}

// ---------------------------------------------------------------------------
// Dates.

const QDate kDayZero(1899, 12, 30);

// Milliseconds under one second are ignored, so 00:00:00.500 still counts as midnight and CStr
// shows no time for it.
bool isMidnight(const QTime& t) {
    // Hours, minutes and seconds all 0; an invalid time has none.
    return t.isValid() && t.msecsSinceStartOfDay() < 1000;
}

// The most bytes a picture's number takes.
constexpr int kMostNumberBytes = 12;

// A date picture in the Windows form read once into its fields, so that a
// date is written by appending them; the fields are the same for every
// locale, the names and designators are the current locale's when applied.
class CompiledPicture {
public:
    // The picture is parsed here and nowhere else. The fields and counters are fixed after
    // construction, and only the caches change later.
    explicit CompiledPicture(const QString& picture);

    // compiledPicture compares this text to find a kept picture.
    const QString& Picture() const { return m_picture; }
    // Appends the text in the picture of `date` at `time` to `out` (as
    // UTF-8 to a byte array, written straight into it). A picture without
    // hours, minutes, seconds or designators writes the same text for every
    // time of a day: that text is made once per day and locale and kept.
    void Append(QString& out, const QDate& date, const QTime& time);
    void Append(ByteAppender& out, const QDate& date, const QTime& time);
    // The same text as UTF-8, valid until the next call on this thread.
    QByteArrayView Utf8(const QDate& date, const QTime& time);
    // Whether the picture shows a time: else a day has one text.
    bool UsesTime() const { return m_usesTime; }
    // For a picture of a time alone, with seconds in one place at most:
    // appends a space and Append's text of the time `second` seconds after
    // midnight, the rest of its minute made once per locale. False (nothing
    // appended) for other pictures.
    bool AppendSpacedTime(ByteAppender& out, int second);

private:
    // Numbers (Day to Second) are written with one or two digits at least.
    enum class Kind : quint8 {
        // Text copied as it stands, from quotes or from characters that are not field letters.
        Literal,
        Day,
        Month,
        // y or yy: the year modulo 100.
        YearOfCentury,
        // h: 1 to 12.
        Hour12,
        // H: 0 to 23.
        Hour,
        Minute,
        Second,
        // Three y's or more: the year padded to four digits.
        Year4,
        DayAbbreviation,
        DayName,
        MonthAbbreviation,
        MonthName,
        // A single t: the designator's first character.
        DesignatorLetter,
        // tt or longer: the whole designator.
        Designator,
    };
    // One piece of the picture. literal is used only by Literal fields, and literalUtf8 is its
    // UTF-8, made once in the constructor so byte output needs no conversion.
    struct Field {
        Kind kind;
        // Set for a letter written twice or more (for h, H, m and s) or exactly twice (for d, M
        // and y), giving a leading zero below 10.
        bool twoDigits = false;
        QString literal;
        QByteArray literalUtf8;
    };

    // A whole day's text, kept in both forms so either Append overload can use it without
    // converting.
    struct DayText {
        QString text;
        QByteArray utf8;
    };

    // The one writer of a picture's fields, to a QString or as UTF-8 to a
    // byte array. With `secondAt`, the seconds are left out and where they go
    // (from where this text starts) is told.
    template <typename Text>
    void appendFields(Text& out, const QDate& date, const QTime& time,
                      qsizetype* secondAt = nullptr);
    // A designator ("AM" or "PM") and its first letter, as text and UTF-8.
    struct Designator {
        QString text;
        QString letter;
        QByteArray utf8;
        QByteArray letterUtf8;
    };
    // The current locale's designator for `hour` (-1, no time, takes AM's),
    // made once per locale: a list of times meets one picture on every row.
    const Designator& designatorFor(int hour);
    void add(Kind kind, const QString& literal = QString());
    // d, M and y send runs of three or more to names or Year4, but runs of h, H, m and s of any
    // length end here and show two digits.
    void addNumber(Kind kind, int run) { m_fields.push_back({kind, run > 1, {}, {}}); }
    const DayText& dayText(const QDate& date);

    // The source text, used as the cache key.
    QString m_picture;
    std::vector<Field> m_fields;
    // Set by any h, H, m, s or t letter. When it is clear, a date's text does not depend on its
    // time, so dayText can keep it.
    bool m_usesTime = false;
    // Only times of day, designators and literals.
    bool m_timeOnly = true;
    // Counted so appendFields fetches designators only for pictures that show one.
    int m_designatorFields = 0;
    // The designators of the locale whose serial is m_designatorsLocale;
    // none before they are first made.
    std::optional<quint64> m_designatorsLocale;
    Designator m_am, m_pm;
    // The day texts of a picture without time fields, by Julian day, for the
    // locale whose serial is m_daysLocale.
    QHash<qint64, DayText> m_days;
    // Compared with CurrentLocaleSerial on each dayText call; a change empties m_days.
    quint64 m_daysLocale = 0;
    // The day met last, valid until m_days next changes.
    const DayText* m_lastDay = nullptr;
    qint64 m_lastJulian = 0;
    // AppendSpacedTime's texts by minute of the day without their seconds,
    // for the locale whose serial is m_timesLocale: a look-up per second
    // would touch memory far apart for each time, these few fit in a cache.
    // A slot has room to copy a whole text's width from any place in it.
    static constexpr int kMinuteText = 15;
    // text holds twice kMinuteText so AppendSpacedTime can copy a fixed kMinuteText bytes from any
    // secondAt up to kMinuteText without reading past the slot.
    struct MinuteSlot {
        quint8 length = 0;   // of the text, plus 1; 0 for one not made yet
        qint8 secondAt = -1; // where the seconds go, -1 for none
        char text[2 * kMinuteText] = {};
    };
    // 1440 slots, one per minute of the day, emptied on first use and on a locale change.
    std::vector<MinuteSlot> m_minutes;
    // A slot records one place for the seconds, so AppendSpacedTime serves only pictures with at
    // most one seconds field.
    int m_secondFields = 0;
    // The width of the last seconds field; with a single field this is its own width.
    bool m_twoDigitSeconds = false;
    // The locale serial the slots in m_minutes were made for.
    quint64 m_timesLocale = 0;
};

// Adjacent literals merge into one field so appendFields appends them in one step. Empty literals,
// such as the one from a lone quote at the end of the picture, add nothing.
void CompiledPicture::add(Kind kind, const QString& literal) {
    if (kind == Kind::Literal) {
        if (literal.isEmpty())
            return;
        if (!m_fields.empty() && m_fields.back().kind == Kind::Literal) {
            m_fields.back().literal += literal;
            return;
        }
    }
    m_fields.push_back({kind, false, literal, {}});
}

// Walks the picture once, grouping runs of one letter: "dd/MM/yyyy" becomes Day (two digits),
// literal "/", Month (two digits), literal "/", Year4. Quoted text becomes a literal, and a
// doubled quote stands for one quote. The second loop makes each literal's UTF-8, counts seconds
// and designator fields, and clears m_timeOnly on any date field.
CompiledPicture::CompiledPicture(const QString& picture)
    : m_picture(picture) {
    const int n = int(picture.size());
    for (int i = 0; i < n;) {
        const QChar c = picture[i];
        if (c == u'\'') {
            // Quoted literal; a doubled quote stands for one quote.
            int j = i + 1;
            // Two quotes in a row outside quoted text write one quote.
            if (j < n && picture[j] == u'\'') {
                add(Kind::Literal, QStringLiteral("'"));
                i = j + 1;
                continue;
            }
            QString literal;
            while (j < n) {
                if (picture[j] == u'\'') {
                    if (j + 1 < n && picture[j + 1] == u'\'') {
                        literal += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                literal += picture[j++];
            }
            add(Kind::Literal, literal);
            // i moves past the closing quote. An unclosed quote takes the rest of the picture as
            // literal, and i then lies past the end, which ends the loop.
            i = j + 1;
            continue;
        }
        // Letters are case-sensitive here: M is month and m is minute, H is the 24-hour clock and
        // h the 12-hour clock.
        int run = 1;
        while (i + run < n && picture[i + run] == c)
            ++run;
        // Names from three letters on.
        const auto numberOrName = [&](Kind number, Kind abbreviation, Kind name) {
            if (run <= 2)
                addNumber(number, run);
            else
                add(run == 3 ? abbreviation : name);
        };
        switch (c.unicode()) {
        case 'd':
            numberOrName(Kind::Day, Kind::DayAbbreviation, Kind::DayName);
            break;
        case 'M':
            numberOrName(Kind::Month, Kind::MonthAbbreviation, Kind::MonthName);
            break;
        case 'y':
            if (run <= 2)
                addNumber(Kind::YearOfCentury, run);
            else
                add(Kind::Year4);
            break;
        case 'g':
            break; // era: none in the calendars we support
        case 'h':
        case 'H':
        case 'm':
        case 's':
            addNumber(c == u'h'   ? Kind::Hour12
                      : c == u'H' ? Kind::Hour
                      : c == u'm' ? Kind::Minute
                                  : Kind::Second,
                      run);
            m_usesTime = true;
            break;
        case 't':
            // Both designator forms mark the picture as using time, so it is never kept per day.
            add(run == 1 ? Kind::DesignatorLetter : Kind::Designator);
            m_usesTime = true;
            break;
        default:
            // Any other character, including a run of it, is copied as text.
            add(Kind::Literal, picture.mid(i, run));
            break;
        }
        i += run;
    }
    // Runs after every field is added, so the merged literals get their UTF-8 only once.
    for (Field& field : m_fields) {
        field.literalUtf8 = field.literal.toUtf8();
        switch (field.kind) {
        case Kind::Second:
            ++m_secondFields;
            // With several seconds fields the last one's width is kept; AppendSpacedTime returns
            // false for such pictures.
            m_twoDigitSeconds = field.twoDigits;
            break;
        case Kind::Literal:
        case Kind::Hour12:
        case Kind::Hour:
        case Kind::Minute:
            break;
        case Kind::DesignatorLetter:
        case Kind::Designator:
            ++m_designatorFields;
            break;
        // Any date field (day, month, year or a name) makes the text depend on the date, so the
        // picture is not time only.
        default:
            m_timeOnly = false;
            break;
        }
    }
}

// The pieces of a picture's text, appended to a QString or as UTF-8 to a
// byte array.
void appendText(QString& out, const QString& text) {
    out += text;
}
// ASCII without a conversion.
void appendText(ByteAppender& out, const QString& text) {
    // ASCII text is narrowed code unit by code unit straight into the reserved room at Cursor and
    // committed with Advance. Anything else goes through toUtf8.
    const bool ascii =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        out.Append(text.toUtf8());
        return;
    }
    out.Reserve(text.size());
    std::transform(text.cbegin(), text.cend(), out.Cursor(),
                   [](QChar c) { return char(c.unicode()); });
    out.Advance(text.size());
}

// A picture's number into `digits` (room for kMostNumberBytes), with a
// leading 0 below 10 when it has two digits; gives the end of what it wrote.
inline char* writeNumber(char* digits, int n, bool twoDigits) {
    // The hours, minutes, seconds and days of every date written.
    if (n >= 0 && n < 100) {
        // Example: 7 with twoDigits gives "07", without it "7"; 45 gives "45" either way.
        if (n >= 10 || twoDigits)
            *digits++ = char('0' + n / 10);
        *digits++ = char('0' + n % 10);
        return digits;
    }
    // Years and any value outside 0..99, including the -1 of an invalid time, go through to_chars.
    // Twelve bytes hold any int with its sign.
    return std::to_chars(digits, digits + kMostNumberBytes, n).ptr;
}

// The digits are ASCII, so a Latin-1 view appends them with no separate string.
void appendNumber(QString& out, int n, bool twoDigits) {
    char digits[kMostNumberBytes];
    out += QLatin1StringView(digits, writeNumber(digits, n, twoDigits) - digits);
}
// Reserves the worst case first so writeNumber can write at the cursor. Advance then commits only
// the bytes written.
void appendNumber(ByteAppender& out, int n, bool twoDigits) {
    out.Reserve(kMostNumberBytes);
    out.Advance(writeNumber(out.Cursor(), n, twoDigits) - out.Cursor());
}

// A time's fields as pictures show them, worked out once per time (an
// invalid time has -1 in each).
struct TimeOfDay {
    // Filled once per appendFields call so each field reads the same split of the time.
    int hour, minute, second, hour12;
};
// Example: 13:05:09 is 47109000 ms, giving hour 13, minute 5, second 9 and hour12 1. Midnight and
// noon both give hour12 12. Seconds are truncated, not rounded.
inline TimeOfDay timeOfDay(const QTime& time) {
    const bool valid = time.isValid();
    const int msecs = time.msecsSinceStartOfDay();
    const int hour = valid ? msecs / 3600000 : -1;
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return {hour, valid ? msecs / 60000 % 60 : -1, valid ? msecs / 1000 % 60 : -1, hour12};
}

// Both designators are rebuilt whenever CurrentLocaleSerial differs from the serial they were made
// for. The optional starts empty, so the first call always builds them.
const CompiledPicture::Designator& CompiledPicture::designatorFor(int hour) {
    const quint64 locale = CurrentLocaleSerial();
    if (m_designatorsLocale != locale) {
        const LocaleProfile& loc = CurrentLocale();
        const auto make = [](const QString& text) {
            // left(1) of an empty designator is empty, so a locale without one writes nothing for
            // t.
            const QString letter = text.left(1);
            return Designator{text, letter, text.toUtf8(), letter.toUtf8()};
        };
        m_am = make(loc.amDesignator);
        m_pm = make(loc.pmDesignator);
        m_designatorsLocale = locale;
    }
    return hour < 12 ? m_am : m_pm;
}

// Both Append overloads, dayText, Utf8 and AppendSpacedTime all write through here, so a change to
// how one field is written changes every output form alike.
template <typename Text>
void CompiledPicture::appendFields(Text& out, const QDate& date, const QTime& time,
                                   qsizetype* secondAt) {
    // Any Text other than QString is treated as a ByteAppender.
    constexpr bool kUtf8 = !std::is_same_v<Text, QString>;
    const auto written = [&out] {
        if constexpr (kUtf8)
            return out.Size();
        else
            return out.size();
    };
    // start is taken only when secondAt is requested, since the place of the seconds is reported
    // from where this call began writing.
    const qsizetype start = secondAt ? written() : 0;
    const LocaleProfile& loc = CurrentLocale();
    const auto [hour, minute, second, hour12] = timeOfDay(time);
    // Null for pictures with no t fields; the switch dereferences it only for designator fields,
    // which exist only when the count is positive.
    const Designator* designator = m_designatorFields > 0 ? &designatorFor(hour) : nullptr;
    const auto append = [&out](const QString& text, const QByteArray& utf8) {
        if constexpr (kUtf8)
            out.Append(utf8);
        else
            out += text;
    };
    for (const Field& field : m_fields) {
        int number = 0;
        switch (field.kind) {
        case Kind::Literal:
            append(field.literal, field.literalUtf8);
            continue;
        case Kind::Day:
            number = date.day();
            break;
        case Kind::Month:
            number = date.month();
            break;
        case Kind::YearOfCentury:
            // Year 2005 gives 5, which a yy field shows as 05.
            number = date.year() % 100;
            break;
        case Kind::Hour12:
            number = hour12;
            break;
        case Kind::Hour:
            number = hour;
            break;
        case Kind::Minute:
            number = minute;
            break;
        case Kind::Second:
            if (secondAt) {
                *secondAt = written() - start;
                continue;
            }
            number = second;
            break;
        case Kind::Year4:
            // Years below 1000 are padded: 999 becomes 0999.
            appendText(out, QString::number(date.year()).rightJustified(4, u'0'));
            continue;
        case Kind::DayAbbreviation:
            appendText(out, loc.abbreviatedDayName(date.dayOfWeek()));
            continue;
        case Kind::DayName:
            appendText(out, loc.dayName(date.dayOfWeek()));
            continue;
        case Kind::MonthAbbreviation:
            appendText(out, loc.abbreviatedMonthName(date.month()));
            continue;
        case Kind::MonthName:
            appendText(out, loc.monthName(date.month()));
            continue;
        case Kind::DesignatorLetter:
            append(designator->letter, designator->letterUtf8);
            continue;
        case Kind::Designator:
            append(designator->text, designator->utf8);
            continue;
        }
        appendNumber(out, number, field.twoDigits);
    }
}

// Serves only time-only pictures with at most one seconds field, for a second in 0..86399. For
// each minute the text without seconds is made once. For "HH:mm:ss" at second 3725 (01:02:05),
// slot 62 holds " 01:02:" with the seconds place at 7, and each call copies that, writes "05" at
// the place and copies the rest after it.
bool CompiledPicture::AppendSpacedTime(ByteAppender& out, int second) {
    constexpr int kSecondsOfDay = 24 * 60 * 60;
    // Returns false with nothing appended, so the caller can write the time another way.
    if (!m_usesTime || !m_timeOnly || m_secondFields > 1 || second < 0 || second >= kSecondsOfDay)
        return false;
    const quint64 locale = CurrentLocaleSerial();
    if (m_minutes.empty() || m_timesLocale != locale) {
        m_minutes.assign(kSecondsOfDay / 60, MinuteSlot());
        m_timesLocale = locale;
    }
    MinuteSlot& slot = m_minutes[size_t(second / 60)];
    if (!slot.length) [[unlikely]] {
        QByteArray text;
        qsizetype secondAt = -1;
        {
            ByteAppender made(text);
            made.Append(' ');
            // The time is the start of the minute: the seconds are left out of this text, and
            // hours, minutes and designators depend only on the minute.
            appendFields(made, QDate(), QTime::fromMSecsSinceStartOfDay(second / 60 * 60000),
                         &secondAt);
        }
        // A text wider than kMinuteText would not fit the fixed-width copy below, so this slot
        // stays unmade and every call for that minute builds the text in full.
        if (text.size() > kMinuteText) {
            // Long designators: made each time.
            out.Append(' ');
            appendFields(out, QDate(), QTime::fromMSecsSinceStartOfDay(second * 1000));
            return true;
        }
        std::memcpy(slot.text, text.constData(), size_t(text.size()));
        slot.secondAt = qint8(m_secondFields ? secondAt + 1 : -1); // past the space
        slot.length = quint8(text.size() + 1);
    }
    // Whole widths copied, the seconds written over the rest, which is
    // copied again after them.
    out.Reserve(2 * kMinuteText + kMostNumberBytes);
    char* at = out.Cursor();
    std::memcpy(at, slot.text, kMinuteText);
    // Without a seconds field the first copy already holds the whole text, and only its length is
    // committed.
    qsizetype written = slot.length - 1;
    if (slot.secondAt >= 0) {
        char* digits = at + slot.secondAt;
        char* after = writeNumber(digits, second % 60, m_twoDigitSeconds);
        // Copies the part of the text after the seconds place to just after the new digits. The
        // bytes past the text's end are written but never committed.
        std::memcpy(after, slot.text + slot.secondAt, kMinuteText);
        written += after - digits;
    }
    out.Advance(written);
    return true;
}

// Serves pictures without time fields, whose text is the same at any time of a day, so it is made
// at midnight and kept by Julian day. The table is emptied on a locale change and when it reaches
// 65536 days. m_lastDay is re-pointed after every lookup or insert, so it never outlives a change
// to m_days.
const CompiledPicture::DayText& CompiledPicture::dayText(const QDate& date) {
    const quint64 locale = CurrentLocaleSerial();
    if (m_daysLocale != locale) {
        m_days.clear();
        m_daysLocale = locale;
        m_lastDay = nullptr;
    }
    const qint64 julian = date.toJulianDay();
    // Lists in date order meet the same day many times in a row.
    if (m_lastDay && m_lastJulian == julian)
        return *m_lastDay;
    auto known = m_days.constFind(julian);
    if (known == m_days.cend()) {
        // A bound on what is kept; a list spans far fewer days.
        constexpr qsizetype kMostDays = 1 << 16;
        if (m_days.size() >= kMostDays)
            m_days.clear();
        DayText day;
        // Date-only pictures read no time field, so the time passed here does not show.
        appendFields(day.text, date, QTime(0, 0));
        day.utf8 = day.text.toUtf8();
        known = m_days.insert(julian, day);
    }
    m_lastJulian = julian;
    m_lastDay = &*known;
    return *known;
}

// Pictures with time fields are written field by field on every call; the others copy their kept
// day text.
void CompiledPicture::Append(QString& out, const QDate& date, const QTime& time) {
    if (m_usesTime)
        appendFields(out, date, time);
    else
        out += dayText(date).text;
}

void CompiledPicture::Append(ByteAppender& out, const QDate& date, const QTime& time) {
    if (m_usesTime)
        appendFields(out, date, time);
    else
        out.Append(dayText(date).utf8);
}

// For a date-only picture the view points into m_days, so a later call that changes the locale or
// fills the table past its bound ends it too.
QByteArrayView CompiledPicture::Utf8(const QDate& date, const QTime& time) {
    if (!m_usesTime)
        return dayText(date).utf8;
    thread_local QByteArray bytes;
    // resize(0) empties the buffer while keeping its allocation for the next call.
    bytes.resize(0);
    {
        ByteAppender appender(bytes);
        appendFields(appender, date, time);
    }
    return bytes;
}

// The compiled form of `picture`: the few pictures in use (the locale's and
// the patterns' own) are kept per thread, the latest first; a picture
// dropped from them lives on while a holder (datePictures) still uses it.
const std::shared_ptr<CompiledPicture>& compiledPicture(const QString& picture) {
    // A found picture swaps places with its neighbour, so pictures used often move toward the
    // front. When the list is full the last one is dropped and the new one is added at the back.
    // The returned reference is to a slot in the per-thread vector, so it is valid only until the
    // next call; appendPicture uses it at once and datePictures copies the shared_ptr.
    constexpr size_t kMostPictures = 8;
    thread_local std::vector<std::shared_ptr<CompiledPicture>> pictures;
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i]->Picture() == picture) {
            if (i > 0)
                std::swap(pictures[i], pictures[i - 1]);
            return pictures[i > 0 ? i - 1 : 0];
        }
    }
    if (pictures.size() >= kMostPictures)
        pictures.pop_back();
    pictures.push_back(std::make_shared<CompiledPicture>(picture));
    return pictures.back();
}

template <typename Text>
void appendPicture(Text& out, const QDate& date, const QTime& time, const QString& picture) {
    compiledPicture(picture)->Append(out, date, time);
}

// The current locale's short-date and long-time pictures, which CStr writes
// every date with, looked up once per locale rather than once per date.
struct DatePictures {
    quint64 locale = 0;
    std::shared_ptr<CompiledPicture> shortDate;
    std::shared_ptr<CompiledPicture> longTime;
};

// Rebuilt when CurrentLocaleSerial changes. Holding shared_ptrs keeps both pictures alive even
// after compiledPicture drops them from its list.
const DatePictures& datePictures() {
    thread_local DatePictures pictures;
    const quint64 locale = CurrentLocaleSerial();
    if (!pictures.shortDate || pictures.locale != locale) {
        const LocaleProfile& loc = CurrentLocale();
        pictures.shortDate = compiledPicture(loc.shortDatePicture);
        pictures.longTime = compiledPicture(loc.longTimePicture);
        pictures.locale = locale;
    }
    return pictures;
}

// CStr's text of a date, appended to a QString or, as UTF-8, to a byte array.
template <typename Text> void appendDateText(Text& out, const QDate& date, const QTime& time) {
    // A date on day zero is a time alone and shows only the long time. Any other date shows the
    // short date, followed by a space and the long time unless the time is midnight. With pictures
    // "M/d/yyyy" and "h:mm:ss tt", 13 May 2004 at 14:30 gives "5/13/2004 2:30:00 PM" where the PM
    // designator is "PM", and the same day at midnight gives "5/13/2004".
    const DatePictures& pictures = datePictures();
    if (date == kDayZero) {
        pictures.longTime->Append(out, date, time);
        return;
    }
    pictures.shortDate->Append(out, date, time);
    if (!isMidnight(time)) {
        if constexpr (std::is_same_v<Text, QString>)
            out += u' ';
        else
            out.Append(' ');
        pictures.longTime->Append(out, date, time);
    }
}

// CStr's text of a date in the current locale.
QString dateToText(const QDateTime& dt) {
    // Reserving up front spares reallocations while the pieces are appended.
    QString s;
    s.reserve(24);
    appendDateText(s, dt.date(), dt.time());
    return s;
}

// One piece of date text: a run of ASCII digits with its value, a run of letters, or one other
// character.
struct DateToken {
    enum Kind { Number, Word, Separator } kind;
    QString text;
    // Set only for Number. text keeps the digits as typed, so fullYear and isYearLike can tell
    // "04" from "2004".
    int value = 0;
};

// Example: "04" gives 2004 and "75" gives 1975, while "075" (three digits) stays 75 and later
// fails the year-100 check.
int fullYear(const DateToken& t) {
    if (t.text.size() <= 2) // the classic window: 00-29 -> 2000s, 30-99 -> 1900s
        return t.value < 30 ? 2000 + t.value : 1900 + t.value;
    return t.value;
}

// A number is a year when written with three or more digits or when it is too large for a day:
// "2004" and "45" are years, "12" and "07" are not.
bool isYearLike(const DateToken& t) {
    return t.text.size() >= 3 || t.value > 31;
}

// Matches whole names or abbreviations of the locale, ignoring case. 0 means the word is no month.
int monthFromWord(const QString& w, const LocaleProfile& loc) {
    for (int m = 1; m <= 12; ++m) {
        if (w.compare(loc.monthName(m), Qt::CaseInsensitive) == 0 ||
            w.compare(loc.abbreviatedMonthName(m), Qt::CaseInsensitive) == 0)
            return m;
    }
    return 0;
}

// Day names are recognised only so they can be skipped; the weekday is not checked against the
// date.
bool isDayWord(const QString& w, const LocaleProfile& loc) {
    for (int d = 1; d <= 7; ++d) {
        if (w.compare(loc.dayName(d), Qt::CaseInsensitive) == 0 ||
            w.compare(loc.abbreviatedDayName(d), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Order of day, month and year fields in the short-date picture, as a text of
// 'd', 'M' and 'y' ("Mdy" for "M/d/yyyy").
QString fieldOrder(const QString& picture) {
    // Only the first of each letter counts, and quoted text is skipped. Letters the picture lacks
    // are appended in M, d, y order, so the result always has all three. Example: "dd.MM.yyyy"
    // gives "dMy", and "yyyy-MM" gives "yMd".
    QString order;
    bool quoted = false;
    for (QChar c : picture) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'd' || c == u'M' || c == u'y') && !order.contains(c))
            order += c;
    }
    for (QChar c : {QChar(u'M'), QChar(u'd'), QChar(u'y')})
        if (!order.contains(c))
            order += c;
    return order;
}

// Splits the trimmed text into number, word and separator tokens and takes out a time first:
// h:mm[:ss[.f]] with an optional designator, or a number followed by a designator. The rest is
// read as a date from the numbers and at most one month name. A leading year-like number means
// year, month, day; otherwise the short-date picture's order applies, with day and month swapped
// when the first reading is invalid. A time with no date falls on day zero.
bool parseDateText(const QString& text, const LocaleProfile& loc, QDateTime* out) {
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    std::vector<DateToken> toks;
    for (int i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (isAsciiDigit(c)) {
            int j = i;
            while (j < s.size() && isAsciiDigit(s[j]))
                ++j;
            // Ten digits or more are refused, so toInt cannot overflow an int.
            if (j - i > 9)
                return false;
            toks.push_back({DateToken::Number, s.mid(i, j - i), s.mid(i, j - i).toInt()});
            i = j;
        } else if (c.isLetter()) {
            int j = i;
            while (j < s.size() && s[j].isLetter())
                ++j;
            toks.push_back({DateToken::Word, s.mid(i, j - i), 0});
            i = j;
        } else {
            toks.push_back({DateToken::Separator, QString(c), 0});
            ++i;
        }
    }

    // ':' always separates time parts. The locale's time separator counts too, unless it equals
    // the date separator, which would make "1.2.2004" read as the time 1:02.
    auto isTimeSep = [&](const DateToken& t) {
        return t.kind == DateToken::Separator &&
               (t.text == u":" ||
                (t.text == loc.timeSeparator() && loc.timeSeparator() != loc.dateSeparator()));
    };
    // Besides the locale's designators, AM, PM, A and P in any case are always accepted.
    auto designator = [&](const DateToken& t) -> int { // 1 AM, 2 PM, 0 none
        if (t.kind != DateToken::Word)
            return 0;
        if ((!loc.amDesignator.isEmpty() &&
             t.text.compare(loc.amDesignator, Qt::CaseInsensitive) == 0) ||
            t.text.compare(u"AM", Qt::CaseInsensitive) == 0 ||
            t.text.compare(u"A", Qt::CaseInsensitive) == 0)
            return 1;
        if ((!loc.pmDesignator.isEmpty() &&
             t.text.compare(loc.pmDesignator, Qt::CaseInsensitive) == 0) ||
            t.text.compare(u"PM", Qt::CaseInsensitive) == 0 ||
            t.text.compare(u"P", Qt::CaseInsensitive) == 0)
            return 2;
        return 0;
    };

    // The time: h:mm[:ss[.fff]] [designator], or h designator.
    bool hasTime = false;
    int hour = 0, minute = 0, second = 0, ampm = 0;
    // Marks the tokens the time consumed, so the date pass does not read them again.
    std::vector<bool> used(toks.size(), false);
    const int nt = int(toks.size());
    // Only the first h:mm found is taken; a later one stays unused and fails the date pass.
    for (int i = 0; i + 2 < nt && !hasTime; ++i) {
        if (toks[i].kind == DateToken::Number && isTimeSep(toks[i + 1]) &&
            toks[i + 2].kind == DateToken::Number) {
            hasTime = true;
            hour = toks[i].value;
            minute = toks[i + 2].value;
            used[i] = used[i + 1] = used[i + 2] = true;
            int j = i + 3;
            if (j + 1 < nt && isTimeSep(toks[j]) && toks[j + 1].kind == DateToken::Number) {
                second = toks[j + 1].value;
                used[j] = used[j + 1] = true;
                j += 2;
                if (j + 1 < nt && toks[j].kind == DateToken::Separator &&
                    (toks[j].text == u"." || toks[j].text == u",") &&
                    toks[j + 1].kind == DateToken::Number) {
                    used[j] = used[j + 1] = true; // fractions of a second are dropped
                    j += 2;
                }
            }
            if (j < nt && designator(toks[j])) {
                ampm = designator(toks[j]);
                used[j] = true;
            }
        }
    }
    // Tried only when no h:mm was found: "3 PM" gives hour 15 with minutes and seconds 0.
    for (int i = 0; i + 1 < nt && !hasTime; ++i) {
        if (toks[i].kind == DateToken::Number && designator(toks[i + 1])) {
            hasTime = true;
            hour = toks[i].value;
            ampm = designator(toks[i + 1]);
            used[i] = used[i + 1] = true;
        }
    }
    if (hasTime) {
        // 12 AM becomes hour 0 and 12 PM stays 12. An hour above 12 with a designator is refused,
        // so "13 PM" fails while "13:00" alone is 13:00.
        if (ampm) {
            if (hour > 12)
                return false;
            if (ampm == 1 && hour == 12)
                hour = 0;
            else if (ampm == 2 && hour < 12)
                hour += 12;
        }
        if (hour > 23 || minute > 59 || second > 59)
            return false;
    }

    // The date: numbers and at most one month name; day names and the ISO
    // "T" are skipped.
    std::vector<DateToken> nums;
    int month = 0;
    // '/', '-', '.', ',' and the locale's date separator may stand between date parts. Any other
    // leftover separator, such as a second ':', makes the text fail.
    const QString dateSeps = QStringLiteral("/-.,") + loc.dateSeparator();
    for (int i = 0; i < nt; ++i) {
        if (used[i])
            continue;
        const DateToken& t = toks[i];
        if (t.kind == DateToken::Number) {
            nums.push_back(t);
        } else if (t.kind == DateToken::Separator) {
            if (!dateSeps.contains(t.text))
                return false;
        } else if (const int m = monthFromWord(t.text, loc); m && !month) {
            month = m;
        } else if (!isDayWord(t.text, loc) && t.text.compare(u"T", Qt::CaseInsensitive) != 0) {
            return false;
        }
    }

    QDate date;
    // Dates written without a year take the current year from the system clock.
    const int thisYear = QDate::currentDate().year();
    // Sets date only while it is still invalid, so the first valid reading wins and a second call
    // is only a fallback. A QDate with out-of-range parts is invalid.
    auto tryDate = [&](int y, int m, int d) {
        if (!date.isValid())
            date = QDate(y, m, d);
        return date.isValid();
    };
    if (month) {
        // "May 2004" gives 1 May 2004, and "May 5" gives 5 May of the current year.
        if (nums.size() == 1) {
            if (isYearLike(nums[0]))
                tryDate(fullYear(nums[0]), month, 1);
            else
                tryDate(thisYear, month, nums[0].value);
        } else if (nums.size() == 2) {
            // Either number may be the year: "2004 May 5" and "5 May 2004" both give 5 May 2004.
            // If neither is year-like the second is the year, so "5 May 04" is 5 May 2004.
            if (isYearLike(nums[0]))
                tryDate(fullYear(nums[0]), month, nums[1].value);
            else
                tryDate(fullYear(nums[1]), month, nums[0].value);
        } else {
            return false;
        }
    } else if (nums.size() == 3) {
        // A year-like first number means year, month, day whatever the locale, as in "2004-05-13".
        if (isYearLike(nums[0])) {
            tryDate(fullYear(nums[0]), nums[1].value, nums[2].value);
        } else {
            // Example with "M/d/yyyy": "5/13/04" gives month 5, day 13 and year 2004.
            const QString order = fieldOrder(loc.shortDatePicture);
            int y = 0, m = 0, d = 0;
            for (int k = 0; k < 3; ++k) {
                const DateToken& t = nums[std::size_t(k)];
                if (order[k] == u'y')
                    y = fullYear(t);
                else if (order[k] == u'M')
                    m = t.value;
                else
                    d = t.value;
            }
            // A day that cannot be a month ("13/5/2004" in month-first
            // order) is read the other way round, as the classic runtime does.
            if (!tryDate(y, m, d))
                tryDate(y, d, m);
        }
    } else if (nums.size() == 2) {
        // Two numbers with a year-like one are a month and a year, on the first of the month:
        // "5/2004" gives 1 May 2004.
        if (isYearLike(nums[1])) {
            tryDate(fullYear(nums[1]), nums[0].value, 1);
        } else if (isYearLike(nums[0])) {
            tryDate(fullYear(nums[0]), nums[1].value, 1);
        } else {
            // With the year removed, the first letter tells whether month or day comes first.
            const QString order = fieldOrder(loc.shortDatePicture).remove(u'y');
            int m = order[0] == u'M' ? nums[0].value : nums[1].value;
            int d = order[0] == u'M' ? nums[1].value : nums[0].value;
            // "13/5" in month-first order is read as 13 May of the current year.
            if (!tryDate(thisYear, m, d))
                tryDate(thisYear, d, m);
        }
    } else if (nums.empty() && hasTime) {
        // A time alone, such as "14:30", is placed on day zero, which CStr writes as a time only.
        date = kDayZero;
    } else {
        return false;
    }
    // Years outside 100..9999 are refused, the same range SerialToDate keeps.
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        return false;
    *out = MakeDate(date, QTime(hour, minute, second));
    return true;
}

// Text is tried as date text first, then as a locale number read as a serial day count, so "2.5"
// is a date. Other non-Null types go through CDbl and SerialToDate. A serial out of range becomes
// false, not an exception.
bool dateOfVariant(const Variant& v, const LocaleProfile& loc, QDateTime* out) {
    switch (v.type()) {
    case Variant::Type::Date:
        *out = v.rawDate();
        return true;
    case Variant::Type::String: {
        if (parseDateText(v.rawString(), loc, out))
            return true;
        Decimal d;
        double serial = 0;
        if (!parseLocaleDecimal(v.rawString(), loc, &d) || !decimalToDouble(d, &serial))
            return false;
        try {
            *out = SerialToDate(serial);
        } catch (const TypeMismatch&) {
            return false;
        }
        return true;
    }
    case Variant::Type::Null:
        return false;
    default:
        try {
            *out = SerialToDate(CDbl(v));
        } catch (const TypeMismatch&) {
            return false;
        }
        return true;
    }
}

// The number a value stands for, exactly where it can be; false for Null and
// for text that is not a number.
bool numberOfVariant(const Variant& v, const LocaleProfile& loc, Decimal* out) {
    // Boolean True is -1, as in CDbl. A Date becomes its serial through the double path, so it
    // keeps 15 significant digits. Empty is zero.
    switch (v.type()) {
    case Variant::Type::Empty:
        *out = Decimal();
        return true;
    case Variant::Type::Boolean:
        *out = decimalFromInt(v.rawBool() ? -1 : 0);
        return true;
    case Variant::Type::Long:
        *out = decimalFromInt(v.rawLong());
        return true;
    case Variant::Type::Double:
        // Infinities and NaN have no Decimal form. Callers then fall back to CStr or throw Type
        // mismatch.
        if (!std::isfinite(v.rawDouble()))
            return false;
        *out = decimalFromDouble(v.rawDouble());
        return true;
    case Variant::Type::Currency:
        *out = decimalFromCurrency(v.rawCurrency());
        return true;
    case Variant::Type::Date:
        *out = decimalFromDouble(DateToSerial(v.rawDate()));
        return true;
    case Variant::Type::String:
        return parseLocaleDecimal(v.rawString(), loc, out);
    case Variant::Type::Null:
        return false;
    }
    return false;
}

// Rounds ties to even for CLng: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. NaN, infinity and
// anything outside int64 raise Overflow.
std::int64_t roundHalfEven(double d) {
    if (!std::isfinite(d))
        throwOverflow();
    double f = std::floor(d);
    const double diff = d - f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0))
        f += 1;
    // The bounds are -2^63 and 2^63, both exact doubles. 2^63 itself does not fit, hence the >=.
    if (f < -9223372036854775808.0 || f >= 9223372036854775808.0)
        throwOverflow();
    return static_cast<std::int64_t>(f);
}

// ---------------------------------------------------------------------------
// Format: number patterns.

QString applyNumberPattern(const QString& pattern, const QString& number, const QString& symbol) {
    // Locale patterns use n for the number and $ for the currency symbol; every other character is
    // copied, so brackets or a minus in the pattern shape the sign.
    QString out;
    for (QChar c : pattern) {
        if (c == u'n')
            out += number;
        else if (c == u'$')
            out += symbol;
        else
            out += c;
    }
    return out;
}

// |d| rounded for display to `digits` decimals, with or without grouping.
QString layoutNumber(Decimal d, int digits, bool grouping, const LocaleProfile& loc) {
    // The sign is dropped here, and callers choose the pattern. Example with 2 digits, grouping by
    // three under a comma-group, point-decimal locale: 1234567.891 gives "1,234,567.89". 0.5 gives
    // ".50" when the locale shows no leading zero.
    d.negative = false;
    roundDecimal(d, digits, Ties::AwayFromZero);
    const std::string i = intDigits(d);
    QString s;
    if (i.empty()) {
        // A value below 1 shows "0" before the separator only when the locale asks for a leading
        // zero, and always when there are no decimals, so the text is never empty.
        if (loc.leadingZero || digits <= 0)
            s = QStringLiteral("0");
    } else {
        for (std::size_t k = 0; k < i.size(); ++k) {
            s += QChar(i[k]);
            const std::size_t pos = i.size() - 1 - k;
            if (grouping && loc.groupingSize > 0 && pos > 0 &&
                pos % std::size_t(loc.groupingSize) == 0)
                s += loc.groupSeparator;
        }
    }
    if (digits > 0)
        s += loc.decimalSeparator + latin(fracDigits(d, digits));
    return s;
}

// Lets callers drop the sign of a negative value that displays as zero: -0.004 with 2 digits shows
// 0.00, not -0.00.
bool roundsToZero(Decimal d, int digits) {
    roundDecimal(d, digits, Ties::AwayFromZero);
    return d.isZero();
}

// Picks the locale's negative or positive currency pattern and fills in the grouped absolute
// number and the symbol.
QString currencyText(const Decimal& d, int digits, const LocaleProfile& loc) {
    const QString number = layoutNumber(d, digits, true, loc);
    const bool negative = d.negative && !roundsToZero(d, digits);
    return applyNumberPattern(negative ? loc.currencyNegativePattern : loc.currencyPositivePattern,
                              number, loc.currencySymbol);
}

// Positive numbers need no pattern. For negatives the suffix is added before the locale's negative
// pattern is applied, so a percent sign lands inside it.
QString numberText(const Decimal& d, int digits, bool grouping, const LocaleProfile& loc,
                   const QString& suffix = QString()) {
    const QString number = layoutNumber(d, digits, grouping, loc) + suffix;
    if (d.negative && !roundsToZero(d, digits))
        return applyNumberPattern(loc.negativeNumberPattern, number, loc.currencySymbol);
    return number;
}

// The kinds of token in one section of a number pattern.
enum class NumTok { Zero, Hash, Point, Comma, Percent, Exp, Literal };

// One token of a number section; text is set only for Literal and Exp, the other fields only for
// Exp.
struct NumToken {
    NumTok kind;
    QString text;      // literal text; for Exp the letter ("E" or "e")
    bool plus = false; // Exp: "E+" shows the sign of positive exponents too
    int expDigits = 0; // Exp: least number of exponent digits
};

// Quoted text and backslash-escaped characters become literals. Only the first '.' is a decimal
// point. An E or e is an exponent only after a digit placeholder and before a sign, and it takes
// the 0 and # placeholders after it as its digits. Example: "#,##0.00E+00" gives Hash, Comma,
// Hash, Hash, Zero, Point, Zero, Zero and Exp with plus and two digits.
std::vector<NumToken> tokenizeNumberSection(const QString& s) {
    std::vector<NumToken> toks;
    bool point = false, exp = false, digit = false;
    const int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            const int end = s.indexOf(u'"', i + 1);
            // An unclosed quote takes the rest of the section as literal.
            const int stop = end < 0 ? n : end;
            toks.push_back({NumTok::Literal, s.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < n)
                toks.push_back({NumTok::Literal, QString(s[++i])});
        } else if (c == u'0' || c == u'#') {
            toks.push_back({c == u'0' ? NumTok::Zero : NumTok::Hash, QString()});
            digit = true;
        } else if (c == u'.' && !point && !exp) {
            toks.push_back({NumTok::Point, QString()});
            point = true;
        } else if (c == u',') {
            toks.push_back({NumTok::Comma, QString()});
        } else if (c == u'%') {
            toks.push_back({NumTok::Percent, QString()});
        } else if ((c == u'E' || c == u'e') && !exp && digit && i + 1 < n &&
                   (s[i + 1] == u'+' || s[i + 1] == u'-')) {
            NumToken t{NumTok::Exp, QString(c)};
            t.plus = s[i + 1] == u'+';
            i += 2;
            while (i < n && (s[i] == u'0' || s[i] == u'#')) {
                if (s[i] == u'0')
                    ++t.expDigits;
                ++i;
            }
            // Steps back one because the loop's ++i moves past the last exponent placeholder.
            --i;
            toks.push_back(t);
            exp = true;
        } else {
            toks.push_back({NumTok::Literal, QString(c)});
        }
    }
    return toks;
}

bool isDigitToken(const NumToken& t) {
    return t.kind == NumTok::Zero || t.kind == NumTok::Hash;
}

// One section of a number pattern applied to |d|. Sets *zero when the shown
// number is zero (a negative value then gets no sign).
QString formatNumberSection(Decimal d, const QString& section, const LocaleProfile& loc,
                            bool* zero) {
    // Counts integer and fraction placeholders, grouping and scaling commas and percent signs. It
    // then scales the value exactly by moving its exponent and rounds to the fraction places; with
    // an exponent field, the exponent is chosen before rounding. Last it walks the tokens, writing
    // digits, separators and literals. Integer digits beyond the placeholders are all written at
    // the first placeholder.
    d.negative = false;
    const std::vector<NumToken> toks = tokenizeNumberSection(section);
    const int count = int(toks.size());
    int pointIdx = -1, expIdx = -1;
    for (int k = 0; k < count; ++k) {
        if (toks[k].kind == NumTok::Point && pointIdx < 0)
            pointIdx = k;
        if (toks[k].kind == NumTok::Exp && expIdx < 0)
            expIdx = k;
    }
    const int intEnd = pointIdx >= 0 ? pointIdx : (expIdx >= 0 ? expIdx : count);
    const int fracEnd = expIdx >= 0 ? expIdx : count;
    int intPlaces = 0, fracPlaces = 0, percents = 0, scale = 0;
    bool grouping = false;
    for (int k = 0; k < count; ++k) {
        if (isDigitToken(toks[k])) {
            if (k < intEnd)
                ++intPlaces;
            else if (pointIdx >= 0 && k > pointIdx && k < fracEnd)
                ++fracPlaces;
        }
        if (toks[k].kind == NumTok::Percent)
            ++percents;
        // A comma between digit placeholders turns on grouping. A comma after the last integer
        // placeholder scales instead: "0," shows 12345 as 12, and "0,," divides by a million.
        if (toks[k].kind == NumTok::Comma && k < intEnd) {
            bool before = false, after = false;
            for (int j = 0; j < k; ++j)
                before = before || isDigitToken(toks[j]);
            for (int j = k + 1; j < intEnd; ++j)
                after = after || isDigitToken(toks[j]);
            if (before && after)
                grouping = true;
            else if (before)
                scale += 3; // a comma after the last digit divides by a thousand
        }
    }
    // Each % multiplies by 100 and each scaling comma divides by 1000, done by moving the decimal
    // exponent so no digits are lost.
    if (!d.isZero())
        d.exponent += 2 * percents - scale;

    int exponent = 0;
    if (expIdx >= 0) {
        auto mantissa = [&](int e) {
            Decimal m = d;
            m.exponent -= e;
            roundDecimal(m, fracPlaces, Ties::AwayFromZero);
            return m;
        };
        if (!d.isZero())
            exponent = intPlaces > 0 ? d.magnitude() - (intPlaces - 1) : d.magnitude() + 1;
        Decimal m = mantissa(exponent);
        if (!m.isZero() && m.magnitude() >= intPlaces) {
            ++exponent; // rounding 9.995 up to 10.00E+00 makes it 1.00E+01
            m = mantissa(exponent);
        }
        d = m;
    } else {
        roundDecimal(d, fracPlaces, Ties::AwayFromZero);
    }
    *zero = d.isZero();

    const std::string intText = intDigits(d);
    const std::string fracText = fracDigits(d, fracPlaces);
    const long intLen = long(intText.size());
    const int groupSize = grouping ? loc.groupingSize : 0;

    QString out;
    auto emitIntDigit = [&](char ch, long pos) {
        out += QChar(ch);
        if (groupSize > 0 && pos > 0 && pos % groupSize == 0)
            out += loc.groupSeparator;
    };
    auto emitAllIntDigits = [&] {
        for (long p = intLen - 1; p >= 0; --p)
            emitIntDigit(intText[std::size_t(intLen - 1 - p)], p);
    };
    int placeholder = 0;
    int fracIndex = 0;
    for (int k = 0; k < count; ++k) {
        const NumToken& t = toks[k];
        switch (t.kind) {
        case NumTok::Zero:
        case NumTok::Hash:
            if (k < intEnd) {
                // pos counts placeholders from the right, 0 being the units place. The first
                // placeholder also writes every digit above the placeholders, so 12345 under "00"
                // shows all five digits.
                const long pos = intPlaces - 1 - placeholder;
                if (placeholder == 0)
                    for (long p = intLen - 1; p > pos; --p) // digits beyond the placeholders
                        emitIntDigit(intText[std::size_t(intLen - 1 - p)], p);
                // A 0 placeholder with no digit at its place writes 0, and a # writes nothing: 5
                // under "000" is 005 and under "##0" is 5.
                if (pos < intLen)
                    emitIntDigit(intText[std::size_t(intLen - 1 - pos)], pos);
                else if (t.kind == NumTok::Zero)
                    emitIntDigit('0', pos);
                ++placeholder;
            } else if (k < fracEnd) {
                // A # fraction place is dropped only when it and every place after it are zero:
                // 1.5 under "0.0#" shows 1.5, and 1.25 shows 1.25.
                const std::size_t j = std::size_t(fracIndex++);
                const bool restZero = fracText.find_first_not_of('0', j) == std::string::npos;
                if (t.kind == NumTok::Zero || !restZero)
                    out += QChar(fracText[j]);
            }
            break;
        case NumTok::Point:
            // A section with no integer placeholders writes any integer digits just before the
            // point, so 12.5 under ".0" still shows 12.5.
            if (intPlaces == 0)
                emitAllIntDigits();
            out += loc.decimalSeparator;
            break;
        case NumTok::Comma:
            // Commas only set grouping or scaling; the group separators are written by
            // emitIntDigit.
            break;
        case NumTok::Percent:
            out += u'%';
            break;
        case NumTok::Exp: {
            out += t.text;
            if (exponent < 0)
                out += u'-';
            else if (t.plus)
                out += u'+';
            out += QString::number(std::abs(exponent)).rightJustified(t.expDigits, u'0');
            break;
        }
        case NumTok::Literal:
            out += t.text;
            break;
        }
    }
    return out;
}

// Splits at semicolons outside double quotes. A backslash keeps its next character with it, so an
// escaped semicolon neither splits nor ends up in another section. Example: "0.00;(0.00);-" gives
// "0.00", "(0.00)" and "-".
QStringList splitSections(const QString& pattern) {
    QStringList sections;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            quoted = !quoted;
        if (c == u'\\' && !quoted && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            sections << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    sections << cur;
    return sections;
}

// Sections are positive, negative, zero and Null, in that order. Null without a fourth section
// gives empty text, and text that is no number comes back unchanged through CStr.
QString formatNumberPattern(const Variant& value, const QString& pattern,
                            const LocaleProfile& loc) {
    const QStringList sections = splitSections(pattern);
    bool zero = false;
    if (value.isNull())
        return sections.size() >= 4 ? formatNumberSection(Decimal(), sections[3], loc, &zero)
                                    : QString();
    Decimal d;
    if (!numberOfVariant(value, loc, &d))
        return CStr(value);
    const bool negative = d.negative;
    // The zero section is chosen by the exact value before rounding, so 0.001 under a pattern with
    // a zero section still uses the first section and shows 0.
    if (d.isZero() && sections.size() >= 3 && !sections[2].isEmpty())
        return formatNumberSection(d, sections[2], loc, &zero);
    // A negative section gets the absolute value and no minus, so its own literals must show the
    // sign, as in "(0.00)".
    if (negative && sections.size() >= 2 && !sections[1].isEmpty())
        return formatNumberSection(d, sections[1], loc, &zero);
    const QString body = formatNumberSection(d, sections[0], loc, &zero);
    // The minus is dropped when the shown number is zero: -0.004 under "0.00" gives 0.00.
    return negative && !zero ? u'-' + body : body;
}

// ---------------------------------------------------------------------------
// Format: date patterns.

enum class DateTok {
    Literal,
    Day,
    Day2,
    DayAbbr,
    DayFull,
    ShortDate,
    LongDate,
    Weekday,
    WeekOfYear,
    MonthOrMinute,
    MonthOrMinute2,
    MonthAbbr,
    MonthFull,
    Quarter,
    DayOfYear,
    Year2,
    Year4,
    Hour,
    Hour2,
    Minute,
    Minute2,
    Second,
    Second2,
    AmPm,
    LongTime,
    General,
    DateSep,
    TimeSep,
};

// One token of a date pattern; text and pm are set only for literals and AmPm.
struct PatternToken {
    DateTok kind;
    QString text;                   // Literal: the text; AmPm: the AM text
    QString pm;                     // AmPm: the PM text
    bool localeDesignators = false; // AmPm written "AMPM": the locale's designators

    PatternToken(DateTok k, const QString& t = QString(), const QString& p = QString())
        : kind(k)
        , text(t)
        , pm(p) {}
};

// Letters are read in runs, ignoring case: d to dddddd, w and ww, m to mmmm, y, yy and yyyy, h,
// hh, n, nn, s and ss. q, c, / and : each stand alone, and ttttt is the long time. AM/PM and A/P
// keep their written case, and AMPM takes the locale's designators. A second pass turns m and mm
// into minutes when they sit next to hours or seconds.
std::vector<PatternToken> tokenizeDatePattern(const QString& s) {
    std::vector<PatternToken> toks;
    const int n = int(s.size());
    auto run = [&](int i) {
        const QChar lc = s[i].toLower();
        int r = 1;
        while (i + r < n && s[i + r].toLower() == lc)
            ++r;
        return r;
    };
    for (int i = 0; i < n;) {
        const QChar c = s[i];
        const char16_t lc = c.toLower().unicode();
        if (c == u'"') {
            const int end = s.indexOf(u'"', i + 1);
            const int stop = end < 0 ? n : end;
            toks.emplace_back(DateTok::Literal, s.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < n)
                toks.emplace_back(DateTok::Literal, QString(s[i + 1]));
            i += 2;
            continue;
        }
        if (lc == u'a') {
            if (QStringView(s).mid(i, 5).compare(u"am/pm", Qt::CaseInsensitive) == 0) {
                // The case as written is kept: "am/pm" shows am or pm, and "AM/PM" shows AM or PM.
                toks.emplace_back(DateTok::AmPm, s.mid(i, 2), s.mid(i + 3, 2));
                i += 5;
                continue;
            }
            if (QStringView(s).mid(i, 4).compare(u"ampm", Qt::CaseInsensitive) == 0) {
                PatternToken t(DateTok::AmPm);
                t.localeDesignators = true;
                toks.push_back(t);
                i += 4;
                continue;
            }
            if (QStringView(s).mid(i, 3).compare(u"a/p", Qt::CaseInsensitive) == 0) {
                toks.emplace_back(DateTok::AmPm, s.mid(i, 1), s.mid(i + 2, 1));
                i += 3;
                continue;
            }
        }
        const int r = run(i);
        DateTok kind = DateTok::Literal;
        switch (lc) {
        case u'd':
            kind = r == 1   ? DateTok::Day
                   : r == 2 ? DateTok::Day2
                   : r == 3 ? DateTok::DayAbbr
                   : r == 4 ? DateTok::DayFull
                   : r == 5 ? DateTok::ShortDate
                            : DateTok::LongDate;
            break;
        case u'w':
            kind = r == 1 ? DateTok::Weekday : DateTok::WeekOfYear;
            break;
        case u'm':
            kind = r == 1   ? DateTok::MonthOrMinute
                   : r == 2 ? DateTok::MonthOrMinute2
                   : r == 3 ? DateTok::MonthAbbr
                            : DateTok::MonthFull;
            break;
        case u'y':
            kind = r == 1 ? DateTok::DayOfYear : r < 4 ? DateTok::Year2 : DateTok::Year4;
            break;
        case u'h':
            kind = r == 1 ? DateTok::Hour : DateTok::Hour2;
            break;
        case u'n':
            kind = r == 1 ? DateTok::Minute : DateTok::Minute2;
            break;
        case u's':
            kind = r == 1 ? DateTok::Second : DateTok::Second2;
            break;
        case u'q':
            toks.emplace_back(DateTok::Quarter);
            i += 1;
            continue;
        case u'c':
            toks.emplace_back(DateTok::General, QString());
            i += 1;
            continue;
        case u't':
            // Five t's make a long time; from a longer run five are taken here and the rest are
            // read next. Fewer than five t's are literal text.
            if (r >= 5) {
                toks.emplace_back(DateTok::LongTime, QString());
                i += 5;
                continue;
            }
            break;
        case u'/':
            toks.emplace_back(DateTok::DateSep, QString());
            i += 1;
            continue;
        case u':':
            toks.emplace_back(DateTok::TimeSep, QString());
            i += 1;
            continue;
        default:
            break;
        }
        if (kind == DateTok::Literal) {
            // A run of a non-field letter or character, including an 'a' that starts no
            // designator, is copied as it stands.
            toks.emplace_back(DateTok::Literal, s.mid(i, r));
        } else {
            toks.push_back({kind, QString()});
        }
        i += r;
    }
    // "m" and "mm" right after an hour or right before a second are minutes.
    auto isField = [](DateTok k) {
        return k != DateTok::Literal && k != DateTok::DateSep && k != DateTok::TimeSep;
    };
    // Example: "h:mm" and "mm:ss" give minutes, and "mm/dd" gives a month. Separators and literals
    // are skipped when looking for the neighbouring field.
    for (std::size_t k = 0; k < toks.size(); ++k) {
        DateTok& kind = toks[k].kind;
        if (kind != DateTok::MonthOrMinute && kind != DateTok::MonthOrMinute2)
            continue;
        bool minute = false;
        for (std::size_t j = k; j-- > 0;) {
            if (isField(toks[j].kind)) {
                minute = toks[j].kind == DateTok::Hour || toks[j].kind == DateTok::Hour2;
                break;
            }
        }
        for (std::size_t j = k + 1; j < toks.size() && !minute; ++j) {
            if (isField(toks[j].kind)) {
                minute = toks[j].kind == DateTok::Second || toks[j].kind == DateTok::Second2;
                break;
            }
        }
        if (minute)
            kind = kind == DateTok::MonthOrMinute ? DateTok::Minute : DateTok::Minute2;
    }
    return toks;
}

// Pads to two digits; values of 100 and above keep all their digits.
QString two(int n) {
    return QString::number(n).rightJustified(2, u'0');
}

// Any AM/PM designator in the pattern puts hours on a 12-hour clock: 0 and 12 show 12, and 13
// shows 1. The ddddd, dddddd and ttttt shortcuts use the locale's pictures through FormatPicture,
// and c uses CStr's date text.
QString formatDatePattern(const QDateTime& dt, const QString& pattern, const LocaleProfile& loc) {
    const std::vector<PatternToken> toks = tokenizeDatePattern(pattern);
    bool twelveHour = false;
    for (const PatternToken& t : toks)
        twelveHour = twelveHour || t.kind == DateTok::AmPm;
    const QDate date = dt.date();
    const QTime time = dt.time();
    int hour = time.hour();
    if (twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    QString out;
    for (const PatternToken& t : toks) {
        switch (t.kind) {
        case DateTok::Literal:
            out += t.text;
            break;
        case DateTok::Day:
            out += QString::number(date.day());
            break;
        case DateTok::Day2:
            out += two(date.day());
            break;
        case DateTok::DayAbbr:
            out += loc.abbreviatedDayName(date.dayOfWeek());
            break;
        case DateTok::DayFull:
            out += loc.dayName(date.dayOfWeek());
            break;
        case DateTok::ShortDate:
            out += FormatPicture(dt, loc.shortDatePicture);
            break;
        case DateTok::LongDate:
            out += FormatPicture(dt, loc.longDatePicture);
            break;
        case DateTok::Weekday:
            out += QString::number(date.dayOfWeek() % 7 + 1); // Sunday is 1
            break;
        case DateTok::WeekOfYear: {
            // Weeks start on Sunday and the week holding 1 January is week 1. If 1 January is a
            // Wednesday (jan1 3), 5 January is in week (5 - 1 + 3) / 7 + 1 = 2.
            const int jan1 = QDate(date.year(), 1, 1).dayOfWeek() % 7; // Sunday 0
            out += QString::number((date.dayOfYear() - 1 + jan1) / 7 + 1);
            break;
        }
        case DateTok::MonthOrMinute:
            out += QString::number(date.month());
            break;
        case DateTok::MonthOrMinute2:
            out += two(date.month());
            break;
        case DateTok::MonthAbbr:
            out += loc.abbreviatedMonthName(date.month());
            break;
        case DateTok::MonthFull:
            out += loc.monthName(date.month());
            break;
        case DateTok::Quarter:
            out += QString::number((date.month() - 1) / 3 + 1);
            break;
        case DateTok::DayOfYear:
            out += QString::number(date.dayOfYear());
            break;
        case DateTok::Year2:
            out += two(date.year() % 100);
            break;
        case DateTok::Year4:
            out += QString::number(date.year());
            break;
        case DateTok::Hour:
            out += QString::number(hour);
            break;
        case DateTok::Hour2:
            out += two(hour);
            break;
        case DateTok::Minute:
            out += QString::number(time.minute());
            break;
        case DateTok::Minute2:
            out += two(time.minute());
            break;
        case DateTok::Second:
            out += QString::number(time.second());
            break;
        case DateTok::Second2:
            out += two(time.second());
            break;
        case DateTok::AmPm:
            // The choice uses the real hour, not the 12-hour value worked out above.
            if (t.localeDesignators)
                out += time.hour() < 12 ? loc.amDesignator : loc.pmDesignator;
            else
                out += time.hour() < 12 ? t.text : t.pm;
            break;
        case DateTok::LongTime:
            out += FormatPicture(dt, loc.longTimePicture);
            break;
        case DateTok::General:
            out += dateToText(dt);
            break;
        case DateTok::DateSep:
            out += loc.dateSeparator();
            break;
        case DateTok::TimeSep:
            out += loc.timeSeparator();
            break;
        }
    }
    return out;
}

// A pattern is a date pattern when it has date or time fields and no digit
// placeholders.
bool isDatePattern(const QString& pattern) {
    // Text in quotes and characters after a backslash are skipped. "dd/mm/yyyy" is a date pattern,
    // while "0.00" is not, and neither is a pattern with a # and a quoted word containing d.
    bool dateField = false;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (c == u'0' || c == u'#')
            return false;
        switch (c.toLower().unicode()) {
        case u'd':
        case u'm':
        case u'y':
        case u'h':
        case u'n':
        case u's':
        case u'w':
        case u'q':
        case u'c':
        case u't':
            dateField = true;
            break;
        default:
            break;
        }
    }
    return dateField;
}

enum class Named {
    None,
    GeneralNumber,
    Currency,
    Fixed,
    Standard,
    Percent,
    Scientific,
    YesNo,
    TrueFalse,
    OnOff,
    GeneralDate,
    LongDate,
    MediumDate,
    ShortDate,
    LongTime,
    MediumTime,
    ShortTime,
};

// Names match whole and ignoring case; anything else is treated as a pattern.
Named namedFormat(const QString& pattern) {
    static const struct {
        const char16_t* name;
        Named kind;
    } names[] = {
        {u"General Number", Named::GeneralNumber},
        {u"Currency", Named::Currency},
        {u"Fixed", Named::Fixed},
        {u"Standard", Named::Standard},
        {u"Percent", Named::Percent},
        {u"Scientific", Named::Scientific},
        {u"Yes/No", Named::YesNo},
        {u"True/False", Named::TrueFalse},
        {u"On/Off", Named::OnOff},
        {u"General Date", Named::GeneralDate},
        {u"Long Date", Named::LongDate},
        {u"Medium Date", Named::MediumDate},
        {u"Short Date", Named::ShortDate},
        {u"Long Time", Named::LongTime},
        {u"Medium Time", Named::MediumTime},
        {u"Short Time", Named::ShortTime},
    };
    for (const auto& n : names)
        if (pattern.compare(QStringView(n.name), Qt::CaseInsensitive) == 0)
            return n.kind;
    return Named::None;
}

// Yes/No, True/False and On/Off test for an exact zero. Percent multiplies by 100 through the
// exponent and always shows two decimals. Scientific is the pattern 0.00E+00. General Number shows
// Long and Currency with every digit and other types with 15 significant digits.
QString formatNamedNumber(const Variant& value, Named kind, const LocaleProfile& loc) {
    if (value.isNull())
        return QString();
    Decimal d;
    if (!numberOfVariant(value, loc, &d))
        return CStr(value);
    switch (kind) {
    case Named::GeneralNumber:
        if (value.type() == Variant::Type::Long || value.type() == Variant::Type::Currency)
            return plainText(d, loc);
        return generalText(d, loc);
    case Named::Currency:
        return currencyText(d, loc.currencyDigits, loc);
    case Named::Fixed:
        return numberText(d, loc.numberDigits, false, loc);
    case Named::Standard:
        return numberText(d, loc.numberDigits, true, loc);
    case Named::Percent:
        if (!d.isZero())
            d.exponent += 2;
        return numberText(d, 2, false, loc, QStringLiteral("%"));
    case Named::Scientific:
        return formatNumberPattern(value, QStringLiteral("0.00E+00"), loc);
    case Named::YesNo:
        return d.isZero() ? QStringLiteral("No") : QStringLiteral("Yes");
    case Named::TrueFalse:
        return d.isZero() ? QStringLiteral("False") : QStringLiteral("True");
    case Named::OnOff:
        return d.isZero() ? QStringLiteral("Off") : QStringLiteral("On");
    default:
        return QString();
    }
}

// Medium Date, Medium Time and Short Time use fixed patterns; the others use the locale's pictures
// or CStr's date text. A value that is no date comes back through CStr.
QString formatNamedDate(const Variant& value, Named kind, const LocaleProfile& loc) {
    if (value.isNull())
        return QString();
    QDateTime dt;
    if (!dateOfVariant(value, loc, &dt))
        return CStr(value);
    switch (kind) {
    case Named::GeneralDate:
        return dateToText(dt);
    case Named::LongDate:
        return FormatPicture(dt, loc.longDatePicture);
    case Named::MediumDate:
        return formatDatePattern(dt, QStringLiteral("dd-mmm-yy"), loc);
    case Named::ShortDate:
        return FormatPicture(dt, loc.shortDatePicture);
    case Named::LongTime:
        return FormatPicture(dt, loc.longTimePicture);
    case Named::MediumTime:
        return formatDatePattern(dt, QStringLiteral("hh:nn AMPM"), loc);
    case Named::ShortTime:
        return formatDatePattern(dt, QStringLiteral("hh:nn"), loc);
    default:
        return QString();
    }
}

} // namespace

// ---------------------------------------------------------------------------

QString CStr(const Variant& value) {
    // Double uses 15 significant digits and Currency every digit, both with the locale's decimal
    // separator. Long uses QString::number with no locale separator. Date uses the short-date and
    // long-time pictures.
    const LocaleProfile& loc = CurrentLocale();
    switch (value.type()) {
    case Variant::Type::Empty:
        return QString();
    case Variant::Type::Null:
        throwNull();
    case Variant::Type::Boolean:
        return value.rawBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Variant::Type::Long:
        return QString::number(value.rawLong());
    case Variant::Type::Double: {
        const double v = value.rawDouble();
        // Infinity and NaN have no Decimal form and fall back to QString::number's text.
        if (!std::isfinite(v))
            return QString::number(v);
        return generalText(decimalFromDouble(v), loc);
    }
    case Variant::Type::Currency:
        return plainText(decimalFromCurrency(value.rawCurrency()), loc);
    case Variant::Type::Date:
        return dateToText(value.rawDate());
    case Variant::Type::String:
        return value.rawString();
    }
    throwMismatch();
}

// Text may be True or False in any case with blanks around it, or any locale number, where nonzero
// means true: " 0.0 " is False.
bool CBool(const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Empty:
        return false;
    case Variant::Type::Null:
        throwNull();
    case Variant::Type::Boolean:
        return value.rawBool();
    case Variant::Type::Long:
        return value.rawLong() != 0;
    case Variant::Type::Double:
        return value.rawDouble() != 0;
    case Variant::Type::Currency:
        return value.rawCurrency().raw() != 0;
    case Variant::Type::Date:
        // Only day zero at midnight has serial 0 and is False.
        return DateToSerial(value.rawDate()) != 0;
    case Variant::Type::String: {
        const QString s = value.rawString().trimmed();
        if (s.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
        Decimal d;
        if (!parseLocaleDecimal(s, CurrentLocale(), &d))
            throwMismatch();
        return !d.isZero();
    }
    }
    throwMismatch();
}

// Text is parsed exactly in the locale and rounded once to the nearest double. A value too large
// raises Overflow, and one too small becomes 0.
double CDbl(const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Empty:
        return 0;
    case Variant::Type::Null:
        throwNull();
    case Variant::Type::Boolean:
        return value.rawBool() ? -1 : 0;
    case Variant::Type::Long:
        return double(value.rawLong());
    case Variant::Type::Double:
        return value.rawDouble();
    case Variant::Type::Currency:
        return value.rawCurrency().toDouble();
    case Variant::Type::Date:
        return DateToSerial(value.rawDate());
    case Variant::Type::String: {
        Decimal d;
        if (!parseLocaleDecimal(value.rawString(), CurrentLocale(), &d))
            throwMismatch();
        double v = 0;
        if (!decimalToDouble(d, &v))
            throwOverflow();
        return v;
    }
    }
    throwMismatch();
}

// Text goes straight to ten-thousandths, ties to even, without passing through a double: "0.00005"
// becomes 0.0000 and "0.00015" becomes 0.0002. Long is taken as a whole amount; other types go
// through CDbl.
Currency CCur(const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Currency:
        return value.rawCurrency();
    case Variant::Type::Null:
        throwNull();
    case Variant::Type::String: {
        Decimal d;
        if (!parseLocaleDecimal(value.rawString(), CurrentLocale(), &d))
            throwMismatch();
        std::int64_t raw = 0;
        if (!decimalToScaled(d, 4, &raw))
            throwOverflow();
        return Currency::fromRaw(raw);
    }
    case Variant::Type::Long:
        return Currency::fromWhole(value.rawLong());
    default:
        return Currency::fromDouble(CDbl(value));
    }
}

// Text is rounded exactly, ties to even, without a double: "2.5" gives 2 and "3.5" gives 4. Other
// non-Null types go through CDbl and roundHalfEven.
std::int64_t CLng(const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Long:
        return value.rawLong();
    case Variant::Type::Null:
        throwNull();
    case Variant::Type::Currency:
        // The amount is rounded by Currency's own rounded(0), and its raw value is divided by
        // Scale to give whole units.
        return value.rawCurrency().rounded(0).raw() / Currency::Scale;
    case Variant::Type::String: {
        Decimal d;
        if (!parseLocaleDecimal(value.rawString(), CurrentLocale(), &d))
            throwMismatch();
        std::int64_t n = 0;
        if (!decimalToScaled(d, 0, &n))
            throwOverflow();
        return n;
    }
    default:
        return roundHalfEven(CDbl(value));
    }
}

// Rounds as CLng does, then raises Overflow outside -32768..32767: "32767.5" rounds to 32768 and
// fails.
int CInt(const Variant& value) {
    const std::int64_t n = CLng(value);
    if (n < -32768 || n > 32767)
        throwOverflow();
    return int(n);
}

// Text must be date text: unlike dateOfVariant, a number typed as text is not read as a serial
// here. Numbers go through CDbl and SerialToDate, which raises Overflow outside years 100..9999.
QDateTime CDate(const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Date:
        return value.rawDate();
    case Variant::Type::Null:
        throwNull();
    case Variant::Type::String: {
        QDateTime dt;
        if (!parseDateText(value.rawString(), CurrentLocale(), &dt))
            throwMismatch();
        return dt;
    }
    default:
        return SerialToDate(CDbl(value));
    }
}

// Dates are not numeric even though CDbl accepts them. Text is numeric when it parses in the
// locale and fits a double.
bool IsNumeric(const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Boolean:
    case Variant::Type::Long:
    case Variant::Type::Double:
    case Variant::Type::Currency:
        return true;
    case Variant::Type::String: {
        double ignored = 0;
        return TryParseLocaleNumber(value.rawString(), &ignored);
    }
    case Variant::Type::Null:
    case Variant::Type::Date:
        return false;
    }
    return false;
}

// Only Date values and text that parseDateText accepts count; numbers are never dates here.
bool IsDate(const Variant& value) {
    if (value.type() == Variant::Type::Date)
        return true;
    if (value.type() != Variant::Type::String)
        return false;
    QDateTime ignored;
    return parseDateText(value.rawString(), CurrentLocale(), &ignored);
}

// Reads the leading number of the text with '.' as the decimal point whatever the locale. Spaces,
// tabs and line feeds are ignored anywhere, and reading stops at the first character that does not
// fit: "1 2 3abc" gives 123. &H reads hex, and &O or a lone & reads octal.
double Val(const QString& text) {
    std::string s;
    for (QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        // Non-ASCII characters become 0x7f, which no rule below accepts, so they end the number.
        s += c.unicode() < 128 ? char(c.unicode()) : '\x7f';
    }
    std::size_t i = 0;
    if (s.size() >= 2 && s[0] == '&') {
        const bool hex = s[1] == 'H' || s[1] == 'h';
        const bool oct = s[1] == 'O' || s[1] == 'o';
        i = hex || oct ? 2 : 1;
        const int base = hex ? 16 : 8;
        std::uint64_t v = 0;
        std::size_t start = i;
        for (; i < s.size(); ++i) {
            const char c = s[i];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            // Digits stop being taken once the value passes 2^40, so it cannot overflow 64 bits.
            if (digit < 0 || digit >= base || v > (std::uint64_t(1) << 40))
                break;
            v = v * std::uint64_t(base) + std::uint64_t(digit);
        }
        if (i == start)
            return 0;
        // The classic runtime reads these as 16-bit, then 32-bit signed values.
        if (v <= 0xFFFF)
            return double(std::int16_t(std::uint16_t(v)));
        // Above 16 bits the value is read as a 32-bit signed number: &H10000 gives 65536 and
        // &HFFFFFFFF gives -1, while &HFFFF already gave -1 above.
        if (v <= 0xFFFFFFFFu)
            return double(std::int32_t(std::uint32_t(v)));
        return double(v);
    }
    std::string number;
    // A plus sign adds nothing. A minus is kept here, taken off again before from_chars and
    // applied to the result.
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        number += s[i++] == '-' ? "-" : "";
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            number += c;
            digits = true;
        } else if (c == '.' && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    // D or d is an exponent letter like E. At most six exponent digits are taken, and an exponent
    // with no digits is ignored, so "1.5E" gives 1.5.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exp += s[j++];
        const std::size_t start = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9' && j - start < 6)
            exp += s[j++];
        if (j > start)
            number += exp;
    }
    const char* first = number.data();
    const bool negative = !number.empty() && number[0] == '-';
    if (negative)
        ++first;
    double v = 0;
    const auto res = std::from_chars(first, number.data() + number.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by the size of the written exponent.
        const std::size_t e = number.find('e');
        const bool small = e != std::string::npos && number.size() > e + 1 && number[e + 1] == '-';
        v = small ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -v : v;
}

// Reads text the same way as CDbl's text path, but reports failure with false instead of throwing;
// *out is left untouched on failure.
bool TryParseLocaleNumber(const QString& text, double* out) {
    Decimal d;
    double v = 0;
    if (!parseLocaleDecimal(text, CurrentLocale(), &d) || !decimalToDouble(d, &v))
        return false;
    *out = v;
    return true;
}

// Reads text the same way as CCur's text path; false for text that is no number or lies outside
// Currency's range.
bool TryParseLocaleCurrency(const QString& text, Currency* out) {
    Decimal d;
    std::int64_t raw = 0;
    if (!parseLocaleDecimal(text, CurrentLocale(), &d) || !decimalToScaled(d, 4, &raw))
        return false;
    *out = Currency::fromRaw(raw);
    return true;
}

// Gives a message only for text that fails as a number but would parse with every point, comma and
// locale separator removed. Under a point-decimal, comma-group locale, "2,5" gets a message, while
// "abc" and "2.5" get none. The example in the message is 1234.5 formatted with two decimals in
// the current locale.
std::optional<QString> MisplacedSeparatorRefusal(const QString& box, const QString& text) {
    const LocaleProfile& loc = CurrentLocale();
    Decimal d;
    if (parseLocaleDecimal(text, loc, &d))
        return std::nullopt;
    // Without its points and commas it would be a number: the digits were
    // meant as one, written in another language's form or with a group cut short.
    QString bare = text;
    for (const QString& mark :
         {QStringLiteral("."), QStringLiteral(","), loc.decimalSeparator, loc.groupSeparator})
        if (!mark.isEmpty())
            bare.remove(mark);
    // If nothing was removed there are no separators to blame, so no message is given.
    if (bare.size() == text.size() || !parseLocaleDecimal(bare, loc, &d))
        return std::nullopt;
    return QStringLiteral("%1: \"%2\" is not a number. Write the decimal separator as \"%3\" "
                          "and the thousands separator \"%4\" only between groups of three "
                          "digits, as in %5.")
        .arg(box, text, loc.decimalSeparator, loc.groupSeparator, FormatNumber(Variant(1234.5), 2));
}

bool TryParseLocaleDate(const QString& text, QDateTime* out) {
    return parseDateText(text, CurrentLocale(), out);
}

// Counts whole days from day zero and adds the time as a fraction of a day. Before day zero the
// fraction is subtracted, so the whole part is still the day and the fraction the time: 29
// December 1899 at 06:00 is -1.25. SerialToDate reads this back with trunc and fabs.
double DateToSerial(const QDateTime& date) {
    const double days = double(kDayZero.daysTo(date.date()));
    const double frac = date.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? days + frac : days - frac;
}

// Example: 1.5 gives 31 December 1899 at 12:00. The fraction is rounded to the nearest second, and
// one that rounds to a whole day carries into the following day.
QDateTime SerialToDate(double serial) {
    // 1 January 100 .. 31 December 9999.
    if (!std::isfinite(serial) || serial <= -657435.0 || serial >= 2958466.0)
        throwOverflow();
    // trunc rounds toward zero, which keeps the day of negative serials made by DateToSerial.
    double whole = std::trunc(serial);
    std::int64_t secs = std::llround(std::fabs(serial - whole) * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        whole += 1;
    }
    return MakeDate(kDayZero.addDays(std::int64_t(whole)), QTime(0, 0).addSecs(int(secs)));
}

// An empty pattern gives CStr's text. A named format comes next, then a pattern with date or time
// letters and no 0 or # is read as a date pattern, and anything else is a number pattern. Null
// gives empty text except through a number pattern's fourth section.
QString Format(const Variant& value, const QString& pattern) {
    const LocaleProfile& loc = CurrentLocale();
    if (pattern.isEmpty())
        return value.isNull() ? QString() : CStr(value);
    const Named named = namedFormat(pattern);
    switch (named) {
    case Named::None:
        break;
    case Named::GeneralDate:
    case Named::LongDate:
    case Named::MediumDate:
    case Named::ShortDate:
    case Named::LongTime:
    case Named::MediumTime:
    case Named::ShortTime:
        return formatNamedDate(value, named, loc);
    default:
        return formatNamedNumber(value, named, loc);
    }
    if (isDatePattern(pattern)) {
        if (value.isNull())
            return QString();
        QDateTime dt;
        if (!dateOfVariant(value, loc, &dt))
            return CStr(value);
        return formatDatePattern(dt, pattern, loc);
    }
    return formatNumberPattern(value, pattern, loc);
}

// A negative digits argument uses the locale's currency digits. Null and text that is no number
// throw, whereas Format falls back to the text.
QString FormatCurrency(const Variant& value, int digits) {
    const LocaleProfile& loc = CurrentLocale();
    if (value.isNull())
        throwNull();
    Decimal d;
    if (!numberOfVariant(value, loc, &d))
        throwMismatch();
    return currencyText(d, digits < 0 ? loc.currencyDigits : digits, loc);
}

// Always groups the integer digits. A negative digits argument uses the locale's number digits.
QString FormatNumber(const Variant& value, int digits) {
    const LocaleProfile& loc = CurrentLocale();
    if (value.isNull())
        throwNull();
    Decimal d;
    if (!numberOfVariant(value, loc, &d))
        throwMismatch();
    return numberText(d, digits < 0 ? loc.numberDigits : digits, true, loc);
}

// Writes as UTF-8 the same text that CStr gives for a date, using the per-thread pictures of the
// current locale.
void AppendDateUtf8(ByteAppender& out, const QDate& date, const QTime& time) {
    appendDateText(out, date, time);
}

// *wholeDay is true when the short-date picture has no time fields, so the text is the same for
// every time of that day.
QByteArrayView ShortDateUtf8(const QDate& date, const QTime& time, bool* wholeDay) {
    CompiledPicture& picture = *datePictures().shortDate;
    if (wholeDay)
        *wholeDay = !picture.UsesTime();
    return picture.Utf8(date, time);
}

// Appends a space and the long-time text for a second of the day. Returns false, with nothing
// appended, when the long-time picture is not one AppendSpacedTime serves.
bool AppendDateTimeUtf8(ByteAppender& out, int second) {
    return datePictures().longTime->AppendSpacedTime(out, second);
}

QString FormatPicture(const QDateTime& dt, const QString& picture) {
    QString out;
    appendPicture(out, dt.date(), dt.time(), picture);
    return out;
}

// Rounds an amount to the locale's currency digits (clamped to 0..4), half away from zero, and
// stays in raw units. With 2 digits the step is 100: raw 12345 (1.2345) has rest 45, below half,
// and becomes 1.23, while raw 12350 becomes 1.24.
Currency CurrencyAsShown(Currency value) {
    const int digits = std::clamp(CurrentLocale().currencyDigits, 0, 4);
    std::int64_t step = 1;
    for (int i = digits; i < 4; ++i)
        step *= 10;
    const std::int64_t raw = value.raw();
    std::int64_t whole = raw / step;
    const std::int64_t rest = raw % step;
    // Division truncates toward zero, so raw -12350 gives whole -123 and rest -50, and the
    // magnitude test rounds it to -124.
    if (rest != 0 && (rest < 0 ? -rest : rest) * 2 >= step)
        whole += raw < 0 ? -1 : 1;
    // The largest amounts can round past the range: that is an overflow too.
    return Currency::fromRaw(whole) * step;
}
