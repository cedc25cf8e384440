/*
 * Checks the database layer against real SQLite files: opening and refusing files, reading
 * connection strings, walking and typing query results, inserting through table recordsets,
 * transactions, error reporting, reuse of kept statements, and reserving room in the write-ahead
 * log. Most tests use the DatabaseTest fixture, which writes kSchema into a fresh file through the
 * SQLite C API and then opens a Connection on it. The DatabaseOnADisk variants do the same on a
 * tmpfs of fixed size. Raw sqlite3 handles and runElsewhere act as other programs on the same
 * file, and itemsAfterACrash reads what a crash would leave behind.
 */
#include "platform/core/Database.h"
#include "tests/exchange/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>

// Readable failure output for the values compared below.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// Prints the type name, then the payload for the typed kinds. The names table is indexed by the
// enum's number, so its order has to follow Variant::Type. Empty and Null print the name alone
// through the default branch.
static void PrintTo(const Variant& v, std::ostream* os) {
    static const char* const names[] = {"Empty",  "Null",     "Boolean", "Long",
                                        "Double", "Currency", "Date",    "String"};
    *os << names[int(v.type())];
    switch (v.type()) {
    case Variant::Type::Boolean:
        *os << ' ' << (v.rawBool() ? "True" : "False");
        break;
    case Variant::Type::Long:
        *os << ' ' << v.rawLong();
        break;
    case Variant::Type::Double:
        *os << ' ' << v.rawDouble();
        break;
    case Variant::Type::Currency:
        *os << " raw " << v.rawCurrency().raw();
        break;
    case Variant::Type::Date:
        *os << ' ' << v.rawDate().toString(Qt::ISODate).toStdString();
        break;
    case Variant::Type::String:
        *os << " \"" << v.rawString().toStdString() << '"';
        break;
    default:
        break;
    }
}

namespace {

// Text columns use NOCASE, so comparison and sort ignore case. The CHECKs let Price take only
// numbers or NULL and Taxable only 0, 1 or NULL, which is how a text price fails with a constraint
// error. AUTOINCREMENT keeps the ids of deleted rows from being handed out again.
const char* const kSchema = R"sql(
CREATE TABLE item (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Number TEXT COLLATE NOCASE,
    Name TEXT COLLATE NOCASE,
    Price CURRENCY CHECK (typeof(Price) IN ('integer', 'real', 'null')),
    Taxable YESNO CHECK (Taxable IN (0, 1) OR Taxable IS NULL),
    Added DATETIME,
    NoInStock INTEGER DEFAULT 0,
    Rate REAL,
    Weight DOUBLE);
CREATE TABLE invoice (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    CustomerName TEXT COLLATE NOCASE,
    SubmittedDate DATETIME,
    Paid YESNO DEFAULT 0);
)sql";

// Puts a file path into the connection string form that Connection::Open takes; the path goes in
// as it is, without passing through ConnectionStringValue.
QString connectionStringFor(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path;
}

// The one value of a one-row query.
Variant scalar(Connection& db, const QString& sql, const QList<Variant>& params = {}) {
    // Reads column 0 of the first row. An empty result throws rather than giving an Empty value,
    // so a test expecting a row fails loudly instead of comparing against nothing.
    Recordset rs = db.OpenRecordset(sql, params);
    if (rs.EOF())
        throw std::runtime_error("no row");
    return rs.Fields(0);
}

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Each test gets its own QTemporaryDir, so no file carries over from one test to the next.
        makeDatabase(dir.filePath(QStringLiteral("db.mdb")));
    }

    // The file is created and given the schema through the C API first, because Connection::Open
    // refuses a missing file (see MissingFileFailsAndIsNotCreated). The raw handle is closed
    // before Open, so the connection is the only one on the file when a test starts. path is set
    // first because tests build -wal names and second connections from it.
    void makeDatabase(const QString& file) {
        path = file;
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(raw);
        sqlite3_close(raw);
        db.Open(connectionStringFor(path));
    }

    long countRows(const QString& table) {
        // table is spliced into the SQL text, so it must be a plain table name.
        return long(scalar(db, QStringLiteral("SELECT count(*) FROM ") + table).rawLong());
    }

    QTemporaryDir dir;
    QString path;
    Connection db;
};

// The database on a disk of a known size, `Kilobytes` (a tmpfs, of which only
// what is written is used), whatever room the machine's temporary folder has.
template <int Kilobytes> class DatabaseOnADisk : public DatabaseTest {
protected:
    void SetUp() override {
        // Replaces the base SetUp, so no file is made in the temporary folder. A machine where
        // tmpfs cannot be mounted skips the test instead of failing it.
        if (!disk.Usable())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        makeDatabase(disk.FilePath(QStringLiteral("db.mdb")));
    }
    // The derived member disk is destroyed before the base's db. Closing here makes sure the
    // connection lets go of its files before the disk goes away.
    void TearDown() override { db.Close(); }

    // The size is in kilobytes: 320 * 1024 gives 320 MiB for the roomy disk, and 8 * 1024 gives 8
    // MiB for the small one.
    FullDisk disk{FullDisk::Way::RealTmpfs, Kilobytes};
};

// Ample room for the log's working length.
using DatabaseOnARoomyDisk = DatabaseOnADisk<320 * 1024>;
// Far too little room for it.
using DatabaseOnASmallDisk = DatabaseOnADisk<8 * 1024>;

} // namespace

// Open must fail with SQLITE_CANTOPEN and name the path. It must also create neither the database
// nor any side file, which the empty folder listing checks, hidden files included.
TEST(DatabaseOpen, MissingFileFailsAndIsNotCreated) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("db.mdb"));
    Connection db;
    try {
        db.Open(connectionStringFor(missing));
        FAIL() << "opened a missing file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), SQLITE_CANTOPEN);
        EXPECT_TRUE(e.message().contains(missing)) << e.what();
    }
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// Three contents that are no database: text, zero bytes, and a block of one repeated byte. The
// empty case matters because SQLite itself opens a zero-length file as an empty database, so the
// refusal has to come from the connection. Each case must leave its bytes exactly as written.
TEST(DatabaseOpen, FilesThatAreNotDatabasesFailAndStayUntouched) {
    struct Case {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"text", QByteArray("Velmora Inventory tips\r\nOne tip per line.\r\n").repeated(40)},
        {"empty", QByteArray()},
        {"bytes", QByteArray(4096, '\x5a')},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("db.mdb"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        Connection db;
        EXPECT_THROW(db.Open(connectionStringFor(file)), DbError) << c.name;
        EXPECT_FALSE(db.IsOpen()) << c.name;
        QFile check(file);
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        EXPECT_EQ(check.readAll(), c.content) << c.name;
    }
}

