#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

// A folder on a disk that is full but for a few bytes: a write there takes
// what room is left and then fails, part-way through a file. Two ways to get
// one:
// - RealTmpfs: a small tmpfs mounted on the folder and filled up (needs the
//   right to mount; Usable() is false where the system refuses);
// - SizeLimit: the process's file size limit, which stops every write past
//   the free bytes the same way for any user (EFBIG where a disk says ENOSPC).
// Files put in before Fill stay; Empty ends the shortage.
class FullDisk {
public:
    enum class Way { RealTmpfs, SizeLimit };

    // A real tmpfs holds `kilobytes` in all.
    explicit FullDisk(Way way, int kilobytes = 256)
        : m_way(way) {
        if (!m_dir.isValid())
            return;
        if (m_way == Way::SizeLimit) {
            m_usable = true;
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
        m_mounted = ::mount("tmpfs", QFile::encodeName(Path()).constData(), "tmpfs",
                            MS_NOSUID | MS_NODEV, options.constData()) == 0;
        m_usable = m_mounted;
    }
    ~FullDisk() {
        Empty();
        if (m_mounted)
            ::umount2(QFile::encodeName(Path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Usable() const { return m_usable; }
    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

    // From now on only `freeBytes` (a multiple of 4096) can still be written.
    bool Fill(qint64 freeBytes) {
        if (m_way == Way::SizeLimit) {
            if (::getrlimit(RLIMIT_FSIZE, &m_savedLimit) != 0)
                return false;
            m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit = m_savedLimit;
            limit.rlim_cur = static_cast<rlim_t>(freeBytes);
            m_limited = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
            return m_limited;
        }
        struct statvfs info {};
        if (::statvfs(QFile::encodeName(Path()).constData(), &info) != 0)
            return false;
        const qint64 available = static_cast<qint64>(info.f_bavail) * info.f_frsize;
        QFile filler(FilePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'f');
        for (qint64 written = 0; written + freeBytes < available; written += block.size()) {
            if (filler.write(block) != block.size())
                return false;
        }
        return filler.flush() && FreeBytes() == freeBytes;
    }

    // Room again, and the filler gone.
    void Empty() {
        if (m_limited) {
            ::setrlimit(RLIMIT_FSIZE, &m_savedLimit);
            std::signal(SIGXFSZ, m_savedHandler);
            m_limited = false;
        }
        QFile::remove(FilePath(QStringLiteral(".filler")));
    }

    qint64 FreeBytes() const {
        struct statvfs info {};
        if (::statvfs(QFile::encodeName(Path()).constData(), &info) != 0)
            return -1;
        return static_cast<qint64>(info.f_bavail) * info.f_frsize;
    }

    // The names in the folder but the filler, hidden ones included.
    QStringList Entries() const {
        QStringList names = QDir(Path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                   QDir::System | QDir::NoDotAndDotDot);
        names.removeAll(QStringLiteral(".filler"));
        return names;
    }

private:
    Way m_way;
    QTemporaryDir m_dir;
    bool m_usable = false;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_savedLimit{};
    void (*m_savedHandler)(int) = SIG_DFL;
};

inline const char* FullDiskName(FullDisk::Way way) {
    return way == FullDisk::Way::RealTmpfs ? "RealTmpfs" : "SizeLimit";
}
