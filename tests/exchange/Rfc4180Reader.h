#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A CSV reader written from RFC 4180 alone, independent of the program's
// writer: records end with CR LF, fields are split by commas, a field that
// starts with a double quote runs to its closing quote and may hold commas,
// line breaks and doubled quotes. Spaces belong to their field. A quote met
// anywhere else is taken as an ordinary character, as lenient readers do.
inline QList<QStringList> ReadCsv(const QString& text) {
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool inQuotes = false;
    bool quoted = false; // the current field was opened by a quote
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"' && i + 1 < n && text[i + 1] == u'"') {
                field += u'"';
                i += 2;
            } else if (c == u'"') {
                inQuotes = false;
                ++i;
            } else {
                field += c;
                ++i;
            }
        } else if (c == u'"' && field.isEmpty() && !quoted) {
            inQuotes = quoted = true;
            ++i;
        } else if (c == u',') {
            record << field;
            field.clear();
            quoted = false;
            ++i;
        } else if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
            record << field;
            records << record;
            record.clear();
            field.clear();
            quoted = false;
            i += 2;
        } else {
            field += c;
            ++i;
        }
    }
    if (!field.isEmpty() || !record.isEmpty() || quoted) {
        record << field;
        records << record;
    }
    return records;
}
