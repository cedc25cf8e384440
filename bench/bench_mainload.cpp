// Speed of the main window's load step on a shop with a history: 100,000
// items in 3 price lists, 10,000 customers, 100,000 invoices and 300,000
// lines, built from the delivered database. Times frmMain::Load (connection,
// every list it fills, the grids) and, in the same run, every statement the
// load step ran, replayed through sqlite3 alone: prepared, stepped to the end
// with every column read as text. The statements are caught with a trace on
// each connection opened in this process. The ratio is taken over the work
// the load step needs: each distinct statement once (a list read twice is
// one list's work); the replay of every statement run is printed beside it.
// The bare connection has the program's text rules (the LOCALE order, like,
// foldcase), without which the lists ordered in the user's language do not
// even prepare. Then the invoice list alone, refreshed on a loaded window,
// beside the statements of the refresh replayed bare. The checks the program makes to choose an
// order plan (see PreferIndexOrder) are its own work, not the lists': they are left out of the bare
// side and timed on their own. Prints figures only.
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
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kItems = kHistoryShop.items;
constexpr int kCustomers = kHistoryShop.customers;
constexpr int kInvoices = kHistoryShop.invoices;
constexpr int kLinesPerInvoice = kHistoryShop.linesPerInvoice;
constexpr int kRuns = 5;

// The statements the program's connections ran while `recording` is set,
// with their parameters written in.
bool recording = false;
std::vector<QByteArray> statements;

int traceStatement(unsigned, void*, void* stmt, void*) {
    if (!recording)
        return 0;
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
    if (sql)
        statements.emplace_back(sql);
    sqlite3_free(sql);
    return 0;
}

int traceEveryConnection(sqlite3* db, const char**, const void*) {
    // The start-up check builds the expected tables in a database in memory;
    // only statements on the shop's file are replayed bare.
    const char* file = sqlite3_db_filename(db, "main");
    if (!file || !*file)
        return SQLITE_OK;
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceStatement, nullptr);
    return SQLITE_OK;
}

// Whether the statement is one of PreferIndexOrder's order checks: a walk
// of a table in its columns' own order ("SELECT a,b FROM t ORDER BY a,b"),
// or the window query that did it before.
bool isOrderCheck(const QByteArray& sql) {
    static const QRegularExpression walk(QStringLiteral("^SELECT (.+) FROM \\S+ ORDER BY \\1$"));
    const QString text = QString::fromUtf8(sql);
    return walk.match(text).hasMatch() ||
           (text.contains(QStringLiteral("lag(")) && text.contains(QStringLiteral(" OVER w ")));
}

// Each statement as SQLite runs it: prepared, stepped to its end reading
// every column as text, finalized. Statements that change the file (the
// load step writes none, but a setting could) are left out; one that does
// not prepare stops the bench.
double bareMs(const QString& path, const std::vector<QByteArray>& list, int* run) {
    sqlite3* db = OpenBareConnection(path, true);
    RegisterJetFunctions(db);
    RegisterTextRules(db);
    QElapsedTimer timer;
    timer.start();
    *run = 0;
    for (const QByteArray& sql : list) {
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr), db);
        if (!stmt)
            continue;
        if (!sqlite3_stmt_readonly(stmt)) {
            sqlite3_finalize(stmt);
            continue;
        }
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c)
                sqlite3_column_text(stmt, c);
        sqlite3_finalize(stmt);
        ++*run;
    }
    const double ms = msSince(timer);
    sqlite3_close(db);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    BenchProgram program(argc, argv);
    if (program.path.isEmpty())
        return 1;
    QApplication& app = program.app;
    const QString& path = program.path;
    FillHistoryShop(path);
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceEveryConnection));

    int boxes = 0;
    CountMessageBoxes(boxes);

    std::vector<double> loads, bare, bareEvery, checks;
    int invoiceRows = 0, itemRows = 0, bareStatements = 0, everyStatement = 0, checkStatements = 0;
    size_t loadStatements = 0;
    for (int run = 0; run < kRuns; ++run) {
        auto main = std::make_unique<frmMain>();
        statements.clear();
        recording = true;
        QElapsedTimer timer;
        timer.start();
        if (!main->Load())
            return 1;
        loads.push_back(msSince(timer));
        recording = false;
        invoiceRows = main->picArrivals->InvoiceGrid()->Rows() - 1;
        itemRows = main->picInventory->gInventory->Rows() - 1;
        loadStatements = statements.size();
        main.reset();
        DbConnection().Close();
        app.processEvents();
        std::vector<QByteArray> distinct, orderChecks, listed;
        for (const QByteArray& sql : statements) {
            std::vector<QByteArray>& to = isOrderCheck(sql) ? orderChecks : listed;
            to.push_back(sql);
            if (!isOrderCheck(sql) &&
                std::find(distinct.begin(), distinct.end(), sql) == distinct.end())
                distinct.push_back(sql);
        }
        bareEvery.push_back(bareMs(path, listed, &everyStatement));
        bare.push_back(bareMs(path, distinct, &bareStatements));
        checks.push_back(bareMs(path, orderChecks, &checkStatements));
    }

    // The invoice list refreshed on a loaded window, as the Invoices panel
    // refreshes it, beside its statements replayed bare.
    std::vector<double> refreshes, bareRefreshes;
    int refreshStatements = 0;
    {
        frmMain main;
        if (!main.Load())
            return 1;
        for (int run = 0; run < kRuns; ++run) {
            statements.clear();
            recording = true;
            QElapsedTimer timer;
            timer.start();
            int row = 1;
            main.picArrivals->RefreshInvoiceList(row, 0);
            refreshes.push_back(msSince(timer));
            recording = false;
            app.processEvents();
            bareRefreshes.push_back(bareMs(path, statements, &refreshStatements));
        }
    }
    DbConnection().Close();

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
    std::printf("  frmMain::Load            %9.1f ms\n", p);
    std::printf("  bare SQLite, same work   %9.1f ms\n", b);
    std::printf("  (every statement run     %9.1f ms, %d statements)\n", percentile(bareEvery, 0.5),
                everyStatement);
    std::printf("  (order checks, bare      %9.1f ms, %d statements, in frmMain::Load only)\n",
                percentile(checks, 0.5), checkStatements);
    std::printf("  ratio                    %9.2f\n", p / b);
    const double refresh = percentile(refreshes, 0.5);
    const double bareRefresh = percentile(bareRefreshes, 0.5);
    std::printf("invoice list refresh, %d invoices, median of %d runs\n", kInvoices, kRuns);
    std::printf("  RefreshInvoiceList       %9.1f ms\n", refresh);
    std::printf("  bare SQLite, same work   %9.1f ms  (%d statements)\n", bareRefresh,
                refreshStatements);
    std::printf("  ratio                    %9.2f\n", refresh / bareRefresh);
    return 0;
}
