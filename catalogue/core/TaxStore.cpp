/*
 * Parses and formats tax percentages, and reads and writes the tax rates and the secondary sales
 * tax held in the settings row. Rate rows become TaxRate values through one helper. Each write
 * checks the name's length first, then runs inside a DbTransaction. CurrentSecondTax wraps
 * ReadSecondTax so that a failed read gives a default SecondTax instead of an exception.
 */
#include "TaxStore.h"

#include "catalogue/core/ConfigStore.h"
#include "platform/core/Database.h"
#include "platform/core/StepGuard.h"
#include "platform/core/VbConv.h"
#include "shared/core/Globals.h"
#include "shared/core/SharedProcedures.h"
#include "shared/core/TextLimits.h"

std::optional<double> ParsePercentage(const QString& typed) {
    double value = 0;
    // The text must pass both IsNumeric and the locale parse; failing either one gives nothing.
    if (!IsNumeric(Variant(typed)) || !TryParseLocaleNumber(typed, &value))
        return std::nullopt;
    return value;
}

QString PercentageText(double percentage) {
    return CStr(Variant(percentage));
}

QString TaxRateEntry(const TaxRate& rate) {
    return rate.name + QStringLiteral(" (") + PercentageText(rate.percentage) +
           QStringLiteral("%)");
}

namespace {

// A row of "SELECT id, name, percentage"; a Null percentage reads as 0.
TaxRate TaxRateOf(const Recordset& rs) {
    // Columns are read by position, so every query passed here must select id, name and percentage
    // in that order.
    const Variant percentage = rs.Fields(2);
    return TaxRate{rs.Fields(0).toLong(), NullToString(rs.Fields(1)),
                   percentage.isNull() ? 0.0 : percentage.toDouble()};
}

} // namespace

QList<TaxRate> ReadTaxRates() {
    QList<TaxRate> rates;
    Recordset rs = DbConnection().OpenRecordset(QStringLiteral(
        "SELECT id, name, percentage FROM [taxrate] WHERE id<>1 ORDER BY name COLLATE LOCALE"));
    while (!rs.EOF()) {
        rates << TaxRateOf(rs);
        rs.MoveNext();
    }
    return rates;
}

std::optional<TaxRate> ReadTaxRate(qint64 id) {
    Recordset rs = DbConnection().OpenRecordset(
        QStringLiteral("SELECT id, name, percentage FROM taxrate WHERE id = ?"), {id});
    if (rs.EOF())
        return std::nullopt;
    return TaxRateOf(rs);
}

void UpdateTaxRate(qint64 id, const QString& name, double percentage) {
    Connection& db = DbConnection();
    CheckTextLimits(db, QStringLiteral("taxrate"),
                    {{QStringLiteral("name"), QStringLiteral("Name"), name}});
    DbTransaction transaction(db);
    db.Execute(QStringLiteral("UPDATE taxrate SET name = ?, percentage = ? WHERE id = ?"),
               {name, percentage, id});
    transaction.Commit();
}

qint64 AddTaxRate(const QString& name, double percentage) {
    return AddRecord(QStringLiteral("[taxrate]"), name,
                     {{QStringLiteral("Percentage"), Variant(percentage)}});
}

SecondTax ReadSecondTax() {
    const Recordset rs = DbConnection().OpenRecordset(QStringLiteral(
        "SELECT SecondaryTaxEnable, SecondaryTaxName, SecondaryTaxPercentage FROM settings"));
    if (rs.EOF())
        return SecondTax{false, 10, QStringLiteral("2nd Sales Tax")};
    // Each column on its own: one that cannot be read keeps its starting value.
    SecondTax tax;
    const Variant enable = rs.Fields(0);
    const Variant name = rs.Fields(1);
    const Variant percentage = rs.Fields(2);
    if (!enable.isNull())
        TryStep([&] { tax.enable = enable.toBool(); });
    if (!percentage.isNull())
        TryStep([&] { tax.percentage = percentage.toDouble(); });
    // The name has no Null check of its own: a Null name becomes an empty text through
    // NullToString.
    tax.name = NullToString(name);
    return tax;
}

SecondTax CurrentSecondTax() {
    try {
        return ReadSecondTax();
    } catch (const std::exception&) {
        return SecondTax{}; // the tax stays off, as it starts
    }
}

std::optional<SecondTax> SaveSecondTax(const SecondTax& tax) {
    Connection& db = DbConnection();
    CheckTextLimits(
        db, QStringLiteral("settings"),
        {{QStringLiteral("SecondaryTaxName"), QStringLiteral("2nd Sales Tax Name"), tax.name}});
    DbTransaction transaction(db);
    // The UPDATE has no WHERE clause, so it writes every row of settings.
    db.Execute(QStringLiteral("UPDATE settings SET SecondaryTaxEnable = ?, "
                              "SecondaryTaxPercentage = ?, SecondaryTaxName = ?"),
               {tax.enable, tax.percentage, tax.name});
    // The values are read back inside the same transaction, so the result is what this write left;
    // the columns come as enable, name, percentage, hence the field indexes 0, 2 and 1 below.
    Recordset rs = db.OpenRecordset(QStringLiteral(
        "SELECT SecondaryTaxEnable, SecondaryTaxName, SecondaryTaxPercentage FROM settings"));
    std::optional<SecondTax> stored;
    if (!rs.EOF())
        stored =
            SecondTax{rs.Fields(0).toBool(), rs.Fields(2).toDouble(), NullToString(rs.Fields(1))};
    transaction.Commit();
    return stored;
}
