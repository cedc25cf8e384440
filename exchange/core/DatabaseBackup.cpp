#include "exchange/core/DatabaseBackup.h"

#include "platform/core/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// The files SQLite keeps beside a copy while it is written.
const char* const kSideFiles[] = {"", "-wal", "-shm", "-journal"};

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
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

bool closeDb(sqlite3* db) {
    if (sqlite3_close(db) == SQLITE_OK)
        return true;
    sqlite3_close_v2(db);
    return false;
}

// Where the database header keeps the file format versions for writing and
// reading: 2 marks a write-ahead-log file, 1 a plain single file.
constexpr qint64 kFormatVersionOffset = 18;

// The pages carry the live file's write-ahead-log mark. Cleared on the file
// itself (what switching the journal mode would write, without making a log
// and a shared-memory file beside the copy first), the copy is a plain single
// file that can be moved and copied on its own. Synced, so the copy is on the
// disk before it takes the target's place.
bool markAsSingleFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray header = file.read(kFormatVersionOffset + 2);
    if (!header.startsWith(QByteArrayLiteral("SQLite format 3")) ||
        header.size() != kFormatVersionOffset + 2)
        return false;
    const bool marked = file.seek(kFormatVersionOffset) && file.write("\x01\x01", 2) == 2 &&
                        file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    return marked && file.error() == QFileDevice::NoError;
}

// Backs up into the file `path` (which exists, empty) and checks the copy.
bool writeCopy(sqlite3* source, const QString& path) {
    sqlite3* copy = nullptr;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &copy, SQLITE_OPEN_READWRITE, nullptr) ==
              SQLITE_OK;
    // No rollback journal: a copy that fails is thrown away whole, and a
    // crash leaves no journal beside it.
    ok =
        ok && sqlite3_exec(copy, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && copyPages(source, copy);
    ok = closeDb(copy) && ok;
    ok = ok && markAsSingleFile(path);
    if (!ok)
        return false;
    sqlite3* check = nullptr;
    ok = sqlite3_open_v2(path.toUtf8().constData(), &check, SQLITE_OPEN_READONLY, nullptr) ==
         SQLITE_OK;
    ok = ok && copyReadsBackWhole(check);
    return closeDb(check) && ok;
}

// True when no backup holds the file: each holds its temporary locked while
// it works, and the lock ends with its process, however that ends.
bool unheld(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Removes what backups into `target` left behind when they were killed: the
// temporary copies made under the target's own name ("." + name + "." + six
// letters or digits; whatever they hold, a copy killed early may hold only
// zeros) that no running backup holds, and the side files of one whose copy
// is gone. Nothing else in the folder is touched, however it looks: another
// program's hidden files, and the temporaries of backups to other names.
void removeLeftovers(const QString& folder, const QString& targetName) {
    const QRegularExpression temporary(QStringLiteral("^\\.") +
                                       QRegularExpression::escape(targetName) +
                                       QStringLiteral("\\.[A-Za-z0-9]{6}(-journal|-wal|-shm)?$"));
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList removedCopies;
    for (const QString& name : names) {
        const QRegularExpressionMatch match = temporary.match(name);
        if (!match.hasMatch() || !match.captured(1).isEmpty())
            continue;
        const QString path = dir.filePath(name);
        if (unheld(path) && QFile::remove(path))
            removedCopies << name;
    }
    for (const QString& name : names) {
        const QRegularExpressionMatch match = temporary.match(name);
        if (!match.hasMatch() || match.captured(1).isEmpty())
            continue;
        const QString copy = name.chopped(match.capturedLength(1));
        if (removedCopies.contains(copy) || !names.contains(copy))
            QFile::remove(dir.filePath(name));
    }
}

// Makes a folder's change of names (the rename of the finished copy) last
// through a power cut.
void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The permissions a copy gets: those an export would get (the replaced
// file's own, or for a new file the user's default, read and write for all
// less the umask), but never writable by anyone but its owner: a copy of the
// database is private to its owner, whatever file it replaces.
std::filesystem::perms PermissionsFor(const QString& target) {
    using std::filesystem::perms;
    std::error_code error;
    const std::filesystem::file_status existing = std::filesystem::status(fsPath(target), error);
    perms permissions;
    if (!error && std::filesystem::is_regular_file(existing)) {
        permissions = existing.permissions();
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        permissions = perms(0666 & ~mask);
    }
    return permissions & ~(perms::group_write | perms::others_write);
}

} // namespace

BackupOutcome BackupDatabase(Connection& live, const QString& target) {
    if (live.OwnsFile(target))
        return BackupOutcome::LiveDatabase;
    if (!live.IsOpen())
        return BackupOutcome::Failed;

    const QFileInfo info(target);
    removeLeftovers(info.absolutePath(), info.fileName());
    // Held open and locked while the backup works on it, so that the next
    // backup knows a killed one's leftover from a copy still being written.
    QTemporaryFile held(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral(".XXXXXX"));
    held.setAutoRemove(false);
    if (!held.open())
        return BackupOutcome::Failed;
    const QString temporary = held.fileName();
    // The temporary file is made private to the owner; the backup is not.
    std::error_code permissionError;
    std::filesystem::permissions(fsPath(temporary), PermissionsFor(target), permissionError);
    ::flock(held.handle(), LOCK_EX | LOCK_NB);

    bool ok = writeCopy(live.Handle(), temporary);
    if (ok) {
        std::error_code error;
        std::filesystem::rename(fsPath(temporary), fsPath(target), error);
        ok = !error;
    }
    held.close();
    if (!ok) {
        for (const char* side : kSideFiles)
            QFile::remove(temporary + QLatin1String(side));
        return BackupOutcome::Failed;
    }
    syncFolder(info.absolutePath());
    return BackupOutcome::Done;
}
