/*
 * Drives the main window's inventory panel the way a user would, then checks its grid, its total
 * label and the database behind them. Each test first writes rows straight to the database through
 * the fixture helpers. It then opens the panel with StartOnInventory, so the first fill sees those
 * rows; rows added later need an explicit refill. Dialogs and message boxes are answered by
 * scripts registered with Modals() and Msgs() before the action that raises them, and their logs
 * show afterwards what appeared.
 */
#include "GridTestHelpers.h"
#include "MainWindowFixture.h"

#include "app/frmMain.h"
#include "catalogue/InventoryPanel.h"
#include "catalogue/frmItemDetails.h"
#include "catalogue/frmReceiveStock.h"
#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <utility>

namespace {

using Prices = QList<std::pair<int, double>>; // price list id, price

// Prompt the delete guard must show, word for word, for an item named on an invoice line.
const QString kGuardText =
    QStringLiteral("This item is used on one or more invoices and cannot be deleted. To delete "
                   "this item first delete all invoices it is included in.");

// Fixture for the inventory panel; its helpers seed rows and reach the panel's grid and combo so
// each test reads as a sequence of user steps.
class InventoryPanelTest : public MainWindowFixture {
protected:
    // The program as the user meets it: loaded, shown, on the inventory panel.
    void StartOnInventory() {
        // On a fatal failure while showing the window this returns from the helper, so the menu
        // action below is never triggered.
        ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
        // Triggering the menu action is how a user reaches the panel, and it is what fills the
        // grid from the rows already seeded.
        m_main->MenuItem(QStringLiteral("mnuViewInventory"))->trigger();
    }

    InventoryPanel& Panel() { return *m_main->picInventory; }
    FlexGrid& Grid() { return *Panel().gInventory; }

    // Returns the new list's id from the connection's last insert id; tests pass it as the list id
    // in AddItem's price pairs.
    qint64 AddPriceList(const QString& name) {
        OpenDatabase().Execute(QStringLiteral("INSERT INTO PriceList (name) VALUES (?)"),
                               {Variant(name)});
        return DbConnection().LastInsertId();
    }

    // Every rate gets 10 percent; only its name reaches the grid's tax column.
    qint64 AddTaxRate(const QString& name) {
        OpenDatabase().Execute(
            QStringLiteral("INSERT INTO taxrate (name, percentage) VALUES (?, 10)"),
            {Variant(name)});
        return DbConnection().LastInsertId();
    }

    // Writes an item plus one ItemPriceList row per pair. The default pair prices it at 1.0 on
    // list 1, which the price-list test shows under the name Retail, with tax rate 1, which the
    // sort test lists as N/A. An empty list leaves the item with no price rows at all.
    qint64 AddItem(const QString& number, const QString& name, int stock,
                   const Prices& prices = {{1, 1.0}}, qint64 taxRate = 1) {
        Connection& db = OpenDatabase();
        db.Execute(QStringLiteral("INSERT INTO item (Number, Name, NoInStock, TaxRateID) "
                                  "VALUES (?, ?, ?, ?)"),
                   {Variant(number), Variant(name), Variant(stock), Variant(taxRate)});
        // Read before the price inserts, which would replace the last insert id.
        const qint64 id = db.LastInsertId();
        for (const auto& [list, price] : prices)
            db.Execute(QStringLiteral("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) "
                                      "VALUES (?, ?, ?)"),
                       {Variant(id), Variant(list), Variant(price)});
        return id;
    }

    // Column gives one column's texts for the data rows only, without the title; Row gives one
    // row's texts across all five columns.
    QStringList Column(int col) { return GridColumn(Grid(), col); }
    QStringList Row(int row) { return GridRow(Grid(), row); }

    void ChooseList(const QString& name) {
        VbComboBox& combo = *Panel().cboInvoicePriceList;
        const int index = combo.findText(name);
        // A missing name fails the test, prints which name it was and skips the selection.
        ASSERT_GE(index, 0) << name.toStdString();
        // Setting the list index is what the tests rely on to refill the grid for the chosen list
        // and to retitle the price column.
        combo.setListIndex(index);
    }

