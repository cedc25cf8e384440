#pragma once

#include <QString>
#include <compare>
#include <cstdint>

// Money as a 64-bit count of ten-thousandths: four decimal places, exact
// addition and comparison, so totals never drift the way doubles do. The range
// is -922,337,203,685,477.5808 to 922,337,203,685,477.5807; every operation
// whose result falls outside it throws TypeMismatch("Overflow") instead of
// wrapping round to a wrong amount.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw) {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    // Rounds to four places, ties to even (0.00005 -> 0.0000, 0.00015 -> 0.0002).
    static Currency fromDouble(double value);
    static constexpr Currency fromWhole(std::int64_t units) {
        std::int64_t raw = 0;
        if (__builtin_mul_overflow(units, Scale, &raw))
            throwOverflow();
        return fromRaw(raw);
    }
    // Parses the invariant form "-1234.5678" (no group separators, '.' decimal
    // point). Returns false and leaves *out alone when the text is not a number
    // or has more than four decimals after rounding is impossible.
    static bool fromInvariantText(const QString& text, Currency* out);
    // The same for `size` Latin-1 characters, nothing trimmed.
    static bool fromInvariantChars(const char* text, qsizetype size, Currency* out);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / Scale; }
    // Invariant text with the fewest decimals needed: "12.5", "-0.0001", "3".
    QString toInvariantText() const;
    // Rounds to `places` decimals (0..4), ties to even, the way the screen shows it.
    Currency rounded(int places) const;

    constexpr Currency operator-() const { return Currency() - *this; }
    constexpr Currency operator+(Currency o) const {
        std::int64_t raw = 0;
        if (__builtin_add_overflow(m_raw, o.m_raw, &raw))
            throwOverflow();
        return fromRaw(raw);
    }
    constexpr Currency operator-(Currency o) const {
        std::int64_t raw = 0;
        if (__builtin_sub_overflow(m_raw, o.m_raw, &raw))
            throwOverflow();
        return fromRaw(raw);
    }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    // Product and quotient round to four places, ties to even.
    constexpr Currency operator*(std::int64_t n) const {
        std::int64_t raw = 0;
        if (__builtin_mul_overflow(m_raw, n, &raw))
            throwOverflow();
        return fromRaw(raw);
    }
    Currency operator*(double factor) const;
    Currency operator*(Currency o) const;
    Currency operator/(double divisor) const;

    constexpr auto operator<=>(const Currency&) const = default;

    // Raises the classic "Overflow" error (TypeMismatch, as every other
    // conversion of the platform layer does).
    [[noreturn]] static void throwOverflow();

private:
    std::int64_t m_raw = 0;
};
