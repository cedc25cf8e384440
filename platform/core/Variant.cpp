#include "platform/core/Variant.h"

#include "platform/core/VbConv.h"

// The conversions themselves live in VbConv, which applies the classic rules
// with the current locale profile; a Variant only forwards to them.

QDateTime MakeDate(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

QDateTime MakeDate(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}

bool Variant::toBool() const {
    return CBool(*this);
}

double Variant::toDouble() const {
    return CDbl(*this);
}

std::int64_t Variant::toLong() const {
    return CLng(*this);
}

std::int32_t Variant::toInt32() const {
    const std::int64_t n = CLng(*this);
    if (n < INT32_MIN || n > INT32_MAX)
        throw TypeMismatch(QStringLiteral("Overflow"));
    return static_cast<std::int32_t>(n);
}

Currency Variant::toCurrency() const {
    return CCur(*this);
}

QDateTime Variant::toDate() const {
    return CDate(*this);
}

QString Variant::toString() const {
    return CStr(*this);
}

bool Variant::operator==(const Variant& o) const {
    return m_type == o.m_type && m_value == o.m_value;
}
