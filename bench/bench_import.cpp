// Speed of the CSV item import. Times the import of 10,000 rows with three
// price lists, half of them naming a location, vendor and tax rate not yet
// in the database, beside the bare SQLite bulk insert of the same rows (the
// same items, prices and new names, prepared statements, one transaction) in
// the same run; then the preview of a 100,000-row file: reading and parsing
// alone, and the whole preview with the grid filled and its columns fitted;
// last the preview of a file with one 10 MB field, until the page has drawn
// its grid (the goal is within 2 s). Prints figures only.
//
// Run from build-test/ once scripts/test.sh has built it:
//     QT_QPA_PLATFORM=offscreen bench/bench_import [path/to/db.mdb]
// The database defaults to bin/db.mdb (the delivered one, relative to the
// build folder); it is copied, never changed.

#include "BenchSupport.h"
#include "exchange/ImportPreview.h"
#include "exchange/core/CsvReader.h"
#include "exchange/core/ItemImport.h"
#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

// Rows in the import table: the odd half, 5,000 rows, each name a location, vendor and tax rate of
// their own, so the import must add 5,000 of each.
constexpr int kRows = 10000;
constexpr int kRuns = 3;
constexpr int kPreviewRows = 100000;
// Even rows name one of these by r % kKnownNames, so each of them is found in the database rather
// than added, for example row 42 names Aisle 2.
constexpr int kKnownNames = 20;

