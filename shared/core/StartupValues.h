#pragma once

#include <QString>
#include <optional>

// What the main window's load step reads from the settings store and the
// database, as plain values; the load step puts them on its windows.

// The database file the program works on: "db.mdb" in the folder of the
// "DBPath" setting, the application folder when that is missing or empty.
struct DatabaseLocation {
    QString folder; // ends in a separator
    // The stored folder lacked its trailing separator: the completed one is
    // to be stored back.
    bool completed = false;
    QString file;
    QString connectionString;
};

DatabaseLocation ReadDatabaseLocation();

struct StartupValues {
    // The post code labels' caption ("PostCode", section "Config", default
    // "Post Code"); nothing when the settings store cannot be read.
    std::optional<QString> postCodeCaption;
};

// Reads the values over the open connection. Never throws: a part that
// fails is logged and left out.
StartupValues ReadStartupValues();
