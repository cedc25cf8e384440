// How the program's connection compares and sorts text (LIKE, equality, the
// LOCALE order), and that a file it wrote stays a plain SQLite database.

#include "platform/core/TextRules.h"
#include "platform/core/Database.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Builds the connection text Connection::Open takes for a given file; only the part after Data
// Source varies.
QString connectionStringFor(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path;
}

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// Takes the recordset by value and walks it to EOF, collecting the first field of each row as
// text.
QStringList column(Recordset rs) {
    QStringList values;
    for (; !rs.EOF(); rs.MoveNext())
        values << rs.Fields(0).toString();
    return values;
}

// A table of names declared as the delivered database declares its text:
// NOCASE, with an index on the name.
class TextRules : public ::testing::Test {
protected:
    // Creates the file with raw SQLite before the program opens it, so the table and its NOCASE
    // index exist as plain SQLite made them. The raw handle is closed again, so the Connection is
    // then the only one open on the file.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("db.mdb"));
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TABLE person (id INTEGER PRIMARY KEY, name TEXT COLLATE "
                               "NOCASE); CREATE INDEX person_name ON person (name);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    // locale was default-constructed when the fixture was built, so it holds the default at that
    // time. Tests change QLocale's default to choose a sort language, and TearDown puts the saved
    // default back.
    void TearDown() override { QLocale::setDefault(locale); }

    // Every call returns the same member connection. Tests that switch locale close it and open it
    // again after calling setDefault.
    Connection& Open() {
        db.Open(connectionStringFor(path));
        return db;
    }
    // Inserts each name as a bound parameter, one statement per name.
    void AddNames(const QStringList& names) {
        for (const QString& name : names)
            db.Execute(QStringLiteral("INSERT INTO person (name) VALUES (?)"), {name});
    }

    QTemporaryDir dir;
    QString path;
    Connection db;
    const QLocale locale;
};

// Sorts a copy, so comparing with expected rows ignores row order.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

} // namespace

// The text and pattern are bound as parameters. Case must fold for Latin, Greek and Cyrillic
// letters and for the Kelvin sign, while accents still count. ß does not expand to SS. '_' takes
// one character, so Ö_dem matches özdemir and Ö__dem does not.
TEST_F(TextRules, LikeIgnoresCaseForEveryLetterButNotAccents) {
    Open();
    const struct {
        const char* pattern;
        const char* text;
        bool matches;
    } cases[] = {
        {"%özdemir%", "Özlem Özdemir", true},
        {"%ÖZDEMIR%", "Özlem Özdemir", true},
        {"%ozdemir%", "Özlem Özdemir", false}, // the accent counts
        {"épicerie%", "ÉPICERIE LYON", true},
        {"%σοφία%", "ΣΟΦΊΑ Παπαδοπούλου", true},
        {"%ς", "ΟΔΟΣ", true}, // final sigma folds as sigma
        {"иван%", "ИВАНОВ", true},
        {"иван%", "Ибанов", false},
        {"ß", "SS", false},            // one character stays one character
        {"Ö_dem%", "özdemir", true},   // '_' takes one character, not one byte
        {"Ö__dem%", "özdemir", false}, // (two would be too many)
        {"%", "", true},
        {"_", "", false},
        {"a%b%c", "AxxBxxC", true},
        {"a%b%c", "AxxBxx", false},
        {"%a%a", "aaaa", true},
        {"%TCH%", "Smitchell", true}, // the searches' shape: "%text%"
        {"%tchx%", "Smitchell", false},
        {"%kelvin%",
         "\xE2\x84\xAA"
         "ELVIN",
         true}, // the Kelvin sign folds to k
        {"%ö%", "Ö", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.text);
        Recordset rs =
            db.OpenRecordset(QStringLiteral("SELECT ? LIKE ?"), {u8(c.text), u8(c.pattern)});
        // The LIKE result comes back as an integer 1 or 0, read here with toLong.
        EXPECT_EQ(rs.Fields(0).toLong(), c.matches ? 1 : 0);
    }
}

