#include "platform/core/Database.h"

#include "platform/core/JetSql.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/TextRules.h"
#include "platform/core/UntouchedDatabase.h"
#include "platform/core/VbConv.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The error a field name that the result does not have raises.
DbError FieldNotFound(const QString& name, const QString& sql) {
    return DbError(SQLITE_MISUSE,
                   QStringLiteral("Item cannot be found in the collection corresponding to the "
                                  "requested name or ordinal: %1")
                       .arg(name),
                   sql);
}

const QString kClosedMessage =
    QStringLiteral("Operation is not allowed when the object is closed.");
const QString kNoRecordMessage =
    QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                   "Requested operation requires a current record.");

[[noreturn]] void throwFromDb(sqlite3* db, int rc, const QString& sql = QString()) {
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    const QString message = QString::fromUtf8(
        db && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    throw DbError(code ? code : rc, message, sql);
}

// Page caches start without a block of pages set aside. The temporary
// b-trees a statement opens (a CHECK's IN list does, at every insert) then take
// a page when they need one, instead of a block of some 80 KB whose release
// lets the allocator give the top of the heap back to the system, to fault it
// in again at the next insert. Set before SQLite starts; it changes no result.
[[maybe_unused]] const int kPageCacheSetUp = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);

int findName(const QVector<QString>& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

// The columns of a query as its statement names and types them.
struct DbColumnSet {
    QVector<QString> names;   // as the query names them
    QVector<QString> tables;  // the table a column comes from, empty for expressions
    QVector<QString> origins; // its name in that table
    std::vector<DbColumnKind> kinds;

    void read(sqlite3_stmt* st) {
        const int columnCount = sqlite3_column_count(st);
        kinds.reserve(size_t(columnCount));
        for (int c = 0; c < columnCount; ++c) {
            names.append(QString::fromUtf8(sqlite3_column_name(st, c)));
            tables.append(QString::fromUtf8(sqlite3_column_table_name(st, c)));
            origins.append(QString::fromUtf8(sqlite3_column_origin_name(st, c)));
            kinds.push_back(DbColumnKindOf(sqlite3_column_decltype(st, c)));
        }
    }

    int find(const QString& name) const {
        const int plain = findName(names, name);
        if (plain >= 0)
            return plain;
        const qsizetype dot = name.indexOf(u'.');
        if (dot <= 0)
            return -1;
        const QStringView table = QStringView(name).left(dot);
        const QStringView column = QStringView(name).mid(dot + 1);
        for (int i = 0; i < names.size(); ++i)
            if (!tables[i].isEmpty() && table.compare(tables[i], Qt::CaseInsensitive) == 0 &&
                column.compare(origins[i], Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

// The statements a connection has prepared, kept by their text for the next
// call: preparing costs more than running most of them. A kept statement is
// lent to one caller at a time; a second caller of the same text while it is
// lent gets a statement of its own. The least recently used beyond kLimit
// are finalized. It keeps with each statement the columns it names, and the
// native text of the handlers' statements, which depends on their text only.
class DbStatementCache {
public:
    static constexpr int kLimit = 64;

    DbStatementCache() = default;
    ~DbStatementCache() { Clear(); }
    DbStatementCache(const DbStatementCache&) = delete;
    DbStatementCache& operator=(const DbStatementCache&) = delete;

    // The handlers' statement in SQLite's dialect (TranslateJetSql).
    QString Translated(const QString& jetSql) {
        if (const auto known = m_translated.constFind(jetSql); known != m_translated.cend())
            return *known;
        QString native = TranslateJetSql(jetSql);
        if (m_translated.size() >= kTranslatedLimit)
            m_translated.clear();
        m_translated.insert(jetSql, native);
        return native;
    }

    // The columns a kept statement names, read again only when SQLite has
    // prepared it anew (for a changed schema) since they were read. Call
    // after its first step.
    std::shared_ptr<const DbColumnSet> Columns(const QString& key, sqlite3_stmt* stmt) {
        const int prepared = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
        const auto found = m_entries.find(key);
        const bool kept = found != m_entries.end() && found->stmt == stmt;
        if (kept && found->columns && found->prepared == prepared)
            return found->columns;
        auto columns = std::make_shared<DbColumnSet>();
        columns->read(stmt);
        if (kept) {
            found->columns = columns;
            found->prepared = prepared;
        }
        return columns;
    }

    // A free statement of that text, now lent; nullptr when there is none.
    sqlite3_stmt* Take(const QString& key) {
        const auto found = m_entries.find(key);
        if (found == m_entries.end() || found->lent)
            return nullptr;
        found->lent = true;
        found->used = ++m_clock;
        return found->stmt;
    }

    // Keeps a statement just prepared, lent to its caller. False when it is
    // not kept (its text is lent already, or every kept one is lent): the
    // caller finalizes it.
    bool Keep(const QString& key, sqlite3_stmt* stmt) {
        if (m_entries.contains(key))
            return false;
        if (m_entries.size() >= kLimit && !dropOldestFree())
            return false;
        m_entries.insert(key, Entry{stmt, true, ++m_clock, nullptr, 0});
        return true;
    }

    // A lent statement comes back: reset, its parameters cleared, ready for
    // the next caller. One the cache no longer holds is finalized.
    void GiveBack(const QString& key, sqlite3_stmt* stmt) {
        const auto found = m_entries.find(key);
        if (found == m_entries.end() || found->stmt != stmt) {
            sqlite3_finalize(stmt);
            return;
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        found->lent = false;
    }

    // Finalizes every free statement and forgets the lent ones, which their
    // callers then finalize when they give them back.
    void Clear() {
        for (const Entry& entry : std::as_const(m_entries))
            if (!entry.lent)
                sqlite3_finalize(entry.stmt);
        m_entries.clear();
        sqlite3_finalize(m_dataVersion);
        m_dataVersion = nullptr;
    }

    // "PRAGMA data_version", prepared once for the order checks of every
    // statement the connection runs; nullptr when it cannot be prepared.
    sqlite3_stmt* DataVersion(sqlite3* db) {
        if (!m_dataVersion && sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &m_dataVersion,
                                                 nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_dataVersion);
            m_dataVersion = nullptr;
        }
        return m_dataVersion;
    }

private:
    struct Entry {
        sqlite3_stmt* stmt;
        bool lent;
        quint64 used;
        std::shared_ptr<const DbColumnSet> columns; // none until first read
        int prepared;                               // SQLite's count of new preparations then
    };
    static constexpr qsizetype kTranslatedLimit = 512;

    bool dropOldestFree() {
        auto oldest = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (!it->lent && (oldest == m_entries.end() || it->used < oldest->used))
                oldest = it;
        if (oldest == m_entries.end())
            return false;
        sqlite3_finalize(oldest->stmt);
        m_entries.erase(oldest);
        return true;
    }

    QHash<QString, Entry> m_entries;
    QHash<QString, QString> m_translated;
    sqlite3_stmt* m_dataVersion = nullptr;
    quint64 m_clock = 0;
};

namespace {

// One prepared statement, for one run: kept ones are borrowed from the
// connection's cache and given back reset, others are finalized.
class Statement {
public:
    // A statement in the handlers' dialect, kept on the connection.
    // Kept by the text SQLite is given: the order rewrite can change with the
    // data, and a changed text is another statement.
    Statement(sqlite3* db, const std::shared_ptr<DbStatementCache>& cache, const QString& jetSql)
        : m_db(db)
        , m_sql(jetSql) {
        const QString native =
            PreferIndexOrder(m_db, cache->Translated(m_sql), cache->DataVersion(m_db));
        if ((m_stmt = cache->Take(native))) {
            m_cache = cache;
            m_key = native;
            return;
        }
        prepare(native);
        if (cache->Keep(native, m_stmt)) {
            m_cache = cache;
            m_key = native;
        }
    }
    // A statement in the handlers' dialect, prepared for its caller alone.
    Statement(sqlite3* db, const QString& jetSql)
        : m_db(db)
        , m_sql(jetSql) {
        prepare(PreferIndexOrder(m_db, TranslateJetSql(m_sql)));
    }
    // For statements this layer writes itself (no dialect to translate),
    // kept on the connection.
    Statement(sqlite3* db, const std::shared_ptr<DbStatementCache>& cache,
              const QByteArray& nativeSql, const QString& shownSql)
        : m_db(db)
        , m_sql(shownSql) {
        // Never the same key as a statement in the handlers' dialect.
        const QString key = QChar(u'\x01') + shownSql;
        if ((m_stmt = cache->Take(key))) {
            m_cache = cache;
            m_key = key;
            return;
        }
        const int rc = sqlite3_prepare_v2(m_db, nativeSql.constData(), int(nativeSql.size()),
                                          &m_stmt, nullptr);
        if (rc != SQLITE_OK)
            throwFromDb(m_db, rc, shownSql);
        if (cache->Keep(key, m_stmt)) {
            m_cache = cache;
            m_key = key;
        }
    }
    ~Statement() {
        if (m_cache)
            m_cache->GiveBack(m_key, m_stmt);
        else
            sqlite3_finalize(m_stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return m_stmt; }
    const QString& sql() const { return m_sql; }

    void bind(int index, const Variant& v) {
        int rc = SQLITE_OK;
        switch (v.type()) {
        case Variant::Type::Empty:
        case Variant::Type::Null:
            rc = sqlite3_bind_null(m_stmt, index);
            break;
        case Variant::Type::Boolean:
            rc = sqlite3_bind_int(m_stmt, index, v.rawBool() ? 1 : 0);
            break;
        case Variant::Type::Long:
            rc = sqlite3_bind_int64(m_stmt, index, v.rawLong());
            break;
        case Variant::Type::Double:
            rc = sqlite3_bind_double(m_stmt, index, v.rawDouble());
            break;
        case Variant::Type::Currency:
            rc = sqlite3_bind_double(m_stmt, index,
                                     double(v.rawCurrency().raw()) / double(Currency::Scale));
            break;
        case Variant::Type::Date: {
            const QByteArray text = DateToDbText(v.rawDate());
            if (text.isEmpty())
                throw DbError(SQLITE_MISMATCH,
                              QStringLiteral("Parameter %1 is not a valid date.").arg(index),
                              m_sql);
            rc = sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        case Variant::Type::String: {
            const QByteArray text = v.rawString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            throwFromDb(m_db, rc, m_sql);
    }

    void bindAll(const QList<Variant>& params) {
        const int expected = sqlite3_bind_parameter_count(m_stmt);
        if (expected != params.size())
            throw DbError(SQLITE_RANGE,
                          QStringLiteral("The statement has %1 parameter(s) but %2 were given.")
                              .arg(expected)
                              .arg(params.size()),
                          m_sql);
        for (int i = 0; i < expected; ++i)
            bind(i + 1, params[i]);
    }

    // SQLITE_ROW or SQLITE_DONE; anything else throws.
    int step() {
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throwFromDb(m_db, rc, m_sql);
        return rc;
    }

    // The columns the statement names; call after its first step, when a
    // kept statement that SQLite prepared anew names its new columns.
    std::shared_ptr<const DbColumnSet> columns() const {
        if (m_cache)
            return m_cache->Columns(m_key, m_stmt);
        auto columns = std::make_shared<DbColumnSet>();
        columns->read(m_stmt);
        return columns;
    }

private:
    void prepare(const QString& native) {
        const QByteArray text = native.toUtf8();
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_stmt, &tail);
        if (rc != SQLITE_OK)
            throwFromDb(m_db, rc, m_sql);
        if (!m_stmt)
            throw DbError(SQLITE_MISUSE, QStringLiteral("The statement is empty."), m_sql);
        // One statement per call: anything but blanks and ";" after it is refused,
        // so text pasted into a statement can never start a second one.
        for (const char* p = tail; p && *p; ++p)
            if (*p != ';' && !std::strchr(" \t\r\n", *p)) {
                sqlite3_finalize(m_stmt);
                m_stmt = nullptr;
                throw DbError(SQLITE_MISUSE,
                              QStringLiteral("Only one statement can be run at a time."), m_sql);
            }
    }

    sqlite3* m_db;
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
    std::shared_ptr<DbStatementCache> m_cache; // set while the statement is borrowed
    QString m_key;
};

// One stored value as the column's declared type makes it.
Variant readCell(sqlite3_stmt* stmt, int column, DbColumnKind kind) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return Variant::Null();
    case SQLITE_INTEGER: {
        const sqlite3_int64 n = sqlite3_column_int64(stmt, column);
        switch (kind) {
        case DbColumnKind::Double:
            return Variant(double(n));
        case DbColumnKind::Currency:
            return Variant(Currency::fromWhole(n));
        case DbColumnKind::Boolean:
            return Variant(n != 0);
        case DbColumnKind::String:
            return Variant(QString::number(n));
        default:
            return Variant(static_cast<long long>(n));
        }
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(stmt, column);
        switch (kind) {
        case DbColumnKind::Currency:
            return Variant(Currency::fromDouble(d));
        case DbColumnKind::Boolean:
            return Variant(d != 0);
        case DbColumnKind::String:
            return Variant(QString::number(d, 'g', 15));
        default:
            return Variant(d);
        }
    }
    default: { // text, or a blob read as text
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int length = sqlite3_column_bytes(stmt, column);
        if (kind == DbColumnKind::Date) {
            QDateTime date;
            if (DbTextToDate(text, length, &date))
                return Variant(date);
        }
        return Variant(QString::fromUtf8(text, length));
    }
    }
}

QString quoteName(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString stripBrackets(QString name) {
    name = name.trimmed();
    if (name.size() >= 2 && ((name.front() == u'[' && name.back() == u']') ||
                             (name.front() == u'"' && name.back() == u'"')))
        name = name.mid(1, name.size() - 2);
    return name;
}

} // namespace

DbError::DbError(int code, const QString& message, const QString& sql)
    : std::runtime_error(message.toStdString())
    , m_code(code)
    , m_message(message)
    , m_sql(sql) {}

ForeignLogError::ForeignLogError(const QString& message, const QString& logFile)
    : DbError(SQLITE_CANTOPEN, message)
    , m_logFile(logFile) {}

DbColumnKind DbColumnKindOf(const char* declaredType) {
    if (!declaredType)
        return DbColumnKind::Untyped;
    QString type = QString::fromLatin1(declaredType).trimmed().toUpper();
    const qsizetype paren = type.indexOf(u'(');
    if (paren >= 0)
        type = type.left(paren).trimmed();
    static const struct {
        const char* name;
        DbColumnKind kind;
    } kinds[] = {
        {"INTEGER", DbColumnKind::Long},      {"INT", DbColumnKind::Long},
        {"LONG", DbColumnKind::Long},         {"REAL", DbColumnKind::Double},
        {"DOUBLE", DbColumnKind::Double},     {"FLOAT", DbColumnKind::Double},
        {"CURRENCY", DbColumnKind::Currency}, {"YESNO", DbColumnKind::Boolean},
        {"DATETIME", DbColumnKind::Date},     {"TEXT", DbColumnKind::String},
        {"VARCHAR", DbColumnKind::String},    {"MEMO", DbColumnKind::String},
    };
    for (const auto& k : kinds)
        if (type == QLatin1String(k.name))
            return k.kind;
    return DbColumnKind::Untyped;
}

// ---------------------------------------------------------------- Recordset

// Cells row after row, in blocks of rows so that reading a large query never
// copies what it has already read to grow. The blocks grow from 16 rows to
// 1024 (then stay at 1024), so that the many one-row queries take little room.
struct Recordset::Rows {
    static constexpr long kFirstBlockRows = 16;
    static constexpr long kBlockRows = 1024;
    static constexpr int kGrowingBlocks = 7; // 16, 32, ..., 1024 rows
    static constexpr long kGrowingRows = kFirstBlockRows * ((1L << kGrowingBlocks) - 1);
    size_t columns = 0;
    std::vector<std::vector<Variant>> blocks;

    // The block that holds `row`, and the row's place in it.
    static std::pair<size_t, long> place(long row) {
        if (row < kGrowingRows) {
            const int block = int(std::bit_width(quint64(row / kFirstBlockRows + 1))) - 1;
            return {size_t(block), row - kFirstBlockRows * ((1L << block) - 1)};
        }
        const long beyond = row - kGrowingRows;
        return {size_t(kGrowingBlocks + beyond / kBlockRows), beyond % kBlockRows};
    }

    std::vector<Variant>& blockForNewRow(long row) {
        const auto [block, offset] = place(row);
        if (offset == 0) {
            const long capacity =
                block < size_t(kGrowingBlocks) ? kFirstBlockRows << block : kBlockRows;
            blocks.emplace_back();
            blocks.back().reserve(size_t(capacity) * columns);
        }
        return blocks.back();
    }
    const Variant& at(long row, int column) const {
        const auto [block, offset] = place(row);
        return blocks[block][size_t(offset) * columns + size_t(column)];
    }
};

void Recordset::load() {
    Statement stmt(m_connection->requireOpen(), m_connection->m_statements, m_sql);
    stmt.bindAll(m_params);
    sqlite3_stmt* st = stmt.get();

    // The columns are read after the first step: a kept statement that SQLite
    // prepares again for a changed schema names its new columns only then.
    int rc = stmt.step();
    std::shared_ptr<const DbColumnSet> columns = stmt.columns();
    const int columnCount = int(columns->names.size());

    auto rows = std::make_shared<Rows>();
    rows->columns = size_t(columnCount);
    long count = 0;
    for (; rc == SQLITE_ROW; rc = stmt.step()) {
        std::vector<Variant>& block = rows->blockForNewRow(count);
        for (int c = 0; c < columnCount; ++c)
            block.push_back(readCell(st, c, columns->kinds[size_t(c)]));
        ++count;
    }
    m_columns = std::move(columns);
    m_rows = std::move(rows);
    m_count = count;
    m_position = 0;
    m_open = true;
}

void Recordset::requireOpen() const {
    if (!m_open)
        throw DbError(SQLITE_MISUSE, kClosedMessage, m_sql);
}

bool Recordset::EOF() const {
    requireOpen();
    return m_position >= m_count;
}

bool Recordset::BOF() const {
    requireOpen();
    return m_position < 0 || m_count == 0;
}

long Recordset::RecordCount() const {
    requireOpen();
    return m_count;
}

long Recordset::AbsolutePosition() const {
    requireOpen();
    return m_position;
}

void Recordset::MoveNext() {
    if (EOF())
        throw DbError(SQLITE_MISUSE, kNoRecordMessage, m_sql);
    ++m_position;
}

void Recordset::MovePrevious() {
    if (BOF())
        throw DbError(SQLITE_MISUSE, kNoRecordMessage, m_sql);
    --m_position;
}

void Recordset::MoveFirst() {
    requireOpen();
    m_position = 0;
}

void Recordset::MoveLast() {
    requireOpen();
    m_position = m_count > 0 ? m_count - 1 : 0;
}

int Recordset::FieldCount() const {
    requireOpen();
    return int(m_columns->names.size());
}

QString Recordset::FieldName(int index) const {
    requireOpen();
    if (index < 0 || index >= m_columns->names.size())
        throw DbError(SQLITE_RANGE,
                      QStringLiteral("There is no field number %1 in the query.").arg(index),
                      m_sql);
    return m_columns->names[index];
}

int Recordset::FieldIndex(const QString& name) const {
    requireOpen();
    return m_columns->find(name);
}

int Recordset::indexOrThrow(const QString& name) const {
    const int index = FieldIndex(name);
    if (index < 0)
        throw FieldNotFound(name, m_sql);
    return index;
}

const Variant& Recordset::cell(int index) const {
    requireOpen();
    if (index < 0 || index >= m_columns->names.size())
        throw DbError(SQLITE_RANGE,
                      QStringLiteral("There is no field number %1 in the query.").arg(index),
                      m_sql);
    if (m_position < 0 || m_position >= m_count)
        throw DbError(SQLITE_MISUSE, kNoRecordMessage, m_sql);
    return m_rows->at(m_position, index);
}

Variant Recordset::Fields(const QString& name) const {
    return cell(indexOrThrow(name));
}

Variant Recordset::Fields(int index) const {
    return cell(index);
}

const Variant& Recordset::Field(int index) const {
    return cell(index);
}

void Recordset::Requery() {
    requireOpen();
    load();
}

void Recordset::Close() {
    requireOpen();
    m_open = false;
    m_rows.reset();
    m_columns.reset();
    m_count = 0;
    m_position = 0;
}

// ----------------------------------------------------------------- DbReader

struct DbReader::Impl {
    Impl(sqlite3* db, const std::shared_ptr<DbStatementCache>& cache, const QString& sql)
        : stmt(db, cache, sql) {}
    Statement stmt;
    std::shared_ptr<const DbColumnSet> columns;
    // From `columns` and `stmt`, at hand for every cell read.
    const DbColumnKind* kinds = nullptr;
    size_t columnCount = 0;
    sqlite3_stmt* st = nullptr;
    bool onRow = false;
    // The first row, stepped to when the reader was opened and not yet read;
    // false also when that step found no row at all.
    bool firstRowWaiting = false;
    bool readOnce = false; // Read has been called
    // A date column's short date of the day read last, for as long as every
    // time of that day reads the same: a list in date order meets each day
    // many times in a row.
    struct ShownDay {
        bool kept = false;
        char day[10] = {};
        quint64 locale = 0;
        QByteArray text;
        bool dayZero = false; // CStr writes that day's dates without it
        bool quote = false;   // the text holds a double quote
    };
    std::vector<ShownDay> shownDays; // by column, made on first use
    // The day of the stored date `text` in column `index`, its text made once
    // per day; null when the text is no stored date or the locale's short
    // date shows a time.
    const ShownDay* shownDay(int index, const char* text, int length);

    // How AppendQuotedUtf8Text writes each column, chosen once by its kind:
    // the usual stored values straight, the rest through quotedText.
    using QuotedWriter = void (*)(const DbReader& reader, int index, ByteAppender& out);
    std::vector<QuotedWriter> quotedWriters;
    const QuotedWriter* writers() {
        if (quotedWriters.empty()) [[unlikely]]
            chooseWriters();
        return quotedWriters.data();
    }
    void chooseWriters();
    static void quotedNumber(const DbReader& reader, int index, ByteAppender& out);
    static void quotedString(const DbReader& reader, int index, ByteAppender& out);
    static void quotedDate(const DbReader& reader, int index, ByteAppender& out);
    static void quotedStored(const DbReader& reader, sqlite3_value* value, int index,
                             ByteAppender& out);
};

DbReader::DbReader() = default;
DbReader::~DbReader() = default;
DbReader::DbReader(DbReader&& other) noexcept = default;
DbReader& DbReader::operator=(DbReader&& other) noexcept = default;

bool DbReader::Read() {
    if (!m_impl)
        return false;
    // The opening step's row comes first; a query that had none is at its end
    // (a step past the end would run the statement again).
    const bool opening = !std::exchange(m_impl->readOnce, true);
    const bool row = opening ? m_impl->firstRowWaiting : m_impl->stmt.step() == SQLITE_ROW;
    if (row) {
        m_impl->onRow = true;
        return true;
    }
    m_impl.reset();
    return false;
}

int DbReader::FieldCount() const {
    if (!m_impl)
        throw DbError(SQLITE_MISUSE, kClosedMessage);
    return int(m_impl->columns->names.size());
}

QString DbReader::FieldName(int index) const {
    if (index < 0 || index >= FieldCount())
        throw DbError(SQLITE_RANGE,
                      QStringLiteral("There is no field number %1 in the query.").arg(index),
                      m_impl->stmt.sql());
    return m_impl->columns->names[index];
}

int DbReader::FieldIndex(const QString& name) const {
    if (!m_impl)
        throw DbError(SQLITE_MISUSE, kClosedMessage);
    return m_impl->columns->find(name);
}

inline void DbReader::requireRow(int index) const {
    // Checked for every cell read: the usual case first, the errors apart.
    if (m_impl && m_impl->onRow && size_t(index) < m_impl->columnCount) [[likely]]
        return;
    failRow(index);
}

void DbReader::failRow(int index) const {
    if (!m_impl)
        throw DbError(SQLITE_MISUSE, kNoRecordMessage);
    if (index < 0 || index >= int(m_impl->columns->kinds.size()))
        throw DbError(SQLITE_RANGE,
                      QStringLiteral("There is no field number %1 in the query.").arg(index),
                      m_impl->stmt.sql());
    // Not on a row: the only case left.
    throw DbError(SQLITE_MISUSE, kNoRecordMessage, m_impl->stmt.sql());
}

bool DbReader::IsNull(int index) const {
    requireRow(index);
    return sqlite3_column_type(m_impl->stmt.get(), index) == SQLITE_NULL;
}

Variant DbReader::Fields(int index) const {
    requireRow(index);
    return readCell(m_impl->stmt.get(), index, m_impl->columns->kinds[size_t(index)]);
}

Variant DbReader::Fields(const QString& name) const {
    const int index = FieldIndex(name);
    if (index < 0)
        throw FieldNotFound(name, m_impl->stmt.sql());
    return Fields(index);
}

qint64 DbReader::Long(int index) const {
    requireRow(index);
    sqlite3_stmt* st = m_impl->st;
    // Fetched once, as in TextAsBytes.
    sqlite3_value* value = sqlite3_column_value(st, index);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(value);
    default:
        return CLng(readCell(st, index, m_impl->columns->kinds[size_t(index)]));
    }
}

QString DbReader::Text(int index) const {
    Digits digits;
    const TextBytes bytes = TextAsBytes(index, digits);
    switch (bytes.kind) {
    case TextBytes::Null:
        return QString();
    case TextBytes::Utf8:
        return QString::fromUtf8(bytes.utf8);
    case TextBytes::Other:
        break;
    }
    // The rest as CStr has it.
    return CStr(readCell(m_impl->stmt.get(), index, m_impl->columns->kinds[size_t(index)]));
}

std::optional<QByteArrayView> DbReader::FieldUtf8(int index) const {
    requireRow(index);
    sqlite3_value* value = sqlite3_column_value(m_impl->st, index);
    if (sqlite3_value_type(value) != SQLITE_TEXT ||
        m_impl->kinds[size_t(index)] == DbColumnKind::Date)
        return std::nullopt;
    // Text first, then its length, as readCell reads it.
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QByteArrayView(text, sqlite3_value_bytes(value));
}

DbReader::TextBytes DbReader::TextAsBytes(int index, Digits& digits) const {
    requireRow(index);
    const DbColumnKind kind = m_impl->kinds[size_t(index)];
    // The cell fetched once and read through its value: the connection has
    // no per-call locking (see Connection::Open), so this is what the
    // sqlite3_column_* calls would do, without repeating the fetch for each.
    sqlite3_value* value = sqlite3_column_value(m_impl->st, index);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return {TextBytes::Null, {}};
    case SQLITE_INTEGER:
        if (kind == DbColumnKind::Long || kind == DbColumnKind::Untyped) {
            const std::to_chars_result end =
                std::to_chars(digits, digits + sizeof digits, sqlite3_value_int64(value));
            return {TextBytes::Utf8, QByteArrayView(digits, end.ptr - digits)};
        }
        break;
    case SQLITE_TEXT:
        if (kind != DbColumnKind::Date) {
            // Never a null pointer, also for empty text: Text is then empty, not null.
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            return {TextBytes::Utf8, QByteArrayView(text, sqlite3_value_bytes(value))};
        }
        break;
    default:
        break;
    }
    return {TextBytes::Other, {}};
}

namespace {

// A cell's text appended to a byte array (one cell at a time, as a list
// collects its texts) or through an appender (a whole export).
void appendBytes(QByteArray& out, QByteArrayView bytes) {
    out.append(bytes);
}
void appendBytes(ByteAppender& out, QByteArrayView bytes) {
    out.Append(bytes);
}
void appendDate(QByteArray& out, const QDate& date, const QTime& time) {
    ByteAppender appender(out);
    AppendDateUtf8(appender, date, time);
}
void appendDate(ByteAppender& out, const QDate& date, const QTime& time) {
    AppendDateUtf8(out, date, time);
}

} // namespace

const DbReader::Impl::ShownDay* DbReader::Impl::shownDay(int index, const char* text, int length) {
    if (shownDays.empty())
        shownDays.resize(columnCount);
    ShownDay& shown = shownDays[size_t(index)];
    const quint64 locale = CurrentLocaleSerial();
    if (shown.kept && shown.locale == locale && DbTextOnDay(text, length, shown.day))
        return &shown;
    QDate day;
    QTime time;
    if (!DbTextToDateParts(text, length, &day, &time))
        return nullptr;
    bool wholeDay = false;
    const QByteArrayView utf8 = ShortDateUtf8(day, time, &wholeDay);
    if (!wholeDay)
        return nullptr;
    std::memcpy(shown.day, text, sizeof shown.day);
    shown.locale = locale;
    shown.text = utf8.toByteArray();
    shown.dayZero = day == QDate(1899, 12, 30);
    shown.quote = shown.text.contains('"');
    shown.kept = true;
    return &shown;
}

DbReader::TextBytes DbReader::ShortDateAsBytes(int index) const {
    requireRow(index);
    sqlite3_value* value = sqlite3_column_value(m_impl->st, index);
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return {TextBytes::Null, {}};
    case SQLITE_TEXT:
        if (m_impl->kinds[size_t(index)] == DbColumnKind::Date) {
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            const int length = sqlite3_value_bytes(value);
            if (const Impl::ShownDay* shown = m_impl->shownDay(index, text, length))
                return {TextBytes::Utf8, shown->text};
            // A short date that shows the time, made for each.
            QDate day;
            QTime time;
            if (!DbTextToDateParts(text, length, &day, &time))
                break;
            return {TextBytes::Utf8, ShortDateUtf8(day, time)};
        }
        break;
    default:
        break;
    }
    return {TextBytes::Other, {}};
}

void DbReader::AppendUtf8Text(int index, QByteArray& out) const {
    appendUtf8Text(index, out);
}

void DbReader::AppendUtf8Text(int index, ByteAppender& out) const {
    appendUtf8Text(index, out);
}

template <typename Out> void DbReader::appendUtf8Text(int index, Out& out) const {
    requireRow(index);
    if (m_impl->kinds[size_t(index)] == DbColumnKind::Date) {
        // A date stored as text, written as Text writes it without a QString
        // or a QDateTime.
        sqlite3_value* value = sqlite3_column_value(m_impl->st, index);
        const int type = sqlite3_value_type(value);
        if (type == SQLITE_NULL)
            return;
        QDate date;
        QTime time;
        if (type == SQLITE_TEXT &&
            DbTextToDateParts(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                              sqlite3_value_bytes(value), &date, &time)) {
            appendDate(out, date, time);
            return;
        }
    }
    Digits digits;
    const TextBytes bytes = TextAsBytes(index, digits);
    if (bytes.kind == TextBytes::Null)
        return;
    if (bytes.kind == TextBytes::Utf8) {
        unsigned char high = 0;
        for (const char c : bytes.utf8)
            high |= static_cast<unsigned char>(c);
        // Other text goes through QString, as Text makes it, which mends
        // bytes that are not UTF-8.
        if (high < 0x80)
            appendBytes(out, bytes.utf8);
        else
            appendBytes(out, QString::fromUtf8(bytes.utf8).toUtf8());
        return;
    }
    appendBytes(out, Text(index).toUtf8());
}

namespace {

// Whether `size` bytes at `text` are ASCII without a double quote: text that
// goes into a CSV field as it is. Eight bytes at a time, without a branch per
// byte.
bool plainAscii(const char* text, qsizetype size) {
    constexpr quint64 kOnes = 0x0101010101010101;
    constexpr quint64 kHighs = 0x8080808080808080;
    constexpr quint64 kQuotes = kOnes * '"';
    // Any byte with its high bit set, or equal to '"' (zero once xored).
    const auto unplain = [](quint64 word) {
        const quint64 x = word ^ kQuotes;
        return (((x - kOnes) & ~x) | word) & kHighs;
    };
    quint64 found = 0;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, text + i, 8);
        found |= unplain(word);
    }
    if (i < size) {
        // The rest padded with spaces, which are plain.
        quint64 word = kOnes * ' ';
        for (qsizetype k = 0; i + k < size; ++k)
            reinterpret_cast<unsigned char*>(&word)[k] = static_cast<unsigned char>(text[i + k]);
        found |= unplain(word);
    }
    return found == 0;
}

constexpr char kEmptyField[] = "\"\"";

} // namespace

// Each column's writer gives the bytes appendQuotedText gives for its usual
// stored values and hands it the rest.
void DbReader::Impl::chooseWriters() {
    quotedWriters.resize(columnCount);
    for (size_t i = 0; i < columnCount; ++i) {
        switch (kinds[i]) {
        case DbColumnKind::Long:
        case DbColumnKind::Untyped:
            quotedWriters[i] = quotedNumber;
            break;
        case DbColumnKind::Date:
            quotedWriters[i] = quotedDate;
            break;
        default:
            quotedWriters[i] = quotedString;
            break;
        }
    }
}

// A cell of a column other than a date's: stored text as its bytes, when
// Text gives them and they need no quote doubled.
void DbReader::Impl::quotedStored(const DbReader& reader, sqlite3_value* value, int index,
                                  ByteAppender& out) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_TEXT: {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const int size = sqlite3_value_bytes(value);
        out.Reserve(size + 2);
        char* at = out.Cursor();
        *at = '"';
        ByteAppender::Copy(at + 1, QByteArrayView(text, size));
        if (plainAscii(at + 1, size)) [[likely]] {
            at[size + 1] = '"';
            out.Advance(size + 2);
            return;
        }
        break;
    }
    case SQLITE_NULL:
        out.Append(kEmptyField);
        return;
    default:
        break;
    }
    reader.appendQuotedText(index, out);
}

