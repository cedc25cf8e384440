/*
 * Tests the invoice panel's line handling in a loaded main window. It covers adding an item to the
 * current invoice with AddNewOrderItemToDB and the stock, discount, merge, overflow and rollback
 * rules of that add. It also covers how RefreshNewInvoiceItemsList fills the line grid and the
 * sub-total, secondary tax and total labels, and how a barcode scan updates the grid in place.
 * SetUp gives every test a fresh invoice row and makes it current, so adds land on m_invoice.
 * Lines are also written straight into InvoiceLine, and ShownLines snapshots the whole grid so a
 * scan can be compared with a full refill.
 */
#include "GridTestHelpers.h"
#include "InvoiceEditorTestSeam.h"
#include "MainWindowFixture.h"

#include "app/frmMain.h"
#include "invoicing/NewInvoicePanel.h"
#include "platform/core/Currency.h"
#include "platform/core/Database.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <ostream>
#include <sqlite3.h>

// Readable texts in failure messages.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

class InvoiceLinesTest : public MainWindowFixture {
protected:
    // Loads the main window, inserts invoice '1' and makes it current through the test seam, so
    // each test starts on an empty invoice that adds write to.
    void SetUp() override {
        AppFixture::SetUp();
        // A load failure ends SetUp before any invoice row is written.
        ASSERT_NO_FATAL_FAILURE(LoadMain());
        m_invoice = qint32(Insert(QStringLiteral("INSERT INTO invoice (InvoiceNo) VALUES ('1')")));
        InvoiceEditorTestSeam::SetInvoice(P().Invoice(), m_invoice);
    }

    NewInvoicePanel& Panel() { return P(); }
    FlexGrid& Grid() { return *Ctl<FlexGrid>("gNewInvoice"); }

    // Tax rate id 1 by default; each call inserts a new item row even when the number repeats, as
    // the looping tests do with "S", "D", "F" and "Big".
    qint32 AddItem(const QString& number, const QString& name, int stock, qint32 taxRate = 1,
                   const Variant& description = Variant::Null()) {
        return qint32(Insert(QStringLiteral("INSERT INTO item (Number, Name, Description, "
                                            "NoInStock, TaxRateID) VALUES (?, ?, ?, ?, ?)"),
                             {number, name, description, stock, taxRate}));
    }

    // A line written straight into the table, as an earlier session left it.
    // Its item id 0 names no item, so no add here merges into it.
    qint64 AddLine(qint32 invoice, int quantity, Currency amount, const QString& taxName,
                   double taxPercentage, const QString& name = QStringLiteral("Line")) {
        // ItemID 0 and the number 'N-1' are fixed, which is why every such line shows N-1 in
        // column 1.
        return Insert(QStringLiteral("INSERT INTO InvoiceLine (InvoiceID, ItemID, Quantity, "
                                     "Amount, Number, Name, TaxRateName, TaxRatePercentage) "
                                     "VALUES (?, 0, ?, ?, 'N-1', ?, ?, ?)"),
                      {invoice, quantity, amount, name, taxName, taxPercentage});
    }

    // Quantity and amount of every line of the invoice, in id order.
    QList<QStringList> Lines() {
        // ItemID leads each row, so a merge shows as one row whose quantity grew rather than as a
        // second row.
        return Rows(QStringLiteral("SELECT ItemID, Quantity, Amount FROM InvoiceLine "
                                   "WHERE InvoiceID = ? ORDER BY id"),
                    {m_invoice});
    }

    // Shadows the free GridRow helper, which ::GridRow still reaches.
    QStringList GridRow(int row) { return ::GridRow(Grid(), row); }
    QStringList Column(int col) { return GridColumn(Grid(), col); }

    QString SecondTax() { return Ctl<QLabel>("lblSecondTax")->text(); }
    QString Total() { return Ctl<QLabel>("lblTotal")->text(); }

    // -1 until SetUp stores the inserted invoice's id.
    qint32 m_invoice = -1;
};

// --- Adding a line ----------------------------------------------------------------

TEST_F(InvoiceLinesTest, ANewLineCopiesTheItemAndShowsInTheGrid) {
    // The apostrophes in the item's number and name check that quotes reach the table unchanged.
    const qint32 vat = AddTaxRate("VAT", 12.5);
    const qint32 item = AddItem("O'B-1", "O'Brien's rope", 7, vat, "Twelve metres");

    // Arguments in order: item, quantity 3, discount 0, no warranty, price 8.
    ASSERT_TRUE(P().AddNewOrderItemToDB(item, 3, 0, false, Money("8")));

    const QList<QStringList> rows =
        Rows(QStringLiteral("SELECT id, ItemID, InvoiceID, Quantity, Amount, Description, Number, "
                            "Name, TaxRateName, TaxRatePercentage FROM InvoiceLine"));
    ASSERT_EQ(rows.size(), 1);
    // mid(1) drops the generated line id; the line copies the item's description, number, name and
    // its tax rate's name and percentage.
    EXPECT_EQ(rows[0].mid(1),
              QStringList({QString::number(item), QString::number(m_invoice), "3", "8",
                           "Twelve metres", "O'B-1", "O'Brien's rope", "VAT", "12.5"}));
    // 7 in stock less the 3 taken.
    EXPECT_EQ(Stock(item), 4);

    // The add refreshes the grid: unit 8 + 12.5 % = 9.00, three of them 27.00.
    ASSERT_EQ(Grid().Rows(), 2);
    EXPECT_EQ(GridRow(1),
              QStringList({"3", "O'B-1", "O'Brien's rope", "$8.00", "VAT (12.5%)", "$27.00"}));
    // The grid row's data is the new line's id.
    EXPECT_EQ(Grid().RowData(1), rows[0][0].toLongLong());
    EXPECT_EQ(Total(), "$27.00");
    // The add leaves no transaction open behind it.
    EXPECT_FALSE(DbConnection().InTransaction());
}

