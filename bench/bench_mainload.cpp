// Speed of the main window's load step on a shop with a history: 100,000
// items in 3 price lists, 10,000 customers, 100,000 invoices and 300,000
// lines, built from the delivered database. Times frmMain::Load (connection,
// every list it fills, the grids) and, in the same run, every statement the
// load step ran, replayed through sqlite3 alone on a fresh connection (as the
// load step opens its own): prepared, stepped to the end with every cell read
// in its stored type, as the program reads numbers as numbers (every cell
// read as text is printed beside). The statements are caught with a trace on
// each connection opened in this process. The ratio is taken over the work
// the load step needs: each distinct statement once (a list read twice is
// one list's work); the replay of every statement run is printed beside it.
// The bare connection has the program's text rules (the LOCALE order, like,
// foldcase), without which the lists ordered in the user's language do not
// even prepare. Then the invoice list alone, refreshed on a loaded window,
// beside the statements of the refresh replayed bare on one connection kept
// open and warm, as the program's is. The checks the program makes to choose
// an order plan (see PreferIndexOrder) are its own work, not the lists': they
// are left out of the bare side and timed on their own. Last, what a user
// waits for after start: the load step and the Invoice History panel's first
// opening, each in fresh processes (RunFreshProcess), beside the same
// statements replayed bare in fresh processes of their own. Prints figures
// and their goals.
//
// Run from the build folder after building:
//     QT_QPA_PLATFORM=offscreen bench/bench_mainload [path/to/db.mdb]
// The database defaults to bin/db.mdb (the delivered one, relative to the
// build folder); it is copied, never changed.

#include "BenchSupport.h"
#include "app/frmMain.h"
#include "catalogue/InventoryPanel.h"
#include "invoicing/InvoiceHistoryPanel.h"
#include "platform/core/Database.h"
#include "platform/core/JetSql.h"
#include "platform/core/TextRules.h"
#include "platform/widgets/FlexGrid.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kItems = kHistoryShop.items;
constexpr int kCustomers = kHistoryShop.customers;
constexpr int kInvoices = kHistoryShop.invoices;
constexpr int kLinesPerInvoice = kHistoryShop.linesPerInvoice;
constexpr int kRuns = 5;
constexpr int kFreshRuns = 3;
// Program over its bare statements.
constexpr double kLoadGoal = 1.3;
constexpr double kListGoal = 1.2;

// A bare connection with the program's functions and text rules.
sqlite3* openBare(const QString& path) {
    sqlite3* db = OpenBareConnection(path, true);
    RegisterJetFunctions(db);
    RegisterTextRules(db);
    return db;
}

double replayMs(sqlite3* db, const std::vector<QByteArray>& list, BareCells cells, int* run) {
    QElapsedTimer timer;
    timer.start();
    *run = ReplayBare(db, list, cells);
    return msSince(timer);
}

// The statements replayed on a connection of their own, opened first, as
// the load step opens its connection.
double freshConnectionMs(const QString& path, const std::vector<QByteArray>& list, BareCells cells,
                         int* run) {
    sqlite3* db = openBare(path);
    const double ms = replayMs(db, list, cells, run);
    sqlite3_close(db);
    return ms;
}

// A fresh process: the program started on the shop, its load step, then the
// Invoice History panel opened for the first time, as from its menu.
int freshProgram(int argc, char** argv) {
    return RunFreshProgram(argc, argv, [](BenchProgram& program) {
        frmMain main;
        QElapsedTimer timer;
        timer.start();
        if (!main.Load())
            return false;
        PrintFreshFigure("load", msSince(timer));
        main.show();
        program.app.processEvents();
        timer.restart();
        main.picArrivals->mnuListInvoices_Click();
        PrintFreshFigure("history", msSince(timer));
        DbConnection().Close();
        return true;
    });
}

