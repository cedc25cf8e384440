/*
 * Drives the invoice panel's finishing buttons (Close, Cancel Invoice, Complete Invoice and Print
 * Picking List) through the main window, then checks the database, the invoice counter, the
 * panel's current invoice and which panel is left visible. The fixture starts the counter at 41,
 * so a fresh invoice shows 00041, and a finished one moves the counter to 42. Each test adds items
 * with AddItem, opens an invoice with NewInvoice and adds lines, which take stock. It then clicks
 * a button and reads the results back through SQL helpers, the scripted message boxes of Msgs(),
 * and a PreviewScript whose Shown() lists the report previews opened.
 */
#include "GridTestHelpers.h"
#include "InvoiceEditorTestSeam.h"
#include "MainWindowFixture.h"

#include "app/frmMain.h"
#include "invoicing/InvoiceHistoryPanel.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/reports/MainDataEnvironment.h"
#include "platform/core/Currency.h"
#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ReportPreview.h"
#include "shared/core/Globals.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// The invoice panel with a fresh invoice open, as the user reaches it from
// "New Invoice", and the counter at 41.
class FinishInvoice : public InvoiceAt41Fixture {
protected:
    // Inserts an item whose Number and Name are both `name`, with `stock` units on hand and tax
    // rate 1, and returns the new row id narrowed to qint32.
    qint32 AddItem(const QString& name, int stock) {
        return qint32(Insert(QStringLiteral("INSERT INTO item (Number, Name, NoInStock, "
                                            "TaxRateID) VALUES (?, ?, ?, 1)"),
                             {name, name, stock}));
    }
    // Always passes the same third argument "2.5" to AddLineAt, so tests choose only item and
    // quantity.
    void AddLine(qint32 item, int quantity) { AddLineAt(item, quantity, "2.5"); }

    // The invoice ids the history list shows, top to bottom.
    QList<qint64> HistoryIds() {
        // The history list is the FlexGrid named gInvoices inside picArrivals, found by object
        // name.
        const FlexGrid& grid = *Child<FlexGrid>(m_main->picArrivals, "gInvoices");
        QList<qint64> ids;
        // Row 0 is skipped; ids are read from rows 1 through Rows() - 1, each row's RowData
        // holding one invoice id.
        for (int r = 1; r < grid.Rows(); ++r)
            ids << grid.RowData(r);
        return ids;
    }

    // The state a finished invoice is expected to leave: history shown, invoice panel hidden, and
    // the invoice listed.
    void ExpectHistoryShows(qint32 invoice) {
        EXPECT_FALSE(m_main->picArrivals->isHidden());
        EXPECT_TRUE(P().isHidden());
        EXPECT_TRUE(HistoryIds().contains(invoice));
    }
};

// --- Close ------------------------------------------------------------------------

TEST_F(FinishInvoice, CloseSavesTheHeaderUsesUpTheNumberAndShowsTheHistory) {
    const qint32 item = AddItem("Rope", 10);
    NewInvoice();
    const qint32 invoice = P().Invoice().InvoiceID();
    ASSERT_NE(invoice, -1);
    // The counter's 41 is shown zero-padded to five digits.
    EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "00041");
    AddLine(item, 3);
    // Typed but never left: Close itself must save it.
    Ctl<QLineEdit>("txtFirstname")->setText(QStringLiteral("Ada"));

    Click(Ctl<QPushButton>("cmdCloseInvoice"));

    EXPECT_TRUE(Msgs().Log().isEmpty()); // no question
    // Close uses the number up: the counter goes from 41 to 42 while the invoice keeps 00041.
    EXPECT_EQ(Counter(), 42);
    // -1 means "none": after Close the panel holds neither an invoice nor a customer.
    EXPECT_EQ(P().Invoice().InvoiceID(), -1);
    EXPECT_EQ(P().Invoice().CustomerID(), -1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT firstname FROM invoice, customer WHERE "
                                  "invoice.customerid = customer.id AND invoice.id = ?"),
                   {invoice}),
              QList<QStringList>({{"Ada"}}));
    // The invoice and its line stay; the stock stays taken.
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM InvoiceLine WHERE InvoiceID = ?"), {invoice}),
        1);
    // 10 on hand minus the 3 on the line leaves 7; Close gives nothing back.
    EXPECT_EQ(Stock(item), 7);
    ExpectHistoryShows(invoice);

    // The next new invoice takes the next number.
    NewInvoice();
    EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "00042");
}

