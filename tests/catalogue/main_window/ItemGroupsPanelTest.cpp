// The item-group list panel in the main window: the list in name order, New,
// View/Edit (button and double-click) and Delete with their guards, texts and
// icons, and the selection after each.

#include "GridTestHelpers.h"
#include "MainWindowFixture.h"
#include "UiTestHelpers.h"
#include "tests/catalogue/core/ItemGroupRows.h"

#include "app/frmMain.h"
#include "catalogue/ItemGroupsPanel.h"
#include "catalogue/frmItemGroup.h"
#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Guard shown by Edit when no group row is current.
const QString kNoGroup = QStringLiteral(
    "No item group has been selected. Select an item group from the list and try again.");
// Guard shown by Delete while the group still has membership rows.
const QString kHasItems =
    QStringLiteral("This Item Group has existing items and cannot be deleted.");

// Fixture for the item-group panel; group names come from grid column 0, the only column the tests
// read.
class ItemGroupsPanelTest : public MainWindowFixture {
protected:
    void StartOnGroups() {
        ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
        m_main->MenuItem(QStringLiteral("mnuInventoryViewItemGroup"))->trigger();
    }
    ItemGroupsPanel& Panel() { return *m_main->picItemGroups; }
    FlexGrid& Grid() { return *Panel().gItemGroups; }
    QStringList Names() { return GridColumn(Grid(), 0); }

    // Opens the database, then inserts the group through the shared row helper along with one
    // membership per id given.
    qint64 AddGroup(const QString& name, const QList<qint64>& members = {}) {
        OpenDatabase();
        return InsertItemGroup(name, members);
    }
    // The same text fills both Number and Name.
    qint64 AddItem(const QString& name) {
        Connection& db = OpenDatabase();
        db.Execute(QStringLiteral("INSERT INTO item (Number, Name) VALUES (?, ?)"),
                   {Variant(name), Variant(name)});
        return db.LastInsertId();
    }
    // Checks one logged box by its position; the assert ends the helper when fewer boxes were
    // shown. The title defaults to "Inventory".
    void ExpectBox(int index, const QString& prompt, int icon, int buttons,
                   const QString& title = QStringLiteral("Inventory")) {
        ASSERT_GT(Msgs().Log().size(), index);
        const MsgBoxShown& box = Msgs().Log().at(index);
        EXPECT_EQ(box.prompt, prompt);
        EXPECT_EQ(box.icon, icon);
        EXPECT_EQ(box.buttons, buttons);
        EXPECT_EQ(box.title, title);
    }
};

// Drives the group dialog: names the group, adds the items and presses OK.
ModalScript::Driver SaveGroup(const QString& name, const QStringList& items = {}) {
    return [name, items](QDialog* dialog) {
        auto* d = qobject_cast<frmItemGroup*>(dialog);
        ASSERT_NE(d, nullptr);
        Type(d->txtName, name);
        for (const QString& item : items) {
            // Each item is picked by its shown text and then added, so naming an item twice adds
            // it twice.
            d->cboItems->setListIndex(d->cboItems->findText(item));
            QTest::mouseClick(d->cmdAdd, Qt::LeftButton);
        }
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
    };
}

} // namespace

// Names sort without regard to case, with the empty name first: "", Alpha, beta, Beta's. A title
// click leaves the Tag empty and keeps both the order and row 3.
TEST_F(ItemGroupsPanelTest, TheListIsInNameOrderAndATitleClickChangesNothing) {
    const qint64 b = AddGroup("beta");
    const qint64 a = AddGroup("Alpha");
    AddGroup("");
    AddGroup("Beta's");
    StartOnGroups();

    EXPECT_FALSE(Panel().isHidden());
    EXPECT_EQ(Grid().TextMatrix(0, 0), "Name");
    EXPECT_EQ(Names(), QStringList({"", "Alpha", "beta", "Beta's"}));
    EXPECT_EQ(Grid().RowData(2), a);
    EXPECT_EQ(Grid().RowData(3), b);
    EXPECT_EQ(Grid().Row(), 1);

    ClickGridRow(Grid(), 3, 0);
    ClickGridTitle(Grid(), 0);
    EXPECT_EQ(Grid().Tag(), "");
    EXPECT_EQ(Names(), QStringList({"", "Alpha", "beta", "Beta's"}));
    EXPECT_EQ(Grid().Row(), 3);
}

// On an empty list, Edit shows its guard once, while Delete and a title double-click show nothing.
TEST_F(ItemGroupsPanelTest, AnEmptyListEditShowsItsGuardAndDeleteDoesNothing) {
    StartOnGroups();
    ASSERT_EQ(Grid().Rows(), 1);
    Msgs().Expect(kNoGroup, vbOK);

    Click(Panel().cmdItemGroupEdit);
    Click(Panel().cmdItemGroupDelete);
    DoubleClick(Grid().horizontalHeader()->viewport(), GridTitleCenter(Grid(), 0));

    ASSERT_EQ(Msgs().Log().size(), 1);
    ExpectBox(0, kNoGroup, vbInformation, vbOKOnly);
    EXPECT_TRUE(Modals().Log().isEmpty());
}

