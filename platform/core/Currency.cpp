/*
 * Implements Currency's rounding, parsing and formatting on its raw count of ten-thousandths.
 * Intermediate products and scaled fractions are held in 128 bits, so nothing wraps before the
 * final range check. Conversion from a double writes its fixed decimal text and sends it through
 * the same parser as invariant text.
 */
#include "platform/core/Currency.h"

#include "platform/core/Variant.h"

#include <charconv>
#include <cmath>

void Currency::throwOverflow() {
    throw TypeMismatch(QStringLiteral("Overflow"));
}

namespace {
// Integer division rounding half to even; a quotient beyond 64 bits is an overflow.
std::int64_t divRoundHalfEven(__int128 num, __int128 den) {
    // With a positive divisor, only a negative remainder needs correcting below.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    // Division truncates toward zero; this turns it into floor so the remainder lies in 0..den-1.
    // For -7/2: q=-3, r=-1 becomes q=-4, r=1.
    if (r < 0) {
        r += den;
        q -= 1;
    }
    __int128 twice = 2 * r;
    // More than half rounds up, exactly half goes to the even quotient: -7/2 has twice r equal to
    // den and q=-4 even, so it stays -4; 5/2 stays 2.
    if (twice > den || (twice == den && (q & 1)))
        q += 1;
    if (q > INT64_MAX || q < INT64_MIN)
        Currency::throwOverflow();
    return static_cast<std::int64_t>(q);
}
} // namespace

Currency Currency::fromDouble(double value) {
    // Round the shortest decimal form of the double, not its binary value, so
    // that 0.00005 is the tie it looks like and goes to even (0.0000).
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    Currency c;
    // NaN, infinities and values whose text falls outside the range all raise Overflow.
    if (!std::isfinite(value) || res.ec != std::errc() ||
        !fromInvariantChars(buf, res.ptr - buf, &c))
        throwOverflow();
    return c;
}

bool Currency::fromInvariantText(const QString& text, Currency* out) {
    const QString t = text.trimmed();
    // Only ASCII signs, digits and a point can be valid.
    for (const QChar c : t)
        if (c.unicode() > 0x7f)
            return false;
    const QByteArray latin = t.toLatin1();
    return fromInvariantChars(latin.constData(), latin.size(), out);
}

bool Currency::fromInvariantChars(const char* t, qsizetype size, Currency* out) {
    if (size == 0)
        return false;
    qsizetype i = 0;
    bool negative = false;
    // A single leading sign is allowed; a sign anywhere else fails the digit test.
    if (t[0] == '-' || t[0] == '+') {
        negative = t[0] == '-';
        ++i;
    }
    __int128 whole = 0;
    __int128 frac = 0;
    int fracDigits = 0;
    bool digits = false;
    bool point = false;
    for (; i < size; ++i) {
        const char c = t[i];
        // Only the first point is taken; a second one reaches the digit test and fails.
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return false;
        digits = true;
        const int d = c - '0';
        if (!point) {
            whole = whole * 10 + d;
            // Stops once the whole part exceeds 922337203685477, so whole * Scale cannot overflow
            // 128 bits.
            if (whole > (__int128)INT64_MAX / Scale)
                return false;
        } else {
            frac = frac * 10 + d;
            ++fracDigits;
            // At most 30 decimals, so 10^30 and frac * Scale stay well inside 128 bits.
            if (fracDigits > 30)
                return false;
        }
    }
    if (!digits)
        return false;
    __int128 den = 1;
    for (int k = 0; k < fracDigits; ++k)
        den *= 10;
    // The fraction rounds to four places, ties to even: "0.00015" gives frac 15 over 100000, which
    // scales to 1.5 and rounds to raw 2.
    __int128 raw = whole * Scale + divRoundHalfEven(frac * Scale, den);
    if (negative)
        raw = -raw;
    // 922337203685477.5808 and beyond do not fit, however the digits were split.
    if (raw > INT64_MAX || raw < INT64_MIN)
        return false;
    *out = fromRaw(static_cast<std::int64_t>(raw));
    return true;
}

QString Currency::toInvariantText() const {
    const bool negative = m_raw < 0;
    const std::uint64_t a =
        negative ? static_cast<std::uint64_t>(-(m_raw + 1)) + 1 : static_cast<std::uint64_t>(m_raw);
    QString s = QString::number(a / Scale);
    std::uint64_t frac = a % Scale;
    if (frac) {
        // Pads to four digits, then trims trailing zeros: raw 125000 gives "12" and frac 5000,
        // which becomes "5000", then "5", giving "12.5".
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        s += u'.' + f;
    }
    return negative ? u'-' + s : s;
}

Currency Currency::rounded(int places) const {
    // Four or more places leaves the amount as is; a negative count is treated as 0.
    if (places >= 4)
        return *this;
    if (places < 0)
        places = 0;
    std::int64_t unit = 1;
    // unit is 10^(4-places): for 2 places it is 100, so raw 12345 (1.2345) divides to 123.45,
    // rounds to 123 and scales back to 1.23.
    for (int k = places; k < 4; ++k)
        unit *= 10;
    // The top and bottom amounts can round past the range.
    return fromRaw(divRoundHalfEven(m_raw, unit)) * unit;
}

Currency Currency::operator*(double factor) const {
    // Goes through a double product and fromDouble's decimal rounding.
    return fromDouble(toDouble() * factor);
}

Currency Currency::operator*(Currency o) const {
    // Each raw already carries Scale, so the product is divided by it once, ties to even: 1.5 *
    // 1.5 gives 15000 * 15000 / 10000 = 22500, i.e. 2.25.
    return fromRaw(divRoundHalfEven((__int128)m_raw * o.m_raw, Scale));
}

Currency Currency::operator/(double divisor) const {
    return fromDouble(toDouble() / divisor);
}