// A whole-number or untyped column: whole numbers as their digits.
void DbReader::Impl::quotedNumber(const DbReader& reader, int index, ByteAppender& out) {
    sqlite3_value* value = sqlite3_column_value(reader.m_impl->st, index);
    if (sqlite3_value_type(value) != SQLITE_INTEGER) {
        quotedStored(reader, value, index, out);
        return;
    }
    // A sign and 19 digits at most, between the quotes.
    out.Reserve(22);
    char* at = out.Cursor();
    *at++ = '"';
    at = std::to_chars(at, at + 20, sqlite3_value_int64(value)).ptr;
    *at++ = '"';
    out.Advance(at - out.Cursor());
}

void DbReader::Impl::quotedString(const DbReader& reader, int index, ByteAppender& out) {
    quotedStored(reader, sqlite3_column_value(reader.m_impl->st, index), index, out);
}

// A stored date: its day's text, kept while the day stays, then its time's
// (see AppendDateTimeUtf8).
void DbReader::Impl::quotedDate(const DbReader& reader, int index, ByteAppender& out) {
    Impl& impl = *reader.m_impl;
    sqlite3_value* value = sqlite3_column_value(impl.st, index);
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL) {
        out.Append(kEmptyField);
        return;
    }
    if (type == SQLITE_TEXT) {
        const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const int length = sqlite3_value_bytes(value);
        const ShownDay* day = impl.shownDay(index, text, length);
        if (day && !day->dayZero) {
            // The text is a valid stored date: "YYYY-MM-DD", then " HH:MM" or
            // "THH:MM", then ":SS".
            const auto number = [text](int at) {
                return (text[at] - '0') * 10 + text[at + 1] - '0';
            };
            const int second = length == 10 ? 0
                                            : (number(11) * 60 + number(14)) * 60 +
                                                  (length == 19 ? number(17) : 0);
            out.Reserve(day->text.size() + 1);
            char* at = out.Cursor();
            *at = '"';
            ByteAppender::Copy(at + 1, day->text);
            out.Advance(day->text.size() + 1);
            const qsizetype time = out.Size();
            if (second == 0 || AppendDateTimeUtf8(out, second)) [[likely]] {
                char* end = out.Data() + out.Size();
                if (day->quote || std::find(out.Data() + time, end, '"') != end) [[unlikely]]
                    out.DoubleEvery('"', time - day->text.size());
                out.Append('"');
                return;
            }
            out.Advance(-(day->text.size() + 1));
        }
    }
    reader.appendQuotedText(index, out);
}

