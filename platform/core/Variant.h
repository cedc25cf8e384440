#pragma once

#include "platform/core/Currency.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <variant>

// A conversion that cannot be made ("Type mismatch"): thrown to the caller,
// whose own failure rule then applies.
class TypeMismatch : public std::runtime_error {
public:
    explicit TypeMismatch(const QString& what)
        : std::runtime_error(what.toStdString()) {}
    // The "Overflow" kind: a value beyond the range of its type.
    bool IsOverflow() const { return std::string_view(what()) == "Overflow"; }
};

// Date-times are naive (no time zone): always built with Qt::UTC so that no
// daylight-saving gap can shift them.
QDateTime MakeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
QDateTime MakeDate(const QDate& date, const QTime& time = QTime(0, 0));

// A field or control value as the screens and the database see it: Empty,
// Null, a yes/no, a whole number, a floating number, money, a date or text.
class Variant {
public:
    enum class Type { Empty, Null, Boolean, Long, Double, Currency, Date, String };

    Variant() = default;
    static Variant Null() {
        Variant v;
        v.m_type = Type::Null;
        return v;
    }
    Variant(bool b)
        : m_type(Type::Boolean)
        , m_value(b) {}
    Variant(int n)
        : m_type(Type::Long)
        , m_value(std::int64_t(n)) {}
    Variant(long n)
        : m_type(Type::Long)
        , m_value(std::int64_t(n)) {}
    Variant(long long n)
        : m_type(Type::Long)
        , m_value(std::int64_t(n)) {}
    Variant(double d)
        : m_type(Type::Double)
        , m_value(d) {}
    Variant(::Currency c)
        : m_type(Type::Currency)
        , m_value(c) {}
    Variant(const QDateTime& d)
        : m_type(Type::Date)
        , m_value(d) {}
    Variant(const QString& s)
        : m_type(Type::String)
        , m_value(s) {}
    Variant(const char* s)
        : m_type(Type::String)
        , m_value(QString::fromUtf8(s)) {}

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isEmpty() const { return m_type == Type::Empty; }
    bool isNumber() const {
        return m_type == Type::Long || m_type == Type::Double || m_type == Type::Currency ||
               m_type == Type::Boolean;
    }

    // Conversions follow the classic rules: Null converts to nothing (throws
    // TypeMismatch), Empty to 0 / "" / false, text is parsed in the user's
    // locale, whole-number conversions round half to even.
    bool toBool() const;
    std::int64_t toLong() const;   // CLng
    std::int32_t toInt32() const;  // CLng range-checked to 32 bits
    double toDouble() const;       // CDbl
    ::Currency toCurrency() const; // CCur
    QDateTime toDate() const;      // CDate
    QString toString() const;      // CStr: numbers and dates in the user's regional format

    // Raw access without conversion (the caller has checked type()).
    bool rawBool() const { return std::get<bool>(m_value); }
    std::int64_t rawLong() const { return std::get<std::int64_t>(m_value); }
    double rawDouble() const { return std::get<double>(m_value); }
    ::Currency rawCurrency() const { return std::get<::Currency>(m_value); }
    const QDateTime& rawDate() const { return std::get<QDateTime>(m_value); }
    const QString& rawString() const { return std::get<QString>(m_value); }

    // Same type and same value; Null equals Null. For tests and change checks.
    bool operator==(const Variant& o) const;

private:
    Type m_type = Type::Empty;
    std::variant<std::monostate, bool, std::int64_t, double, ::Currency, QDateTime, QString>
        m_value;
};