// A database of another program: refused when the tables asked for are
// missing, and nothing is written to it, not even the switch to the log mode.
TEST(DatabaseOpen, AFileWithoutTheRequiredTablesIsRefusedUntouched) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("db.mdb"));
    sqlite3* raw = nullptr;
    // Made through the C API, with a Customer table in other case and an extra table; its bytes
    // are saved to compare after the failed open.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE Customer (id INTEGER); CREATE TABLE notes (x);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    Connection db;
    // The second argument lists the required tables. item is missing, so Open must throw without
    // writing anything. That includes the switch to WAL, which would change header bytes and leave
    // a -wal file beside the database.
    EXPECT_THROW(db.Open(connectionStringFor(file),
                         {{QStringLiteral("customer"), {}}, {QStringLiteral("item"), {}}}),
                 DbError);
    EXPECT_FALSE(db.IsOpen());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"db.mdb"});

    // The tables are found whatever the case of their names.
    ASSERT_NO_THROW(db.Open(connectionStringFor(file),
                            {{QStringLiteral("CUSTOMER"), {}}, {QStringLiteral("Notes"), {}}}));
    EXPECT_TRUE(db.IsOpen());
}

TEST(DatabaseOpen, AValueWrittenIntoAConnectionStringIsReadBackWhole) {
    const QString values[] = {
        QStringLiteral("/srv/shop/db.mdb"),
        QStringLiteral("/srv/a;b/db.mdb"),
        QStringLiteral("/srv/\"x\";y=1/db.mdb"),
        QStringLiteral("\"/quoted\""),
        QStringLiteral("'single'"),
        QStringLiteral(" /blank before and after/ "),
        QStringLiteral("/it's;\"both\"/db.mdb"),
    };
    // ConnectionStringValue must quote whatever would end or change the value: semicolons, both
    // kinds of quote, and blanks at either end. DataSourcePath must undo this exactly. Other keys
    // follow the value, so a stray semicolon would cut it short.
    for (const QString& value : values) {
        const QString connection = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                   Connection::ConnectionStringValue(value) +
                                   QStringLiteral(";Persist Security Info=False");
        EXPECT_EQ(Connection::DataSourcePath(connection), value) << connection.toStdString();
    }
    // A value with nothing to quote is returned unchanged, so ordinary paths stay readable in the
    // string.
    EXPECT_EQ(Connection::ConnectionStringValue(QStringLiteral("/srv/shop/db.mdb")),
              QStringLiteral("/srv/shop/db.mdb"))
        << "a plain name stands as it is";
}

TEST(DatabaseOpen, DataSourceIsTakenFromTheConnectionString) {
    struct Case {
        const char* connection;
        const char* path;
    } cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Data/db.mdb", "C:/Data/db.mdb"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Data\\db.mdb", "C:/Data/db.mdb"},
        {"data source = /srv/shop/db.mdb ;Persist Security Info=False", "/srv/shop/db.mdb"},
        {"Provider=X;Data Source=\"/a;b/db.mdb\";User ID=", "/a;b/db.mdb"},
        {"Provider=Microsoft.Jet.OLEDB.4.0", ""},
    };
    // Backslashes become slashes, and the key matches whatever its case and spacing. The value is
    // trimmed, a quoted value may hold a semicolon, and a string without Data Source gives an
    // empty path.
    for (const auto& c : cases)
        EXPECT_EQ(Connection::DataSourcePath(QString::fromUtf8(c.connection)),
                  QString::fromUtf8(c.path))
            << c.connection;
}

TEST_F(DatabaseTest, BackslashSeparatorsOpenTheSameFile) {
    db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES ('Widget')"));
    db.Close();
    QString folder = dir.path();
    // Every slash in the folder becomes a backslash. Open must still reach the same file, FileName
    // must report it with forward slashes equal to path, and the row written before Close shows it
    // is the same database.
    folder.replace(u'/', u'\\');
    Connection other;
    other.Open(connectionStringFor(folder + QStringLiteral("\\db.mdb")));
    EXPECT_EQ(other.FileName(), path);
    EXPECT_EQ(scalar(other, QStringLiteral("SELECT Name FROM item")), Variant("Widget"));
}

TEST_F(DatabaseTest, OpenSetsTheJournalAndRefusesASecondOpen) {
    // Checks what Open sets up: the write-ahead log, synchronous FULL, and foreign keys off.
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA journal_mode")), Variant("wal"));
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA synchronous")), Variant(2)); // FULL
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA foreign_keys")), Variant(0));
    // A second Open on an open connection throws and leaves the first one working. After Close any
    // statement throws, and reopening finds the same empty table.
    EXPECT_THROW(db.Open(connectionStringFor(path)), DbError);
    EXPECT_TRUE(db.IsOpen());
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_THROW(db.Execute(QStringLiteral("DELETE FROM item")), DbError);
    db.Open(connectionStringFor(path));
    EXPECT_EQ(countRows(QStringLiteral("item")), 0);
}

TEST_F(DatabaseTest, RecordsetWalksRowsAndReadsFieldsByNameAndIndex) {
    db.Execute(QStringLiteral("INSERT INTO item (Number, Name, NoInStock) VALUES "
                              "('A1', 'Anchor', 3), ('B2', 'Buoy', NULL), ('C3', 'Cleat', 7)"));
    // number is written in brackets and in lower case, yet FieldName gives the declared Number.
    Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT id, [number], Name, NoInStock FROM item ORDER BY id"));
    ASSERT_TRUE(rs.IsOpen());
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.FieldCount(), 4);
    EXPECT_EQ(rs.FieldName(1), QStringLiteral("Number")); // as the table declares it
    EXPECT_FALSE(rs.BOF());

    QStringList seen;
    while (!rs.EOF()) {
        // Lookup by name ignores case, and operator[] reads the same value as Fields.
        EXPECT_EQ(rs.Fields(QStringLiteral("NAME")), rs.Fields(2));
        EXPECT_EQ(rs[QStringLiteral("number")], rs.Fields(QStringLiteral("Number")));
        seen << rs.Fields(QStringLiteral("name")).rawString();
        if (rs.Fields(QStringLiteral("Number")) == Variant("B2")) {
            EXPECT_TRUE(rs.Fields(QStringLiteral("noinstock")).isNull());
        }
        rs.MoveNext();
    }
    EXPECT_EQ(seen, QStringList({"Anchor", "Buoy", "Cleat"}));

    // At the end there is no current row; reading or moving on is an error.
    EXPECT_THROW(rs.Fields(0), DbError);
    EXPECT_THROW(rs.MoveNext(), DbError);
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields(QStringLiteral("Name")), Variant("Anchor"));
    rs.MoveLast();
    EXPECT_EQ(rs.Fields(QStringLiteral("Name")), Variant("Cleat"));
    rs.MovePrevious();
    EXPECT_EQ(rs.Fields(QStringLiteral("Name")), Variant("Buoy"));
    rs.MoveFirst();
    rs.MovePrevious(); // before the first row
    EXPECT_TRUE(rs.BOF());
    // Before the first row the position is -1 and reads throw. One MoveNext from there lands on
    // the first row again.
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    EXPECT_THROW(rs.Fields(0), DbError);
    EXPECT_THROW(rs.MovePrevious(), DbError);
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(QStringLiteral("Name")), Variant("Anchor"));

    // An unknown name throws with that name in the message. Index 4 of a 4-field result throws,
    // while FieldIndex answers -1 without throwing.
    try {
        rs.Fields(QStringLiteral("Colour"));
        FAIL() << "unknown field read";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Colour"))) << e.what();
    }
    EXPECT_THROW(rs.Fields(4), DbError);
    EXPECT_EQ(rs.FieldIndex(QStringLiteral("Colour")), -1);
}

