/*
 * Tests the SQL rewriter and the stored-date helpers. TranslateJetSql is expected to turn #date#
 * literals into quoted 'yyyy-MM-dd HH:mm:ss' text, TOP n into a trailing LIMIT n, True and False
 * into 1 and 0, and a doubled minus into "- -". It must leave quoted text alone and throw DbError
 * for input it cannot read. DateToDbText, DbTextToDate, DbTextToDateParts and DbTextOnDay are
 * checked against one another on the same stored text, including the date-only form. A fixture
 * opens an in-memory SQLite database, registers the month, year and day functions with
 * RegisterJetFunctions, and reads single values back as text.
 */
#include "platform/core/JetSql.h"
#include "platform/core/Database.h"

#include <QDate>
#include <QTime>

#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

// Each case pairs input SQL with the exact text expected back. The dates are year-first with or
// without zero padding, day-month-name-year, or month-first with slashes, and blanks may sit
// inside the #…#. Times are 24-hour or AM/PM: 12:00AM gives 00:00 and 11:59PM gives 23:59. A
// missing time becomes ' 00:00:00' and missing seconds become ':00'. Two-digit years map 04 to
// 2004 and 99 to 1999.
TEST(JetSql, DateLiteralsBecomeStoredDateText) {
    struct Case {
        const char* jet;
        const char* sqlite;
    } cases[] = {
        {"d = #2004-3-5#", "d = '2004-03-05 00:00:00'"},
        {"d = #2004-03-05#", "d = '2004-03-05 00:00:00'"},
        {"d >= #2004-3-5 00:00#", "d >= '2004-03-05 00:00:00'"},
        {"d <= #2004-3-5 23:59#", "d <= '2004-03-05 23:59:00'"},
        {"d >= #2004-3-5 12:00AM#", "d >= '2004-03-05 00:00:00'"},
        {"d <= #2004-3-5 11:59PM#", "d <= '2004-03-05 23:59:00'"},
        {"d >= #2004-3-5 12:00 AM#", "d >= '2004-03-05 00:00:00'"},
        {"d <= #2004-3-5 11:59 PM#", "d <= '2004-03-05 23:59:00'"},
        {"d = #2004-3-5 12:30 pm#", "d = '2004-03-05 12:30:00'"},
        {"d = #2004-3-5 7:05:09#", "d = '2004-03-05 07:05:09'"},
        {"d BETWEEN #1-Dec-2026 00:00# AND #31-Dec-2026 23:59#",
         "d BETWEEN '2026-12-01 00:00:00' AND '2026-12-31 23:59:00'"},
        {"d = #29-feb-2004#", "d = '2004-02-29 00:00:00'"},
        {"d = #12/31/2004#", "d = '2004-12-31 00:00:00'"},
        {"d = #3/5/2004#", "d = '2004-03-05 00:00:00'"},
        {"d = #3/5/04#", "d = '2004-03-05 00:00:00'"},
        {"d = #3/5/99#", "d = '1999-03-05 00:00:00'"},
        {"d = # 2004-3-5 #", "d = '2004-03-05 00:00:00'"},
    };
    // Streaming c.jet after the expectation names the failing input in the report.
    for (const auto& c : cases)
        EXPECT_EQ(TranslateJetSql(c.jet), QString::fromUtf8(c.sqlite)) << c.jet;
}

