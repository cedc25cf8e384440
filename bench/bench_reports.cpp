// Speed of the two printed stock reports at 100,000 items: the Stock Level
// report (every item with its vendor) and the Reorder report (the items below
// their reorder level). Builds the priced shop of 100,000 items from the
// delivered database, gives the items vendors and reorder levels, then times
// in one run, for each report: reading its rows (the report's recordset
// requeried, as the menu does, and read for the report after it was closed;
// either way the rows hold the fields the report's layout reads), opening its
// preview from the Reports menu's command (rows read, where its pages start
// found, window shown with its first page), and the bare SQLite statement of
// the same rows as the program's connection runs it (prepared, stepped to the
// end with the columns of those fields read as they are stored, on a
// connection with the program's text rules). For comparison it also prints
// the bare statement with every column read as text.
//
// Then the Stock Level preview as a user meets it, in a fresh process of its
// own started from this one (RunFreshProcess): the program started and its
// main window loaded and drawn, the preview opened once from the menu's
// command (the first opening, what the user waits for: the report connection
// opened, rows read, pages found, window shown and its first page drawn),
// closed, and opened again warm; each opening beside the bare statement on a
// bare connection kept open and warm, the two run in turns. Prints the private
// memory the preview adds while shown and what is left of it once it is
// closed (of that, the rows the recordset keeps open, as the data source does
// after a report window closes), read as bench_memory reads it
// (PrivateMegabytes), and the goals beside the figures. Prints figures only.
//
// Run from build-test/ once scripts/test.sh has built it:
//     QT_QPA_PLATFORM=offscreen bench/bench_reports [path/to/db.mdb]
// The database defaults to bin/db.mdb (the delivered one, relative to the
// build folder); it is copied, never changed.

#include "BenchSupport.h"
#include "app/frmMain.h"
#include "invoicing/reports/MainDataEnvironment.h"
#include "invoicing/reports/StockReports.h"
#include "invoicing/reports/drepReorder.h"
#include "invoicing/reports/drepStockLevel.h"
#include "platform/core/JetSql.h"
#include "platform/core/TextRules.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <map>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kItems = 100000;
constexpr int kVendors = 200;
constexpr int kRuns = 5;
constexpr int kFreshRuns = 3;

// Vendors for the items, and reorder levels that put about a third of them
// below their level (the shop's counts run from 0 to 119).
void addVendorsAndLevels(const QString& path) {
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    exec(db, "BEGIN");
    sqlite3_stmt* vendor = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO vendor (BusinessName, ContactName, City, Phone) "
                             "VALUES (?, ?, 'Springfield', '555 0199')",
                             -1, &vendor, nullptr),
          db);
    for (int i = 1; i <= kVendors; ++i) {
        const QByteArray name = "Vendor " + QByteArray::number((i * 37) % kVendors);
        const QByteArray contact = "Contact " + QByteArray::number(i);
        sqlite3_bind_text(vendor, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(vendor, 2, contact.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(vendor), db);
        sqlite3_reset(vendor);
    }
    sqlite3_finalize(vendor);
    const QByteArray update =
        "UPDATE item SET VendorID = 2 + id % " + QByteArray::number(kVendors) +
        ", ReorderLevel = (id % 3) * 40 + 20, MinStockLevel = (id % 3) * 20 + 10";
    exec(db, update.constData());
    exec(db, "COMMIT");
    exec(db, "ANALYZE");
    sqlite3_close(db);
}

// The statement's first column of each name in `fields` (any letter case).
std::vector<int> columnsOf(sqlite3* db, const QByteArray& sql, const QStringList& fields) {
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr), db);
    std::vector<int> columns;
    for (const QString& field : fields)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            if (field.compare(QString::fromUtf8(sqlite3_column_name(stmt, c)),
                              Qt::CaseInsensitive) == 0) {
                columns.push_back(c);
                break;
            }
    sqlite3_finalize(stmt);
    return columns;
}

// The statement stepped to its end with `columns` read as stored. Gives the
// rows.
int bareRows(sqlite3* db, const QByteArray& sql, const std::vector<int>& columns) {
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr), db);
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (const int c : columns)
            ReadStoredCell(stmt, c);
    }
    sqlite3_finalize(stmt);
    return rows;
}

