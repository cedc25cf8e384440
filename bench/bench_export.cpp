// Speed of the inventory and invoice CSV exports and the database backup.
// Builds a shop of 100,000 items priced in 3 price lists (the inventory
// bench's shop) with 10,000 customers, 100,000 invoices and 300,000 lines
// from the delivered database, then times in one run: each export's text in turns with the bare
// read of its rows (each cell in its stored type; every cell as text printed beside), and the
// whole command (statements, text, file written in place and synced) in turns with the bare
// export of its rows (read bare, written to a file the same safe way); the old way of one
// price query per item and list; the backup (online copy, check of the copy, rename), SQLite's
// online backup alone into a new file (what the sqlite3 shell's .backup does) and a plain copy of
// the database file. Prints figures and their goals.
//
// Run from build-test/ once scripts/test.sh has built it:
//     bench/bench_export [path/to/db.mdb]
// The database defaults to bin/db.mdb (the delivered one, relative to the
// build folder); it is copied, never changed.

#include "BenchSupport.h"
#include "exchange/core/CsvExport.h"
#include "exchange/core/DatabaseBackup.h"
#include "exchange/core/TextFile.h"
#include "platform/core/Database.h"
#include "shared/core/Globals.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kItems = kHistoryShop.items;
constexpr int kLists = 3;
constexpr int kRuns = 5;
// The invoice export's text over the bare read of its rows.
constexpr double kInvoiceTextGoal = 1.2;

// The inventory export's rows read bare: every item column and every price.
const std::vector<const char*> kInventoryRows = {
    "SELECT id, MinStockLevel, ReorderLevel, Barcode, LocationID, SubCategoryID, VendorID, "
    "NoInStock, name, description, TaxRateID FROM item",
    "SELECT ItemID, PriceListID, Price FROM ItemPriceList", "SELECT id, name FROM PriceList"};
// The invoice export's rows, as its statement reads them.
const std::vector<const char*> kInvoiceRows = {
    "SELECT id, notes, submitteddate, invoiceno FROM invoice ORDER BY submitteddate"};

// The statements' rows read bare, each cell as `cells` says.
void bareRead(sqlite3* db, const std::vector<const char*>& statements, BareCells cells) {
    for (const char* sql : statements) {
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), db);
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ReadBareRow(stmt, columns, cells);
        sqlite3_finalize(stmt);
    }
}

// The statements' rows read bare, every cell as text kept in `text` as a
// bare export writes them: commas between, a line feed after each row.
void bareText(sqlite3* db, const std::vector<const char*>& statements, std::string* text) {
    for (const char* sql : statements) {
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), db);
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                const auto* cell = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                if (c > 0)
                    *text += ',';
                text->append(cell ? cell : "", size_t(sqlite3_column_bytes(stmt, c)));
            }
            *text += '\n';
        }
        sqlite3_finalize(stmt);
    }
}

// A bare export of the statements' rows: read bare into a text, which is
// written the safe way the program writes a file (a new file, synced, put in
// place of the old one by a rename). Gives the file's bytes.
qint64 bareFile(sqlite3* db, const std::vector<const char*>& statements, const QString& path) {
    std::string text;
    bareText(db, statements, &text);
    const QByteArray target = path.toLocal8Bit();
    const QByteArray temporary = target + ".new";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 ||
        ::rename(temporary.constData(), target.constData()) != 0) {
        std::fprintf(stderr, "cannot write %s\n", target.constData());
        std::exit(1);
    }
    return qint64(text.size());
}

// One export's timings beside the bare read of its rows and the bare export.
struct ExportFigures {
    std::vector<double> exports, texts, bareReads, bareTextReads, bareFiles;
    qint64 bytes = 0, bareFileBytes = 0;
    QByteArray hash;
};

// The export's text over the bare read of the same rows is the headline:
// both read the same rows and neither waits for a disk. The whole command
// (file written and synced) is printed over the same bare read beside it,
// and the bare export, synced the same safe way, as a third line. The
// program overlaps its sync with making the text, so a bare export that waits
// for its own sync is no floor for it.
void printExport(const ExportFigures& f, double textGoal) {
    const double exported = percentile(f.exports, 0.5);
    const double bare = percentile(f.bareReads, 0.5);
    const double bareExport = percentile(f.bareFiles, 0.5);
    const double text = percentile(f.texts, 0.5);
    PrintRatio("export's text over bare read", text, bare, textGoal);
    PrintRatio("whole command (file synced)", exported, bare, 0);
    PrintRatio("bare export (read, text, synced)", bareExport, bare, 0);
    std::printf("  (whole command over bare export      %6.2fx)\n", exported / bareExport);
    std::printf("  (bare read, every cell as text %9.1f ms, text over it %.2fx)\n",
                percentile(f.bareTextReads, 0.5), text / percentile(f.bareTextReads, 0.5));
    std::printf("  bytes %lld (bare export %lld)\n", static_cast<long long>(f.bytes),
                static_cast<long long>(f.bareFileBytes));
    // Two builds' exports of the same shop compare by this.
    std::printf("  export's SHA-1 %s\n", f.hash.constData());
}

