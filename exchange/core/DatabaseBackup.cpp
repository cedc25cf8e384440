#include "exchange/core/DatabaseBackup.h"

#include "platform/core/Database.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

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
bool markAsSingleFile(int fd) {
    char header[kFormatVersionOffset + 2];
    return ::pread(fd, header, sizeof header, 0) == sizeof header &&
           std::memcmp(header, "SQLite format 3", 15) == 0 &&
           ::pwrite(fd, "\x01\x01", 2, kFormatVersionOffset) == 2 && ::fsync(fd) == 0;
}

// Backs up into the temporary file `path` (open as `fd`) and checks the copy.
bool writeCopy(sqlite3* source, const QString& path, int fd) {
    sqlite3* copy = nullptr;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &copy, SQLITE_OPEN_READWRITE, nullptr) ==
              SQLITE_OK;
    // No rollback journal: a copy that fails is thrown away whole, and a
    // crash leaves no journal beside it.
    ok =
        ok && sqlite3_exec(copy, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && copyPages(source, copy);
    ok = closeDb(copy) && ok;
    ok = ok && markAsSingleFile(fd);
    if (!ok)
        return false;
    sqlite3* check = nullptr;
    ok = sqlite3_open_v2(path.toUtf8().constData(), &check, SQLITE_OPEN_READONLY, nullptr) ==
         SQLITE_OK;
    ok = ok && copyReadsBackWhole(check);
    return closeDb(check) && ok;
}

// A temporary copy is named "." + the target's name + this mark + six letters
// or digits: a shape no other program has a reason to use.
constexpr char kTemporaryMark[] = ".velmora-backup-";
constexpr int kRandomLength = 6;
// The longest file name a folder takes, in bytes.
constexpr int kNameMax = 255;

// What every temporary of a backup to `targetName` begins with. Where the
// whole name would make the temporary's name too long, the name is cut (at a
// whole character) and a digest of it follows, so that backups to two long
// names that begin alike still keep apart.
QByteArray temporaryPrefix(const QString& targetName) {
    const QByteArray mark(kTemporaryMark);
    const QByteArray whole = QFile::encodeName(targetName);
    if (1 + whole.size() + mark.size() + kRandomLength <= kNameMax)
        return '.' + whole + mark;
    const QByteArray digest =
        '~' + QCryptographicHash::hash(whole, QCryptographicHash::Sha256).toHex().left(16);
    QString cut = targetName;
    QByteArray part = whole;
    while (!cut.isEmpty() &&
           1 + part.size() + digest.size() + mark.size() + kRandomLength > kNameMax) {
        cut.chop(cut.size() >= 2 && cut.back().isLowSurrogate() ? 2 : 1);
        part = QFile::encodeName(cut);
    }
    return '.' + part + digest + mark;
}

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

QByteArray descriptorPath(int fd) {
    return "/proc/self/fd/" + QByteArray::number(fd);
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
bool removeIfDeadCopy(Connection& live, int folder, const QString& folderPath, const char* name) {
    const int pathFd = ::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (pathFd < 0)
        return false;
    bool removed = false;
    struct stat found {};
    if (::fstat(pathFd, &found) == 0 && S_ISREG(found.st_mode) &&
        !live.OwnsFile(QFile::decodeName(descriptorPath(pathFd))) &&
        !live.OwnsFile(folderPath + u'/' + QFile::decodeName(name))) {
        const int fd = ::open(descriptorPath(pathFd).constData(),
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
void removeLeftovers(Connection& live, int folder, const QString& folderPath,
                     const QByteArray& prefix) {
    const int listFd = ::dup(folder);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (isTemporaryName(entry->d_name, prefix))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : names)
        removeIfDeadCopy(live, folder, folderPath, name.c_str());
}

QByteArray randomLetters() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray letters(kRandomLength, Qt::Uninitialized);
    for (char& letter : letters)
        letter = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return letters;
}

struct Temporary {
    int fd = -1;
    QByteArray name;
};

// Makes the temporary beside the target, open for reading and writing, with
// `permissions` and the start of a copy (startOfCopy). Where the file system
// can, the file is made without a name, started, and only then named;
// elsewhere it is started right after it is made. Either way the backup has
// it open from before its name shows until the end, so that another backup
// never takes it for a dead one.
Temporary makeTemporary(int folder, const QByteArray& prefix, mode_t permissions) {
    const QByteArray start = startOfCopy();
    const auto started = [&](int fd) {
        return !start.isEmpty() && ::fchmod(fd, permissions) == 0 &&
               ::pwrite(fd, start.constData(), size_t(start.size()), 0) == start.size();
    };
    int unnamed = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed >= 0 && !started(unnamed)) {
        ::close(unnamed);
        return {};
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = prefix + randomLetters();
        if (unnamed >= 0) {
            if (::linkat(AT_FDCWD, descriptorPath(unnamed).constData(), folder, name.constData(),
                         AT_SYMLINK_FOLLOW) == 0)
                return {unnamed, name};
            if (errno == EEXIST)
                continue;
            ::close(unnamed); // cannot be named (no /proc): made the other way
            unnamed = -1;
        }
        const int fd = ::openat(folder, name.constData(),
                                O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (started(fd))
                return {fd, name};
            ::unlinkat(folder, name.constData(), 0);
            ::close(fd);
            return {};
        }
        if (errno != EEXIST)
            return {};
    }
    if (unnamed >= 0)
        ::close(unnamed);
    return {};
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
    const QString folderPath = info.absolutePath();
    const int folder =
        ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return BackupOutcome::Failed;
    const QByteArray prefix = temporaryPrefix(info.fileName());
    removeLeftovers(live, folder, folderPath, prefix);
    // The temporary file is made private to the owner; the backup is not.
    const Temporary temporary =
        makeTemporary(folder, prefix, static_cast<mode_t>(PermissionsFor(target)));
    bool ok = temporary.fd >= 0 &&
              writeCopy(live.Handle(), folderPath + u'/' + QFile::decodeName(temporary.name),
                        temporary.fd) &&
              ::renameat(folder, temporary.name.constData(), folder,
                         QFile::encodeName(info.fileName()).constData()) == 0;
    if (temporary.fd >= 0) {
        // Removed while still held: once let go, it is for others to judge.
        if (!ok)
            ::unlinkat(folder, temporary.name.constData(), 0);
        ::close(temporary.fd);
    }
    // The change of names lasts through a power cut.
    if (ok)
        ::fsync(folder);
    ::close(folder);
    return ok ? BackupOutcome::Done : BackupOutcome::Failed;
}