// The statement stepped to its end with every column read as text.
void bareTextRows(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr), db);
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < columns; ++c)
            sqlite3_column_text(stmt, c);
    sqlite3_finalize(stmt);
}

// Closes and deletes every top-level window that is shown.
void closeWindows(QApplication& app) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible()) {
            window->close();
            window->deleteLater();
        }
    app.processEvents();
}

struct ReportTimes {
    std::vector<double> reading, closedReading, preview, bare, bareText;
    int rows = 0, bareRows = 0, fields = 0, columns = 0;
};

ReportTimes timeReport(QApplication& app, const QString& path, ReportRecordset& recordset,
                       const ReportCommand& command, const ReportLayout& layout, void (*show)()) {
    ReportTimes times;
    sqlite3* bare = OpenBareConnection(path, true);
    RegisterJetFunctions(bare);
    RegisterTextRules(bare);
    // The statement as the program's connection runs it (in an index's order
    // where that is the order asked for).
    const QByteArray sql = PreferIndexOrder(MainDataEnvironment().MainConn.Handle(),
                                            TranslateJetSql(command.CommandText))
                               .toUtf8();
    // The fields the report reads, as its preview reads them the first time.
    const ReportFieldsRead fields = FieldsReadBy(layout);
    const std::vector<int> columns = columnsOf(bare, sql, fields.own + fields.child);
    times.columns = int(columns.size());
    recordset.Close();
    recordset.Data(fields);
    // The program and the bare statement take turns, so that both meet the
    // same load of the machine.
    for (int run = 0; run < kRuns; ++run) {
        // Read afresh into an open recordset, as the Reports menu does.
        times.reading.push_back(timeOnce([&] { recordset.Requery(); }));
        times.bare.push_back(timeOnce([&] { times.bareRows = bareRows(bare, sql, columns); }));
        // Read into a closed one, the rows of an earlier showing let go untimed.
        recordset.Close();
        times.closedReading.push_back(timeOnce([&] { recordset.Data(fields); }));
        times.bareText.push_back(timeOnce([&] { bareTextRows(bare, sql); }));
    }
    sqlite3_close(bare);
    times.rows = int(recordset.Data(fields).rows.size());
    times.fields = recordset.Data(fields).rows.value(0).FieldCount();
    times.preview = timeRuns(kRuns, [&] {
        show();
        app.processEvents();
        closeWindows(app);
    });
    return times;
}

void print(const char* name, const ReportTimes& times) {
    const double reading = percentile(times.reading, 0.5);
    const double bare = percentile(times.bare, 0.5);
    std::printf("%s\n", name);
    std::printf("  rows read (recordset)      %9.1f ms  %d rows, %d fields each\n", reading,
                times.rows, times.fields);
    std::printf("  bare SQLite, same rows     %9.1f ms  %d rows, %d columns read\n", bare,
                times.bareRows, times.columns);
    std::printf("  ratio                      %9.2f\n", reading / bare);
    const double closed = percentile(times.closedReading, 0.5);
    std::printf("  read into a closed one     %9.1f ms  (ratio %.2f)\n", closed, closed / bare);
    std::printf("  preview opened             %9.1f ms  (rows, pages, window)\n",
                percentile(times.preview, 0.5));
    std::printf("  bare, every column as text %9.1f ms\n", percentile(times.bareText, 0.5));
}

// Opens the Stock Level preview from the menu's command and runs until its
// window is shown and drawn.
void openStockLevel(QApplication& app) {
    ShowStockLevelReport();
    app.processEvents();
}

// Closes the preview windows and lets them be deleted.
void closePreviews(QApplication& app) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == QStringLiteral("ReportPreview"))
            window->close();
    app.processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app.processEvents();
}

