#pragma once

#include "platform/core/ByteAppender.h"
#include "platform/core/Variant.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

// The recordset keeps the old end-of-file test's name, EOF(), which the C
// library's EOF macro would swallow. <cstdio> is included first so that it
// cannot define the macro again later in a file that includes this header;
// code that needs the C value there uses std::char_traits<char>::eof().
#undef EOF

struct sqlite3;
class DbStatementCache;
struct DbColumnSet;

// A failed database operation. code() is the SQLite (extended) result code;
// mistakes in the use of this layer (unknown field, no current record, a
// closed recordset, a malformed date literal) carry SQLITE_MISUSE or
// SQLITE_ERROR. message() is readable as it stands; sql() names the statement
// when there was one.
class DbError : public std::runtime_error {
public:
    DbError(int code, const QString& message, const QString& sql = QString());
    int code() const { return m_code; }
    QString message() const { return m_message; }
    QString sql() const { return m_sql; }

private:
    int m_code;
    QString m_message;
    QString m_sql;
};

// Connection::Open's refusal of a file in rollback mode (a restored backup,
// the delivered file) that has a write-ahead log beside it. The program never
// leaves a log beside such a file, so the log is another file's: SQLite would
// play it in and damage this one. LogFile() names it as SQLite would open it.
class ForeignLogError : public DbError {
public:
    ForeignLogError(const QString& message, const QString& logFile);
    QString LogFile() const { return m_logFile; }

private:
    QString m_logFile;
};

class Connection;

// How a column's declared type turns stored values into Variants.
enum class DbColumnKind { Untyped, Long, Double, Currency, Boolean, Date, String };
DbColumnKind DbColumnKindOf(const char* declaredType);

// The rows of a query, read whole into memory when it is opened, so an open
// recordset never holds a lock on the file. Copies are cheap and independent
// (each has its own current row). A fresh recordset stands on its first row;
// with no rows EOF() and BOF() are both true. Reading a field when there is no
// current row, or of a name the query does not have, throws DbError.
class Recordset {
public:
    Recordset() = default;

    bool IsOpen() const { return m_open; }
    bool EOF() const;
    bool BOF() const;
    long RecordCount() const;
    // The current row, 0-based; -1 before the first row, RecordCount() after the last.
    long AbsolutePosition() const;

    void MoveNext();
    void MovePrevious();
    void MoveFirst();
    void MoveLast();

    int FieldCount() const;
    QString FieldName(int index) const;
    // The column's position, -1 when the query has none of that name. Names
    // compare without case; "table.column" picks a column by its table, for
    // joins whose columns share a name.
    int FieldIndex(const QString& name) const;

    Variant Fields(const QString& name) const;
    Variant Fields(int index) const;
    // The current row's cell without the copy Fields makes, for tight loops.
    const Variant& Field(int index) const;
    Variant operator[](const QString& name) const { return Fields(name); }
    Variant operator[](int index) const { return Fields(index); }

    // Runs the query again with the same parameters and goes to the first row.
    void Requery();
    void Close();

private:
    friend class Connection;
    struct Rows;

    void load();
    void requireOpen() const;
    const Variant& cell(int index) const;
    int indexOrThrow(const QString& name) const;

    Connection* m_connection = nullptr;
    QString m_sql;
    QList<Variant> m_params;
    std::shared_ptr<const DbColumnSet> m_columns;
    std::shared_ptr<const Rows> m_rows;
    long m_count = 0;
    long m_position = 0;
    bool m_open = false;
};

// A query read forward, one row at a time, straight from the database: for
// long lists that are read once from top to bottom (the list panels). Unlike
// a Recordset nothing is copied up front and a value is converted only when
// it is asked for; the statement (and with it a read snapshot) stays open
// until the reader is closed or destroyed, so keep one only while reading.
// Values read as a Recordset would read them. Moves, never copies.
class DbReader {
public:
    DbReader();
    ~DbReader();
    DbReader(DbReader&& other) noexcept;
    DbReader& operator=(DbReader&& other) noexcept;
    DbReader(const DbReader&) = delete;
    DbReader& operator=(const DbReader&) = delete;

    bool IsOpen() const { return m_impl != nullptr; }
    // Steps to the next row: false (and closed) after the last one. The
    // reader stands before its first row when it is opened.
    bool Read();

    int FieldCount() const;
    QString FieldName(int index) const;
    // The same rules as Recordset::FieldIndex; -1 when the query has none.
    int FieldIndex(const QString& name) const;

