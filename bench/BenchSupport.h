#pragma once

// What the program-level benches share: SQLite helpers that stop on the first
// error, and a copy of the delivered database in a temporary application
// folder with the program's settings and locale pointed at it.

#include "platform/core/AppInfo.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/Settings.h"
#include "platform/widgets/MsgBox.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QTime>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <vector>

inline void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

inline void exec(sqlite3* db, const char* sql) {
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db);
}

// A bare connection set up as the program sets up its own: no locking by
// SQLite around each call (one thread uses it), the same sync, page cache and
// memory-mapped reads. A bare side set up any slower would flatter the
// program's ratio.
inline sqlite3* OpenBareConnection(const QString& path, bool readOnly) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db,
                          (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                              SQLITE_OPEN_NOMUTEX,
                          nullptr),
          db);
    exec(db, "PRAGMA synchronous=FULL; PRAGMA cache_size=-65536; PRAGMA mmap_size=268435456;");
    return db;
}

// Copies the delivered db.mdb (argv[1], default "bin/db.mdb" relative to the
// build folder) into `folder` and makes that folder the application folder.
// Returns the copy's path, or an empty text when the copy failed.
inline QString PrepareProgramFolder(int argc, char** argv, const QTemporaryDir& folder) {
    const QString source =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("bin/db.mdb");
    const QString path = folder.filePath(QStringLiteral("db.mdb"));
    if (!folder.isValid() || !QFile::copy(source, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        return QString();
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    SetAppPath(folder.path());
    SetSettingsRoot(folder.filePath(QStringLiteral("settings")));
    SetCurrentLocale(LocaleProfile::EnglishUS());
    return path;
}

// What a program-level bench starts with: the offscreen platform unless
// another is asked for, the application object, and the copy of the
// delivered database that PrepareProgramFolder makes (`path` empty when it
// failed).
struct BenchProgram {
    BenchProgram(int& argc, char** argv)
        : app((UseOffscreenPlatform(), argc), argv)
        , path(PrepareProgramFolder(argc, argv, folder)) {}

    static void UseOffscreenPlatform() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QApplication app;
    QTemporaryDir folder;
    QString path;
};

// The value below which the share `p` (0 to 1) of the timings lies.
inline double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// A shop of `items` items with names in another order than their ids, a few
// tax rates, and a price in each of three price lists for every item.
inline void FillPricedShop(const QString& path, int items) {
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    // Room for the whole shop in memory, so the transaction never spills.
    exec(db, "PRAGMA cache_size=-1048576");
    exec(db, "BEGIN");
    exec(db, "INSERT INTO PriceList (name) VALUES ('Dealer'), ('Wholesale')");
    exec(db, "INSERT INTO taxrate (name, percentage) VALUES ('GST', 10), ('VAT', 20), "
             "('Zero', 0)");
    sqlite3_stmt* item = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO item (Number, Name, Description, Barcode, TaxRateID, "
                             "NoInStock) VALUES (?, ?, ?, ?, ?, ?)",
                             -1, &item, nullptr),
          db);
    sqlite3_stmt* price = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO ItemPriceList (ItemID, PriceListID, Price) "
                             "SELECT ?, id, ? * id FROM PriceList",
                             -1, &price, nullptr),
          db);
    for (int i = 1; i <= items; ++i) {
        const int scrambled = int((i * 7919LL) % items);
        const QByteArray number = QByteArray::number(i);
        const QByteArray name =
            "Stock item " + QByteArray::number(scrambled).rightJustified(6, '0');
        const QByteArray description = "Description of " + name;
        const QByteArray barcode = QByteArray::number(9300000000000LL + i);
        sqlite3_bind_text(item, 1, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 3, description.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 4, barcode.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(item, 5, 1 + i % 4);
        sqlite3_bind_int(item, 6, i % 120);
        check(sqlite3_step(item), db);
        sqlite3_reset(item);
        sqlite3_bind_int64(price, 1, sqlite3_last_insert_rowid(db));
        sqlite3_bind_double(price, 2, (i % 5000) / 100.0 + 0.95);
        check(sqlite3_step(price), db);
        sqlite3_reset(price);
    }
    sqlite3_finalize(item);
    sqlite3_finalize(price);
    exec(db, "COMMIT");
    exec(db, "ANALYZE");
    sqlite3_close(db);
}

