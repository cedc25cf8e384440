// New Invoice after the counter was set back below numbers in use (to 1, and
// to the middle of the numbers): the rows the search for the first free
// number reads, and its time, for a shop of 100,000 and of 1,000,000 invoices
// numbered as the program numbers them, with every 50th, every 10th or no
// number free. Each New Invoice is closed
// at once (the counter moves on), as a user numbering a day's sales does.
//
// Goal: at most a few hundred rows a New Invoice while the gaps last, the
// same at 1,000,000 invoices as at 100,000. With no gap the first New Invoice
// passes the whole run once (no index counts the numbers in a stretch of
// it); the counter then stands past the run, and the next ones read a few
// rows.

#include "BenchSupport.h"

#include "invoicing/core/InvoiceStore.h"
#include "platform/core/Database.h"
#include "shared/core/Globals.h"

#include <QDateTime>
#include <sqlite3.h>

namespace {

constexpr int kNewInvoices = 20;

// The shop's invoices numbered 1 to `invoices` as "00001" (past 99999 with
// more digits), with the numbers that are a multiple of `gap` left free (0:
// none free). The counter is set back to `counter`.
void FillNumbers(const QString& path, int invoices, int gap, int counter) {
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    exec(db, "PRAGMA cache_size=-262144");
    exec(db, "BEGIN");
    exec(db, "DELETE FROM invoiceline");
    exec(db, "DELETE FROM invoice");
    const QByteArray fill =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        QByteArray::number(invoices) +
        ") INSERT INTO invoice (InvoiceNo, StockReturned) SELECT printf('%05d', i), 0 FROM n" +
        (gap > 0 ? " WHERE i % " + QByteArray::number(gap) + " <> 0" : QByteArray());
    exec(db, fill.constData());
    exec(db, ("UPDATE NextInvoiceNo SET invoiceno = " + QByteArray::number(counter)).constData());
    exec(db, "COMMIT");
    exec(db, "ANALYZE");
    sqlite3_close(db);
}

// What one New Invoice cost.
struct Cost {
    long rows = 0;  // rows SQLite handed back
    long steps = 0; // SQLite's virtual-machine steps (rows passed over count too)
    double ms = 0;
};

Cost NewInvoiceAndClose() {
    sqlite3* db = DbConnection().Handle();
    Cost cost;
    sqlite3_trace_v2(
        db, SQLITE_TRACE_ROW,
        [](unsigned, void* rows, void*, void*) { return ++*static_cast<long*>(rows), 0; },
        &cost.rows);
    sqlite3_progress_handler(
        db, 1, [](void* steps) { return ++*static_cast<long*>(steps), 0; }, &cost.steps);
    QElapsedTimer timer;
    timer.start();
    const NewInvoice made = CreateInvoice(QDateTime::currentDateTime());
    cost.ms = msSince(timer);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    if (made.refused != NumberRefusal::None) {
        std::fprintf(stderr, "no invoice made: %s\n",
                     qPrintable(NumberRefusalMessage(made.refused)));
        std::exit(1);
    }
    AdvanceInvoiceCounter();
    return cost;
}

void Run(const QString& path, int invoices, int gap, int counter) {
    DbConnection().Close();
    FillNumbers(path, invoices, gap, counter);
    DbConnection().Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    std::vector<Cost> costs;
    for (int i = 0; i < kNewInvoices; ++i)
        costs.push_back(NewInvoiceAndClose());
    std::vector<double> rows, steps, ms;
    for (size_t i = 1; i < costs.size(); ++i) {
        rows.push_back(double(costs[i].rows));
        steps.push_back(double(costs[i].steps));
        ms.push_back(costs[i].ms);
    }
    const QByteArray gaps =
        gap > 0 ? "every " + QByteArray::number(gap) + "th free" : QByteArray("none free");
    std::printf("%8d invoices, %-15s from %6d, first New Invoice: %8ld rows %9ld steps "
                "%8.2f ms; next %d: rows median %5.0f max %5.0f, steps median %6.0f, "
                "ms median %6.3f max %6.3f\n",
                invoices, gaps.constData(), counter, costs[0].rows, costs[0].steps, costs[0].ms,
                kNewInvoices - 1, percentile(rows, 0.5), percentile(rows, 1),
                percentile(steps, 0.5), percentile(ms, 0.5), percentile(ms, 1));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    BenchProgram program(argc, argv);
    if (program.path.isEmpty())
        return 1;
    int boxes = 0;
    CountMessageBoxes(boxes);
    std::printf("New Invoice with the counter set back (goal: a few hundred rows a New Invoice "
                "while the gaps last, whatever the shop's size; the time includes the "
                "invoice's write and commit)\n");
    for (const int invoices : {100000, 1000000})
        for (const int counter : {1, invoices / 2})
            for (const int gap : {50, 10, 0})
                Run(program.path, invoices, gap, counter);
    DbConnection().Close();
    return boxes == 0 ? 0 : 1;
}
