/*
 * Loads the configuration wizard's values from the settings row, the first tax rate and a stored
 * flag, and writes them back after checking text lengths, inside one transaction.
 * LoadWizardSettings fills a local copy and assigns it only at the end, so `values` changes only
 * on success. StoreWizardSettings runs both length checks before it opens the transaction and
 * commits only after the settings update and the tax-rate change. CopyLogoIntoAppFolder gives the
 * path that a caller can pass on as `logoPath`.
 */
#include "BusinessSettings.h"

#include "catalogue/core/TaxStore.h"
#include "exchange/core/TextFile.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/core/VbConv.h"
#include "shared/core/Globals.h"
#include "shared/core/SharedProcedures.h"
#include "shared/core/TextLimits.h"

#include <stdexcept>

namespace {

// Ordered by id so that the first row read is the lowest id other than 1. LoadWizardSettings reads
// only that first row.
const QString kFirstTaxRateSql =
    QStringLiteral("SELECT id, name, percentage FROM taxrate WHERE id<>1 ORDER BY id");

// Reads a True/False entry of the Config section, defaulting to "False". Text that CBool cannot
// convert gives false instead of an exception.
bool StoredFlag(const QString& key) {
    const QString stored = GetSetting(QString::fromLatin1(kSettingsAppName),
                                      QStringLiteral("Config"), key, QStringLiteral("False"));
    try {
        return CBool(Variant(stored));
    } catch (const TypeMismatch&) {
        return false;
    }
}

} // namespace

bool LoadWizardSettings(WizardSettingsValues& values) {
    Connection& db = DbConnection();
    const Recordset row = db.OpenRecordset(
        QStringLiteral("SELECT fax, Logofilename, Address1, Address2, City, State, PostCode, "
                       "Country, Phone, Email, BusinessName FROM settings"));
    // With no settings row, this returns before anything is built, so the caller's `values` stays
    // as it was.
    if (row.EOF())
        return false;
    // Built apart from `values` and assigned only after every read has succeeded.
    WizardSettingsValues read;
    read.Logofilename = NullToString(row.Fields("Logofilename"));
    read.BusinessName = NullToString(row.Fields("BusinessName"));
    read.Address1 = NullToString(row.Fields("Address1"));
    read.Address2 = NullToString(row.Fields("Address2"));
    read.City = NullToString(row.Fields("City"));
    read.State = NullToString(row.Fields("State"));
    read.PostCode = NullToString(row.Fields("PostCode"));
    read.Country = NullToString(row.Fields("Country"));
    read.Phone = NullToString(row.Fields("Phone"));
    read.Fax = NullToString(row.Fields("fax"));
    // The second tax's name and flag come from CurrentSecondTax, not from the row read above.
    const SecondTax secondTax = CurrentSecondTax();
    read.SecondaryTaxName = secondTax.name;
    read.SecondaryTaxEnable = secondTax.enable;

    const Recordset tax = db.OpenRecordset(kFirstTaxRateSql);
    // With no rate other than row 1, TaxId keeps its default "-1". StoreWizardSettings takes that
    // as the sign to add a rate.
    if (!tax.EOF()) {
        read.TaxId = QString::number(tax.Fields("id").toLong());
        read.TaxName = NullToString(tax.Fields("name"));
        const Variant percentage = tax.Fields("percentage");
        // A Null percentage gives empty text, not "0".
        read.TaxPercentage =
            percentage.isNull() ? QString() : PercentageText(percentage.toDouble());
    }
    read.HideTaxOnInvoice = StoredFlag(QStringLiteral("HideTaxOnInvoice"));
    values = read;
    return true;
}

// For "a/logo.png", nameStart is 2 and the dot is at 6, giving ".png". For "pics.v2\logo", the dot
// at 4 lies before nameStart 8, giving empty. A name such as "a/.cfg" starts with its dot, so the
// whole name is the extension.
QString FileNameExtension(const QString& path) {
    const qsizetype nameStart =
        std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1; // 0 without a folder
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot >= nameStart ? path.mid(dot) : QString();
}