// Any cell: its Text's bytes, quoted.
void DbReader::appendQuotedText(int index, ByteAppender& out) const {
    out.Append('"');
    const qsizetype start = out.Size();
    appendUtf8Text(index, out);
    out.DoubleEvery('"', start);
    out.Append('"');
}

void DbReader::AppendQuotedUtf8Text(int index, ByteAppender& out) const {
    requireRow(index);
    m_impl->writers()[index](*this, index, out);
}

void DbReader::AppendQuotedUtf8Row(ByteAppender& out) const {
    requireRow(0);
    const Impl::QuotedWriter* writers = m_impl->writers();
    const int columns = int(m_impl->columnCount);
    writers[0](*this, 0, out);
    for (int i = 1; i < columns; ++i) {
        out.Append(',');
        writers[i](*this, i, out);
    }
}

void DbReader::AppendStoredValue(int index, QByteArray& out) const {
    requireRow(index);
    sqlite3_stmt* st = m_impl->stmt.get();
    const int type = sqlite3_column_type(st, index);
    out.append(char(type));
    const auto appendBytes = [&out](const void* data, size_t size) {
        out.append(static_cast<const char*>(data), qsizetype(size));
    };
    switch (type) {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER: {
        const sqlite3_int64 value = sqlite3_column_int64(st, index);
        appendBytes(&value, sizeof value);
        return;
    }
    case SQLITE_FLOAT: {
        const double value = sqlite3_column_double(st, index);
        appendBytes(&value, sizeof value);
        return;
    }
    default: {
        // The length first, so that the cells after it cannot shift into it.
        const void* data = type == SQLITE_TEXT
                               ? static_cast<const void*>(sqlite3_column_text(st, index))
                               : sqlite3_column_blob(st, index);
        const int length = sqlite3_column_bytes(st, index);
        appendBytes(&length, sizeof length);
        appendBytes(data, size_t(length));
        return;
    }
    }
}

