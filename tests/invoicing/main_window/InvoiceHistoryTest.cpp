/*
 * Drives the invoice history panel of the main window end to end. Each test seeds customer,
 * invoice, item and line rows through the fixture's SQL helpers, calls Start to show the window on
 * the panel, then acts only through the panel's widgets and menu items and checks the grid, the
 * current invoice and the database. Row 0 of the grid is the title row, data rows start at 1, and
 * RowData holds each row's invoice id. Message boxes go through Msgs, whose answer for a prompt
 * must be queued with Expect before the click that shows it.
 */
#include "GridTestHelpers.h"
#include "InvoiceEditorTestSeam.h"
#include "MainWindowFixture.h"

#include "app/frmMain.h"
#include "invoicing/InvoiceHistoryPanel.h"
#include "invoicing/NewInvoicePanel.h"
#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// The tests compare these texts with the logged prompt, so any change to the panel's wording must
// be made here too.
const QString kNoSelection =
    QStringLiteral("No invoice has been selected. Select an invoice from the list and try again.");
const QString kDeleteQuestion = QStringLiteral("Are you sure you want to delete this invoice?");

class InvoiceHistory : public MainWindowFixture {
protected:
    // The program as the user meets it: loaded, shown, on the history panel.
    void Start() {
        // A failed launch stops Start here, before the history menu item is triggered.
        ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
        ShowHistory();
    }

    // Goes through the menu action, the path a user takes; rows inserted before Start appear in
    // the grid only because showing the panel this way fills it from the database.
    void ShowHistory() { m_main->MenuItem(QStringLiteral("mnuListInvoices"))->trigger(); }

    InvoiceHistoryPanel& Panel() { return *m_main->picArrivals; }
    FlexGrid& Grid() { return *Child<FlexGrid>(&Panel(), "gInvoices"); }

    // Insert's result is narrowed to qint32 and used as the customer id that invoices point at.
    qint32 AddCustomer(const Variant& first, const Variant& last, const Variant& business) {
        return qint32(Insert(QStringLiteral("INSERT INTO customer (FirstName, LastName, "
                                            "BusinessName) VALUES (?, ?, ?)"),
                             {first, last, business}));
    }

    // The default submitted date has a time of day, but the list is expected to show only its date
    // part; StockReturned is always written as 0 here.
    qint32 AddInvoice(const QString& number, const Variant& customer, bool paid = false,
                      const Variant& submitted = Variant(MakeDate(2025, 11, 3, 14, 35))) {
        return qint32(Insert(QStringLiteral("INSERT INTO invoice (InvoiceNo, SubmittedDate, "
                                            "StockReturned, CustomerID, Paid) "
                                            "VALUES (?, ?, 0, ?, ?)"),
                             {Variant(number), submitted, customer, Variant(paid)}));
    }

    qint64 AddItem(const QString& number, int stock) {
        return Insert(QStringLiteral("INSERT INTO item (Number, Name, NoInStock, TaxRateID) "
                                     "VALUES (?, ?, ?, 1)"),
                      {Variant(number), Variant(number), Variant(stock)});
    }

    // The amount is fixed at 2.5; only the invoice, item and quantity matter to the delete tests.
    void AddLine(qint32 invoice, qint64 item, int quantity) {
        Insert(QStringLiteral("INSERT INTO InvoiceLine (InvoiceID, ItemID, Quantity, Amount) "
                              "VALUES (?, ?, ?, 2.5)"),
               {Variant(qint64(invoice)), Variant(item), Variant(quantity)});
    }

    QStringList Column(int col) { return GridColumn(Grid(), col); }
    QStringList Row(int row) { return GridRow(Grid(), row); }
    QPoint TitleCenter(int col) { return GridTitleCenter(Grid(), col); }
    QPoint CellCenter(int row, int col) { return GridCellCenter(Grid(), row, col); }
    void ClickTitle(int col) { ClickGridTitle(Grid(), col); }

    void ClickRow(int row) { ClickGridRow(Grid(), row); }

    // Setting the list index raises the combo's change handling, which refills the list: index 0
    // is All Invoices, 1 leaves out paid invoices.
    void ChooseFilter(int entry) {
        Child<VbComboBox>(&Panel(), "cboInvoiceFilter")->setListIndex(entry);
    }
};

} // namespace

// --- Filling the list ------------------------------------------------------------

