#include "platform/core/DatabaseLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The lock is a whole-file lock on a descriptor of the database file. SQLite
// keeps its own record locks on the same file, and closing any descriptor of a
// file ends every record lock the process holds on it. So a descriptor of
// ours is never closed while the file may still be open in SQLite: giving up
// the lock unlocks the descriptor and keeps it, and the next lock of the same
// file uses it again. Only a descriptor whose file has been deleted is closed
// (no other process can open that file any more).

namespace {

struct Kept {
    dev_t device;
    ino_t inode;
    int handle;
};

std::mutex g_keptMutex;
std::vector<Kept> g_kept; // unlocked descriptors, one per file

// Closes the kept descriptors of files that no longer have a name.
void dropDeleted() {
    std::erase_if(g_kept, [](const Kept& kept) {
        struct stat info {};
        if (::fstat(kept.handle, &info) == 0 && info.st_nlink > 0)
            return false;
        ::close(kept.handle);
        return true;
    });
}

// A descriptor of the file `path` that this process keeps: the one kept from
// an earlier lock of the same file, else a new one; -1 when the file cannot be
// opened.
int descriptorFor(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return -1;
    for (auto it = g_kept.begin(); it != g_kept.end(); ++it) {
        if (it->device == info.st_dev && it->inode == info.st_ino) {
            const int handle = it->handle;
            g_kept.erase(it);
            return handle;
        }
    }
    // Non-blocking, so that a pipe in the file's place cannot hang the start.
    return ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

// Gives the unlocked descriptor back to be kept (see above).
void keep(int handle) {
    struct stat info {};
    if (::fstat(handle, &info) != 0) {
        ::close(handle);
        return;
    }
    g_kept.push_back({info.st_dev, info.st_ino, handle});
}

// True when `handle` is a descriptor of the file named `path`.
bool isFile(int handle, const QString& path) {
    struct stat named {};
    struct stat open {};
    return ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           ::fstat(handle, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

} // namespace

DatabaseLock::~DatabaseLock() {
    Release();
}

DatabaseLock::Result DatabaseLock::Take(const QString& databaseFile) {
    const std::lock_guard guard(g_keptMutex);
    dropDeleted();
    if (m_handle >= 0) {
        if (isFile(m_handle, databaseFile))
            return Result::Taken;
        ::flock(m_handle, LOCK_UN);
        keep(m_handle);
        m_handle = -1;
    }

    const int handle = descriptorFor(databaseFile);
    if (handle < 0)
        return Result::Failed;
    if (::flock(handle, LOCK_EX | LOCK_NB) == 0) {
        m_handle = handle;
        return Result::Taken;
    }
    const bool held = errno == EWOULDBLOCK;
    keep(handle);
    return held ? Result::HeldByAnotherCopy : Result::Failed;
}

void DatabaseLock::Release() {
    if (m_handle < 0)
        return;
    const std::lock_guard guard(g_keptMutex);
    ::flock(m_handle, LOCK_UN);
    keep(m_handle);
    m_handle = -1;
}