// Short and long results alike keep every row where it was read, on both
// sides of the points where the rows go into another block.
TEST_F(DatabaseTest, EveryRowOfAResultOfAnyLengthIsReadBackInPlace) {
    // Yields the numbers 1 to count. The seed row appears only when the first parameter is above
    // 0, so count 0 gives no rows instead of a lone 1; count 3 gives 1, 2, 3. The second parameter
    // is the upper bound, so both get the same count.
    const QString numbers = QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 WHERE ? > 0 UNION ALL SELECT n + 1 FROM s WHERE n < ?) "
        "SELECT n, 'row ' || n FROM s");
    // Each count comes with its neighbours (15, 16, 17; 2031, 2032, 2033 and so on), so rows on
    // both sides of each edge are read forwards and, from MoveLast, backwards.
    for (const int count : {0, 1, 15, 16, 17, 47, 48, 49, 1008, 2031, 2032, 2033, 3056, 3057}) {
        SCOPED_TRACE(count);
        Recordset rs = db.OpenRecordset(numbers, {Variant(count), Variant(count)});
        ASSERT_EQ(rs.RecordCount(), count);
        int expected = 1;
        for (; !rs.EOF(); rs.MoveNext(), ++expected) {
            ASSERT_EQ(rs.Fields(0), Variant(expected));
            ASSERT_EQ(rs.Fields(1), Variant(QStringLiteral("row %1").arg(expected)));
        }
        // After the loop, expected is one past the last row read. count + 1 shows that no row was
        // skipped or read twice.
        EXPECT_EQ(expected, count + 1);
        if (count == 0)
            continue;
        rs.MoveLast();
        for (expected = count; !rs.BOF(); rs.MovePrevious(), --expected)
            ASSERT_EQ(rs.Fields(1), Variant(QStringLiteral("row %1").arg(expected)));
        // The walk back from MoveLast ends at BOF with expected at 0, so every row from count down
        // to 1 was visited.
        EXPECT_EQ(expected, 0);
    }
}

TEST_F(DatabaseTest, EmptyRecordsetStandsAtBothEnds) {
    // With no rows the recordset stands at EOF and BOF at once and still reports its two columns;
    // reading a field throws.
    Recordset rs = db.OpenRecordset(QStringLiteral("SELECT id, Name FROM item"));
    EXPECT_TRUE(rs.EOF());
    EXPECT_TRUE(rs.BOF());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(rs.FieldCount(), 2);
    EXPECT_THROW(rs.Fields(QStringLiteral("Name")), DbError);
}

TEST_F(DatabaseTest, RequerySeesNewRowsAndCloseEndsTheRecordset) {
    db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES ('Anchor')"));
    Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Name FROM item WHERE NoInStock >= ? "
                                                   "ORDER BY Name"),
                                    {Variant(0)});
    // Copied before any move, so copy stays on Anchor while rs moves on. A copy keeps its own rows
    // and position and does not share a cursor.
    Recordset copy = rs;
    rs.MoveNext();
    db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES ('Buoy')"));
    // Rows are read when the recordset opens, so the Buoy insert is unseen until Requery. Requery
    // runs the query again with its parameter and goes back to the first row.
    EXPECT_EQ(rs.RecordCount(), 1);
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Fields(0), Variant("Anchor")); // back on the first row
    rs.MoveNext();
    EXPECT_EQ(rs.Fields(0), Variant("Buoy"));
    // A copy keeps its own rows and position.
    EXPECT_EQ(copy.RecordCount(), 1);
    EXPECT_EQ(copy.Fields(0), Variant("Anchor"));

    rs.Close();
    // After Close every call throws, and a default-built Recordset is never open.
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_THROW(rs.EOF(), DbError);
    EXPECT_THROW(rs.Fields(0), DbError);
    EXPECT_THROW(rs.Requery(), DbError);
    EXPECT_FALSE(Recordset().IsOpen());
}

TEST_F(DatabaseTest, ColumnsSharingANameAreReachedThroughTheirTable) {
    db.Execute(QStringLiteral("INSERT INTO item (id, Name) VALUES (5, 'Anchor')"));
    db.Execute(QStringLiteral("INSERT INTO invoice (id, CustomerName) VALUES (9, 'Ann')"));
    // Both tables have an id. The bare name gives the first one, item's 5. A table prefix picks
    // either, whatever its case, and a prefix naming no table in the query throws.
    Recordset rs = db.OpenRecordset(QStringLiteral("SELECT item.*, invoice.* FROM item, invoice"));
    EXPECT_EQ(rs.Fields(QStringLiteral("id")), Variant(5));
    EXPECT_EQ(rs.Fields(QStringLiteral("Item.ID")), Variant(5));
    EXPECT_EQ(rs.Fields(QStringLiteral("Invoice.ID")), Variant(9));
    EXPECT_THROW(rs.Fields(QStringLiteral("vendor.id")), DbError);
}

// The stored-value key of two cells is the same exactly when both cells hold
// the same stored values: a key never hides a change.
TEST_F(DatabaseTest, StoredValueKeysDifferWhenTheCellsDiffer) {
    // Appends both cells' stored values into one byte array, which is the key of a two-cell row.
    auto key = [this](const char* first, const char* second) {
        DbReader row = db.OpenReader(
            QStringLiteral("SELECT %1, %2").arg(QLatin1String(first), QLatin1String(second)));
        EXPECT_TRUE(row.Read());
        QByteArray bytes;
        row.AppendStoredValue(0, bytes);
        row.AppendStoredValue(1, bytes);
        return bytes;
    };
    // Pairs that look alike but are stored differently. 1, 1.0, '1' and x'31' differ in storage
    // class. 'ab','c' against 'a','bc' catches a key that only joins text. 'A' and 'a' must differ
    // despite NOCASE, and so must -0.0 and 0, and NULL against '' and 0.
    const char* const cells[][2] = {
        {"1", "NULL"},   {"1.0", "NULL"}, {"'1'", "NULL"}, {"x'31'", "NULL"}, {"NULL", "NULL"},
        {"''", "NULL"},  {"2", "NULL"},   {"1.5", "NULL"}, {"'ab'", "'c'"},   {"'a'", "'bc'"},
        {"'a'", "'b'"},  {"'A'", "'b'"},  {"-0.0", "0"},   {"0", "0"},        {"'é'", "NULL"},
        {"'e'", "NULL"}, {"NULL", "''"},  {"NULL", "0"},   {"9e300", "NULL"}, {"-1", "NULL"},
    };
    const qsizetype count = qsizetype(std::size(cells));
    // The same cells must always give equal keys. Each of the 20 rows must also differ from every
    // later row, 190 comparisons in all.
    for (qsizetype i = 0; i < count; ++i) {
        EXPECT_EQ(key(cells[i][0], cells[i][1]), key(cells[i][0], cells[i][1]))
            << cells[i][0] << ", " << cells[i][1];
        for (qsizetype j = i + 1; j < count; ++j)
            EXPECT_NE(key(cells[i][0], cells[i][1]), key(cells[j][0], cells[j][1]))
                << cells[i][0] << ", " << cells[i][1] << " against " << cells[j][0] << ", "
                << cells[j][1];
    }
}

