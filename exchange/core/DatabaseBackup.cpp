#include "exchange/core/DatabaseBackup.h"

#include "exchange/core/ChosenFile.h"
#include "platform/core/Database.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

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
bool markAsSingleFile(int fd) {
    char header[kFormatVersionOffset + 2];
    return ::pread(fd, header, sizeof header, 0) == sizeof header &&
           std::memcmp(header, "SQLite format 3", 15) == 0 &&
           ::pwrite(fd, "\x01\x01", 2, kFormatVersionOffset) == 2 && ::fsync(fd) == 0;
}

// What the private folders of backups are named: this and six letters or
// digits, in the system's folder for temporary files.
constexpr char kPrivateFolderPrefix[] = "velmora-backup-";

// A folder of the program's own, made afresh for one copy in the system's
// folder for temporary files (where no one else may rename or remove it) and
// open to its owner alone: no other process can put a name in it. Held with a
// lock while the backup lives, so that a later backup knows a folder left by
// a killed one (removeDeadPrivateFolders). Removed with what it holds when it
// goes.
class PrivateFolder {
public:
    PrivateFolder() {
        // A later backup may take a folder just made, before its lock, for a
        // dead one and remove it: then another is made.
        for (int attempt = 0; attempt < 10 && m_fd < 0; ++attempt) {
            QByteArray path =
                QFile::encodeName(QDir::tempPath()) + '/' + kPrivateFolderPrefix + "XXXXXX";
            if (!::mkdtemp(path.data()))
                return;
            const int fd =
                ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            struct stat held {};
            struct stat named {};
            if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
                held.st_uid == ::geteuid() && (held.st_mode & 077) == 0 &&
                ::lstat(path.constData(), &named) == 0 && named.st_dev == held.st_dev &&
                named.st_ino == held.st_ino) {
                m_fd = fd;
                m_path = path;
            } else if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    ~PrivateFolder() {
        if (m_fd < 0)
            return;
        for (const char* side : {"", "-journal", "-wal", "-shm"})
            ::unlinkat(m_fd, (QByteArray(kName) + side).constData(), 0);
        ::rmdir(m_path.constData());
        ::close(m_fd);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    int Descriptor() const { return m_fd; }
    // The copy's file in it, as SQLite is given it.
    QByteArray FilePath() const { return m_path + '/' + kName; }

    static constexpr char kName[] = "copy.mdb";

private:
    QByteArray m_path;
    int m_fd = -1;
};

// Copies the whole of `from` over `to` from their starts, and gives `to`
// its length.
bool copyBytes(int from, int to) {
    struct stat info {};
    if (::fstat(from, &info) != 0)
        return false;
    const off_t length = info.st_size;
    off_t in = 0;
    off_t out = 0;
    while (in < length) {
        const ssize_t n = ::copy_file_range(from, &in, to, &out, size_t(length - in), 0);
        if (n > 0)
            continue;
        if (n == 0 || (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP))
            return false;
        // Not between these file systems: copied through a buffer.
        char buffer[64 * 1024];
        while (in < length) {
            const ssize_t read = ::pread(from, buffer, sizeof buffer, in);
            if (read <= 0 || ::pwrite(to, buffer, size_t(read), out) != read)
                return false;
            in += read;
            out += read;
        }
    }
    return ::ftruncate(to, length) == 0;
}

// Backs up into the temporary file open as `fd`, which already holds
// startOfCopy. SQLite makes and checks the copy in a private folder, in a
// file that starts as the temporary did; the copy is then written into the
// temporary through its descriptor. So SQLite opens no name in the target's
// folder, where another process could have put a link or another file
// under it.
bool writeCopy(sqlite3* source, int fd, QByteArrayView start) {
    const PrivateFolder folder;
    if (folder.Descriptor() < 0)
        return false;
    const int made = ::openat(folder.Descriptor(), PrivateFolder::kName,
                              O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made < 0)
        return false;
    bool ok = ::pwrite(made, start.data(), size_t(start.size()), 0) == start.size();
    sqlite3* copy = nullptr;
    ok = ok && sqlite3_open_v2(folder.FilePath().constData(), &copy, SQLITE_OPEN_READWRITE,
                               nullptr) == SQLITE_OK;
    // No rollback journal: a copy that fails is thrown away whole.
    ok =
        ok && sqlite3_exec(copy, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && copyPages(source, copy);
    ok = closeDb(copy) && ok;
    ok = ok && markAsSingleFile(made);
    if (ok) {
        sqlite3* check = nullptr;
        ok = sqlite3_open_v2(folder.FilePath().constData(), &check, SQLITE_OPEN_READONLY,
                             nullptr) == SQLITE_OK;
        ok = ok && copyReadsBackWhole(check);
        ok = closeDb(check) && ok;
    }
    ok = ok && copyBytes(made, fd);
    ::close(made);
    return ok;
}

// A temporary copy is named "." + the target's name + this mark + six letters
// or digits (TemporaryPrefix): a shape no other program has a reason to use.
constexpr char kTemporaryMark[] = ".velmora-backup-";
constexpr int kRandomLength = 6;

// The whole name is the prefix and six letters or digits, nothing before or
// after (a compared name, not a pattern: nothing in the target's name can
// stand for other characters).
bool isTemporaryName(const char* name, const QByteArray& prefix) {
    const std::string_view whole(name);
    if (whole.size() != size_t(prefix.size()) + kRandomLength ||
        !whole.starts_with(std::string_view(prefix.constData(), prefix.size())))
        return false;
    return std::all_of(whole.begin() + prefix.size(), whole.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// The names in the folder open as `folder`, "." and ".." left out; nothing
// when it cannot be listed.
std::optional<std::vector<std::string>> namesIn(int folder) {
    const int listFd = ::dup(folder);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

// The value a backup sets in its temporary's header, as the file's change
// counter and the copy of it at offset 92 (legal values for any database).
// The temporary starts, before it has its name, as an empty database holding
// it; SQLite's copy later writes the live file's first page over that, but
// whenever it writes that page it sets both to the counter it read from the
// file plus one. So a temporary at any stage, and the finished copy, holds the
// value or one a few past it, where the counter of a database made otherwise
// lands by a chance of one in some 270 million.
constexpr quint32 kCopyMark = 0x56424B50; // "VBKP"
constexpr quint32 kCopyMarkSpan = 16;

// The temporary's start: an empty one-page database with kCopyMark set.
QByteArray startOfCopy() {
    static const QByteArray start = [] {
        QByteArray bytes;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA user_version=0", nullptr, nullptr, nullptr) == SQLITE_OK) {
            sqlite3_int64 size = 0;
            if (unsigned char* data = sqlite3_serialize(db, "main", &size, 0)) {
                bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
                sqlite3_free(data);
            }
        }
        sqlite3_close(db);
        if (bytes.size() < 100)
            return QByteArray();
        qToBigEndian(kCopyMark, bytes.data() + 24);
        qToBigEndian(kCopyMark, bytes.data() + 92);
        return bytes;
    }();
    return start;
}

// True when what `fd` holds is what a backup writes into its temporary.
bool holdsCopyMark(int fd) {
    unsigned char header[100];
    if (::pread(fd, header, sizeof header, 0) != sizeof header ||
        std::memcmp(header, "SQLite format 3", 16) != 0)
        return false;
    const quint32 counter = qFromBigEndian<quint32>(header + 24);
    return counter == qFromBigEndian<quint32>(header + 92) && counter - kCopyMark < kCopyMarkSpan;
}

// Removes the file `name` in `folder` (already known to carry a temporary's
// name) only when it is proven a backup's own and dead:
// - a regular file, looked at without following a link, and not the database
//   in use nor a file beside it, by the file the path-only descriptor holds
//   and by its name: opening and closing a descriptor of that file would
//   silently drop the locks SQLite holds on it, so it is never opened (a
//   path-only descriptor leaves locks be);
// - no one else has it open: a write lease is granted only while no other
//   descriptor, in this or any process, has the file open or mapped (and so
//   none holds a lock of any kind on it), and until it ends no one can open
//   it; each backup keeps its temporary open from before its name shows;
// - it holds what a backup writes (holdsCopyMark).
bool removeIfDeadCopy(Connection& live, int folder, const char* name) {
    const int pathFd = ::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (pathFd < 0)
        return false;
    bool removed = false;
    struct stat found {};
    if (::fstat(pathFd, &found) == 0 && S_ISREG(found.st_mode) &&
        !live.OwnsFile(QFile::decodeName(DescriptorPath(pathFd))) &&
        !live.OwnsFileAt(folder, name)) {
        const int fd = ::open(DescriptorPath(pathFd).constData(),
                              O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat opened {};
        // A lease broken by another's open is told with a signal: SIGURG's,
        // unlike the usual SIGIO's, is to be ignored.
        if (fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == found.st_dev &&
            opened.st_ino == found.st_ino && ::fcntl(fd, F_SETSIG, SIGURG) == 0 &&
            ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
            struct stat named {};
            removed = holdsCopyMark(fd) &&
                      ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                      named.st_dev == found.st_dev && named.st_ino == found.st_ino &&
                      ::unlinkat(folder, name, 0) == 0;
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
        }
        if (fd >= 0)
            ::close(fd);
    }
    ::close(pathFd);
    return removed;
}

// Removes what backups into the same target left behind when they were
// killed: their temporaries that are proven dead and theirs. Nothing else in
// the folder is touched, however it looks: another program's hidden files,
// the temporaries of backups to other names, and those under the names
// earlier versions gave them (which any program might use).
void removeLeftovers(Connection& live, int folder, const QByteArray& prefix) {
    for (const std::string& name : namesIn(folder).value_or(std::vector<std::string>())) {
        if (isTemporaryName(name.c_str(), prefix))
            removeIfDeadCopy(live, folder, name.c_str());
    }
}

// True when the folder open as `folder` holds no name but a copy's.
bool holdsOnlyTheCopy(int folder) {
    const std::optional<std::vector<std::string>> names = namesIn(folder);
    return names && std::all_of(names->begin(), names->end(), [](const std::string& name) {
               return name == PrivateFolder::kName;
           });
}

// Removes the private folders that killed backups left in the system's
// folder for temporary files, each only once proven a backup's and dead: a
// folder of this user's, open to no one else, named as a backup names it,
// whose lock no live backup holds, and holding nothing but a copy (a
// regular file that holds what a backup writes, or nothing at all, and is
// not the database in use). A folder holding anything else stays whole.
void removeDeadPrivateFolders(Connection& live) {
    const int temporaries =
        ::open(QFile::encodeName(QDir::tempPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (temporaries < 0)
        return;
    const QByteArray prefix(kPrivateFolderPrefix);
    for (const std::string& name : namesIn(temporaries).value_or(std::vector<std::string>())) {
        if (!isTemporaryName(name.c_str(), prefix))
            continue;
        const int folder =
            ::openat(temporaries, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            continue;
        struct stat info {};
        if (::fstat(folder, &info) == 0 && info.st_uid == ::geteuid() &&
            (info.st_mode & 077) == 0 && ::flock(folder, LOCK_EX | LOCK_NB) == 0 &&
            holdsOnlyTheCopy(folder)) {
            const char* copy = PrivateFolder::kName;
            struct stat found {};
            if (::fstatat(folder, copy, &found, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(found.st_mode) && !live.OwnsFileAt(folder, copy)) {
                const int fd = ::openat(folder, copy, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
                struct stat opened {};
                if (fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_dev == found.st_dev &&
                    opened.st_ino == found.st_ino && (opened.st_size == 0 || holdsCopyMark(fd)))
                    ::unlinkat(folder, copy, 0);
                if (fd >= 0)
                    ::close(fd);
            }
            // Only an empty folder goes.
            ::unlinkat(temporaries, name.c_str(), AT_REMOVEDIR);
        }
        ::close(folder);
    }
    ::close(temporaries);
}

} // namespace

BackupOutcome BackupDatabase(Connection& live, const QString& target) {
    // The target's folder is opened once: what is judged below is what the
    // copy replaces.
    const ChosenFile chosen(target);
    if (chosen.IsDatabaseOf(live))
        return BackupOutcome::LiveDatabase;
    if (!live.IsOpen() || !chosen.Reached())
        return BackupOutcome::Failed;
    // Opened where it is, the copy would be read through that log.
    if (!chosen.LogBeside().isEmpty())
        return BackupOutcome::LogBeside;
    const QByteArray prefix = TemporaryPrefix(chosen.Name(), kTemporaryMark);
    removeLeftovers(live, chosen.Folder(), prefix);
    removeDeadPrivateFolders(live);
    // A copy of the database is private to its owner, whatever file it
    // replaces: never writable by anyone else.
    const QByteArray start = startOfCopy();
    NewFile temporary(chosen, prefix, chosen.Permissions() & ~(S_IWGRP | S_IWOTH), start, true);
    const bool ok = !start.isEmpty() && temporary.Made() &&
                    writeCopy(live.Handle(), temporary.Descriptor(), start) &&
                    temporary.PutInPlace();
    return ok ? BackupOutcome::Done : BackupOutcome::Failed;
}
