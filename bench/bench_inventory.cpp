// Speed of the inventory list against the bare SQLite API, side by side.
// Builds a shop of 100,000 items priced in three price lists from the
// delivered database, then times RefreshInventoryList on a real main window
// (query and grid fill, drawing off) and the same SELECT stepped to the end
// through sqlite3 alone. Prints figures only.
//
// Run from build-test/ once scripts/test.sh has built it:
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
#include "platform/core/TextRules.h"
#include "platform/widgets/FlexGrid.h"
#include "shared/core/Globals.h"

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

// The statement stepped to its end, nothing read: the floor for any list.
double bareSeconds(const QString& path, const QByteArray& sql, long* rows) {
    sqlite3* db = OpenBareConnection(path, true);
    // The program's text rules, which the list's order names.
    RegisterTextRules(db);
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
    FillPricedShop(path, kItems);

    frmMain main;
    if (!main.Load())
        return 1;
    main.show();
    InventoryPanel& panel = *main.picInventory;
    panel.mnuViewInventory_Click();
    app.processEvents();
    // The statement as the program's connection runs it (in the index's
    // order where that is the user's order).
    const QByteArray sql =
        PreferIndexOrder(DbConnection().Handle(), TranslateJetSql(panel.InventoryListStatement()))
            .toUtf8();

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