TEST_F(InvoiceHistory, ListsInvoicesWithTheirCustomersInBusinessNameOrder) {
    const qint32 zeta = AddCustomer("Ann", "Zeller", "Zeta Shop");
    const qint32 alpha = AddCustomer("Bob", "Adams", "alpha traders");
    // No first name and no business name: row 1 expects " Nobody", the empty first name still
    // followed by its separating space, and an empty business cell.
    const qint32 bare = AddCustomer(Variant::Null(), "Nobody", Variant::Null());
    const qint32 z = AddInvoice("00041", zeta, false, Variant(MakeDate(2025, 11, 3, 14, 35)));
    const qint32 a = AddInvoice("00042", alpha, true, Variant(MakeDate(2024, 2, 29)));
    const qint32 b = AddInvoice("00043", bare, false, Variant::Null());
    AddInvoice("00044", Variant::Null()); // never saved: no customer, in no list
    AddInvoice("00045", 9999);            // its customer row is gone
    Start();

    EXPECT_EQ(Child<VbComboBox>(&Panel(), "cboInvoiceFilter")->Text(), "All Invoices");
    // The title row plus the three invoices whose customers exist; 00044 and 00045 are left out.
    ASSERT_EQ(Grid().Rows(), 4);
    // Missing names, business names and dates show as empty text; a missing
    // business name sorts first.
    EXPECT_EQ(Row(1), QStringList({"00043", "", " Nobody", ""}));
    // "alpha traders" comes before "Zeta Shop" although a lowercase a has a higher character code
    // than Z, so the order ignores case.
    EXPECT_EQ(Row(2), QStringList({"00042", "alpha traders", "Bob Adams", "2/29/2024"}));
    EXPECT_EQ(Row(3), QStringList({"00041", "Zeta Shop", "Ann Zeller", "11/3/2025"}));
    // The title row carries 0 as its data.
    EXPECT_EQ(Grid().RowData(0), 0);
    EXPECT_EQ(Grid().RowData(1), b);
    EXPECT_EQ(Grid().RowData(2), a);
    EXPECT_EQ(Grid().RowData(3), z);
    // After a fill the cursor is on row 1, column 0, and the selection runs to column 3, the whole
    // row.
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_EQ(Grid().Col(), 0);
    EXPECT_EQ(Grid().ColSel(), 3);
    // An empty Tag stands for the starting business-name order.
    EXPECT_TRUE(Grid().Tag().isEmpty());
}

TEST_F(InvoiceHistory, TheUnpaidFilterLeavesOutPaidInvoicesUntilAllIsChosenAgain) {
    const qint32 c = AddCustomer("Ann", "Lee", "Lee Ltd");
    AddInvoice("1", c, false);
    AddInvoice("2", c, true);
    AddInvoice("3", c, false);
    Start();
    ASSERT_EQ(Column(0).size(), 3);

    // Filter 1 drops invoice 2, the paid one; the column is sorted before comparing because all
    // three invoices share one business name and their order is not asserted.
    ChooseFilter(1);
    QStringList unpaid = Column(0);
    unpaid.sort();
    EXPECT_EQ(unpaid, QStringList({"1", "3"}));
    EXPECT_EQ(Grid().Row(), 1);

    // Moving to row 2 first lets the next check show that a filter change puts the cursor back on
    // row 1.
    ClickRow(2);
    ChooseFilter(0);
    QStringList all = Column(0);
    all.sort();
    EXPECT_EQ(all, QStringList({"1", "2", "3"}));
    EXPECT_EQ(Grid().Row(), 1) << "a new filter starts at the first row";

    // The filter lasts over a panel switch.
    ChooseFilter(1);
    // Switching to the inventory view and back keeps the combo on the unpaid entry, so only
    // invoices 1 and 3 come back.
    m_main->MenuItem(QStringLiteral("mnuViewInventory"))->trigger();
    ShowHistory();
    EXPECT_EQ(Column(0).size(), 2);
}