TEST_F(DatabaseTest, DeclaredTypesGiveTypedValues) {
    db.Execute(
        QStringLiteral("INSERT INTO item (Name, Price, Taxable, Added, NoInStock, Rate, Weight) "
                       "VALUES ('Anchor', 8.991, 1, '2004-03-05 12:34:56', 7, 2.5, 3)"));
    db.Execute(QStringLiteral("INSERT INTO invoice (SubmittedDate, Paid) VALUES ('soon', 0)"));
    // Values come back typed by each column's declared type.
    Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM item"));
    struct Case {
        const char* field;
        Variant expected;
    } cases[] = {
        {"Price", Variant(Currency::fromRaw(89910))}, // 8.991 exactly
        {"Taxable", Variant(true)},
        {"Added", Variant(MakeDate(2004, 3, 5, 12, 34, 56))},
        {"NoInStock", Variant(7)},
        {"Rate", Variant(2.5)},
        {"Weight", Variant(3.0)},
        {"Name", Variant("Anchor")},
        {"Number", Variant::Null()},
    };
    // Price 8.991 reads back as Currency raw 89910, a count of ten-thousandths (8.991 × 10000).
    // Weight 3, in a DOUBLE column, reads back as the double 3.0, and the unset Number as Null.
    for (const auto& c : cases)
        EXPECT_EQ(rs.Fields(QString::fromUtf8(c.field)), c.expected) << c.field;

    // A date column holding text that is no date gives the text; the yes/no 0 is False.
    Recordset inv = db.OpenRecordset(QStringLiteral("SELECT SubmittedDate, Paid FROM invoice"));
    EXPECT_EQ(inv.Fields(0), Variant("soon"));
    EXPECT_EQ(inv.Fields(1), Variant(false));

    // Expressions have no declared type: their stored class decides.
    Recordset calc = db.OpenRecordset(
        QStringLiteral("SELECT count(*), sum(Rate) / 2, 'a' || Name, NULL, Price FROM item"));
    // count(*) is 1 and sum(Rate) / 2 is 2.5 / 2 = 1.25. Price is a bare column in the list, so it
    // keeps its declared type and still reads as Currency.
    EXPECT_EQ(calc.Fields(0), Variant(1));
    EXPECT_EQ(calc.Fields(1), Variant(1.25));
    EXPECT_EQ(calc.Fields(2), Variant("aAnchor"));
    EXPECT_TRUE(calc.Fields(3).isNull());
    EXPECT_EQ(calc.Fields(4), Variant(Currency::fromRaw(89910)));
}

TEST_F(DatabaseTest, ParametersRoundTripWithoutSplicing) {
    const QStringList names = {QStringLiteral("O'Brien"), QStringLiteral("Zoë"),
                               QStringLiteral("東京"), QStringLiteral("x'); DROP TABLE item; --")};
    // Quotes, accents, other scripts and SQL text are bound, not spliced. Each name inserts
    // exactly one row and is found again by an exact match; the DROP text stays a plain name and
    // item keeps its 4 rows.
    for (const QString& name : names)
        EXPECT_EQ(db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES (?)"), {name}), 1);
    for (const QString& name : names) {
        Recordset rs =
            db.OpenRecordset(QStringLiteral("SELECT Name FROM item WHERE Name = ?"), {name});
        ASSERT_EQ(rs.RecordCount(), 1) << name.toStdString();
        EXPECT_EQ(rs.Fields(0), Variant(name));
    }
    EXPECT_EQ(countRows(QStringLiteral("item")), 4);

    // Each kind of value is stored the way the typed reads expect it.
    db.Execute(QStringLiteral("INSERT INTO item (Name, Price, Taxable, Added, Rate, Number) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {Variant("Typed"), Variant(Currency::fromRaw(89910)), Variant(true),
                Variant(MakeDate(2026, 12, 1, 9, 5, 0)), Variant(0.5), Variant::Null()});
    // Shows how bound values are stored: Currency as a real, a Boolean as the integer 1, a date as
    // text in the form YYYY-MM-DD HH:MM:SS, and Null as NULL. The stored Price reads back as the
    // same raw 89910.
    Recordset stored = db.OpenRecordset(
        QStringLiteral("SELECT typeof(Price), typeof(Taxable), Taxable + 0, Added || '', "
                       "typeof(Number), Price FROM item WHERE Name = 'Typed'"));
    EXPECT_EQ(stored.Fields(0), Variant("real"));
    EXPECT_EQ(stored.Fields(1), Variant("integer"));
    EXPECT_EQ(stored.Fields(2), Variant(1));
    EXPECT_EQ(stored.Fields(3), Variant("2026-12-01 09:05:00"));
    EXPECT_EQ(stored.Fields(4), Variant("null"));
    EXPECT_EQ(stored.Fields(5), Variant(Currency::fromRaw(89910)));

    try {
        // Two placeholders but one value: the call throws SQLITE_RANGE instead of running with the
        // second one unbound.
        db.Execute(QStringLiteral("UPDATE item SET Name = ? WHERE id = ?"), {Variant("x")});
        FAIL() << "ran with a parameter missing";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), SQLITE_RANGE);
    }
}

TEST_F(DatabaseTest, ExecuteReportsChangedRowsAndRunsOneStatementOnly) {
    db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES ('a'), ('b'), ('c')"));
    // The update skips b and changes a and c, so it reports 2, and the trailing semicolon is
    // accepted. A SELECT reports -1, and a DELETE that matches nothing reports 0.
    EXPECT_EQ(db.Execute(QStringLiteral("UPDATE item SET NoInStock = NoInStock + 1 "
                                        "WHERE Name <> 'b';")),
              2);
    EXPECT_EQ(db.Execute(QStringLiteral("DELETE FROM item WHERE Name = 'zzz'")), 0);
    EXPECT_EQ(db.Execute(QStringLiteral("SELECT * FROM item")), -1);
    // Two statements in one call throw, and neither runs: the count stays at 3, so the first
    // DELETE was not carried out either. Blank text throws as well.
    EXPECT_THROW(db.Execute(QStringLiteral("DELETE FROM item WHERE Name = 'a'; DELETE FROM item")),
                 DbError);
    EXPECT_EQ(countRows(QStringLiteral("item")), 3);
    EXPECT_THROW(db.Execute(QStringLiteral("  ")), DbError);
}

