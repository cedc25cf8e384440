#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The stored rules of the item groups, over plain values: the group dialog
// and the group list gather what the user chose and ask here; the questions
// and messages stay with them. Every write is one transaction: a failure
// throws (DbError, or another std::exception) with nothing changed.

// A group as its dialog stores it.
struct ItemGroupRecord {
    qint64 id = -1; // -1 for a new group
    QString name;   // stored as typed, empty allowed
    // The item ids, one membership row each: an item listed twice is a member
    // twice.
    QList<qint64> members;
};

// Writes the group: a new one (id -1) is added and its id read back; an
// existing one is renamed. Its membership rows become exactly `members`,
// the old ones dropped in the same transaction, so a failure leaves the group
// with its old name and members. Gives the group's id.
qint64 SaveItemGroup(const ItemGroupRecord& group);

// The group's membership rows, those whose item no longer exists included; a
// group that has any is not deleted.
qint64 ItemGroupMemberCount(qint64 groupId);

// Deletes the group row (its membership rows are left alone).
void DeleteItemGroup(qint64 groupId);