TEST_F(InvoiceHistory, TitleClicksSortByTheirColumnAndKeepTheRowPosition) {
    const qint32 b = AddCustomer("Carl", "Berg", "Bakery");
    const qint32 a = AddCustomer("Ann", "Young", "Abbey");
    const qint32 c = AddCustomer("Ann", "Abel", "Corner");
    const qint32 d = AddCustomer("Dan", "Berg", "Bakery");
    AddInvoice("9", b, false, Variant(MakeDate(2025, 3, 1)));
    AddInvoice("10", a, false, Variant(MakeDate(2025, 1, 1)));
    AddInvoice("00009", c, false, Variant(MakeDate(2025, 2, 1)));
    AddInvoice("00010", d, false, Variant(MakeDate(2024, 12, 31)));
    Start();
    // Starting order: 10 (Abbey), the two Bakery invoices, then 00009 (Corner).
    ASSERT_EQ(Column(1), QStringList({"Abbey", "Bakery", "Bakery", "Corner"}));

    // Each case names the title column clicked, the sort text the grid's Tag must hold afterwards
    // and the invoice numbers expected in column 0; by date, 00010 is the earliest, then 10, 00009
    // and 9.
    const struct {
        int col;
        const char* tag;
        QStringList numbers;
    } cases[] = {
        // Numbers compare as text: 9 after 10, while padded numbers keep number order.
        {0, "invoiceno COLLATE LOCALE", {"00009", "00010", "10", "9"}},
        {2,
         "firstname COLLATE LOCALE, lastname COLLATE LOCALE",
         {"00009", "10", "9", "00010"}}, // Ann Abel, Ann Young, Carl, Dan
        {3, "invoice.submitteddate", {"00010", "10", "00009", "9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        // Row 2 is selected before each click; after the re-sort the cursor stays on row 2
        // whatever invoice now sits there.
        ClickRow(2);
        ClickTitle(c.col);
        EXPECT_EQ(Grid().Tag(), c.tag);
        EXPECT_EQ(Column(0), c.numbers);
        EXPECT_EQ(Grid().Row(), 2) << "the row position stays, not the invoice";
        // The same title again gives the same order.
        ClickTitle(c.col);
        EXPECT_EQ(Column(0), c.numbers);
    }

    // "Business Name" goes back to the starting order.
    ClickTitle(1);
    EXPECT_TRUE(Grid().Tag().isEmpty());
    EXPECT_EQ(Column(1), QStringList({"Abbey", "Bakery", "Bakery", "Corner"}));
}

TEST_F(InvoiceHistory, TheSelectionFollowsTheInvoiceElseTheRowPulledBackToTheLastRow) {
    const qint32 c = AddCustomer("Ann", "Lee", "Lee Ltd");
    const qint32 second = AddCustomer("Bea", "Ray", "Ray Co");
    AddInvoice("1", c);
    const qint32 ray = AddInvoice("2", second);
    AddInvoice("3", c);
    Start();

    // row goes in and comes back through the reference; id, when not 0, picks the row holding that
    // invoice; chosen is the row expected both back in row and in the grid.
    const struct {
        int row;
        qint64 id;
        int chosen;
    } cases[] = {
        {1, ray, 3}, // the invoice's row wins over the row asked for
        {2, 0, 2},
        {5, 0, 3}, // beyond the end: the last row
        {3, 0, 3},
    };
    // The cases share one list of three rows: invoice 2 belongs to Ray Co, which sorts after Lee
    // Ltd's two invoices, so it is on row 3.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.row);
        int row = k.row;
        Panel().RefreshInvoiceList(row, k.id);
        EXPECT_EQ(row, k.chosen);
        EXPECT_EQ(Grid().Row(), k.chosen);
        EXPECT_EQ(Grid().ColSel(), 3);
    }

    // With row 3 selected, a title click on a list cut down to 2 rows selects row 2.
    DbConnection().Execute(QStringLiteral("UPDATE invoice SET Paid = 1 WHERE InvoiceNo = '3'"));
    // Signals are blocked so that choosing the unpaid filter does not refill the list by itself;
    // the title click below does the refill while row 3 is still selected, and the row is pulled
    // back to 2, the last of two.
    Child<VbComboBox>(&Panel(), "cboInvoiceFilter")->blockSignals(true);
    Child<VbComboBox>(&Panel(), "cboInvoiceFilter")->setListIndex(1);
    Child<VbComboBox>(&Panel(), "cboInvoiceFilter")->blockSignals(false);
    ClickTitle(0);
    EXPECT_EQ(Column(0), QStringList({"1", "2"}));
    EXPECT_EQ(Grid().Row(), 2);

    // An empty list leaves the title row selected.
    DbConnection().Execute(QStringLiteral("UPDATE invoice SET Paid = 1"));
    int row = 1;
    Panel().RefreshInvoiceList(row, 0);
    // With no data row the returned row is 0, the title row.
    EXPECT_EQ(row, 0);
    EXPECT_EQ(Grid().Rows(), 1);
    EXPECT_EQ(Grid().Row(), 0);
}

// --- Opening invoices ------------------------------------------------------------

TEST_F(InvoiceHistory, ViewEditAndDoubleClickReopenTheSelectedInvoice) {
    const qint32 ann = AddCustomer("Ann", "Lee", "Alpha");
    const qint32 bob = AddCustomer("Bob", "Ray", "Beta");
    AddInvoice("00007", ann);
    const qint32 second = AddInvoice("00008", bob);
    Start();

    // Row 2 holds 00008, as Beta sorts after Alpha.
    ClickRow(2);
    Click(Child<QPushButton>(&Panel(), "cmdViewDetails"));
    EXPECT_EQ(P().Invoice().InvoiceID(), second);
    EXPECT_EQ(P().Invoice().CustomerID(), bob);
    EXPECT_FALSE(m_main->picNewInvoice->isHidden());
    EXPECT_TRUE(Panel().isHidden());
    // The panel title tells an opened invoice ("Edit Invoice") from a new one.
    EXPECT_EQ(m_main->Label1(1)->text(), "Edit Invoice");
    EXPECT_EQ(Child<QLineEdit>(m_main->picNewInvoice, "lblInvoiceNo")->text(), "00008");
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM invoice")), 2) << "nothing created";

    // A double click on a data row opens that invoice.
    InvoiceEditorTestSeam::SetInvoice(P().Invoice(), -1);
    // The current invoice was cleared to -1 just before, so the checks below pass only if the
    // double click itself opened row 1's invoice 00007.
    ShowHistory();
    DoubleClick(Grid().viewport(), CellCenter(1, 1));
    EXPECT_EQ(P().Invoice().InvoiceID(), Grid().RowData(1));
    EXPECT_EQ(Child<QLineEdit>(m_main->picNewInvoice, "lblInvoiceNo")->text(), "00007");
    EXPECT_FALSE(m_main->picNewInvoice->isHidden());

    // On the title row it only sorts.
    InvoiceEditorTestSeam::SetInvoice(P().Invoice(), -1);
    ShowHistory();
    DoubleClick(Grid().horizontalHeader()->viewport(), TitleCenter(0));
    // Still -1: a double click on the header opened nothing.
    EXPECT_EQ(P().Invoice().InvoiceID(), -1);
    EXPECT_FALSE(Panel().isHidden());
    // It sorted by invoice number instead.
    EXPECT_EQ(Grid().Tag(), "invoiceno COLLATE LOCALE");
}

TEST_F(InvoiceHistory, NewInvoiceStartsAnInvoiceOrReturnsToTheCurrentOne) {
    Start();
    // With no current invoice the button creates one: its id is no longer -1 and one invoice row
    // exists.
    Click(Child<QPushButton>(&Panel(), "cmdAddReservation"));
    EXPECT_FALSE(m_main->picNewInvoice->isHidden());
    EXPECT_EQ(m_main->Label1(1)->text(), "New Invoice");
    const qint32 created = P().Invoice().InvoiceID();
    EXPECT_NE(created, -1);

    ShowHistory();
    // A second click, with that invoice still current, reopens it for editing and inserts nothing.
    Click(Child<QPushButton>(&Panel(), "cmdAddReservation"));
    EXPECT_EQ(P().Invoice().InvoiceID(), created);
    EXPECT_EQ(m_main->Label1(1)->text(), "Edit Invoice");
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM invoice")), 1);
}

TEST_F(InvoiceHistory, WithoutASelectableInvoiceViewAndDeleteOnlyExplain) {
    Start();
    // Only the title row, so no invoice can be selected.
    ASSERT_EQ(Grid().Rows(), 1);
    // The view and the delete button are both expected to show the same information box and leave
    // the panel open.
    for (QPushButton* button : {Child<QPushButton>(&Panel(), "cmdViewDetails"),
                                Child<QPushButton>(&Panel(), "cmdSimpleCalCancel")}) {
        SCOPED_TRACE(button->objectName().toStdString());
        Msgs().Expect(kNoSelection, vbOK);
        Click(button);
        ASSERT_FALSE(Msgs().Log().isEmpty());
        const MsgBoxShown& shown = Msgs().Log().last();
        EXPECT_EQ(shown.prompt, kNoSelection);
        EXPECT_EQ(shown.icon, vbInformation);
        EXPECT_EQ(shown.buttons, vbOKOnly);
        EXPECT_EQ(shown.title, "Inventory");
        EXPECT_EQ(P().Invoice().InvoiceID(), -1);
        EXPECT_FALSE(Panel().isHidden());
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM invoice")), 0);
}

// --- Deleting --------------------------------------------------------------------

TEST_F(InvoiceHistory, DeletingRemovesTheInvoiceAndItsLinesButKeepsStockAndCustomer) {
    const qint32 ann = AddCustomer("Ann", "Lee", "Alpha");
    const qint32 bob = AddCustomer("Bob", "Ray", "Beta");
    // Stock of 10 and 20; the delete below is expected to leave both as they are.
    const qint64 bolt = AddItem("B1", 10);
    const qint64 nut = AddItem("N1", 20);
    const qint32 keep = AddInvoice("00001", ann);
    const qint32 gone = AddInvoice("00002", bob);
    AddLine(keep, bolt, 1);
    AddLine(gone, bolt, 3);
    AddLine(gone, nut, 5);
    Start();
    ClickRow(2);
    // 00002, the invoice with two lines, is on row 2.
    ASSERT_EQ(Grid().RowData(2), gone);

    // No: nothing changes.
    Msgs().Expect(kDeleteQuestion, vbNo);
    Click(Child<QPushButton>(&Panel(), "cmdSimpleCalCancel"));
    // The question is the only box shown so far.
    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log().last().icon, vbQuestion);
    EXPECT_EQ(Msgs().Log().last().buttons, vbYesNo);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM invoiceline")), 3);
    EXPECT_EQ(Column(0), QStringList({"00001", "00002"}));
    EXPECT_EQ(Grid().Row(), 2);

    // Yes: the invoice and its two lines go, while 00001's line stays.
    Msgs().Expect(kDeleteQuestion, vbYes);
    Click(Child<QPushButton>(&Panel(), "cmdSimpleCalCancel"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM invoice WHERE ID = ?"), {Variant(gone)}),
              0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM invoiceline WHERE InvoiceID = ?"),
                    {Variant(gone)}),
              0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM invoiceline WHERE InvoiceID = ?"),
                    {Variant(keep)}),
              1);
    // The stock of the deleted lines is not given back; the customer stays.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Number, NoInStock FROM item ORDER BY Number")),
              QList<QStringList>({{"B1", "10"}, {"N1", "20"}}));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM customer WHERE ID = ?"), {Variant(bob)}),
              1);
    // The list is refilled with one row and the cursor is pulled back from row 2 to row 1.
    EXPECT_EQ(Column(0), QStringList({"00001"}));
    EXPECT_EQ(Grid().Row(), 1);
}

