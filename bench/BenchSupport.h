#pragma once

// What the program-level benches share: SQLite helpers that stop on the first
// error, and a copy of the delivered database in a temporary application
// folder with the program's settings and locale pointed at it.

#include "platform/core/AppInfo.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/Settings.h"
#include "platform/widgets/MsgBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <vector>

inline void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

inline void exec(sqlite3* db, const char* sql) {
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db);
}

// Copies the delivered db.mdb (argv[1], default "bin/db.mdb" relative to the
// build folder) into `folder` and makes that folder the application folder.
// Returns the copy's path, or an empty text when the copy failed.
inline QString PrepareProgramFolder(int argc, char** argv, const QTemporaryDir& folder) {
    const QString source =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("bin/db.mdb");
    const QString path = folder.filePath(QStringLiteral("db.mdb"));
    if (!folder.isValid() || !QFile::copy(source, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        return QString();
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    SetAppPath(folder.path());
    SetSettingsRoot(folder.filePath(QStringLiteral("settings")));
    SetCurrentLocale(LocaleProfile::EnglishUS());
    return path;
}

// What a program-level bench starts with: the offscreen platform unless
// another is asked for, the application object, and the copy of the
// delivered database that PrepareProgramFolder makes (`path` empty when it
// failed).
struct BenchProgram {
    BenchProgram(int& argc, char** argv)
        : app((UseOffscreenPlatform(), argc), argv)
        , path(PrepareProgramFolder(argc, argv, folder)) {}

    static void UseOffscreenPlatform() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QApplication app;
    QTemporaryDir folder;
    QString path;
};

// The value below which the share `p` (0 to 1) of the timings lies.
inline double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

inline double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// A box would wait for a user who is not there: each one is counted in
// `boxes`, its text printed and OK answered.
inline void CountMessageBoxes(int& boxes) {
    SetMsgBoxHandler([&boxes](const MsgBoxRequest& request) {
        ++boxes;
        std::fprintf(stderr, "message: %s\n", qPrintable(request.prompt));
        return vbOK;
    });
}
