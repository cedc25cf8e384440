#include "StartupValues.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/core/StepGuard.h"

namespace {

const QString kConfig = QStringLiteral("Config");
const QString kConnectionPrefix = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=");

} // namespace

DatabaseLocation ReadDatabaseLocation() {
    // The default already ends in a separator, so it is used as it stands and
    // never written; only a folder without a trailing separator is completed.
    const QString defaultFolder = AppPath() + QStringLiteral("/");
    DatabaseLocation location;
    location.folder =
        GetSetting(kSettingsAppName, kConfig, QStringLiteral("DBPath"), defaultFolder);
    if (location.folder.isEmpty())
        location.folder = defaultFolder;
    location.completed = !location.folder.endsWith(u'/') && !location.folder.endsWith(u'\\');
    if (location.completed)
        location.folder += u'/';
    location.file = location.folder + QStringLiteral("db.mdb");
    // Quoted where the folder's name needs it, so that a ";" in it stays in the file name.
    location.connectionString =
        kConnectionPrefix + Connection::ConnectionStringValue(location.file);
    return location;
}

StartupValues ReadStartupValues() {
    StartupValues values;
    TryStep([&] {
        values.postCodeCaption = GetSetting(kSettingsAppName, kConfig, QStringLiteral("PostCode"),
                                            QStringLiteral("Post Code"));
    });
    return values;
}
