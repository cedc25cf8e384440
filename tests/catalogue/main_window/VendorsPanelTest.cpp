/*
 * Drives the main window's vendor panel through menu actions, clicks and scripted dialogs, then
 * checks the grid and the vendor table. Rows are written straight to the database before
 * StartOnVendors opens the panel. Message boxes and the vendor dialog are answered by scripts set
 * up before the action that raises them. The cases cover the list and its title-click sorts,
 * adding and editing with the selection that follows, and deleting with its guard, including a
 * check made after the user answers Yes.
 */
#include "GridTestHelpers.h"
#include "MainWindowFixture.h"
#include "MsgBoxTestHelpers.h"
#include "UiTestHelpers.h"

#include "app/frmMain.h"
#include "catalogue/InventoryPanel.h"
#include "catalogue/VendorsPanel.h"
#include "catalogue/frmVendor.h"
#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "shared/core/Globals.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Guard shown by Edit when no vendor row is current, as on an empty list.
const QString kNoSelection =
    QStringLiteral("No vendor has been selected. Select a vendor from the list and try again.");
// Guard shown by Delete while any item names the vendor.
const QString kInUse =
    QStringLiteral("This vendor has existing items and cannot be deleted. To delete this vendor "
                   "first delete all items they supply.");

class VendorsPanelTest : public MainWindowFixture {
protected:
    void StartOnVendors() {
        ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
        m_main->MenuItem(QStringLiteral("mnuVendorsView"))->trigger();
    }

    VendorsPanel& Panel() { return *m_main->picVendors; }
    FlexGrid& Grid() { return *Panel().gVendors; }

    // Contact and phone default to null, which the grid shows as empty cells.
    qint64 AddVendor(const Variant& business, const Variant& contact = Variant::Null(),
                     const Variant& phone = Variant::Null()) {
        OpenDatabase().Execute(QStringLiteral("INSERT INTO vendor (BusinessName, ContactName, "
                                              "Phone) VALUES (?, ?, ?)"),
                               {business, contact, phone});
        return DbConnection().LastInsertId();
    }

    // One item with tax rate 1 is enough for the vendor to count as in use.
    void AddItemOf(qint64 vendor) {
        OpenDatabase().Execute(
            QStringLiteral("INSERT INTO item (Name, VendorID, TaxRateID) VALUES ('Bolt', ?, 1)"),
            {Variant(vendor)});
    }

    // Counts the vendor's rows: 1 while it is kept, 0 once it is deleted.
    long VendorRows(qint64 id) {
        return Count(QStringLiteral("SELECT count(*) FROM vendor WHERE id = ?"), {Variant(id)});
    }

    QStringList Names() { return GridColumn(Grid(), 0); }
    void ClickRow(int row) { ClickGridRow(Grid(), row); }
    void ClickTitle(int col) { ClickGridTitle(Grid(), col); }

    // The one box shown, checked for its text, title, icon and buttons.
    void ExpectOneBox(const QString& prompt, const QString& title, int icon, int buttons) {
        ::ExpectOneBox(Msgs(), prompt, icon, buttons, title);
    }
};

// Names the vendor and presses OK, as a user saving a new or renamed vendor.
ModalScript::Driver SaveWithName(const QString& name) {
    // Only the business name is typed; the tests read the saved name back from grid column 0.
    return [name](QDialog* dialog) {
        auto* vendor = qobject_cast<frmVendor*>(dialog);
        ASSERT_NE(vendor, nullptr);
        Type(vendor->txtBusinessName, name);
        QTest::mouseClick(vendor->cmdOk, Qt::LeftButton);
    };
}

void PressCancel(QDialog* dialog) {
    auto* vendor = qobject_cast<frmVendor*>(dialog);
    ASSERT_NE(vendor, nullptr);
    QTest::mouseClick(vendor->cmdCancel, Qt::LeftButton);
}

} // namespace

// --- Filling and sorting the list ---------------------------------------------

