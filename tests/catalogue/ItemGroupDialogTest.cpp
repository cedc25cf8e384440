// The item group dialog on its own: what it loads, the member grid's Add and
// Remove, OK writing the name and members together (or nothing when a write
// fails), Cancel writing nothing, and Add Item with no item to add.

#include "AppFixture.h"
#include "ConfigDialogTestHelpers.h"
#include "GridTestHelpers.h"
#include "StatementCounter.h"
#include "core/ItemGroupRows.h"

#include "catalogue/frmItemGroup.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the item group dialog through a ConfigDialogFixture: tests seed item and itemgroup rows,
// open the dialog, then check what it shows, what Add, Remove, OK and Cancel do to the member
// grid, and what reaches the itemgroup and itemgroup_item tables. The helpers read the grid back
// both by name and by the item id kept as row data. They pick items in the combo box by their
// shown text, and they snapshot both tables so a test can compare them before and after the dialog
// closes. kNoItemSelected is the exact prompt expected when Remove finds no row.
const QString kNoItemSelected =
    QStringLiteral("No item has been selected. Please select an item to remove and try again.");

class ItemGroupDialog : public ConfigDialogFixture<frmItemGroup> {
protected:
    // Inserts the items out of name order (Chain first, with numbers 3, 1, 2), so a box sorted by
    // name (Anchor, Bolt, Chain) can be told apart from one sorted by id or number.
    void AddItems() {
        chain = Insert("INSERT INTO item (Number, Name) VALUES ('3', 'Chain')");
        anchor = Insert("INSERT INTO item (Number, Name) VALUES ('1', 'Anchor')");
        bolt = Insert("INSERT INTO item (Number, Name) VALUES ('2', 'Bolt')");
    }
    frmItemGroup& OpenGroup(qint64 id) { return Open(id); }
    QStringList Names() { return GridColumn(*m_dialog->gItems, 0); }
    // Row 0 is the header, which holds the caption "Name", so ids are read from row 1 onward; a
    // grid with only its header gives an empty list.
    QList<qint64> RowIds() {
        QList<qint64> ids;
        for (int row = 1; row < m_dialog->gItems->Rows(); ++row)
            ids << m_dialog->gItems->RowData(row);
        return ids;
    }
    // Selects the entry whose shown text matches; the assertion fails the test when no entry has
    // that text.
    void Choose(const QString& item) {
        const int index = m_dialog->cboItems->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        m_dialog->cboItems->setListIndex(index);
    }
    // Adding goes through the combo box and the Add button, so a test adds exactly what a user
    // could pick.
    void AddMember(const QString& item) {
        Choose(item);
        m_dialog->cmdAdd->click();
    }
    // The snapshot of every stored group and membership.
    auto Stored() {
        // Both queries order by id, so two snapshots compare equal only if no row was added,
        // removed or changed in either table.
        return std::make_pair(Rows("SELECT id, Name FROM itemgroup ORDER BY id"),
                              Rows("SELECT itemgroupid, ItemID FROM itemgroup_item ORDER BY id"));
    }

    // Ids of the rows AddItems inserts; they stay zero in tests that never call it.
    qint64 anchor = 0;
    qint64 bolt = 0;
    qint64 chain = 0;
};