TEST_F(DatabaseTest, TableInsertReadsBackTheNewIdAndNeverReusesOne) {
    // The name in brackets is accepted like the plain one.
    TableRecordset rs = db.OpenTable(QStringLiteral("[item]"));
    rs.AddNew();
    rs.SetField(QStringLiteral("Name"), Variant("Anchor"));
    rs.Update();
    // After Update the recordset stands on the inserted row, so its id and the table's default can
    // be read back. ID, id and Id all name one field.
    const Variant first = rs.Fields(QStringLiteral("ID"));
    ASSERT_EQ(first.type(), Variant::Type::Long);
    EXPECT_EQ(rs.Fields(QStringLiteral("id")), first);
    EXPECT_EQ(rs.Fields(QStringLiteral("NoInStock")), Variant(0)); // the table's default
    EXPECT_EQ(rs.Fields(QStringLiteral("name")), Variant("Anchor"));

    rs.AddNew();
    rs.SetField(QStringLiteral("name"), Variant("Buoy"));
    rs.Update();
    const std::int64_t second = rs.Fields(QStringLiteral("Id")).rawLong();
    EXPECT_EQ(second, first.rawLong() + 1);
    rs.Close();

    // Deletes the newest row. With AUTOINCREMENT the next insert takes second + 1, not second
    // again.
    db.Execute(QStringLiteral("DELETE FROM item WHERE id = ?"), {Variant(second)});
    TableRecordset again = db.OpenTable(QStringLiteral("item"));
    again.AddNew();
    again.SetField(QStringLiteral("Name"), Variant("Cleat"));
    again.Update();
    EXPECT_EQ(again.Fields(QStringLiteral("id")).rawLong(), second + 1);
    EXPECT_EQ(
        scalar(db, QStringLiteral("SELECT Name FROM item WHERE id = ?"), {Variant(second + 1)}),
        Variant("Cleat"));

    // AddNew over a pending row stores that row first, as the old recordset did.
    again.AddNew();
    again.SetField(QStringLiteral("Name"), Variant("Davit"));
    // The second AddNew stores Davit before it starts a fresh row. CancelUpdate then drops only
    // that empty row, so Davit is counted once.
    again.AddNew();
    again.CancelUpdate();
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM item WHERE Name = 'Davit'")),
              Variant(1));
}

TEST_F(DatabaseTest, TableInsertConvertsValuesAndRefusesMisuse) {
    TableRecordset rs = db.OpenTable(QStringLiteral("item"));
    EXPECT_THROW(rs.SetField(QStringLiteral("Name"), Variant("early")), DbError); // no AddNew
    EXPECT_THROW(rs.Fields(QStringLiteral("id")), DbError);                       // no current row
    EXPECT_THROW(rs.Update(), DbError);
    rs.AddNew();
    // SetField converts at once to the column's type, so the double 8.991 reads as Currency raw
    // 89910 even before Update.
    rs.SetField(QStringLiteral("Price"), Variant(8.991));
    rs.SetField(QStringLiteral("Taxable"), Variant(1));
    rs.SetField(QStringLiteral("Added"), Variant(MakeDate(2004, 3, 5)));
    rs.SetField(QStringLiteral("Number"), Variant(7));
    rs.SetField(QStringLiteral("Rate"), Variant(Currency::fromRaw(25000)));
    EXPECT_EQ(rs.Fields(QStringLiteral("Price")), Variant(Currency::fromRaw(89910)));
    // Non-numeric text in an INTEGER column is refused with SQLITE_MISMATCH and the field's name
    // in the message. Neither this nor the unknown field stops the pending row, which Update still
    // stores.
    try {
        rs.SetField(QStringLiteral("NoInStock"), Variant("plenty"));
        FAIL() << "text set into a whole-number field";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), SQLITE_MISMATCH);
        EXPECT_TRUE(e.message().contains(QStringLiteral("NoInStock"))) << e.what();
    }
    EXPECT_THROW(rs.SetField(QStringLiteral("Colour"), Variant("red")), DbError);
    EXPECT_THROW(rs.Close(), DbError); // the row is neither stored nor dropped
    rs.Update();

    Recordset back = db.OpenRecordset(QStringLiteral(
        "SELECT Price, typeof(Price), Taxable, Added, Number, typeof(Number), Rate FROM item"));
    EXPECT_EQ(back.Fields(0), Variant(Currency::fromRaw(89910)));
    EXPECT_EQ(back.Fields(1), Variant("real"));
    EXPECT_EQ(back.Fields(2), Variant(true));
    EXPECT_EQ(back.Fields(3), Variant(MakeDate(2004, 3, 5)));
    // Number is TEXT, so the 7 set into it is stored and read back as the text "7". Rate's
    // Currency raw 25000 becomes the real 2.5.
    EXPECT_EQ(back.Fields(4), Variant("7"));
    EXPECT_EQ(back.Fields(5), Variant("text"));
    EXPECT_EQ(back.Fields(6), Variant(2.5));

    // A missing table is refused at OpenTable, before any AddNew.
    EXPECT_THROW(db.OpenTable(QStringLiteral("[nosuch]")), DbError);
}

TEST_F(DatabaseTest, WholeDayDateRangesSelectTheDay) {
    const char* stored[] = {"2004-03-04 23:59:59", "2004-03-05 00:00:00", "2004-03-05 12:30:00",
                            "2004-03-05 23:59:00", "2004-03-05 23:59:30", "2004-03-06 00:00:00",
                            "2026-12-31 23:59:00", "2027-01-01 00:00:00"};
    for (const char* d : stored)
        db.Execute(QStringLiteral("INSERT INTO invoice (SubmittedDate) VALUES (?)"),
                   {Variant(QString::fromLatin1(d))});
    struct Case {
        const char* where;
        int count;
    } cases[] = {
        // 23:59 is the day's last minute, 23:59:00 itself included.
        {"submitteddate BETWEEN #2004-3-5 00:00# AND #2004-3-5 23:59#", 3},
        {"submitteddate >= #2004-3-5 12:00 AM# AND submitteddate <= #2004-3-5 11:59 PM#", 3},
        {"SubmittedDate >= #2004-3-5 12:00AM# AND SubmittedDate <= #2004-3-5 11:59PM#", 3},
        {"submitteddate >= #2004-03-05#", 7},
        {"submitteddate BETWEEN #1-Mar-2004 00:00# AND #31-Mar-2004 23:59#", 6},
        {"submitteddate BETWEEN #1-Dec-2026 00:00# AND #31-Dec-2026 23:59#", 1},
        {"submitteddate < #3/5/2004#", 1},
    };
    // Date literals in #...# are accepted in ISO form, in 12-hour form with or without a space
    // before AM/PM, as day-name-year, and as month/day/year. The day holds the rows at 00:00:00,
    // 12:30:00 and 23:59:00, so 3. The row at 23:59:30 falls outside, because 23:59 means
    // 23:59:00. The month holds 6 rows, 7 lie from the day onward, and 1 lies before it.
    for (const auto& c : cases)
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM invoice WHERE ") +
                                 QString::fromLatin1(c.where)),
                  Variant(c.count))
            << c.where;
}

TEST_F(DatabaseTest, TopAndMonthFindTheBusiestMonth) {
    const char* stored[] = {"2004-03-05 10:00:00", "2004-03-09 10:00:00", "2005-03-01 10:00:00",
                            "2004-07-01 10:00:00", "2004-12-24 10:00:00", "2004-12-25 10:00:00"};
    for (const char* d : stored)
        db.Execute(QStringLiteral("INSERT INTO invoice (SubmittedDate) VALUES (?)"),
                   {Variant(QString::fromLatin1(d))});
    // A row with no date: month() of it is NULL, which count() skips, so it adds to no month.
    db.Execute(QStringLiteral("INSERT INTO invoice (SubmittedDate) VALUES (NULL)"));
    // TOP 1 keeps one row. March appears three times over two years, July once and December twice,
    // so the busiest month is 3 with tot 3.
    Recordset most = db.OpenRecordset(QStringLiteral(
        "SELECT TOP 1 month(submitteddate), count(month(submitteddate)) as tot FROM invoice "
        "GROUP BY month(submitteddate) ORDER BY count(month(submitteddate)) DESC;"));
    ASSERT_EQ(most.RecordCount(), 1);
    EXPECT_EQ(most.Fields(0), Variant(3));
    EXPECT_EQ(most.Fields(QStringLiteral("tot")), Variant(3));
    // The NULL rows are filtered out here, because their group would count 0 and come first in
    // ascending order. That leaves July, with 1, as the least.
    Recordset least = db.OpenRecordset(QStringLiteral(
        "SELECT TOP 1 month(submitteddate), count(month(submitteddate)) as tot FROM invoice "
        "WHERE submitteddate IS NOT NULL GROUP BY month(submitteddate) "
        "ORDER BY count(month(submitteddate));"));
    EXPECT_EQ(least.Fields(0), Variant(7));
    EXPECT_EQ(least.Fields(1), Variant(1));
}

