// Receiving stock: the dialog driven as a clerk with a scanner drives it, with
// key presses only (its stored rules: tests/catalogue/core/StockStoreTest.cpp).

#include "AppFixture.h"
#include "ConfigDialogTestHelpers.h"
#include "TypedNumbers.h"
#include "core/StockItems.h"

#include "catalogue/frmReceiveStock.h"
#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the receive-stock dialog by sending keys to whichever widget has focus. After each step
// it checks the grid, the focus, the selected text and the stored NoInStock. A scan is a barcode
// followed by Enter, which finds the item's row and moves focus to the quantity box with its 0
// selected. The quantity followed by Enter books it, resets the box to 0 and sends focus back to
// the barcode box with the code selected. Message texts are compared exactly with the two
// constants.
const QString kItemNotFound = QStringLiteral("Item not found.");
const QString kNoValidNumber =
    QStringLiteral("No valid number has been entered to update. Please enter a valid number and "
                   "try again.");

// StockItemsFixture adds the item helpers AddItem and InStock on top of ConfigDialogFixture's
// Open.
class ReceiveStock : public StockItemsFixture<ConfigDialogFixture<frmReceiveStock>> {
protected:
    // Keys go wherever the focus is, as a scanner's and a keyboard's do.
    static QWidget* Focus() { return QApplication::focusWidget(); }
    static void Keys(const QString& text) {
        // Each character is sent as a Latin-1 key click, so only text that fits Latin-1 can be
        // typed this way.
        for (const QChar c : text)
            QTest::keyClick(Focus(), c.toLatin1());
    }
    static void Enter() { QTest::keyClick(Focus(), Qt::Key_Return); }
    // The grid's three columns: number, name and count in stock.
    static QStringList GridRow(const FlexGrid& grid, int row) {
        return {grid.TextMatrix(row, 0), grid.TextMatrix(row, 1), grid.TextMatrix(row, 2)};
    }
    // Reads the selection of the focused box. When focus is not on a QLineEdit it returns a
    // marker, so a wrong focus shows up as a mismatch rather than a crash.
    static QString Selected() {
        auto* box = qobject_cast<QLineEdit*>(Focus());
        return box ? box->selectedText() : QStringLiteral("<not a box>");
    }
};

// ---------------------------------------------------------------------------
// The dialog

TEST_F(ReceiveStock, OpensWithTheBarcodeBoxFocusedAndTheFirstItemByNameSelected) {
    // Added out of name order, to show that the grid sorts by name.
    AddItem("N2", "Wrench", "222", qint64(3));
    AddItem("N1", "Anvil", "111", qint64(12));
    frmReceiveStock& d = Open();

    EXPECT_EQ(d.windowTitle(), "Receive Stock");
    EXPECT_EQ(Focus(), d.txtBarcode);
    EXPECT_EQ(d.txtBarcode->text(), "");
    EXPECT_EQ(d.txtAddQuantity->text(), "0");
    // Search is the default button, so Enter in the barcode box searches.
    EXPECT_EQ(d.Events().DefaultButton(), d.cmdAddBarCodeItem);
    EXPECT_EQ(GridRow(*d.gInventory, 0), QStringList({"Number", "Name", "In Stock"}));
    // Row 0 is the header; items start at row 1, sorted by name.
    EXPECT_EQ(GridRow(*d.gInventory, 1), QStringList({"N1", "Anvil", "12"}));
    EXPECT_EQ(GridRow(*d.gInventory, 2), QStringList({"N2", "Wrench", "3"}));
    // Row 1, the first item by name, is current on open.
    EXPECT_EQ(d.gInventory->Row(), 1);
    EXPECT_EQ(d.gInventory->ColWidth(1), 6415);
    ExpectPlaced({{d.txtBarcode, "", 1320, 720, 2505, 285},
                  {d.cmdAddBarCodeItem, "Search", 3930, 720, 1305, 375},
                  {d.gInventory, "", 180, 1350, 8415, 2505},
                  {d.txtAddQuantity, "0", 1560, 3990, 825, 285},
                  {d.cmdUpdateStockLevel, "Update Stock Level", 2520, 3990, 1635, 375},
                  {d.cmdCancel, "&Close", 7470, 4380, 1095, 375}});
    EXPECT_EQ(TabOrder(d.txtBarcode, 6),
              QStringList({"txtBarcode", "cmdAddBarCodeItem", "gInventory", "txtAddQuantity",
                           "cmdUpdateStockLevel", "cmdCancel"}));
}

