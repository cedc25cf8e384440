/*
 * Reads, writes and removes one text value per application, section and key in an INI file,
 * reusing the spelling a section or key already has in the file. Each call opens its own QSettings
 * on the path SettingsFilePath builds from the root, so no state is kept between calls beyond that
 * root. Writes end in Flush, which turns a failed sync into SettingsError.
 */
#include "platform/core/Settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
// Empty until SetSettingsRoot names a folder; empty means the user's configuration folder.
QString g_root;

// The name under which the file already holds this section or key, so that
// "dbpath" finds "DBPath"; the name as given when there is none yet.
QString StoredName(const QStringList& existing, const QString& name) {
    // An exact match wins, so a file holding both "DBPath" and "dbpath" returns the one asked for.
    if (existing.contains(name))
        return name;
    for (const QString& candidate : existing) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return name;
}

QString StoredGroup(QSettings& store, const QString& section) {
    return StoredName(store.childGroups(), section);
}

void Flush(QSettings& store) {
    store.sync();
    if (store.status() != QSettings::NoError)
        throw SettingsError(
            QStringLiteral("The settings file %1 could not be written.").arg(store.fileName()));
}
} // namespace

QString SettingsRoot() {
    if (!g_root.isEmpty())
        return g_root;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void SetSettingsRoot(const QString& dir) {
    g_root = dir;
}

QString SettingsFilePath(const QString& appName) {
    return QDir(SettingsRoot()).filePath(appName + QStringLiteral(".ini"));
}

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    QSettings store(SettingsFilePath(appName), QSettings::IniFormat);
    store.beginGroup(StoredGroup(store, section));
    // Keys are matched inside the group just entered, so only that section's keys count.
    const QString stored = StoredName(store.childKeys(), key);
    if (!store.contains(stored))
        return defaultValue;
    const QVariant value = store.value(stored);
    // A hand-edited file may hold an unquoted "a,b", which reads as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value) {
    // The folder may not exist yet on first use.
    QDir().mkpath(SettingsRoot());
    QSettings store(SettingsFilePath(appName), QSettings::IniFormat);
    store.beginGroup(StoredGroup(store, section));
    store.setValue(StoredName(store.childKeys(), key), value);
    store.endGroup();
    Flush(store);
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key) {
    if (section.isEmpty())
        return; // never wipe the whole file by accident
    QSettings store(SettingsFilePath(appName), QSettings::IniFormat);
    const QString group = StoredGroup(store, section);
    if (key.isEmpty()) {
        // Removing the group at top level drops the section with all its keys.
        store.remove(group);
    } else {
        store.beginGroup(group);
        store.remove(StoredName(store.childKeys(), key));
        store.endGroup();
    }
    Flush(store);
}