TEST_F(FinishInvoice, ClosingAnOldInvoiceOpenedForEditingAlsoAdvancesTheCounter) {
    const qint32 customer =
        qint32(Insert(QStringLiteral("INSERT INTO customer (FirstName) VALUES ('Old')")));
    const qint32 old = qint32(
        Insert(QStringLiteral("INSERT INTO invoice (InvoiceNo, CustomerID) VALUES ('00007', ?)"),
               {customer}));
    // The seam makes the existing row the panel's current invoice, so NewInvoice reopens it
    // instead of creating one.
    InvoiceEditorTestSeam::SetInvoice(P().Invoice(), old);
    NewInvoice(); // opens the current invoice for editing
    ASSERT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "00007");

    Click(Ctl<QPushButton>("cmdCloseInvoice"));

    // Although 00007 was never drawn from the counter, closing it still moves the counter from 41
    // to 42.
    EXPECT_EQ(Counter(), 42);
    EXPECT_EQ(P().Invoice().InvoiceID(), -1);
    EXPECT_EQ(P().Invoice().CustomerID(), -1);
    // The old invoice row is kept, not deleted.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM invoice WHERE id = ?"), {old}), 1);
    ExpectHistoryShows(old);
}

// --- Cancel Invoice ---------------------------------------------------------------

TEST_F(FinishInvoice, CancelGivesTheShownQuantitiesBackAndDeletesLinesAndInvoice) {
    const qint32 first = AddItem("First", 10);
    const qint32 second = AddItem("Second", 20);
    // This item has no line on the invoice; its stock of 4 must come through Cancel untouched.
    const qint32 bystander = AddItem("Elsewhere", 4);
    NewInvoice();
    const qint32 invoice = P().Invoice().InvoiceID();
    AddLine(first, 3);
    AddLine(second, 5);
    ASSERT_EQ(Stock(first), 7);
    ASSERT_EQ(Stock(second), 15);
    // A line of another invoice on the same item is not touched.
    Insert(QStringLiteral("INSERT INTO InvoiceLine (InvoiceID, ItemID, Quantity) VALUES (?, ?, 2)"),
           {invoice + 1000, first});
    Ctl<QLineEdit>("txtFirstname")->setText(QStringLiteral("Kept"));
    // Saves the header at once, inserting a customer, so the test can show later that Cancel
    // deletes the invoice but not the customer.
    P().UpdateInvoiceEdit();
    const qint32 customer = P().Invoice().CustomerID();
    ASSERT_NE(customer, -1);

    // Msgs answers this prompt with Yes; the log is then checked for the box's buttons, icon and
    // title.
    Msgs().Expect(QStringLiteral("Cancel invoice?"), vbYes);
    Click(Ctl<QPushButton>("cmdCancelInvoice"));

    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log()[0].buttons, vbYesNo);
    EXPECT_EQ(Msgs().Log()[0].icon, vbQuestion);
    EXPECT_EQ(Msgs().Log()[0].title, "Inventory");
    // Back to 10 and 20: the 3 and 5 on the shown lines are added back. The other invoice's 2 on
    // First is not, or First would read 12.
    EXPECT_EQ(Stock(first), 10);
    EXPECT_EQ(Stock(second), 20);
    EXPECT_EQ(Stock(bystander), 4);
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM InvoiceLine WHERE InvoiceID = ?"), {invoice}),
        0);
    // Only the line inserted for the other invoice remains in the whole table.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM InvoiceLine")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM invoice WHERE id = ?"), {invoice}), 0);
    // The customer the header save wrote stays.
    EXPECT_EQ(Rows(QStringLiteral("SELECT firstname FROM customer WHERE id = ?"), {customer}),
              QList<QStringList>({{"Kept"}}));
    EXPECT_EQ(P().Invoice().InvoiceID(), -1);
    // Unlike Close, Cancel leaves the counter at 41.
    EXPECT_EQ(Counter(), 41);
    EXPECT_FALSE(m_main->picArrivals->isHidden());
    EXPECT_FALSE(HistoryIds().contains(invoice));
    // Cancel leaves no transaction open.
    EXPECT_FALSE(DbConnection().InTransaction());

    // The number is given back.
    NewInvoice();
    EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "00041");
}

TEST_F(FinishInvoice, CancelAnsweredNoChangesNothing) {
    const qint32 item = AddItem("Kept", 10);
    NewInvoice();
    const qint32 invoice = P().Invoice().InvoiceID();
    AddLine(item, 4);
    // Snapshot of every InvoiceLine row, compared after the No answer.
    const QList<QStringList> before = Rows(QStringLiteral("SELECT * FROM InvoiceLine"));

    Msgs().Expect(QStringLiteral("Cancel invoice?"), vbNo);
    Click(Ctl<QPushButton>("cmdCancelInvoice"));

    // 10 minus 4, unchanged by the declined cancel.
    EXPECT_EQ(Stock(item), 6);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM InvoiceLine")), before);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM invoice WHERE id = ?"), {invoice}), 1);
    EXPECT_EQ(P().Invoice().InvoiceID(), invoice);
    EXPECT_FALSE(P().isHidden());
}