// One price query per item and list through the program's layer, as the
// export was first described; the prices alone, without building the text.
qint64 pricePerQuery(Connection& db) {
    qint64 found = 0;
    DbReader items = db.OpenReader(QStringLiteral("SELECT id FROM item"));
    while (items.Read()) {
        for (int list = 1; list <= kLists; ++list) {
            Recordset price =
                db.OpenRecordset(QStringLiteral("SELECT price FROM itemPriceList WHERE "
                                                "priceListID = ? AND itemID = ?"),
                                 {list, items.Long(0)});
            found += price.EOF() ? 0 : 1;
        }
    }
    return found;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = PrepareProgramFolder(argc, argv, folder);
    if (path.isEmpty())
        return 1;
    FillHistoryShop(path);
    DbConnection().Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);

    // Each export timed from its statements to its file in place, as the
    // File menu writes it, and to its text alone, each in turns with the bare
    // read of its rows, so that both meet the same load of the machine.
    sqlite3* bare = OpenBareConnection(path, true);
    const QString csv = folder.filePath(QStringLiteral("export.csv"));
    const QString bareCsv = folder.filePath(QStringLiteral("bare.csv"));
    const auto timeExport = [&](CsvExportKind kind, const std::vector<const char*>& rows,
                                ExportFigures& f) {
        TimeInTurns(
            kRuns,
            [&] {
                if (ExportCsvFile(kind, DbConnection(), csv) != FileWrite::Written) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(csv));
                    std::exit(1);
                }
            },
            [&] { f.bareFileBytes = bareFile(bare, rows, bareCsv); }, f.exports, f.bareFiles);
        QByteArray text;
        TimeEachInTurns(kRuns,
                        {[&] { text = CsvExportText(kind, DbConnection()); },
                         [&] { bareRead(bare, rows, BareCells::Stored); },
                         [&] { text = CsvExportText(kind, DbConnection()); },
                         [&] { bareRead(bare, rows, BareCells::AsText); }},
                        {&f.texts, &f.bareReads, &f.texts, &f.bareTextReads});
        // The file holds the text, byte for byte.
        if (ReadWholeFile(csv) != std::optional<QByteArray>(text)) {
            std::fprintf(stderr, "the exported file differs from the export's text\n");
            std::exit(1);
        }
        f.bytes = text.size();
        f.hash = QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex();
    };
    ExportFigures inventory, invoices;
    timeExport(CsvExportKind::Inventory, kInventoryRows, inventory);
    timeExport(CsvExportKind::Invoices, kInvoiceRows, invoices);
    sqlite3_close(bare);

    QElapsedTimer perQueryTimer;
    perQueryTimer.start();
    const qint64 perQueryPrices = pricePerQuery(DbConnection());
    const double perQuery = msSince(perQueryTimer);

    const QString backup = folder.filePath(QStringLiteral("backup.mdb"));
    const QString plainCopy = folder.filePath(QStringLiteral("copy.mdb"));
    const QString bareCopy = folder.filePath(QStringLiteral("bare.mdb"));
    std::vector<double> backups;
    std::vector<double> bareBackups;
    std::vector<double> copies;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (BackupDatabase(DbConnection(), backup) != BackupOutcome::Done) {
            std::fprintf(stderr, "backup failed\n");
            return 1;
        }
        backups.push_back(msSince(timer));

        // SQLite's online backup alone, as the sqlite3 shell's .backup runs it.
        QFile::remove(bareCopy);
        timer.restart();
        sqlite3* source = nullptr;
        sqlite3* target = nullptr;
        check(sqlite3_open_v2(path.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr),
              source);
        check(sqlite3_open(bareCopy.toUtf8().constData(), &target), target);
        sqlite3_backup* step = sqlite3_backup_init(target, "main", source, "main");
        if (!step || sqlite3_backup_step(step, -1) != SQLITE_DONE ||
            sqlite3_backup_finish(step) != SQLITE_OK) {
            std::fprintf(stderr, "bare backup failed: %s\n", sqlite3_errmsg(target));
            return 1;
        }
        sqlite3_close(target);
        sqlite3_close(source);
        bareBackups.push_back(msSince(timer));

        // The plain copy reads only the main file: the log is folded into it
        // first (outside the timing), so both copies hold the same data.
        DbConnection().Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QFile::remove(plainCopy);
        timer.restart();
        if (!QFile::copy(path, plainCopy)) {
            std::fprintf(stderr, "copy failed\n");
            return 1;
        }
        copies.push_back(msSince(timer));
    }

    std::printf("inventory export, %d items x %d price lists, median of %d runs\n", kItems, kLists,
                kRuns);
    printExport(inventory, 0);
    std::printf("  prices by one query each      %9.1f ms  (1 run, %lld prices, no text)\n",
                perQuery, static_cast<long long>(perQueryPrices));
    std::printf("invoice export, %d invoices, median of %d runs\n", kHistoryShop.invoices, kRuns);
    printExport(invoices, kInvoiceTextGoal);
    std::printf("database backup, %lld bytes, median of %d runs\n",
                static_cast<long long>(QFile(path).size()), kRuns);
    std::printf("  online backup + check + rename %8.1f ms\n", percentile(backups, 0.5));
    std::printf("  bare online backup (.backup)  %9.1f ms\n", percentile(bareBackups, 0.5));
    std::printf("  ratio                         %9.2f\n",
                percentile(backups, 0.5) / percentile(bareBackups, 0.5));
    std::printf("  plain file copy               %9.1f ms\n", percentile(copies, 0.5));
    return 0;
}
