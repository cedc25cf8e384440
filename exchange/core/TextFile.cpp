#include "TextFile.h"

#include "platform/core/Database.h"
#include "shared/core/Globals.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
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

WholeFileWriter::WholeFileWriter(const QString& path)
    : m_file(std::make_unique<QSaveFile>(path)) {}

// A save file let go before its commit takes its temporary file with it.
WholeFileWriter::~WholeFileWriter() = default;

FileWrite WholeFileWriter::Open() {
    // Replaced by anything else, the database would be lost; its log or
    // journal replaced, the next start would play garbage onto it.
    if (DbConnection().OwnsFile(m_file->fileName()))
        return FileWrite::DatabaseInUse;
    if (!m_file->open(QIODevice::WriteOnly))
        return FileWrite::Failed;
    return FileWrite::Written;
}

bool WholeFileWriter::Write(QByteArrayView bytes) {
    if (m_failed || !m_file->isOpen() ||
        m_file->write(bytes.data(), bytes.size()) != bytes.size() || !m_file->flush()) {
        m_failed = true;
        return false;
    }
    // The disk starts on these bytes now, so that the sync in Finish waits
    // for little more than the last piece. Only a hint: Finish checks.
    const qint64 written = m_file->pos();
    ::sync_file_range(m_file->handle(), m_sent, written - m_sent, SYNC_FILE_RANGE_WRITE);
    m_sent = written;
    return true;
}

FileWrite WholeFileWriter::Finish() {
    // Up to 16 KB stay in the file's buffer until it is flushed, and the
    // commit ignores a flush that fails: so the buffer is flushed and synced
    // here, where a failure still leaves the old file as it was.
    if (m_failed || !m_file->isOpen() || !m_file->flush() || !syncToDisk(*m_file)) {
        if (m_file->isOpen())
            m_file->cancelWriting();
        return FileWrite::Failed;
    }
    return m_file->commit() ? FileWrite::Written : FileWrite::Failed;
}

FileWrite WriteWholeFile(const QString& path, const QByteArray& bytes) {
    WholeFileWriter file(path);
    const FileWrite opened = file.Open();
    if (opened != FileWrite::Written)
        return opened;
    file.Write(bytes);
    return file.Finish();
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