TEST_F(DatabaseTest, TextComparesAndSortsWithoutCase) {
    for (const char* name : {"banana", "Apple", "cherry", "apricot"})
        db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES (?)"),
                   {Variant(QString::fromLatin1(name))});
    QStringList order;
    for (Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Name FROM item ORDER BY Name"));
         !rs.EOF(); rs.MoveNext())
        order << rs.Fields(0).rawString();
    // NOCASE puts Apple before apricot, where byte order would put capitals first. Equality and
    // LIKE ignore case too, so '%AP%' matches Apple and apricot.
    EXPECT_EQ(order, QStringList({"Apple", "apricot", "banana", "cherry"}));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT Name FROM item WHERE Name = 'APPLE'")),
              Variant("Apple"));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT count(*) FROM item WHERE Name LIKE '%AP%'")),
              Variant(2));
}

TEST_F(DatabaseTest, RolledBackTransactionWritesNothing) {
    db.BeginTrans();
    EXPECT_TRUE(db.InTransaction());
    // A second BeginTrans inside a transaction throws and leaves the first one open, and the
    // rollback undoes its insert.
    EXPECT_THROW(db.BeginTrans(), DbError);
    db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES ('gone')"));
    db.RollbackTrans();
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(countRows(QStringLiteral("item")), 0);

    {
        // A DbTransaction left without Commit rolls back as it goes out of scope; with Commit the
        // row is kept.
        DbTransaction t(db);
        db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES ('gone too')"));
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(countRows(QStringLiteral("item")), 0);

    {
        DbTransaction t(db);
        db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES ('kept')"));
        t.Commit();
    }
    EXPECT_EQ(countRows(QStringLiteral("item")), 1);
}

// The file a crash would leave: the database and its log as they stand now,
// copied while the connection is still open. Opened, SQLite rebuilds what the
// log holds from the log alone. Returns the names the copy's items have.
QStringList itemsAfterACrash(const QString& path, const QString& folder) {
    const QString copy = folder + QStringLiteral("/crashed.mdb");
    // QFile::copy will not overwrite, so a copy left from an earlier call is removed first. Only
    // the database and its -wal are copied, with no shared-memory file, so SQLite rebuilds the log
    // index from the log. A failed copy gives a marker name that no expected list holds.
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-wal"));
    if (!QFile::copy(path, copy) ||
        !QFile::copy(path + QStringLiteral("-wal"), copy + QStringLiteral("-wal")))
        return {QStringLiteral("(not copied)")};
    sqlite3* raw = nullptr;
    QStringList names;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open(copy.toUtf8().constData(), &raw) == SQLITE_OK &&
        sqlite3_prepare_v2(raw, "SELECT Name FROM item ORDER BY id", -1, &stmt, nullptr) ==
            SQLITE_OK) {
        // Reads Name as UTF-8 text until no row is left. A failed open or prepare simply returns
        // no names.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    return names;
}

TEST_F(DatabaseOnARoomyDisk, AReservedLogIsOverwrittenNeverLengthenedAndLosesNoCommit) {
    const QString log = path + QStringLiteral("-wal");
    QTemporaryDir crashDir;
    db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES ('before')"));
    const qint64 written = QFileInfo(log).size();
    // The row is still in the log and not yet checkpointed into the database file.
    ASSERT_GT(written, 0) << "the row waits in the log";

    ASSERT_TRUE(db.ReserveLogSpace());
    // Up to a checkpoint's worth of frames, and the last transaction's.
    const qint64 page = scalar(db, QStringLiteral("PRAGMA page_size")).rawLong();
    const qint64 reserved = QFileInfo(log).size();
    // At least a 32-byte header plus 1000 + 64 frames, each a 24-byte header and one page. With
    // 4096-byte pages that is 32 + 1064 × 4120 = 4,383,712 bytes.
    EXPECT_GE(reserved, 32 + (1000 + 64) * (24 + page));
    EXPECT_EQ(itemsAfterACrash(path, crashDir.path()), QStringList{"before"})
        << "the frames already in the log are kept";
    EXPECT_TRUE(db.ReserveLogSpace()) << "a second call finds the room there";
    // The second call finds the room already there and leaves the length unchanged.
    EXPECT_EQ(QFileInfo(log).size(), reserved);

    // Past two checkpoints: the log starts again from its top each time and
    // the file never grows.
    db.Execute(QStringLiteral("PRAGMA synchronous=OFF")); // speed only
    QStringList expected{"before"};
    // The loop makes 1200 single-row commits, enough to take the log past checkpoints so that it
    // starts again from its top. At i == 5 the new frames are followed by zeroed reserved space;
    // at the end they are followed by older frames. Recovery must stop at the right frame in both
    // cases.
    for (int i = 0; i < 1200; ++i) {
        const QString name = QStringLiteral("row %1").arg(i);
        db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES (?)"), {Variant(name)});
        expected << name;
        if (i == 5) {
            EXPECT_EQ(itemsAfterACrash(path, crashDir.path()), expected)
                << "frames followed by zeros";
        }
    }
    EXPECT_EQ(QFileInfo(log).size(), reserved);
    EXPECT_EQ(itemsAfterACrash(path, crashDir.path()), expected)
        << "frames followed by older frames";

    // Close still deletes the -wal file, and reopening finds before plus 1200 rows, 1201 in all.
    db.Close();
    EXPECT_FALSE(QFileInfo::exists(log)) << "a clean close still removes the log";
    db.Open(connectionStringFor(path));
    EXPECT_EQ(countRows(QStringLiteral("item")), 1201);
}

// Every sleep SQLite takes on the connections opened while this lives: a
// connection waiting for another's lock sleeps through its file system layer
// between tries, so no sleep means no wait, however busy the machine. The
// layer outlives this (a connection opened on it keeps it until closed).
class CountedSleeps {
public:
    // Copies the default VFS, renames the copy, wraps only xSleep and registers the copy as the
    // new default (the 1), so connections opened afterwards go through it. The copy and counter
    // are static, so the capture-free lambda can reach them and the layer stays in memory after
    // the destructor unregisters it. Two live instances would share this state.
    CountedSleeps() {
        s_base = sqlite3_vfs_find(nullptr);
        s_vfs = *s_base;
        s_vfs.zName = "counted-sleeps";
        s_vfs.xSleep = [](sqlite3_vfs*, int microseconds) {
            ++s_sleeps;
            return s_base->xSleep(s_base, microseconds);
        };
        s_sleeps = 0;
        sqlite3_vfs_register(&s_vfs, 1);
    }
    ~CountedSleeps() { sqlite3_vfs_unregister(&s_vfs); }
    CountedSleeps(const CountedSleeps&) = delete;
    CountedSleeps& operator=(const CountedSleeps&) = delete;

    static int count() { return s_sleeps; }
    static void reset() { s_sleeps = 0; }

private:
    static inline sqlite3_vfs s_vfs{};
    static inline sqlite3_vfs* s_base = nullptr;
    static inline int s_sleeps = 0;
};

TEST_F(DatabaseOnARoomyDisk, ReservingTheLogGivesWayToAnyTransaction) {
    const QString log = path + QStringLiteral("-wal");
    const CountedSleeps sleeps;
    // Closed and opened again after sleeps exists, so the connection runs on the counting layer.
    db.Close();
    db.Open(connectionStringFor(path));
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES ('pending')"));
    // Inside the user's own transaction the reserve refuses and leaves that transaction open.
    EXPECT_FALSE(db.ReserveLogSpace());
    EXPECT_TRUE(db.InTransaction()) << "the user's transaction goes on";
    db.CommitTrans();

    // Another connection writing: not waited for, and nothing left held.
    Connection other;
    other.Open(connectionStringFor(path));
    other.BeginTrans();
    other.Execute(QStringLiteral("INSERT INTO item (Name) VALUES ('theirs')"));
    const qint64 before = QFileInfo(log).size();
    CountedSleeps::reset();
    // other holds the write lock, so the reserve must fail at once. Zero sleeps means no busy wait
    // was attempted, and the log is unchanged.
    EXPECT_FALSE(db.ReserveLogSpace());
    EXPECT_EQ(CountedSleeps::count(), 0) << "waited for the other writer";
    EXPECT_EQ(QFileInfo(log).size(), before);
    other.CommitTrans();
    // The failed reserve left no transaction open, so db's insert goes through: pending, theirs
    // and mine make 3 rows.
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES ('mine')")), 1);
    EXPECT_EQ(countRows(QStringLiteral("item")), 3);
    EXPECT_TRUE(db.ReserveLogSpace());
}

// With too little room the log is left to grow as the work needs it, and the
// write lock taken to look is given up on that way out too: the connection's
// next save and another program's writes go ahead without waiting.
TEST_F(DatabaseOnASmallDisk, ALittleRoomLeavesTheLogAsItIsAndNoTransactionOpen) {
    const QString log = path + QStringLiteral("-wal");
    db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES ('before')"));
    const qint64 before = QFileInfo(log).size();

    // On 8 MiB the reserve gives up, returns false, keeps the log length and leaves no transaction
    // open.
    EXPECT_FALSE(db.ReserveLogSpace());
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(QFileInfo(log).size(), before);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    // A busy timeout of 0 makes the other connection fail at once if any write lock were still
    // held, so its success shows the lock was given up.
    sqlite3_busy_timeout(other, 0);
    EXPECT_EQ(
        sqlite3_exec(other, "INSERT INTO item (Name) VALUES ('theirs')", nullptr, nullptr, nullptr),
        SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close(other);
    EXPECT_EQ(db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES ('mine')")), 1);
    EXPECT_EQ(countRows(QStringLiteral("item")), 3);
}

TEST_F(DatabaseTest, OpenRecordsetNeverBlocksAWriterOnAnotherConnection) {
    db.Execute(QStringLiteral("INSERT INTO item (Name, NoInStock) VALUES ('Anchor', 1)"));
    // held reads its rows at open, so it still shows 1 after the update. A WAL connection still
    // reading an older snapshot cannot start a write. The reports update succeeding, and Requery
    // showing 6, shows theirs kept no snapshot open.
    Recordset held = db.OpenRecordset(QStringLiteral("SELECT Name, NoInStock FROM item"));
    Connection reports;
    reports.Open(connectionStringFor(path));
    Recordset theirs = reports.OpenRecordset(QStringLiteral("SELECT NoInStock FROM item"));

    EXPECT_EQ(db.Execute(QStringLiteral("UPDATE item SET NoInStock = 5")), 1);
    EXPECT_EQ(reports.Execute(QStringLiteral("UPDATE item SET NoInStock = 6")), 1);
    EXPECT_EQ(held.Fields(1), Variant(1)); // read at open
    theirs.Requery();
    EXPECT_EQ(theirs.Fields(0), Variant(6));
}

TEST_F(DatabaseTest, ErrorsCarryTheDatabaseMessage) {
    struct Case {
        const char* sql;
        int primaryCode;
        const char* text;
    } cases[] = {
        {"SELEC * FROM item", SQLITE_ERROR, "syntax error"},
        {"SELECT * FROM nosuch", SQLITE_ERROR, "no such table: nosuch"},
        {"INSERT INTO item (Price) VALUES ('cheap')", SQLITE_CONSTRAINT, "CHECK constraint failed"},
        {"SELECT month(Name) FROM item", SQLITE_ERROR, "Data type mismatch"},
    };
    db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES ('Anchor')"));
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        try {
            db.OpenRecordset(sql);
            ADD_FAILURE() << "no error from " << c.sql;
        } catch (const DbError& e) {
            // The low byte of an extended SQLite code is its primary code, so an extended
            // constraint code still matches SQLITE_CONSTRAINT. what() and message() must agree,
            // and sql() gives the failing text.
            EXPECT_EQ(e.code() & 0xff, c.primaryCode) << c.sql;
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.text))) << e.what();
            EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
            EXPECT_EQ(e.sql(), sql);
        }
    }
}