void DbReader::Close() {
    m_impl.reset();
}

// ----------------------------------------------------------- TableRecordset

struct TableRecordset::Schema {
    QString table;
    QVector<QString> names;
    QVector<DbColumnKind> kinds;
};

QString TableRecordset::TableName() const {
    return m_schema ? m_schema->table : QString();
}

int TableRecordset::FieldCount() const {
    if (!m_schema)
        throw DbError(SQLITE_MISUSE, kClosedMessage);
    return int(m_schema->names.size());
}

QString TableRecordset::FieldName(int index) const {
    if (index < 0 || index >= FieldCount())
        throw DbError(SQLITE_RANGE, QStringLiteral("There is no field number %1 in table %2.")
                                        .arg(index)
                                        .arg(m_schema->table));
    return m_schema->names[index];
}

int TableRecordset::indexOrThrow(const QString& name) const {
    if (!m_schema)
        throw DbError(SQLITE_MISUSE, kClosedMessage);
    const int index = findName(m_schema->names, stripBrackets(name));
    if (index < 0)
        throw DbError(SQLITE_MISUSE,
                      QStringLiteral("Table %1 has no field %2.").arg(m_schema->table, name));
    return index;
}

void TableRecordset::AddNew() {
    if (!m_schema)
        throw DbError(SQLITE_MISUSE, kClosedMessage);
    if (m_pending)
        Update();
    m_values = QVector<Variant>(m_schema->names.size(), Variant::Null());
    m_set = QVector<bool>(m_schema->names.size(), false);
    m_pending = true;
}

