// Speed of one bar-code scan on the invoice panel. Builds a shop of 100,000
// items from the delivered database and an open invoice of 50 lines, loads a
// real main window offscreen, opens the invoice on the panel and times
// "Add From Bar Code" for random items: the look-up, the price, the insert
// or merge of the line with its stock update, and the refresh of the grid
// and totals. The bare SQLite time of the bar-code look-up, and of the one
// committed write every scan needs, are measured in the same run. Scans and
// writes run twice: first as after a start (the program writes the log's
// file out when it starts; bare SQLite lets it grow), then once the file is
// reused. Prints figures only; set TMPDIR to choose the disk the shop is
// made on.
//
// Run from build-test/ once scripts/test.sh has built it:
//     QT_QPA_PLATFORM=offscreen bench/bench_barcode [path/to/db.mdb]
// The database defaults to bin/db.mdb (the delivered one, relative to the
// build folder); it is copied, never changed.

#include "BenchSupport.h"
#include "app/frmMain.h"
#include "invoicing/NewInvoicePanel.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Database.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/Settings.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kItems = 100000;
constexpr int kInvoiceLines = 50;
constexpr int kScans = 200;
constexpr long long kFirstBarcode = 9300000000000LL;

QByteArray barcodeOf(int item) {
    return QByteArray::number(kFirstBarcode + item);
}

// 100,000 items with bar codes, a few tax rates, a Retail price for each,
// stock enough for every scan, and one open invoice holding the first 50
// items. Returns the invoice's id.
qint32 fillShop(const QString& path) {
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    exec(db, "BEGIN");
    exec(db, "INSERT INTO taxrate (name, percentage) VALUES ('GST', 10), ('VAT', 20), "
             "('Zero', 0)");
    sqlite3_stmt* item = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO item (id, Number, Name, Description, Barcode, "
                             "TaxRateID, NoInStock) VALUES (?, ?, ?, ?, ?, ?, 1000000)",
                             -1, &item, nullptr),
          db);
    sqlite3_stmt* price = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO ItemPriceList (ItemID, PriceListID, Price) "
                             "VALUES (?, 1, ?)",
                             -1, &price, nullptr),
          db);
    for (int i = 1; i <= kItems; ++i) {
        const QByteArray number = QByteArray::number(i);
        const QByteArray name = "Stock item " + number.rightJustified(6, '0');
        const QByteArray description = "Description of " + name;
        const QByteArray barcode = barcodeOf(i);
        sqlite3_bind_int(item, 1, i);
        sqlite3_bind_text(item, 2, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 3, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 4, description.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 5, barcode.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(item, 6, 1 + i % 4);
        check(sqlite3_step(item), db);
        sqlite3_reset(item);
        sqlite3_bind_int(price, 1, i);
        sqlite3_bind_double(price, 2, (i % 5000) / 100.0 + 0.95);
        check(sqlite3_step(price), db);
        sqlite3_reset(price);
    }
    sqlite3_finalize(item);
    sqlite3_finalize(price);

    exec(db, "INSERT INTO invoice (InvoiceNo, SubmittedDate, StockReturned) "
             "VALUES ('00001', '2026-01-05 10:00:00', 0)");
    const qint32 invoice = qint32(sqlite3_last_insert_rowid(db));
    const QByteArray lines =
        "INSERT INTO InvoiceLine (InvoiceID, ItemID, Quantity, Amount, Description, Number, "
        "Name, TaxRateName, TaxRatePercentage) "
        "SELECT " +
        QByteArray::number(invoice) +
        ", item.id, 1, 1.95, Description, Number, item.Name, taxrate.name, "
        "taxrate.percentage FROM item, taxrate WHERE item.TaxRateID = taxrate.id AND item.id <= " +
        QByteArray::number(kInvoiceLines);
    exec(db, lines.constData());
    exec(db, "COMMIT");
    exec(db, "ANALYZE");
    sqlite3_close(db);
    return invoice;
}

} // namespace