// Any single character can be the escape, even Ö: in ÖÖ% the first Ö makes the second a literal,
// so "öx" matches and "öö" does not match ÖÖ. A pattern ending in the escape character matches
// nothing. NULL on either side gives NULL. An empty or two-character escape must throw DbError
// with the shown message.
TEST_F(TextRules, LikeEscapesAndNullsAsSqliteDoes) {
    Open();
    const struct {
        const char* pattern;
        const char* text;
        const char* escape;
        int matches; // -1: NULL
    } cases[] = {
        {"100\\%", "100%", "\\", 1}, {"100\\%", "1000", "\\", 0}, {"\\_x", "_X", "\\", 1},
        {"\\_x", "ax", "\\", 0},     {"a\\\\b", "A\\B", "\\", 1}, {"ab\\", "ab", "\\", 0},
        {"%ä!%%", "Ä%", "!", 1},     {"%ä!%%", "Äx", "!", 0},     {"ÖÖ%", "öx", "Ö", 1},
        {"ÖÖ", "öö", "Ö", 0},        {"Ö%%", "%", "Ö", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.text + " / " + c.escape);
        Recordset rs = db.OpenRecordset(QStringLiteral("SELECT ? LIKE ? ESCAPE ?"),
                                        {u8(c.text), u8(c.pattern), u8(c.escape)});
        EXPECT_EQ(rs.Fields(0).toLong(), c.matches);
    }
    EXPECT_TRUE(db.OpenRecordset(QStringLiteral("SELECT NULL LIKE 'a'")).Fields(0).isNull());
    EXPECT_TRUE(db.OpenRecordset(QStringLiteral("SELECT 'a' LIKE NULL")).Fields(0).isNull());
    for (const char* escape : {"", "ab"}) {
        try {
            db.OpenRecordset(QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE ?"), {u8(escape)});
            ADD_FAILURE() << "escape '" << escape << "' was taken";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), "ESCAPE expression must be a single character");
        }
    }
}

// Matching goes through TextEqualSql for the column and TextEqualParams for the value. Case must
// fold in every alphabet tested, while accents and a trailing blank still count. An empty text
// must find nothing.
TEST_F(TextRules, EqualityIgnoresCaseInEveryAlphabetAndStillUsesTheIndex) {
    Open();
    AddNames({u8("Özdemir"), u8("Ozdemir"), u8("ÖZDEMIR"), u8("Épicerie Lyon"), u8("ΣΟΦΊΑ"),
              u8("Иванов"), u8("Ivanov"), u8("Bolt"), u8("bolt"), u8("Bolt "), u8("AbÇ"),
              u8("abç-2")});
    const struct {
        const char* text;
        QStringList found;
    } cases[] = {
        {"özdemir", {u8("Özdemir"), u8("ÖZDEMIR")}},
        {"OZDEMIR", {u8("Ozdemir")}},
        {"ÉPICERIE lyon", {u8("Épicerie Lyon")}},
        {"Epicerie Lyon", {}},
        {"σοφία", {u8("ΣΟΦΊΑ")}},
        {"ИВАНОВ", {u8("Иванов")}},
        {"BOLT", {u8("Bolt"), u8("bolt")}},
        {"abç", {u8("AbÇ")}}, // the ASCII start narrows, the rest still decides
        {"", {}},
    };
    const QString sql =
        QStringLiteral("SELECT name FROM person WHERE ") + TextEqualSql(QStringLiteral("name"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sorted(column(db.OpenRecordset(sql, TextEqualParams(u8(c.text))))),
                  sorted(c.found));
        // The NOCASE index still narrows the search, whatever the text.
        Recordset plan = db.OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + sql,
                                          TextEqualParams(u8(c.text)));
        // Every value, including empty text and text starting with a non-ASCII letter, must give
        // this same range search on the NOCASE index.
        EXPECT_EQ(plan.Fields(QStringLiteral("detail")).toString(),
                  "SEARCH person USING COVERING INDEX person_name (name>? AND name<?)");
    }
}

