// Saving and deleting item groups without any window: the membership rows
// replaced together with the name, and a failed write changing nothing.

#include "DbFixture.h"
#include "ItemGroupRows.h"

#include "catalogue/core/ItemGroupStore.h"
#include "platform/core/Database.h"
#include "shared/core/Globals.h"

namespace {

// Each test gets the opened database and two fresh items to use as members.
class ItemGroupStore : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
        anchor = Insert("INSERT INTO item (Number, Name) VALUES ('1', 'Anchor')");
        bolt = Insert("INSERT INTO item (Number, Name) VALUES ('2', 'Bolt')");
    }
    QString Name(qint64 group) {
        return Scalar("SELECT Name FROM itemgroup WHERE id = ?", {group}).toString();
    }
    // Refuses any membership row for `item`, after the rows before it were written.
    void RefuseMembership(qint64 item) {
        // The trigger aborts only the membership row for `item`, so rows for other items that were
        // inserted before it remain until the transaction is rolled back.
        DbConnection().Execute(
            QStringLiteral("CREATE TRIGGER refuse_member BEFORE INSERT ON itemgroup_item "
                           "WHEN NEW.ItemID = %1 "
                           "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")
                .arg(item));
    }

    qint64 anchor = 0;
    qint64 bolt = 0;
};

TEST_F(ItemGroupStore, ANewGroupIsStoredAsTypedWithEveryMemberRowDuplicatesIncluded) {
    // The leading and trailing blanks and the quotes must be stored untouched.
    const QString name = QStringLiteral(" Bob's 'kit' ");
    // The record is id, name and members, where -1 means a new group. The duplicate bolt has to
    // give two rows.
    const qint64 id = SaveItemGroup({-1, name, {bolt, anchor, bolt}});
    EXPECT_EQ(Name(id), name);
    // GroupMembers orders by row id, so this checks the order in which the rows were written as
    // well.
    EXPECT_EQ(GroupMembers(id), QList<qint64>({bolt, anchor, bolt}));
    EXPECT_FALSE(DbConnection().InTransaction());
}

TEST_F(ItemGroupStore, ANewGroupWithoutMembersOrNameIsStillAGroup) {
    // Without a name or members a row is still inserted, and its name reads back as empty text.
    const qint64 id = SaveItemGroup({-1, QString(), {}});
    EXPECT_EQ(Rows("SELECT id, Name FROM itemgroup"),
              QList<QStringList>({{QString::number(id), ""}}));
    EXPECT_EQ(ItemGroupMemberCount(id), 0);
}

TEST_F(ItemGroupStore, SavingAnExistingGroupRenamesItAndReplacesOnlyItsMembers) {
    const qint64 kit = InsertItemGroup("Kit", {anchor, bolt});
    const qint64 other = InsertItemGroup("Other", {anchor});
    // Saving an existing group returns the id it already had.
    EXPECT_EQ(SaveItemGroup({kit, "O'Kit", {bolt, bolt}}), kit);
    EXPECT_EQ(Name(kit), "O'Kit");
    EXPECT_EQ(GroupMembers(kit), QList<qint64>({bolt, bolt}));
    EXPECT_EQ(Name(other), "Other");
    EXPECT_EQ(GroupMembers(other), QList<qint64>({anchor}));

    // An empty member list leaves the group with no membership rows at all.
    SaveItemGroup({kit, "O'Kit", {}});
    EXPECT_TRUE(GroupMembers(kit).isEmpty());
}

TEST_F(ItemGroupStore, AWriteThatFailsHalfWayLeavesTheGroupAsItWas) {
    const qint64 kit = InsertItemGroup("Kit", {anchor, bolt});
    // Bolt is the second member in the new list, so the refusal comes after the anchor row has
    // been written.
    RefuseMembership(bolt);

    // The old rows are deleted and the first new one written before the refusal.
    EXPECT_THROW(SaveItemGroup({kit, "Renamed", {anchor, bolt}}), DbError);
    // The name update is undone with the member rows, so the rename and the replacement share one
    // transaction.
    EXPECT_EQ(Name(kit), "Kit");
    EXPECT_EQ(GroupMembers(kit), QList<qint64>({anchor, bolt}));
    EXPECT_FALSE(DbConnection().InTransaction());

    // A new group leaves nothing behind either.
    EXPECT_THROW(SaveItemGroup({-1, "New", {anchor, bolt}}), DbError);
    // Only Kit's group row and its two member rows remain; the new group's row was rolled back.
    EXPECT_EQ(Scalar("SELECT count(*) FROM itemgroup").toLong(), 1);
    EXPECT_EQ(Scalar("SELECT count(*) FROM itemgroup_item").toLong(), 2);
}

TEST_F(ItemGroupStore, TheCountIncludesMembersWhoseItemIsGoneAndDeleteTakesOnlyTheGroupRow) {
    // Item 999 does not exist, yet its membership row is counted, because the count is of rows and
    // not of existing items.
    const qint64 kit = InsertItemGroup("Kit", {anchor, 999});
    const qint64 empty = InsertItemGroup("Empty", {});
    EXPECT_EQ(ItemGroupMemberCount(kit), 2);
    EXPECT_EQ(ItemGroupMemberCount(empty), 0);

    DeleteItemGroup(kit);
    EXPECT_EQ(Rows("SELECT Name FROM itemgroup"), QList<QStringList>({{"Empty"}}));
    // The membership rows of the deleted group are left in place.
    EXPECT_EQ(GroupMembers(kit), QList<qint64>({anchor, 999}));
}

} // namespace
