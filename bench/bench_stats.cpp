// Speed of the Quick Statistics panel on a shop's whole history. Builds
// 100,000 invoices over four years with 500,000 lines from the delivered
// database, then times ShowReports (the item pickers, which redraw the chart
// of the graph type chosen, the nine figures and the week box) and each graph
// type's RefreshGraph on a real main window, beside the same statements
// stepped through sqlite3 alone in the same run (each prepared once and kept,
// each cell read in its stored type, as the program does). Then the panel's
// first opening after start, as from its menu, in fresh processes
// (RunFreshProcess), beside the same statements stepped bare in fresh
// processes of their own on a connection that has first run the load step's
// statements, as the program's has. Prints figures and their goals.
//
// Run from build-test/ once scripts/test.sh has built it:
//     QT_QPA_PLATFORM=offscreen bench/bench_stats [path/to/db.mdb]
// The database defaults to bin/db.mdb (the delivered one, relative to the
// build folder); it is copied, never changed.

#include "BenchSupport.h"
#include "app/frmMain.h"
#include "invoicing/reports/ReportsPanel.h"
#include "invoicing/reports/core/QuickStatistics.h"
#include "platform/core/Database.h"
#include "platform/core/JetSql.h"
#include "platform/core/TextRules.h"
#include "platform/core/Variant.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kInvoices = 100000;
constexpr int kLinesPerInvoice = 5;
constexpr int kItems = 100000;
constexpr int kCustomers = 5000;
constexpr int kDays = 4 * 365;
constexpr int kRuns = 7;
constexpr int kFreshRuns = 3;
// ShowReports over its bare statements.
constexpr double kShowGoal = 1.3;
// The day the statistics are opened: fixed, so every run reads the same windows.
const QDate kToday(2026, 3, 18);

QByteArray dbText(const QDate& day, const QTime& time = QTime(0, 0)) {
    return DateToDbText(MakeDate(day, time));
}

// Every invoice is dated within the four years up to today; one in 5,000 was
// never saved and still carries its time of creation and no customer.
void fillShop(const QString& path) {
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    // Room for the whole shop in memory, so the transaction never spills.
    exec(db, "PRAGMA cache_size=-1048576");
    exec(db, "BEGIN");
    // Rows of an id and two texts, the texts made from the id.
    auto insertRows = [db](const char* sql, int count, auto first, auto second) {
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), db);
        for (int i = 1; i <= count; ++i) {
            const QByteArray a = first(i);
            const QByteArray b = second(i);
            sqlite3_bind_int(stmt, 1, i);
            sqlite3_bind_text(stmt, 2, a.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 3, b.constData(), -1, SQLITE_TRANSIENT);
            check(sqlite3_step(stmt), db);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
    };
    insertRows(
        "INSERT INTO customer (id, FirstName, LastName) VALUES (?, ?, ?)", kCustomers,
        [](int i) { return "First" + QByteArray::number(i); },
        [](int i) { return "Last" + QByteArray::number(i); });
    // Names in another order than the ids.
    insertRows(
        "INSERT INTO item (id, Number, Name) VALUES (?, ?, ?)", kItems,
        [](int i) { return QByteArray::number(i); },
        [](int i) {
            return "Item " + QByteArray::number((i * 7919) % kItems).rightJustified(5, '0');
        });

    sqlite3_stmt* invoice = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO invoice (id, SubmittedDate, InvoiceNo, CustomerID, Paid) "
                             "VALUES (?, ?, ?, ?, 1)",
                             -1, &invoice, nullptr),
          db);
    sqlite3_stmt* line = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO InvoiceLine (InvoiceID, ItemID, Quantity, Amount) "
                             "VALUES (?, ?, ?, 9.95)",
                             -1, &line, nullptr),
          db);
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> dayOf(0, kDays - 1);
    std::uniform_int_distribution<int> customerOf(1, kCustomers);
    std::uniform_int_distribution<int> itemOf(1, kItems);
    std::uniform_int_distribution<int> quantityOf(1, 6);
    for (int i = 1; i <= kInvoices; ++i) {
        const QDate day = kToday.addDays(-dayOf(random));
        const bool saved = i % 5000 != 0;
        const QByteArray date = saved ? dbText(day) : dbText(day, QTime(15, 42, 17));
        const QByteArray number = QByteArray::number(i).rightJustified(5, '0');
        sqlite3_bind_int(invoice, 1, i);
        sqlite3_bind_text(invoice, 2, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(invoice, 3, number.constData(), -1, SQLITE_TRANSIENT);
        if (saved)
            sqlite3_bind_int(invoice, 4, customerOf(random));
        else
            sqlite3_bind_null(invoice, 4);
        check(sqlite3_step(invoice), db);
        sqlite3_reset(invoice);
        for (int k = 0; k < kLinesPerInvoice; ++k) {
            sqlite3_bind_int(line, 1, i);
            sqlite3_bind_int(line, 2, itemOf(random));
            sqlite3_bind_int(line, 3, quantityOf(random));
            check(sqlite3_step(line), db);
            sqlite3_reset(line);
        }
    }
    sqlite3_finalize(invoice);
    sqlite3_finalize(line);
    exec(db, "COMMIT");
    exec(db, "ANALYZE");
    sqlite3_close(db);
}