TEST_F(InvoiceLinesTest, StockDecidesWhetherTheAddIsAllowed) {
    struct Case {
        int stock;
        int quantity;
        bool added;
        long stockAfter;
    };
    // An add is refused only when the quantity is above the stock; a negative quantity puts units
    // back: 10 − (−3) = 13.
    const Case cases[] = {
        {5, 5, true, 0},    // exactly the stock
        {5, 6, false, 5},   // one more than the stock
        {0, 0, true, 0},    // nothing taken from nothing
        {-2, 1, false, -2}, // stock already below zero after line edits
        {10, -3, true, 13}, // a negative quantity puts units back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stock " << c.stock << ", quantity " << c.quantity);
        const qint32 item = AddItem("S", "Stocked", c.stock);
        // A sentinel text: if it survives the call, the grid and totals were not refreshed.
        Ctl<QLabel>("lblTotal")->setText("untouched");

        EXPECT_EQ(P().AddNewOrderItemToDB(item, c.quantity, 0, false, Money("1")), c.added);
        EXPECT_EQ(Stock(item), c.stockAfter);
        const long lines =
            long(Scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceLine WHERE ItemID = ?"), {item})
                     .toLong());
        EXPECT_EQ(lines, c.added ? 1 : 0);
        // A refused add does not refresh the grid either.
        EXPECT_EQ(Total() == "untouched", !c.added);
        EXPECT_FALSE(DbConnection().InTransaction());
    }
}

TEST_F(InvoiceLinesTest, TheAmountTakesTheDiscountOrIsZeroForWarranty) {
    struct Case {
        const char* price;
        double discount;
        bool warranty;
        const char* amount;
    };
    // The stored amount is the price less the discount share, the share rounded to four places:
    // 9.99 × 12.5 % = 1.24875 → 1.2488, and 9.99 − 1.2488 = 8.7412; at −10 % the share is −0.999,
    // giving 10.989.
    const Case cases[] = {
        {"9.99", 10, false, "8.991"}, // the discount share 0.999 is exact in currency
        {"9.99", 0, false, "9.99"},      {"9.99", 100, false, "0"},
        {"9.99", -10, false, "10.989"},  // a negative discount charges more
        {"9.99", 12.5, false, "8.7412"}, // share 1.24875 rounds to 1.2488 before the subtraction
        {"9.99", 10, true, "0"},         {"0", 10, false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.price << " at " << c.discount << "%, warranty " << c.warranty);
        const qint32 item = AddItem("D", "Discounted", 100);
        ASSERT_TRUE(P().AddNewOrderItemToDB(item, 1, c.discount, c.warranty, Money(c.price)));
        const Variant amount =
            Scalar(QStringLiteral("SELECT Amount FROM InvoiceLine WHERE ItemID = ?"), {item});
        // Compared as currency, so "0" and "0.00" count as equal.
        EXPECT_EQ(amount.toCurrency(), Money(c.amount));
    }
}

TEST_F(InvoiceLinesTest, ASecondAddOfTheSameItemRaisesTheQuantityAndKeepsThePrice) {
    const qint32 item = AddItem("M", "Merged", 20);
    const qint32 other = AddItem("O", "Other", 20);
    ASSERT_TRUE(P().AddNewOrderItemToDB(item, 2, 0, false, Money("10")));
    ASSERT_TRUE(P().AddNewOrderItemToDB(other, 1, 0, false, Money("3")));
    // Another price, a discount and the warranty box changed since: none of them counts now.
    ASSERT_TRUE(P().AddNewOrderItemToDB(item, 5, 50, true, Money("99")));

    // One line for item with 2 + 5 = 7 units at the first price 10; total 7 × 10 + 1 × 3 = 73.
    EXPECT_EQ(Lines(), QList<QStringList>({{QString::number(item), "7", "10"},
                                           {QString::number(other), "1", "3"}}));
    // 20 − 2 − 5 for the merged item, 20 − 1 for the other.
    EXPECT_EQ(Stock(item), 13);
    EXPECT_EQ(Stock(other), 19);
    EXPECT_EQ(Column(0), QStringList({"7", "1"}));
    EXPECT_EQ(Total(), "$73.00");

    // The same item on another invoice gets a line of its own there.
    InvoiceEditorTestSeam::SetInvoice(
        P().Invoice(),
        qint32(Insert(QStringLiteral("INSERT INTO invoice (InvoiceNo) VALUES ('2')"))));
    ASSERT_TRUE(P().AddNewOrderItemToDB(item, 1, 0, false, Money("4")));
    // Lines() still reads m_invoice, so the first invoice keeps its two lines while the grid now
    // shows the second invoice's single line.
    EXPECT_EQ(Lines().size(), 2);
    EXPECT_EQ(Column(0), QStringList({"1"}));
    // 13 − 1.
    EXPECT_EQ(Stock(item), 12);
}

