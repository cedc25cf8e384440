#include "platform/core/UntouchedDatabase.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <list>
#include <map>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <vector>

// SQLite reaches files only through its VFS. This one stands in front of the
// system's: a file that exists is opened for reading only, and everything
// SQLite does to a file is kept here instead (the blocks it writes, its new
// length, its deletion, a file it makes), so that it can read, recover and
// roll back as it always does while the disk stays as it was. The log's
// shared memory is plain memory: this connection is its only user.

namespace {

constexpr sqlite3_int64 kBlock = 4096;
constexpr int kHeaderBytes = 100;

// One file name as SQLite has left it.
struct FileState {
    bool gone = false;           // deleted
    bool onDisk = false;         // reads fall through to the file on disk...
    sqlite3_int64 diskLimit = 0; // ...below this offset, where no block was written
    sqlite3_int64 size = 0;
    std::map<sqlite3_int64, std::vector<char>> blocks;
    std::vector<std::unique_ptr<char[]>> shm; // the log's index, on the main file
};

} // namespace

struct UntouchedDatabase::Scratch {
    sqlite3_vfs vfs{};
    std::string name;
    sqlite3_vfs* system = nullptr;
    std::map<std::string, FileState> files;
    std::list<FileState> unnamed;
    QByteArray diskHeader; // the main file's, read under its last shared lock
};