// One statement as SQLite itself runs it: bound (whole numbers and stored
// date texts), stepped to the end reading every cell in its stored type (as
// the program reads whole numbers as numbers), reset. Each text is prepared
// once and kept, as the program's connection keeps the statements it has
// prepared.
struct Bare {
    QByteArray sql;
    QList<QByteArray> texts; // bound in order; a text of digits only binds as a number
};

class BareDb {
public:
    explicit BareDb(const QString& path)
        : m_db(OpenBareConnection(path, false)) {}
    ~BareDb() {
        for (const auto& [sql, stmt] : m_kept)
            sqlite3_finalize(stmt);
        sqlite3_close(m_db);
    }
    BareDb(const BareDb&) = delete;
    BareDb& operator=(const BareDb&) = delete;
    sqlite3* db() const { return m_db; }

    void run(const Bare& statement) {
        sqlite3_stmt*& stmt = m_kept[statement.sql];
        if (!stmt)
            check(sqlite3_prepare_v2(m_db, statement.sql.constData(), -1, &stmt, nullptr), m_db);
        int index = 1;
        for (const QByteArray& text : statement.texts) {
            bool number = false;
            const qint64 value = text.toLongLong(&number);
            if (number)
                sqlite3_bind_int64(stmt, index++, value);
            else
                sqlite3_bind_text(stmt, index++, text.constData(), -1, SQLITE_TRANSIENT);
        }
        const int columns = sqlite3_column_count(stmt);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            ReadBareRow(stmt, columns, BareCells::Stored);
        check(rc, m_db);
        sqlite3_reset(stmt);
    }

private:
    sqlite3* m_db = nullptr;
    std::map<QByteArray, sqlite3_stmt*> m_kept;
};

Bare jet(const char* sql) {
    return {TranslateJetSql(QString::fromUtf8(sql)).toUtf8(), {}};
}

Bare countBetween(const QDate& first, const QDate& last) {
    return {"SELECT count(*) FROM invoice WHERE submitteddate BETWEEN ? AND ?",
            {dbText(first), dbText(last, QTime(23, 59))}};
}

QDate lastOfMonth(const QDate& first) {
    return first.addDays(first.daysInMonth() - 1);
}

std::vector<Bare> graphStatements(int type, qint64 firstItem, qint64 secondItem) {
    std::vector<Bare> list;
    const QDate thisMonth(kToday.year(), kToday.month(), 1);
    if (type == 0) {
        for (QDate d = thisMonth; d.month() == thisMonth.month(); d = d.addDays(1))
            list.push_back(countBetween(d, d));
        return list;
    }
    for (int r = 0; r < 12; ++r) {
        const QDate month = thisMonth.addMonths(r - 11);
        if (type == 1) {
            list.push_back(countBetween(month, lastOfMonth(month)));
            continue;
        }
        for (qint64 item : {firstItem, secondItem})
            list.push_back({"SELECT sum(quantity) FROM invoice, invoiceline "
                            "WHERE invoiceline.itemid = ? AND invoice.id = invoiceline.invoiceid "
                            "AND submitteddate BETWEEN ? AND ?",
                            {QByteArray::number(item), dbText(month),
                             dbText(lastOfMonth(month), QTime(23, 59))}});
    }
    return list;
}

