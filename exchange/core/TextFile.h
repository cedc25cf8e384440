#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>

class ChosenFile;
class NewFile;

// The files the program writes for other programs (the mailing list, the
// exports, the web order page): the whole text in UTF-8, the encoding of this
// platform's desktop, without byte-order mark, so no character is lost and the
// item import reads them back as written.

// What became of a file write.
enum class FileWrite {
    Written,
    DatabaseInUse, // the file is the program's open database or a side file of it
    Failed,        // the file cannot be written
};

// Replaces the file `path` with `bytes` in one step: the old file stays whole
// until the new one is complete, and is left untouched when the write fails.
// The program's own open database (by any name, Connection::OwnsFileAt) and
// the files SQLite keeps beside it are refused, with nothing written. The
// name is resolved once (ChosenFile): the file judged is the file replaced. A
// link under the name is replaced by the file, never written through.
FileWrite WriteWholeFile(const QString& path, const QByteArray& bytes);

// WriteWholeFile for a file made a piece at a time: each piece written goes
// on its way to the disk while the next is made. Open, Write the pieces, then
// Finish; until Finish has put the file in place the old one stays as it was,
// also when the writer goes without Finish (a failure part-way).
class WholeFileWriter {
public:
    explicit WholeFileWriter(const QString& path);
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // Written when the file can be made; what WriteWholeFile gives otherwise.
    FileWrite Open();
    // False once a write has failed (the file will not be put in place).
    bool Write(QByteArrayView bytes);
    FileWrite Finish();

private:
    QString m_path;
    std::unique_ptr<ChosenFile> m_chosen;
    std::unique_ptr<NewFile> m_file;
    qint64 m_written = 0;
    qint64 m_sent = 0; // bytes already on their way to the disk
    bool m_failed = false;
};

// WriteWholeFile with `text` in UTF-8.
FileWrite WriteTextFile(const QString& path, const QString& text);

// What the user is told when a chosen file is the database in use.
QString DatabaseInUseMessage();

// The whole content of the file `path`; nothing when it cannot be read.
std::optional<QByteArray> ReadWholeFile(const QString& path);
