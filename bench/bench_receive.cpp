// Speed of receiving stock by scan. Builds a shop of 100,000 items from the
// delivered database, then times opening the Receive Stock window (the list
// query and the grid fill) and one scan-and-update cycle (find the code,
// select its row, book the quantity, refresh the row), each beside the bare
// SQLite statements of the same work in the same run, each cell read in its
// stored type. Prints figures and the opening's goal.
//
// Run from build-test/ once scripts/test.sh has built it:
//     QT_QPA_PLATFORM=offscreen bench/bench_receive [path/to/db.mdb]
// The database defaults to bin/db.mdb (the delivered one, relative to the
// build folder); it is copied, never changed.

#include "BenchSupport.h"
#include "catalogue/frmReceiveStock.h"
#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kItems = 100000;
constexpr int kOpenings = 9;
constexpr int kScans = 200;
// Opening the window over its bare list statement.
constexpr double kOpenGoal = 1.5;
constexpr long long kFirstBarcode = 9300000000000LL;

QByteArray barcodeOf(int item) {
    return QByteArray::number(kFirstBarcode + item);
}

void fillShop(const QString& path) {
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    exec(db, "BEGIN");
    sqlite3_stmt* item = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO item (id, Number, Name, Barcode, NoInStock) "
                             "VALUES (?, ?, ?, ?, 10)",
                             -1, &item, nullptr),
          db);
    for (int i = 1; i <= kItems; ++i) {
        const QByteArray number = QByteArray::number(i);
        const QByteArray name = "Stock item " + number.rightJustified(6, '0');
        const QByteArray barcode = barcodeOf(i);
        sqlite3_bind_int(item, 1, i);
        sqlite3_bind_text(item, 2, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 3, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 4, barcode.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(item), db);
        sqlite3_reset(item);
    }
    sqlite3_finalize(item);
    exec(db, "COMMIT");
    exec(db, "ANALYZE");
    sqlite3_close(db);
}

} // namespace

int main(int argc, char** argv) {
    BenchProgram program(argc, argv);
    if (program.path.isEmpty())
        return 1;
    const QString& path = program.path;
    fillShop(path);

    int boxes = 0;
    CountMessageBoxes(boxes);
    DbConnection().Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);

    // Opening the window (its list of every item by name) and the bare
    // statement it runs, in turns, so that both meet the same load of a
    // shared machine.
    sqlite3* bare = OpenBareConnection(path, false);
    std::vector<double> openings;
    std::vector<double> bareOpenings;
    for (int run = 0; run < kOpenings; ++run) {
        {
            QElapsedTimer timer;
            timer.start();
            frmReceiveStock dialog;
            openings.push_back(msSince(timer));
        }
        QElapsedTimer timer;
        timer.start();
        sqlite3_stmt* list = nullptr;
        check(sqlite3_prepare_v2(bare,
                                 "SELECT id, [number], name, noinstock FROM item ORDER BY name", -1,
                                 &list, nullptr),
              bare);
        while (sqlite3_step(list) == SQLITE_ROW)
            ReadBareRow(list, 4, BareCells::Stored);
        sqlite3_finalize(list);
        bareOpenings.push_back(msSince(timer));
    }

    // The scan-and-update cycle on one open window, as a clerk works.
    frmReceiveStock dialog;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pick(1, kItems);
    std::vector<int> items(kScans);
    for (int& item : items)
        item = pick(random);
    std::vector<double> cycles;
    for (int item : items) {
        QElapsedTimer timer;
        timer.start();
        dialog.txtBarcode->setText(QString::fromLatin1(barcodeOf(item)));
        dialog.cmdAddBarCodeItem->click();
        dialog.txtAddQuantity->setText(QStringLiteral("3"));
        dialog.cmdUpdateStockLevel->click();
        cycles.push_back(msSince(timer));
    }
    // What the window booked, before the bare statements book as much again.
    long long booked = 0;
    for (DbReader total = DbConnection().OpenReader(
             QStringLiteral("SELECT SUM(NoInStock) - 10 * COUNT(*) FROM item"));
         total.Read();)
        booked = total.Long(0);

    std::vector<double> bareCycles;
    sqlite3_stmt* find = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* row = nullptr;
    check(sqlite3_prepare_v2(bare, "SELECT id FROM item WHERE Barcode = ?", -1, &find, nullptr),
          bare);
    check(sqlite3_prepare_v2(bare,
                             "UPDATE item SET NoInStock = IFNULL(NoInStock, 0) + ? WHERE id = ?",
                             -1, &update, nullptr),
          bare);
    check(sqlite3_prepare_v2(bare, "SELECT id, [number], name, noinstock FROM item WHERE id = ?",
                             -1, &row, nullptr),
          bare);
    for (int item : items) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray code = barcodeOf(item);
        sqlite3_bind_text(find, 1, code.constData(), -1, SQLITE_TRANSIENT);
        const qint64 id = sqlite3_step(find) == SQLITE_ROW ? sqlite3_column_int64(find, 0) : 0;
        sqlite3_reset(find);
        sqlite3_bind_int(update, 1, 3);
        sqlite3_bind_int64(update, 2, id);
        check(sqlite3_step(update), bare);
        sqlite3_reset(update);
        sqlite3_bind_int64(row, 1, id);
        check(sqlite3_step(row), bare);
        sqlite3_reset(row);
        bareCycles.push_back(msSince(timer));
    }
    sqlite3_finalize(find);
    sqlite3_finalize(update);
    sqlite3_finalize(row);
    sqlite3_close(bare);

    std::printf("receive stock, %d items, median of %d openings, %d scans of 3 units\n", kItems,
                kOpenings, kScans);
    PrintRatio("open window (list + grid)", percentile(openings, 0.5),
               percentile(bareOpenings, 0.5), kOpenGoal);
    std::printf("  units booked               %9lld (expected %d)\n", booked, 3 * kScans);
    std::printf("  messages shown             %9d\n", boxes);
    std::printf("  cycle median               %9.3f ms\n", percentile(cycles, 0.5));
    std::printf("  cycle 95th percentile      %9.3f ms\n", percentile(cycles, 0.95));
    std::printf("  bare cycle median          %9.3f ms\n", percentile(bareCycles, 0.5));
    std::printf("  bare cycle 95th pct.       %9.3f ms\n", percentile(bareCycles, 0.95));
    return 0;
}