void TableRecordset::SetField(const QString& name, const Variant& value) {
    const int index = indexOrThrow(name);
    if (!m_pending)
        throw DbError(SQLITE_MISUSE,
                      QStringLiteral("Field %1 of table %2 can only be set on a row begun "
                                     "with AddNew.")
                          .arg(name, m_schema->table));
    Variant stored = Variant::Null();
    if (!value.isNull() && !value.isEmpty()) {
        try {
            switch (m_schema->kinds[index]) {
            case DbColumnKind::Long:
                stored = value.type() == Variant::Type::Long ? value : Variant(value.toLong());
                break;
            case DbColumnKind::Double:
                stored = Variant(value.toDouble());
                break;
            case DbColumnKind::Currency:
                stored = Variant(value.toCurrency());
                break;
            case DbColumnKind::Boolean:
                stored = Variant(value.toBool());
                break;
            case DbColumnKind::Date:
                stored = Variant(value.toDate());
                break;
            case DbColumnKind::String:
                stored = value.type() == Variant::Type::String ? value : Variant(value.toString());
                break;
            case DbColumnKind::Untyped:
                stored = value;
                break;
            }
        } catch (const TypeMismatch& e) {
            throw DbError(SQLITE_MISMATCH,
                          QStringLiteral("The value for field %1 of table %2 does not fit the "
                                         "field's type (%3).")
                              .arg(name, m_schema->table, QString::fromUtf8(e.what())));
        }
    }
    m_values[index] = stored;
    m_set[index] = true;
}

void TableRecordset::Update() {
    if (!m_schema)
        throw DbError(SQLITE_MISUSE, kClosedMessage);
    if (!m_pending)
        throw DbError(SQLITE_MISUSE,
                      QStringLiteral("There is no row begun with AddNew to store in table %1.")
                          .arg(m_schema->table));
    sqlite3* db = m_connection->requireOpen();
    const QString table = quoteName(m_schema->table);

    QStringList columns;
    QStringList marks;
    QList<Variant> values;
    for (int i = 0; i < m_schema->names.size(); ++i) {
        if (!m_set[i])
            continue;
        columns << quoteName(m_schema->names[i]);
        marks << QStringLiteral("?");
        values << m_values[i];
    }
    const QString insert = columns.isEmpty()
                               ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(table, columns.join(u','), marks.join(u','));
    {
        Statement stmt(db, m_connection->m_statements, insert.toUtf8(), insert);
        stmt.bindAll(values);
        stmt.step();
    }
    const sqlite3_int64 rowid = sqlite3_last_insert_rowid(db);

    // Read the stored row back: its autonumber and the defaults the table gave it.
    QStringList all;
    for (const QString& name : m_schema->names)
        all << quoteName(name);
    const QString select =
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(all.join(u','), table);
    Statement stmt(db, m_connection->m_statements, select.toUtf8(), select);
    stmt.bindAll({Variant(static_cast<long long>(rowid))});
    if (stmt.step() == SQLITE_ROW) {
        for (int i = 0; i < m_schema->names.size(); ++i)
            m_values[i] = readCell(stmt.get(), i, m_schema->kinds[i]);
    }
    m_pending = false;
    m_current = true;
}

void TableRecordset::CancelUpdate() {
    m_pending = false;
    m_current = false;
}

Variant TableRecordset::Fields(const QString& name) const {
    const int index = indexOrThrow(name);
    if (!m_pending && !m_current)
        throw DbError(SQLITE_MISUSE, kNoRecordMessage);
    return m_values[index];
}

void TableRecordset::Close() {
    if (!m_schema)
        throw DbError(SQLITE_MISUSE, kClosedMessage);
    if (m_pending && m_set.contains(true))
        throw DbError(SQLITE_MISUSE,
                      QStringLiteral("The row begun with AddNew in table %1 was neither "
                                     "stored with Update nor dropped with CancelUpdate.")
                          .arg(m_schema->table));
    m_schema.reset();
    m_values.clear();
    m_set.clear();
    m_pending = m_current = false;
}

// --------------------------------------------------------------- Connection