    QPoint TitleCenter(int col) { return GridTitleCenter(Grid(), col); }
    QPoint CellCenter(int row, int col) { return GridCellCenter(Grid(), row, col); }
    void ClickTitle(int col) { ClickGridTitle(Grid(), col); }

    void ClickRow(int row) { ClickGridRow(Grid(), row); }

    // Binds the single id as the query's only parameter.
    long Count(const QString& sql, qint64 id) { return MainWindowFixture::Count(sql, {id}); }
};

// Names the item dialog and presses OK, as a user saving a new or renamed item.
ModalScript::Driver SaveWithName(const QString& name) {
    // Field 5 is the one the tests later read back as the item's name in grid column 1.
    return [name](QDialog* dialog) {
        auto* details = qobject_cast<frmItemDetails*>(dialog);
        ASSERT_NE(details, nullptr);
        details->SetFieldText(5, name);
        QTest::mouseClick(details->cmdOk, Qt::LeftButton);
    };
}

// Closes the item dialog without saving, for tests that check the selection left after a cancel.
void PressCancel(QDialog* dialog) {
    auto* details = qobject_cast<frmItemDetails*>(dialog);
    ASSERT_NE(details, nullptr);
    QTest::mouseClick(details->cmdCancel, Qt::LeftButton);
}

// Stock booked through the receive dialog: 4 on hand plus 6 received gives 10 in the database,
// while the grid keeps showing 4.
TEST_F(InventoryPanelTest, ReceiveStockBooksOverTheMainWindowAndTheListKeepsItsCounts) {
    ASSERT_NO_FATAL_FAILURE(StartOnInventory());
    const qint64 hammer = AddItem("1", "Hammer", 4);
    // The dialog below is driven by typing this barcode, 0123, before pressing Return.
    DbConnection().Execute("UPDATE item SET Barcode = '0123' WHERE id = ?", {hammer});
    // The item was added after the panel filled, so an explicit refill is needed before the grid
    // shows it.
    Panel().RefreshInventoryList(1, 0);
    ASSERT_EQ(Grid().TextMatrix(1, 4), "4");

    bool shown = false;
    Modals().OnShow("frmReceiveStock", [&](QDialog* dialog) {
        auto& d = static_cast<frmReceiveStock&>(*dialog);
        shown = true;
        // The dialog must be owned by the main window itself.
        EXPECT_EQ(d.parentWidget(), m_main.get());
        // Keys go to whichever widget has focus, as a user's typing would; Return after the
        // barcode must leave focus in the quantity box.
        for (const char* key : {"0", "1", "2", "3"})
            QTest::keyClick(QApplication::focusWidget(), key[0]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.txtAddQuantity));
        // Return after 6 books the quantity, as the stock check below shows, and Escape closes the
        // dialog so the modal call returns.
        QTest::keyClick(QApplication::focusWidget(), '6');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    m_main->MenuItem(QStringLiteral("mnuInventoryReceive"))->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(Scalar("SELECT NoInStock FROM item WHERE id = ?", {hammer}).toString(), "10");
    EXPECT_EQ(Grid().TextMatrix(1, 4), "4"); // until the list is next refreshed
}
} // namespace

// --- Filling the list ---------------------------------------------------------

TEST_F(InventoryPanelTest, AnEmptyCatalogueShowsOnlyTheTitleRowAndButtonsDoNothing) {
    StartOnInventory();
    EXPECT_FALSE(Panel().isHidden());
    // Only the title row exists, and Row 0 means no data row is current.
    EXPECT_EQ(Grid().Rows(), 1);
    EXPECT_EQ(Grid().Row(), 0);
    EXPECT_EQ(Panel().lblInventoryTotal->text(), "0 items.");
    // Even with no items, the price column title names the selected list, here the only one.
    EXPECT_EQ(Grid().TextMatrix(0, 2), "Retail");

    // No dialog and no message may appear: the scripts fail the test if one does.
    Click(Panel().cmdEditInventory);
    Click(Panel().cmdDeleteInventory);
    // A double-click on the title row must not open the item dialog.
    DoubleClick(Grid().horizontalHeader()->viewport(), TitleCenter(1));
    EXPECT_TRUE(Modals().Log().isEmpty());
    EXPECT_TRUE(Msgs().Log().isEmpty());
    EXPECT_EQ(Grid().Rows(), 1);
}

// One priced item: 1234.5 must show as $1,234.50, with currency sign, thousands separator and two
// decimals.
TEST_F(InventoryPanelTest, OneItemFillsEveryColumnAndIsSelected) {
    const qint64 gst = AddTaxRate("GST");
    const qint64 id = AddItem("A-1", "Anchor", 7, {{1, 1234.5}}, gst);
    StartOnInventory();

    ASSERT_EQ(Grid().Rows(), 2);
    EXPECT_EQ(Row(1), QStringList({"A-1", "Anchor", "$1,234.50", "GST", "7"}));
    // RowData holds each data row's item id, with 0 on the title row.
    EXPECT_EQ(Grid().RowData(1), id);
    EXPECT_EQ(Grid().RowData(0), 0);
    EXPECT_EQ(Panel().lblInventoryTotal->text(), "1 items.");
    // The fill selects every cell of row 1, from Col 0 through ColSel 4.
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_EQ(Grid().Col(), 0);
    EXPECT_EQ(Grid().ColSel(), 4);

    // Number and name are left aligned; price, tax and stock are right aligned.
    const FlexAlignment alignments[] = {flexAlignLeftCenter, flexAlignLeftCenter,
                                        flexAlignRightCenter, flexAlignRightCenter,
                                        flexAlignRightCenter};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(Grid().CellAlignment(1, c), alignments[c]) << c;
    // The title cells keep the alignments the load step gave them.
    EXPECT_EQ(Grid().CellAlignment(0, 0), flexAlignLeftCenter);
    EXPECT_EQ(Grid().CellAlignment(0, 3), flexAlignRightCenter);
}

TEST_F(InventoryPanelTest, EachPriceListShowsItsPricesAndOnlyItsItems) {
    const int dealer = int(AddPriceList("Dealer"));
    const int wholesale = int(AddPriceList("Wholesale"));
    AddItem("1", "Anchor", 1, {{1, 10}, {dealer, 8}, {wholesale, 6}});
    AddItem("2", "Bolt", 2, {});             // no price at all: listed everywhere at zero
    AddItem("3", "Chain", 3, {{dealer, 5}}); // priced for the dealer list only
    AddItem("4", "Drill", 4, {{1, 20}, {dealer, 18.25}, {wholesale, 15}});
    AddItem("5", "Ghost", 5, {{1, 1}}, 99); // its tax rate does not exist: never listed
    StartOnInventory();

    // The list whose name sorts first is chosen at start.
    EXPECT_EQ(Panel().cboInvoicePriceList->Text(), "Dealer");

    // Bolt, with no price rows, appears in every list at $0.00; Chain appears only where it has a
    // price, so Retail and Wholesale show three items and Dealer four.
    const struct {
        const char* list;
        QStringList names;
        QStringList prices;
    } cases[] = {
        {"Dealer", {"Anchor", "Bolt", "Chain", "Drill"}, {"$8.00", "$0.00", "$5.00", "$18.25"}},
        {"Retail", {"Anchor", "Bolt", "Drill"}, {"$10.00", "$0.00", "$20.00"}},
        {"Wholesale", {"Anchor", "Bolt", "Drill"}, {"$6.00", "$0.00", "$15.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        ChooseList(c.list);
        // The price column title follows the chosen list.
        EXPECT_EQ(Grid().TextMatrix(0, 2), c.list);
        EXPECT_EQ(Column(1), c.names);
        EXPECT_EQ(Column(2), c.prices);
        EXPECT_EQ(Panel().lblInventoryTotal->text(),
                  QStringLiteral("%1 items.").arg(c.names.size()));
    }
}

// The dealer rows are Anchor, Bolt, Chain and Drill. Retail has no Chain, so row 3 stays selected
// and shows Drill after the switch.
TEST_F(InventoryPanelTest, ChoosingAnotherListKeepsTheRowNumberNotTheItem) {
    const int dealer = int(AddPriceList("Dealer"));
    AddItem("1", "Anchor", 1, {{1, 10}, {dealer, 8}});
    AddItem("2", "Bolt", 2, {{1, 11}, {dealer, 9}});
    AddItem("3", "Chain", 3, {{dealer, 5}});
    AddItem("4", "Drill", 4, {{1, 20}, {dealer, 18}});
    StartOnInventory();
    ASSERT_EQ(Panel().cboInvoicePriceList->Text(), "Dealer");

    ClickRow(3); // Chain
    ChooseList("Retail");
    EXPECT_EQ(Grid().Row(), 3);
    EXPECT_EQ(Grid().TextMatrix(3, 1), "Drill");

    // Row 4 of the dealer list lies past the end of the retail list: its last row.
    ChooseList("Dealer");
    ClickRow(4);
    ChooseList("Retail");
    // Retail has three data rows plus the title, so the selected row 4 is clamped to 3.
    EXPECT_EQ(Grid().Rows(), 4);
    EXPECT_EQ(Grid().Row(), 3);
}

// --- Sorting by a title click --------------------------------------------------

TEST_F(InventoryPanelTest, TitleClicksSortByTheirColumnAndKeepTheRowNumber) {
    const qint64 vat = AddTaxRate("VAT");
    const qint64 gst = AddTaxRate("GST");
    const int dealer = int(AddPriceList("Dealer"));
    // Retail is not the first list by name: choose it explicitly below.
    AddItem("9", "banana", 30, {{1, 2.5}, {dealer, 1}}, vat);
    AddItem("10", "Apple", 5, {{1, 7}}, gst);
    AddItem("100", "cherry", 12, {{dealer, 3}}, vat); // no retail price: not in the retail list
    AddItem("8", "Date", 1, {});                      // no price at all: first by price
    StartOnInventory();
    ChooseList("Retail");
    ASSERT_EQ(Column(1), QStringList({"Apple", "banana", "Date"}));

    // Each title click stores its sort expression in the grid's Tag. Column 1 stores an empty tag
    // for the default name order, which ignores case, so banana sorts before Date.
    const struct {
        int col;
        const char* tag;
        QStringList names;
    } cases[] = {
        {0, "[number] COLLATE LOCALE", {"Apple", "Date", "banana"}},     // "10" < "8" < "9" as text
        {2, "price", {"Date", "banana", "Apple"}},                       // no price rows first
        {3, "taxrate.name COLLATE LOCALE", {"Apple", "Date", "banana"}}, // GST, N/A, VAT
        {4, "noinstock", {"Date", "Apple", "banana"}},
        {1, "", {"Apple", "banana", "Date"}}, // back to the name order, without case
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        // Row 2 is selected before every click to show that the row number, not the item, survives
        // the re-sort.
        ClickRow(2);
        ClickTitle(c.col);
        EXPECT_EQ(Grid().Tag(), c.tag);
        EXPECT_EQ(Column(1), c.names);
        EXPECT_EQ(Grid().Row(), 2);
        // The same title again gives the same order.
        ClickTitle(c.col);
        EXPECT_EQ(Column(1), c.names);
    }
}

// Sorting by number puts "1" Beta before "2" Alpha. After leaving the panel and returning, the
// order still holds but row 1 is selected again.
TEST_F(InventoryPanelTest, TheChosenOrderOutlastsPanelSwitches) {
    AddItem("2", "Alpha", 1);
    AddItem("1", "Beta", 2);
    StartOnInventory();
    ClickTitle(0);
    ASSERT_EQ(Column(1), QStringList({"Beta", "Alpha"}));
    ClickRow(2);

    m_main->MenuItem(QStringLiteral("mnuListInvoices"))->trigger();
    m_main->MenuItem(QStringLiteral("mnuViewInventory"))->trigger();
    EXPECT_EQ(Column(1), QStringList({"Beta", "Alpha"}));
    EXPECT_EQ(Grid().Row(), 1);
}

// --- Selection after the item dialog --------------------------------------------

TEST_F(InventoryPanelTest, AddingAnItemSelectsItsNewRow) {
    AddItem("A", "Anchor", 1);
    AddItem("C", "Chain", 1);
    AddItem("D", "Drill", 1);
    StartOnInventory();
    Modals().OnShow(QStringLiteral("frmItemDetails"), SaveWithName(QStringLiteral("Bolt")));

    m_main->MenuItem(QStringLiteral("mnuInvAddItem"))->trigger();

    ASSERT_EQ(Modals().Log(), QStringList({"frmItemDetails"}));
    EXPECT_EQ(Column(1), QStringList({"Anchor", "Bolt", "Chain", "Drill"}));
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(Grid().RowData(2), CurrentItemID);
    EXPECT_EQ(Panel().lblInventoryTotal->text(), "4 items.");
}

// Row 2 is selected first to show that a cancel moves the selection back to row 1, and
// CurrentItemID of -1 shows no item was made.
TEST_F(InventoryPanelTest, CancellingTheNewItemDialogSelectsRowOne) {
    AddItem("A", "Anchor", 1);
    AddItem("B", "Bolt", 1);
    StartOnInventory();
    ClickRow(2);
    Modals().OnShow(QStringLiteral("frmItemDetails"), PressCancel);

    Click(Panel().cmdAddInventory);

    ASSERT_EQ(Modals().Log(), QStringList({"frmItemDetails"}));
    EXPECT_EQ(CurrentItemID, -1);
    EXPECT_EQ(Grid().Rows(), 3);
    EXPECT_EQ(Grid().Row(), 1);
}

// Bravo to Foxtrot get one-letter numbers. Foxtrot is on row 5 until it is renamed Alpha, which
// sorts to row 1, and the selection follows the item there.
TEST_F(InventoryPanelTest, EditingSelectsTheItemWhereverItNowSorts) {
    for (const char* name : {"Bravo", "Charlie", "Delta", "Echo", "Foxtrot"})
        AddItem(QString::fromUtf8(name).left(1), QString::fromUtf8(name), 1);
    StartOnInventory();
    // The id is read before the dialog opens, because row 5 holds another item afterwards.
    const qint64 fifth = Grid().RowData(5);
    ClickRow(5);
    Modals().OnShow(QStringLiteral("frmItemDetails"), [&](QDialog* dialog) {
        EXPECT_EQ(CurrentItemID, fifth); // the dialog is opened on the current row's item
        SaveWithName(QStringLiteral("Alpha"))(dialog);
    });

    Click(Panel().cmdEditInventory);

    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_EQ(Grid().RowData(1), fifth);
    EXPECT_EQ(Grid().TextMatrix(1, 1), "Alpha");
}

TEST_F(InventoryPanelTest, DoubleClickOnADataRowOpensItsItemAndOnTheTitleRowNothing) {
    AddItem("A", "Anchor", 1);
    const qint64 bolt = AddItem("B", "Bolt", 1);
    StartOnInventory();

    // A double-click on the title row opens nothing.
    DoubleClick(Grid().horizontalHeader()->viewport(), TitleCenter(2));
    EXPECT_TRUE(Modals().Log().isEmpty());

    qint64 opened = 0;
    Modals().OnShow(QStringLiteral("frmItemDetails"), [&](QDialog* dialog) {
        opened = CurrentItemID;
        PressCancel(dialog);
    });
    // Row 2 is Bolt.
    DoubleClick(Grid().viewport(), CellCenter(2, 0));
    EXPECT_EQ(opened, bolt);
    // Cancel still selects the item again.
    EXPECT_EQ(Grid().Row(), 2);
}

// --- Deleting -------------------------------------------------------------------

TEST_F(InventoryPanelTest, AnItemOnAnInvoiceCannotBeDeleted) {
    AddItem("A", "Anchor", 1);
    const qint64 id = AddItem("B", "Bolt", 1);
    // One invoice line naming the item is enough for the guard to refuse.
    OpenDatabase().Execute(
        QStringLiteral("INSERT INTO InvoiceLine (InvoiceID, ItemID, Quantity) VALUES (1, ?, 1)"),
        {Variant(id)});
    StartOnInventory();
    ClickRow(2);
    Msgs().Expect(kGuardText, vbOK);

    Click(Panel().cmdDeleteInventory);

    // Only the guard box appears, without the "Delete item?" question, so the guard runs before
    // asking.
    ASSERT_EQ(Msgs().Log().size(), 1);
    const MsgBoxShown& box = Msgs().Log().first();
    EXPECT_EQ(box.title, "Cannot delete item.");
    EXPECT_EQ(box.icon, vbCritical);
    EXPECT_EQ(box.buttons, vbOKOnly);
    EXPECT_EQ(Count("SELECT count(*) FROM item WHERE id = ?", id), 1);
    EXPECT_EQ(Grid().Rows(), 3);
}

// With a single item, row 1 is current from the start, so Delete asks about it without a click.
TEST_F(InventoryPanelTest, AnsweringNoToDeleteItemWritesNothing) {
    const qint64 id = AddItem("A", "Anchor", 1, {{1, 4}});
    StartOnInventory();
    Msgs().Expect(QStringLiteral("Delete item?"), vbNo);

    Click(Panel().cmdDeleteInventory);

    ASSERT_EQ(Msgs().Log().size(), 1);
    const MsgBoxShown& box = Msgs().Log().first();
    EXPECT_EQ(box.title, "Inventory");
    EXPECT_EQ(box.icon, vbQuestion);
    EXPECT_EQ(box.buttons, vbYesNo);
    EXPECT_EQ(Count("SELECT count(*) FROM item WHERE id = ?", id), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM ItemPriceList WHERE ItemID = ?", id), 1);
    EXPECT_EQ(Grid().Rows(), 2);
}

// Anchor and Bolt each get retail and dealer prices and a Colour value; Anchor joins the Kit group
// once and Bolt twice; Chain gets nothing extra.
TEST_F(InventoryPanelTest, DeletingRemovesTheItemWithItsPricesCustomValuesAndMemberships) {
    const int dealer = int(AddPriceList("Dealer"));
    const qint64 keep = AddItem("A", "Anchor", 1, {{1, 1}, {dealer, 2}});
    const qint64 gone = AddItem("B", "Bolt", 1, {{1, 3}, {dealer, 4}});
    AddItem("C", "Chain", 1);
    Connection& db = OpenDatabase();
    db.Execute(QStringLiteral("INSERT INTO ItemCustomField (name, type, pos) VALUES "
                              "('Colour', 'text', 1)"));
    const qint64 field = db.LastInsertId();
    db.Execute(QStringLiteral("INSERT INTO itemgroup (Name) VALUES ('Kit')"));
    const qint64 group = db.LastInsertId();
    for (qint64 item : {keep, gone}) {
        db.Execute(QStringLiteral("INSERT INTO ItemCustomFieldData (ItemID, ItemCustomFieldID, "
                                  "Data) VALUES (?, ?, 'red')"),
                   {Variant(item), Variant(field)});
        // Bolt is a member twice.
        for (int n = 0; n < (item == gone ? 2 : 1); ++n)
            db.Execute(QStringLiteral("INSERT INTO itemgroup_item (itemgroupid, ItemID) "
                                      "VALUES (?, ?)"),
                       {Variant(group), Variant(item)});
    }
    StartOnInventory();
    // Every item here has a retail price, so row 2 is Bolt.
    ChooseList("Retail");
    ClickRow(2);
    ASSERT_EQ(Grid().RowData(2), gone);
    Msgs().Expect(QStringLiteral("Delete item?"), vbYes);

    Click(Panel().cmdDeleteInventory);

    const char* const tables[] = {
        "SELECT count(*) FROM item WHERE id = ?",
        "SELECT count(*) FROM ItemPriceList WHERE ItemID = ?",
        "SELECT count(*) FROM ItemCustomFieldData WHERE ItemID = ?",
        "SELECT count(*) FROM itemgroup_item WHERE ItemID = ?",
    };
    // Anchor keeps its item row, both prices, one custom value and one membership; each of Bolt's
    // rows goes, both memberships included.
    const long kept[] = {1, 2, 1, 1};
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(Count(QString::fromUtf8(tables[t]), gone), 0) << tables[t];
        EXPECT_EQ(Count(QString::fromUtf8(tables[t]), keep), kept[t]) << tables[t];
    }
    EXPECT_EQ(Column(1), QStringList({"Anchor", "Chain"}));
    // After a delete the selection moves to row 1.
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_EQ(Panel().lblInventoryTotal->text(), "2 items.");
}

TEST_F(InventoryPanelTest, AFailingDeleteReportsItAndChangesNothing) {
    const qint64 id = AddItem("A", "Anchor", 1, {{1, 5}});
    Connection& db = OpenDatabase();
    db.Execute(QStringLiteral("INSERT INTO itemgroup_item (itemgroupid, ItemID) VALUES (1, ?)"),
               {Variant(id)});
    // The item row itself refuses to go, after its prices and memberships went.
    db.Execute(QStringLiteral("CREATE TRIGGER keep_items BEFORE DELETE ON item "
                              "BEGIN SELECT RAISE(ABORT, 'the disk is write-protected'); END"));
    StartOnInventory();
    // A script local to this test answers Yes to the question and OK to every other box, the
    // failure report included.
    MsgBoxScript boxes;
    boxes.Expect(QStringLiteral("Delete item?"), vbYes);
    boxes.AnswerAllWith(vbOK);

    Click(Panel().cmdDeleteInventory);

    // The question comes first, then the report.
    ASSERT_EQ(boxes.Log().size(), 2);
    const MsgBoxShown& report = boxes.Log().at(1);
    EXPECT_TRUE(report.prompt.startsWith("The item could not be deleted; nothing was changed."))
        << report.prompt.toStdString();
    EXPECT_TRUE(report.prompt.contains("the disk is write-protected"));
    EXPECT_EQ(report.icon, vbCritical);
    // The delete ran as one transaction and was rolled back, so none is left open and the prices
    // and membership removed before the trigger fired are back.
    EXPECT_FALSE(DbConnection().InTransaction());
    EXPECT_EQ(Count("SELECT count(*) FROM item WHERE id = ?", id), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM ItemPriceList WHERE ItemID = ?", id), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM itemgroup_item WHERE ItemID = ?", id), 1);
    EXPECT_EQ(Grid().Rows(), 2);
}

// A refill that throws must still remove its busy cursor and turn drawing back on.
TEST_F(InventoryPanelTest, AFailingRefillRestoresThePointerAndDrawing) {
    AddItem("A", "Anchor", 1);
    StartOnInventory();
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    // The Tag is used as the sort expression, so a name that matches no column makes the refill
    // query fail.
    Grid().setTag(QStringLiteral("nosuchcolumn"));

    // The DbError reaches the caller.
    EXPECT_THROW(Panel().RefreshInventoryList(1, 0), DbError);

    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Grid().Redraw());
}
