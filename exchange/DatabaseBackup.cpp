#include "exchange/DatabaseBackup.h"

#include "platform/core/Database.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/HourglassCursor.h"
#include "platform/widgets/MsgBox.h"
#include "shared/Globals.h"
#include "shared/MainShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace {

// The files SQLite keeps beside a database while it is open or mid-change.
const char* const kSideFiles[] = {"", "-wal", "-shm", "-journal"};

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// The place a name stands for, its folder's links resolved; the name itself
// is kept, so a file that does not exist yet has one too.
QString placeOf(const QString& path) {
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName();
}

// Copies every page of `source` into `copy` in one step, which reads one
// consistent snapshot; a writer holding the file briefly is waited for.
bool copyPages(sqlite3* source, sqlite3* copy) {
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    if (!backup)
        return false;
    int rc = SQLITE_OK;
    for (int waits = 0; waits < 200;) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            ++waits;
            sqlite3_sleep(50);
        } else if (rc != SQLITE_OK) {
            break;
        }
    }
    return sqlite3_backup_finish(backup) == SQLITE_OK && rc == SQLITE_DONE;
}

// The copy is read back whole: every page of every table and index, the
// free list and the page count are checked (a torn, short or garbled write
// shows here). Whether each index matches its table's rows is not checked
// again: a page-by-page copy cannot make them disagree where the live file
// does not, and that check alone took most of a backup's time.
bool copyReadsBackWhole(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    bool ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
              sqlite3_step(stmt) == SQLITE_ROW &&
              QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
    sqlite3_finalize(stmt);
    return ok;
}

// Backs up into the file `path` (which exists, empty) and checks the copy.
bool writeCopy(sqlite3* source, const QString& path) {
    sqlite3* copy = nullptr;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &copy, SQLITE_OPEN_READWRITE, nullptr) ==
              SQLITE_OK;
    ok = ok && copyPages(source, copy);
    // The pages carry the live file's write-ahead-log mode; the copy is made a
    // plain single file, so it can be moved and copied on its own.
    ok = ok &&
         sqlite3_exec(copy, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && copyReadsBackWhole(copy);
    if (sqlite3_close(copy) != SQLITE_OK) {
        sqlite3_close_v2(copy);
        ok = false;
    }
    return ok;
}

} // namespace

bool IsLiveDatabaseFile(const Connection& live, const QString& target) {
    const QString database = live.FileName();
    if (database.isEmpty() || target.isEmpty())
        return false;
    const QString targetPlace = placeOf(target);
    for (const char* side : kSideFiles) {
        const QString file = database + QLatin1String(side);
        std::error_code error;
        if (std::filesystem::equivalent(fsPath(target), fsPath(file), error) ||
            targetPlace == placeOf(file))
            return true;
    }
    return false;
}

BackupOutcome BackupDatabase(Connection& live, const QString& target) {
    if (IsLiveDatabaseFile(live, target))
        return BackupOutcome::LiveDatabase;
    if (!live.IsOpen())
        return BackupOutcome::Failed;

    const QFileInfo info(target);
    QString temporary;
    {
        QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                            QStringLiteral(".XXXXXX"));
        file.setAutoRemove(false);
        if (!file.open())
            return BackupOutcome::Failed;
        temporary = file.fileName();
    }

    bool ok = writeCopy(live.Handle(), temporary);
    if (ok) {
        std::error_code error;
        std::filesystem::rename(fsPath(temporary), fsPath(target), error);
        ok = !error;
    }
    if (!ok) {
        for (const char* side : kSideFiles)
            QFile::remove(temporary + QLatin1String(side));
        return BackupOutcome::Failed;
    }
    return BackupOutcome::Done;
}

void BackupDatabaseCommand() {
    MainShell* shell = TheMainShell();
    const QString path = GetSaveFileName(shell ? shell->Window() : nullptr, QString(), QString(),
                                         QStringLiteral("MDB (*.mdb)|*.mdb"));
    if (path.isEmpty())
        return;
    BackupOutcome outcome;
    {
        HourglassCursor hourglass;
        outcome = BackupDatabase(DbConnection(), path);
    }
    switch (outcome) {
    case BackupOutcome::Done:
        MsgBox(QStringLiteral("Successfully backed up database file."), vbInformation);
        break;
    case BackupOutcome::LiveDatabase:
        MsgBox(QStringLiteral("This file is the database in use and cannot be its own backup. "
                              "Choose another file name."),
               vbCritical);
        break;
    case BackupOutcome::Failed:
        MsgBox(QStringLiteral("Unable to write to file ") + path, vbCritical);
        break;
    }
}