TEST_F(ItemGroupDialog, AGroupOpensWithItsNameAndTheMembersWhoseItemExists) {
    AddItems();
    // Bolt twice; item 999 no longer exists and is not listed.
    const qint64 kit = InsertItemGroup("Bob's kit", {bolt, 999, chain, bolt});
    frmItemGroup& d = OpenGroup(kit);

    EXPECT_EQ(d.windowTitle(), "Item Group Details");
    EXPECT_EQ(d.txtName->text(), "Bob's kit");
    EXPECT_EQ(QApplication::focusWidget(), d.txtName);
    EXPECT_EQ(d.gItems->TextMatrix(0, 0), "Name");
    EXPECT_EQ(d.gItems->CellAlignment(0, 0), flexAlignCenterTop);
    // The grid keeps the stored order and the duplicate Bolt, and it skips only the member whose
    // item row does not exist; the row ids follow the same rows, and the first member is current.
    EXPECT_EQ(Names(), QStringList({"Bolt", "Chain", "Bolt"}));
    EXPECT_EQ(RowIds(), QList<qint64>({bolt, chain, bolt}));
    EXPECT_EQ(d.gItems->Row(), 1);
    EXPECT_EQ(d.gItems->ColAlignment(0), flexAlignLeftCenter);
    // The box lists the items by name, though they were inserted Chain, Anchor, Bolt, and its
    // first entry is chosen on opening.
    EXPECT_EQ(Entries(*d.cboItems), QStringList({"Anchor", "Bolt", "Chain"}));
    EXPECT_EQ(d.cboItems->Text(), "Anchor");
    EXPECT_FALSE(d.cboItems->isEditable());
}

// New Group and Edit alike list every item in the box by name, in the
// user's order (letter case and accents do not part names), each with its
// id, read by one statement.
TEST_F(ItemGroupDialog, TheItemBoxListsEveryItemByNameWithItsIdFromOneStatement) {
    const qint64 zinc = Insert("INSERT INTO item (Number, Name) VALUES ('4', 'zinc')");
    const qint64 apfel = Insert("INSERT INTO item (Number, Name) VALUES ('2', '\u00c4pfel')");
    const qint64 bolt = Insert("INSERT INTO item (Number, Name) VALUES ('3', 'Bolt')");
    const qint64 apple = Insert("INSERT INTO item (Number, Name) VALUES ('1', 'apple')");
    const qint64 kit = InsertItemGroup("Kit", {bolt});
    // -1 opens the dialog for a new group and kit opens an existing one; the counter is made fresh
    // for each open, so any second read of the list in either path would give 2.
    for (const qint64 group : {qint64(-1), kit}) {
        SCOPED_TRACE(group);
        StatementCounter reads(kListsEveryItem);
        frmItemGroup& d = OpenGroup(group);

        EXPECT_EQ(Entries(*d.cboItems), QStringList({"\u00c4pfel", "apple", "Bolt", "zinc"}));
        QList<qint64> ids;
        for (int i = 0; i < d.cboItems->ListCount(); ++i)
            ids << d.cboItems->ItemData(i);
        EXPECT_EQ(ids, QList<qint64>({apfel, apple, bolt, zinc}));
        EXPECT_EQ(d.cboItems->ListIndex(), 0);
        EXPECT_EQ(reads.Count(), 1);
        // The entry chosen is the one added.
        AddMember("zinc");
        EXPECT_EQ(RowIds().last(), zinc);
    }
}

TEST_F(ItemGroupDialog, ANewGroupOpensEmpty) {
    AddItems();
    InsertItemGroup("Kit", {bolt});
    frmItemGroup& d = OpenGroup(-1);
    EXPECT_EQ(d.txtName->text(), "");
    // One row means only the header; Row 0 means no member is current, even though another group
    // exists in the table.
    EXPECT_EQ(d.gItems->Rows(), 1);
    EXPECT_EQ(d.gItems->Row(), 0);
}

TEST_F(ItemGroupDialog, TabOrderAndHelp) {
    frmItemGroup& d = OpenGroup(-1);
    // Eight Tab presses from the name box pass through every control and land back on it, so the
    // order is a closed cycle.
    EXPECT_EQ(TabOrder(d.txtName, 8), QStringList({"txtName", "cmdAdd", "cboItems", "gItems",
                                                   "cmdRemove", "cmdCancel", "cmdOk", "txtName"}));
    // F1 pressed on the grid is expected to produce exactly one help request for the help file.
    QTest::keyClick(d.gItems, Qt::Key_F1);
    EXPECT_EQ(ShellRequests().Requests(),
              QList<ShellRequest>({{ShellRequest::Kind::Help, HelpFile(), "14"}}));
}