// What ShowReports runs, in its order, with the chart of graph type 0 drawn
// once for the two pickers' choices.
std::vector<Bare> showReportsStatements(sqlite3* db) {
    std::vector<Bare> list{{"SELECT id, name FROM item ORDER BY name", {}}};
    for (Bare& b : graphStatements(0, 0, 0))
        list.push_back(b);
    list.push_back(countBetween(kToday, kToday));
    list.push_back(jet("SELECT TOP 1 submitteddate, count(submitteddate) as tot FROM invoice "
                       "GROUP BY submitteddate ORDER BY count(submitteddate) DESC;"));
    list.push_back(jet("SELECT TOP 1 submitteddate, count(submitteddate) as tot FROM invoice "
                       "GROUP BY submitteddate ORDER BY count(submitteddate);"));
    list.push_back(
        jet("SELECT TOP 1 month(submitteddate) AS m, sum(n) AS tot FROM "
            "(SELECT submitteddate, count(submitteddate) AS n FROM invoice "
            "GROUP BY submitteddate) GROUP BY month(submitteddate) ORDER BY sum(n) DESC;"));
    list.push_back(jet("SELECT TOP 1 month(submitteddate) AS m, sum(n) AS tot FROM "
                       "(SELECT submitteddate, count(submitteddate) AS n FROM invoice "
                       "GROUP BY submitteddate) GROUP BY month(submitteddate) ORDER BY sum(n);"));
    list.push_back(jet("SELECT TOP 1 COUNT(*) AS tot, customerid FROM invoice "
                       "GROUP BY customerid ORDER BY COUNT(*) DESC;"));
    // The customer look-up takes the id the query above found.
    sqlite3_stmt* top = nullptr;
    check(sqlite3_prepare_v2(db, list.back().sql.constData(), -1, &top, nullptr), db);
    check(sqlite3_step(top), db);
    const QByteArray customer = QByteArray::number(sqlite3_column_int64(top, 1));
    sqlite3_finalize(top);
    list.push_back({"SELECT firstname, lastname FROM customer WHERE id = ?", {customer}});
    const QDate thisMonth(kToday.year(), kToday.month(), 1);
    list.push_back(countBetween(thisMonth, lastOfMonth(thisMonth)));
    const QDate yearBack = thisMonth.addYears(-1);
    list.push_back(countBetween(yearBack, lastOfMonth(yearBack)));
    list.push_back(jet("SELECT count(*) FROM invoice"));
    const QDate monday = kToday.addDays(1 - kToday.dayOfWeek());
    for (QDate d = monday; d <= kToday; d = d.addDays(1))
        list.push_back(countBetween(d, d));
    return list;
}

double bareMs(BareDb& bare, const std::vector<Bare>& statements) {
    QElapsedTimer timer;
    timer.start();
    for (const Bare& b : statements)
        bare.run(b);
    return msSince(timer);
}

double programMs(QApplication& app, const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    const double ms = msSince(timer);
    app.processEvents();
    return ms;
}

// A fresh process: the program started on the shop, then the panel opened
// for the first time, as from its menu.
int freshProgram(int argc, char** argv) {
    return RunFreshProgram(argc, argv, [](BenchProgram& program) {
        SetStatisticsToday(kToday);
        frmMain main;
        if (!main.Load())
            return false;
        main.show();
        program.app.processEvents();
        PrintFreshFigure("quick",
                         programMs(program.app, [&] { main.picReports->mnuReportQuick_Click(); }));
        return true;
    });
}