TEST_F(InvoiceHistory, DeletingTheInvoiceOpenOnTheInvoicePanelLeavesNoneCurrent) {
    const qint32 ann = AddCustomer("Ann", "Lee", "Alpha");
    const qint32 bob = AddCustomer("Bob", "Ray", "Beta");
    const qint32 first = AddInvoice("00001", ann);
    const qint32 second = AddInvoice("00002", bob);
    Start();

    // Open the second invoice, then come back to the list.
    ClickRow(2);
    Click(Child<QPushButton>(&Panel(), "cmdViewDetails"));
    ASSERT_EQ(P().Invoice().InvoiceID(), second);
    ASSERT_EQ(P().Invoice().CustomerID(), bob);
    ShowHistory();

    // Deleting another invoice leaves the open one alone.
    ClickRow(1);
    ASSERT_EQ(Grid().RowData(1), first);
    Msgs().Expect(kDeleteQuestion, vbYes);
    Click(Child<QPushButton>(&Panel(), "cmdSimpleCalCancel"));
    // Deleting 00001 while 00002 is current leaves the current invoice and customer untouched.
    EXPECT_EQ(P().Invoice().InvoiceID(), second);
    EXPECT_EQ(P().Invoice().CustomerID(), bob);

    // After the refill 00002 has moved up to row 1.
    ClickRow(1);
    ASSERT_EQ(Grid().RowData(1), second);
    Msgs().Expect(kDeleteQuestion, vbYes);
    Click(Child<QPushButton>(&Panel(), "cmdSimpleCalCancel"));
    // Deleting the current invoice resets both its invoice and customer ids to -1.
    EXPECT_EQ(P().Invoice().InvoiceID(), -1);
    EXPECT_EQ(P().Invoice().CustomerID(), -1);

    // "New Invoice" now starts a fresh invoice rather than reopening a deleted row.
    Click(Child<QPushButton>(&Panel(), "cmdAddReservation"));
    EXPECT_EQ(m_main->Label1(1)->text(), "New Invoice");
    // The new current id names an existing invoice row, so a fresh invoice was inserted.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM invoice WHERE ID = ?"),
                    {Variant(qint64(P().Invoice().InvoiceID()))}),
              1);
}