// Reads the current row's cell as it is stored: a whole number or a real as
// a number, text and blobs as their bytes, Null not at all.
inline void ReadStoredCell(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        sqlite3_column_int64(stmt, column);
        break;
    case SQLITE_FLOAT:
        sqlite3_column_double(stmt, column);
        break;
    case SQLITE_NULL:
        break;
    default:
        sqlite3_column_text(stmt, column);
        sqlite3_column_bytes(stmt, column);
        break;
    }
}

// How a bare side reads the cells of each row: in their stored types, as
// the program reads numbers as numbers (the floor the ratios are taken
// over), or every cell as text (a slower floor, printed beside).
enum class BareCells { Stored, AsText };

inline void ReadBareRow(sqlite3_stmt* stmt, int columns, BareCells cells) {
    for (int c = 0; c < columns; ++c) {
        if (cells == BareCells::Stored) {
            ReadStoredCell(stmt, c);
        } else {
            sqlite3_column_text(stmt, c);
            sqlite3_column_bytes(stmt, c);
        }
    }
}

// Each statement as SQLite runs it: prepared, stepped to its end reading
// every cell as `cells` says, finalized. Statements that change the file
// are left out, and so are the program's transactions (the load step holds
// one to reserve room for the database's log): no list's work. One that does
// not prepare or fails as it runs stops the bench. Gives how many ran.
inline int ReplayBare(sqlite3* db, const std::vector<QByteArray>& statements, BareCells cells) {
    int run = 0;
    for (const QByteArray& sql : statements) {
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr), db);
        if (!stmt)
            continue;
        static const std::vector<QByteArray> transaction = {"BEGIN",    "COMMIT",    "END",
                                                            "ROLLBACK", "SAVEPOINT", "RELEASE"};
        const QByteArray first = sql.trimmed().split(' ').value(0).toUpper();
        if (!sqlite3_stmt_readonly(stmt) ||
            std::find(transaction.begin(), transaction.end(), first) != transaction.end()) {
            sqlite3_finalize(stmt);
            continue;
        }
        const int columns = sqlite3_column_count(stmt);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            ReadBareRow(stmt, columns, cells);
        check(rc, db);
        sqlite3_finalize(stmt);
        ++run;
    }
    return run;
}

// The statements the program's connections run while RecordingStatements()
// is set, with their parameters written in, caught by a trace on each
// connection to a file opened after RecordEveryConnection(). The start-up
// check builds the expected tables in a database in memory: its statements
// are not the shop's work.
inline bool& RecordingStatements() {
    static bool recording = false;
    return recording;
}

inline std::vector<QByteArray>& RecordedStatements() {
    static std::vector<QByteArray> statements;
    return statements;
}

inline void RecordEveryConnection() {
    static const auto trace = [](unsigned, void*, void* stmt, void*) -> int {
        if (!RecordingStatements())
            return 0;
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
        if (sql)
            RecordedStatements().emplace_back(sql);
        sqlite3_free(sql);
        return 0;
    };
    static const auto onOpen = [](sqlite3* db, const char**, const void*) -> int {
        const char* file = sqlite3_db_filename(db, "main");
        if (file && *file)
            sqlite3_trace_v2(db, SQLITE_TRACE_STMT, trace, nullptr);
        return SQLITE_OK;
    };
    int (*entry)(sqlite3*, const char**, const void*) = onOpen;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(entry));
}

// Whether the statement is one of PreferIndexOrder's order checks: a walk
// of a table in its columns' own order ("SELECT a,b FROM t ORDER BY a,b"),
// or the window query that did it before. The program's choice of a plan,
// made once until the data changes: its own work, not a list's.
inline bool IsOrderCheck(const QByteArray& sql) {
    static const QRegularExpression walk(QStringLiteral("^SELECT (.+) FROM \\S+ ORDER BY \\1$"));
    const QString text = QString::fromUtf8(sql);
    return walk.match(text).hasMatch() ||
           (text.contains(QStringLiteral("lag(")) && text.contains(QStringLiteral(" OVER w ")));
}

// A list of statements kept in a file for another process (statements may
// hold line feeds; none holds a zero byte).
inline void WriteStatements(const QString& path, const std::vector<QByteArray>& statements) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    for (const QByteArray& sql : statements)
        file.write(sql + '\0');
}