// A fresh process: the load step's statements on a new bare connection, then
// the panel's, timed.
int freshBare() {
    QTemporaryDir folder;
    BareDb bare(FreshBareShop(folder));
    RegisterJetFunctions(bare.db());
    RegisterTextRules(bare.db());
    ReplayBare(bare.db(), ReadStatements(FreshFileOf(FreshShop(), "load")), BareCells::Stored);
    const std::vector<Bare> statements = showReportsStatements(bare.db());
    PrintFreshFigure("bare-quick", bareMs(bare, statements));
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
    fillShop(path);
    RecordEveryConnection();

    int boxes = 0;
    CountMessageBoxes(boxes);
    SetStatisticsToday(kToday);
    // The load step's statements, for the fresh processes' bare side.
    {
        frmMain main;
        RecordingStatements() = true;
        if (!main.Load())
            return 1;
        RecordingStatements() = false;
    }
    DbConnection().Close();
    WriteStatements(FreshFileOf(path, "load"), RecordedStatements());
    std::map<QByteArray, std::vector<double>> fresh =
        RunFreshInTurns(argc, argv, kFreshRuns, "program", "bare", path);
    frmMain main;
    if (!main.Load())
        return 1;
    main.show();
    ReportsPanel& panel = *main.picReports;
    panel.mnuReportQuick_Click();
    app.processEvents();

    BareDb bare(path);
    // The engine as the program's connection sets it up: month() and the cache.
    RegisterJetFunctions(bare.db());
    exec(bare.db(), "PRAGMA cache_size=-65536; PRAGMA mmap_size=268435456;");
    const std::vector<Bare> showStatements = showReportsStatements(bare.db());
    const qint64 firstItem = panel.cboReportFirstProduct->ItemData(0);
    const qint64 secondItem = panel.cboReportSecondProduct->ItemData(1);

    if (qEnvironmentVariableIsSet("BENCH_DETAIL"))
        for (const Bare& b : showStatements) {
            QElapsedTimer t;
            t.start();
            bare.run(b);
            std::fprintf(stderr, "%8.2f ms  %s\n", msSince(t), b.sql.constData());
        }
    // For reference: the month figure counted by each invoice's own month.
    const Bare perInvoiceMonth =
        jet("SELECT TOP 1 month(submitteddate), count(month(submitteddate)) as tot FROM invoice "
            "GROUP BY month(submitteddate) ORDER BY count(month(submitteddate)) DESC;");
    std::vector<double> monthByInvoice;
    std::vector<double> show, showBare;
    std::vector<double> graph[3], graphBare[3];
    for (int run = 0; run < kRuns; ++run) {
        panel.cboGraphType->setListIndex(0);
        show.push_back(programMs(app, [&] { panel.ShowReports(); }));
        monthByInvoice.push_back(bareMs(bare, {perInvoiceMonth}));
        showBare.push_back(bareMs(bare, showStatements));
        for (int type = 0; type < 3; ++type) {
            graph[type].push_back(programMs(app, [&] { panel.RefreshGraph(type); }));
            graphBare[type].push_back(bareMs(bare, graphStatements(type, firstItem, secondItem)));
        }
    }

    std::printf("quick statistics, %d invoices, %d lines, %d items, %d customers, median of %d "
                "runs\n",
                kInvoices, kInvoices * kLinesPerInvoice, kItems, kCustomers, kRuns);
    std::printf("  %-28s %10s %10s %7s\n", "", "program", "bare", "ratio");
    auto row = [](const char* what, const std::vector<double>& program,
                  const std::vector<double>& bareRuns, size_t statements, double goal) {
        const double p = percentile(program, 0.5);
        const double b = percentile(bareRuns, 0.5);
        std::printf("  %-28s %7.1f ms %7.1f ms %7.2f   (%zu statements", what, p, b, p / b,
                    statements);
        if (goal > 0)
            std::printf("; goal <= %.2f: %s", goal, p / b <= goal ? "met" : "NOT met");
        std::printf(")\n");
    };
    row("ShowReports", show, showBare, showStatements.size(), kShowGoal);
    const char* const names[] = {"graph 0, days of the month", "graph 1, twelve months",
                                 "graph 2, compare two items"};
    for (int type = 0; type < 3; ++type)
        row(names[type], graph[type], graphBare[type],
            graphStatements(type, firstItem, secondItem).size(), 0);
    std::printf("  first opening after start, each in a fresh process, median of %d (bare in "
                "fresh processes of its own)\n",
                kFreshRuns);
    row("menu, first opening", fresh["quick"], fresh["bare-quick"], showStatements.size(), 0);
    std::printf("  bare month figure by each invoice's month, for reference: %.1f ms\n",
                percentile(monthByInvoice, 0.5));
    std::printf("  figures: today %s, most %s, least %s, customer %s, months %s/%s, this month "
                "%s, a year back %s, total %s\n",
                qPrintable(panel.lblTotalResToday->text()),
                qPrintable(panel.lblMostResDate->text()), qPrintable(panel.lblLeastResDate->text()),
                qPrintable(panel.lblRecCust->text()), qPrintable(panel.lblMostPopMonth->text()),
                qPrintable(panel.lblLeastPopMonth->text()),
                qPrintable(panel.lblResThisMonth->text()),
                qPrintable(panel.lblResThisMonthYTD->text()), qPrintable(panel.lblTotRes->text()));
    std::printf("  messages shown %d\n", boxes);
    return 0;
}