TEST_F(FinishInvoice, CancelSkipsTheStockOfALineThatIsAlreadyGone) {
    const qint32 gone = AddItem("Gone", 10);
    const qint32 kept = AddItem("Kept", 10);
    NewInvoice();
    const qint32 invoice = P().Invoice().InvoiceID();
    AddLine(gone, 2);
    AddLine(kept, 1);
    // Removed behind the panel's back: the grid still shows it.
    DbConnection().Execute(QStringLiteral("DELETE FROM InvoiceLine WHERE ItemID = ?"), {gone});

    Msgs().Expect(QStringLiteral("Cancel invoice?"), vbYes);
    Click(Ctl<QPushButton>("cmdCancelInvoice"));

    // The grid still lists 2 of Gone, but its row is no longer in the database, so nothing is
    // added back and stock stays 8. Kept goes from 9 to 10.
    EXPECT_EQ(Stock(gone), 8);
    EXPECT_EQ(Stock(kept), 10);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM invoice WHERE id = ?"), {invoice}), 0);
}

TEST_F(FinishInvoice, AFailingCancelLeavesStockLinesAndInvoiceAsTheyWere) {
    const qint32 item = AddItem("Guarded", 10);
    NewInvoice();
    const qint32 invoice = P().Invoice().InvoiceID();
    AddLine(item, 3);
    // SQLite aborts any DELETE on invoice, so the invoice row cannot go. The checks expect the
    // stock and line changes of the same cancel to be undone with it.
    DbConnection().Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON invoice BEGIN "
                                          "SELECT RAISE(ABORT, 'refused'); END"));

    Msgs().Expect(QStringLiteral("Cancel invoice?"), vbYes);
    Msgs().AnswerAllWith(vbOK); // the failure is reported
    Click(Ctl<QPushButton>("cmdCancelInvoice"));

    // Still 7: the 3 given back did not survive the failure.
    EXPECT_EQ(Stock(item), 7);
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM InvoiceLine WHERE InvoiceID = ?"), {invoice}),
        1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM invoice WHERE id = ?"), {invoice}), 1);
    EXPECT_EQ(P().Invoice().InvoiceID(), invoice);
    // The failed cancel leaves no transaction open.
    EXPECT_FALSE(DbConnection().InTransaction());
}

// --- Complete Invoice answered No ------------------------------------------------

TEST_F(FinishInvoice, CompleteWithoutPrintingUsesUpTheNumberAndShowsTheHistory) {
    const qint32 item = AddItem("Sold", 10);
    NewInvoice();
    const qint32 invoice = P().Invoice().InvoiceID();
    AddLine(item, 2);
    Ctl<QLineEdit>("txtLastname")->setText(QStringLiteral("Lovelace"));

    // Lists every report preview opened while it lives; none is expected, since printing is
    // declined.
    PreviewScript previews;
    Msgs().Expect(QStringLiteral("Print Invoice?"), vbNo);
    Click(Ctl<QPushButton>("cmdCompleteInvoice"));

    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log()[0].buttons, vbYesNo);
    EXPECT_EQ(Msgs().Log()[0].icon, vbQuestion);
    EXPECT_TRUE(previews.Shown().isEmpty());
    // Like Close, completing uses the number up: 41 becomes 42.
    EXPECT_EQ(Counter(), 42);
    EXPECT_EQ(P().Invoice().InvoiceID(), -1);
    EXPECT_EQ(P().Invoice().CustomerID(), -1);
    EXPECT_EQ(Rows(QStringLiteral("SELECT lastname FROM invoice, customer WHERE "
                                  "invoice.customerid = customer.id AND invoice.id = ?"),
                   {invoice}),
              QList<QStringList>({{"Lovelace"}}));
    // 10 minus 2; completing keeps the stock taken.
    EXPECT_EQ(Stock(item), 8);
    ExpectHistoryShows(invoice);
}

// --- Picking List -----------------------------------------------------------------

TEST_F(FinishInvoice, PickingListSavesAndPrintsButKeepsTheInvoiceOpen) {
    NewInvoice();
    const qint32 invoice = P().Invoice().InvoiceID();
    Ctl<QLineEdit>("txtFirstname")->setText(QStringLiteral("Grace"));

    PreviewScript previews;
    Click(Ctl<QPushButton>("cmdPrintPickingList"));

    // A picking list is printed without any question.
    EXPECT_TRUE(Msgs().Log().isEmpty());
    ASSERT_EQ(previews.Shown().size(), 1);
    EXPECT_EQ(previews.Shown()[0].caption, "Picking List");
    // The invoice stays current and the counter stays at 41, so it can still be finished later.
    EXPECT_EQ(P().Invoice().InvoiceID(), invoice);
    EXPECT_NE(P().Invoice().CustomerID(), -1);
    EXPECT_EQ(Counter(), 41);
    EXPECT_FALSE(P().isHidden());
    // The name typed into a box that was never left is saved before printing.
    EXPECT_EQ(Rows(QStringLiteral("SELECT firstname FROM invoice, customer WHERE "
                                  "invoice.customerid = customer.id AND invoice.id = ?"),
                   {invoice}),
              QList<QStringList>({{"Grace"}}));
}

} // namespace
