#include "CsvReader.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five it leaves undefined keep their
// C1 code points, as Windows itself maps them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString DecodeCp1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

QString TrimSpaces(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin] == u' ')
        ++begin;
    while (end > begin && s[end - 1] == u' ')
        --end;
    return s.sliced(begin, end - begin).toString();
}

// Reads records one at a time from the text.
class RecordReader {
public:
    RecordReader(const QString& text, QChar qualifier)
        : m_text(text)
        , m_size(text.size())
        , m_q(qualifier) {}

    bool AtEnd() const { return m_pos >= m_size; }

    // The next record's fields, trimmed; the position moves past its line end.
    QStringList Next() {
        QStringList fields;
        for (;;) {
            if (!m_q.isNull() && QuotedFieldStarts()) {
                fields << ReadQuotedField();
                if (AtFieldSeparator()) {
                    ++m_pos;
                    continue;
                }
                SkipLineEnd();
                return fields;
            }
            const qsizetype start = m_pos;
            while (m_pos < m_size && !AtFieldSeparator() && !AtLineEnd())
                ++m_pos;
            const QStringView field = QStringView(m_text).sliced(start, m_pos - start);
            if (AtFieldSeparator()) {
                fields << TrimSpaces(field);
                ++m_pos;
                continue;
            }
            // A last field is kept when it holds anything; after a trailing comma nothing is.
            if (!field.isEmpty())
                fields << TrimSpaces(field);
            SkipLineEnd();
            return fields;
        }
    }

private:
    bool AtFieldSeparator() const { return m_pos < m_size && m_text[m_pos] == u','; }
    bool AtLineEnd() const {
        if (m_pos >= m_size)
            return true;
        const QChar c = m_text[m_pos];
        return c == u'\n' || (c == u'\r' && m_pos + 1 < m_size && m_text[m_pos + 1] == u'\n');
    }
    void SkipLineEnd() {
        if (m_pos < m_size && m_text[m_pos] == u'\r')
            ++m_pos;
        if (m_pos < m_size && m_text[m_pos] == u'\n')
            ++m_pos;
    }
    bool QuotedFieldStarts() {
        qsizetype p = m_pos;
        while (p < m_size && m_text[p] == u' ')
            ++p;
        if (p < m_size && m_text[p] == m_q) {
            m_pos = p;
            return true;
        }
        return false;
    }
    // From the opening qualifier to the closing one, then past whatever
    // stands before the next comma or line end. A doubled qualifier inside
    // reads as one. A quote not closed on its own line ends with the line,
    // unless the next qualifier closes it as a spreadsheet writes a field
    // holding a line break: followed, after any spaces, by a comma, a line
    // end or the end of the text. The next qualifier of a line that only
    // lacks its closing one opens a field of a later row, or ends no field.
    QString ReadQuotedField() {
        ++m_pos; // the opening qualifier
        const qsizetype begin = m_pos;
        const qsizetype close = ClosingQualifier(begin);
        if (close < 0 || (LineBreakIn(begin, close) && !ClosesField(close))) {
            m_pos = LineEndFrom(begin);
            return TrimSpaces(Unquoted(begin, m_pos));
        }
        m_pos = close + 1;
        while (m_pos < m_size && !AtFieldSeparator() && !AtLineEnd())
            ++m_pos;
        return TrimSpaces(Unquoted(begin, close));
    }
    // The first qualifier from `from` that is not one of a doubled pair; -1 if none.
    qsizetype ClosingQualifier(qsizetype from) const {
        for (;;) {
            const qsizetype q = m_text.indexOf(m_q, from);
            if (q < 0 || q + 1 >= m_size || m_text[q + 1] != m_q)
                return q;
            from = q + 2;
        }
    }
    bool LineBreakIn(qsizetype begin, qsizetype end) const {
        return QStringView(m_text).sliced(begin, end - begin).contains(u'\n');
    }
    // Whether only spaces stand between the qualifier at `q` and a comma, a
    // line end or the end of the text.
    bool ClosesField(qsizetype q) const {
        qsizetype p = q + 1;
        while (p < m_size && m_text[p] == u' ')
            ++p;
        if (p >= m_size || m_text[p] == u',' || m_text[p] == u'\n')
            return true;
        return m_text[p] == u'\r' && p + 1 < m_size && m_text[p + 1] == u'\n';
    }
    // Where the line holding `from` ends: its CR LF or LF, or the end of the text.
    qsizetype LineEndFrom(qsizetype from) const {
        const qsizetype lf = m_text.indexOf(u'\n', from);
        if (lf < 0)
            return m_size;
        return lf > from && m_text[lf - 1] == u'\r' ? lf - 1 : lf;
    }
    // The text from `begin` to `end` with each doubled qualifier read as one.
    QString Unquoted(qsizetype begin, qsizetype end) const {
        const QStringView part = QStringView(m_text).sliced(begin, end - begin);
        if (!part.contains(m_q))
            return part.toString();
        QString field;
        field.reserve(part.size());
        for (qsizetype i = 0; i < part.size(); ++i) {
            field += part[i];
            if (part[i] == m_q && i + 1 < part.size() && part[i + 1] == m_q)
                ++i;
        }
        return field;
    }

    const QString& m_text;
    const qsizetype m_size;
    const QChar m_q;
    qsizetype m_pos = 0;
};

bool AllEmpty(const QStringList& fields) {
    return std::all_of(fields.cbegin(), fields.cend(),
                       [](const QString& field) { return field.isEmpty(); });
}

} // namespace

QString DecodeCsvBytes(const QByteArray& bytes) {
    QByteArrayView body(bytes);
    // A UTF-16 mark in either byte order: spreadsheets save "Unicode text" so.
    if (body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(body.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                         : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        return utf16(body.sliced(2));
    }
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    // The mark goes in this reading too: a title must not start with it.
    return DecodeCp1252(body);
}

QChar CsvQualifierOf(const QString& entry) {
    if (entry == u"\"" || entry == u"'" || entry == u"#")
        return entry[0];
    return QChar();
}

QString CsvTable::cell(int row, int column) const {
    const QStringList& fields = rows.at(size_t(row));
    return column < fields.size() ? fields[column] : QString();
}

CsvTable ParseCsv(const QString& text, const CsvOptions& options) {
    CsvTable table;
    RecordReader reader(text, options.qualifier);
    QStringList names;
    if (options.firstLineHasNames && !reader.AtEnd())
        names = reader.Next();
    qsizetype columns = std::max<qsizetype>(1, names.size());
    while (!reader.AtEnd()) {
        QStringList fields = reader.Next();
        if (AllEmpty(fields))
            continue;
        columns = std::max(columns, fields.size());
        table.rows.push_back(std::move(fields));
    }
    int untitled = 0;
    table.titles.reserve(columns);
    for (qsizetype c = 0; c < columns; ++c) {
        const QString name = c < names.size() ? names[c] : QString();
        table.titles << (name.isEmpty() ? QStringLiteral("Field%1").arg(untitled++) : name);
    }
    return table;
}