// Four scans, including a code with an apostrophe and a second 333 with -2. A negative whole
// number is booked: 3 + 5 = 8, then 8 - 2 = 6.
TEST_F(ReceiveStock, ScanQuantityEnterAgainAndAgainWithTheKeyboardOnly) {
    const qint64 anvil = AddItem("N1", "Anvil", "111", qint64(12));
    const qint64 quoted = AddItem("N2", "Bolt", "4'5", qint64(0));
    const qint64 wrench = AddItem("N3", "Wrench", "333", qint64(3));
    frmReceiveStock& d = Open();

    // Each case gives the code typed, the quantity typed, the item's id, its grid row (by name:
    // Anvil 1, Bolt 2, Wrench 3) and the count expected after booking.
    const struct {
        QString code;
        QString quantity;
        qint64 item;
        int row;
        QString shown;
    } scans[] = {
        {"333", "5", wrench, 3, "8"},
        {"4'5", "20", quoted, 2, "20"},
        {"333", "-2", wrench, 3, "6"},
        {"111", "1", anvil, 1, "13"},
    };
    for (const auto& scan : scans) {
        SCOPED_TRACE(scan.code.toStdString());
        ASSERT_EQ(Focus(), d.txtBarcode);
        Keys(scan.code); // replaces the selected last code
        Enter();
        EXPECT_EQ(d.gInventory->Row(), scan.row);
        // The selection reaches column 2, the count.
        EXPECT_EQ(d.gInventory->ColSel(), 2);
        ASSERT_EQ(Focus(), d.txtAddQuantity);
        EXPECT_EQ(Selected(), "0");
        // The default button switches to Update, so the second Enter books the quantity.
        EXPECT_EQ(d.Events().DefaultButton(), d.cmdUpdateStockLevel);

        Keys(scan.quantity);
        Enter();
        EXPECT_EQ(InStock(scan.item), scan.shown);
        EXPECT_EQ(d.gInventory->TextMatrix(scan.row, 2), scan.shown);
        EXPECT_EQ(d.gInventory->Row(), scan.row);
        // After booking, the box is back to 0 and focus is in the barcode box with the code
        // selected, so the next scan types over it.
        EXPECT_EQ(d.txtAddQuantity->text(), "0");
        ASSERT_EQ(Focus(), d.txtBarcode);
        EXPECT_EQ(Selected(), scan.code);
        EXPECT_EQ(d.Events().DefaultButton(), d.cmdAddBarCodeItem);
    }
    // No message box appeared over all four scans.
    EXPECT_TRUE(Msgs().Log().isEmpty()) << Msgs().Prompts().join(" | ").toStdString();
}

TEST_F(ReceiveStock, AnItemAddedAfterTheDialogOpenedIsListedWhenScanned) {
    AddItem("N1", "Anvil", "111", qint64(12));
    AddItem("N3", "Wrench", "333", qint64(3));
    frmReceiveStock& d = Open();
    ASSERT_EQ(d.gInventory->Rows(), 3);
    // Added after the dialog read its list; the scan must read the items again to find it.
    const qint64 clamp = AddItem("N2", "Clamp", "222", qint64(7));
    Keys("222");
    Enter();
    ASSERT_EQ(d.gInventory->Rows(), 4) << "the list is read again";
    // Clamp sorts between Anvil and Wrench, so it lands in row 2, and RowData holds its id.
    EXPECT_EQ(d.gInventory->Row(), 2);
    EXPECT_EQ(d.gInventory->RowData(2), clamp);
    EXPECT_EQ(d.gInventory->TextMatrix(2, 1), "Clamp");
    ASSERT_EQ(Focus(), d.txtAddQuantity);
    Keys("4");
    Enter();
    // 7 + 4 = 11.
    EXPECT_EQ(InStock(clamp), "11");
    EXPECT_EQ(d.gInventory->TextMatrix(2, 2), "11");
    EXPECT_TRUE(Msgs().Log().isEmpty()) << Msgs().Prompts().join(" | ").toStdString();
}

TEST_F(ReceiveStock, BookingRespectsACountChangedAfterTheDialogOpened) {
    const qint64 item = AddItem("N1", "Anvil", "111", qint64(12));
    frmReceiveStock& d = Open();
    // The stored count changes after the grid was filled.
    DbConnection().Execute("UPDATE item SET NoInStock = 30 WHERE id = ?", {item});
    Keys("111");
    Enter();
    Keys("4");
    Enter();
    // The booking adds to the stored 30, not to the 12 read on open: 30 + 4 = 34. The grid then
    // shows the new count.
    EXPECT_EQ(InStock(item), "34");
    EXPECT_EQ(d.gInventory->TextMatrix(1, 2), "34");
}