    // The current row's cells. Reading with no current row (before the first
    // Read, after the last) or a column the query does not have throws DbError.
    bool IsNull(int index) const;
    Variant Fields(int index) const;
    Variant Fields(const QString& name) const;
    // A whole-number cell without a Variant (Null reads as 0); other stored
    // values go through CLng.
    qint64 Long(int index) const;
    // The cell as display text: empty for Null, else CStr of the value, the
    // text a list shows for it.
    QString Text(int index) const;
    // Appends Text(index) in UTF-8 to `out`: the same bytes as
    // Text(index).toUtf8(), taken straight from the statement, without a
    // QString, for whole numbers, text of ASCII only and dates.
    void AppendUtf8Text(int index, QByteArray& out) const;
    void AppendUtf8Text(int index, ByteAppender& out) const;
    // The same bytes as a CSV field: between double quotes, each double quote
    // in them doubled. The usual cells (whole numbers, ASCII text, stored
    // dates) go straight in, a date's day and time each made once.
    void AppendQuotedUtf8Text(int index, ByteAppender& out) const;
    // Every cell of the current row so, parted by commas: a CSV line without
    // its end.
    void AppendQuotedUtf8Row(ByteAppender& out) const;
    // Appends the cell's stored value as bytes (its storage class, then the
    // value) that differ whenever two stored values differ: a cheap key for
    // what a row held, to tell later whether it is still the same.
    void AppendStoredValue(int index, QByteArray& out) const;

    // The cell's stored text when Fields(index) reads it as
    // QString::fromUtf8 of those bytes (text, in a column not of dates),
    // valid until the next Read; none for any other cell.
    std::optional<QByteArrayView> FieldUtf8(int index) const;

    // Text(index) as the statement holds it, for a reader that keeps bytes
    // and makes the QString later: Null when the cell is Null (Text gives a
    // null QString); Utf8 when Text gives exactly QString::fromUtf8(utf8)
    // (whole numbers, written into `digits`, and text, its bytes unchecked
    // and valid until the next Read); Other when only Text gives it.
    struct TextBytes {
        enum Kind { Null, Utf8, Other } kind = Other;
        QByteArrayView utf8;
    };
    using Digits = char[24];
    TextBytes TextAsBytes(int index, Digits& digits) const;
    // Format(Fields(index), "Short Date") the same way: Null for Null; Utf8
    // for a date stored as text (its day's text made once, valid until the
    // next call or Read); Other when only Format gives it.
    TextBytes ShortDateAsBytes(int index) const;

    void Close();

private:
    friend class Connection;
    struct Impl;
    void requireRow(int index) const;
    [[noreturn]] void failRow(int index) const;
    template <typename Out> void appendUtf8Text(int index, Out& out) const;
    void appendQuotedText(int index, ByteAppender& out) const;
    std::unique_ptr<Impl> m_impl;
};

// One statement prepared once and run again and again with new parameters,
// for bulk work (an import) where preparing it each time would cost more
// than running it. The SQL dialect and the parameter rules are those of
// Connection::Execute. Keep it no longer than its connection stays open.
class DbCommand {
public:
    DbCommand(Connection& connection, const QString& sql);
    ~DbCommand();
    DbCommand(DbCommand&& other) noexcept;
    DbCommand& operator=(DbCommand&& other) noexcept;
    DbCommand(const DbCommand&) = delete;
    DbCommand& operator=(const DbCommand&) = delete;

    // Runs the statement to its end: the rows it changed, -1 for a query.
    long Execute(const QList<Variant>& params);
    // Runs a query: its first row's first column as a whole number; nothing
    // when it gives no row or that value is Null.
    std::optional<qint64> FirstLong(const QList<Variant>& params);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A whole table opened for inserts: AddNew, SetField by name, Update. After
// Update the fields read back the stored row, so Fields("id") (any case) gives
// the new autonumber. Values are converted to the column's declared type when
// they are set, as the old field assignment did; a value that cannot be
// converted throws DbError at SetField.
class TableRecordset {
public:
    TableRecordset() = default;

    bool IsOpen() const { return m_schema != nullptr; }
    QString TableName() const;
    int FieldCount() const;
    QString FieldName(int index) const;

    // Starts a new row; a row still pending from an earlier AddNew is stored first.
    void AddNew();
    void SetField(const QString& name, const Variant& value);
    // Stores the pending row (INSERT with bound parameters) and reads it back.
    void Update();
    // Drops the pending row without storing it.
    void CancelUpdate();
    bool EditPending() const { return m_pending; }

    // The pending row's value while adding (Null when not set), else the last stored row's.
    Variant Fields(const QString& name) const;
    Variant operator[](const QString& name) const { return Fields(name); }

    void Close();

private:
    friend class Connection;
    struct Schema;