TEST_F(InvoiceLinesTest, AnItemWithoutItsTaxRateRowIsRefusedWithAMessage) {
    // Tax rate id 999 has no row in the tax table.
    const qint32 orphan = AddItem("X", "No tax row", 9, 999);
    AddLine(m_invoice, 1, Money("5"), "N/A", 0, "Already there");
    Ctl<QLabel>("lblTotal")->setText("untouched");
    const QString noTaxRate = QStringLiteral(
        "This item has no tax rate, so it cannot be added to the invoice. Choose a tax rate for "
        "the item first.");
    Msgs().Expect(noTaxRate, vbOK);

    // The call still returns true after the critical message, although nothing is added.
    EXPECT_TRUE(P().AddNewOrderItemToDB(orphan, 2, 0, false, Money("1")));
    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);

    EXPECT_EQ(Stock(orphan), 9);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceLine WHERE ItemID = ?"), {orphan})
                  .toLong(),
              0);
    // The grid and total are refreshed anyway: the sentinel text is replaced by the existing
    // line's $5.00.
    EXPECT_EQ(Column(2), QStringList({"Already there"}));
    EXPECT_EQ(Total(), "$5.00");

    // An item that does not exist at all passes the stock check and adds nothing.
    Msgs().Expect(QStringLiteral("Item not found."), vbOK);
    // Item 123456 does not exist; the add shows "Item not found." and writes no line.
    EXPECT_TRUE(P().AddNewOrderItemToDB(123456, 1, 0, false, Money("1")));
    // Both prompts, in the order they were shown.
    EXPECT_EQ(Msgs().Prompts(), QStringList({noTaxRate, "Item not found."}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM InvoiceLine"))[0][0], "1");
}

// No amount ever wraps round: an add whose line or invoice total would go
// beyond the money range (about 922 trillion) is refused and writes nothing.
TEST_F(InvoiceLinesTest, AnAddThatWouldTakeAnAmountBeyondTheRangeWritesNothing) {
    const QString tooLarge = QStringLiteral(
        "Overflow: this change would make an amount of the invoice too large, so nothing was "
        "changed.");
    struct Case {
        const char* what;
        int quantity;
        const char* price;
        double discount;
        int onTheLine;           // units of the same item already on the invoice at `price`
        const char* otherAmount; // a line of one unit of another item, "" for none
        double secondTax;        // secondary tax in percent, 0 for off
    };
    // Against a limit of about 9.22 × 10^14: 10^9 × 10^6 = 10^15; 9 × 10^14 × 1.1 = 9.9 × 10^14;
    // the merge makes 10^9 units at 10^6; 3 × 10^13 + 9 × 10^14 = 9.3 × 10^14; 5 × 10^13 + 8 ×
    // 10^14 = 8.5 × 10^14, and 10 % on top gives 9.35 × 10^14.
    const Case cases[] = {
        {"1,000,000,000 units at $1,000,000", 1000000000, "1000000", 0, 0, "", 0},
        {"a negative discount", 1, "900000000000000", -10, 0, "", 0},
        {"a merge doubling the line", 500000000, "1000000", 0, 500000000, "", 0},
        {"the lines together", 1, "30000000000000", 0, 0, "900000000000000", 0},
        {"with the secondary tax", 1, "50000000000000", 0, 0, "800000000000000", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no lines, so earlier cases cannot add to this one's total.
        OpenDatabase().Execute(QStringLiteral("DELETE FROM InvoiceLine"));
        StoreSecondTax(c.secondTax != 0, c.secondTax);
        // A stock of 2,000,000,000 keeps the stock check from refusing any of these quantities
        // first.
        const qint32 item = AddItem("Big", "Big", 2000000000);
        if (c.onTheLine) {
            ASSERT_TRUE(P().AddNewOrderItemToDB(item, c.onTheLine, 0, false, Money(c.price)));
        }
        if (*c.otherAmount)
            AddLine(m_invoice, 1, Money(c.otherAmount), "N/A", 0);
        // Refresh first so the labels hold the real totals to compare with after the refused add.
        P().RefreshNewInvoiceItemsList(1, 0);
        const QString total = Total();
        const QList<QStringList> lines = Lines();
        const long stock = Stock(item);
        Msgs().Expect(tooLarge, vbOK);

        EXPECT_TRUE(P().AddNewOrderItemToDB(item, c.quantity, c.discount, false, Money(c.price)));

        // Nothing left pending: the overflow message was shown.
        EXPECT_EQ(Msgs().Pending(), QStringList());
        EXPECT_EQ(Lines(), lines);
        EXPECT_EQ(Stock(item), stock);
        EXPECT_EQ(Total(), total);
        // The total was a real text before and stays one; it is not cleared.
        EXPECT_FALSE(Total().isEmpty());
        EXPECT_FALSE(DbConnection().InTransaction());
    }
}

// Lines stored beyond the range by other means are never shown wrapped round:
// the sub-total or total that does not fit stays empty and the user is told.
TEST_F(InvoiceLinesTest, TotalsBeyondTheRangeAreReportedAndNotShown) {
    const QString tooLarge =
        QStringLiteral("Overflow: the amounts of this invoice are too large to show.");
    AddLine(m_invoice, 1, Money("500000000000000"), "N/A", 0, "Half");
    // 10^9 × $1,000,000 = 10^15, beyond the range, so its sub-total cell stays empty.
    AddLine(m_invoice, 1000000000, Money("1000000"), "N/A", 0, "Wraps");
    AddLine(m_invoice, 1, Money("500000000000000"), "N/A", 0, "Other half");
    Msgs().Expect(tooLarge, vbOK);

    P().RefreshNewInvoiceItemsList(1, 0);

    // One message for the whole refresh, not one per cell.
    EXPECT_EQ(Msgs().Prompts(), QStringList({tooLarge}));
    EXPECT_EQ(Column(2), QStringList({"Half", "Wraps", "Other half"}));
    EXPECT_EQ(Column(5), QStringList({"$500,000,000,000,000.00", "", "$500,000,000,000,000.00"}));
    // The two halves alone already make 10^15, so the total and the secondary tax are left empty.
    EXPECT_EQ(Total(), "");
    EXPECT_EQ(SecondTax(), "");
}

TEST_F(InvoiceLinesTest, AFailingWriteLeavesStockAndLinesAsTheyWere) {
    struct Case {
        const char* what;
        const char* trigger; // empty: no trigger
        bool existingLine;
        int existingQuantity;
    };
    // Each trigger makes SQLite abort one write of the add: the insert of a new line, the stock
    // update, or the update of an existing line; the last case instead overflows 2147483647 + 3.
    const Case cases[] = {
        {"insert of the new line refused",
         "CREATE TRIGGER refuse BEFORE INSERT ON InvoiceLine BEGIN SELECT RAISE(ABORT, "
         "'refused'); END",
         false, 0},
        {"stock update after the new line refused",
         "CREATE TRIGGER refuse BEFORE UPDATE ON item BEGIN SELECT RAISE(ABORT, 'refused'); END",
         false, 0},
        {"line update after the stock update refused",
         "CREATE TRIGGER refuse BEFORE UPDATE ON InvoiceLine BEGIN SELECT RAISE(ABORT, "
         "'refused'); END",
         true, 2},
        // The merged quantity no longer fits the column.
        {"merged quantity out of range", "", true, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint32 item = AddItem("F", "Failing", 10);
        // The existing line makes the add a merge, so it updates that line instead of inserting
        // one.
        if (c.existingLine)
            Insert(QStringLiteral("INSERT INTO InvoiceLine (InvoiceID, ItemID, Quantity, Amount) "
                                  "VALUES (?, ?, ?, 1)"),
                   {m_invoice, item, c.existingQuantity});
        if (*c.trigger)
            RunRaw(c.trigger);
        const QList<QStringList> linesBefore = Lines();

        // The failure comes out as DbError, and the writes already done in the add are undone:
        // stock back at 10, lines as before.
        EXPECT_THROW(P().AddNewOrderItemToDB(item, 3, 0, false, Money("2")), DbError);

        EXPECT_EQ(Stock(item), 10);
        EXPECT_EQ(Lines(), linesBefore);
        EXPECT_FALSE(DbConnection().InTransaction());
        // Drop the trigger so the next case's writes are not refused.
        if (*c.trigger)
            RunRaw("DROP TRIGGER refuse");
    }
}

TEST_F(InvoiceLinesTest, AnAddInsideTheCallersTransactionIsUndoneWithIt) {
    const qint32 item = AddItem("G", "Grouped", 4);
    {
        // The add runs inside the caller's open transaction and does not end it.
        DbTransaction group(DbConnection());
        ASSERT_TRUE(P().AddNewOrderItemToDB(item, 1, 0, false, Money("1")));
        EXPECT_TRUE(DbConnection().InTransaction());
        EXPECT_EQ(Stock(item), 3);
    }
    // The group left scope without a commit, and the add is expected to be undone with it: stock
    // back at 4, no lines.
    EXPECT_EQ(Stock(item), 4);
    EXPECT_TRUE(Lines().isEmpty());
}

// --- The line grid and the totals ------------------------------------------------

TEST_F(InvoiceLinesTest, EachLineShowsItsCellsAndSubTotal) {
    // A sub-total is the unit amount with its tax, kept to four places, times the quantity: 10 ×
    // 1.125 × 2 = 22.50.
    const qint64 taxed = AddLine(m_invoice, 2, Money("10"), "VAT", 12.5, "Taxed");
    const qint64 untaxed = AddLine(m_invoice, 3, Money("1.5"), "N/A", 0, "Untaxed");
    // The test expects the −5 % rate to leave the unit at 2.00: 4 × 2.00 = 8.00.
    const qint64 negative = AddLine(m_invoice, 4, Money("2"), "Odd", -5, "Negative rate");
    // 0.10 + 7 % = 0.107, kept to four places per unit before the quantity.
    const qint64 fraction = AddLine(m_invoice, 3, Money("0.1"), "GST", 7, "Fraction");
    // A line of another invoice id, which must not appear in this grid.
    AddLine(m_invoice + 1, 1, Money("100"), "VAT", 10, "Another invoice");

    P().RefreshNewInvoiceItemsList(1, 0);

    ASSERT_EQ(Grid().Rows(), 5);
    EXPECT_EQ(GridRow(1), QStringList({"2", "N-1", "Taxed", "$10.00", "VAT (12.5%)", "$22.50"}));
    EXPECT_EQ(GridRow(2), QStringList({"3", "N-1", "Untaxed", "$1.50", "N/A (0%)", "$4.50"}));
    EXPECT_EQ(GridRow(3),
              QStringList({"4", "N-1", "Negative rate", "$2.00", "Odd (-5%)", "$8.00"}));
    // 0.107 × 3 = 0.321, shown as 0.32.
    EXPECT_EQ(GridRow(4), QStringList({"3", "N-1", "Fraction", "$0.10", "GST (7%)", "$0.32"}));
    EXPECT_EQ((QList<qint64>{Grid().RowData(0), Grid().RowData(1), Grid().RowData(2),
                             Grid().RowData(3), Grid().RowData(4)}),
              (QList<qint64>{0, taxed, untaxed, negative, fraction}));
    // 22.50 + 4.50 + 8.00 + 0.32 = 35.32.
    EXPECT_EQ(Total(), "$35.32");
    EXPECT_EQ(SecondTax(), "$0.00");

    // Quantity centred, texts left, money right.
    const FlexAlignment alignments[] = {flexAlignCenterCenter, flexAlignLeftCenter,
                                        flexAlignLeftCenter,   flexAlignRightCenter,
                                        flexAlignLeftCenter,   flexAlignRightCenter};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(Grid().CellAlignment(1, c), alignments[c]) << c;
    EXPECT_EQ(Grid().TextMatrix(0, 5), "Sub-Total");
}

TEST_F(InvoiceLinesTest, TheTotalIsTheSumOfTheSubTotalsAsShown) {
    struct Case {
        int currencyDigits;
        int quantity;
        const char* amount;
        const char* shown;
        const char* total; // of two such lines
    };
    // Each sub-total is rounded to the currency's digits first and the total adds the shown
    // values: two lines of 0.125 show 0.13 each and total 0.26, not the 0.25 of a sum taken before
    // rounding.
    const Case cases[] = {
        {2, 1, "0.3333", "$0.33", "$0.66"},
        {2, 1, "0.125", "$0.13", "$0.26"},      // halves go away from zero
        {2, -1, "0.125", "($0.13)", "($0.26)"}, // also below zero
        {2, 1, "0.0049", "$0.00", "$0.00"},
        {0, 1, "0.5", "$1", "$2"}, // a currency without decimals
        {4, 1, "0.3333", "$0.3333", "$0.6666"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " with " << c.currencyDigits << " digits");
        LocaleProfile locale = LocaleProfile::EnglishUS();
        // Between cases only the currency digits differ from US English.
        locale.currencyDigits = c.currencyDigits;
        SetCurrentLocale(locale);
        // Clearing the lines gives each case exactly its own two.
        OpenDatabase().Execute(QStringLiteral("DELETE FROM InvoiceLine"));
        AddLine(m_invoice, c.quantity, Money(c.amount), "N/A", 0);
        AddLine(m_invoice, c.quantity, Money(c.amount), "N/A", 0);

        P().RefreshNewInvoiceItemsList(1, 0);

        EXPECT_EQ(Column(5), QStringList({c.shown, c.shown}));
        EXPECT_EQ(Total(), c.total);
    }
}

TEST_F(InvoiceLinesTest, TheSecondaryTaxFollowsItsSettings) {
    struct Case {
        bool enabled;
        double percentage;
        const char* second;
        const char* total;
    };
    // The secondary tax is its percentage of 110.00: 10 % gives 11.00 and 2.5 % gives 2.75; when
    // disabled or at 0 % it adds nothing.
    const Case cases[] = {
        {true, 10, "$11.00", "$121.00"},
        {true, 0, "$0.00", "$110.00"},
        {false, 10, "$0.00", "$110.00"},
        {true, 2.5, "$2.75", "$112.75"},
    };
    // 100.00 with its 10 % line tax: 110.00, line taxes included.
    AddLine(m_invoice, 1, Money("100"), "VAT", 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << " at " << c.percentage << "%");
        // The settings are stored before each refresh, which reads them anew.
        StoreSecondTax(c.enabled, c.percentage);
        P().RefreshNewInvoiceItemsList(1, 0);
        EXPECT_EQ(SecondTax(), c.second);
        EXPECT_EQ(Total(), c.total);
    }
}

TEST_F(InvoiceLinesTest, TheSecondaryTaxIsWorkedOutOnTheTotalAsShown) {
    StoreSecondTax(true, 10);
    // Shown 0.13 each, so 0.26 and 10 % of it: 0.026, shown 0.03; total 0.286, shown 0.29.
    AddLine(m_invoice, 1, Money("0.125"), "N/A", 0);
    AddLine(m_invoice, 1, Money("0.125"), "N/A", 0);
    P().RefreshNewInvoiceItemsList(1, 0);
    EXPECT_EQ(SecondTax(), "$0.03");
    EXPECT_EQ(Total(), "$0.29");
}

TEST_F(InvoiceLinesTest, AnInvoiceWithoutLinesShowsZeroAndSelectsTheTitleRow) {
    StoreSecondTax(true, 10);
    AddLine(m_invoice + 1, 1, Money("100"), "VAT", 10); // someone else's
    // A stale text that the refresh must replace with $0.00.
    Ctl<QLabel>("lblTotal")->setText("stale");
    P().RefreshNewInvoiceItemsList(1, 0);
    EXPECT_EQ(Grid().Rows(), 1);
    EXPECT_EQ(Grid().Row(), 0);
    EXPECT_EQ(Total(), "$0.00");
    EXPECT_EQ(SecondTax(), "$0.00");
}

TEST_F(InvoiceLinesTest, TheSelectionFollowsTheLineIdOrTheClampedRow) {
    AddLine(m_invoice, 1, Money("1"), "N/A", 0, "First");
    const qint64 second = AddLine(m_invoice, 1, Money("1"), "N/A", 0, "Second");
    AddLine(m_invoice, 1, Money("1"), "N/A", 0, "Third");
    struct Case {
        int selectRow;
        qint64 selectId;
        int row;
    };
    // selectId, when it names a line on the grid, wins over selectRow; the unknown id 999999 falls
    // back to the row, and row 9 is pulled back to the last row, 3.
    const Case cases[] = {
        {1, 0, 1}, {3, 0, 3}, {9, 0, 3}, {1, second, 2}, {3, 999999, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.selectRow << ", id " << c.selectId);
        P().RefreshNewInvoiceItemsList(c.selectRow, c.selectId);
        EXPECT_EQ(Grid().Row(), c.row);
        EXPECT_EQ(Grid().RowSel(), c.row);
        EXPECT_EQ(Grid().Col(), 0);
        // The whole line is selected, across all six columns.
        EXPECT_EQ(Grid().ColSel(), 5);
        // Redraw is back on after the refresh.
        EXPECT_TRUE(Grid().Redraw());
    }
}

TEST_F(InvoiceLinesTest, ACommaLocaleShowsItsOwnFormats) {
    SetCurrentLocale(LocaleProfile::GermanGermany());
    AddLine(m_invoice, 2, Money("1000"), "MwSt", 12.5, "Teuer");
    P().RefreshNewInvoiceItemsList(1, 0);
    // 1000 × 1.125 × 2 = 2250, written with dot thousands, comma decimals and the symbol after.
    EXPECT_EQ(GridRow(1),
              QStringList({"2", "N-1", "Teuer", "1.000,00 €", "MwSt (12,5%)", "2.250,00 €"}));
    EXPECT_EQ(Total(), "2.250,00 €");
}

// --- The price list box ------------------------------------------------------------

TEST_F(InvoiceLinesTest, ChoosingAPriceListTitlesThePriceColumnAndRefreshes) {
    VbComboBox& lists = *Ctl<VbComboBox>("cboPriceList");
    // The combo is filled by hand with lists 1 and 2, so the test needs no PriceList rows.
    lists.Clear();
    lists.AddItem("Retail");
    lists.setItemData(lists.NewIndex(), 1);
    lists.AddItem("Wholesale");
    lists.setItemData(lists.NewIndex(), 2);
    AddLine(m_invoice, 1, Money("7.5"), "N/A", 0, "Kept price");
    AddLine(m_invoice, 1, Money("2"), "N/A", 0, "Second line");

    lists.setListIndex(1); // runs the Click handler, as a user's choice would

    EXPECT_EQ(Grid().TextMatrix(0, 3), "Wholesale");
    // The stored line amounts stay; only the column title follows the chosen list.
    EXPECT_EQ(Column(3), QStringList({"$7.50", "$2.00"}));
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_EQ(Total(), "$9.50");

    lists.setListIndex(0);
    EXPECT_EQ(Grid().TextMatrix(0, 3), "Retail");
    EXPECT_EQ(Column(3), QStringList({"$7.50", "$2.00"}));
}

// Opening an invoice reads its lines once, although the price list is chosen
// twice on the way (the box filled, then the customer's list).
TEST_F(InvoiceLinesTest, OpeningAnInvoiceReadsItsLinesOnce) {
    const qint64 wholesale =
        Insert(QStringLiteral("INSERT INTO PriceList (name) VALUES ('Wholesale')"));
    // The customer's price list, Wholesale, is what the opened invoice must pick up.
    const qint64 customer =
        Insert(QStringLiteral("INSERT INTO customer (FirstName, PriceListID) VALUES ('Sam', ?)"),
               {wholesale});
    DbConnection().Execute(QStringLiteral("UPDATE invoice SET CustomerID = ? WHERE id = ?"),
                           {customer, m_invoice});
    AddLine(m_invoice, 2, Money("7.5"), "N/A", 0, "Kept price");

    // Counts the statements that read the invoice's lines.
    int reads = 0;
    // With SQLITE_TRACE_STMT, SQLite passes each statement's text as the fourth argument as the
    // statement starts; the callback counts texts that read invoice lines and returns 0.
    sqlite3_trace_v2(
        DbConnection().Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* count, void*, void* sql) {
            if (QString::fromUtf8(static_cast<const char*>(sql))
                    .contains(QStringLiteral("FROM invoiceline WHERE invoiceid"),
                              Qt::CaseInsensitive))
                ++*static_cast<int*>(count);
            return 0;
        },
        &reads);
    // Removes the trace when the test ends, while reads is still in scope.
    const auto untrace =
        qScopeGuard([] { sqlite3_trace_v2(DbConnection().Handle(), 0, nullptr, nullptr); });
    P().Invoice().Open(m_invoice);

    // Exactly one read, although the price list is chosen twice on the way.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(P().Invoice().PriceListID(), wholesale);
    EXPECT_EQ(Grid().TextMatrix(0, 3), "Wholesale");
    EXPECT_EQ(GridRow(1), QStringList({"2", "N-1", "Kept price", "$7.50", "N/A (0%)", "$15.00"}));
    EXPECT_EQ(Total(), "$15.00");
}

} // namespace