namespace {

using Scratch = UntouchedDatabase::Scratch;

struct ScratchFile {
    sqlite3_file base; // first, as SQLite sees it
    FileState* state;
    sqlite3_file* disk; // the file on disk, opened for reading; null when there is none
    Scratch* scratch;   // set on the main database file only
};

ScratchFile& fileOf(sqlite3_file* file) {
    return *reinterpret_cast<ScratchFile*>(file);
}

Scratch& scratchOf(sqlite3_vfs* vfs) {
    return *static_cast<Scratch*>(vfs->pAppData);
}

// The disk's bytes at `offset` that are still visible, zeros for the rest.
int readDisk(const ScratchFile& file, sqlite3_int64 offset, char* out, sqlite3_int64 bytes) {
    std::memset(out, 0, size_t(bytes));
    const FileState& state = *file.state;
    if (!state.onDisk || !file.disk || offset >= state.diskLimit)
        return SQLITE_OK;
    const sqlite3_int64 visible = std::min(bytes, state.diskLimit - offset);
    const int rc = file.disk->pMethods->xRead(file.disk, out, int(visible), offset);
    return rc == SQLITE_IOERR_SHORT_READ ? SQLITE_OK : rc;
}

int xClose(sqlite3_file* base) {
    ScratchFile& file = fileOf(base);
    if (file.disk) {
        if (file.disk->pMethods)
            file.disk->pMethods->xClose(file.disk);
        std::free(file.disk);
        file.disk = nullptr;
    }
    return SQLITE_OK;
}

int xRead(sqlite3_file* base, void* buffer, int amount, sqlite3_int64 offset) {
    ScratchFile& file = fileOf(base);
    const FileState& state = *file.state;
    char* out = static_cast<char*>(buffer);
    for (sqlite3_int64 at = offset, end = offset + amount; at < end;) {
        const sqlite3_int64 index = at / kBlock, within = at % kBlock;
        const sqlite3_int64 take = std::min(end - at, kBlock - within);
        const auto block = state.blocks.find(index);
        if (block != state.blocks.end()) {
            std::memcpy(out, block->second.data() + within, size_t(take));
        } else if (const int rc = readDisk(file, at, out, take); rc != SQLITE_OK) {
            return rc;
        }
        out += take;
        at += take;
    }
    if (offset + amount > state.size) {
        const sqlite3_int64 from = std::max<sqlite3_int64>(state.size - offset, 0);
        std::memset(static_cast<char*>(buffer) + from, 0, size_t(amount - from));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int xWrite(sqlite3_file* base, const void* buffer, int amount, sqlite3_int64 offset) {
    ScratchFile& file = fileOf(base);
    FileState& state = *file.state;
    const char* in = static_cast<const char*>(buffer);
    for (sqlite3_int64 at = offset, end = offset + amount; at < end;) {
        const sqlite3_int64 index = at / kBlock, within = at % kBlock;
        const sqlite3_int64 take = std::min(end - at, kBlock - within);
        auto block = state.blocks.find(index);
        if (block == state.blocks.end()) {
            std::vector<char> bytes(static_cast<size_t>(kBlock));
            if (const int rc = readDisk(file, index * kBlock, bytes.data(), kBlock);
                rc != SQLITE_OK)
                return rc;
            block = state.blocks.emplace(index, std::move(bytes)).first;
        }
        std::memcpy(block->second.data() + within, in, size_t(take));
        in += take;
        at += take;
    }
    state.size = std::max(state.size, offset + amount);
    return SQLITE_OK;
}

int xTruncate(sqlite3_file* base, sqlite3_int64 size) {
    FileState& state = *fileOf(base).state;
    state.size = size;
    state.diskLimit = std::min(state.diskLimit, size);
    std::erase_if(state.blocks, [size](const auto& block) { return block.first * kBlock >= size; });
    if (const auto last = state.blocks.find(size / kBlock); last != state.blocks.end())
        std::fill(last->second.begin() + size % kBlock, last->second.end(), 0);
    return SQLITE_OK;
}

int xSync(sqlite3_file*, int) {
    return SQLITE_OK;
}

int xFileSize(sqlite3_file* base, sqlite3_int64* size) {
    *size = fileOf(base).state->size;
    return SQLITE_OK;
}

// A shared lock is real, so that no writer changes the file while it is read;
// the stronger ones guard only what is written here. The main file's header
// is read from the disk under it, before anything of a log is seen.
int xLock(sqlite3_file* base, int level) {
    ScratchFile& file = fileOf(base);
    sqlite3_file* disk = file.disk;
    if (!disk || level != SQLITE_LOCK_SHARED)
        return SQLITE_OK;
    const int rc = disk->pMethods->xLock(disk, level);
    if (rc == SQLITE_OK && file.scratch) {
        QByteArray header(kHeaderBytes, '\0');
        const int read = disk->pMethods->xRead(disk, header.data(), kHeaderBytes, 0);
        file.scratch->diskHeader = read == SQLITE_OK ? header : QByteArray();
    }
    return rc;
}

int xUnlock(sqlite3_file* base, int level) {
    sqlite3_file* disk = fileOf(base).disk;
    return disk && level == SQLITE_LOCK_NONE ? disk->pMethods->xUnlock(disk, level) : SQLITE_OK;
}

// A journal is another writer's work in progress, not one to roll back, while
// that writer holds its lock.
int xCheckReservedLock(sqlite3_file* base, int* reserved) {
    sqlite3_file* disk = fileOf(base).disk;
    if (disk)
        return disk->pMethods->xCheckReservedLock(disk, reserved);
    *reserved = 0;
    return SQLITE_OK;
}

int xFileControl(sqlite3_file*, int, void*) {
    return SQLITE_NOTFOUND;
}

int xSectorSize(sqlite3_file* base) {
    sqlite3_file* disk = fileOf(base).disk;
    return disk ? disk->pMethods->xSectorSize(disk) : int(kBlock);
}

int xDeviceCharacteristics(sqlite3_file* base) {
    sqlite3_file* disk = fileOf(base).disk;
    return disk ? disk->pMethods->xDeviceCharacteristics(disk) : 0;
}

int xShmMap(sqlite3_file* base, int region, int regionSize, int, void volatile** memory) {
    std::vector<std::unique_ptr<char[]>>& shm = fileOf(base).state->shm;
    while (shm.size() <= size_t(region))
        shm.push_back(std::make_unique<char[]>(size_t(regionSize)));
    *memory = shm[size_t(region)].get();
    return SQLITE_OK;
}

int xShmLock(sqlite3_file*, int, int, int) {
    return SQLITE_OK;
}

void xShmBarrier(sqlite3_file*) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

int xShmUnmap(sqlite3_file* base, int) {
    fileOf(base).state->shm.clear();
    return SQLITE_OK;
}

const sqlite3_io_methods kMethods = {2,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     xShmMap,
                                     xShmLock,
                                     xShmBarrier,
                                     xShmUnmap,
                                     nullptr,
                                     nullptr};

int xOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* base, int flags, int* outFlags) {
    Scratch& scratch = scratchOf(vfs);
    ScratchFile& file = fileOf(base);
    file = ScratchFile{{nullptr}, nullptr, nullptr, nullptr};
    bool fresh = false;
    if (!name) {
        file.state = &scratch.unnamed.emplace_back();
    } else {
        const auto known = scratch.files.find(name);
        if (known != scratch.files.end() && !known->second.gone) {
            file.state = &known->second;
        } else {
            struct stat info {};
            const bool exists = known == scratch.files.end() && ::stat(name, &info) == 0;
            // A folder or a pipe in the file's place is never opened.
            if (exists && !S_ISREG(info.st_mode))
                return SQLITE_CANTOPEN;
            if (!exists && !(flags & SQLITE_OPEN_CREATE))
                return SQLITE_CANTOPEN;
            FileState& state = scratch.files[name];
            state = FileState{};
            state.onDisk = fresh = exists;
            file.state = &state;
        }
    }
    if (file.state->onDisk) {
        auto* disk = static_cast<sqlite3_file*>(std::calloc(1, size_t(scratch.system->szOsFile)));
        if (!disk)
            return SQLITE_NOMEM;
        const int readOnly = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                        SQLITE_OPEN_EXCLUSIVE | SQLITE_OPEN_DELETEONCLOSE)) |
                             SQLITE_OPEN_READONLY;
        int opened = 0;
        int rc = scratch.system->xOpen(scratch.system, name, disk, readOnly, &opened);
        sqlite3_int64 size = 0;
        if (rc == SQLITE_OK && fresh)
            rc = disk->pMethods->xFileSize(disk, &size);
        if (rc != SQLITE_OK) {
            if (disk->pMethods)
                disk->pMethods->xClose(disk);
            std::free(disk);
            if (fresh)
                scratch.files.erase(name);
            return rc;
        }
        if (fresh)
            file.state->size = file.state->diskLimit = size;
        file.disk = disk;
        if (flags & SQLITE_OPEN_MAIN_DB)
            file.scratch = &scratch;
    }
    file.base.pMethods = &kMethods;
    if (outFlags)
        *outFlags = flags;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs* vfs, const char* name, int) {
    FileState& state = scratchOf(vfs).files[name];
    state = FileState{};
    state.gone = true;
    return SQLITE_OK;
}

int xAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    Scratch& scratch = scratchOf(vfs);
    if (const auto known = scratch.files.find(name); known != scratch.files.end()) {
        *result = !known->second.gone;
        return SQLITE_OK;
    }
    return scratch.system->xAccess(scratch.system, name, flags, result);
}

int xFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    sqlite3_vfs* system = scratchOf(vfs).system;
    return system->xFullPathname(system, name, size, out);
}

int xRandomness(sqlite3_vfs* vfs, int bytes, char* out) {
    sqlite3_vfs* system = scratchOf(vfs).system;
    return system->xRandomness(system, bytes, out);
}

int xSleep(sqlite3_vfs* vfs, int microseconds) {
    sqlite3_vfs* system = scratchOf(vfs).system;
    return system->xSleep(system, microseconds);
}

int xCurrentTime(sqlite3_vfs* vfs, double* now) {
    sqlite3_vfs* system = scratchOf(vfs).system;
    return system->xCurrentTime(system, now);
}

int xGetLastError(sqlite3_vfs* vfs, int bytes, char* out) {
    sqlite3_vfs* system = scratchOf(vfs).system;
    return system->xGetLastError ? system->xGetLastError(system, bytes, out) : 0;
}

std::atomic<unsigned> g_count{0};

} // namespace

UntouchedDatabase::UntouchedDatabase(const QString& path)
    : m_scratch(std::make_unique<Scratch>()) {
    Scratch& scratch = *m_scratch;
    scratch.system = sqlite3_vfs_find(nullptr);
    if (!scratch.system) {
        m_result = SQLITE_ERROR;
        return;
    }
    scratch.name = "untouched-" + std::to_string(++g_count);
    sqlite3_vfs& vfs = scratch.vfs;
    vfs.iVersion = 1;
    vfs.szOsFile = int(sizeof(ScratchFile));
    vfs.mxPathname = scratch.system->mxPathname;
    vfs.zName = scratch.name.c_str();
    vfs.pAppData = &scratch;
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    vfs.xAccess = xAccess;
    vfs.xFullPathname = xFullPathname;
    vfs.xRandomness = xRandomness;
    vfs.xSleep = xSleep;
    vfs.xCurrentTime = xCurrentTime;
    vfs.xGetLastError = xGetLastError;
    m_result = sqlite3_vfs_register(&vfs, 0);
    if (m_result != SQLITE_OK)
        return;
    // "Read-write" as SQLite sees it, so that it rolls a left journal back
    // here rather than refuse to read.
    m_result = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfs.zName);
    if (m_db) {
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
}

QByteArray UntouchedDatabase::DiskHeader() const {
    return m_scratch->diskHeader;
}

UntouchedDatabase::~UntouchedDatabase() {
    if (m_db)
        sqlite3_close(m_db);
    if (!m_scratch->name.empty())
        sqlite3_vfs_unregister(&m_scratch->vfs);
}