TEST_F(ReceiveStock, AnUnknownCodeIsReportedAndLeftSelectedForTheNextScan) {
    const qint64 item = AddItem("N1", "Anvil", "111", qint64(12));
    AddItem("N2", "Blank", Variant()); // a code-less item is not found by an empty box
    frmReceiveStock& d = Open();
    Msgs().Expect(kItemNotFound, vbOK);
    Keys("999");
    Enter();
    // One critical box. Focus stays in the barcode box with 999 selected, and the current row is
    // unchanged.
    ExpectOneBox(Msgs(), kItemNotFound, vbCritical);
    EXPECT_EQ(Focus(), d.txtBarcode);
    EXPECT_EQ(Selected(), "999");
    EXPECT_EQ(d.gInventory->Row(), 1);

    // The next scan replaces it and carries on.
    Keys("111");
    Enter();
    EXPECT_EQ(Focus(), d.txtAddQuantity);
    Keys("1");
    Enter();
    // 12 + 1.
    EXPECT_EQ(InStock(item), "13");
}

TEST_F(ReceiveStock, AQuantityThatIsNotAWholeNumberIsRefusedWithNothingWritten) {
    const qint64 item = AddItem("N1", "Anvil", "111", qint64(12));
    // A decimal, letters, an empty box and a negative decimal are each refused. -2 was accepted
    // earlier, so -0.5 fails for its fraction.
    for (const QString typed : {"2.5", "abc", "", "-0.5"}) {
        SCOPED_TRACE(typed.toStdString());
        // A new dialog for each case.
        frmReceiveStock& d = Open();
        MsgBoxScript msgs;
        msgs.Expect(kNoValidNumber, vbOK);
        Keys("111");
        Enter();
        QTest::keyClick(Focus(), Qt::Key_Delete); // the selected "0"
        Keys(typed);
        Enter();
        ExpectOneBox(msgs, kNoValidNumber, vbCritical);
        EXPECT_EQ(InStock(item), "12");
        EXPECT_EQ(d.gInventory->TextMatrix(1, 2), "12");
        EXPECT_EQ(Focus(), d.txtAddQuantity);
        // The refused text stays in the box with focus, so it can be corrected.
        EXPECT_EQ(d.txtAddQuantity->text(), typed);
    }
}

TEST_F(ReceiveStock, AQuantityWithItsSeparatorsMisplacedIsRefusedNeverReadAsTensOrThousands) {
    // "1,5" under English was booked as 15.
    const qint64 item = AddItem("N1", "Anvil", "111", qint64(12));
    // Typed numbers whose separators sit in the wrong places for their locale; each must be
    // refused.
    QList<TypedNumber> cases = MisplacedNumbers();
    cases << TypedNumber{false, "1,000"} << TypedNumber{true, "1.000"}; // grouped: booked
    for (const TypedNumber& typed : cases) {
        SCOPED_TRACE(typed.Trace());
        // Each case is typed under its own locale, and the locale goes back to US English right
        // after Enter, before the checks.
        SetCurrentLocale(typed.Locale());
        // Any five-character text ending in 000 is treated as grouped, like the two cases added
        // above, and must book 1000.
        const bool grouped = typed.text.size() == 5 && typed.text.endsWith("000");
        const QString before = InStock(item);
        frmReceiveStock& d = Open();
        MsgBoxScript msgs;
        if (!grouped)
            msgs.Expect(kNoValidNumber, vbOK);
        Keys("111");
        Enter();
        QTest::keyClick(Focus(), Qt::Key_Delete);
        Keys(typed.text);
        Enter();
        SetCurrentLocale(LocaleProfile::EnglishUS());
        if (grouped) {
            EXPECT_TRUE(msgs.Log().isEmpty());
            // "1,000" under English and "1.000" under German both add 1000.
            EXPECT_EQ(InStock(item).toLongLong(), before.toLongLong() + 1000);
        } else {
            ExpectOneBox(msgs, kNoValidNumber, vbCritical);
            EXPECT_EQ(InStock(item), before);
            EXPECT_EQ(d.txtAddQuantity->text(), typed.text);
        }
    }
}

// A quantity that would take the count past what it can hold is refused in
// the program's words, naming the count and its limit; nothing is booked and
// the clerk can type another quantity.
TEST_F(ReceiveStock, AQuantityPastTheCountsLimitIsRefusedNamingTheLimit) {
    // 2147483000 + 999 = 2147483999, which is past 2147483647, the largest 32-bit signed value.
    const qint64 item = AddItem("N1", "Anvil", "111", qint64(2147483000));
    frmReceiveStock& d = Open();
    const QString refusal =
        kChangeFailed + "In Stock would be 2147483999; it can be at most 2147483647.";
    Msgs().Expect(refusal, vbOK);
    Keys("111");
    Enter();
    Keys("999");
    Enter();
    ExpectOneBox(Msgs(), refusal, vbCritical);
    EXPECT_EQ(InStock(item), "2147483000");
    EXPECT_EQ(d.gInventory->TextMatrix(1, 2), "2147483000");

    EXPECT_EQ(Focus(), d.txtAddQuantity);
    EXPECT_EQ(d.txtAddQuantity->text(), "999");
    // Ctrl+A selects the 999 so the next keys replace it. 2147483000 + 647 reaches the limit
    // exactly and is accepted.
    QTest::keyClick(Focus(), Qt::Key_A, Qt::ControlModifier);
    Keys("647");
    Enter();
    EXPECT_EQ(InStock(item), "2147483647");
    EXPECT_EQ(d.gInventory->TextMatrix(1, 2), "2147483647");
}

