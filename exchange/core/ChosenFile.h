#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <sys/types.h>

class Connection;

// A file name the user chose for the program to write, resolved once: the
// folder its text names, opened by the system (a linked folder and a ".."
// after it taken as the system takes them), and the last name in it. What the
// program then judges, makes and replaces there goes through that folder's
// descriptor and never through the text again, so the file judged is the
// file written. Every file the program writes for the user (the exports, the
// mailing list, the web order page, a backup) is written this way.
class ChosenFile {
public:
    explicit ChosenFile(const QString& path);
    ~ChosenFile();
    ChosenFile(const ChosenFile&) = delete;
    ChosenFile& operator=(const ChosenFile&) = delete;

    // False when the folder cannot be reached or the text names no file in
    // it (no name, ".", "..").
    bool Reached() const { return m_folder >= 0; }
    int Folder() const { return m_folder; }
    const QByteArray& Name() const { return m_name; }

    // The database in use or a file SQLite keeps beside it, by what the
    // folder and the name give now (Connection::OwnsFileAt).
    bool IsDatabaseOf(const Connection& live) const;
    // The name of a log or journal beside the chosen name ("<name>-wal",
    // "<name>-journal"), which SQLite would play into a database opened under
    // that name; empty when there is none. A link counts, wherever it leads.
    QByteArray LogBeside() const;
    // The permissions a file written there gets: those of the regular file
    // it replaces (a link is replaced, not followed), else the user's
    // default for a new file (read and write for all less the umask).
    mode_t Permissions() const;

private:
    int m_folder = -1;
    QByteArray m_name;
};

// What the temporary files written beside `name` begin with: "." + the name
// + `mark`, followed by six letters or digits. Where the whole name would make
// the temporary's name pass the 255 bytes a folder takes, the name is cut (at
// a whole character) and a digest of it follows, so that two long names that
// begin alike still keep apart.
QByteArray TemporaryPrefix(const QByteArray& name, const char* mark);

// A new file made in a chosen file's folder, to take the chosen name whole
// once it is complete. It is made with O_EXCL and O_NOFOLLOW (or without any
// name, where the file system can), so that it is a fresh file of the
// program's, and it is only ever reached through its descriptor.
class NewFile {
public:
    // Made for reading and writing, with `permissions` and `start` at its
    // beginning. `namedAtOnce`: it has its name (`prefix` and six letters or
    // digits) from its start to its end; otherwise it gets one only in
    // PutInPlace, where the file system can make a file without a name.
    NewFile(const ChosenFile& chosen, const QByteArray& prefix, mode_t permissions,
            QByteArrayView start, bool namedAtOnce);
    // A file not put in place is removed, by its name only while that name
    // still holds it.
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool Made() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    // Its name in the folder; empty while it has none.
    const QByteArray& Name() const { return m_name; }

    // Puts what it holds on the disk, then takes the chosen name in one step
    // (an existing file there stays whole until then), and makes the change of
    // names last. False when any step fails, or when its name no longer
    // holds it (another process renamed in the folder): then nothing is
    // renamed.
    bool PutInPlace();

private:
    bool giveName();
    bool holdsName(const QByteArray& name) const;

    const ChosenFile& m_chosen;
    QByteArray m_prefix;
    int m_fd = -1;
    QByteArray m_name;
    bool m_placed = false;
};

// The path through which the system reaches what the descriptor `fd` holds.
QByteArray DescriptorPath(int fd);

// Puts what `fd` holds on the disk. A file system that cannot sync at all is
// no failure.
bool SyncToDisk(int fd);