// Two more price lists (three in all) and a few names the rows find.
void PrepareShop(const QString& path) {
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    exec(db, "BEGIN");
    // BareInsert binds price list ids list + 1 for the Retail, Trade and Wholesale columns, so
    // these two are taken to follow an existing list with id 1, as ids 2 and 3.
    exec(db, "INSERT INTO PriceList (name) VALUES ('Trade'), ('Wholesale')");
    for (int i = 0; i < kKnownNames; ++i) {
        const QByteArray n = QByteArray::number(i);
        exec(db, "INSERT INTO location (name, warehouseid) VALUES ('Aisle " + n + "', 1)");
        exec(db, "INSERT INTO vendor (BusinessName) VALUES ('Supplier " + n + "')");
        exec(db, "INSERT INTO taxrate (name, percentage) VALUES ('Tax " + n + "', 10)");
    }
    // All names go in one transaction, before any copy is made, so every run's copies start from
    // the same shop.
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// Columns: number, name, description, bar code, location, vendor, tax rate,
// stock, reorder level, three prices. Odd rows name new places, vendors, rates.
QString LocationOf(int r) {
    // Odd rows get a name carrying the row number, unique for each row, for example row 7 gives
    // New aisle 7; even rows repeat a known name, for example row 42 gives Aisle 2.
    return r % 2 ? QStringLiteral("New aisle %1").arg(r)
                 : QStringLiteral("Aisle %1").arg(r % kKnownNames);
}
QString VendorOf(int r) {
    return r % 2 ? QStringLiteral("New supplier %1").arg(r)
                 : QStringLiteral("Supplier %1").arg(r % kKnownNames);
}
QString TaxOf(int r) {
    return r % 2 ? QStringLiteral("New tax %1").arg(r)
                 : QStringLiteral("Tax %1").arg(r % kKnownNames);
}

CsvTable MakeTable() {
    CsvTable table;
    table.titles =
        QStringList{"Number", "Name",  "Description", "Barcode", "Location", "Vendor",
                    "Tax",    "Stock", "Reorder",     "Retail",  "Trade",    "Wholesale"};
    for (int r = 0; r < kRows; ++r)
        table.rows.push_back(
            {QStringLiteral("N%1").arg(r), QStringLiteral("Imported item %1").arg(r),
             QStringLiteral("Description of item %1, boxed").arg(r),
             QString::number(9300000000000LL + r), LocationOf(r), VendorOf(r), TaxOf(r),
             QString::number(r % 97), QString::number(r % 7), QStringLiteral("%1.95").arg(r % 50),
             QStringLiteral("%1.50").arg(r % 40), QStringLiteral("%1.25").arg(r % 30)});
    return table;
}

// Each field whose FieldName is in `order` gets that name's index as its column, which is the
// position of the matching title in MakeTable; a field matching no name keeps the column
// BuildImportFields gave it.
QList<ImportField> MapAll(QList<ImportField> fields) {
    const char* order[] = {"Number",          "Name",
                           "Description",     "Barcode",
                           "LocationID",      "VendorID",
                           "TaxRateID",       "NoInStock",
                           "ReorderLevel",    "PriceList.Retail",
                           "PriceList.Trade", "PriceList.Wholesale"};
    for (ImportField& field : fields)
        for (qint16 c = 0; c < qint16(std::size(order)); ++c)
            if (field.FieldName == QLatin1String(order[c]))
                field.Column = c;
    return fields;
}

// The same rows as plain prepared inserts: ids of the known names are known,
// new names are inserted without looking them up.
void BareInsert(const QString& path, const CsvTable& table) {
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    sqlite3_stmt* item = nullptr;
    sqlite3_stmt* price = nullptr;
    sqlite3_stmt* location = nullptr;
    sqlite3_stmt* vendor = nullptr;
    sqlite3_stmt* tax = nullptr;
    // Any failure to prepare goes through check with this connection, as every other call here
    // does.
    auto prepare = [db](const char* sql, sqlite3_stmt** stmt) {
        check(sqlite3_prepare_v2(db, sql, -1, stmt, nullptr), db);
    };
    prepare("INSERT INTO item (Number, Barcode, LocationID, SubCategoryID, VendorID, TaxRateID, "
            "NoInStock, ReorderLevel, MinStockLevel, Description, Name, WarrantyReturns) "
            "VALUES (?, ?, ?, 1, ?, ?, ?, ?, 0, ?, ?, 0)",
            &item);
    prepare("INSERT INTO ItemPriceList (Price, PriceListID, ItemID) VALUES (?, ?, ?)", &price);
    prepare("INSERT INTO location (Name, WarehouseID) VALUES (?, 1)", &location);
    prepare("INSERT INTO vendor (BusinessName, ContactName, notes, Address1, Address2, City, "
            "State, PostCode, Country, Phone, Email, Fax) "
            "VALUES (?, '', '', '', '', '', '', '', '', '', '', '')",
            &vendor);
    prepare("INSERT INTO taxrate (Name, Percentage) VALUES (?, 0)", &tax);
    // SQLITE_TRANSIENT makes SQLite copy the text at once, which is needed because `bytes` is
    // destroyed when the lambda returns.
    auto text = [](sqlite3_stmt* stmt, int index, const QString& value) {
        const QByteArray bytes = value.toUtf8();
        sqlite3_bind_text(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    };
    // The statement is reset after each step so the next row can step it again; bound values stay
    // until they are bound anew, and the rowid is read from the connection, which reset does not
    // change.
    auto run = [db](sqlite3_stmt* stmt) {
        check(sqlite3_step(stmt), db);
        sqlite3_reset(stmt);
        return sqlite3_last_insert_rowid(db);
    };
    exec(db, "BEGIN");
    for (int r = 0; r < table.rowCount(); ++r) {
        // The known names are taken to hold ids 2 to 21 in each of the three tables, so row 4
        // binds 6 for Aisle 4, Supplier 4 and Tax 4; odd rows overwrite these with the ids of
        // names they insert.
        qint64 ids[3] = {2 + r % kKnownNames, 2 + r % kKnownNames, 2 + r % kKnownNames};
        // New names are inserted without first looking them up, the least any import could do for
        // them.
        if (r % 2) {
            text(location, 1, table.cell(r, 4));
            ids[0] = run(location);
            text(vendor, 1, table.cell(r, 5));
            ids[1] = run(vendor);
            text(tax, 1, table.cell(r, 6));
            ids[2] = run(tax);
        }
        text(item, 1, table.cell(r, 0));
        text(item, 2, table.cell(r, 3));
        sqlite3_bind_int64(item, 3, ids[0]);
        sqlite3_bind_int64(item, 4, ids[1]);
        sqlite3_bind_int64(item, 5, ids[2]);
        sqlite3_bind_int64(item, 6, table.cell(r, 7).toLongLong());
        sqlite3_bind_int64(item, 7, table.cell(r, 8).toLongLong());
        text(item, 8, table.cell(r, 2));
        text(item, 9, table.cell(r, 1));
        // The item's rowid is kept because all three price rows of this item refer to it.
        const qint64 itemId = run(item);
        for (int list = 0; list < 3; ++list) {
            sqlite3_bind_double(price, 1, table.cell(r, 9 + list).toDouble());
            sqlite3_bind_int64(price, 2, list + 1);
            sqlite3_bind_int64(price, 3, itemId);
            run(price);
        }
    }
    exec(db, "COMMIT");
    // Statements are finalized before the connection is closed.
    for (sqlite3_stmt* stmt : {item, price, location, vendor, tax})
        sqlite3_finalize(stmt);
    sqlite3_close(db);
}

QString CopyOf(const QString& path, const QTemporaryDir& folder, const QString& name) {
    const QString copy = folder.filePath(name);
    // The old copy is removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(copy);
    QFile::copy(path, copy);
    // Owner read and write are set so the copy can be written even where the source file is
    // read-only.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

} // namespace

int main(int argc, char** argv) {
    BenchProgram program(argc, argv);
    if (program.path.isEmpty())
        return 1;
    const QString& path = program.path;
    const QTemporaryDir& folder = program.folder;
    PrepareShop(path);
    int boxes = 0;
    CountMessageBoxes(boxes);

    const CsvTable table = MakeTable();
    std::vector<double> imports;
    std::vector<double> bares;
    long long items = 0, prices = 0, vendors = 0;
    // Each run imports into a fresh copy, so rows never pile up from one run to the next, and the
    // counts printed are those of the last run.
    for (int run = 0; run < kRuns; ++run) {
        const QString copy = CopyOf(path, folder, QStringLiteral("import.mdb"));
        DbConnection().Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + copy);
        const QList<ImportField> fields = MapAll(BuildImportFields());
        QElapsedTimer timer;
        // Only ImportItems is timed; copying the file, opening the connection and building the
        // fields come before the timer starts.
        timer.start();
        const ImportOutcome outcome = ImportItems(table, fields);
        imports.push_back(msSince(timer));
        if (!outcome.ok)
            std::fprintf(stderr, "import failed at %d: %s\n", outcome.record,
                         qPrintable(outcome.description));
        // The counts are read back on the program's own connection before it closes, to be
        // compared with the expected figures printed in the summary.
        items = DbConnection().OpenRecordset("SELECT COUNT(*) FROM item").Fields(0).toLong();
        prices =
            DbConnection().OpenRecordset("SELECT COUNT(*) FROM ItemPriceList").Fields(0).toLong();
        vendors = DbConnection().OpenRecordset("SELECT COUNT(*) FROM vendor").Fields(0).toLong();
        DbConnection().Close();

        const QString bare = CopyOf(path, folder, QStringLiteral("bare.mdb"));
        QElapsedTimer bareTimer;
        bareTimer.start();
        BareInsert(bare, table);
        bares.push_back(msSince(bareTimer));
    }
    // With kRuns at 3, the median is the middle run of each side.
    const double importMs = percentile(imports, 0.5);
    const double bareMs = percentile(bares, 0.5);

    // The preview of a 100,000-row file.
    QByteArray file = "Number,Name,Description,Location,Stock,Price\r\n";
    for (int r = 0; r < kPreviewRows; ++r)
        file += "N" + QByteArray::number(r) + ",\"Item " + QByteArray::number(r) +
                ", large\",\"Boxed \"\"deluxe\"\"\",Aisle " + QByteArray::number(r % 20) + "," +
                QByteArray::number(r % 97) + "," + QByteArray::number(r % 50) + ".95\r\n";
    const QString csv = folder.filePath(QStringLiteral("big.csv"));
    {
        QFile out(csv);
        out.open(QIODevice::WriteOnly);
        out.write(file);
    }
    QElapsedTimer parseTimer;
    parseTimer.start();
    // Only reading and parsing are timed here; the grid is not involved.
    const CsvTable parsed = ParseCsv(ReadCsvFile(csv), {u'"', true});
    const double parseMs = msSince(parseTimer);

    DbConnection().Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    QWidget window;
    FlexGrid grid(&window);
    QLabel rows(&window);
    QPushButton next(&window);
    const QList<ImportField> fields = BuildImportFields();
    QList<VbComboBox*> combos;
    for (qsizetype i = 0; i < fields.size(); ++i)
        combos << new VbComboBox(&window);
    ImportPreview preview(grid, rows, next);
    preview.Start({});
    preview.Timer1.stop();
    QElapsedTimer previewTimer;
    previewTimer.start();
    // Unlike the parse above, this figure includes filling the grid and fitting its columns.
    const bool previewed = preview.DoImportPreview(csv, {u'"', true}, fields, combos);
    const double previewMs = msSince(previewTimer);

    std::printf("item import, %d rows, 3 price lists, half naming a new location, vendor and "
                "tax rate; median of %d runs\n",
                kRows, kRuns);
    std::printf("  import (ImportItems)       %9.1f ms  %9.0f rows/s\n", importMs,
                kRows / importMs * 1000);
    std::printf("  bare bulk insert           %9.1f ms  %9.0f rows/s\n", bareMs,
                kRows / bareMs * 1000);
    // bareMs / importMs equals the import's rate over the bare rate; for example bare 400 ms and
    // import 800 ms give 0.50, the lowest value the goal allows.
    std::printf("  import rate / bare rate    %9.2f      (goal: at least 0.50)\n",
                bareMs / importMs);
    std::printf("  items, prices, vendors     %lld, %lld, %lld (expected %d, %d, %d)\n", items,
                prices, vendors, kRows, 3 * kRows, 1 + kKnownNames + kRows / 2);
    std::printf("preview of a %d-row file (%.1f MB)\n", kPreviewRows, file.size() / 1e6);
    std::printf("  read and parse             %9.1f ms  (%d rows)\n", parseMs, parsed.rowCount());
    std::printf("  whole preview (grid, fit)  %9.1f ms  (%s, %d grid rows, \"%s\")\n", previewMs,
                previewed ? "done" : "FAILED", grid.Rows(), qPrintable(rows.text()));

    // One 10 MB field, as a page shows it: the preview, then the grid drawn.
    QByteArray huge = "Name,Notes\r\nWidget,\"";
    // 10 * 1024 * 1024 is 10,485,760 bytes, printed as 10.5 MB because the size is divided by 1e6.
    huge += QByteArray(10 * 1024 * 1024, 'x');
    huge += "\"\r\n";
    const QString hugeCsv = folder.filePath(QStringLiteral("huge.csv"));
    {
        QFile out(hugeCsv);
        out.open(QIODevice::WriteOnly);
        out.write(huge);
    }
    // The window is sized and shown so that the grid has an area to draw into.
    window.resize(500, 300);
    grid.resize(480, 200);
    window.show();
    QElapsedTimer hugeTimer;
    hugeTimer.start();
    const bool hugeShown = preview.DoImportPreview(hugeCsv, {u'"', true}, fields, combos);
    // repaint draws the grid at once, and processEvents then handles any pending events, so the
    // timer stops only after the grid has been drawn.
    grid.viewport()->repaint();
    QApplication::processEvents();
    const double hugeMs = msSince(hugeTimer);
    std::printf("preview of a file with one %.1f MB field\n", huge.size() / 1e6);
    std::printf("  preview and grid drawn     %9.1f ms  (%s, goal: within 2000 ms; value kept %lld "
                "characters)\n",
                hugeMs, hugeShown ? "done" : "FAILED",
                hugeShown ? qint64(preview.Table().cell(0, 1).size()) : 0LL);
    // The count gathered through CountMessageBoxes over the whole run is printed last.
    std::printf("  messages shown             %9d\n", boxes);
    return 0;
}