// After the new group is saved, row 1 is selected, not Zed's on row 2; Bolt added twice gives two
// membership rows.
TEST_F(ItemGroupsPanelTest, NewItemGroupSavesTheDialogAndSelectsTheFirstRow) {
    AddItem("Bolt");
    AddGroup("Middle");
    StartOnGroups();
    Modals().OnShow(QStringLiteral("frmItemGroup"), SaveGroup("Zed's", {"Bolt", "Bolt"}));

    Click(Panel().cmdItemGroupNew);

    ASSERT_EQ(Modals().Log(), QStringList({"frmItemGroup"}));
    EXPECT_EQ(Names(), QStringList({"Middle", "Zed's"}));
    EXPECT_EQ(Grid().Row(), 1);
    const qint64 zeds = Scalar("SELECT id FROM itemgroup WHERE name = 'Zed''s'").toLong();
    EXPECT_EQ(Grid().RowData(2), zeds);
    EXPECT_EQ(Count("SELECT count(*) FROM itemgroup_item WHERE itemgroupid = ?", {zeds}), 2);
}

TEST_F(ItemGroupsPanelTest, EditOpensTheCurrentGroupAndKeepsTheRowPosition) {
    const qint64 bolt = AddItem("Bolt");
    AddGroup("A");
    const qint64 b = AddGroup("B", {bolt});
    AddGroup("C");
    StartOnGroups();

    struct Case {
        const char* how;
        QString renameTo;
        QStringList names;
    };
    // Two passes on row 2. The button renames B to D, which moves it last, so row 2 then shows C.
    // The double-click then opens C and cancels. Row 2 stays selected both times.
    for (const Case& c : {Case{"button", "D", {"A", "C", "D"}}, Case{"double-click", "", {}}}) {
        SCOPED_TRACE(c.how);
        ClickGridRow(Grid(), 2, 0);
        const qint64 current = Grid().RowData(2);
        qint32 shown = 0;
        QString loaded;
        Modals().OnShow(QStringLiteral("frmItemGroup"), [&](QDialog* dialog) {
            auto* d = qobject_cast<frmItemGroup*>(dialog);
            ASSERT_NE(d, nullptr);
            // The dialog's group id and its loaded member list show which group it was opened on.
            shown = qint32(d->GroupId());
            loaded = GridColumn(*d->gItems, 0).join(",");
            if (c.renameTo.isEmpty()) {
                QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
            } else {
                Type(d->txtName, c.renameTo);
                QTest::mouseClick(d->cmdOk, Qt::LeftButton);
            }
        });
        if (c.renameTo.isEmpty())
            DoubleClick(Grid().viewport(), GridCellCenter(Grid(), 2, 0));
        else
            Click(Panel().cmdItemGroupEdit);

        EXPECT_EQ(shown, current);
        if (!c.renameTo.isEmpty()) {
            EXPECT_EQ(current, b);
            EXPECT_EQ(loaded, "Bolt");
            // The renamed group moved; row 2 now shows another.
            EXPECT_EQ(Names(), c.names);
        }
        EXPECT_EQ(Grid().Row(), 2);
    }
    EXPECT_EQ(Modals().Log(), QStringList({"frmItemGroup", "frmItemGroup"}));
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

// The guard counts the membership row itself, even though item 999 does not exist.
TEST_F(ItemGroupsPanelTest, AGroupWithMembersIsNotDeleted) {
    // The item is gone, its membership row still counts.
    const qint64 kit = AddGroup("Kit", {999});
    StartOnGroups();
    Msgs().Expect(kHasItems, vbOK);

    Click(Panel().cmdItemGroupDelete);

    ASSERT_EQ(Msgs().Log().size(), 1);
    ExpectBox(0, kHasItems, vbCritical, vbOKOnly, QStringLiteral("Cannot delete Item Group."));
    EXPECT_EQ(Count("SELECT count(*) FROM itemgroup WHERE id = ?", {kit}), 1);
    EXPECT_EQ(Names(), QStringList({"Kit"}));
}

// The first press is answered No and keeps B; the second is answered Yes and deletes it, and row 2
// then shows C.
TEST_F(ItemGroupsPanelTest, DeleteAsksAndDeletesOnYesOnly) {
    AddGroup("A");
    const qint64 b = AddGroup("B");
    AddGroup("C", {AddItem("Bolt")});
    StartOnGroups();
    ClickGridRow(Grid(), 2, 0);

    Msgs().Expect(QStringLiteral("Delete Item Group?"), vbNo);
    Click(Panel().cmdItemGroupDelete);
    ExpectBox(0, QStringLiteral("Delete Item Group?"), vbQuestion, vbYesNo);
    EXPECT_EQ(Count("SELECT count(*) FROM itemgroup WHERE id = ?", {b}), 1);

    Msgs().Expect(QStringLiteral("Delete Item Group?"), vbYes);
    Click(Panel().cmdItemGroupDelete);
    EXPECT_EQ(Count("SELECT count(*) FROM itemgroup WHERE id = ?", {b}), 0);
    EXPECT_EQ(Names(), QStringList({"A", "C"}));
    EXPECT_EQ(Grid().Row(), 2);
}
