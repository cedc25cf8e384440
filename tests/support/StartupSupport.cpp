#include "StartupSupport.h"

#include "platform/core/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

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

qint64 LockOwner(const QString& lockFile) {
    return FileBytes(lockFile).split('\n').value(0).toLongLong();
}

QString InUseMessage(const QString& databaseFile) {
    return QStringLiteral("The database ") + databaseFile +
           QStringLiteral(" is already open in another copy of Velmora Inventory. Close that copy "
                          "and try again.");
}
