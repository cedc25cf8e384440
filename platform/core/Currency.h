#pragma once

#include <QString>
#include <compare>
#include <cstdint>

// Money as a 64-bit count of ten-thousandths: four decimal places, exact
// addition and comparison, so totals never drift the way doubles do.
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
    static constexpr Currency fromWhole(std::int64_t units) { return fromRaw(units * Scale); }
    // Parses the invariant form "-1234.5678" (no group separators, '.' decimal
    // point). Returns false and leaves *out alone when the text is not a number
    // or has more than four decimals after rounding is impossible.
    static bool fromInvariantText(const QString& text, Currency* out);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / Scale; }
    // Invariant text with the fewest decimals needed: "12.5", "-0.0001", "3".
    QString toInvariantText() const;
    // Rounds to `places` decimals (0..4), ties to even, the way the screen shows it.
    Currency rounded(int places) const;

    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    Currency& operator+=(Currency o) {
        m_raw += o.m_raw;
        return *this;
    }
    Currency& operator-=(Currency o) {
        m_raw -= o.m_raw;
        return *this;
    }
    // Product and quotient round to four places, ties to even.
    Currency operator*(std::int64_t n) const { return fromRaw(m_raw * n); }
    Currency operator*(double factor) const;
    Currency operator*(Currency o) const;
    Currency operator/(double divisor) const;

    constexpr auto operator<=>(const Currency&) const = default;

private:
    std::int64_t m_raw = 0;
};