    int indexOrThrow(const QString& name) const;

    Connection* m_connection = nullptr;
    std::shared_ptr<const Schema> m_schema;
    QVector<Variant> m_values;
    QVector<bool> m_set;
    bool m_pending = false;
    bool m_current = false;
};

// The database connection. Open takes the old provider connection string and
// opens its "Data Source" file (a "\" counts as a path separator); it never
// creates a missing file. SQL is written as the handlers always wrote it (Jet
// dialect, see JetSql.h) and translated on the way in; values from users or
// files go in as "?" parameters, never spliced into the text.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The tables a database must hold, by name, each with the columns it
    // must have (names compared without regard to case).
    using Tables = QHash<QString, QStringList>;
    // Throws DbError when the file is missing, unreadable or not a database,
    // when it lacks one of `required` tables or one of its columns, or has a
    // column of its own in one of them that a new row must be given (NOT NULL
    // without a default), ForeignLogError when it is in rollback mode with a
    // log beside it (all found out before anything is written to the file),
    // DbError when it can only be read (a read-only medium) or the disk has no
    // room for the log's files (the file left as it was found, its journal
    // mode included), and when the connection is already open.
    void Open(const QString& connectionString, const Tables& required = {});
    // The tables, with their columns, that the SQL `script` makes on an empty
    // database. Throws DbError when the script fails.
    static Tables TablesOfScript(const QString& script);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    // Writes the write-ahead log's file out to the length it reaches between
    // two checkpoints, so that commits from then on overwrite the file rather
    // than lengthen it: a commit that lengthens the file must sync its new
    // size too, which on a real disk makes a durable write about a third
    // slower. Only the file's unused tail is written, with zeros, which are
    // never read as a frame; SQLite still deletes the file on close. Only
    // where that leaves the disk ample room: at most a twentieth of its free
    // room, with 256 MB still free after it. Best effort: false (and the log
    // left to grow as SQLite grows it) when the disk has less room, or the
    // file is not in that mode, is busy, in a transaction, or cannot be
    // written.
    bool ReserveLogSpace();

    // The file a connection string names, separators made "/"; empty when it names none.
    static QString DataSourcePath(const QString& connectionString);
    // `value` written into a connection string so that it is read back whole:
    // as it is, or between double quotes (a quote inside doubled) when it
    // holds a ";", begins with a quote or begins or ends with a blank.
    static QString ConnectionStringValue(const QString& value);
    QString ConnectionString() const { return m_connectionString; }
    QString FileName() const { return m_fileName; }
    // True when `path` names the open database's file or one of the files
    // SQLite keeps beside it (its write-ahead log, shared memory and
    // journal): the same spelling or another, through a symbolic link, a
    // linked folder or another hard link. Whatever the program writes to a
    // chosen file is refused there.
    bool OwnsFile(const QString& path) const;
    // OwnsFile for the file `name` in the folder open as `folder` (a
    // descriptor, O_PATH will do): the file that folder and name give now,
    // by disk and file number, and where the name lands when it is a link.
    // A writer that opened the folder judges and then writes through that
    // same descriptor, so both reach one file.
    bool OwnsFileAt(int folder, const QByteArray& name) const;
    sqlite3* Handle() const { return m_db; }

    // Runs one statement; returns the rows it changed (-1 for a statement that
    // changes nothing, such as a SELECT).
    long Execute(const QString& sql, const QList<Variant>& params = {});
    Recordset OpenRecordset(const QString& sql, const QList<Variant>& params = {});
    // A forward-only reader over the rows of a query (see DbReader).
    DbReader OpenReader(const QString& sql, const QList<Variant>& params = {});
    // The table may be written bare or in [brackets].
    TableRecordset OpenTable(const QString& table);
    qint64 LastInsertId() const;

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const;

private:
    friend class Recordset;
    friend class TableRecordset;
    friend class DbReader;
    friend class DbCommand;
    sqlite3* requireOpen() const;
    std::shared_ptr<const TableRecordset::Schema> tableSchema(const QString& table);

    sqlite3* m_db = nullptr;
    // Prepared statements kept for the next call of the same text.
    std::shared_ptr<DbStatementCache> m_statements;
    // Tables' columns by lower-case name, valid for one schema version.
    QHash<QString, std::shared_ptr<const TableRecordset::Schema>> m_tables;
    qint64 m_tablesVersion = -1;
    QString m_connectionString;
    QString m_fileName;
};

// Begins a transaction; rolls it back when it goes out of scope uncommitted.
class DbTransaction {
public:
    explicit DbTransaction(Connection& connection);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

    void Commit();

private:
    Connection& m_connection;
    bool m_done = false;
};