namespace {

// How long a statement waits for another copy's write to the file to end.
constexpr int kBusyTimeoutMs = 5000;

// The first column of each row `sql` gives, with `parameter` bound as ?1;
// nothing when the statement fails.
std::optional<QStringList> firstColumn(sqlite3* db, const char* sql, const QString& parameter) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray bound = parameter.toUtf8();
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return std::nullopt;
    }
    if (sqlite3_bind_parameter_count(stmt) > 0)
        sqlite3_bind_text(stmt, 1, bound.constData(), static_cast<int>(bound.size()),
                          SQLITE_TRANSIENT);
    QStringList values;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return values;
}

// The tables of the file, each with its columns, by their lower-case names.
std::optional<Connection::Tables> tablesOf(sqlite3* db) {
    const std::optional<QStringList> names = firstColumn(
        db,
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
        "ESCAPE '\\'",
        QString());
    if (!names)
        return std::nullopt;
    Connection::Tables tables;
    for (const QString& name : *names) {
        const std::optional<QStringList> columns =
            firstColumn(db, "SELECT name FROM pragma_table_info(?1)", name);
        if (!columns)
            return std::nullopt;
        QStringList& lower = tables[name.toLower()];
        for (const QString& column : *columns)
            lower << column.toLower();
    }
    return tables;
}

// Why the file does not fit `required`: a table or a column it lacks, or a
// column of its own (a newer layout's) that every new row must be given a
// value for, which the program's inserts never give. Empty when it fits.
QString misfitOf(sqlite3* db, const Connection::Tables& required) {
    if (required.isEmpty())
        return QString();
    const std::optional<Connection::Tables> present = tablesOf(db);
    if (!present)
        return QStringLiteral("The database lacks its tables");
    for (auto table = required.cbegin(); table != required.cend(); ++table) {
        const auto found = present->constFind(table.key().toLower());
        if (found == present->cend())
            return QStringLiteral("The database lacks the table %1").arg(table.key());
        for (const QString& column : table.value())
            if (!found->contains(column.toLower()))
                return QStringLiteral("The database lacks the column %1.%2")
                    .arg(table.key(), column);
        // NOT NULL without a default, unless it is the row's own number.
        const std::optional<QStringList> needed = firstColumn(
            db,
            "SELECT name FROM pragma_table_info(?1) WHERE \"notnull\" AND dflt_value IS NULL "
            "AND NOT (pk = 1 AND upper(type) = 'INTEGER' AND "
            "(SELECT count(*) FROM pragma_table_info(?1) WHERE pk > 0) = 1)",
            table.key());
        if (!needed)
            return QStringLiteral("The database lacks its tables");
        for (const QString& column : *needed)
            if (!table.value().contains(column, Qt::CaseInsensitive))
                return QStringLiteral("The database's column %1.%2 needs a value the program "
                                      "never writes")
                    .arg(table.key(), column);
    }
    return QString();
}

} // namespace

Connection::~Connection() {
    Close();
}

QString Connection::DataSourcePath(const QString& connectionString) {
    // key=value pairs separated by ";"; a value may stand in quotes.
    const qsizetype n = connectionString.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype equals = connectionString.indexOf(u'=', i);
        if (equals < 0)
            break;
        const QString key = connectionString.mid(i, equals - i).trimmed();
        qsizetype j = equals + 1;
        while (j < n && connectionString[j].isSpace())
            ++j;
        QString value;
        if (j < n && (connectionString[j] == u'"' || connectionString[j] == u'\'')) {
            // Quoted: runs to the next lone quote; a doubled quote stands for one.
            const QChar quote = connectionString[j];
            qsizetype end = j + 1;
            for (; end < n; ++end) {
                if (connectionString[end] != quote)
                    value += connectionString[end];
                else if (end + 1 < n && connectionString[end + 1] == quote)
                    value += connectionString[++end];
                else
                    break;
            }
            const qsizetype semicolon = connectionString.indexOf(u';', end);
            i = semicolon < 0 ? n : semicolon + 1;
        } else {
            const qsizetype semicolon = connectionString.indexOf(u';', j);
            const qsizetype end = semicolon < 0 ? n : semicolon;
            value = connectionString.mid(j, end - j).trimmed();
            i = end + 1;
        }
        if (key.compare(u"Data Source", Qt::CaseInsensitive) == 0) {
            value.replace(u'\\', u'/');
            return value;
        }
    }
    return QString();
}

QString Connection::ConnectionStringValue(const QString& value) {
    const bool plain = !value.contains(u';') && !value.startsWith(u'"') &&
                       !value.startsWith(u'\'') && value.trimmed() == value;
    if (plain)
        return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

Connection::Tables Connection::TablesOfScript(const QString& script) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, nullptr);
    const QString error = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    const std::optional<Tables> tables = rc == SQLITE_OK ? tablesOf(db) : std::nullopt;
    sqlite3_close_v2(db);
    if (!tables)
        throw DbError(rc == SQLITE_OK ? SQLITE_ERROR : rc, error);
    return *tables;
}

namespace {

// Why the file cannot be worked on, read through `db` (a connection that
// changes nothing): not a database, an empty file (it would pass as a new
// database, and it is not the delivered one either), or one that lacks one of
// `required`. Nothing when it may be opened.
std::optional<DbError> refusalOf(sqlite3* db, const Connection::Tables& required) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA page_count", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW && sqlite3_column_int64(check, 0) == 0)
            rc = SQLITE_NOTADB;
        else if (rc == SQLITE_ROW)
            rc = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_NOTADB)
        return DbError(SQLITE_NOTADB, QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB)));
    if (rc != SQLITE_OK)
        return DbError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
    if (const QString misfit = misfitOf(db, required); !misfit.isEmpty())
        return DbError(SQLITE_NOTADB, misfit);
    return std::nullopt;
}

bool missingFile(const QByteArray& name) {
    struct stat info {};
    return ::lstat(name.constData(), &info) != 0 && errno == ENOENT;
}

// SQLite's header of a database file: its first 100 bytes. Bytes 18 and 19
// (the versions that write and read it) are 1 in rollback mode, 2 in the
// write-ahead log's mode.
constexpr int kHeaderBytes = 100;
constexpr QByteArrayView kHeaderMagic("SQLite format 3\0", 16);

bool inMode(const QByteArray& header, char version) {
    return header.size() == kHeaderBytes && header.startsWith(kHeaderMagic) &&
           header[18] == version && header[19] == version;
}

// Whether `now` is `before` switched to the log's mode and nothing else: a
// switch writes the versions, the change counter (bytes 24 to 27), the
// counter's copy and the writing library's version (92 to 99).
bool onlySwitchedToLog(const QByteArray& before, const QByteArray& now) {
    if (!inMode(before, 1) || !inMode(now, 2))
        return false;
    for (int i = 0; i < kHeaderBytes; ++i) {
        const bool switched = i == 18 || i == 19 || (i >= 24 && i < 28) || i >= 92;
        if (!switched && before[i] != now[i])
            return false;
    }
    return true;
}

// Puts the file `database` (as SQLite names it) back as a failed open found
// it: removes the log and its shared memory that the open made beside it
// (`madeLog`, `madeShm`: each missing before; a plain file, the log still
// empty), and when the open switched a file in rollback mode to the log's
// mode and wrote nothing else, writes the header it had (`header`) back. All
// only while SQLite's exclusive lock on the file is had, so that no
// connection anywhere, this process's own included, has the database open to
// use them. The file is opened and locked through SQLite's own file layer: it
// knows the descriptors this process already holds on the file, and closing
// ours never drops their locks (a plain close() of any descriptor would).
void putBack(const QByteArray& database, bool madeLog, bool madeShm, const QByteArray& header) {
    if (!madeLog && !madeShm && !inMode(header, 1))
        return;
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    sqlite3_filename name = sqlite3_create_filename(database.constData(), "", "", 0, nullptr);
    if (!vfs || !name)
        return;
    std::vector<char> space(size_t(vfs->szOsFile));
    auto* file = reinterpret_cast<sqlite3_file*>(space.data());
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_DB;
    const int rc = vfs->xOpen(vfs, name, file, flags, &flags);
    if (rc == SQLITE_OK) {
        const sqlite3_io_methods& io = *file->pMethods;
        if (io.xLock(file, SQLITE_LOCK_SHARED) == SQLITE_OK &&
            io.xLock(file, SQLITE_LOCK_RESERVED) == SQLITE_OK &&
            io.xLock(file, SQLITE_LOCK_EXCLUSIVE) == SQLITE_OK) {
            const auto remove = [](const QByteArray& side, bool made, bool mustBeEmpty) {
                struct stat info {};
                if (made && ::lstat(side.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
                    (!mustBeEmpty || info.st_size == 0))
                    ::unlink(side.constData());
            };
            remove(database + "-wal", madeLog, true);
            remove(database + "-shm", madeShm, false);
            // Without a log (its frames would be lost) and only over the switch.
            QByteArray now(kHeaderBytes, '\0');
            if (missingFile(database + "-wal") &&
                io.xRead(file, now.data(), kHeaderBytes, 0) == SQLITE_OK &&
                onlySwitchedToLog(header, now) &&
                io.xWrite(file, header.constData(), kHeaderBytes, 0) == SQLITE_OK)
                io.xSync(file, SQLITE_SYNC_FULL);
        }
        io.xUnlock(file, SQLITE_LOCK_NONE);
    }
    if (file->pMethods)
        file->pMethods->xClose(file);
    sqlite3_free_filename(name);
}

} // namespace

