#pragma once

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QtGlobal>

class QTemporaryDir;

// Points the settings store at a folder whose files can be read but never
// written, not even by root (whom file permissions do not stop): the folder's
// path is so long that the lock and temporary files a settings write makes
// beside a file pass the longest path the system takes, while the files
// themselves still fit. `files` holds each file's text by application name.
// The folder lies inside `base`; the caller sets the store back afterwards.
// Returns the folder, or an empty text when the names differ too much in
// length for one folder to serve them all.
QString UseReadOnlySettings(const QTemporaryDir& base, const QMap<QString, QByteArray>& files);

// A file's bytes as they are on disk; empty when it cannot be read.
QByteArray FileBytes(const QString& path);
// The bytes of the settings file of an application.
QByteArray SettingsFileBytes(const QString& appName);

// The process that holds the program's lock on the database file `path`
// (whatever name it took it through); 0 when none does.
qint64 LockHolder(const QString& path);

// Another process holding the program's lock on the file `path`, as a running
// copy does, from the start until Stop (or its destruction) or Kill.
class OtherLockHolder {
public:
    explicit OtherLockHolder(const QString& path);
    ~OtherLockHolder();
    OtherLockHolder(const OtherLockHolder&) = delete;
    OtherLockHolder& operator=(const OtherLockHolder&) = delete;

    bool Holds() const { return m_holds; }
    void Stop();
    // Ends the holder the way a crash does, without giving anything up.
    void Kill();

private:
    QProcess* m_process;
    bool m_holds = false;
};

// What a start says when another copy of the program has the database open.
QString InUseMessage(const QString& databaseFile);
