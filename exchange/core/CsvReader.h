#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

// Reading a spreadsheet's CSV export into a table of texts. Widget-free and
// database-free (Qt Core only), so the parser can be fuzzed on its own.
//
// The format read:
// - Bytes that start with a UTF-16 byte-order mark (either byte order) are
//   UTF-16. Other bytes are UTF-8 when they are valid UTF-8, else
//   Windows-1252, the code page older spreadsheets write; a leading UTF-8
//   byte-order mark is dropped in both readings.
// - A line ends with LF or CR LF; a CR alone is an ordinary character.
// - Fields are separated by commas. With a text qualifier q, a field whose
//   first character other than a space is q is quoted: it runs to the next q
//   that is not doubled, and may hold commas, line breaks and doubled
//   qualifiers (qq reads as one q). Characters after the closing q up to the
//   next comma or line end are dropped. A q anywhere else is an ordinary
//   character. A quote not closed on its own line ends at that line's end,
//   and the next line is the next record, unless the first q after it (a
//   doubled one aside) closes the field cleanly, followed after any spaces
//   by a comma, a line end or the end of the text: then the field holds the
//   line breaks up to that q, as spreadsheets write them. A q that opens a
//   field of a later line ("...,"Name",...") never closes an unclosed quote.
// - The first record may hold the column names (quoted the same way).
// - Each cell has its leading and trailing spaces removed.
// - A record whose cells are all empty (a blank line, or only commas) is no
//   row of the table: it imports nothing.

// The text of a CSV file's bytes as described above.
QString DecodeCsvBytes(const QByteArray& bytes);

struct CsvOptions {
    QChar qualifier; // a null QChar: no qualifier
    bool firstLineHasNames = true;
};

// The qualifier a "String separator:" entry stands for: the entry's one
// character, or none for "(none)" (or any other text).
QChar CsvQualifierOf(const QString& entry);

struct CsvTable {
    // One title per column, never empty: the header's name, or "Field" and a
    // number counted from 0 over the untitled columns only.
    QStringList titles;
    // The data rows in file order; a row holds the fields its record had, so
    // it may be shorter than titles.
    std::vector<QStringList> rows;

    int columnCount() const { return int(titles.size()); }
    int rowCount() const { return int(rows.size()); }
    // Empty beyond the row's own fields.
    QString cell(int row, int column) const;
    bool operator==(const CsvTable&) const = default;
};

// Splits `text` into a table; at least one column.
CsvTable ParseCsv(const QString& text, const CsvOptions& options);
