#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

struct sqlite3;

// A connection that reads a database file as a writing connection would find
// it (a journal left by a killed writer rolled back, the frames of the
// write-ahead log read) while nothing on disk changes: every write, truncation,
// deletion and new file (the log, its shared memory, a journal) stays in this
// object's memory, and the file is only ever opened for reading. For looking
// at a file before deciding to work on it. Moves, never copies; closes on
// destruction.
class UntouchedDatabase {
public:
    explicit UntouchedDatabase(const QString& path);
    ~UntouchedDatabase();
    UntouchedDatabase(const UntouchedDatabase&) = delete;
    UntouchedDatabase& operator=(const UntouchedDatabase&) = delete;

    // SQLITE_OK when opened; otherwise the reason, and Handle() may still
    // carry its message.
    int OpenResult() const { return m_result; }
    sqlite3* Handle() const { return m_db; }
    // The file's first 100 bytes (SQLite's header) as they stood on disk
    // under the shared lock of the last read, whatever a log beside the file
    // would make of them; empty before the first read or when the file is
    // shorter.
    QByteArray DiskHeader() const;

    struct Scratch;

private:
    std::unique_ptr<Scratch> m_scratch;
    sqlite3* m_db = nullptr;
    int m_result = 0;
};
