#pragma once

#include <QString>

// Keeps a second copy of the program off a database file. Two copies on one
// file would each trust their own view of stock and invoice numbers, and two
// names of one file (hard links) would each get a write-ahead log of their
// own. So the lock is taken on the file itself, whatever name reaches it: an
// exclusive lock that the system ends with the process holding it, however
// that process ends (a crash, a kill). No lock file is made; a file beside the
// database left by an earlier version counts for nothing.
class DatabaseLock {
public:
    enum class Result {
        Taken,             // this copy holds the lock
        HeldByAnotherCopy, // a running copy holds it
        Failed             // the file cannot be opened (missing, unreadable)
    };

    DatabaseLock() = default;
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    // Takes the lock of `databaseFile`, giving up any lock held on another
    // file. Asking again for the file already held keeps it.
    Result Take(const QString& databaseFile);
    void Release();
    bool IsHeld() const { return m_handle >= 0; }

private:
    int m_handle = -1;
};
