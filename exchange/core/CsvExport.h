#pragma once

#include "platform/core/Variant.h"

#include "exchange/core/TextFile.h"

#include <QByteArray>
#include <QString>

class Connection;

// The four CSV exports of the File menu: the items with one price per price
// list, the customers, the invoices and (hidden menu item) the bookings.
enum class CsvExportKind { Inventory, Customers, Invoices, Bookings };

// One CSV field: the value's ordinary text (empty for Null; numbers and dates
// in the user's regional format) between double quotes, every double quote
// inside it doubled so that any CSV reader gets the value back whole; commas
// and line breaks stay as they are, inside the quotes.
QString q(const Variant& value);

// The whole file of one export read over `db`: its header line, then one data
// line per record, every line ended by CR LF; UTF-8 without a byte-order mark.
// A failing statement throws DbError.
QByteArray CsvExportText(CsvExportKind kind, Connection& db);

// Writes that file to `path` as it is made, in place of the old one only once
// whole (as WriteWholeFile); what became of it. A failing statement throws
// DbError, with the old file left as it was.
FileWrite ExportCsvFile(CsvExportKind kind, Connection& db, const QString& path);