inline std::vector<QByteArray> ReadStatements(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    std::vector<QByteArray> statements;
    for (const QByteArray& sql : file.readAll().split('\0'))
        if (!sql.isEmpty())
            statements.push_back(sql);
    return statements;
}

// Puts a copy of `from` in place of the database at `path`.
inline void ReplaceWithCopy(const QString& from, const QString& path) {
    QFile::remove(path);
    if (!QFile::copy(from, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(from));
        std::exit(1);
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// A first opening after start is what a user waits for, and the repeats in
// one process hide it: nothing is warm yet in a fresh process's caches, its
// connection or its windows. A bench measures it in a fresh process of its
// own program, started by RunFreshProcess to do one part only: its main asks
// FreshPart() first, and in a fresh process works on a copy of the shop the
// first process handed over (FreshShop()) and prints its figures with
// PrintFreshFigure.
inline QByteArray FreshPart() {
    return qgetenv("BENCH_FRESH_PART");
}

inline QString FreshShop() {
    return qEnvironmentVariable("BENCH_FRESH_SHOP");
}

inline void PrintFreshFigure(const char* name, double value) {
    std::printf("%s %.6f\n", name, value);
}

// A file handed to the fresh processes beside the shop: `what` it holds.
inline QString FreshFileOf(const QString& shop, const char* what) {
    return shop + u'.' + QString::fromLatin1(what);
}

inline void CountMessageBoxes(int& boxes);

// A fresh process of a program-level bench: the program set up on a copy of
// the shop handed over (if any), then `work`; fails when the work does or a
// message was shown.
inline int RunFreshProgram(int argc, char** argv, const std::function<bool(BenchProgram&)>& work) {
    BenchProgram program(argc, argv);
    if (program.path.isEmpty())
        return 1;
    if (!FreshShop().isEmpty())
        ReplaceWithCopy(FreshShop(), program.path);
    int boxes = 0;
    CountMessageBoxes(boxes);
    const bool done = work(program);
    PrintFreshFigure("messages", boxes);
    return done && boxes == 0 ? 0 : 1;
}

// A fresh process's copy of the shop handed over, in `folder`, for a bare side.
inline QString FreshBareShop(const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("db.mdb"));
    ReplaceWithCopy(FreshShop(), path);
    return path;
}

// Runs this bench's program (argv[0], with its arguments) as a fresh process
// doing `part` on a copy of `shop`, and gives the figures it printed by
// name. Stops the bench when the part fails.
inline std::map<QByteArray, double> RunFreshProcess(int argc, char** argv, const QByteArray& part,
                                                    const QString& shop) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BENCH_FRESH_PART"), QString::fromLatin1(part));
    env.insert(QStringLiteral("BENCH_FRESH_SHOP"), shop);
    child.setProcessEnvironment(env);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    child.start(QString::fromLocal8Bit(argv[0]), arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        std::fprintf(stderr, "the fresh process for %s failed\n", part.constData());
        std::exit(1);
    }
    std::map<QByteArray, double> figures;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2)
            figures[words[0]] = words[1].toDouble();
    }
    return figures;
}

// `runs` fresh processes of `part` and of `barePart` in turns, each pair
// meeting the same load of the machine; gives each figure's values by name.
inline std::map<QByteArray, std::vector<double>> RunFreshInTurns(int argc, char** argv, int runs,
                                                                 const QByteArray& part,
                                                                 const QByteArray& barePart,
                                                                 const QString& shop) {
    std::map<QByteArray, std::vector<double>> figures;
    for (int run = 0; run < runs; ++run)
        for (const QByteArray& each : {part, barePart})
            for (const auto& [name, value] : RunFreshProcess(argc, argv, each, shop))
                figures[name].push_back(value);
    return figures;
}

// A figure beside its bare floor and the goal for their ratio, on one line.
inline void PrintRatio(const char* what, double program, double bare, double goal) {
    const double ratio = program / bare;
    if (goal > 0)
        std::printf("  %-34s %9.1f ms  bare %9.1f ms  %6.2fx  (goal <= %.2fx: %s)\n", what, program,
                    bare, ratio, goal, ratio <= goal ? "met" : "NOT met");
    else
        std::printf("  %-34s %9.1f ms  bare %9.1f ms  %6.2fx  (no goal set)\n", what, program, bare,
                    ratio);
}

inline double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// The milliseconds `run` takes.
inline double timeOnce(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return msSince(timer);
}

