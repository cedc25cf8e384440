/*
 * Reads a table's CREATE statement from sqlite_master and picks out each "length(column) <= n"
 * CHECK limit. CheckTextLimits then measures every text with TextLength against those limits and
 * throws with a TooLongMessage text, so the user's box name appears in the error.
 */
#include "TextLimits.h"

#include "platform/core/Database.h"

#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

qsizetype TextLength(const QString& text) {
    // A character outside the basic plane is two units ending in a low surrogate, so each
    // surrogate pair counts once: "a" plus one such character is 3 units and length 2.
    return text.size() -
           std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); });
}

QString TooLongMessage(const QString& name, qsizetype length, int limit) {
    return QStringLiteral("The text in \"%1\" is %2 characters long; it can be at most %3.")
        .arg(name)
        .arg(length)
        .arg(limit);
}

QHash<QString, int> ColumnTextLimits(Connection& db, const QString& table) {
    // The column name may be bare, quoted, back-quoted or bracketed; group 1 is the name and group
    // 2 the limit.
    static const QRegularExpression limit(
        QStringLiteral(R"(length\(\s*["`\[]?(\w+)["`\]]?\s*\)\s*<=\s*(\d+))"),
        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, int> limits;
    QString bare = table;
    // sqlite_master keeps the name without brackets, and NOCASE matches it in any case.
    if (bare.startsWith(u'[') && bare.endsWith(u']'))
        bare = bare.mid(1, bare.size() - 2);
    Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? "
                       "COLLATE NOCASE"),
        {Variant(bare)});
    // With no such table the hash stays empty, and every text passes.
    if (rs.EOF())
        return limits;
    const QString sql = rs.Fields(0).toString();
    for (auto it = limit.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // A column limited twice keeps the last limit found, because insert replaces the earlier
        // one.
        limits.insert(match.captured(1).toLower(), match.captured(2).toInt());
    }
    return limits;
}

void CheckTextLimits(Connection& db, const QString& table, const QList<LimitedText>& texts) {
    const QHash<QString, int> limits = ColumnTextLimits(db, table);
    for (const LimitedText& text : texts) {
        // The keys are lower case, so the column's case does not matter.
        const auto limit = limits.constFind(text.column.toLower());
        if (limit == limits.cend())
            continue;
        const qsizetype length = TextLength(text.text);
        if (length > *limit)
            throw DbError(SQLITE_CONSTRAINT_CHECK, TooLongMessage(text.name, length, *limit));
    }
}
