#pragma once

#include "platform/core/LocaleProfile.h"

#include <QList>
#include <QString>

// Numbers as users type them in English (US) and German, for the tests of
// every box that reads one. A group separator stands only between groups of
// three digits before the decimal separator; anything else is misplaced.
struct TypedNumber {
    bool german = false;
    QString text;

    LocaleProfile Locale() const {
        return german ? LocaleProfile::GermanGermany() : LocaleProfile::EnglishUS();
    }
    std::string Trace() const { return (german ? "de " : "en ") + text.toStdString(); }
};

// Digits with their separators misplaced: the other language's way, or a
// group cut short. No box reads them, as a number or as 0.
inline QList<TypedNumber> MisplacedNumbers() {
    return {{false, "2,5"},     {false, "12,50"}, {false, "1.234,50"}, {false, "1,5"},
            {true, "2.5"},      {true, "12.50"},  {true, "1,234.50"},  {true, "1.5"},
            {true, "1.2345,5"}, {false, "17,5 "}, {false, "1,23.5"},   {true, "1.23,5"}};
}

// The refusal a box named `box` shows for `typed`.
inline QString MisplacedNumberMessage(const QString& box, const TypedNumber& typed) {
    return typed.german
               ? QStringLiteral("%1: \"%2\" is not a number. Write the decimal separator as \",\" "
                                "and the thousands separator \".\" only between groups of three "
                                "digits, as in 1.234,50.")
                     .arg(box, typed.text)
               : QStringLiteral("%1: \"%2\" is not a number. Write the decimal separator as \".\" "
                                "and the thousands separator \",\" only between groups of three "
                                "digits, as in 1,234.50.")
                     .arg(box, typed.text);
}
