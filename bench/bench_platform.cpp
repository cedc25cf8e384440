// Reading speed of the data layer against the bare SQLite API, side by side,
// and the list grid's fill of 100,000 rows. Prints figures and the fill's goal.

#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"

#include <QApplication>

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

// Rows written into the item table, and rows the grid fill makes; the medians below come from
// kRuns timings each.
constexpr int kRows = 100000;
constexpr int kRuns = 5;
// A list of kRows rows filled with drawing off, as the list panels fill theirs.
constexpr double kFillGoalMs = 100;
// One statement for both readers, so the recordset and the bare SQLite loop read the same seven
// columns of the same rows.
const char* const kSelect =
    "SELECT id, ItemNo, Name, Description, Barcode, NoInStock, Price FROM item";

// SQLITE_OK and SQLITE_DONE count as success; any other code, SQLITE_ROW included, prints the
// connection's message and ends the process with status 1.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void buildDatabase(const QString& path) {
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    check(sqlite3_exec(db,
                       "CREATE TABLE item (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "ItemNo TEXT COLLATE NOCASE, Name TEXT COLLATE NOCASE, "
                       "Description TEXT COLLATE NOCASE, Barcode TEXT COLLATE NOCASE, "
                       "NoInStock INTEGER, Price CURRENCY); BEGIN;",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO item (ItemNo, Name, Description, Barcode, NoInStock, "
                             "Price) VALUES (?, ?, ?, ?, ?, ?)",
                             -1, &insert, nullptr),
          db);
    for (int i = 1; i <= kRows; ++i) {
        // Pads to six digits; kRows has six digits itself, so no number is cut or padded past that
        // width.
        const QByteArray number = QByteArray::number(i).rightJustified(6, '0');
        const QByteArray name = "Stock item " + QByteArray::number(i);
        const QByteArray description =
            "A plain description of stock item number " + QByteArray::number(i);
        const QByteArray barcode = QByteArray::number(5012345000000LL + i);
        // SQLITE_TRANSIENT makes SQLite copy each text, because the byte arrays are gone at the
        // end of the iteration.
        sqlite3_bind_text(insert, 1, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, description.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, barcode.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 5, i % 50);
        // Prices repeat every 10,000 rows: i = 12345 gives 2345 / 100 + 0.99 = 24.44.
        sqlite3_bind_double(insert, 6, (i % 10000) / 100.0 + 0.99);
        check(sqlite3_step(insert), db);
        // Reset lets the same statement be stepped for the next row; the next row's binds
        // overwrite these.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// Times `run` kRuns times, sorts the times and takes the element at index size / 2; with 5 runs
// that is the third.
double medianMs(const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Something the compiler cannot drop, taken from every value read.
volatile std::uint64_t g_sink = 0;

// Walks the recordset with EOF and MoveNext and touches every field: a string adds its length, any
// other value adds its type's number. The sum goes into g_sink so that the reads have an effect
// the compiler must keep.
void readThroughRecordset(Connection& db) {
    std::uint64_t sum = 0;
    Recordset rs = db.OpenRecordset(QString::fromLatin1(kSelect));
    const int fields = rs.FieldCount();
    for (; !rs.EOF(); rs.MoveNext()) {
        for (int f = 0; f < fields; ++f) {
            const Variant& v = rs.Field(f);
            sum += v.type() == Variant::Type::String ? std::uint64_t(v.rawString().size())
                                                     : std::uint64_t(v.type());
        }
    }
    g_sink = g_sink + sum;
}

// With asQString each text cell is also turned from UTF-8 into a QString, so the gap between the
// two bare figures is that conversion's cost.
void readBare(sqlite3* db, bool asQString) {
    std::uint64_t sum = 0;
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr), db);
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                sum += std::uint64_t(sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                // The cast drops the fraction; the value only feeds the sink.
                sum += std::uint64_t(sqlite3_column_double(st, c));
                break;
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                const int length = sqlite3_column_bytes(st, c);
                sum += asQString ? std::uint64_t(QString::fromUtf8(text, length).size())
                                 : std::uint64_t(length);
                break;
            }
            // NULL and blob cells add nothing.
            default:
                break;
            }
        }
    }
    sqlite3_finalize(st);
    g_sink = g_sink + sum;
}

// How long a list refill of rows x cols cells takes the grid, with drawing
// switched off as the list panels do it: set the size, write every cell and
// every row's data, switch drawing on again. The texts are made beforehand so
// that only the grid is measured. Needs a QApplication.
inline double MeasureFlexGridFillMs(int rows, int cols) {
    // 1024 texts are made before the timer starts, so string building is not measured.
    std::vector<QString> texts;
    texts.reserve(1024);
    for (int i = 0; i < 1024; ++i)
        texts.push_back(QStringLiteral("Item %1").arg(i * 7919));

    FlexGrid grid;
    QElapsedTimer timer;
    timer.start();
    // Drawing goes off before the grid is resized, and only comes back on after every cell has
    // been written.
    grid.setRedraw(false);
    grid.setCols(cols);
    grid.setRows(rows);
    std::size_t next = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            grid.setTextMatrix(r, c, texts[next]);
            // 1024 is a power of two, so the mask wraps the index: 1023 + 1 becomes 0.
            next = (next + 1) & 1023;
        }
        // Each row's data is its own index.
        grid.setRowData(r, r);
    }
    grid.setRedraw(true);
    // The time includes switching drawing back on.
    return double(timer.nsecsElapsed()) / 1.0e6;
}

// Filling the list grid: 100,000 rows x 6 columns with redraw off.
void reportGridFill() {
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.push_back(MeasureFlexGridFillMs(kRows, 6));
    std::sort(runs.begin(), runs.end());
    std::printf("Filling the list grid, %d rows x 6 columns, redraw off, median of %d runs\n",
                kRows, kRuns);
    const double fill = runs[runs.size() / 2];
    std::printf("  %-34s %9.1f ms  (goal <= %.0f ms: %s)\n", "FlexGrid fill", fill, kFillGoalMs,
                fill <= kFillGoalMs ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen is used only when no platform is set, so the bench runs without a display; a value
    // given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    // The built file lives in the temporary folder, which is removed when main returns.
    const QString path = dir.filePath(QStringLiteral("db.mdb"));
    buildDatabase(path);

    Connection db;
    db.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    sqlite3* bare = nullptr;
    // A second, read-only connection to the same file for the bare reads. NOMUTEX opens it without
    // SQLite's per-connection lock, and only this thread uses it.
    check(sqlite3_open_v2(path.toUtf8().constData(), &bare,
                          SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr),
          bare);

    // The three medians are taken one after another on the same file: recordset, bare, then bare
    // with QString conversion.
    const double ours = medianMs([&] { readThroughRecordset(db); });
    const double raw = medianMs([&] { readBare(bare, false); });
    const double rawText = medianMs([&] { readBare(bare, true); });

    std::printf("Reading %d rows x 7 fields, median of %d runs\n", kRows, kRuns);
    std::printf("  %-34s %9.1f ms\n", "Recordset (every field)", ours);
    std::printf("  %-34s %9.1f ms\n", "bare SQLite (step + column reads)", raw);
    std::printf("  %-34s %9.1f ms\n", "bare SQLite + text to QString", rawText);
    // A bare median of zero prints 0 rather than dividing by it.
    std::printf("  %-34s %9.2f x\n", "Recordset / bare", raw > 0 ? ours / raw : 0.0);
    reportGridFill();

    sqlite3_close(bare);
    return 0;
}
