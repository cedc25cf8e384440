// Speed of the inventory list against the bare SQLite API, side by side.
// Builds a shop of 100,000 items priced in three price lists from the
// delivered database, then times RefreshInventoryList on a real main window
// (query and grid fill, drawing off) and the same SELECT stepped to the end
// through sqlite3 alone, each cell read in its stored type (stepped without
// reading a cell, and every cell read as text, printed beside). Prints
// figures and their goal.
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
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kItems = 100000;
constexpr int kRuns = 5;
constexpr double kGoal = 1.5;

// The statement stepped to its end, each row's cells read as `cells` says,
// or none read at all (the floor for any list) without `cells`.
double bareSeconds(sqlite3* db, const QByteArray& sql, std::optional<BareCells> cells, long* rows) {
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr), db);
    const int columns = sqlite3_column_count(stmt);
    long n = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (cells)
            ReadBareRow(stmt, columns, *cells);
        ++n;
    }
    check(rc, db);
    sqlite3_finalize(stmt);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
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

    // The bare side on one connection kept open and warmed by a first run,
    // as the program's is by its load step.
    sqlite3* db = OpenBareConnection(path, true);
    // The program's text rules, which the list's order names.
    RegisterTextRules(db);
    std::vector<double> refresh, bare, bareStep, bareText;
    long bareRows = 0;
    bareSeconds(db, sql, BareCells::Stored, &bareRows);
    for (int run = 0; run < kRuns; ++run) {
        bare.push_back(bareSeconds(db, sql, BareCells::Stored, &bareRows));
        bareStep.push_back(bareSeconds(db, sql, std::nullopt, &bareRows));
        bareText.push_back(bareSeconds(db, sql, BareCells::AsText, &bareRows));
        QElapsedTimer timer;
        timer.start();
        int row = 1;
        panel.RefreshInventoryList(row, 0);
        refresh.push_back(double(timer.nsecsElapsed()) / 1e9);
        app.processEvents();
    }

    sqlite3_close(db);
    const double r = median(refresh);
    const double b = median(bare);
    std::printf("inventory list, %d items in 3 price lists, median of %d runs\n", kItems, kRuns);
    std::printf("  statement rows        %ld\n", bareRows);
    std::printf("  listed rows           %d\n", panel.gInventory->Rows() - 1);
    PrintRatio("RefreshInventoryList", r * 1000, b * 1000, kGoal);
    std::printf("  (bare, stepped, no cell read %6.1f ms, ratio %.2fx)\n", median(bareStep) * 1000,
                r / median(bareStep));
    std::printf("  (bare, every cell as text    %6.1f ms, ratio %.2fx)\n", median(bareText) * 1000,
                r / median(bareText));
    return 0;
}