TEST_F(ItemGroupDialog, AddedItemsAreAppendedDuplicatesIncludedAndOkStoresThemAll) {
    AddItems();
    const qint64 kit = InsertItemGroup("Kit", {chain});
    const qint64 other = InsertItemGroup("Other", {anchor});
    struct Case {
        const char* name;
        qint64 group;
        QList<qint64> stored;
    };
    // The new group starts with no members and the existing one with Chain, so the two Bolts are
    // stored after whatever was there; "other" shows that saving touches only its own group's
    // memberships.
    for (const Case& c :
         {Case{"new", -1, {bolt, bolt}}, Case{"existing", kit, {chain, bolt, bolt}}}) {
        SCOPED_TRACE(c.name);
        frmItemGroup& d = OpenGroup(c.group);
        Type(d.txtName, "O'Brien's");
        AddMember("Bolt");
        AddMember("Bolt");
        // The two newest rows are the Bolts, the last row is current, and its cell is left-aligned
        // like the column.
        EXPECT_EQ(Names().mid(Names().size() - 2), QStringList({"Bolt", "Bolt"}));
        EXPECT_EQ(d.gItems->Row(), d.gItems->Rows() - 1);
        EXPECT_EQ(d.gItems->CellAlignment(d.gItems->Rows() - 1, 0), flexAlignLeftCenter);

        QTest::keyClick(d.txtName, Qt::Key_Return); // OK is the default button
        EXPECT_FALSE(d.isVisible());
        // A new group's id exists only after OK, so it is read from the dialog rather than known
        // beforehand.
        const qint64 id = d.GroupId();
        if (c.group != -1) {
            EXPECT_EQ(id, c.group);
        }
        EXPECT_EQ(Scalar("SELECT Name FROM itemgroup WHERE id = ?", {id}).toString(), "O'Brien's");
        EXPECT_EQ(GroupMembers(id), QList<qint64>(c.stored));
    }
    EXPECT_EQ(GroupMembers(other), QList<qint64>({anchor}));
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

TEST_F(ItemGroupDialog, RemoveTakesTheCurrentRowAndSelectsTheLast) {
    AddItems();
    const qint64 kit = InsertItemGroup("Kit", {anchor, bolt, chain});
    frmItemGroup& d = OpenGroup(kit);

    // Row 2 is Bolt; once it is removed, row 2 holds Chain, the last row, and it stays current.
    ClickGridRow(*d.gItems, 2, 0);
    d.cmdRemove->click();
    EXPECT_EQ(Names(), QStringList({"Anchor", "Chain"}));
    EXPECT_EQ(d.gItems->Row(), 2);

    // These two removals empty the grid down to its header, leaving no current row, and no message
    // appears while a row was there to take.
    d.cmdRemove->click();
    d.cmdRemove->click();
    EXPECT_EQ(d.gItems->Rows(), 1);
    EXPECT_EQ(d.gItems->Row(), 0);
    EXPECT_TRUE(Msgs().Log().isEmpty());
    // Remove with nothing left must show one critical box with kNoItemSelected; Expect scripts the
    // OK answer to it.
    Msgs().Expect(kNoItemSelected, vbOK);
    d.cmdRemove->click();
    ExpectOneBox(Msgs(), kNoItemSelected, vbCritical);

    // OK on an empty list deletes every membership of the group but keeps the group row itself.
    d.cmdOk->click();
    EXPECT_TRUE(GroupMembers(kit).isEmpty());
    EXPECT_EQ(Scalar("SELECT count(*) FROM itemgroup WHERE id = ?", {kit}).toLong(), 1);
}

TEST_F(ItemGroupDialog, CancelAndEscWriteNothing) {
    AddItems();
    const qint64 kit = InsertItemGroup("Kit", {anchor, bolt});
    // Both closes run against the same group: false clicks Cancel, and true presses Esc in the
    // name box.
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc);
        const auto before = Stored();
        frmItemGroup& d = OpenGroup(kit);
        Type(d.txtName, "Renamed");
        AddMember("Chain");
        // Row 1 is Anchor, so the grid left before closing is Bolt, Chain, and a rename, an add
        // and a remove are all thrown away together.
        ClickGridRow(*d.gItems, 1, 0);
        d.cmdRemove->click();
        EXPECT_EQ(Names(), QStringList({"Bolt", "Chain"}));
        if (esc)
            QTest::keyClick(d.txtName, Qt::Key_Escape);
        else
            d.cmdCancel->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(Stored(), before);
        // Closing without OK leaves the id the dialog was opened with.
        EXPECT_EQ(d.GroupId(), kit);
    }
    // A new group cancelled leaves no row either.
    const auto before = Stored();
    frmItemGroup& d = OpenGroup(-1);
    AddMember("Chain");
    d.cmdCancel->click();
    EXPECT_EQ(Stored(), before);
    // The new group keeps -1, so no id is handed back for a group that was never written.
    EXPECT_EQ(d.GroupId(), -1);
}

