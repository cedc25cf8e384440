// Reading spreadsheet CSV exports: bytes to text, records to cells, titles.

#include "exchange/core/CsvReader.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<QStringList>;

// Cells are joined by "|" and rows by "/" so a mismatch prints as one string. A row holding one
// empty cell prints the same as an empty row.
QString Show(const Rows& rows) {
    QStringList lines;
    for (const QStringList& row : rows)
        lines << row.join(u'|');
    return lines.join(u'/');
}

struct SplitCase {
    const char* name;
    QString text;
    QChar qualifier;
    Rows rows;
};

TEST(CsvReader, SplitsRecordsIntoTrimmedCells) {
    // A null QChar means no qualifier, so quote characters are plain text.
    const QChar none;
    // A trailing unquoted empty cell is dropped ("a,b," gives two cells), while a quoted empty
    // last field is kept. A record whose cells are all blank, even quoted ones, gives no row.
    const SplitCase cases[] = {
        {"no qualifier", "a,,c\na,b,\n  a , b  ", none, {{"a", "", "c"}, {"a", "b"}, {"a", "b"}}},
        {"CR LF and LF both end a line",
         "1,2\r\n3,4\n5,6\r\n",
         none,
         {{"1", "2"}, {"3", "4"}, {"5", "6"}}},
        {"a lone CR is text", "a\rb,c", none, {{"a\rb", "c"}}},
        {"last line without line end", "a,b\r\nc,d", none, {{"a", "b"}, {"c", "d"}}},
        {"apostrophes", "'1','2, 3','4',5", u'\'', {{"1", "2, 3", "4", "5"}}},
        {"quoted separator, doubled qualifier, line break",
         "\"Bolt, 5\"\" long\",\"two\r\nlines\",x\r\n",
         u'"',
         {{"Bolt, 5\" long", "two\r\nlines", "x"}}},
        {"qualifier inside a field is text", "O'Brien,5' hose", u'\'', {{"O'Brien", "5' hose"}}},
        {"text after a closing qualifier is dropped", "\"a\"junk,b", u'"', {{"a", "b"}}},
        {"an unclosed quote ends at its line", "x,\"a,b\r\nc", u'"', {{"x", "a,b"}, {"c"}}},
        {"an unclosed quote before quoted rows",
         "Q-1,\"Monitor 24,,1,V,1\r\nQ-2,\"Keyboard\",,2,V,2\r\nQ-3,Mouse,,3,V,3\r\n",
         u'"',
         {{"Q-1", "Monitor 24,,1,V,1"},
          {"Q-2", "Keyboard", "", "2", "V", "2"},
          {"Q-3", "Mouse", "", "3", "V", "3"}}},
        {"an unclosed quote on the last line", "a,'b , c", u'\'', {{"a", "b , c"}}},
        {"an unclosed quote's line keeps its doubled qualifiers",
         "#a##b\n#c#,d",
         u'#',
         {{"a#b"}, {"c", "d"}}},
        {"a qualifier after text on a later line closes nothing",
         "\"a\r\nb\"c,d",
         u'"',
         {{"a"}, {"b\"c", "d"}}},
        {"line breaks inside quotes, closed before a comma, a line end or the end",
         "\"a\nb\nc\"  ,d\r\n'x\r\n' \r\n\"e\r\nf\"",
         u'"',
         {{"a\nb\nc", "d"}, {"'x"}, {"'"}, {"e\r\nf"}}},
        {"a line break inside quotes, closed right before CR LF",
         "\"a\r\nb\"\r\nc,\"d\ne\"\r\nf",
         u'"',
         {{"a\r\nb"}, {"c", "d\ne"}, {"f"}}},
        {"a line break and a doubled qualifier on the closing line",
         "\"says\r\n\"\"hi\"\"\",x\r\ny",
         u'"',
         {{"says\r\n\"hi\"", "x"}, {"y"}}},
        {"quoted empty last field is kept", "a,\"\"", u'"', {{"a", ""}}},
        {"spaces before a quote", "  \" a \" ,b", u'"', {{"a", "b"}}},
        {"no qualifier keeps quotes", "\"a,b\"", none, {{"\"a", "b\""}}},
        {"blank lines and empty records are no rows",
         "a\r\n\r\n  \r\n,,,\r\nb\r\n\r\n",
         none,
         {{"a"}, {"b"}}},
        {"qualified but blank", "\"\",\" \"\n1", u'"', {{"1"}}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The second option is false, so no record is taken as a header and every record lands in
        // rows.
        const CsvTable table = ParseCsv(c.text, {c.qualifier, false});
        EXPECT_EQ(Show(table.rows), Show(c.rows));
    }
}

TEST(CsvReader, TitlesComeFromTheHeaderOrAreNumbered) {
    struct Case {
        const char* name;
        QString text;
        bool header;
        QStringList titles;
        int rows;
    } cases[] = {
        {"three names, five fields",
         "A, B ,C\r\n1,2,3,4,5",
         true,
         {"A", "B", "C", "Field0", "Field1"},
         1},
        {"empty names are numbered", "A,,C,\r\n1,2,3,4", true, {"A", "Field0", "C", "Field1"}, 1},
        {"no header", "1,2,3\r\n4", false, {"Field0", "Field1", "Field2"}, 2},
        {"header only", "Name,Price", true, {"Name", "Price"}, 0},
        {"quoted names", "\"Name, full\",\"Price\"\r\n", true, {"Name, full", "Price"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a header, titles come from the first record and are trimmed. Missing or empty names
        // are numbered by their own counter, not by column: "A,,C," gives Field0 at column 1 and
        // Field1 at column 3.
        const CsvTable table = ParseCsv(c.text, {u'"', c.header});
        EXPECT_EQ(table.titles, c.titles);
        EXPECT_EQ(table.rowCount(), c.rows);
    }
    // Empty text with a header still yields one title, Field0.
    EXPECT_EQ(ParseCsv(QString(), {QChar(), true}).titles, QStringList{"Field0"});
}

TEST(CsvReader, CellsBeyondAShortRowAreEmpty) {
    const CsvTable table = ParseCsv("a,b,c\r\nd", {QChar(), false});
    // cell gives an empty string for a column past the end of a short row instead of failing.
    EXPECT_EQ(table.cell(1, 0), "d");
    EXPECT_EQ(table.cell(1, 2), "");
}

TEST(CsvReader, DecodesUtf8WithoutItsMarkElseWindows1252) {
    // "Crème brûlée" and a euro sign, as UTF-8 with a byte-order mark.
    EXPECT_EQ(DecodeCsvBytes("\xEF\xBB\xBF"
                             "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                             "e \xE2\x82\xAC"),
              QString::fromUtf8("Crème brûlée €"));
    // Plain ASCII without a mark comes back unchanged.
    EXPECT_EQ(DecodeCsvBytes("Name"), "Name");
    // The same in Windows-1252: not valid UTF-8.
    EXPECT_EQ(DecodeCsvBytes("Cr\xE8me br\xFBl\xE9"
                             "e \x80 \x96"),
              QString::fromUtf8("Crème brûlée € –"));
    // A mark on its own gives empty text, so the mark is always removed.
    EXPECT_EQ(DecodeCsvBytes("\xEF\xBB\xBF"), "");
}

TEST(CsvReader, DecodesUtf16ByItsMarkAndDropsAUtf8MarkInEitherReading) {
    const QString text = QString::fromUtf8("SKU,Caf\xC3\xA9 \xE2\x82\xAC\r\nA1,\xF0\x9F\x98\x80");
    QByteArray little("\xFF\xFE", 2);
    QByteArray big("\xFE\xFF", 2);
    // Both byte orders are built by hand from the same text. The emoji is two QChar surrogates,
    // each written as its own 16-bit unit, so surrogate pairs are covered too.
    for (const QChar c : text) {
        little += char(c.unicode() & 0xFF);
        little += char(c.unicode() >> 8);
        big += char(c.unicode() >> 8);
        big += char(c.unicode() & 0xFF);
    }
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-16, little end first", little, text},
        {"UTF-16, big end first", big, text},
        {"UTF-16 mark only", QByteArray("\xFF\xFE", 2), ""},
        {"UTF-8 mark, then a Windows-1252 byte", "\xEF\xBB\xBFSKU,Caf\xE9",
         QString::fromUtf8("SKU,Caf\xC3\xA9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeCsvBytes(c.bytes), c.text);
    }
}

TEST(CsvReader, QualifierEntries) {
    EXPECT_EQ(CsvQualifierOf("\""), u'"');
    EXPECT_EQ(CsvQualifierOf("'"), u'\'');
    EXPECT_EQ(CsvQualifierOf("#"), u'#');
    // The "(none)" entry gives a null QChar, meaning no qualifier; every other entry gives its
    // single character.
    EXPECT_TRUE(CsvQualifierOf("(none)").isNull());
}

} // namespace