// ------------------------------------------------- statements kept for reuse

namespace {

// Runs one statement on the file through a connection of its own, as another
// program would.
void runElsewhere(const QString& path, const char* sql) {
    // An ASSERT in a void helper only leaves the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

QStringList names(Connection& db, const QString& sql, const QList<Variant>& params = {}) {
    QStringList seen;
    // Collects column 0 as text from every row; the reader lives only as long as the loop.
    for (DbReader reader = db.OpenReader(sql, params); reader.Read();)
        seen << reader.Text(0);
    return seen;
}

} // namespace

TEST_F(DatabaseTest, AStatementFailingInAnyWayRunsRightTheNextTime) {
    db.Execute(QStringLiteral("INSERT INTO item (Name, Price) VALUES ('Anchor', 2), ('Buoy', 3)"));
    const QString insert = QStringLiteral("INSERT INTO item (Name, Price) VALUES (?, ?)");
    const QString byPrice = QStringLiteral("SELECT Name FROM item WHERE Price >= ? ORDER BY id");
    // Each failure leaves the statement bound, mid-way or failed; the next
    // run must start clean with only its own parameters.
    EXPECT_THROW(db.Execute(insert, {Variant("Cleat"), Variant("cheap")}), DbError); // CHECK
    // The bad price leaves the kept insert after a failed CHECK, and the short list leaves it
    // partly bound. The third call must bind both values afresh: if the 'cheap' value were still
    // bound it would fail again instead of storing NULL.
    EXPECT_THROW(db.Execute(insert, {Variant("Cleat")}), DbError); // too few parameters
    EXPECT_EQ(db.Execute(insert, {Variant("Cleat"), Variant::Null()}), 1);
    EXPECT_EQ(countRows(QStringLiteral("item")), 3);
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT Price FROM item WHERE Name = 'Cleat'")).isNull());

    // Too many parameters throws, and the reader left after its first row is destroyed midway. The
    // runs with 3 and with 0 that follow must still see all their rows.
    EXPECT_THROW(db.OpenRecordset(byPrice, {Variant(1), Variant(2)}), DbError);
    {
        DbReader left = db.OpenReader(byPrice, {Variant(1)});
        ASSERT_TRUE(left.Read()); // left after its first row
    }
    EXPECT_EQ(names(db, byPrice, {Variant(3)}), QStringList{"Buoy"});
    EXPECT_EQ(db.OpenRecordset(byPrice, {Variant(0)}).RecordCount(), 2);

    // A query whose rows fail half-way (month() of a name) reads again from the start.
    const QString months = QStringLiteral("SELECT month(Added) FROM item ORDER BY id");
    db.Execute(
        QStringLiteral("UPDATE item SET Added = '2026-03-04 00:00:00' WHERE Name = 'Anchor'"));
    db.Execute(QStringLiteral("UPDATE item SET Added = 'soon' WHERE Name = 'Buoy'"));
    // month('soon') fails on the second row after the first has been read. Once that date is NULL,
    // the same query gives all 3 rows, the first in month 3.
    EXPECT_THROW(db.OpenRecordset(months), DbError);
    db.Execute(QStringLiteral("UPDATE item SET Added = NULL WHERE Name = 'Buoy'"));
    Recordset again = db.OpenRecordset(months);
    ASSERT_EQ(again.RecordCount(), 3);
    EXPECT_EQ(again.Fields(0), Variant(3));
}

TEST_F(DatabaseTest, KeptStatementsFollowASchemaChangedByAnotherConnection) {
    db.Execute(QStringLiteral("INSERT INTO invoice (CustomerName) VALUES ('Ahab')"));
    const QString all = QStringLiteral("SELECT * FROM invoice");
    // Four columns before the change, each read once through a recordset, a reader and a table
    // recordset, so each statement is kept.
    ASSERT_EQ(db.OpenRecordset(all).FieldCount(), 4);
    ASSERT_EQ(db.OpenReader(all).FieldCount(), 4);
    TableRecordset before = db.OpenTable(QStringLiteral("invoice"));
    ASSERT_EQ(before.FieldCount(), 4);
    before.Close();

    // Another connection adds a column and a table. The kept statements must be prepared again, so
    // * now gives 5 columns and the new Notes value.
    ASSERT_NO_FATAL_FAILURE(runElsewhere(path,
                                         "ALTER TABLE invoice ADD COLUMN Notes TEXT; "
                                         "UPDATE invoice SET Notes = 'paid in rum'; "
                                         "CREATE TABLE slip (id INTEGER PRIMARY KEY, name TEXT); "
                                         "INSERT INTO slip (name) VALUES ('A1');"));

    Recordset rs = db.OpenRecordset(all);
    ASSERT_EQ(rs.FieldCount(), 5);
    EXPECT_EQ(rs.Fields(QStringLiteral("Notes")), Variant("paid in rum"));
    DbReader reader = db.OpenReader(all);
    ASSERT_EQ(reader.FieldCount(), 5);
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.Text(reader.FieldIndex(QStringLiteral("notes"))), "paid in rum");
    EXPECT_FALSE(reader.Read());