// Every case must throw DbError. A call that returns instead is recorded with ADD_FAILURE, and the
// error must carry the untranslated statement and a non-empty message. The "13/1/2004" case fails
// because slash dates are read month first.
TEST(JetSql, UnreadableDateLiteralsAreErrors) {
    const char* cases[] = {
        "d = #2004-13-1#",         // no month 13
        "d = #2003-2-29#",         // not a leap year
        "d = #13/1/2004#",         // month first with "/"
        "d = #abc#",               //
        "d = ##",                  //
        "d = #2004-3-5 24:00#",    //
        "d = #2004-3-5 13:00 PM#", //
        "d = #2004-3-5 10:60#",    //
        "d = #2004-3-5 10:00 XM#", //
        "d = #2004-3#",            // two fields
        "d = #2004-3-5",           // no closing #
        "d = #5-Foo-2004#",        // no such month
    };
    // Only DbError is caught, so any other exception type escapes and gtest reports it as a
    // failure of the whole test.
    for (const char* sql : cases) {
        try {
            TranslateJetSql(QString::fromUtf8(sql));
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const DbError& e) {
            // The error must hold the statement exactly as the caller passed it, not a partly
            // rewritten one.
            EXPECT_EQ(e.sql(), QString::fromUtf8(sql));
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

// TOP n is dropped from the select list and LIMIT n is added at the end of the same query level.
// That end comes after any ORDER BY, before a trailing semicolon, and inside a subquery's closing
// parenthesis. A trailing blank is not kept before LIMIT. A column named top, or a SET target with
// that name, stays as written. A non-numeric count or PERCENT must throw.
TEST(JetSql, TopBecomesLimitAtTheEndOfItsQuery) {
    struct Case {
        const char* jet;
        const char* sqlite;
    } cases[] = {
        {"SELECT TOP 1 a FROM t", "SELECT a FROM t LIMIT 1"},
        {"select top 10 a from t order by a desc", "select a from t order by a desc LIMIT 10"},
        {"SELECT DISTINCT TOP 5 a FROM t ", "SELECT DISTINCT a FROM t LIMIT 5"},
        {"SELECT TOP 1 month(d), count(month(d)) as tot FROM invoice GROUP BY month(d) "
         "ORDER BY count(month(d)) DESC;",
         "SELECT month(d), count(month(d)) as tot FROM invoice GROUP BY month(d) "
         "ORDER BY count(month(d)) DESC LIMIT 1;"},
        {"SELECT a FROM t WHERE id IN (SELECT TOP 2 id FROM u ORDER BY id) ORDER BY a",
         "SELECT a FROM t WHERE id IN (SELECT id FROM u ORDER BY id LIMIT 2) ORDER BY a"},
        {"SELECT TOP 3 a FROM t WHERE b IN (1, 2)", "SELECT a FROM t WHERE b IN (1, 2) LIMIT 3"},
        // Not the keyword: a column of that name, and TOP outside a select list.
        {"SELECT t.top FROM t", "SELECT t.top FROM t"},
        {"UPDATE t SET top = 1", "UPDATE t SET top = 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslateJetSql(c.jet), QString::fromUtf8(c.sqlite)) << c.jet;

    for (const char* bad : {"SELECT TOP x a FROM t", "SELECT TOP 10 PERCENT a FROM t"})
        EXPECT_THROW(TranslateJetSql(bad), DbError) << bad;
}

// True and False in any case become 1 and 0 only as whole words outside quotes and brackets, and
// not after a table qualifier: t.True stays. '--' becomes '- -' so SQLite does not read the rest
// of the line as a comment. A ? placeholder passes through unchanged.
TEST(JetSql, TrueFalseAndDoubleMinusOutsideQuotedText) {
    struct Case {
        const char* jet;
        const char* sqlite;
    } cases[] = {
        {"UPDATE invoice SET paid = True, warrantyinvoice = false",
         "UPDATE invoice SET paid = 1, warrantyinvoice = 0"},
        {"SELECT * FROM t WHERE TRUE", "SELECT * FROM t WHERE 1"},
        {"SELECT Trueness, t.True FROM t", "SELECT Trueness, t.True FROM t"},
        {"UPDATE item SET noinstock = noinstock--1", "UPDATE item SET noinstock = noinstock- -1"},
        // Quoted text and names stay exactly as written, doubled quotes included.
        {"SELECT 'True #2004-3-5# TOP 1 --', \"False\", [True] FROM t",
         "SELECT 'True #2004-3-5# TOP 1 --', \"False\", [True] FROM t"},
        {"SELECT * FROM c WHERE name = 'O''Brien #1#' AND x = True",
         "SELECT * FROM c WHERE name = 'O''Brien #1#' AND x = 1"},
        {"SELECT * FROM c WHERE name = 'Zoë 東京' AND d = #2004-3-5#",
         "SELECT * FROM c WHERE name = 'Zoë 東京' AND d = '2004-03-05 00:00:00'"},
        {"SELECT a FROM t WHERE b = ?", "SELECT a FROM t WHERE b = ?"},
    };
    // These inputs go through QString::fromUtf8 because some hold non-ASCII text.
    for (const auto& c : cases)
        EXPECT_EQ(TranslateJetSql(QString::fromUtf8(c.jet)), QString::fromUtf8(c.sqlite)) << c.jet;
}

// DateToDbText must write zero-padded 'yyyy-MM-dd HH:mm:ss'. DbTextToDate reads that back, or
// reads the ten-character date-only form as midnight. It refuses impossible days, unpadded fields,
// hour 25, other separators and empty text. An invalid QDateTime gives empty text.
TEST(JetSql, StoredDateTextRoundTripsAndRejectsMalformedText) {
    const QDateTime when = MakeDate(2026, 12, 31, 23, 59, 7);
    const QByteArray text = DateToDbText(when);
    EXPECT_EQ(text, QByteArray("2026-12-31 23:59:07"));
    QDateTime back;
    // The length is passed separately from the pointer. For this text size() is 19.
    ASSERT_TRUE(DbTextToDate(text.constData(), int(text.size()), &back));
    EXPECT_EQ(back, when);
    ASSERT_TRUE(DbTextToDate("2004-03-05", 10, &back));
    EXPECT_EQ(back, MakeDate(2004, 3, 5));

    for (const char* bad : {"2004-02-30 00:00:00", "2004-3-5", "2004-03-05 25:00:00",
                            "2004/03/05 00:00:00", "not a date at all!", ""})
        EXPECT_FALSE(DbTextToDate(bad, int(std::strlen(bad)), &back)) << bad;
    EXPECT_TRUE(DateToDbText(QDateTime()).isEmpty());
}

// Rows in date order are read one after another: each text gives its own
// day and time, whatever day the text before it had, and a malformed text
// is refused also right after a good one of the same day.
TEST(JetSql, StoredDateTextsReadInTurnEachGiveTheirOwnDay) {
    // A QDate() in a case marks text that must be refused, and its time is then not checked. The
    // repeated 2023-02-29 row checks a refusal straight after a refusal. The 'T' row must be
    // accepted with no seconds, giving 10:15.
    const struct {
        const char* text;
        QDate day;
        QTime time;
    } cases[] = {
        {"2023-05-01 08:00:00", QDate(2023, 5, 1), QTime(8, 0)},
        {"2023-05-01 17:30:05", QDate(2023, 5, 1), QTime(17, 30, 5)},
        {"2023-05-01 24:00:00", QDate(), QTime()},
        {"2023-05-01", QDate(2023, 5, 1), QTime(0, 0)},
        {"2023-05-02 09:00:00", QDate(2023, 5, 2), QTime(9, 0)},
        {"2023-02-29 10:00:00", QDate(), QTime()},
        {"2023-02-29 10:00:00", QDate(), QTime()},
        {"2023-05-02T10:15", QDate(2023, 5, 2), QTime(10, 15)},
        {"2023-05-01 07:59:59", QDate(2023, 5, 1), QTime(7, 59, 59)},
        {"2024-02-29 10:00:00", QDate(2024, 2, 29), QTime(10, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QDate day;
        QTime time;
        const bool read = DbTextToDateParts(c.text, int(std::strlen(c.text)), &day, &time);
        // The expected outcome comes from whether the expected day is valid, so one table holds
        // both accepted and refused texts.
        EXPECT_EQ(read, c.day.isValid());
        if (read) {
            EXPECT_EQ(day, c.day);
            EXPECT_EQ(time, c.time);
        }
    }
}

// The same-day check a list makes for each row agrees with reading the whole
// text: every time of day and every byte of the time part put wrong, at each
// stored length; another day is never the same day.
TEST(JetSql, SameDayCheckAgreesWithReadingTheWholeText) {
    // Texts of other days, truncated dates and a trailing blank come first. Then come hours 0 to
    // 29 with minutes and seconds of 00, 59 or 60. Last, every byte from offset 10 onward in two
    // base texts is replaced by each of fourteen characters.
    const char day[] = "2024-06-01";
    std::vector<QByteArray> texts = {"2024-06-01", "2024-06-02",          "2024-06-01 ",
                                     "2024-06-0",  "2024-07-01 10:00:00", "2024-06-01T10:00:00"};
    // rightJustified pads the hour to two digits, so 7 becomes "07". Hours 24 to 29 and any 60
    // must be refused by both checks.
    for (int hour = 0; hour < 30; ++hour)
        for (const char* rest : {":00", ":59", ":60", ":00:00", ":59:59", ":59:60", ":60:00"})
            texts.push_back(QByteArray("2024-06-01 ") +
                            QByteArray::number(hour).rightJustified(2, '0') + rest);
    const char swaps[] = {'0', '1', '2', '3', '4', '5', '6', '9', ':', ' ', 'T', '/', 'a', '\x80'};
    // Offsets start at 10, the byte after "yyyy-MM-dd", so the date part stays 2024-06-01 and only
    // the separator and time vary. The second base has no seconds, giving 16-byte variants.
    for (const QByteArray& base :
         {QByteArray("2024-06-01 23:59:59"), QByteArray("2024-06-01 19:09")})
        for (qsizetype at = 10; at < base.size(); ++at)
            for (const char swap : swaps) {
                QByteArray text = base;
                text[at] = swap;
                texts.push_back(text);
            }
    // DbTextOnDay must return true exactly when the whole text parses and its day is 2024-06-01.
    for (const QByteArray& text : texts) {
        QDate read;
        QTime time;
        const bool whole = DbTextToDateParts(text.constData(), int(text.size()), &read, &time);
        EXPECT_EQ(DbTextOnDay(text.constData(), int(text.size()), day),
                  whole && read == QDate(2024, 6, 1))
            << text.constData();
    }
    // A null pointer must be refused even when a nonzero length is given.
    EXPECT_FALSE(DbTextOnDay(nullptr, 19, day));
}

// Each test gets a fresh in-memory database in SetUp, with the functions registered before any
// query runs; TearDown closes it.
class JetFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        RegisterJetFunctions(db);
    }
    void TearDown() override { sqlite3_close(db); }

    // The single value of a one-column query as text ("NULL" for Null), or the error.
    std::string eval(const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            return std::string("prepare: ") + sqlite3_errmsg(db);
        std::string result;
        // Only the first row is read. A step that fails or returns no rows falls to the error
        // branch, so an empty result also comes back as "error: " text.
        if (sqlite3_step(st) == SQLITE_ROW)
            result = sqlite3_column_type(st, 0) == SQLITE_NULL
                         ? "NULL"
                         : reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else
            result = std::string("error: ") + sqlite3_errmsg(db);
        // Finalizing frees the text that sqlite3_column_text returned, which is why it was copied
        // into result first.
        sqlite3_finalize(st);
        return result;
    }

    sqlite3* db = nullptr;
};

// month, year and day must accept stored date text with or without a time, and the function name
// in any case. NULL must pass through as NULL, so count() skips that row and gives 1. A number is
// read as a serial day. Text that is not a date must fail the statement with the shown message.
TEST_F(JetFunctions, YearMonthDayOfStoredDates) {
    struct Case {
        const char* sql;
        const char* value;
    } cases[] = {
        {"SELECT month('2004-03-05 23:59:00')", "3"},
        {"SELECT MONTH('2004-12-05')", "12"},
        {"SELECT year('2004-03-05 23:59:00')", "2004"},
        {"SELECT day('2004-03-05 23:59:00')", "5"},
        {"SELECT month(NULL)", "NULL"},
        {"SELECT day(38051)", "5"}, // serial day number of 5 March 2004
        {"SELECT count(month(d)) FROM (SELECT NULL AS d UNION ALL SELECT '2004-03-05')", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eval(c.sql), c.value) << c.sql;
    EXPECT_EQ(eval("SELECT month('soon')"), "error: Data type mismatch in criteria expression.");
}
