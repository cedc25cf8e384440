/*
 * Saves, counts and deletes item groups, each a group row plus one itemgroup_item row per listed
 * member. A new group goes through AddRecord with a callback that writes its members under the new
 * id. An existing group is renamed and its membership rows replaced, all between one DbTransaction
 * and its Commit.
 */
#include "ItemGroupStore.h"

#include "ConfigStore.h"
#include "platform/core/Database.h"
#include "shared/core/Globals.h"
#include "shared/core/TextLimits.h"

namespace {

const QString kGroupTable = QStringLiteral("[itemgroup]");

// Inside the caller's transaction.
void WriteMembers(Connection& db, qint64 groupId, const QList<qint64>& members) {
    // Nothing here removes duplicates, so an id listed twice gives two rows.
    for (const qint64 item : members)
        db.Execute(QStringLiteral("INSERT INTO itemgroup_item (itemgroupid, ItemID) VALUES (?, ?)"),
                   {Variant(groupId), Variant(item)});
}

} // namespace

qint64 SaveItemGroup(const ItemGroupRecord& group) {
    if (group.id == -1)
        return AddRecord(kGroupTable, group.name, {},
                         [&group](qint64 id) { WriteMembers(DbConnection(), id, group.members); });

    Connection& db = DbConnection();
    CheckTextLimits(db, QStringLiteral("itemgroup"),
                    {{QStringLiteral("name"), QStringLiteral("Name"), group.name}});
    DbTransaction transaction(db);
    const QList<Variant> id = {Variant(group.id)};
    // The old rows are deleted before the new ones are written, so the final set is exactly
    // group.members; all of it runs before Commit, so a failed insert does not leave the group
    // emptied.
    db.Execute(QStringLiteral("DELETE FROM itemgroup_item WHERE itemgroupid = ?"), id);
    db.Execute(QStringLiteral("UPDATE itemgroup SET name = ? WHERE id = ?"),
               {Variant(group.name), Variant(group.id)});
    WriteMembers(db, group.id, group.members);
    transaction.Commit();
    return group.id;
}

qint64 ItemGroupMemberCount(qint64 groupId) {
    return CountRecordUses(
        QStringLiteral("SELECT count(*) FROM itemgroup_item WHERE itemgroupid = ?"), groupId);
}

void DeleteItemGroup(qint64 groupId) {
    DeleteRecord({QStringLiteral("DELETE FROM itemgroup WHERE id = ?")}, groupId);
}