std::optional<QString> CopyLogoIntoAppFolder(const QString& source) {
    QString folder = AppPath();
    QString target;
    try {
        // GetUniqueFileName throws runtime_error when no name is free.
        target = GetUniqueFileName(folder, FileNameExtension(source));
    } catch (const std::runtime_error&) {
        return std::nullopt; // every name is taken
    }
    // Written whole or not at all: a full disk leaves no partial picture.
    const std::optional<QByteArray> picture = ReadWholeFile(source);
    // A failed read, or any write result other than Written, gives nothing.
    if (!picture || WriteWholeFile(target, *picture) != FileWrite::Written)
        return std::nullopt;
    return target;
}

void StoreWizardSettings(const WizardSettingsValues& values,
                         const std::optional<QString>& logoPath) {
    Connection& db = DbConnection();
    // Named as the wizard's pages name their boxes, in their order.
    CheckTextLimits(
        db, QStringLiteral("Settings"),
        {{QStringLiteral("BusinessName"), QStringLiteral("Business Name"), values.BusinessName},
         {QStringLiteral("Address1"), QStringLiteral("Address (first line)"), values.Address1},
         {QStringLiteral("Address2"), QStringLiteral("Address (second line)"), values.Address2},
         {QStringLiteral("City"), QStringLiteral("City"), values.City},
         {QStringLiteral("State"), QStringLiteral("State"), values.State},
         {QStringLiteral("PostCode"), QStringLiteral("Zip/Post Code"), values.PostCode},
         {QStringLiteral("Country"), QStringLiteral("Country"), values.Country},
         {QStringLiteral("Phone"), QStringLiteral("Phone"), values.Phone},
         {QStringLiteral("Fax"), QStringLiteral("Fax"), values.Fax},
         {QStringLiteral("SecondaryTaxName"), QStringLiteral("2nd Sales Tax Name"),
          values.SecondaryTaxName}});
    // Both length checks come before the transaction opens.
    CheckTextLimits(db, QStringLiteral("taxrate"),
                    {{QStringLiteral("name"), QStringLiteral("Tax Name"), values.TaxName}});
    DbTransaction transaction(db);

    QString sql = QStringLiteral("UPDATE Settings SET ");
    QList<Variant> params;
    // The logo placeholder comes first in the statement, so its value must be pushed first.
    // Without a path, the column is left out and its stored value stays.
    if (logoPath) {
        sql += QStringLiteral("Logofilename = ?, ");
        params << *logoPath;
    }
    sql += QStringLiteral("Address1 = ?, Address2 = ?, City = ?, State = ?, PostCode = ?, "
                          "Country = ?, Phone = ?, Fax = ?, BusinessName = ?, "
                          "SecondaryTaxEnable = ?, SecondaryTaxName = ?;");
    // Pushed in the same order as the placeholders above; a change to one must be matched in the
    // other.
    params << values.Address1 << values.Address2 << values.City << values.State << values.PostCode
           << values.Country << values.Phone << values.Fax << values.BusinessName
           << values.SecondaryTaxEnable << values.SecondaryTaxName;
    db.Execute(sql, params);

    // Text that does not parse, such as "abc", is stored as 0.
    const double percentage = ParsePercentage(values.TaxPercentage).value_or(0);
    // "-1" means that no first rate was loaded, so there is nothing to rename.
    if (values.TaxId != QStringLiteral("-1")) {
        db.Execute(QStringLiteral("UPDATE taxrate SET name = ?, percentage = ? WHERE id = ?"),
                   {values.TaxName, percentage, values.TaxId.toLongLong()});
    } else if (!values.TaxName.isEmpty()) {
        TableRecordset rates = db.OpenTable(QStringLiteral("taxrate"));
        rates.AddNew();
        rates.SetField(QStringLiteral("Name"), values.TaxName);
        rates.SetField(QStringLiteral("Percentage"), percentage);
        rates.Update();
    }
    transaction.Commit();
}