void Connection::Open(const QString& connectionString, const Tables& required) {
    if (m_db)
        throw DbError(SQLITE_MISUSE,
                      QStringLiteral("Operation is not allowed when the object is open."));
    const QString path = DataSourcePath(connectionString);
    if (path.isEmpty())
        throw DbError(
            SQLITE_CANTOPEN,
            QStringLiteral("The connection string names no Data Source: %1").arg(connectionString));
    const auto fail = [&](const DbError& error) {
        throw DbError(error.code(), error.message() + QStringLiteral(": ") + path);
    };

    // The file is looked at first through a connection that changes nothing
    // on disk (not even by rolling a left journal back, playing a log into the
    // file or making a side file), so that a file that is refused is left as
    // it was found. Only a file that passes is opened for writing.
    QByteArray database; // the file's name as SQLite gives it (its links followed)
    QByteArray header;   // its header on disk, as the look found it
    {
        const UntouchedDatabase look(path);
        if (look.OpenResult() != SQLITE_OK)
            fail(DbError(look.OpenResult(),
                         QString::fromUtf8(look.Handle() ? sqlite3_errmsg(look.Handle())
                                                         : sqlite3_errstr(look.OpenResult()))));
        const std::optional<DbError> refusal = refusalOf(look.Handle(), required);
        database = sqlite3_db_filename(look.Handle(), "main");
        header = look.DiskHeader();
        // SQLite would play any log it finds beside the file into it.
        if (inMode(header, 1) && !missingFile(database + "-wal"))
            throw ForeignLogError(
                QStringLiteral("A log that is not the database's own lies beside it: ") +
                    QString::fromUtf8(database) + QStringLiteral("-wal"),
                QFile::decodeName(database + "-wal"));
        if (refusal)
            fail(*refusal);
    }
    const bool madeLog = missingFile(database + "-wal");
    const bool madeShm = missingFile(database + "-shm");

    sqlite3* db = nullptr;
    // Read-write only: a missing file must fail, never be created empty. A
    // connection is only ever used by the thread that opened it, so SQLite's
    // own per-call locking is left out.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const auto failOpen = [&](const DbError& error) {
        sqlite3_close_v2(db);
        // A disk that is full (or a folder that cannot be written) refuses
        // the log's files half-made, or refuses them after the file was
        // switched to the log's mode.
        putBack(database, madeLog, madeShm, header);
        fail(error);
    };
    if (rc != SQLITE_OK)
        failOpen(DbError(rc, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))));
    // SQLite opens a file it may not write (a read-only medium) for reading
    // only; every save would then fail.
    if (sqlite3_db_readonly(db, "main") != 0)
        failOpen(DbError(SQLITE_READONLY, QString::fromUtf8(sqlite3_errstr(SQLITE_READONLY))));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // The log and its shared memory are made at the first read after the
    // switch to the log's mode, which the read here proves: on a disk with
    // too little room for them, the connection would fail at every step.
    const char* setup = "PRAGMA foreign_keys=OFF; PRAGMA journal_mode=WAL; "
                        "PRAGMA synchronous=FULL; PRAGMA cache_size=-65536; "
                        "PRAGMA mmap_size=268435456; SELECT count(*) FROM sqlite_master;";
    rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        failOpen(DbError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db))));
    try {
        RegisterJetFunctions(db);
        RegisterTextRules(db);
    } catch (const DbError& e) {
        failOpen(e);
    }
    m_db = db;
    m_statements = std::make_shared<DbStatementCache>();
    m_tables.clear();
    m_tablesVersion = -1;
    m_connectionString = connectionString;
    m_fileName = path;
}

namespace {

// Whether writing `bytes` more into the folder of `file` leaves its disk
// ample room: they take at most a small share of what is free, and a safe
// floor stays free after them. A disk whose free room cannot be read has none.
bool leavesAmpleRoom(const QString& file, qint64 bytes) {
    constexpr qint64 kShareOfFree = 20; // at most a twentieth
    constexpr qint64 kFloorBytes = qint64(256) << 20;
    const QStorageInfo disk(QFileInfo(file).absolutePath());
    const qint64 free = disk.isValid() ? disk.bytesAvailable() : -1;
    return free >= 0 && bytes <= free / kShareOfFree && free - bytes >= kFloorBytes;
}

} // namespace

bool Connection::ReserveLogSpace() {
    sqlite3* db = m_db;
    if (!db || !sqlite3_get_autocommit(db))
        return false;
    const auto pragma = [db](const char* sql) -> QByteArray {
        sqlite3_stmt* stmt = nullptr;
        QByteArray value;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return value;
    };
    if (pragma("PRAGMA journal_mode").toLower() != "wal")
        return false;
    const qint64 pageSize = pragma("PRAGMA page_size").toLongLong();
    const qint64 checkpointFrames = pragma("PRAGMA wal_autocheckpoint").toLongLong();
    if (pageSize <= 0 || checkpointFrames <= 0)
        return false;
    // A checkpoint follows the commit that takes the log past its limit, so
    // the last transaction's frames come on top.
    constexpr qint64 kHeaderBytes = 32, kFrameHeaderBytes = 24, kLastTransactionFrames = 64;
    const qint64 length =
        kHeaderBytes + (checkpointFrames + kLastTransactionFrames) * (kFrameHeaderBytes + pageSize);

    // The write lock keeps any other writer off the file while its tail is
    // written. Another copy working on the file is not waited for: the log
    // then simply grows as it would have.
    sqlite3_busy_timeout(db, 0);
    const bool locked = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!locked)
        return false;
    // Ended on every way out. Nothing was changed: ending it writes nothing.
    const struct EndTransaction {
        sqlite3* db;
        ~EndTransaction() { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }
    } end{db};

    sqlite3_file* log = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log ||
        !log->pMethods || log->pMethods->xFileSize(log, &size) != SQLITE_OK)
        return false;
    if (size >= length)
        return true;
    if (!leavesAmpleRoom(m_fileName, length - size))
        return false;
    static const char zeros[64 * 1024] = {};
    for (sqlite3_int64 at = size; at < length; at += sizeof zeros) {
        const int bytes = int(std::min<sqlite3_int64>(sizeof zeros, length - at));
        if (log->pMethods->xWrite(log, zeros, bytes, at) != SQLITE_OK)
            return false;
    }
    // Synced now, or the first commit would wait for these pages.
    return log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK;
}