// COLLATE LOCALE must follow QLocale's default at the time the connection is opened. Accents sort
// beside their base letter, and Latin comes before Greek before Cyrillic. Swedish puts Ö after Z,
// Danish puts Aaberg after Zorn, and Czech puts Chrudim after Hrad.
TEST_F(TextRules, LocaleOrderSortsAccentsBesideTheirLetterInTheUsersLanguage) {
    const QStringList names = {u8("Zed"),   u8("Özdemir"), u8("oz"),     u8("Adams"), u8("ávila"),
                               u8("Brown"), u8("Ozdemir"), u8("Иванов"), u8("Σοφία"), u8("émile")};
    const struct {
        const char* locale;
        QStringList order;
    } cases[] = {
        {"en_AU",
         {u8("Adams"), u8("ávila"), u8("Brown"), u8("émile"), u8("oz"), u8("Ozdemir"),
          u8("Özdemir"), u8("Zed"), u8("Σοφία"), u8("Иванов")}},
        {"de_DE",
         {u8("Adams"), u8("ávila"), u8("Brown"), u8("émile"), u8("oz"), u8("Ozdemir"),
          u8("Özdemir"), u8("Zed"), u8("Σοφία"), u8("Иванов")}},
        // Swedish puts Ö after Z: the user's language decides.
        {"sv_SE",
         {u8("Adams"), u8("ávila"), u8("Brown"), u8("émile"), u8("oz"), u8("Ozdemir"), u8("Zed"),
          u8("Özdemir"), u8("Σοφία"), u8("Иванов")}},
    };
    // Plain ASCII names, where some languages join two letters into one.
    const QStringList ascii = {u8("Zorn"), u8("Aaberg"), u8("Hrad"), u8("Chrudim"), u8("cz")};
    const struct {
        const char* locale;
        QStringList order;
    } joined[] = {
        {"en_AU", {u8("Aaberg"), u8("Chrudim"), u8("cz"), u8("Hrad"), u8("Zorn")}},
        {"da_DK", {u8("Chrudim"), u8("cz"), u8("Hrad"), u8("Zorn"), u8("Aaberg")}},
        {"cs_CZ", {u8("Aaberg"), u8("cz"), u8("Hrad"), u8("Chrudim"), u8("Zorn")}},
    };
    // Both tables are filled under the starting locale and the connection is closed. Each locale
    // then reopens the same file, so only the sort language changes between runs.
    Open();
    AddNames(names);
    db.Execute(QStringLiteral("CREATE TABLE word (w TEXT COLLATE NOCASE)"));
    for (const QString& w : ascii)
        db.Execute(QStringLiteral("INSERT INTO word VALUES (?)"), {w});
    db.Close();
    for (const auto& c : joined) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        Open();
        EXPECT_EQ(column(db.OpenRecordset(QStringLiteral(
                      "SELECT w FROM word WHERE w <> '' ORDER BY w COLLATE LOCALE"))),
                  c.order);
        db.Close();
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        Open();
        EXPECT_EQ(column(db.OpenRecordset(
                      QStringLiteral("SELECT name FROM person ORDER BY name COLLATE LOCALE"))),
                  c.order);
        db.Close();
    }
}

// A whole-table list in the LOCALE order walks the name index while the
// index's NOCASE order is the same order, and sorts as soon as a change here
// or from another connection makes the two differ.
TEST_F(TextRules, AWholeTableListUsesTheIndexOnlyWhileItsOrderIsTheSame) {
    // Brown_2 and Brown1 sort differently under NOCASE and under the user's order, so the plan
    // must not be the index walk. Renaming Brown_2 to Brown2 makes the two orders agree, and the
    // plan must become the walk. A filtered query must sort in every case.
    Open();
    AddNames({u8("Zed"), u8("adams"), u8("Brown1"), u8("Brown_2")});
    const QString list = QStringLiteral("SELECT name FROM person ORDER BY name COLLATE LOCALE");
    // Joins the detail of every plan row with ';', so a plan with an extra sort step never equals
    // the single walk line.
    const auto plan = [this, &list] {
        QStringList details;
        for (Recordset rs = db.OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + list);
             !rs.EOF(); rs.MoveNext())
            details << rs.Fields(QStringLiteral("detail")).toString();
        return details.join(u';');
    };
    const QString walk = QStringLiteral("SCAN person USING COVERING INDEX person_name");
    // '_' after the digits in NOCASE, before them in the user's order.
    EXPECT_EQ(column(db.OpenRecordset(list)),
              QStringList({u8("adams"), u8("Brown_2"), u8("Brown1"), u8("Zed")}));
    EXPECT_NE(plan(), walk);

    db.Execute(QStringLiteral("UPDATE person SET name = 'Brown2' WHERE name = 'Brown_2'"));
    EXPECT_EQ(column(db.OpenRecordset(list)),
              QStringList({u8("adams"), u8("Brown1"), u8("Brown2"), u8("Zed")}));
    EXPECT_EQ(plan(), walk);
    // Filtered lists sort their matches.
    EXPECT_NE(column(db.OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN SELECT name FROM person "
                                                     "WHERE id > 1 ORDER BY name COLLATE LOCALE")))
                  .join(u';'),
              walk);

    // NOCASE folds only A-Z and otherwise compares bytes, so it would put Özdemir after Zed. The
    // list must still place it before Zed. Once the name is deleted, the orders agree again and
    // the walk returns.
    AddNames({u8("Özdemir")});
    EXPECT_EQ(column(db.OpenRecordset(list)),
              QStringList({u8("adams"), u8("Brown1"), u8("Brown2"), u8("Özdemir"), u8("Zed")}));
    db.Execute(QStringLiteral("DELETE FROM person WHERE name = ?"), {u8("Özdemir")});
    EXPECT_EQ(plan(), walk);

    // Another program adds a name: the next list sees it in its place.
    sqlite3* other = nullptr;
    // A separate raw connection adds a row the program did not write. The next list must still
    // place Émile before Zed, which NOCASE alone would not do.
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO person (name) VALUES ('Émile')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(column(db.OpenRecordset(list)),
              QStringList({u8("adams"), u8("Brown1"), u8("Brown2"), u8("Émile"), u8("Zed")}));
}

