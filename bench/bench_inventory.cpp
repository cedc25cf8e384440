// Speed of the inventory list against the bare SQLite API, side by side.
// Builds a shop of 100,000 items priced in three price lists from the
// delivered database, then times RefreshInventoryList on a real main window
// (query and grid fill, drawing off) and the same SELECT stepped to the end
// through sqlite3 alone. Prints figures only.
//
// Run from the build folder after building:
//     QT_QPA_PLATFORM=offscreen bench/bench_inventory [path/to/db.mdb]
// The database defaults to bin/db.mdb (the delivered one, relative to the
// build folder); it is copied, never changed.

#include "BenchSupport.h"
#include "app/frmMain.h"
#include "catalogue/InventoryPanel.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Database.h"
#include "platform/core/JetSql.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/Settings.h"
#include "platform/widgets/FlexGrid.h"
#include "shared/Globals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kItems = 100000;
constexpr int kRuns = 5;

// 100,000 items with names in another order than their ids, a few tax
// rates, and a price in each of three price lists for every item.
void fillShop(const QString& path) {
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
    for (int i = 1; i <= kItems; ++i) {
        const int scrambled = int((i * 7919LL) % kItems);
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

// The statement stepped to its end, nothing read: the floor for any list.
double bareSeconds(const QString& path, const QByteArray& sql, long* rows) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    // The same cache the program's connection uses, so both sides read alike.
    check(sqlite3_exec(db, "PRAGMA cache_size=-65536; PRAGMA mmap_size=268435456;", nullptr,
                       nullptr, nullptr),
          db);
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr), db);
    long n = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        ++n;
    check(rc, db);
    sqlite3_finalize(stmt);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    sqlite3_close(db);
    *rows = n;
    return seconds;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    BenchProgram program(argc, argv);
    if (program.path.isEmpty())
        return 1;
    QApplication& app = program.app;
    const QString& path = program.path;
    fillShop(path);

    frmMain main;
    if (!main.Load())
        return 1;
    main.show();
    InventoryPanel& panel = *main.picInventory;
    panel.mnuViewInventory_Click();
    app.processEvents();
    const QByteArray sql = TranslateJetSql(SQLText).toUtf8();

    std::vector<double> refresh, bare;
    long bareRows = 0;
    for (int run = 0; run < kRuns; ++run) {
        bare.push_back(bareSeconds(path, sql, &bareRows));
        QElapsedTimer timer;
        timer.start();
        int row = 1;
        panel.RefreshInventoryList(row, 0);
        refresh.push_back(double(timer.nsecsElapsed()) / 1e9);
        app.processEvents();
    }

    const double r = median(refresh);
    const double b = median(bare);
    std::printf("inventory list, %d items in 3 price lists, median of %d runs\n", kItems, kRuns);
    std::printf("  statement rows        %ld\n", bareRows);
    std::printf("  listed rows           %d\n", panel.gInventory->Rows() - 1);
    std::printf("  RefreshInventoryList  %8.1f ms\n", r * 1000);
    std::printf("  bare SQLite step      %8.1f ms\n", b * 1000);
    std::printf("  ratio                 %8.2f\n", r / b);
    return 0;
}