// The milliseconds of each of `runs` runs of `run`.
inline std::vector<double> timeRuns(int runs, const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(timeOnce(run));
    return times;
}

// The milliseconds of each of `runs` runs of `first` and of `second`, run in
// turns, so that both meet the same load of a shared machine and the same
// warmth of the data they read (run one after the other, the second would
// find in the processor's caches what the first brought there).
inline void TimeEachInTurns(int runs, const std::vector<std::function<void()>>& work,
                            const std::vector<std::vector<double>*>& times);

inline void TimeInTurns(int runs, const std::function<void()>& first,
                        const std::function<void()>& second, std::vector<double>& firstTimes,
                        std::vector<double>& secondTimes) {
    TimeEachInTurns(runs, {first, second}, {&firstTimes, &secondTimes});
}

// The milliseconds of each of `runs` runs of each of `work`, run in turns
// (as TimeInTurns does for two), into the matching list of `times`.
inline void TimeEachInTurns(int runs, const std::vector<std::function<void()>>& work,
                            const std::vector<std::vector<double>*>& times) {
    for (int i = 0; i < runs; ++i)
        for (size_t w = 0; w < work.size(); ++w)
            times[w]->push_back(timeOnce(work[w]));
}

// Megabytes of the fields of a /proc file whose names start with `prefix`,
// summed; -1 when the file cannot be read (not Linux).
inline double ProcMegabytes(const char* file, const QByteArray& prefix) {
    QFile proc(QString::fromLatin1(file));
    if (!proc.open(QIODevice::ReadOnly))
        return -1;
    long kilobytes = 0;
    for (const QByteArray& line : proc.readAll().split('\n'))
        if (line.startsWith(prefix))
            kilobytes += line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLong();
    return kilobytes / 1024.0;
}

// Megabytes the process has written and holds alone (its heap and stacks):
// clean pages of mapped files, which the system can drop and read again, are
// not counted.
inline double PrivateMegabytes() {
    return ProcMegabytes("/proc/self/smaps_rollup", "Private_Dirty");
}

// A box would wait for a user who is not there: each one is counted in
// `boxes`, its text printed and OK answered.
inline void CountMessageBoxes(int& boxes) {
    SetMsgBoxHandler([&boxes](const MsgBoxRequest& request) {
        ++boxes;
        std::fprintf(stderr, "message: %s\n", qPrintable(request.prompt));
        return vbOK;
    });
}

// The program's start as a user meets it: the main window loaded and shown,
// and the events that posted handled. False when the load step failed.
template <typename MainWindow> bool LoadAndShowMain(MainWindow& main, QApplication& app) {
    if (!main.Load())
        return false;
    main.show();
    app.processEvents();
    return true;
}

// The first day of the history shop's invoices, and how many days they span.
inline const QDate kHistoryFirstDay(2023, 1, 1);
inline constexpr int kHistoryDays = 3 * 365;

// The stamp of invoice `i` (1 to `invoices`) as the program writes it when
// the invoice is made: to the second, later for each later invoice, spread
// over the opening hours (8:00 to 18:00) of kHistoryDays days. Every
// invoice has a time of its own, as in a shop that has been used.
inline QByteArray HistoryInvoiceStamp(int i, int invoices) {
    constexpr qint64 kOpenSeconds = 10 * 3600;
    const qint64 step = qint64(kHistoryDays) * kOpenSeconds / invoices;
    // A few minutes' jitter, less than the step, so the order stays that of the ids.
    const qint64 at = (i - 1) * step + (i * 7919LL) % std::max<qint64>(1, step * 3 / 4);
    const QDate day = kHistoryFirstDay.addDays(at / kOpenSeconds);
    const QTime time = QTime(8, 0).addSecs(int(at % kOpenSeconds));
    return (day.toString(Qt::ISODate) + u' ' + time.toString(Qt::ISODate)).toLatin1();
}

// The priced shop of `items` items grown into a shop with a history:
// `customers` customers, `invoices` invoices over three years stamped as
// HistoryInvoiceStamp says (each for a customer) and `linesPerInvoice` lines
// on each, copied from random items.
inline void BuildShopWithHistory(const QString& path, int items, int customers, int invoices,
                                 int linesPerInvoice);