// The fresh process for the first opening: the program started on the shop
// handed over, then the preview opened once, closed, and opened warm; its
// figures printed for the first process.
int firstOpening(int argc, char** argv) {
    return RunFreshProgram(argc, argv, [](BenchProgram& program) {
        frmMain main;
        if (!LoadAndShowMain(main, program.app))
            return false;

        const double started = PrivateMegabytes();
        const double first = timeOnce([&] { openStockLevel(program.app); });
        const double shown = PrivateMegabytes();
        closePreviews(program.app);
        const double closed = PrivateMegabytes();
        // The recordset stays open after its report window closes, holding the
        // rows read; closed here to tell its rows from what the preview left.
        DataEnvironment& source = MainDataEnvironment();
        source.rsrepStockLevel.Close();
        // The C library keeps what is freed for itself until told; the program
        // tells it when a preview closes, not when a recordset does.
        malloc_trim(0);
        const double rowsClosed = PrivateMegabytes();
        sqlite3* bare = OpenBareConnection(program.path, true);
        RegisterJetFunctions(bare);
        RegisterTextRules(bare);
        const QByteArray sql = PreferIndexOrder(source.MainConn.Handle(),
                                                TranslateJetSql(source.repStockLevel.CommandText))
                                   .toUtf8();
        const ReportFieldsRead fields = FieldsReadBy(drepStockLevel());
        const std::vector<int> columns = columnsOf(bare, sql, fields.own + fields.child);
        // Warmed once untimed, as the program's connection is by its first opening.
        int rows = bareRows(bare, sql, columns);
        std::vector<double> warm, bareTimes;
        TimeInTurns(
            kRuns,
            [&] {
                openStockLevel(program.app);
                closePreviews(program.app);
            },
            [&] { rows = bareRows(bare, sql, columns); }, warm, bareTimes);
        sqlite3_close(bare);

        PrintFreshFigure("bare", percentile(bareTimes, 0.5));
        PrintFreshFigure("rows", rows);
        PrintFreshFigure("columns", double(columns.size()));
        PrintFreshFigure("first", first);
        PrintFreshFigure("warm", percentile(warm, 0.5));
        PrintFreshFigure("started", started);
        PrintFreshFigure("added", shown - started);
        PrintFreshFigure("left", closed - started);
        PrintFreshFigure("left-rows", closed - rowsClosed);
        PrintFreshFigure("left-rest", rowsClosed - started);
        PrintFreshFigure("after-openings", PrivateMegabytes() - started);
        return true;
    });
}

// The Reorder preview's first opening in a fresh process: the program
// started on the shop, then the preview opened once from the menu's command
// ("preview"), or its rows alone read once and then again warm ("rows").
int reorderFirst(int argc, char** argv, bool rowsAlone) {
    return RunFreshProgram(argc, argv, [rowsAlone](BenchProgram& program) {
        frmMain main;
        if (!LoadAndShowMain(main, program.app))
            return false;
        DataEnvironment& source = MainDataEnvironment();
        if (!rowsAlone) {
            PrintFreshFigure("preview-first", timeOnce([&] {
                                 ShowReorderReport();
                                 program.app.processEvents();
                             }));
            closePreviews(program.app);
            return true;
        }
        const ReportFieldsRead fields = FieldsReadBy(drepReorder());
        PrintFreshFigure("rows-first", timeOnce([&] { source.rsrepReorder.Data(fields); }));
        PrintFreshFigure("rows", double(source.rsrepReorder.Data(fields).rows.size()));
        std::vector<double> warm;
        for (int run = 0; run < kRuns; ++run)
            warm.push_back(timeOnce([&] { source.rsrepReorder.Requery(); }));
        PrintFreshFigure("rows-warm", percentile(warm, 0.5));
        return true;
    });
}

// The bare side in a fresh process of its own: a connection opened as the
// report's is (with the program's functions and text rules) and the
// statement stepped with the report's columns read, timed from the open;
// then the statement again, warm.
int reorderBare() {
    QTemporaryDir folder;
    const QString path = FreshBareShop(folder);
    sqlite3* bare = nullptr;
    QByteArray sql;
    std::vector<int> columns;
    int rows = 0;
    const double first = timeOnce([&] {
        bare = OpenBareConnection(path, true);
        RegisterJetFunctions(bare);
        RegisterTextRules(bare);
        sql = PreferIndexOrder(bare, TranslateJetSql(MainDataEnvironment().repReorder.CommandText))
                  .toUtf8();
        const ReportFieldsRead fields = FieldsReadBy(drepReorder());
        columns = columnsOf(bare, sql, fields.own + fields.child);
        rows = bareRows(bare, sql, columns);
    });
    std::vector<double> warm;
    for (int run = 0; run < kRuns; ++run)
        warm.push_back(timeOnce([&] { rows = bareRows(bare, sql, columns); }));
    sqlite3_close(bare);
    PrintFreshFigure("bare-first", first);
    PrintFreshFigure("bare-warm", percentile(warm, 0.5));
    PrintFreshFigure("bare-rows", rows);
    return 0;
}

