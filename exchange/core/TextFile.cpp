#include "TextFile.h"

#include "exchange/core/ChosenFile.h"
#include "platform/core/Database.h"
#include "shared/core/Globals.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Marks the name of a file being written while it has one.
constexpr char kWritingMark[] = ".velmora-save-";

} // namespace

WholeFileWriter::WholeFileWriter(const QString& path)
    : m_path(path) {}

// A file let go before Finish takes its new file with it.
WholeFileWriter::~WholeFileWriter() {
    m_file.reset();
}

FileWrite WholeFileWriter::Open() {
    m_chosen = std::make_unique<ChosenFile>(m_path);
    // Replaced by anything else, the database would be lost; its log or
    // journal replaced, the next start would play garbage onto it.
    if (m_chosen->IsDatabaseOf(DbConnection()))
        return FileWrite::DatabaseInUse;
    if (!m_chosen->Reached())
        return FileWrite::Failed;
    m_file = std::make_unique<NewFile>(*m_chosen, TemporaryPrefix(m_chosen->Name(), kWritingMark),
                                       m_chosen->Permissions(), QByteArrayView(), false);
    if (!m_file->Made()) {
        m_file.reset();
        return FileWrite::Failed;
    }
    return FileWrite::Written;
}

bool WholeFileWriter::Write(QByteArrayView bytes) {
    if (m_failed || !m_file) {
        m_failed = true;
        return false;
    }
    const int fd = m_file->Descriptor();
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_failed = true;
            return false;
        }
        done += n;
    }
    m_written += bytes.size();
    // The disk starts on these bytes now, so that the sync in Finish waits
    // for little more than the last piece. Only a hint: Finish checks.
    ::sync_file_range(fd, m_sent, m_written - m_sent, SYNC_FILE_RANGE_WRITE);
    m_sent = m_written;
    return true;
}

FileWrite WholeFileWriter::Finish() {
    // The new file is synced before it takes the name, so a full disk or a
    // failing device shows here, where the old file is still as it was.
    const bool placed = !m_failed && m_file && m_file->PutInPlace();
    m_file.reset();
    return placed ? FileWrite::Written : FileWrite::Failed;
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
