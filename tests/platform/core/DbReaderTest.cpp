/*
 * Tests DbReader, the forward-only reader a Connection opens, against Recordset and CStr, and
 * tests DbCommand, a statement prepared once and run many times. The fixture writes a small SQLite
 * file through the raw sqlite3 API and then opens it through Connection. Most tests walk a reader
 * row by row and compare each cell's value, null flag and text. Some tests run the same checks
 * under several locales, because the text of dates, money and reals depends on the current locale.
 * Other tests check field lookup by name, moving a reader, bound parameters, and the DbError
 * thrown on misuse or bad SQL.
 */
#include "TestHelpers.h"

#include "platform/core/ByteAppender.h"
#include "platform/core/Database.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/VbConv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <utility>

namespace {

// The three rows give each column a normal value, a Null and an odd value (a date column holding
// text that is no date, a tiny price, a negative count, a huge real). Name is COLLATE NOCASE, so
// the command test can find 'Bolt' by 'bolt'.
const char* const kSchema = R"sql(
CREATE TABLE item (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT COLLATE NOCASE,
    Price CURRENCY,
    Taxable YESNO,
    Added DATETIME,
    NoInStock INTEGER,
    Rate REAL);
CREATE TABLE tax (id INTEGER PRIMARY KEY, name TEXT);
INSERT INTO tax VALUES (1, 'GST');
INSERT INTO item (Name, Price, Taxable, Added, NoInStock, Rate) VALUES
    ('Anchor', 1234.5, 1, '2004-03-05 12:34:56', 7, 2.5),
    (NULL, NULL, NULL, NULL, NULL, NULL),
    ('Bolt', 0.0001, 0, 'soon', -3, 1e20);
)sql";

// Each test gets a new temporary directory and database file, so rows one test adds never reach
// another.
class DbReaderTest : public PinnedLocaleTest {
protected:
    void SetUp() override {
        PinnedLocaleTest::SetUp();
        // A fatal assertion in SetUp ends SetUp and skips the test body, so no test runs without
        // its database.
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("db.mdb"));
        sqlite3* raw = nullptr;
        // sqlite3_exec runs every statement in kSchema in one call. The raw handle is closed
        // before db.Open, so Connection opens a file whose schema and rows are already complete.
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(raw);
        sqlite3_close(raw);
        // Opens the same file through Connection, with the file's path given as the connection
        // string's Data Source.
        db.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    }

    // dir is declared before db, so db is destroyed first and the connection closes before the
    // temporary directory is removed.
    QTemporaryDir dir;
    Connection db;
};

// The LEFT JOIN keeps items whose Taxable has no tax row (0 or Null), and tname is Null for them;
// only the first row matches 'GST'. Two source columns are both called name, which the FieldIndex
// checks rely on. ORDER BY id fixes the row order at 1, 2, 3.
const QString kQuery = QStringLiteral(
    "SELECT item.id, item.Name, Price, Taxable, Added, NoInStock, Rate, tax.name AS tname, "
    "NoInStock * 2 AS twice FROM item LEFT JOIN tax ON tax.id = item.Taxable ORDER BY item.id");

} // namespace

TEST_F(DbReaderTest, ReadsTheSameValuesAndTextsAsARecordset) {
    // useGerman is called only on the second pass, so the first pass compares under the fixture's
    // starting locale and the second under German.
    for (bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "US");
        if (german)
            useGerman();
        // Both are opened from the same query under the same locale, so the recordset serves as
        // the reference for every cell.
        Recordset expected = db.OpenRecordset(kQuery);
        DbReader reader = db.OpenReader(kQuery);
        ASSERT_EQ(reader.FieldCount(), expected.FieldCount());
        int rows = 0;
        while (reader.Read()) {
            ASSERT_FALSE(expected.EOF());
            for (int c = 0; c < expected.FieldCount(); ++c) {
                SCOPED_TRACE(expected.FieldName(c).toStdString() + " row " + std::to_string(rows));
                const Variant value = expected.Fields(c);
                EXPECT_EQ(reader.Fields(c), value);
                EXPECT_EQ(reader.IsNull(c), value.isNull());
                // A Null cell must give a null QString from Text, not CStr of the Null value.
                EXPECT_EQ(reader.Text(c), value.isNull() ? QString() : CStr(value));
            }
            expected.MoveNext();
            ++rows;
        }
        EXPECT_TRUE(expected.EOF());
        EXPECT_EQ(rows, 3);
        // The reader closes itself as soon as Read finds no further row.
        EXPECT_FALSE(reader.IsOpen()); // closed after the last row
    }
}

