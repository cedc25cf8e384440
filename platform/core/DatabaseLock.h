#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Keeps a second copy of the program off a database file: a lock file beside
// it ("<file>.lock") held while this copy works on the file. Two copies on one
// file would each trust their own view of stock and invoice numbers. A lock
// left behind by a copy that ended without releasing it (a crash, a kill) is
// taken over; one held by a live copy is never, however old it is.
class DatabaseLock {
public:
    enum class Result {
        Taken,             // this copy holds the lock
        HeldByAnotherCopy, // a running copy holds it
        Failed             // no lock file could be made (missing or unwritable folder)
    };

    DatabaseLock();
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    // Takes the lock of `databaseFile`, giving up any lock held on another
    // file. Asking again for the file already held keeps it.
    Result Take(const QString& databaseFile);
    void Release();

    // The lock file of a database file: beside the file itself, so every
    // spelling of its folder (and a link to it) meets the same lock.
    static QString LockFileFor(const QString& databaseFile);

private:
    std::unique_ptr<QLockFile> m_lock;
};