// The same shop, built once per delivered database and size and kept in the
// temporary folder for the next run: building it takes longer than most
// benches.
inline void FillShopWithHistory(const QString& path, int items, int customers, int invoices,
                                int linesPerInvoice) {
    QFile delivered(path);
    if (!delivered.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    const QByteArray key =
        QCryptographicHash::hash(delivered.readAll(), QCryptographicHash::Md5).toHex().left(12);
    delivered.close();
    const QString kept =
        QDir::temp().filePath(QStringLiteral("velmora-bench-shop-%1-%2-%3-%4-%5-stamped.mdb")
                                  .arg(QString::fromLatin1(key))
                                  .arg(items)
                                  .arg(customers)
                                  .arg(invoices)
                                  .arg(linesPerInvoice));
    if (!QFile::exists(kept)) {
        const QString building = kept + QStringLiteral(".building");
        QFile::remove(building);
        if (!QFile::copy(path, building)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(building));
            std::exit(1);
        }
        QFile::setPermissions(building, QFile::ReadOwner | QFile::WriteOwner);
        BuildShopWithHistory(building, items, customers, invoices, linesPerInvoice);
        QFile::rename(building, kept);
    }
    ReplaceWithCopy(kept, path);
}

// The shop with a history that the speed goals are set for: 100,000 items,
// 10,000 customers, 100,000 invoices of 3 lines. The benches that use it share
// one kept copy (FillShopWithHistory).
struct ShopSize {
    int items;
    int customers;
    int invoices;
    int linesPerInvoice;
};
inline constexpr ShopSize kHistoryShop{100000, 10000, 100000, 3};

inline void FillHistoryShop(const QString& path) {
    FillShopWithHistory(path, kHistoryShop.items, kHistoryShop.customers, kHistoryShop.invoices,
                        kHistoryShop.linesPerInvoice);
}

inline void BuildShopWithHistory(const QString& path, int items, int customers, int invoices,
                                 int linesPerInvoice) {
    FillPricedShop(path, items);
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    // Room for the whole shop in memory, so the transaction never spills.
    exec(db, "PRAGMA cache_size=-1048576");
    exec(db, "BEGIN");
    sqlite3_stmt* customer = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO customer (id, FirstName, LastName, BusinessName, City, "
                             "Phone) VALUES (?, ?, ?, ?, 'Springfield', '555 0100')",
                             -1, &customer, nullptr),
          db);
    for (int i = 1; i <= customers; ++i) {
        const QByteArray first = "First" + QByteArray::number((i * 31) % customers);
        const QByteArray last = "Last" + QByteArray::number((i * 7919) % customers);
        const QByteArray business = "Business " + QByteArray::number((i * 104729) % customers);
        sqlite3_bind_int(customer, 1, i);
        sqlite3_bind_text(customer, 2, first.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(customer, 3, last.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(customer, 4, business.constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(customer), db);
        sqlite3_reset(customer);
    }
    sqlite3_finalize(customer);

    sqlite3_stmt* invoice = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO invoice (id, SubmittedDate, InvoiceNo, CustomerID, Paid, "
                             "StockReturned) VALUES (?, ?, ?, ?, ?, 0)",
                             -1, &invoice, nullptr),
          db);
    sqlite3_stmt* line = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO InvoiceLine (InvoiceID, ItemID, Quantity, Amount, "
                             "Description, Number, Name, TaxRateName, TaxRatePercentage) "
                             "SELECT ?, item.id, ?, 9.95, Description, Number, item.Name, "
                             "taxrate.name, taxrate.percentage FROM item, taxrate "
                             "WHERE item.TaxRateID = taxrate.id AND item.id = ?",
                             -1, &line, nullptr),
          db);
    for (int i = 1; i <= invoices; ++i) {
        const QByteArray date = HistoryInvoiceStamp(i, invoices);
        const QByteArray number = QByteArray::number(i).rightJustified(6, '0');
        sqlite3_bind_int(invoice, 1, i);
        sqlite3_bind_text(invoice, 2, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(invoice, 3, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(invoice, 4, 1 + (i * 7) % customers);
        sqlite3_bind_int(invoice, 5, i % 10 == 0 ? 0 : 1);
        check(sqlite3_step(invoice), db);
        sqlite3_reset(invoice);
        for (int k = 0; k < linesPerInvoice; ++k) {
            sqlite3_bind_int(line, 1, i);
            sqlite3_bind_int(line, 2, 1 + (i + k) % 6);
            sqlite3_bind_int(line, 3, 1 + int((i * 131LL + k * 977LL) % items));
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
