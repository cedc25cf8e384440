// Speed of the windows that hold a whole table in a box or a list, against
// their bare statements: the Item Group dialog (New Group: its box of every
// item), the Filtered Reorder Report dialog (its boxes of every vendor, item
// and location), Add Order Item (its list of every item with its price) and
// the Customers list refresh. Builds the shop with a history from the
// delivered database (100,000 items, 10,000 customers; BENCH_ITEMS=1000000
// for a shop of that many items), loads the main window, then for each path:
// the window opened (made, filled and shown; closed untimed) or the list
// refreshed, in turns with its statements replayed bare (caught with a trace
// while it opened once, each cell read in its stored type; the checks the
// program makes to choose an order plan are its own work and left out) on a bare
// connection kept open and warm, as the program's is. Then each path's first
// opening in a fresh process of its own (RunFreshProcess: the main window
// loaded and shown, then the path once), beside the same statements replayed
// in a fresh bare process after the load step's statements (untimed, as the
// load step warms the program's connection). Prints figures and their goals:
// a dialog <= 1.5x its statements, a list <= 1.2x.
//
// Run from build-test/ once scripts/test.sh has built it:
//     QT_QPA_PLATFORM=offscreen bench/bench_boxes [path/to/db.mdb]
// The database defaults to bin/db.mdb (the delivered one, relative to the
// build folder); it is copied, never changed.

#include "BenchSupport.h"
#include "app/frmMain.h"
#include "catalogue/frmItemGroup.h"
#include "customers/CustomersPanel.h"
#include "invoicing/frmAddOrderItem.h"
#include "invoicing/frmReorderReportFilter.h"
#include "platform/core/Database.h"
#include "platform/core/JetSql.h"
#include "platform/core/TextRules.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr int kFreshRuns = 3;
constexpr double kDialogGoal = 1.5;
constexpr double kListGoal = 1.2;

int Items() {
    const int items = qEnvironmentVariableIntValue("BENCH_ITEMS");
    return items > 0 ? items : kHistoryShop.items;
}

// One path: what it does on a loaded main window.
struct Path {
    const char* name;
    const char* part; // its fresh processes' name
    double goal;
    std::function<void(frmMain&, QApplication&)> open;
};

// Makes the dialog, fills and shows it (the opening a user waits for); it
// is closed after the timer stops.
template <typename Dialog, typename... Args>
std::function<void(frmMain&, QApplication&)> OpenDialog(std::unique_ptr<QDialog>& held,
                                                        Args... args) {
    return [&held, args...](frmMain& main, QApplication& app) {
        held = std::make_unique<Dialog>(&main, args...);
        held->show();
        app.processEvents();
    };
}

std::unique_ptr<QDialog>& HeldDialog() {
    static std::unique_ptr<QDialog> held;
    return held;
}

const std::vector<Path>& Paths() {
    static const std::vector<Path> paths = {
        {"Item Group (New Group)", "item-group", kDialogGoal,
         OpenDialog<frmItemGroup>(HeldDialog(), qint64(-1))},
        {"Filtered Reorder Report dialog", "reorder-filter", kDialogGoal,
         [](frmMain& main, QApplication& app) {
             HeldDialog() = std::make_unique<frmReorderReportFilter>(&main);
             HeldDialog()->show();
             app.processEvents();
         }},
        {"Add Order Item", "add-order-item", kDialogGoal,
         OpenDialog<frmAddOrderItem>(HeldDialog(), qint64(1))},
        {"Customers list refresh", "customers", kListGoal,
         [](frmMain& main, QApplication&) { main.picCustomers->RefreshCustomerList(1, 0); }},
    };
    return paths;
}

void CloseHeld(QApplication& app) {
    HeldDialog().reset();
    app.processEvents();
}

sqlite3* openBare(const QString& path) {
    sqlite3* db = OpenBareConnection(path, true);
    RegisterJetFunctions(db);
    RegisterTextRules(db);
    return db;
}

std::vector<QByteArray> withoutOrderChecks(const std::vector<QByteArray>& statements) {
    std::vector<QByteArray> kept;
    for (const QByteArray& sql : statements)
        if (!IsOrderCheck(sql))
            kept.push_back(sql);
    return kept;
}

const Path* PathOfPart(const QByteArray& part) {
    for (const Path& path : Paths())
        if (part == path.part || part == QByteArray("bare-") + path.part)
            return &path;
    return nullptr;
}