    TableRecordset after = db.OpenTable(QStringLiteral("invoice"));
    ASSERT_EQ(after.FieldCount(), 5);
    after.AddNew();
    after.SetField(QStringLiteral("Notes"), Variant("on account"));
    after.Update();
    EXPECT_EQ(after.Fields(QStringLiteral("notes")), Variant("on account"));
    after.Close();

    // A table dropped and made again with other columns.
    ASSERT_NO_FATAL_FAILURE(
        runElsewhere(path, "DROP TABLE slip; CREATE TABLE slip (code TEXT, id INTEGER);"));
    // slip was dropped and made again with code first, so a shape kept from the old table would
    // still report id.
    EXPECT_EQ(db.OpenTable(QStringLiteral("slip")).FieldName(0), "code");
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT * FROM slip")).FieldName(0), "code");
}

TEST_F(DatabaseTest, TwoConnectionsRunTheSameStatementsEachOnItsOwnFile) {
    QTemporaryDir otherDir;
    const QString otherPath = otherDir.filePath(QStringLiteral("db.mdb"));
    // Copied before Anchor is inserted, so otherPath holds the schema and no rows.
    ASSERT_TRUE(QFile::copy(path, otherPath));
    db.Execute(QStringLiteral("INSERT INTO item (Name) VALUES ('Anchor')"));
    const QString byName = QStringLiteral("SELECT Name FROM item ORDER BY Name");
    const QString insert = QStringLiteral("INSERT INTO item (Name) VALUES (?)");

    Connection same;
    same.Open(connectionStringFor(path));
    Connection other;
    other.Open(connectionStringFor(otherPath));
    EXPECT_EQ(names(same, byName), QStringList{"Anchor"});
    EXPECT_EQ(names(other, byName), QStringList{});

    EXPECT_EQ(other.Execute(insert, {Variant("Buoy")}), 1);
    EXPECT_EQ(same.Execute(insert, {Variant("Cleat")}), 1);
    // db and same share one file and both see Anchor and Cleat, while Buoy stays on the other
    // file. Statements kept by their text never cross files.
    EXPECT_EQ(names(db, byName), (QStringList{"Anchor", "Cleat"}));
    EXPECT_EQ(names(same, byName), (QStringList{"Anchor", "Cleat"}));
    EXPECT_EQ(names(other, byName), QStringList{"Buoy"});

    // The same text read again inside its own loop, and a connection closed
    // with a reader still open and opened again on the other file.
    QStringList pairs;
    // The same text is open twice at once on one connection. Each reader needs its own statement,
    // giving 2 × 2 = 4 pairs in order.
    for (DbReader outer = same.OpenReader(byName); outer.Read();)
        for (DbReader inner = same.OpenReader(byName); inner.Read();)
            pairs << outer.Text(0) + inner.Text(0);
    EXPECT_EQ(pairs, (QStringList{"AnchorAnchor", "AnchorCleat", "CleatAnchor", "CleatCleat"}));
    DbReader open = same.OpenReader(byName);
    ASSERT_TRUE(open.Read());
    // Closing the connection while open stands on its first row must leave that row readable.
    same.Close();
    EXPECT_EQ(open.Text(0), "Anchor");
    // Reopened on the other file, same reads Buoy, and its insert lands only there: other sees
    // Davit and db does not.
    same.Open(connectionStringFor(otherPath));
    EXPECT_EQ(names(same, byName), QStringList{"Buoy"});
    TableRecordset table = same.OpenTable(QStringLiteral("item"));
    table.AddNew();
    table.SetField(QStringLiteral("Name"), Variant("Davit"));
    table.Update();
    table.Close();
    EXPECT_EQ(names(other, byName), (QStringList{"Buoy", "Davit"}));
    EXPECT_EQ(names(db, byName), (QStringList{"Anchor", "Cleat"}));
}