namespace {

// A descriptor of ours, closed when it goes.
class OwnDescriptor {
public:
    explicit OwnDescriptor(int fd = -1)
        : m_fd(fd) {}
    ~OwnDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OwnDescriptor(const OwnDescriptor&) = delete;
    OwnDescriptor& operator=(const OwnDescriptor&) = delete;
    void Reset(int fd) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// A file as the kernel knows it: the disk and the file's number on it.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const struct stat& info) {
    return {info.st_dev, info.st_ino};
}

// Where the name `name` in the folder open as `folder` lands as the kernel
// resolves it, whether or not the file exists: the folder it is in (by device
// and inode, so that a linked folder, a "sublink/.." or a bind mount reach the
// same one) and its name there, with the symbolic links of the name itself
// followed, each from the folder that holds it; and the file there, when there
// is one. Nothing when the name cannot land anywhere (a folder that cannot be
// reached, a loop of links). Only folders are opened on the way, and only as
// paths: no file's descriptor is made.
struct Landing {
    FileIdentity folder;
    QByteArray name;
    std::optional<FileIdentity> file;
};

std::optional<Landing> landingAt(int folder, QByteArray name) {
    OwnDescriptor reached;
    int current = folder;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (name.isEmpty())
            return std::nullopt;
        if (::fstatat(current, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISLNK(info.st_mode))
            break;
        if (links == 40) // the kernel's own limit
            return std::nullopt;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t length =
            ::readlinkat(current, name.constData(), target.data(), size_t(target.size()));
        if (length <= 0 || length >= target.size())
            return std::nullopt;
        target.truncate(length);
        const qsizetype slash = target.lastIndexOf('/');
        name = target.mid(slash + 1);
        if (slash >= 0) {
            // A link's relative target starts from the folder the link is in.
            const QByteArray where = slash == 0 ? QByteArray("/") : target.left(slash);
            reached.Reset(::openat(current, where.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (reached.Get() < 0)
                return std::nullopt;
            current = reached.Get();
        }
    }
    struct stat info {};
    if (::fstat(current, &info) != 0)
        return std::nullopt;
    Landing landing;
    landing.folder = identityOf(info);
    landing.name = name;
    if (::fstatat(current, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        landing.file = identityOf(info);
    return landing;
}

// The folder a path's text names, opened as a path only, and its last name.
std::pair<int, QByteArray> openFolderOf(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    const qsizetype slash = bytes.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : bytes.left(qMax<qsizetype>(slash, 1));
    return {::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC), bytes.mid(slash + 1)};
}

std::optional<Landing> landingOf(const QString& path) {
    const auto [fd, name] = openFolderOf(path);
    const OwnDescriptor folder(fd);
    if (folder.Get() < 0)
        return std::nullopt;
    return landingAt(folder.Get(), name);
}

} // namespace

bool Connection::OwnsFile(const QString& path) const {
    if (!m_db || path.isEmpty())
        return false;
    const auto [fd, name] = openFolderOf(path);
    const OwnDescriptor folder(fd);
    return folder.Get() >= 0 && OwnsFileAt(folder.Get(), name);
}

bool Connection::OwnsFileAt(int folder, const QByteArray& name) const {
    if (!m_db || m_fileName.isEmpty() || name.isEmpty())
        return false;
    const std::optional<Landing> chosen = landingAt(folder, name);
    // SQLite names the side files after the database's name with its links
    // followed, so they land where the database itself lands.
    const std::optional<Landing> database = landingOf(m_fileName);
    // The files the name gives: where it lands, and the file as the kernel
    // follows it too (a descriptor's own link in /proc, a path rather than a
    // name, gives the very file it holds).
    std::vector<FileIdentity> files;
    if (chosen && chosen->file)
        files.push_back(*chosen->file);
    struct stat followed {};
    if (::fstatat(folder, name.constData(), &followed, 0) == 0)
        files.push_back(identityOf(followed));
    for (const char* side : {"", "-wal", "-shm", "-journal"}) {
        struct stat info {};
        if (!files.empty() &&
            ::stat(QFile::encodeName(m_fileName + QLatin1String(side)).constData(), &info) == 0 &&
            std::find(files.begin(), files.end(), identityOf(info)) != files.end())
            return true;
        if (database && chosen && chosen->folder == database->folder &&
            chosen->name == database->name + side)
            return true;
    }
    return false;
}

void Connection::Close() {
    if (!m_db)
        return;
    ForgetIndexOrders(m_db);
    // Kept statements still lent (an open reader) are finalized when they
    // come back; until then SQLite keeps the file open for them.
    m_statements->Clear();
    m_statements.reset();
    m_tables.clear();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

sqlite3* Connection::requireOpen() const {
    if (!m_db)
        throw DbError(SQLITE_MISUSE, kClosedMessage);
    return m_db;
}

long Connection::Execute(const QString& sql, const QList<Variant>& params) {
    sqlite3* db = requireOpen();
    Statement stmt(db, m_statements, sql);
    stmt.bindAll(params);
    while (stmt.step() == SQLITE_ROW) {
    }
    return sqlite3_stmt_readonly(stmt.get()) ? -1 : sqlite3_changes(db);
}

Recordset Connection::OpenRecordset(const QString& sql, const QList<Variant>& params) {
    Recordset rs;
    rs.m_connection = this;
    rs.m_sql = sql;
    rs.m_params = params;
    rs.load();
    return rs;
}

DbReader Connection::OpenReader(const QString& sql, const QList<Variant>& params) {
    sqlite3* db = requireOpen();
    auto impl = std::make_unique<DbReader::Impl>(db, m_statements, sql);
    impl->stmt.bindAll(params);
    // Stepped once before the columns are read, as a recordset is: a kept
    // statement that SQLite prepares again for a changed schema names its new
    // columns only then. The row waits for the first Read.
    impl->firstRowWaiting = impl->stmt.step() == SQLITE_ROW;
    impl->columns = impl->stmt.columns();
    impl->kinds = impl->columns->kinds.data();
    impl->columnCount = impl->columns->kinds.size();
    impl->st = impl->stmt.get();
    DbReader reader;
    reader.m_impl = std::move(impl);
    return reader;
}

TableRecordset Connection::OpenTable(const QString& table) {
    TableRecordset rs;
    rs.m_connection = this;
    rs.m_schema = tableSchema(table);
    return rs;
}

// A table's columns are read once per connection and again only after the
// file's schema has changed (by any connection).
std::shared_ptr<const TableRecordset::Schema> Connection::tableSchema(const QString& table) {
    sqlite3* db = requireOpen();
    const QString name = stripBrackets(table);
    const QString versionSql = QStringLiteral("PRAGMA schema_version");
    qint64 version = 0;
    {
        Statement stmt(db, m_statements, versionSql.toUtf8(), versionSql);
        if (stmt.step() == SQLITE_ROW)
            version = sqlite3_column_int64(stmt.get(), 0);
    }
    if (version != m_tablesVersion) {
        m_tables.clear();
        m_tablesVersion = version;
    }
    const QString key = name.toLower();
    if (const auto known = m_tables.constFind(key); known != m_tables.cend())
        return *known;

    const QString sql = QStringLiteral("SELECT name, type FROM pragma_table_info(?)");
    Statement stmt(db, m_statements, sql.toUtf8(), sql);
    stmt.bindAll({Variant(name)});
    auto schema = std::make_shared<TableRecordset::Schema>();
    schema->table = name;
    while (stmt.step() == SQLITE_ROW) {
        schema->names.append(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0))));
        schema->kinds.append(
            DbColumnKindOf(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1))));
    }
    if (schema->names.isEmpty())
        throw DbError(SQLITE_ERROR,
                      QStringLiteral("There is no table %1 in the database.").arg(table));
    m_tables.insert(key, schema);
    return schema;
}

qint64 Connection::LastInsertId() const {
    return sqlite3_last_insert_rowid(requireOpen());
}

// Both are kept statements: every change of the program runs them.
void Connection::BeginTrans() {
    Statement(requireOpen(), m_statements, QByteArrayLiteral("BEGIN IMMEDIATE"),
              QStringLiteral("BEGIN IMMEDIATE"))
        .step();
}

void Connection::CommitTrans() {
    Statement(requireOpen(), m_statements, QByteArrayLiteral("COMMIT"), QStringLiteral("COMMIT"))
        .step();
}

void Connection::RollbackTrans() {
    sqlite3* db = requireOpen();
    const int rc = sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throwFromDb(db, rc, QStringLiteral("ROLLBACK"));
}

bool Connection::InTransaction() const {
    return sqlite3_get_autocommit(requireOpen()) == 0;
}

// ------------------------------------------------------------ DbCommand

struct DbCommand::Impl {
    Impl(sqlite3* db, const QString& sql)
        : db(db)
        , stmt(db, sql) {}
    // Ready for a new run, whatever the last one left behind.
    void rebind(const QList<Variant>& params) {
        sqlite3_reset(stmt.get());
        sqlite3_clear_bindings(stmt.get());
        stmt.bindAll(params);
    }
    sqlite3* db;
    Statement stmt;
};

DbCommand::DbCommand(Connection& connection, const QString& sql)
    : m_impl(std::make_unique<Impl>(connection.requireOpen(), sql)) {}
DbCommand::~DbCommand() = default;
DbCommand::DbCommand(DbCommand&& other) noexcept = default;
DbCommand& DbCommand::operator=(DbCommand&& other) noexcept = default;

long DbCommand::Execute(const QList<Variant>& params) {
    m_impl->rebind(params);
    while (m_impl->stmt.step() == SQLITE_ROW) {
    }
    const long changed =
        sqlite3_stmt_readonly(m_impl->stmt.get()) ? -1 : sqlite3_changes(m_impl->db);
    sqlite3_reset(m_impl->stmt.get());
    return changed;
}

std::optional<qint64> DbCommand::FirstLong(const QList<Variant>& params) {
    m_impl->rebind(params);
    std::optional<qint64> first;
    sqlite3_stmt* st = m_impl->stmt.get();
    if (m_impl->stmt.step() == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
        first = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    return first;
}

// ------------------------------------------------------------ DbTransaction

DbTransaction::DbTransaction(Connection& connection)
    : m_connection(connection) {
    m_connection.BeginTrans();
}

DbTransaction::~DbTransaction() {
    if (m_done)
        return;
    try {
        if (m_connection.IsOpen() && m_connection.InTransaction())
            m_connection.RollbackTrans();
    } catch (...) {
        // A destructor must not throw; the transaction ends with the connection anyway.
    }
}

void DbTransaction::Commit() {
    m_connection.CommitTrans();
    m_done = true;
}
