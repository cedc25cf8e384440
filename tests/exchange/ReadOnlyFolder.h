#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

// A folder in which no file can be made or replaced, the superuser included
// (tests run as root, for whom permissions alone do not count): its write
// permissions are taken away and, where the file system allows, it is made
// immutable. Files put in before Lock stay. Usable() tells whether the lock
// really holds on this machine.
class ReadOnlyFolder {
public:
    ReadOnlyFolder() = default;
    ~ReadOnlyFolder() { Unlock(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

    void Lock() {
        QFile::setPermissions(Path(), QFile::ReadOwner | QFile::ExeOwner);
        setImmutable(true);
        const QString probe = FilePath(QStringLiteral("probe"));
        QFile file(probe);
        m_usable = !file.open(QIODevice::WriteOnly);
        if (!m_usable)
            QFile::remove(probe);
    }
    void Unlock() {
        setImmutable(false);
        QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool Usable() const { return m_usable; }
    // The names in the folder, hidden ones included.
    QStringList Entries() const {
        return QDir(Path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    }

private:
    void setImmutable(bool on) {
        const int fd = ::open(QFile::encodeName(Path()).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }

    QTemporaryDir m_dir;
    bool m_usable = false;
};