// Text is CStr of the cell's value, null for Null, whether it is taken
// straight from the statement's bytes (whole numbers, any text, also bytes
// that are not UTF-8 or hold a zero) or converted (dates, money, reals);
// TextAsBytes gives the bytes Text is made from where it has them.
// AppendUtf8Text writes the bytes of Text's text, whichever way it takes
// them: straight from the statement (whole numbers, ASCII text) or through
// Text (dates, money, other text, bytes that are not UTF-8).
TEST_F(DbReaderTest, AppendsEachCellsTextAsItsUtf8) {
    // Column v has no declared type, so each value keeps the storage class it was inserted with.
    // The typed columns also receive values of the wrong kind, including both 64-bit integer
    // limits and text cast from raw bytes.
    db.Execute(QStringLiteral("CREATE TABLE cell (v, name TEXT, d DATETIME, c CURRENCY, "
                              "n INTEGER, b YESNO)"));
    db.Execute(QStringLiteral("INSERT INTO cell VALUES "
                              "(42, 'Ann \"A\"', '2004-03-05 12:34:56', 1234.5, 7, 1), "
                              "(-9223372036854775808, 'Müller', 'soon', 7, -3, 0), "
                              "(2.5, 12, NULL, 0.0001, 2.5, NULL), "
                              "(CAST(x'41ff42' AS TEXT), '', 5, NULL, 'x', 2), "
                              "(x'00ff41', 'Zoë', '2004-03-05', -0.5, NULL, 'yes'), "
                              "(NULL, NULL, '', 99.99, 9223372036854775807, 1.5), "
                              "(CAST(x'410042' AS TEXT), CAST(x'c3' AS TEXT), 'x', 1, "
                              "CAST(x'e282ac' AS TEXT), 0)"));
    // Every output starts with this prefix, so the test shows that AppendUtf8Text appends rather
    // than replaces.
    const QByteArray before = "before,";
    for (bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "US");
        if (german)
            useGerman();
        DbReader reader = db.OpenReader(QStringLiteral("SELECT * FROM cell"));
        int rows = 0;
        // direct is reset on each locale pass, so the count of 17 must hold under US and German
        // alike.
        int direct = 0;
        while (reader.Read()) {
            for (int c = 0; c < reader.FieldCount(); ++c) {
                SCOPED_TRACE("row " + std::to_string(rows) + " column " + std::to_string(c));
                const QString text = reader.Text(c);
                const QString expected = reader.IsNull(c) ? QString() : CStr(reader.Fields(c));
                EXPECT_EQ(text, expected);
                // Checked apart from the line above, because a null QString and an empty QString
                // compare equal.
                EXPECT_EQ(text.isNull(), expected.isNull());
                DbReader::Digits digits;
                const DbReader::TextBytes bytes = reader.TextAsBytes(c, digits);
                // TextAsBytes must report the Null kind exactly for the cells that IsNull reports
                // as Null.
                EXPECT_EQ(bytes.kind == DbReader::TextBytes::Null, reader.IsNull(c));
                // Only the Utf8 kind carries bytes to check here; for other kinds the cell's text
                // comes through Text.
                if (bytes.kind == DbReader::TextBytes::Utf8) {
                    EXPECT_EQ(QString::fromUtf8(bytes.utf8), expected);
                    EXPECT_FALSE(QString::fromUtf8(bytes.utf8).isNull());
                    ++direct;
                }
                QByteArray out = before;
                reader.AppendUtf8Text(c, out);
                EXPECT_EQ(out, before + text.toUtf8());
            }
            ++rows;
        }
        EXPECT_EQ(rows, 7);
        // The whole numbers in untyped or whole-number columns and the texts
        // outside the date column (also the bytes that are not UTF-8).
        EXPECT_EQ(direct, 17);
    }
    // WHERE 0 gives no rows, and Read is never called, so there is no current row and both calls
    // throw.
    DbReader done = db.OpenReader(QStringLiteral("SELECT v FROM cell WHERE 0"));
    QByteArray out;
    EXPECT_THROW(done.AppendUtf8Text(0, out), DbError); // no current row
    DbReader::Digits digits;
    EXPECT_THROW(done.TextAsBytes(0, digits), DbError);
}

