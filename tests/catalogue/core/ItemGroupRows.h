#pragma once

// Item groups written and read straight through the open connection, as the
// item-group tests set them up and compare them.

#include "platform/core/Database.h"
#include "shared/core/Globals.h"

#include <QList>
#include <QString>
#include <QStringList>

// A group with one membership row per entry of `members`; gives its id.
inline qint64 InsertItemGroup(const QString& name, const QList<qint64>& members = {}) {
    Connection& db = DbConnection();
    db.Execute(QStringLiteral("INSERT INTO itemgroup (Name) VALUES (?)"), {Variant(name)});
    const qint64 id = db.LastInsertId();
    for (const qint64 item : members)
        db.Execute(QStringLiteral("INSERT INTO itemgroup_item (itemgroupid, ItemID) VALUES (?, ?)"),
                   {Variant(id), Variant(item)});
    return id;
}

// The group's member item ids in the order written.
inline QList<qint64> GroupMembers(qint64 group) {
    QList<qint64> ids;
    Recordset rs = DbConnection().OpenRecordset(
        QStringLiteral("SELECT ItemID FROM itemgroup_item WHERE itemgroupid = ? ORDER BY id"),
        {Variant(group)});
    for (; !rs.EOF(); rs.MoveNext())
        ids << rs.Fields(0).toLong();
    return ids;
}