// The Reorder preview's first opening, from fresh processes in turns.
void printReorderFirst(int argc, char** argv, const QString& shop) {
    std::map<QByteArray, std::vector<double>> fresh;
    for (int run = 0; run < kFreshRuns; ++run)
        for (const char* part : {"reorder-preview", "reorder-rows", "reorder-bare"})
            for (const auto& [name, value] : RunFreshProcess(argc, argv, part, shop))
                fresh[name].push_back(value);
    const double bareFirst = percentile(fresh["bare-first"], 0.5);
    std::printf("Reorder preview in a fresh process (main window loaded first), median of %d\n",
                kFreshRuns);
    std::printf("  bare fresh process         %9.1f ms  %d rows (connection opened, statement "
                "prepared and stepped)\n",
                bareFirst, int(percentile(fresh["bare-rows"], 0.5)));
    PrintRatio("first opening", percentile(fresh["preview-first"], 0.5), bareFirst, 1.5);
    PrintRatio("rows alone, first read", percentile(fresh["rows-first"], 0.5), bareFirst, 1.5);
    PrintRatio("rows alone, warm re-read", percentile(fresh["rows-warm"], 0.5),
               percentile(fresh["bare-warm"], 0.5), 1.5);
}

// The figures of the fresh process for the first opening, beside their goals.
void printFirstOpening(std::map<QByteArray, double>& fresh) {
    const double bareMs = fresh["bare"];
    std::printf("Stock Level preview in a fresh process (main window loaded first)\n");
    std::printf("  bare statement, warm       %9.1f ms  %d rows, %d columns read, median of %d\n",
                bareMs, int(fresh["rows"]), int(fresh["columns"]), kRuns);
    std::printf("  first opening              %9.1f ms  ratio %5.2f   goal <= 1.50\n",
                fresh["first"], fresh["first"] / bareMs);
    std::printf("  warm opening (and close)   %9.1f ms  ratio %5.2f   median of %d\n",
                fresh["warm"], fresh["warm"] / bareMs, kRuns);
    std::printf("  private memory at start    %9.1f MB\n", fresh["started"]);
    std::printf("  added by the preview       %9.1f MB              goal <= 30\n", fresh["added"]);
    std::printf("  left after it closed       %9.1f MB              goal 0 (given back)\n",
                fresh["left"]);
    std::printf("    the open recordset's rows%9.1f MB  (kept after the window closes)\n",
                fresh["left-rows"]);
    std::printf("    the rest                 %9.1f MB  (the report connection, fonts, ...)\n",
                fresh["left-rest"]);
    std::printf("  after %d more openings     %9.1f MB over the start\n", kRuns,
                fresh["after-openings"]);
    std::printf("  messages shown             %9d\n", int(fresh["messages"]));
}

} // namespace

int main(int argc, char** argv) {
    if (FreshPart() == "first-opening")
        return firstOpening(argc, argv);
    if (FreshPart() == "reorder-preview" || FreshPart() == "reorder-rows")
        return reorderFirst(argc, argv, FreshPart() == "reorder-rows");
    if (FreshPart() == "reorder-bare")
        return reorderBare();
    BenchProgram program(argc, argv);
    if (program.path.isEmpty())
        return 1;
    FillPricedShop(program.path, kItems);
    addVendorsAndLevels(program.path);
    int boxes = 0;
    CountMessageBoxes(boxes);

    DataEnvironment& source = MainDataEnvironment();
    const ReportTimes stockLevel =
        timeReport(program.app, program.path, source.rsrepStockLevel, source.repStockLevel,
                   drepStockLevel(), ShowStockLevelReport);
    const ReportTimes reorder = timeReport(program.app, program.path, source.rsrepReorder,
                                           source.repReorder, drepReorder(), ShowReorderReport);

    std::printf("stock reports, %d items, %d vendors, median of %d runs\n", kItems, kVendors,
                kRuns);
    print("Stock Level report", stockLevel);
    print("Reorder report", reorder);
    std::printf("  messages shown             %9d\n", boxes);
    std::map<QByteArray, double> fresh = RunFreshProcess(argc, argv, "first-opening", program.path);
    printFirstOpening(fresh);
    printReorderFirst(argc, argv, program.path);
    return 0;
}
