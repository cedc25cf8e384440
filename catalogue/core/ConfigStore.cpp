/*
 * Reads and writes the configuration tables for the configuration dialogs. ReadNamedRecords turns
 * a query into id-and-name pairs, and ReadRecordName gives one row's name or nothing. Each write
 * opens a DbTransaction on the shared connection, checks the name against the column's text limit
 * and commits only after every statement has run. InsertNamed is the only insert path, shared by
 * AddRecord and AddRecordWithChild, so both check the name and read back the new id in the same
 * way.
 */
#include "ConfigStore.h"

#include "platform/core/Database.h"
#include "shared/core/Globals.h"
#include "shared/core/SharedProcedures.h"
#include "shared/core/TextLimits.h"

QList<NamedRecord> ReadNamedRecords(const QString& sql, const QList<Variant>& params) {
    QList<NamedRecord> rows;
    Recordset rs = DbConnection().OpenRecordset(sql, params);
    while (!rs.EOF()) {
        // Column 0 is the id, and a Null name becomes text through NullToString.
        rows << NamedRecord{rs.Fields(0).toLong(), NullToString(rs.Fields(1))};
        rs.MoveNext();
    }
    return rows;
}

std::optional<QString> ReadRecordName(const QString& table, qint64 id) {
    Recordset rs = DbConnection().OpenRecordset(
        QStringLiteral("SELECT name FROM ") + table + QStringLiteral(" WHERE id = ?"), {id});
    // A missing row gives nothing, unlike a row whose name is Null, which still gives text.
    if (rs.EOF())
        return std::nullopt;
    return NullToString(rs["name"]);
}

namespace {

// The name dialogs' one box is captioned "Name:".
void CheckName(Connection& db, const QString& table, const QString& name) {
    // The caption "Name" is the one the limit check uses for this box in its messages.
    CheckTextLimits(db, table, {{QStringLiteral("name"), QStringLiteral("Name"), name}});
}

} // namespace

void RenameRecord(const QString& table, qint64 id, const QString& name) {
    Connection& db = DbConnection();
    // The name is checked before the transaction opens, so a name that is too long throws before
    // anything is written.
    CheckName(db, table, name);
    DbTransaction transaction(db);
    db.Execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET name = ? WHERE id = ?"),
               {name, id});
    transaction.Commit();
}

namespace {

// Inserts through a table-wide recordset, inside the caller's transaction.
qint64 InsertNamed(Connection& db, const QString& table, const QString& name,
                   const ColumnValues& more) {
    CheckName(db, table, name);
    TableRecordset rs = db.OpenTable(table);
    rs.AddNew();
    rs.SetField(QStringLiteral("Name"), name);
    for (const auto& [column, value] : more)
        rs.SetField(column, value);
    rs.Update();
    // The new id is read back from the recordset after Update has written the row.
    const qint64 id = rs.Fields(QStringLiteral("ID")).toLong();
    rs.Close();
    return id;
}

} // namespace

qint64 AddRecord(const QString& table, const QString& name, const ColumnValues& more,
                 const std::function<void(qint64 id)>& alsoWrite) {
    Connection& db = DbConnection();
    DbTransaction transaction(db);
    const qint64 id = InsertNamed(db, table, name, more);
    // The rows that come with the new record are written with its id, inside the same transaction,
    // before the commit.
    if (alsoWrite)
        alsoWrite(id);
    transaction.Commit();
    return id;
}

qint64 AddRecordWithChild(const QString& table, const QString& name, const QString& childTable,
                          const QString& childName, const QString& parentColumn) {
    Connection& db = DbConnection();
    DbTransaction transaction(db);
    const qint64 id = InsertNamed(db, table, name, {});
    // The child's parent column receives the id just assigned, and both rows are committed
    // together.
    InsertNamed(db, childTable, childName, {{parentColumn, Variant(id)}});
    transaction.Commit();
    return id;
}

qint64 CountRecordUses(const QString& countSql, qint64 id) {
    Recordset rs = DbConnection().OpenRecordset(countSql, {id});
    // A query that returns no row counts as 0 uses.
    return rs.EOF() ? 0 : rs.Fields(0).toLong();
}

void DeleteRecord(const QStringList& statements, qint64 id) {
    Connection& db = DbConnection();
    DbTransaction transaction(db);
    // The statements run in the order given, so rows that depend on this record can be deleted
    // before the record itself.
    for (const QString& sql : statements)
        db.Execute(sql, {id});
    transaction.Commit();
}
