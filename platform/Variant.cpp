#include "Variant.h"

#include <cmath>

// Minimal invariant conversions; locale-aware rules live with the locale profile.

QDateTime MakeDate(int year, int month, int day, int hour, int minute, int second) {
    // Both overloads build a UTC QDateTime, so a stored time does not shift with the machine's
    // time zone.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

QDateTime MakeDate(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}

bool Variant::toBool() const {
    switch (m_type) {
    case Type::Empty:
        return false;
    case Type::Boolean:
        return rawBool();
    case Type::Long:
        return rawLong() != 0;
    case Type::Double:
        return rawDouble() != 0;
    case Type::Currency:
        return rawCurrency().raw() != 0;
    case Type::String: {
        const QString s = rawString().trimmed();
        if (s.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
        return toDouble() != 0;
    }
    default:
        throw TypeMismatch(QStringLiteral("Type mismatch"));
    }
}

double Variant::toDouble() const {
    switch (m_type) {
    case Type::Empty:
        return 0;
    case Type::Boolean:
        // True converts to -1, not 1.
        return rawBool() ? -1 : 0;
    case Type::Long:
        return double(rawLong());
    case Type::Double:
        return rawDouble();
    case Type::Currency:
        return rawCurrency().toDouble();
    case Type::String: {
        bool ok = false;
        const double d = rawString().trimmed().toDouble(&ok);
        if (!ok)
            throw TypeMismatch(QStringLiteral("Type mismatch"));
        return d;
    }
    default:
        throw TypeMismatch(QStringLiteral("Type mismatch"));
    }
}

std::int64_t Variant::toLong() const {
    if (m_type == Type::Long)
        return rawLong();
    // Other types round to the nearest whole number through nearbyint in the default rounding
    // mode, ties to even: 2.5 gives 2, 3.5 gives 4.
    return static_cast<std::int64_t>(std::nearbyint(toDouble()));
}

std::int32_t Variant::toInt32() const {
    const std::int64_t n = toLong();
    // Checked after rounding, so 2147483647.4 fits while 2147483648 throws "Overflow".
    if (n < INT32_MIN || n > INT32_MAX)
        throw TypeMismatch(QStringLiteral("Overflow"));
    return static_cast<std::int32_t>(n);
}

Currency Variant::toCurrency() const {
    if (m_type == Type::Currency)
        return rawCurrency();
    // A Long goes through fromWhole rather than a double, so large whole amounts keep every digit.
    if (m_type == Type::Long)
        return Currency::fromWhole(rawLong());
    return Currency::fromDouble(toDouble());
}

QDateTime Variant::toDate() const {
    if (m_type == Type::Date)
        return rawDate();
    if (m_type == Type::String) {
        // Only ISO text such as "yyyy-MM-ddTHH:mm:ss" is accepted; the parsed date and time are
        // rebuilt as UTC.
        QDateTime d = QDateTime::fromString(rawString(), Qt::ISODate);
        if (d.isValid())
            return MakeDate(d.date(), d.time());
    }
    throw TypeMismatch(QStringLiteral("Type mismatch"));
}

QString Variant::toString() const {
    switch (m_type) {
    case Type::Empty:
        return QString();
    case Type::Boolean:
        return rawBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Long:
        return QString::number(rawLong());
    case Type::Double:
        // Fifteen significant digits, so 0.1 + 0.2 prints as "0.3".
        return QString::number(rawDouble(), 'g', 15);
    case Type::Currency:
        return rawCurrency().toInvariantText();
    case Type::Date:
        return rawDate().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case Type::String:
        return rawString();
    default:
        // Any other type, a null among them, cannot become text.
        throw TypeMismatch(QStringLiteral("Invalid use of Null"));
    }
}

bool Variant::operator==(const Variant& o) const {
    // The types must match as well as the values, so Long 1 and Double 1 are unequal.
    return m_type == o.m_type && m_value == o.m_value;
}
