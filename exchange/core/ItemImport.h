#pragma once

#include "exchange/core/CsvReader.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The item import over plain values: a parsed CSV table and the mapping of
// its columns to the item's fields and price lists in, new items (with any
// missing locations, sub-categories, vendors and tax rates) out. Widget-free;
// the import wizard's page calls it after reading its controls.

enum class ImportFieldKind : qint16 {
    Text = 1,        // the first Size characters of the cell
    Name = 2,        // a name looked up, or created, in another table
    WholeNumber = 3, // a count
    Price = 4,       // the price for one price list
};

// One field a file column can be mapped to.
struct ImportField {
    QString DisplayName; // the mapping row's caption
    QString FieldName;   // the item column, or kPriceListFieldPrefix and a list's name
    ImportFieldKind Kind = ImportFieldKind::Text;
    qint16 Size = 0;    // for Text: how many leading characters are taken
    qint16 Column = -1; // the file column (from 0); -1: not mapped
};

extern const QString kPriceListFieldPrefix; // "PriceList."

// The twelve item fields, then one price field per price list in name order,
// none of them mapped.
QList<ImportField> BuildImportFields();

// How an import ended. On failure nothing was written: `record` is the
// failing row (counted from 1, as the preview grid numbers it) and
// `description` says what was wrong with it.
struct ImportOutcome {
    bool ok = true;
    int record = 0;
    QString description;
    int imported = 0; // the items added
};

// Imports every row of `table` as a new item, in one transaction committed
// before it returns: one row's failure rolls the whole import back. Number
// cells are read as the user types an amount, by the user's locale (its
// grouping, decimal separator and currency symbol); a mapped cell that is no
// such number, or out of its column's range, fails its row. Counts are
// rounded to whole numbers, halves to the even one. Every item gets one
// price row per price list (0 where the list is not mapped or the cell is
// empty). Names are looked up without regard to case; a name not found is
// added, and found by the rows after it.
ImportOutcome ImportItems(const CsvTable& table, const QList<ImportField>& fields);

// The message for a failed import: "Error occured when importing record n",
// a line break and the description.
QString ImportFailureMessage(const ImportOutcome& outcome);