namespace {

// A CSV field of Text's text, made the plain way.
QByteArray QuotedField(const QString& text) {
    // Quotes every field, including empty and Null texts (a null QString gives empty UTF-8, hence
    // two quote marks), and doubles each inner quote: a"b becomes "a""b".
    return '"' + text.toUtf8().replace('"', "\"\"") + '"';
}

// Locales whose pictures take each way a date's text is made: the usual
// ones, and ones where the day or the time cannot be made apart.
std::vector<std::pair<const char*, LocaleProfile>> AwkwardLocales() {
    // US and German come first. Each later entry copies EnglishUS and overrides only the short
    // date, the long time and the two designators.
    std::vector<std::pair<const char*, LocaleProfile>> locales = {
        {"US", LocaleProfile::EnglishUS()}, {"German", LocaleProfile::GermanGermany()}};
    const auto add = [&locales](const char* name, const QString& shortDate, const QString& longTime,
                                const QString& am, const QString& pm) {
        LocaleProfile profile = LocaleProfile::EnglishUS();
        profile.shortDatePicture = shortDate;
        profile.longTimePicture = longTime;
        profile.amDesignator = am;
        profile.pmDesignator = pm;
        locales.emplace_back(name, profile);
    };
    // Each name says which picture shape the entry tries: the designator before the hour, no
    // seconds, one-digit fields, quotes in the day, the time or a designator, long designators,
    // day fields in the time, time fields in the day, repeated seconds, and no time fields at all.
    add("designator first", "d/M/yy", "tt h:mm:ss", "vorm.", "nachm.");
    add("no seconds", "yyyy-MM-dd", "HH:mm", "AM", "PM");
    add("one-digit fields", "d.M.yyyy", "H:m:s t", "\u5348\u524d", "\u5348\u5f8c");
    add("quotes in the day", "d\"M\"yyyy", "h:mm:ss tt", "AM", "PM");
    add("quotes in the time", "M/d/yyyy", "h\"mm\"ss tt", "\"am\"", "pm");
    add("long designators", "M/d/yyyy", "h:mm:ss tt", "in the forenoon", "in the afternoon");
    add("day in the time", "M/d/yyyy", "dd HH:mm:ss", "AM", "PM");
    add("time in the day", "M/d/yyyy HH:mm", "h:mm:ss tt", "AM", "PM");
    add("seconds twice", "M/d/yyyy", "HH:mm:ss (ss)", "AM", "PM");
    add("no time fields", "MMM d, yyyy", "'all day'", "AM", "PM");
    return locales;
}

} // namespace