int main(int argc, char** argv) {
    BenchProgram program(argc, argv);
    if (program.path.isEmpty())
        return 1;
    QApplication& app = program.app;
    const QString& path = program.path;
    const qint32 invoice = fillShop(path);

    // A box would wait for a user who is not there: report it instead.
    int boxes = 0;
    SetMsgBoxHandler([&boxes](const MsgBoxRequest& request) {
        ++boxes;
        std::fprintf(stderr, "message: %s\n", qPrintable(request.prompt));
        return request.defaultAnswer;
    });

    frmMain main;
    if (!main.Load())
        return 1;
    main.show();
    NewInvoicePanel& panel = *main.picNewInvoice;
    panel.Invoice().Open(invoice);
    // The panel's controls, found by name as a user names them.
    auto* barcodeBox = panel.findChild<QLineEdit*>(QStringLiteral("txtBarcode"));
    auto* lineGrid = panel.findChild<FlexGrid*>(QStringLiteral("gNewInvoice"));
    barcodeBox->setFocus();
    app.processEvents();
    if (lineGrid->Rows() - 1 != kInvoiceLines) {
        std::fprintf(stderr, "the invoice did not open with its %d lines\n", kInvoiceLines);
        return 1;
    }

    // Random items, a quarter of them already on the invoice (a merge), the
    // rest new lines. Each new line is taken off again, untimed, so every
    // scan meets an invoice of 50 lines.
    std::mt19937 random(20260105);
    std::uniform_int_distribution<int> anyItem(kInvoiceLines + 1, kItems);
    std::uniform_int_distribution<int> onInvoice(1, kInvoiceLines);
    std::vector<int> scanned;
    for (int i = 0; i < kScans; ++i)
        scanned.push_back(i % 4 == 0 ? onInvoice(random) : anyItem(random));

    // A committed write costs more while the write-ahead log's file still
    // grows (the sync then writes the file's new size too) than once the
    // file is reused after a checkpoint. Bare SQLite meets the first after
    // a start, and the second later in the day; the program writes the file
    // out as it starts. Each side is timed in both states.
    const auto restartLog = [](sqlite3* connection) {
        exec(connection, "PRAGMA wal_checkpoint(TRUNCATE)");
    };
    Connection& db = DbConnection();
    const auto scanRound = [&] {
        std::vector<double> scans;
        for (const int item : scanned) {
            barcodeBox->setText(QString::fromLatin1(barcodeOf(item)));
            QElapsedTimer timer;
            timer.start();
            panel.cmdAddBarCodeItem_Click();
            scans.push_back(double(timer.nsecsElapsed()) / 1e6);
            db.Execute(QStringLiteral("DELETE FROM InvoiceLine WHERE InvoiceID = ? AND ItemID > ?"),
                       {invoice, kInvoiceLines});
            app.processEvents();
        }
        return scans;
    };
    const std::vector<double> scans = scanRound();
    const std::vector<double> laterScans = scanRound();
    const long lines = long(
        db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM InvoiceLine")).Fields(0).toLong());
    // What writing the log's file out adds to the program's start.
    restartLog(db.Handle());
    QElapsedTimer reserving;
    reserving.start();
    const bool reserved = db.ReserveLogSpace();
    const double reserveMs = double(reserving.nsecsElapsed()) / 1e6;

    // The look-up alone, through sqlite3 on a connection of its own.
    sqlite3* bare = OpenBareConnection(path, true);
    std::vector<double> lookups;
    long found = 0;
    for (const int item : scanned) {
        const QByteArray code = barcodeOf(item);
        QElapsedTimer timer;
        timer.start();
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v2(bare, "SELECT id FROM item WHERE Barcode = ?", -1, &stmt, nullptr),
              bare);
        sqlite3_bind_text(stmt, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            ++found;
        sqlite3_finalize(stmt);
        lookups.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    sqlite3_close(bare);

    // What the disk asks of any durable scan, whatever program makes it: one
    // transaction that books the stock and inserts or raises a line, committed
    // with the program's journal and sync settings. New lines are taken off
    // again untimed, as above.
    bare = OpenBareConnection(path, false);
    const auto writeRound = [&] {
        std::vector<double> writes;
        for (const int item : scanned) {
            const QByteArray id = QByteArray::number(item);
            const QByteArray change =
                "BEGIN IMMEDIATE; UPDATE item SET NoInStock = NoInStock - 1 WHERE id = " + id +
                "; " +
                (item <= kInvoiceLines
                     ? "UPDATE InvoiceLine SET Quantity = Quantity + 1 WHERE InvoiceID = " +
                           QByteArray::number(invoice) + " AND ItemID = " + id + "; "
                     : "INSERT INTO InvoiceLine (InvoiceID, ItemID, Quantity, Amount, "
                       "Description, Number, Name, TaxRateName, TaxRatePercentage) VALUES (" +
                           QByteArray::number(invoice) + ", " + id + ", 1, 1.95, 'd', '" + id +
                           "', 'n', 'GST', 10); ") +
                "COMMIT";
            QElapsedTimer timer;
            timer.start();
            exec(bare, change.constData());
            writes.push_back(double(timer.nsecsElapsed()) / 1e6);
            exec(bare, ("DELETE FROM InvoiceLine WHERE InvoiceID = " + QByteArray::number(invoice) +
                        " AND ItemID > " + QByteArray::number(kInvoiceLines))
                           .constData());
        }
        return writes;
    };
    restartLog(bare);
    const std::vector<double> writes = writeRound();
    const std::vector<double> laterWrites = writeRound();
    sqlite3_close(bare);

    std::printf("bar-code scan, %d items, invoice of %d lines, %d scans (1 in 4 a merge)\n", kItems,
                kInvoiceLines, kScans);
    std::printf("  lines after the run     %ld\n", lines);
    std::printf("  messages shown          %d\n", boxes);
    std::printf("  bare look-up found      %ld of %d\n", found, kScans);
    std::printf("  bare look-up median     %8.3f ms\n", percentile(lookups, 0.5));
    std::printf("  bare look-up 95th pct.  %8.3f ms\n", percentile(lookups, 0.95));
    std::printf("  log file written out    %8.3f ms at start%s\n", reserveMs,
                reserved ? "" : " (refused)");
    std::printf("                              scan median   95th   bare durable write median   "
                "95th\n");
    std::printf("  after start (bare: growing)  %8.3f %8.3f                 %8.3f %8.3f ms\n",
                percentile(scans, 0.5), percentile(scans, 0.95), percentile(writes, 0.5),
                percentile(writes, 0.95));
    std::printf("  log file reused (later)      %8.3f %8.3f                 %8.3f %8.3f ms\n",
                percentile(laterScans, 0.5), percentile(laterScans, 0.95),
                percentile(laterWrites, 0.5), percentile(laterWrites, 0.95));
    return 0;
}
