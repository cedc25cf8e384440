#pragma once

#include "platform/core/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>

// The stored rules of the configuration tables (warehouses, locations and
// their kin), over plain values: the configuration dialogs read their
// controls and ask here. Table and column names come from the program, never
// from the user; every typed value is bound. Each write is one transaction: a
// failure throws (DbError, or another std::exception) with nothing changed.

// One row of a configuration list: its id and its name as typed.
struct NamedRecord {
    qint64 id = 0;
    QString name;
    bool operator==(const NamedRecord& other) const = default;
};

// The rows of `sql`, whose first two columns are the id and the name, in the
// order returned.
QList<NamedRecord> ReadNamedRecords(const QString& sql, const QList<Variant>& params = {});

// The name of row `id` of `table`; nothing when there is no such row.
std::optional<QString> ReadRecordName(const QString& table, qint64 id);

// Gives row `id` of `table` the name as typed; a missing row changes nothing.
void RenameRecord(const QString& table, qint64 id, const QString& name);

// Adds a row named as typed, with the further column values given; gives its id.
// `alsoWrite` makes the rows the new record brings with it (given its id), in
// the same transaction.
using ColumnValues = QList<std::pair<QString, Variant>>;
qint64 AddRecord(const QString& table, const QString& name, const ColumnValues& more = {},
                 const std::function<void(qint64 id)>& alsoWrite = {});

// Adds a row named as typed and, in the same transaction, a row of
// `childTable` named `childName` whose `parentColumn` holds the new row's id;
// gives the new row's id.
qint64 AddRecordWithChild(const QString& table, const QString& name, const QString& childTable,
                          const QString& childName, const QString& parentColumn);

// The single number `countSql` gives with the id bound to its one parameter.
qint64 CountRecordUses(const QString& countSql, qint64 id);

// Runs each statement in order with the id bound to its one parameter.
void DeleteRecord(const QStringList& statements, qint64 id);
