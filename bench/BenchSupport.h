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

// A shop of `items` items with names in another order than their ids, a few
// tax rates, and a price in each of three price lists for every item.
inline void FillPricedShop(const QString& path, int items) {
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    exec(db, "BEGIN");
    exec(db, "INSERT INTO PriceList (name) VALUES ('Dealer'), ('Wholesale')");
    exec(db, "INSERT INTO taxrate (name, percentage) VALUES ('GST', 10), ('VAT', 20), "
             "('Zero', 0)");
    sqlite3_stmt* item = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO item (Number, Name, Description, Barcode, TaxRateID, "
                             "NoInStock) VALUES (?, ?, ?, ?, ?, ?)",
                             -1, &item, nullptr),
          db);
    sqlite3_stmt* price = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO ItemPriceList (ItemID, PriceListID, Price) "
                             "SELECT ?, id, ? * id FROM PriceList",
                             -1, &price, nullptr),
          db);
    for (int i = 1; i <= items; ++i) {
        const int scrambled = int((i * 7919LL) % items);
        const QByteArray number = QByteArray::number(i);
        const QByteArray name =
            "Stock item " + QByteArray::number(scrambled).rightJustified(6, '0');
        const QByteArray description = "Description of " + name;
        const QByteArray barcode = QByteArray::number(9300000000000LL + i);
        sqlite3_bind_text(item, 1, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 3, description.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 4, barcode.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(item, 5, 1 + i % 4);
        sqlite3_bind_int(item, 6, i % 120);
        check(sqlite3_step(item), db);
        sqlite3_reset(item);
        sqlite3_bind_int64(price, 1, sqlite3_last_insert_rowid(db));
        sqlite3_bind_double(price, 2, (i % 5000) / 100.0 + 0.95);
        check(sqlite3_step(price), db);
        sqlite3_reset(price);
    }
    sqlite3_finalize(item);
    sqlite3_finalize(price);
    exec(db, "COMMIT");
    exec(db, "ANALYZE");
    sqlite3_close(db);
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
