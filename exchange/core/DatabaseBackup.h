#pragma once

#include <QString>

class Connection;

// What a backup came to.
enum class BackupOutcome {
    Done,         // the copy stands complete under the chosen name
    LiveDatabase, // the chosen name is the database in use (or one of its side files)
    Failed,       // nothing was written under the chosen name
};

// Refuses a `target` that is the open database or a side file of it
// (Connection::OwnsFile). Copies the open database to `target` with SQLite's online backup, so the
// program's connections stay open and what the write-ahead log holds is
// included. The copy is written under a temporary name beside the target
// that carries the program's mark, made a self-contained single file, read
// back whole (quick_check) and only then renamed over the target; on failure
// the temporary file is removed and an existing target stays as it was.
// Before it starts it removes the temporaries that killed backups to the same
// name left, each only once proven theirs and held by no one.
BackupOutcome BackupDatabase(Connection& live, const QString& target);
