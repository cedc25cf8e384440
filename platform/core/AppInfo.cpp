/*
 * Gives the program's folder and base name from Qt's application paths, unless a test has set an
 * override, which wins until it is set back to empty text.
 */
#include "platform/core/AppInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString g_appPathOverride;
QString g_exeNameOverride;

QString WithoutTrailingSeparator(QString path) {
    // Strips every trailing slash or backslash but keeps one character: "C:/app//" becomes
    // "C:/app", and "/" stays "/".
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}
} // namespace

QString AppPath() {
    if (!g_appPathOverride.isEmpty())
        return g_appPathOverride;
    return WithoutTrailingSeparator(QCoreApplication::applicationDirPath());
}

QString AppEXEName() {
    if (!g_exeNameOverride.isEmpty())
        return g_exeNameOverride;
    // completeBaseName drops only the last extension: "a.b.exe" gives "a.b".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void SetAppPath(const QString& path) {
    g_appPathOverride = path.isEmpty() ? QString() : WithoutTrailingSeparator(path);
}

void SetAppEXEName(const QString& name) {
    g_exeNameOverride = name;
}
