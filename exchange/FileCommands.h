#pragma once

#include "exchange/core/CsvExport.h"
#include "exchange/core/TextFile.h"
#include "platform/widgets/FileDialogs.h"

#include <QString>

class QWidget;

// The File menu's export and backup commands: each asks for the file in the
// save dialog, calls the widget-free work (exchange/core) and tells the user
// how it went.

// The save dialog for a file the program writes for the user (on `parent`,
// else the main window): a name of the database in use, or of a file SQLite
// keeps beside it, is refused there with `refusal`, before the question about
// replacing a file and before anything is read or written.
QString ChooseFileToWrite(const QString& filter, QWidget* parent = nullptr,
                          const QString& refusal = DatabaseInUseMessage());
// The same with the reasons to refuse a name given by `refusal`.
QString ChooseFileToWrite(const QString& filter, QWidget* parent, const SaveRefusal& refusal);

// Says why a file chosen for writing was not written: the database in use,
// or `failure` for any other reason. Nothing for a file written.
void ShowFileWriteOutcome(FileWrite outcome, const QString& failure);

// Writes one CSV export and reports a failure. Cancel writes and deletes
// nothing.
void ExportCsvCommand(CsvExportKind kind);

// Backs the database up and says how it went. The database stays open and in
// use throughout.
void BackupDatabaseCommand();
