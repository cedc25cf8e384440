#pragma once

#include <QString>
#include <stdexcept>

// The per-user settings store: a text value by application name, section
// and key. Each application name has a file of its own, "<root>/<appName>.ini",
// with the section as the INI group. Section and key names are matched
// without regard to case, as the store of the old platform did; values are
// kept exactly as given. Every write reaches the file before the call returns.

// The settings file could not be written.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& what)
        : std::runtime_error(what.toStdString()) {}
};

// The stored text, or defaultValue when the key is missing. A stored empty
// text is returned as empty text, not as the default.
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
// Stores the text; throws SettingsError when the file cannot be written.
void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value);
// Removes the key, or the whole section when key is empty. A missing key or
// section is no error.
void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());

// The folder that holds the settings files: the user's configuration folder
// unless SetSettingsRoot named another (an empty text goes back to it).
QString SettingsRoot();
void SetSettingsRoot(const QString& dir);
QString SettingsFilePath(const QString& appName);