TEST_F(ReceiveStock, EnterOnTheListDoesNothingAndAPickedRowCanBeBooked) {
    AddItem("N1", "Anvil", "111", qint64(12));
    const qint64 wrench = AddItem("N2", "Wrench", "222", qint64(3));
    frmReceiveStock& d = Open();

    // Two tabs from the barcode box reach the grid, passing over Search.
    QTest::keyClick(Focus(), Qt::Key_Tab);
    QTest::keyClick(Focus(), Qt::Key_Tab);
    ASSERT_EQ(Focus(), d.gInventory);
    // No default button while the grid has focus, so Enter there clicks nothing.
    EXPECT_EQ(d.Events().DefaultButton(), nullptr);
    QTest::keyClick(Focus(), Qt::Key_Down);
    EXPECT_EQ(d.gInventory->Row(), 2);
    // Enter on the grid leaves the focus, the row, the dialog's visibility and the count as they
    // were.
    Enter();
    EXPECT_EQ(Focus(), d.gInventory);
    EXPECT_EQ(d.gInventory->Row(), 2);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(InStock(wrench), "3");

    // One tab from the grid reaches the quantity box. The 7 typed there is booked to the picked
    // row: 3 + 7 = 10.
    QTest::keyClick(Focus(), Qt::Key_Tab);
    ASSERT_EQ(Focus(), d.txtAddQuantity);
    Keys("7");
    Enter();
    EXPECT_EQ(InStock(wrench), "10");
    EXPECT_EQ(GridRow(*d.gInventory, 2), QStringList({"N2", "Wrench", "10"}));
}

TEST_F(ReceiveStock, AnEmptyListFindsNothingAndBooksNothing) {
    frmReceiveStock& d = Open();
    // Only the header row.
    EXPECT_EQ(d.gInventory->Rows(), 1);
    Msgs().Expect(kItemNotFound, vbOK);
    // Enter in the empty barcode box searches and finds nothing.
    Enter();
    ExpectOneBox(Msgs(), kItemNotFound, vbCritical);

    d.txtAddQuantity->setFocus();
    Keys("5");
    Enter(); // no item row: nothing happens, the box keeps its text
    // Still only the not-found box: the quantity's Enter showed none.
    EXPECT_EQ(Msgs().Log().size(), 1);
    // The "0" the dialog put in shows from its start, the cursor before it.
    EXPECT_EQ(d.txtAddQuantity->text(), "50");
    EXPECT_EQ(Focus(), d.txtAddQuantity);
}

TEST_F(ReceiveStock, EscClosesTheDialog) {
    frmReceiveStock& d = Open();
    QTest::keyClick(Focus(), Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(ReceiveStock, TheListHoldsMoreItemsThanASixteenBitCounterCounts) {
    // More than the 32767 that a signed 16-bit counter can hold.
    constexpr int kItems = 33000;
    {
        Connection& db = DbConnection();
        // All inserts go in one transaction, committed once.
        DbTransaction transaction(db);
        for (int i = 1; i <= kItems; ++i)
            db.Execute("INSERT INTO item (Number, Name, Barcode, NoInStock) VALUES (?, ?, ?, 0)",
                       {QString::number(i), QStringLiteral("Item %1").arg(i, 5, 10, QChar('0')),
                        QStringLiteral("C%1").arg(i)});
        transaction.Commit();
    }
    frmReceiveStock& d = Open();
    ASSERT_EQ(d.gInventory->Rows(), kItems + 1);
    // Row 33000 is the last item, because row 0 is the header.
    EXPECT_EQ(d.gInventory->TextMatrix(kItems, 1), "Item 33000");

    Keys("C33000");
    Enter();
    EXPECT_EQ(d.gInventory->Row(), kItems);
    // Finding the last row also scrolls it into view.
    EXPECT_TRUE(d.gInventory->RowIsVisible(kItems));
    Keys("9");
    Enter();
    EXPECT_EQ(d.gInventory->TextMatrix(kItems, 2), "9");
    EXPECT_EQ(Scalar("SELECT NoInStock FROM item WHERE Barcode = 'C33000'").toString(), "9");
}

} // namespace
