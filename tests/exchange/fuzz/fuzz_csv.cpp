// libFuzzer target for the CSV reader: any bytes, read with every qualifier
// and both header choices, must give a well-formed table, and writing that
// table back out fully quoted must read back to the same rows.

#include "exchange/core/CsvReader.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Prints which rule broke and aborts, so libFuzzer counts the input as a crash and keeps it.
void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "CSV reader broke its promise: %s\n", what);
        std::abort();
    }
}

// Wraps every cell in double quotes and doubles each quote inside it, so the cell a"b is written
// as "a""b". Each row ends in CRLF.
QString WriteQuoted(const CsvTable& table) {
    QString text;
    for (const QStringList& row : table.rows) {
        QStringList cells;
        for (QString cell : row)
            cells << u'"' + cell.replace(u'"', QStringLiteral("\"\"")) + u'"';
        text += cells.join(u',') + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        DecodeCsvBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    // Four qualifiers, the first a null QChar, each read with and without a header: eight parses
    // of every input.
    for (const QChar qualifier : {QChar(), QChar(u'"'), QChar(u'\''), QChar(u'#')}) {
        for (const bool header : {false, true}) {
            const CsvTable table = ParseCsv(text, {qualifier, header});
            Require(table.columnCount() >= 1, "at least one column");
            for (const QString& title : table.titles)
                Require(!title.isEmpty(), "every column has a title");
            for (const QStringList& row : table.rows) {
                Require(row.size() <= table.columnCount(), "no row wider than the titles");
                // Stays false only when every cell of the row is empty.
                bool anything = false;
                for (const QString& cell : row) {
                    Require(!cell.startsWith(u' ') && !cell.endsWith(u' '), "cells are trimmed");
                    anything = anything || !cell.isEmpty();
                }
                Require(anything, "no empty rows");
            }
            // Read back with no header, so the first written row returns as a row and not as
            // titles; titles are not written, so only the rows are compared.
            const CsvTable again = ParseCsv(WriteQuoted(table), {QChar(u'"'), false});
            Require(again.rows == table.rows, "quoted rows read back the same");
        }
    }
    return 0;
}