// A fresh process: the same statements bare, the load step's on a new
// connection, then the list's on it.
int freshBare() {
    QTemporaryDir folder;
    sqlite3* db = openBare(FreshBareShop(folder));
    int run = 0;
    PrintFreshFigure("bare-load", replayMs(db, ReadStatements(FreshFileOf(FreshShop(), "load")),
                                           BareCells::Stored, &run));
    PrintFreshFigure("bare-history", replayMs(db, ReadStatements(FreshFileOf(FreshShop(), "list")),
                                              BareCells::Stored, &run));
    sqlite3_close(db);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (FreshPart() == "program")
        return freshProgram(argc, argv);
    if (FreshPart() == "bare")
        return freshBare();
    BenchProgram program(argc, argv);
    if (program.path.isEmpty())
        return 1;
    QApplication& app = program.app;
    const QString& path = program.path;
    FillHistoryShop(path);
    RecordEveryConnection();
    std::vector<QByteArray>& statements = RecordedStatements();

    int boxes = 0;
    CountMessageBoxes(boxes);

    std::vector<double> loads, bare, bareText, bareEvery, checks;
    std::vector<QByteArray> distinct;
    int invoiceRows = 0, itemRows = 0, bareStatements = 0, everyStatement = 0, checkStatements = 0;
    size_t loadStatements = 0;
    for (int run = 0; run < kRuns; ++run) {
        auto main = std::make_unique<frmMain>();
        statements.clear();
        RecordingStatements() = true;
        QElapsedTimer timer;
        timer.start();
        if (!main->Load())
            return 1;
        loads.push_back(msSince(timer));
        RecordingStatements() = false;
        invoiceRows = main->picArrivals->InvoiceGrid()->Rows() - 1;
        itemRows = main->picInventory->gInventory->Rows() - 1;
        loadStatements = statements.size();
        main.reset();
        DbConnection().Close();
        app.processEvents();
        std::vector<QByteArray> orderChecks, listed;
        distinct.clear();
        for (const QByteArray& sql : statements) {
            std::vector<QByteArray>& to = IsOrderCheck(sql) ? orderChecks : listed;
            to.push_back(sql);
            if (!IsOrderCheck(sql) &&
                std::find(distinct.begin(), distinct.end(), sql) == distinct.end())
                distinct.push_back(sql);
        }
        bareEvery.push_back(freshConnectionMs(path, listed, BareCells::Stored, &everyStatement));
        bare.push_back(freshConnectionMs(path, distinct, BareCells::Stored, &bareStatements));
        bareText.push_back(freshConnectionMs(path, distinct, BareCells::AsText, &bareStatements));
        checks.push_back(freshConnectionMs(path, orderChecks, BareCells::Stored, &checkStatements));
    }

    // The invoice list refreshed on a loaded window, as the Invoices panel
    // refreshes it, beside its statements replayed bare on one connection
    // kept open, warmed by a first replay as the program's is by the load.
    std::vector<double> refreshes, bareRefreshes, bareTextRefreshes;
    std::vector<QByteArray> listStatements;
    int refreshStatements = 0;
    {
        frmMain main;
        if (!main.Load())
            return 1;
        sqlite3* warm = openBare(path);
        for (int run = 0; run < kRuns; ++run) {
            statements.clear();
            RecordingStatements() = true;
            QElapsedTimer timer;
            timer.start();
            int row = 1;
            main.picArrivals->RefreshInvoiceList(row, 0);
            refreshes.push_back(msSince(timer));
            RecordingStatements() = false;
            app.processEvents();
            listStatements = statements;
            if (run == 0)
                ReplayBare(warm, listStatements, BareCells::Stored);
            bareRefreshes.push_back(
                replayMs(warm, listStatements, BareCells::Stored, &refreshStatements));
            bareTextRefreshes.push_back(
                replayMs(warm, listStatements, BareCells::AsText, &refreshStatements));
        }
        sqlite3_close(warm);
    }
    DbConnection().Close();

    // What a user waits for after start, each in fresh processes.
    WriteStatements(FreshFileOf(path, "load"), distinct);
    WriteStatements(FreshFileOf(path, "list"), listStatements);
    std::map<QByteArray, std::vector<double>> fresh =
        RunFreshInTurns(argc, argv, kFreshRuns, "program", "bare", path);

    const double p = percentile(loads, 0.5);
    const double b = percentile(bare, 0.5);
    std::printf("main window load step, %d items x 3 price lists, %d customers, %d invoices, "
                "%d lines, median of %d runs\n",
                kItems, kCustomers, kInvoices, kInvoices * kLinesPerInvoice, kRuns);
    std::printf("  invoice rows listed      %9d\n", invoiceRows);
    std::printf("  item rows listed         %9d\n", itemRows);
    std::printf("  statements run           %9zu (%d distinct, replayed bare)\n", loadStatements,
                bareStatements);
    std::printf("  messages shown           %9d\n", boxes);
    PrintRatio("frmMain::Load", p, b, kLoadGoal);
    std::printf("  (bare, every cell as text %8.1f ms, ratio %.2fx)\n", percentile(bareText, 0.5),
                p / percentile(bareText, 0.5));
    std::printf("  (every statement run     %9.1f ms, %d statements)\n", percentile(bareEvery, 0.5),
                everyStatement);
    std::printf("  (order checks, bare      %9.1f ms, %d statements, in frmMain::Load only)\n",
                percentile(checks, 0.5), checkStatements);
    std::printf("invoice list refresh, %d invoices, median of %d runs, bare on a warm connection\n",
                kInvoices, kRuns);
    PrintRatio("RefreshInvoiceList", percentile(refreshes, 0.5), percentile(bareRefreshes, 0.5),
               kListGoal);
    std::printf("  (bare, every cell as text %8.1f ms, %d statements)\n",
                percentile(bareTextRefreshes, 0.5), refreshStatements);
    std::printf("after start, each in a fresh process, median of %d (bare in fresh processes of "
                "its own)\n",
                kFreshRuns);
    PrintRatio("load step", percentile(fresh["load"], 0.5), percentile(fresh["bare-load"], 0.5),
               kLoadGoal);
    PrintRatio("Invoice History, first opening", percentile(fresh["history"], 0.5),
               percentile(fresh["bare-history"], 0.5), 0);
    return 0;
}
