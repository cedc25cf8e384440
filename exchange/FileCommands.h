#pragma once

#include "exchange/core/CsvExport.h"

// The File menu's export and backup commands: each asks for the file in the
// save dialog, calls the widget-free work (exchange/core) and tells the user
// how it went.

// Says why a file chosen for writing was not written: the database in use,
// or `failure` for any other reason. Nothing for a file written.
void ShowFileWriteOutcome(FileWrite outcome, const QString& failure);

// Writes one CSV export and reports a failure. Cancel writes and deletes
// nothing.
void ExportCsvCommand(CsvExportKind kind);

// Backs the database up and says how it went. The database stays open and in
// use throughout.
void BackupDatabaseCommand();