// AppendQuotedUtf8Text and AppendQuotedUtf8Row write each cell as a CSV field
// of Text's text, whichever way they take it: straight for the usual stored
// values (whole numbers, ASCII text, dates by their day and minute made once),
// through Text for the rest. Rows on one day follow each other, so that the
// kept day and times are met again, also with other locales between.
TEST_F(DbReaderTest, QuotesEachCellAsTheFieldOfItsText) {
    db.Execute(QStringLiteral("CREATE TABLE cell (d DATETIME, n INTEGER, v, s TEXT, c CURRENCY, "
                              "b YESNO)"));
    // The date column's stored values, in the order read.
    const char* const dates[] = {"'2026-03-07 00:00:00'",
                                 "'2026-03-07 00:00:01'",
                                 "'2026-03-07 00:59:59'",
                                 "'2026-03-07 11:59:59'",
                                 "'2026-03-07 12:00:00'",
                                 "'2026-03-07 12:00:00'",
                                 "'2026-03-07 12:59:59'",
                                 "'2026-03-07 13:05:09'",
                                 "'2026-03-07 23:59:59'",
                                 "'2026-03-07'",
                                 "'2026-03-07T09:05'",
                                 "'2026-03-07 09:05'",
                                 "'2026-03-07T09:05:07'",
                                 "'2026-03-07 24:00:00'",
                                 "'2026-03-07 10:60:00'",
                                 "'2026-03-07 10:00:60'",
                                 "'2026-03-07 1:00:00'",
                                 "'2026-03-07  10:00:00'",
                                 "'2026-03-07 10:00:0x'",
                                 "'2026-03-07 13:05:09'",
                                 "'2026-03-08 13:05:09'",
                                 "'2026-02-29 10:00:00'",
                                 "'2024-02-29 10:00:00'",
                                 "'1899-12-30 10:11:12'",
                                 "'1899-12-30'",
                                 "'1899-12-30 00:00:00'",
                                 "'1899-12-31 00:00:01'",
                                 "'0001-01-01 00:00:01'",
                                 "'9999-12-31 23:59:59'",
                                 "'soon'",
                                 "''",
                                 "5",
                                 "2.5",
                                 "x'00'",
                                 "NULL",
                                 "'2026-03-07 08:30:00'"};
    // These values go into the INTEGER column n; they mix whole numbers, digit text with leading
    // zeros, other text, a real, a Null, a blob and an empty string.
    const char* const numbers[] = {"0",
                                   "-1",
                                   "9223372036854775807",
                                   "-9223372036854775808",
                                   "42",
                                   "'00041'",
                                   "'a\"b'",
                                   "'M\u00fcller'",
                                   "2.5",
                                   "NULL",
                                   "x'41'",
                                   "''",
                                   "1e300"};
    // These values are stored in both v and s. They include quotes, a comma with a line break,
    // non-ASCII text, text cast from bytes, and lengths on either side of eight and sixteen
    // characters.
    const char* const texts[] = {"''",
                                 "'plain'",
                                 "'Say \"hi\"'",
                                 "'\"'",
                                 "'a,b' || char(13, 10) || 'c'",
                                 "'Zo\u00eb'",
                                 "CAST(x'c3' AS TEXT)",
                                 "CAST(x'410042' AS TEXT)",
                                 "12",
                                 "-7",
                                 "2.5",
                                 "NULL",
                                 "'abcdefgh'",
                                 "'abcdefg\"'",
                                 "'abcdefghijklmnop\"'",
                                 "'abcdefghijklmno\u00e9'",
                                 "'\"abcdefghijklmnopqrstuvwxyz'",
                                 "x'4142'"};
    const char* const currencies[] = {"1234.5", "NULL", "0.0001", "-0.5", "'x'", "7"};
    const char* const yesNos[] = {"1", "0", "NULL", "2", "'yes'"};
    // There is one row per date (36 rows). Every other column cycles its own list by i modulo its
    // size, so the shorter lists repeat beside different neighbours; for example, row 13 takes
    // numbers[0] and texts[13].
    const int rows = int(std::size(dates));
    for (int i = 0; i < rows; ++i) {
        const auto pick = [i](const auto& values) { return values[size_t(i) % std::size(values)]; };
        // The values are spliced into the SQL as literals rather than bound, so SQLite itself
        // evaluates the CAST and char(13, 10) expressions. v and s receive the same value in each
        // row.
        db.Execute(QStringLiteral("INSERT INTO cell VALUES (%1, %2, %3, %4, %5, %6)")
                       .arg(QString::fromUtf8(dates[i]), QString::fromUtf8(pick(numbers)),
                            QString::fromUtf8(pick(texts)), QString::fromUtf8(pick(texts)),
                            QString::fromUtf8(pick(currencies)), QString::fromUtf8(pick(yesNos))));
    }
    // The aliases swap the names of s and v and read d and n a second time under other names.
    // Reading in rowid order keeps insertion order, so rows on the same day stay next to each
    // other.
    const QString query = QStringLiteral("SELECT d, n, s AS v, v AS s, c, b, d AS again, "
                                         "n AS untyped FROM cell ORDER BY rowid");
    const auto locales = AwkwardLocales();
    // The fields of the reader's row as Text gives each.
    const auto expectedRow = [](const DbReader& reader) {
        QByteArray line;
        for (int c = 0; c < reader.FieldCount(); ++c)
            line += (c > 0 ? "," : "") + QuotedField(reader.Text(c));
        return line;
    };
    // One reader per locale, each row written twice (the second time from
    // what the first kept), then one reader changing the locale every row.
    for (const auto& [name, profile] : locales) {
        SCOPED_TRACE(name);
        // The locale is set before the reader opens, and every row of this reader is read under
        // that locale.
        SetCurrentLocale(profile);
        DbReader reader = db.OpenReader(query);
        int read = 0;
        while (reader.Read()) {
            SCOPED_TRACE("row " + std::to_string(read));
            const QByteArray expected = expectedRow(reader);
            for (int pass = 0; pass < 2; ++pass) {
                // The leading x checks that the row is appended after existing bytes.
                QByteArray line = "x";
                {
                    ByteAppender out(line);
                    reader.AppendQuotedUtf8Row(out);
                }
                EXPECT_EQ(line.toStdString(), ("x" + expected).toStdString());
            }
            // Each cell written alone must also match its quoted Text, independently of the row
            // call.
            for (int c = 0; c < reader.FieldCount(); ++c) {
                QByteArray field;
                {
                    ByteAppender out(field);
                    reader.AppendQuotedUtf8Text(c, out);
                }
                EXPECT_EQ(field.toStdString(), QuotedField(reader.Text(c)).toStdString())
                    << "column " << c;
            }
            ++read;
        }
        EXPECT_EQ(read, rows);
    }
    // One reader switches locale on every row, cycling through all 12 profiles (row 12 returns to
    // US). Each row is therefore written under a different locale from the row before it.
    DbReader reader = db.OpenReader(query);
    for (int read = 0; reader.Read(); ++read) {
        const auto& [name, profile] = locales[size_t(read) % locales.size()];
        SCOPED_TRACE(std::string(name) + " row " + std::to_string(read));
        SetCurrentLocale(profile);
        QByteArray line;
        {
            ByteAppender out(line);
            reader.AppendQuotedUtf8Row(out);
        }
        EXPECT_EQ(line.toStdString(), expectedRow(reader).toStdString());
    }
    DbReader done = db.OpenReader(QStringLiteral("SELECT d FROM cell WHERE 0"));
    QByteArray out;
    ByteAppender appender(out);
    EXPECT_THROW(done.AppendQuotedUtf8Row(appender), DbError); // no current row
    EXPECT_THROW(done.AppendQuotedUtf8Text(0, appender), DbError);
}