// A fresh process: the program started and loaded, then the path once.
int freshProgram(int argc, char** argv, const Path& path) {
    return RunFreshProgram(argc, argv, [&path](BenchProgram& program) {
        frmMain main;
        if (!LoadAndShowMain(main, program.app))
            return false;
        PrintFreshFigure("first", timeOnce([&] { path.open(main, program.app); }));
        CloseHeld(program.app);
        DbConnection().Close();
        return true;
    });
}

// A fresh bare process: the load step's statements on a new connection
// (untimed), then the path's.
int freshBare(const Path& path) {
    QTemporaryDir folder;
    sqlite3* db = openBare(FreshBareShop(folder));
    ReplayBare(db, ReadStatements(FreshFileOf(FreshShop(), "load")), BareCells::Stored);
    const std::vector<QByteArray> statements = ReadStatements(FreshFileOf(FreshShop(), path.part));
    PrintFreshFigure("bare-first",
                     timeOnce([&] { ReplayBare(db, statements, BareCells::Stored); }));
    sqlite3_close(db);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (const Path* path = PathOfPart(FreshPart()))
        return FreshPart().startsWith("bare-") ? freshBare(*path) : freshProgram(argc, argv, *path);
    BenchProgram program(argc, argv);
    if (program.path.isEmpty())
        return 1;
    QApplication& app = program.app;
    const int items = Items();
    FillShopWithHistory(program.path, items, kHistoryShop.customers, kHistoryShop.invoices,
                        kHistoryShop.linesPerInvoice);
    RecordEveryConnection();
    std::vector<QByteArray>& recorded = RecordedStatements();
    int boxes = 0;
    CountMessageBoxes(boxes);

    frmMain main;
    recorded.clear();
    RecordingStatements() = true;
    if (!LoadAndShowMain(main, app))
        return 1;
    RecordingStatements() = false;
    WriteStatements(FreshFileOf(program.path, "load"), withoutOrderChecks(recorded));

    sqlite3* bare = openBare(program.path);
    ReplayBare(bare, recorded, BareCells::Stored);
    struct Figures {
        double program, bare, first, bareFirst;
        size_t statements;
    };
    std::vector<Figures> figures;
    for (const Path& path : Paths()) {
        recorded.clear();
        RecordingStatements() = true;
        path.open(main, app);
        RecordingStatements() = false;
        CloseHeld(app);
        const std::vector<QByteArray> statements = withoutOrderChecks(recorded);
        WriteStatements(FreshFileOf(program.path, path.part), statements);
        ReplayBare(bare, statements, BareCells::Stored);
        // In turns, as TimeInTurns runs them, each dialog closed untimed.
        std::vector<double> times, bareTimes;
        for (int run = 0; run < kRuns; ++run) {
            times.push_back(timeOnce([&] { path.open(main, app); }));
            CloseHeld(app);
            bareTimes.push_back(timeOnce([&] { ReplayBare(bare, statements, BareCells::Stored); }));
        }
        figures.push_back(
            {percentile(times, 0.5), percentile(bareTimes, 0.5), 0, 0, statements.size()});
    }
    sqlite3_close(bare);
    DbConnection().Close();

    for (size_t i = 0; i < Paths().size(); ++i) {
        const Path& path = Paths()[i];
        const std::map<QByteArray, std::vector<double>> fresh = RunFreshInTurns(
            argc, argv, kFreshRuns, path.part, QByteArray("bare-") + path.part, program.path);
        figures[i].first = percentile(fresh.at("first"), 0.5);
        figures[i].bareFirst = percentile(fresh.at("bare-first"), 0.5);
    }

    std::printf("boxes and lists of a whole table, %d items, %d customers; median of %d runs "
                "(warm), of %d fresh processes (first)\n",
                items, kHistoryShop.customers, kRuns, kFreshRuns);
    for (size_t i = 0; i < Paths().size(); ++i) {
        const Path& path = Paths()[i];
        const Figures& f = figures[i];
        std::printf("%s (%zu statements)\n", path.name, f.statements);
        PrintRatio("warm", f.program, f.bare, path.goal);
        PrintRatio("first, fresh process", f.first, f.bareFirst, path.goal);
    }
    std::printf("  messages shown             %9d\n", boxes);
    return 0;
}