// --- A scan updates the grid in place -----------------------------------------------

namespace {

// Everything the line grid and the totals show, and where the selection is.
QStringList ShownLines(const FlexGrid& grid, const NewInvoicePanel& panel) {
    QStringList shown;
    for (int r = 0; r < grid.Rows(); ++r)
        shown << QStringLiteral("row %1 [%2]: ").arg(r).arg(grid.RowData(r)) +
                     GridRow(grid, r).join(QStringLiteral(" | "));
    // The model's own row count is listed beside Rows(), so a model that kept extra rows would
    // show a difference.
    shown << QStringLiteral("model rows %1").arg(grid.gridModel()->rowCount());
    shown << QStringLiteral("Row %1 RowSel %2 Col %3 ColSel %4 TopRow %5")
                 .arg(grid.Row())
                 .arg(grid.RowSel())
                 .arg(grid.Col())
                 .arg(grid.ColSel())
                 .arg(grid.TopRow());
    QStringList selected;
    for (const QModelIndex& index : grid.selectionModel()->selectedIndexes())
        selected << QStringLiteral("%1,%2").arg(index.row()).arg(index.column());
    // Sorted because the selection model gives no fixed order; only the set of selected cells is
    // compared.
    selected.sort();
    shown << QStringLiteral("selected ") + selected.join(u' ');
    const QModelIndex current = grid.selectionModel()->currentIndex();
    shown << QStringLiteral("current %1,%2").arg(current.row()).arg(current.column());
    shown << QStringLiteral("second tax ") + Child<QLabel>(&panel, "lblSecondTax")->text();
    shown << QStringLiteral("total ") + Child<QLabel>(&panel, "lblTotal")->text();
    return shown;
}

} // namespace

