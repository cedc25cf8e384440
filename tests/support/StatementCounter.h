#pragma once

#include "platform/core/Database.h"
#include "shared/core/Globals.h"

#include <QRegularExpression>
#include <QString>
#include <sqlite3.h>

// Counts the statements the process connection starts, while it lives, whose
// text (as SQLite runs it) matches `pattern`, letters of any case. One
// counter at a time: it takes the connection's trace over.
class StatementCounter {
public:
    explicit StatementCounter(const QString& pattern)
        : m_pattern(pattern, QRegularExpression::CaseInsensitiveOption) {
        sqlite3_trace_v2(DbConnection().Handle(), SQLITE_TRACE_STMT, &StatementCounter::seen, this);
    }
    ~StatementCounter() { sqlite3_trace_v2(DbConnection().Handle(), 0, nullptr, nullptr); }
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;

    int Count() const { return m_count; }

private:
    static int seen(unsigned, void* self, void*, void* sql) {
        auto* counter = static_cast<StatementCounter*>(self);
        if (counter->m_pattern.match(QString::fromUtf8(static_cast<const char*>(sql))).hasMatch())
            ++counter->m_count;
        return 0;
    }

    QRegularExpression m_pattern;
    int m_count = 0;
};

// The statement of a box that lists every item by name (and not the walk of
// the name column that chooses how the database orders it).
inline const QString kListsEveryItem =
    QStringLiteral("^\\s*SELECT id, name FROM [\\[\"`]?item[\\]\"`]? ORDER BY ");