TEST_F(DbReaderTest, FieldsByNameWholeNumbersAndBoundValues) {
    // FieldIndex ignores case. A qualified name selects between the two name columns, and an
    // unknown name gives -1 rather than throwing.
    DbReader reader = db.OpenReader(kQuery + QString(), {});
    EXPECT_EQ(reader.FieldIndex(QStringLiteral("TNAME")), 7);
    EXPECT_EQ(reader.FieldIndex(QStringLiteral("tax.name")), 7);
    EXPECT_EQ(reader.FieldIndex(QStringLiteral("item.name")), 1);
    EXPECT_EQ(reader.FieldIndex(QStringLiteral("nosuch")), -1);
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.Fields(QStringLiteral("Name")), Variant("Anchor"));
    EXPECT_EQ(reader.Long(5), 7);
    // Rate 2.5 converts to 2, and NoInStock 7 converts to 7.
    EXPECT_EQ(reader.Long(6), 2); // 2.5 rounds to even
    EXPECT_EQ(reader.Text(2), "1234.5");
    EXPECT_THROW(reader.Fields(QStringLiteral("nosuch")), DbError);
    // The query has 9 columns, 0 through 8, so index 9 is out of range.
    EXPECT_THROW(reader.Fields(9), DbError);
    ASSERT_TRUE(reader.Read());
    // The second row is all Null, and Long gives 0 for it.
    EXPECT_EQ(reader.Long(5), 0); // Null

    // A moved reader goes on where the other stood.
    DbReader moved = std::move(reader);
    // The moved-from reader reports itself closed, and the new reader continues at the third row.
    EXPECT_FALSE(reader.IsOpen());
    ASSERT_TRUE(moved.Read());
    EXPECT_EQ(moved.Text(1), "Bolt");
    EXPECT_FALSE(moved.Read());
    // Read keeps returning false once the rows are exhausted.
    EXPECT_FALSE(moved.Read());

    DbReader bound =
        db.OpenReader(QStringLiteral("SELECT Name FROM item WHERE NoInStock < ?"), {Variant(0)});
    ASSERT_TRUE(bound.Read());
    EXPECT_EQ(bound.Text(0), "Bolt");
    EXPECT_FALSE(bound.Read());
}

