/*
 * Runs the File menu's CSV export and database backup commands: each asks for a file in the save
 * dialog, does the work with the hourglass showing and reports the outcome in a message box. Both
 * ChooseFileToWrite overloads end in the same dialog call. The string form refuses any file the
 * open connection owns, while the backup passes backupRefusal, which also refuses a name that has
 * a log file beside it. The backup's own refusal text is one constant, so the dialog and the later
 * outcome report word it the same.
 */
#include "FileCommands.h"

#include "exchange/core/ChosenFile.h"
#include "exchange/core/DatabaseBackup.h"
#include "exchange/core/TextFile.h"
#include "platform/core/Database.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/HourglassCursor.h"
#include "platform/widgets/MsgBox.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"

#include <QFile>
#include <QString>
#include <exception>
#include <optional>

namespace {

const QString kOwnBackupRefusal =
    QStringLiteral("This file is the database in use and cannot be its own backup. "
                   "Choose another file name.");

// Why a backup may not go to `path`; empty when it may.
QString backupRefusal(const QString& path) {
    // The database check comes first, so a name that is the live database gets that refusal rather
    // than the log one.
    const ChosenFile chosen(path);
    if (chosen.IsDatabaseOf(DbConnection()))
        return kOwnBackupRefusal;
    // LogBeside gives the log's name as file-system bytes, which QFile::decodeName turns into text
    // for the message; an empty result means there is no log.
    const QByteArray log = chosen.LogBeside();
    if (!log.isEmpty())
        return QStringLiteral("This file has a log file beside it (") + QFile::decodeName(log) +
               QStringLiteral(") that may be another program's and would be played into the "
                              "backup. Choose another file name.");
    return QString();
}

} // namespace

QString ChooseFileToWrite(const QString& filter, QWidget* parent, const SaveRefusal& refusal) {
    MainShell* shell = TheMainShell();
    // A parent passed in wins; the main window only fills a null parent, and with no shell the
    // dialog has none.
    if (!parent && shell)
        parent = shell->Window();
    return GetSaveFileName(parent, QString(), QString(), filter, refusal);
}

QString ChooseFileToWrite(const QString& filter, QWidget* parent, const QString& refusal) {
    // Any name the connection owns (per OwnsFile) gets `refusal`; every other name gets an empty
    // text, which lets it through.
    return ChooseFileToWrite(filter, parent, [&refusal](const QString& path) {
        return DbConnection().OwnsFile(path) ? refusal : QString();
    });
}

void ShowFileWriteOutcome(FileWrite outcome, const QString& failure) {
    // FileWrite outcomes other than these two show nothing.
    if (outcome == FileWrite::DatabaseInUse)
        MsgBox(DatabaseInUseMessage(), vbCritical);
    else if (outcome == FileWrite::Failed)
        MsgBox(failure, vbCritical);
}

void ExportCsvCommand(CsvExportKind kind) {
    // The item export can take a while, so it shows the hourglass from before
    // the dialog until its message (or its end).
    std::optional<HourglassCursor> hourglass;
    if (kind == CsvExportKind::Inventory)
        hourglass.emplace();
    const QString path =
        ChooseFileToWrite(QStringLiteral("CSV (*.csv)|*.csv|Text documents (*.txt)|*.txt"));
    if (path.isEmpty())
        return;
    FileWrite written = FileWrite::Failed;
    // A thrown error counts as a failed write, so the user still sees the failure message and the
    // hourglass is still reset below.
    try {
        written = ExportCsvFile(kind, DbConnection(), path);
    } catch (const std::exception&) {
        written = FileWrite::Failed;
    }
    // The hourglass ends before the message box, so the box is not shown under it.
    hourglass.reset();
    ShowFileWriteOutcome(written, QStringLiteral("Unable to write to file, please check you have "
                                                 "permissions and try again."));
}

void BackupDatabaseCommand() {
    const QString path =
        ChooseFileToWrite(QStringLiteral("MDB (*.mdb)|*.mdb"), nullptr, SaveRefusal(backupRefusal));
    if (path.isEmpty())
        return;
    BackupOutcome outcome;
    {
        // The scope ends the hourglass before any message is shown.
        HourglassCursor hourglass;
        outcome = BackupDatabase(DbConnection(), path);
    }
    switch (outcome) {
    case BackupOutcome::Done:
        MsgBox(QStringLiteral("Successfully backed up database file."), vbInformation);
        break;
    case BackupOutcome::LiveDatabase:
        MsgBox(kOwnBackupRefusal, vbCritical);
        break;
    // The log check is made again here; if the log is gone by now, backupRefusal is empty and the
    // generic write failure is shown instead.
    case BackupOutcome::LogBeside:
    case BackupOutcome::Failed: {
        // A log that shows only now is told as in the dialog's step.
        const QString refused =
            outcome == BackupOutcome::LogBeside ? backupRefusal(path) : QString();
        MsgBox(refused.isEmpty() ? QStringLiteral("Unable to write to file ") + path : refused,
               vbCritical);
        break;
    }
    }
}