TEST_F(ItemGroupDialog, AnOkThatFailsHalfWayKeepsTheOldMembersAndTheDialogOpen) {
    AddItems();
    const qint64 kit = InsertItemGroup("Kit", {anchor, bolt});
    // The first new membership row is written, the second refused.
    DbConnection().Execute(QStringLiteral("CREATE TRIGGER refuse_chain BEFORE INSERT ON "
                                          "itemgroup_item WHEN NEW.ItemID = %1 "
                                          "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")
                               .arg(chain));
    // The snapshot is taken after the trigger exists, so it holds the group exactly as it was
    // before OK.
    const auto before = Stored();
    frmItemGroup& d = OpenGroup(kit);
    Type(d.txtName, "Renamed");
    AddMember("Chain");
    Msgs().AnswerAllWith(vbOK);

    // OK renames the group and rewrites its members; the refused Chain row ends the save.
    d.cmdOk->click();

    ASSERT_EQ(Msgs().Log().size(), 1);
    const MsgBoxShown& report = Msgs().Log().first();
    EXPECT_TRUE(report.prompt.startsWith("The change could not be saved, so nothing was changed."))
        << report.prompt.toStdString();
    EXPECT_TRUE(report.prompt.contains("the disk is full"));
    EXPECT_EQ(report.icon, vbCritical);
    // After the failed save the dialog stays open, with the grid as the user left it, while the
    // stored name and the Anchor and Bolt memberships stay unchanged and no transaction is left
    // open.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Names(), QStringList({"Anchor", "Bolt", "Chain"}));
    EXPECT_EQ(Stored(), before);
    EXPECT_FALSE(DbConnection().InTransaction());
}

TEST_F(ItemGroupDialog, AddItemWithNoItemsDoesNothing) {
    frmItemGroup& d = OpenGroup(-1);
    // With no items the box is empty, so both Add clicks must leave the grid at its header and
    // show no message.
    EXPECT_EQ(d.cboItems->ListCount(), 0);
    d.cmdAdd->click();
    d.cmdAdd->click();
    EXPECT_EQ(d.gItems->Rows(), 1);
    EXPECT_TRUE(Msgs().Log().isEmpty());

    Type(d.txtName, "Empty");
    // OK still creates the group, with its name and no membership rows.
    d.cmdOk->click();
    EXPECT_EQ(Rows("SELECT Name FROM itemgroup WHERE id = ?", {d.GroupId()}),
              QList<QStringList>({{"Empty"}}));
    EXPECT_EQ(Scalar("SELECT count(*) FROM itemgroup_item").toLong(), 0);
}

} // namespace