// The check is made once for a table, whichever way a statement spells its
// name: the list of a box finds the answer the list of a panel found.
TEST_F(TextRules, AStatementSpellingTheTableInBracketsFindsTheVerdictMade) {
    // The trace counts statements on the program's handle that start with "SELECT name FROM". The
    // four queries start "SELECT name, id FROM", so none of them is counted. Exactly one counted
    // statement must run across all four spellings of the table name.
    Open();
    AddNames({u8("adams"), u8("Brown"), u8("\u00c9mile"), u8("Zed")});
    int walks = 0;
    sqlite3_trace_v2(
        db.Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* count, void*, void* sql) {
            if (QString::fromUtf8(static_cast<const char*>(sql))
                    .startsWith(QStringLiteral("SELECT name FROM"), Qt::CaseInsensitive))
                ++*static_cast<int*>(count);
            return 0;
        },
        &walks);
    const QStringList expected{u8("adams"), u8("Brown"), u8("\u00c9mile"), u8("Zed")};
    for (const char* table : {"person", "[person]", "[Person]", "Person"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(column(db.OpenRecordset(
                      QStringLiteral("SELECT name, id FROM %1 ORDER BY name COLLATE LOCALE")
                          .arg(QString::fromLatin1(table)))),
                  expected);
    }
    // Tracing is switched off before walks goes out of scope, because the callback holds its
    // address.
    sqlite3_trace_v2(db.Handle(), 0, nullptr, nullptr);
    EXPECT_EQ(walks, 1);
}

// The order check behind that choice, over two columns holding NULLs,
// numbers and texts: the list comes out in the LOCALE order whichever way
// it is read, and walks the index only where the two orders agree.
TEST_F(TextRules, AListOrderedByTwoColumnsWalksTheIndexOnlyWhereBothOrdersAgree) {
    // Fixing the locale to en_AU keeps the expected orders from depending on the machine's locale.
    QLocale::setDefault(QLocale(QStringLiteral("en_AU")));
    Open();
    db.Execute(QStringLiteral("CREATE TABLE pair (id INTEGER PRIMARY KEY, a COLLATE NOCASE, "
                              "b COLLATE NOCASE)"));
    db.Execute(QStringLiteral("CREATE INDEX pair_ab ON pair (a, b)"));
    // Each case replaces the rows, then the list with and without a filter must give the ids in
    // LOCALE order. The unfiltered plan must hold a temporary sort exactly when walks is false.
    // Orders differ where é comes before f only in the LOCALE order, and where Ö or _ sorts
    // differently. They agree for mixed NULLs, numbers and plain texts, and for case-only
    // differences.
    const struct {
        const char* rows;
        QStringList order; // ids
        bool walks;
    } cases[] = {
        // NULLs are equal to each other in an order, so the second column decides.
        {"(NULL, 'f'), (NULL, 'é')", {"2", "1"}, false},
        // 1 and 1.0 are equal: the second column decides.
        {"(1, 'f'), (1.0, 'é')", {"2", "1"}, false},
        {"(NULL, 'x'), (2, 'a'), (10, 'a'), ('Brown', 'b'), ('adams', 'z')",
         {"1", "2", "3", "5", "4"},
         true},
        // Equal but for case in the first column.
        {"('Brown', 'Zed'), ('brown', 'adams')", {"2", "1"}, true},
        {"('Özdemir', 'a'), ('Zed', 'a'), ('Adams', 'a')", {"3", "1", "2"}, false},
        {"('Brown_2', 'a'), ('Brown1', 'a')", {"1", "2"}, false},
    };
    const QString order = QStringLiteral(" ORDER BY a COLLATE LOCALE, b COLLATE LOCALE");
    const QString list = QStringLiteral("SELECT id FROM pair") + order;
    const QString filtered = QStringLiteral("SELECT id FROM pair WHERE id > 0") + order;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        db.Execute(QStringLiteral("DELETE FROM pair"));
        db.Execute(QStringLiteral("INSERT INTO pair (a, b) VALUES ") + u8(c.rows));
        // (An emptied table numbers its rows from 1 again.)
        EXPECT_EQ(column(db.OpenRecordset(list)), c.order);
        EXPECT_EQ(column(db.OpenRecordset(filtered)), c.order);
        QString plan;
        for (Recordset rs = db.OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + list);
             !rs.EOF(); rs.MoveNext())
            plan += rs.Fields(QStringLiteral("detail")).toString() + u';';
        // A TEMP B-TREE step in an SQLite plan is a separate sort, so its absence means the index
        // order was used as it stands.
        EXPECT_EQ(plan.contains(QStringLiteral("TEMP B-TREE")), !c.walks) << plan.toStdString();
    }
}

