#pragma once

#include "shared/core/SecondTax.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// The stored rules of the tax rates and of the secondary sales tax, over
// plain values: the tax-rate dialogs read their controls and ask here.
// Percentages are numbers by the time they get here and are bound as numbers;
// names are bound as typed. Each write is one transaction: a failure throws
// (DbError, or another std::exception) with nothing changed.

struct TaxRate {
    qint64 id = 0;
    QString name;
    double percentage = 0;
    bool operator==(const TaxRate& other) const = default;
};

// A percentage as the user typed it, read in the user's number format ("7,5"
// under a comma locale is 7.5); nothing when the text is not a number.
std::optional<double> ParsePercentage(const QString& typed);

// A percentage as the user reads it: the locale's decimal separator, no
// trailing zeros (7.5 -> "7.5", or "7,5" under a comma locale; 10 -> "10").
QString PercentageText(double percentage);

// The list entry of a rate: "GST (7.5%)".
QString TaxRateEntry(const TaxRate& rate);

// Every rate but the no-tax sentinel (id 1), by name.
QList<TaxRate> ReadTaxRates();
// Rate `id`; nothing when there is no such row.
std::optional<TaxRate> ReadTaxRate(qint64 id);
// Gives rate `id` the name as typed and the percentage; a missing row changes nothing.
void UpdateTaxRate(qint64 id, const QString& name, double percentage);
// Adds a rate; gives its id.
qint64 AddTaxRate(const QString& name, double percentage);

// The secondary sales tax as the settings row holds it: off, 10 and
// "2nd Sales Tax" when the table has no row; a Null column reads as off, 0 or
// no name. Throws when the settings table cannot be read.
SecondTax ReadSecondTax();
// The secondary tax that invoices are worked out, shown and printed with:
// ReadSecondTax, or off, 0 and no name when the settings table cannot be
// read. Never throws.
SecondTax CurrentSecondTax();

// Writes the secondary tax into the settings row (the table has one row) and
// reads it back: what is stored now, or nothing when the table has no row
// (then nothing was written).
std::optional<SecondTax> SaveSecondTax(const SecondTax& tax);
