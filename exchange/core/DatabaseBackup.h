#pragma once

#include <QString>

class Connection;

// What a backup came to.
enum class BackupOutcome {
    Done,         // the copy stands complete under the chosen name
    LiveDatabase, // the chosen name is the database in use (or one of its side files)
    LogBeside,    // a log or journal lies beside the chosen name (ChosenFile::LogBeside)
    Failed,       // nothing was written under the chosen name
};

// Refuses a `target` that is the open database or a side file of it
// (Connection::OwnsFileAt), and one with a log or journal beside it, which
// SQLite would play into the copy where it lies (it may be another
// program's). Copies the open database to `target` with SQLite's online
// backup, so the program's connections stay open and what the write-ahead
// log holds is included. The target's name is resolved once (ChosenFile).
// SQLite writes the copy in a private folder of the program's, where it is
// made a self-contained single file and read back whole (quick_check); the
// copy is then written through its descriptor into a temporary file beside
// the target that the backup made itself (O_EXCL, never through a name) and
// that carries the program's mark, synced, and only then renamed over the
// target. On failure the temporary file is removed and an existing target
// stays as it was. Before it starts it removes the temporaries that killed
// backups to the same name left, each only once proven theirs and held by
// no one.
BackupOutcome BackupDatabase(Connection& live, const QString& target);
