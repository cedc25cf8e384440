#include "StartupSupport.h"

#include "platform/core/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {
// The longest path the system opens (PATH_MAX less its terminating zero).
constexpr qsizetype kLongestPath = 4095;
// What a write adds to a settings file's path: ".lock" and ".XXXXXX".
constexpr qsizetype kShortestWriteSuffix = 5;

QString FileLeaf(const QString& appName) {
    return u'/' + appName + QStringLiteral(".ini");
}
} // namespace

QString UseReadOnlySettings(const QTemporaryDir& base, const QMap<QString, QByteArray>& files) {
    qsizetype longest = 0;
    qsizetype shortest = kLongestPath;
    for (const QString& appName : files.keys()) {
        longest = std::max(longest, FileLeaf(appName).toUtf8().size());
        shortest = std::min(shortest, FileLeaf(appName).toUtf8().size());
    }
    if (longest - shortest >= kShortestWriteSuffix)
        return QString();

    // Folders of at most 200 characters each, down to the exact length.
    QString root = base.path();
    const qsizetype target = kLongestPath - longest;
    while (root.size() + 1 < target) {
        const qsizetype remaining = target - root.size();
        qsizetype length = remaining - 1; // less the separator
        if (length > 200)
            length = (remaining - 201 == 1) ? 199 : 200; // never leave room for a separator alone
        root += u'/' + QString(length, u'd');
    }
    if (root.size() != target || !QDir().mkpath(root))
        return QString();

    SetSettingsRoot(root);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(SettingsFilePath(it.key()));
        if (!file.open(QIODevice::WriteOnly) || file.write(it.value()) != it.value().size())
            return QString();
    }
    return root;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray SettingsFileBytes(const QString& appName) {
    return FileBytes(SettingsFilePath(appName));
}

qint64 LockHolder(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF": the device in hex.
    const QString file = QStringLiteral("%1:%2:%3")
                             .arg(major(info.st_dev), 2, 16, QChar(u'0'))
                             .arg(minor(info.st_dev), 2, 16, QChar(u'0'))
                             .arg(info.st_ino);
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(line).simplified().split(u' ');
        if (fields.size() >= 6 && fields[1] == u"FLOCK" && fields[5] == file)
            return fields[4].toLongLong();
    }
    return 0;
}

OtherLockHolder::OtherLockHolder(const QString& path)
    : m_process(new QProcess) {
    // The lock is held by flock itself (-o keeps it from the shell), which
    // says so and then waits for its input to end.
    m_process->start(QStringLiteral("flock"),
                     {QStringLiteral("--nonblock"), QStringLiteral("-o"), path,
                      QStringLiteral("-c"), QStringLiteral("echo held; read line")});
    m_holds = m_process->waitForStarted() && m_process->waitForReadyRead(10000) &&
              m_process->readAll().startsWith("held");
}

OtherLockHolder::~OtherLockHolder() {
    Stop();
    delete m_process;
}

void OtherLockHolder::Stop() {
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(10000))
        m_process->kill();
    m_process->waitForFinished();
    m_holds = false;
}

void OtherLockHolder::Kill() {
    ::kill(static_cast<pid_t>(m_process->processId()), SIGKILL);
    m_process->waitForFinished();
    m_process->closeWriteChannel();
    m_holds = false;
}

QString InUseMessage(const QString& databaseFile) {
    return QStringLiteral("The database ") + databaseFile +
           QStringLiteral(" is already open in another copy of Velmora Inventory. Close that copy "
                          "and try again.");
}