TEST_F(VendorsPanelTest, TheListShowsEveryVendorButTheNoVendorRowByBusinessName) {
    // The seeded database already holds one vendor row that the list leaves out, so two added
    // vendors give three grid rows, in business-name order.
    const qint64 beta = AddVendor("beta Supplies", "Bo", "555 2");
    const qint64 alpha = AddVendor("Alpha", Variant::Null(), Variant::Null());
    StartOnVendors();

    EXPECT_FALSE(Panel().isHidden());
    EXPECT_EQ(GridRow(Grid(), 0), QStringList({"Business Name", "Contact Name", "Phone"}));
    ASSERT_EQ(Grid().Rows(), 3);
    EXPECT_EQ(GridRow(Grid(), 1), QStringList({"Alpha", "", ""}));
    EXPECT_EQ(GridRow(Grid(), 2), QStringList({"beta Supplies", "Bo", "555 2"}));
    EXPECT_EQ(Grid().RowData(1), alpha);
    EXPECT_EQ(Grid().RowData(2), beta);
    // Row 1 is selected across all three columns, Col 0 through ColSel 2.
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_EQ(Grid().Col(), 0);
    EXPECT_EQ(Grid().ColSel(), 2);
}

TEST_F(VendorsPanelTest, TitleClicksSortByTheirColumnKeepTheRowNumberAndOutlastPanelSwitches) {
    AddVendor("Alpha", "Zed", "3");
    AddVendor("Bravo", "Amy", "1");
    AddVendor("Charlie", Variant::Null(), "2");
    StartOnVendors();

    // Sorting by contact puts Charlie's null contact first, then Amy, then Zed. Sorting by phone
    // orders 1, 2, 3. Column 0 returns to business name with an empty Tag.
    const struct {
        int col;
        const char* tag;
        QStringList names;
    } cases[] = {
        {1, "contactname COLLATE LOCALE", {"Charlie", "Bravo", "Alpha"}}, // no contact first
        {2, "phone COLLATE LOCALE", {"Bravo", "Charlie", "Alpha"}},
        {0, "", {"Alpha", "Bravo", "Charlie"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        ClickRow(2);
        ClickTitle(c.col);
        EXPECT_EQ(Grid().Tag(), c.tag);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(Grid().Row(), 2);
        // The vendor row the list leaves out stays out under every sort.
        EXPECT_FALSE(Names().contains("N/A"));
    }

    // A click on a data row only moves the selection.
    ClickTitle(2);
    ClickRow(3);
    EXPECT_EQ(Grid().Tag(), "phone COLLATE LOCALE");
    // After leaving for the inventory panel and coming back, the phone order still holds and row 1
    // is selected again.
    m_main->MenuItem(QStringLiteral("mnuViewInventory"))->trigger();
    m_main->MenuItem(QStringLiteral("mnuVendorsView"))->trigger();
    EXPECT_EQ(Names(), QStringList({"Bravo", "Charlie", "Alpha"}));
    EXPECT_EQ(Grid().Row(), 1);
}

// --- Adding and editing -----------------------------------------------------------

TEST_F(VendorsPanelTest, NewVendorAddsItAndSelectsRowOne) {
    AddVendor("Alpha");
    AddVendor("Charlie");
    StartOnVendors();
    // Row 2 is selected first to show that saving a new vendor leaves row 1 selected.
    ClickRow(2);
    Modals().OnShow(QStringLiteral("frmVendor"), SaveWithName(QStringLiteral("Bravo")));

    Click(Panel().cmdVendorNew);

    ASSERT_EQ(Modals().Log(), QStringList({"frmVendor"}));
    EXPECT_EQ(Names(), QStringList({"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(Grid().Row(), 1);
}

// Add Vendor from the menu while the inventory panel is shown: the vendor panel stays hidden, yet
// its list is refilled with Delta.
TEST_F(VendorsPanelTest, AddVendorFromTheMenuDoesNotSwitchPanels) {
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    m_main->MenuItem(QStringLiteral("mnuViewInventory"))->trigger();
    Modals().OnShow(QStringLiteral("frmVendor"), SaveWithName(QStringLiteral("Delta")));

    m_main->MenuItem(QStringLiteral("mnuVendorAdd"))->trigger();

    ASSERT_EQ(Modals().Log(), QStringList({"frmVendor"}));
    EXPECT_TRUE(Panel().isHidden());
    EXPECT_FALSE(m_main->picInventory->isHidden());
    // Listed out of sight all the same.
    EXPECT_EQ(Names(), QStringList({"Delta"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM vendor WHERE BusinessName = 'Delta'")), 1);
}

// Charlie on row 3 opens with its own id and name. Renamed Aardvark it sorts first and row 1 is
// selected; a cancelled edit also selects row 1.
TEST_F(VendorsPanelTest, EditOpensTheCurrentVendorAndSelectsRowOneAfterOkOrCancel) {
    AddVendor("Alpha");
    AddVendor("Bravo");
    const qint64 charlie = AddVendor("Charlie");
    StartOnVendors();

    ClickRow(3);
    Modals().OnShow(QStringLiteral("frmVendor"), [&](QDialog* dialog) {
        EXPECT_EQ(qobject_cast<frmVendor*>(dialog)->VendorId(), charlie);
        EXPECT_EQ(qobject_cast<frmVendor*>(dialog)->txtBusinessName->text(), "Charlie");
        SaveWithName(QStringLiteral("Aardvark"))(dialog);
    });
    Click(Panel().cmdVendorEdit);
    EXPECT_EQ(Names(), QStringList({"Aardvark", "Alpha", "Bravo"}));
    EXPECT_EQ(Grid().Row(), 1);

    ClickRow(3);
    Modals().OnShow(QStringLiteral("frmVendor"), PressCancel);
    Click(Panel().cmdVendorEdit);
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_EQ(Modals().Log().size(), 2);
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

TEST_F(VendorsPanelTest, DoubleClickOnADataRowEditsAndOnTheTitlesDoesNothing) {
    AddVendor("Alpha");
    const qint64 bravo = AddVendor("Bravo");
    StartOnVendors();

    // A double-click on the title row opens nothing.
    DoubleClick(Grid().horizontalHeader()->viewport(), GridTitleCenter(Grid(), 1));
    EXPECT_TRUE(Modals().Log().isEmpty());

    qint64 opened = 0;
    Modals().OnShow(QStringLiteral("frmVendor"), [&](QDialog* dialog) {
        opened = qobject_cast<frmVendor*>(dialog)->VendorId();
        PressCancel(dialog);
    });
    // Row 2 is Bravo.
    DoubleClick(Grid().viewport(), GridCellCenter(Grid(), 2, 0));
    EXPECT_EQ(opened, bravo);
}

TEST_F(VendorsPanelTest, WithNoVendorsEditTellsSoAndDeleteAndDoubleClickDoNothing) {
    StartOnVendors();
    ASSERT_EQ(Grid().Rows(), 1);
    // With only the title row present, Row is 0.
    EXPECT_EQ(Grid().Row(), 0);
    Msgs().Expect(kNoSelection, vbOK);

    Click(Panel().cmdVendorEdit);
    ExpectOneBox(kNoSelection, QStringLiteral("Inventory"), vbInformation, vbOKOnly);

    Click(Panel().cmdVendorDelete);
    DoubleClick(Grid().horizontalHeader()->viewport(), GridTitleCenter(Grid(), 0));
    EXPECT_EQ(Msgs().Log().size(), 1);
    EXPECT_TRUE(Modals().Log().isEmpty());
    // The one row counted here is the seeded vendor row the list leaves out.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM vendor")), 1);
}

// --- Deleting -------------------------------------------------------------------

TEST_F(VendorsPanelTest, AVendorWithItemsIsRefusedUntilItsItemsAreGone) {
    // Bravo, which has an item, is refused with the in-use guard; once the item table is emptied,
    // the same press asks and deletes.
    AddVendor("Alpha");
    const qint64 id = AddVendor("Bravo");
    AddItemOf(id);
    StartOnVendors();
    ClickRow(2);
    Msgs().Expect(kInUse, vbOK);

    Click(Panel().cmdVendorDelete);

    ExpectOneBox(kInUse, QStringLiteral("Cannot delete vendor."), vbCritical, vbOKOnly);
    EXPECT_EQ(VendorRows(id), 1);
    EXPECT_EQ(Grid().Rows(), 3);

    OpenDatabase().Execute(QStringLiteral("DELETE FROM item"));
    Msgs().Expect(QStringLiteral("Delete vendor?"), vbYes);
    Click(Panel().cmdVendorDelete);
    EXPECT_EQ(VendorRows(id), 0);
}

TEST_F(VendorsPanelTest, AnsweringNoKeepsTheVendor) {
    // The only vendor is current from the start, so Delete asks at once, and No keeps it.
    const qint64 id = AddVendor("Alpha");
    StartOnVendors();
    Msgs().Expect(QStringLiteral("Delete vendor?"), vbNo);

    Click(Panel().cmdVendorDelete);

    ExpectOneBox(QStringLiteral("Delete vendor?"), QStringLiteral("Inventory"), vbQuestion,
                 vbYesNo);
    EXPECT_EQ(VendorRows(id), 1);
    EXPECT_EQ(Grid().Rows(), 2);
}

TEST_F(VendorsPanelTest, DeletingSelectsTheRowAtTheSamePositionOrTheNewLastRow) {
    AddVendor("Alpha");
    const qint64 bravo = AddVendor("Bravo");
    const qint64 charlie = AddVendor("Charlie");
    StartOnVendors();
    // Every question is answered Yes. Deleting Bravo on row 2 leaves Charlie selected there.
    // Deleting Charlie, then the last row, moves the selection to row 1, the new last row.
    Msgs().AnswerAllWith(vbYes);

    ClickRow(2);
    Click(Panel().cmdVendorDelete);
    EXPECT_EQ(VendorRows(bravo), 0);
    EXPECT_EQ(Names(), QStringList({"Alpha", "Charlie"}));
    EXPECT_EQ(Grid().Row(), 2);

    Click(Panel().cmdVendorDelete); // Charlie, the last row
    EXPECT_EQ(VendorRows(charlie), 0);
    EXPECT_EQ(Names(), QStringList({"Alpha"}));
    EXPECT_EQ(Grid().Row(), 1);
    for (const MsgBoxShown& box : Msgs().Log())
        EXPECT_EQ(box.prompt, "Delete vendor?");
}

// While answering Yes, the handler adds an item for the vendor, so the in-use check made after the
// answer refuses the delete.
TEST_F(VendorsPanelTest, AnItemGivenTheVendorWhileTheQuestionIsOpenKeepsIt) {
    const qint64 id = AddVendor("Alpha");
    StartOnVendors();
    // Another window of the program names the vendor while "Delete vendor?" is up.
    QList<MsgBoxRequest> shown;
    // Replaces the message-box handler for this test; the previous handler is put back right after
    // the click, before the checks below.
    const MsgBoxHandler previous = SetMsgBoxHandler([&](const MsgBoxRequest& box) {
        shown << box;
        if (box.prompt == "Delete vendor?") {
            AddItemOf(id);
            return int(vbYes);
        }
        return int(vbOK);
    });

    Click(Panel().cmdVendorDelete);
    SetMsgBoxHandler(previous);

    // The question comes first, then the refusal.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(1).prompt, kInUse);
    EXPECT_EQ(shown.at(1).title, "Cannot delete vendor.");
    EXPECT_EQ(shown.at(1).icon, vbCritical);
    EXPECT_EQ(VendorRows(id), 1);
    EXPECT_EQ(Grid().Rows(), 2);
}