// After each kind of scan the grid keeps its rows (no reset of the whole
// grid) and ends exactly as a full refill leaves it: the lines in the order
// the database gives them (by item, then line), the texts, the selection on
// the first line and the totals.
TEST_F(InvoiceLinesTest, AScanUpdatesTheGridExactlyAsARefillWould) {
    const qint32 gst = AddTaxRate("GST", 10);
    QList<qint32> items;
    for (int i = 1; i <= 6; ++i) {
        // Odd-numbered items get GST, even ones tax rate 1; item i gets barcode "77" followed by
        // i.
        const qint32 item = AddItem(QStringLiteral("N-%1").arg(i), QStringLiteral("Item %1").arg(i),
                                    100, i % 2 ? gst : 1);
        OpenDatabase().Execute(QStringLiteral("UPDATE item SET Barcode = ? WHERE id = ?"),
                               {QStringLiteral("77%1").arg(i), item});
        // A price of i + 0.35 for item i on every price list.
        OpenDatabase().Execute(QStringLiteral("INSERT INTO ItemPriceList (ItemID, PriceListID, "
                                              "Price) SELECT ?, id, ? FROM PriceList"),
                               {item, i + 0.35});
        items << item;
    }
    // Goes through the menu handler, which must leave m_invoice current.
    P().mnuReservationAdd_Click();
    ASSERT_EQ(P().Invoice().InvoiceID(), m_invoice);
    // Lines for the 2nd, 4th and 5th items; the 4th's line stored first.
    for (const int i : {3, 1, 4})
        ASSERT_TRUE(P().AddNewOrderItemToDB(items[i], 1, 0, false, Money("2.35")));
    // A full refill as the starting point for the scans.
    P().RefreshNewInvoiceItemsList(1, 0);

    struct Case {
        const char* what;
        int item; // index into items
        QStringList names;
        QStringList quantities;
    };
    // The cases run in order on one invoice, each adding to the last; lines are listed by item, so
    // Item 3's new line lands between Item 2 and Item 4, and Item 1's goes on top.
    const Case cases[] = {
        {"a new line for the last item",
         5,
         {"Item 2", "Item 4", "Item 5", "Item 6"},
         {"1", "1", "1", "1"}},
        {"a repeated scan raises its line",
         3,
         {"Item 2", "Item 4", "Item 5", "Item 6"},
         {"1", "2", "1", "1"}},
        {"a new line mid-order",
         2,
         {"Item 2", "Item 3", "Item 4", "Item 5", "Item 6"},
         {"1", "1", "2", "1", "1"}},
        {"a new first line",
         0,
         {"Item 1", "Item 2", "Item 3", "Item 4", "Item 5", "Item 6"},
         {"1", "1", "1", "2", "1", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The user had picked another line; a scan selects the first again.
        Grid().setRow(3);
        // Counting model resets tells an in-place update from a refill.
        QSignalSpy resets(Grid().gridModel(), &QAbstractItemModel::modelReset);
        // Barcode "77n" picks item n, at index n − 1.
        Ctl<QLineEdit>("txtBarcode")->setText(QStringLiteral("77%1").arg(c.item + 1));
        Ctl<QPushButton>("cmdAddBarCodeItem")->click();
        const QStringList afterScan = ShownLines(Grid(), Panel());
        EXPECT_EQ(resets.count(), 0) << "the grid was refilled";
        EXPECT_EQ(Column(2), c.names);
        EXPECT_EQ(Column(0), c.quantities);

        // The same row choice before the refill, so any difference between the two snapshots comes
        // from the scan.
        Grid().setRow(3);
        P().RefreshNewInvoiceItemsList(1, 0);
        EXPECT_EQ(afterScan, ShownLines(Grid(), Panel()));
    }
}

// A scan leaves the rows of unchanged lines as they are, but a line changed
// in the file since the grid showed it (by another window or program) is
// shown as stored, as a refill would show it.
TEST_F(InvoiceLinesTest, AScanShowsALineChangedBehindTheGridAsARefillWould) {
    const qint32 gst = AddTaxRate("GST", 10);
    QList<qint32> items;
    for (int i = 1; i <= 3; ++i) {
        const qint32 item =
            AddItem(QStringLiteral("N-%1").arg(i), QStringLiteral("Item %1").arg(i), 100, gst);
        OpenDatabase().Execute(QStringLiteral("UPDATE item SET Barcode = ? WHERE id = ?"),
                               {QStringLiteral("88%1").arg(i), item});
        items << item;
    }
    P().mnuReservationAdd_Click();
    ASSERT_EQ(P().Invoice().InvoiceID(), m_invoice);
    auto scan = [this](int item) {
        Ctl<QLineEdit>("txtBarcode")->setText(QStringLiteral("88%1").arg(item + 1));
        Ctl<QPushButton>("cmdAddBarCodeItem")->click();
    };
    for (const int i : {0, 1, 2})
        scan(i);
    ASSERT_EQ(Column(2), (QStringList{"Item 1", "Item 2", "Item 3"}));

    struct Case {
        const char* what;
        const char* set; // on the middle line
        Variant value;
        QStringList middleRow;
    };
    // The edits add up over the cases. The middle line's amount is 0.00 as scanned; then 2.50 at
    // 10 % gives 2.75 × 4 = 11.00, 3.00 gives 3.30 × 4 = 13.20, and 12.5 % gives 3.375 × 4 =
    // 13.50.
    const Case cases[] = {
        {"quantity", "Quantity = ?", 4, {"4", "N-2", "Item 2", "$0.00", "GST (10%)", "$0.00"}},
        {"amount", "Amount = ?", 2.5, {"4", "N-2", "Item 2", "$2.50", "GST (10%)", "$11.00"}},
        {"a whole amount", "Amount = ?", 3, {"4", "N-2", "Item 2", "$3.00", "GST (10%)", "$13.20"}},
        {"number", "Number = ?", "X-9", {"4", "X-9", "Item 2", "$3.00", "GST (10%)", "$13.20"}},
        {"name", "Name = ?", "Rope", {"4", "X-9", "Rope", "$3.00", "GST (10%)", "$13.20"}},
        {"no name", "Name = ?", Variant::Null(), {"4", "X-9", "", "$3.00", "GST (10%)", "$13.20"}},
        {"tax rate",
         "TaxRatePercentage = ?",
         12.5,
         {"4", "X-9", "", "$3.00", "GST (12.5%)", "$13.50"}},
        {"tax name", "TaxRateName = ?", "VAT", {"4", "X-9", "", "$3.00", "VAT (12.5%)", "$13.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes the middle line straight to the file, behind the grid.
        OpenDatabase().Execute(QStringLiteral("UPDATE InvoiceLine SET ") +
                                   QString::fromLatin1(c.set) +
                                   QStringLiteral(" WHERE ItemID = ? AND InvoiceID = ?"),
                               {c.value, items[1], m_invoice});
        QSignalSpy resets(Grid().gridModel(), &QAbstractItemModel::modelReset);
        scan(0); // raises the first line
        const QStringList afterScan = ShownLines(Grid(), Panel());
        EXPECT_EQ(resets.count(), 0) << "the grid was refilled";
        EXPECT_EQ(GridRow(2), c.middleRow);

        P().RefreshNewInvoiceItemsList(1, 0);
        EXPECT_EQ(afterScan, ShownLines(Grid(), Panel()));
    }
}

// Lines come and go behind the grid, more than an update in place moves
// (the grid is refilled then), and a scan still shows every line and the
// totals exactly as a refill does: no line's sub-total counts twice.
TEST_F(InvoiceLinesTest, AScanAfterManyLinesChangedBehindTheGridShowsWhatARefillShows) {
    const qint32 none = AddTaxRate("None", 0);
    const qint32 item = AddItem("N-1", "Scanned", 100, none);
    OpenDatabase().Execute(QStringLiteral("UPDATE item SET Barcode = '991' WHERE id = ?"), {item});
    P().mnuReservationAdd_Click();
    ASSERT_EQ(P().Invoice().InvoiceID(), m_invoice);
    QList<qint64> early;
    for (int i = 0; i < 3; ++i)
        early << AddLine(m_invoice, 1, Money("1.25"), "None", 0, QStringLiteral("Early %1").arg(i));
    P().RefreshNewInvoiceItemsList(1, 0);
    ASSERT_EQ(Total(), "$3.75");

    struct Case {
        const char* what;
        int added;   // lines written behind the grid
        int removed; // of the early lines
        const char* total;
    };
    // At 1.25 a line plus the scanned line of 0: 6 lines make 7.50, 16 make 20.00, then 26 − 3 =
    // 23 make 28.75; the cases add up in order.
    const Case cases[] = {
        {"a few lines more", 3, 0, "$7.50"}, // 6 x 1.25, and the scanned line of 0
        {"many lines more", 10, 0, "$20.00"},
        {"many lines gone and come", 10, 3, "$28.75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written straight to the table, behind the grid.
        for (int i = 0; i < c.added; ++i)
            AddLine(m_invoice, 1, Money("1.25"), "None", 0, QStringLiteral("Late %1").arg(i));
        for (int i = 0; i < c.removed; ++i)
            OpenDatabase().Execute(QStringLiteral("DELETE FROM InvoiceLine WHERE id = ?"),
                                   {early[i]});
        Ctl<QLineEdit>("txtBarcode")->setText(QStringLiteral("991"));
        Ctl<QPushButton>("cmdAddBarCodeItem")->click();
        const QStringList afterScan = ShownLines(Grid(), Panel());
        EXPECT_EQ(Total(), c.total);

        P().RefreshNewInvoiceItemsList(1, 0);
        EXPECT_EQ(afterScan, ShownLines(Grid(), Panel()));
    }
}

// The money texts an add shows follow the locale in force: lines already on
// the grid are written again in the new one, not kept from the old.
TEST_F(InvoiceLinesTest, AnAddAfterALocaleChangeShowsEveryAmountInTheNewLocale) {
    const LocaleProfile saved = CurrentLocale();
    // Restores the starting locale even when an assertion ends the test early.
    const auto restore = qScopeGuard([&saved] { SetCurrentLocale(saved); });
    const qint32 none = AddTaxRate("None", 0);
    const qint32 first = AddItem("N-1", "Item 1", 10, none);
    const qint32 second = AddItem("N-2", "Item 2", 10, none);
    // Formats in whatever locale is current at the call, so the expectations taken after the
    // switch are in German format.
    auto money = [](const char* amount) { return FormatCurrency(Variant(Money(amount))); };
    ASSERT_TRUE(P().AddNewOrderItemToDB(first, 2, 0, false, Money("1234.5")));
    const QString english = money("1234.5");
    ASSERT_EQ(Column(3), QStringList{english});

    SetCurrentLocale(LocaleProfile::GermanGermany());
    // The two locales must format this amount differently, or the checks below could not tell them
    // apart.
    ASSERT_NE(money("1234.5"), english);
    QSignalSpy resets(Grid().gridModel(), &QAbstractItemModel::modelReset);
    ASSERT_TRUE(P().AddNewOrderItemToDB(second, 1, 0, false, Money("7.25")));

    EXPECT_EQ(resets.count(), 0) << "the grid was refilled";
    EXPECT_EQ(Column(2), (QStringList{"Item 1", "Item 2"}));
    EXPECT_EQ(Column(3), (QStringList{money("1234.5"), money("7.25")}));
    // 2 × 1234.5 = 2469; total 2469 + 7.25 = 2476.25.
    EXPECT_EQ(Column(5), (QStringList{money("2469"), money("7.25")}));
    EXPECT_EQ(Total(), money("2476.25"));
}