TEST_F(DbReaderTest, MisuseAndBadStatementsThrow) {
    DbReader reader = db.OpenReader(QStringLiteral("SELECT Name FROM item WHERE 0"));
    EXPECT_THROW(reader.Text(0), DbError); // no current row before the first Read
    EXPECT_FALSE(reader.Read());
    // After Read returns false the reader is closed, so IsNull and FieldCount also throw.
    EXPECT_THROW(reader.IsNull(0), DbError); // nor after the last
    EXPECT_THROW(reader.FieldCount(), DbError);

    // These throw for an unknown column, a parameter left unbound, and text holding a second
    // statement.
    EXPECT_THROW(db.OpenReader(QStringLiteral("SELECT nosuch FROM item")), DbError);
    EXPECT_THROW(db.OpenReader(QStringLiteral("SELECT Name FROM item WHERE id = ?")), DbError);
    EXPECT_THROW(db.OpenReader(QStringLiteral("SELECT 1; DELETE FROM item")), DbError);
    // The count is still 3, so the DELETE in the rejected text never ran.
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT count(*) FROM item")).Fields(0), Variant(3));

    // A Connection that was never opened refuses to open a reader.
    Connection closed;
    EXPECT_THROW(closed.OpenReader(QStringLiteral("SELECT 1")), DbError);
}

namespace {

// A command prepared once runs again with new parameters, and after a failure.
TEST_F(DbReaderTest, ACommandRunsAgainWithNewParameters) {
    DbCommand find(db, QStringLiteral("SELECT MIN(id) FROM item WHERE Name = ?"));
    // NOCASE collation lets 'bolt' match Bolt. MIN over no matching row gives Null, which
    // FirstLong returns as nullopt, the same as when no row is returned at all.
    EXPECT_EQ(find.FirstLong({Variant(QStringLiteral("bolt"))}), 3);
    EXPECT_EQ(find.FirstLong({Variant(QStringLiteral("Anchor"))}), 1);
    EXPECT_EQ(find.FirstLong({Variant(QStringLiteral("Nail"))}), std::nullopt) << "Null";
    DbCommand none(db, QStringLiteral("SELECT id FROM tax WHERE id = ?"));
    EXPECT_EQ(none.FirstLong({Variant(qint64(9))}), std::nullopt) << "no row";

    DbCommand add(db, QStringLiteral("INSERT INTO tax (id, name) VALUES (?, ?)"));
    // Execute returns the number of rows changed. After a duplicate key and after a missing
    // parameter both throw, the same command still inserts a new row.
    EXPECT_EQ(add.Execute({Variant(qint64(2)), Variant(QStringLiteral("VAT"))}), 1);
    EXPECT_THROW(add.Execute({Variant(qint64(2)), Variant(QStringLiteral("Again"))}), DbError);
    EXPECT_THROW(add.Execute({Variant(qint64(3))}), DbError) << "one parameter short";
    EXPECT_EQ(add.Execute({Variant(qint64(3)), Variant(QStringLiteral("PST"))}), 1);
    // The count is 3: GST from the schema plus VAT and PST. Neither failed insert added a row.
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM tax")).Fields(0).toLong(), 3);
    // DbCommand prepares its SQL in the constructor, so an unknown table or column throws there.
    EXPECT_THROW(DbCommand(db, QStringLiteral("SELECT nothing FROM nowhere")), DbError);
}

} // namespace
