#pragma once

#include <QString>
#include <optional>

// The values the configuration wizard edits: the business details and logo
// of the settings row, the first tax rate, the invoice's hide-tax setting and
// the second sales tax's flag and name. The wizard fills them at the start of
// every run, its pages edit them, and Finish stores them.
struct WizardSettingsValues {
    QString BusinessName;
    QString Address1;
    QString Address2;
    QString City;
    QString State;
    QString PostCode;
    QString Country;
    QString Phone;
    QString Fax;
    QString Logofilename; // the picture's path; empty for no logo
    // The first tax rate (the lowest id but the no-tax row 1): its id as
    // text, "-1" when there is none; its name and its percentage as the user
    // reads them.
    QString TaxId = QStringLiteral("-1");
    QString TaxName;
    QString TaxPercentage;
    bool HideTaxOnInvoice = false;
    bool SecondaryTaxEnable = false;
    QString SecondaryTaxName;
};

// Fills `values` from the settings row, the first tax rate, the process-wide
// second tax and the "HideTaxOnInvoice" setting (missing: False). False, with
// `values` unchanged, when the settings table has no row.
bool LoadWizardSettings(WizardSettingsValues& values);

// The extension of the file's own name, from its last "." with the dot, or
// empty; a dot in a folder's name does not count.
QString FileNameExtension(const QString& path);

// Copies the logo picture into the application folder under a name no file
// has yet (one to four hex digits and the picture's extension) and gives the
// copy's path; nothing when it cannot be copied (no file is left behind).
std::optional<QString> CopyLogoIntoAppFolder(const QString& source);

// Stores the wizard's values in one transaction: the business details, the
// logo path (left as stored when `logoPath` is nothing), the second tax's
// flag and name (not its percentage) in the settings row, and the first tax
// rate: renamed and given its percentage, or added when there is none and a
// name was given. A percentage that is not a number is stored as 0. Every
// value is bound as given. Throws with nothing changed.
void StoreWizardSettings(const WizardSettingsValues& values,
                         const std::optional<QString>& logoPath);
