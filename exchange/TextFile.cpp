/*
 * Writes a file through QSaveFile, so the target is replaced only when commit succeeds.
 */
#include "TextFile.h"

#include <QSaveFile>

bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        // Discards the partial temporary file, so commit never runs and the target stays as it
        // was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool WriteTextFile(const QString& path, const QString& text) {
    return WriteWholeFile(path, text.toUtf8());
}