// A copy of the DELIVERED_DB file is changed through the program in one transaction. Before and
// after, it must pass integrity_check, and no schema text may name LOCALE or foldcase. A plain
// read-only SQLite connection, with only SQLite's built-in rules, must then read the rows back
// through its own NOCASE and LIKE.
TEST(TextRulesFile, AFileTheProgramWroteIsAPlainSqliteDatabase) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.mdb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DELIVERED_DB), path));
    // The copy is given owner read and write so the program can change it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const auto integrity = [&path] {
        sqlite3* plain = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        QStringList result;
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(plain, "PRAGMA integrity_check", -1, &stmt, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            result << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        // Nothing in the schema names a rule only the program has.
        EXPECT_EQ(sqlite3_prepare_v2(plain,
                                     "SELECT count(*) FROM sqlite_master WHERE sql LIKE "
                                     "'%LOCALE%' OR sql LIKE '%foldcase%'",
                                     -1, &stmt, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(stmt, 0), 0);
        sqlite3_finalize(stmt);
        sqlite3_close(plain);
        return result;
    };
    EXPECT_EQ(integrity(), QStringList{QStringLiteral("ok")});

    {
        Connection db;
        db.Open(connectionStringFor(path));
        // The inserts, the update and the delete all run inside one DbTransaction, and Commit
        // keeps them. The block's end destroys the transaction and the connection before the file
        // is checked again.
        DbTransaction transaction(db);
        for (const QString& name : {u8("Özdemir"), u8("ozdemir"), u8("Σοφία"), u8("Иванов"),
                                    u8("Épicerie Lyon"), u8("Zed")}) {
            db.Execute(QStringLiteral("INSERT INTO customer (FirstName, LastName) VALUES (?, ?)"),
                       {name, name});
            db.Execute(QStringLiteral("INSERT INTO vendor (BusinessName) VALUES (?)"), {name});
            db.Execute(QStringLiteral("INSERT INTO item (Name, Barcode) VALUES (?, ?)"),
                       {name, name.toUpper()});
        }
        // Barcode holds the upper-cased name, so the lowercase value matches only the ÖZDEMIR bar
        // code and not OZDEMIR. Only the item named Özdemir gains ' 2'.
        db.Execute(QStringLiteral("UPDATE item SET Name = Name || ' 2' WHERE ") +
                       TextEqualSql(QStringLiteral("Barcode")),
                   TextEqualParams(u8("özdemir")));
        // The program's LIKE folds Greek, so σοφ% removes the Σοφία vendor. The plain read of Σ%
        // must then find 0 because the row is gone, while И% still finds Иванов.
        db.Execute(QStringLiteral("DELETE FROM vendor WHERE BusinessName LIKE ?"), {u8("σοφ%")});
        // Latin names sort first with accents beside their letter, then the Greek name, then the
        // Cyrillic one.
        EXPECT_EQ(column(db.OpenRecordset(QStringLiteral(
                      "SELECT LastName FROM customer ORDER BY LastName COLLATE LOCALE"))),
                  QStringList({u8("Épicerie Lyon"), u8("ozdemir"), u8("Özdemir"), u8("Zed"),
                               u8("Σοφία"), u8("Иванов")}));
        transaction.Commit();
    }

    EXPECT_EQ(integrity(), QStringList{QStringLiteral("ok")});
    // A plain connection reads what the program wrote through the indexes.
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    const struct {
        const char* sql;
        int count;
    } reads[] = {
        // NOCASE: A-Z only, through the name and bar-code indexes.
        {"SELECT count(*) FROM item WHERE Name = 'ÖZDEMIR 2' AND Barcode = 'Özdemir'", 1},
        {"SELECT count(*) FROM item WHERE Name = 'özdemir 2'", 0},
        {"SELECT count(*) FROM vendor WHERE BusinessName LIKE 'Σ%'", 0},
        {"SELECT count(*) FROM vendor WHERE BusinessName LIKE 'И%'", 1},
    };
    // Each count runs on the plain handle, on which this test registers no collations or
    // functions.
    for (const auto& read : reads) {
        SCOPED_TRACE(read.sql);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(plain, read.sql, -1, &stmt, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(stmt, 0), read.count);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(plain);
}
