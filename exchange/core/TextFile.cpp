#include "TextFile.h"

#include "platform/core/Database.h"
#include "shared/core/Globals.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <unistd.h>

namespace {

// Puts what the file holds on the disk before it takes the old file's place:
// a full disk or a failing device shows here, never after the rename. A file
// system that cannot sync at all is no failure of the write.
bool syncToDisk(QSaveFile& file) {
    if (::fsync(file.handle()) == 0)
        return true;
    return errno == EINVAL || errno == EROFS || errno == ENOTSUP;
}

} // namespace

FileWrite WriteWholeFile(const QString& path, const QByteArray& bytes) {
    // Replaced by anything else, the database would be lost; its log or
    // journal replaced, the next start would play garbage onto it.
    if (DbConnection().OwnsFile(path))
        return FileWrite::DatabaseInUse;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileWrite::Failed;
    // Up to 16 KB stay in the file's buffer until it is flushed, and the
    // commit ignores a flush that fails: so the buffer is flushed and synced
    // here, where a failure still leaves the old file as it was.
    if (file.write(bytes) != bytes.size() || !file.flush() || !syncToDisk(file)) {
        file.cancelWriting();
        return FileWrite::Failed;
    }
    return file.commit() ? FileWrite::Written : FileWrite::Failed;
}

FileWrite WriteTextFile(const QString& path, const QString& text) {
    return WriteWholeFile(path, text.toUtf8());
}

QString DatabaseInUseMessage() {
    return QStringLiteral("This file is the database in use and cannot be written over. Choose "
                          "another file name.");
}

std::optional<QByteArray> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}
