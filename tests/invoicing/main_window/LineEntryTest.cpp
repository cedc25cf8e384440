/*
 * Tests how lines get onto and off a new invoice in the main window: scanning a bar code, choosing
 * items or a group through the item dialogs, editing a line's quantity or price, and deleting it.
 * The LineEntry fixture shows the window active with a fresh invoice, and each test seeds items,
 * prices and groups straight into the database before driving the panel with real clicks and keys
 * or with the panel's own methods. Results are read back from the stored InvoiceLine rows, item
 * stock, the grid's cells, the total label and the message log. Each expected prompt and its
 * answer is queued before the action that shows it. Some tests break the database with a renamed
 * table or an aborting trigger to check that a failed write leaves no line change, no stock change
 * and no open transaction.
 */
#include "GridTestHelpers.h"
#include "InvoiceEditorTestSeam.h"
#include "MainWindowFixture.h"
#include "TypedNumbers.h"

#include "app/frmMain.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/frmAddGroupItems.h"
#include "invoicing/frmAddOrderItem.h"
#include "invoicing/frmItemQuantity.h"
#include "platform/core/Currency.h"
#include "platform/core/Database.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Prompts are queued and compared by their exact text, so these strings must match the panel's
// wording word for word.
const QString kNotFound = QStringLiteral("Item not found.");
const QString kNoStock =
    QStringLiteral("This item does not have enough items in stock. To add this item first "
                   "increase the total number in stock.");
const QString kGroupShort =
    QStringLiteral("Not all items have enough stock to be added to the invoice.");
const QString kDeleteLine = QStringLiteral("Delete item from invoice?");

// The program as a cashier meets it: loaded, shown, active, with a new
// invoice open on the panel.
class LineEntry : public MainWindowFixture {
protected:
    // Calls AppFixture::SetUp rather than MainWindowFixture::SetUp. The assert on the id stops
    // every test early when NewInvoice made no invoice, which leaves the id at -1.
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(ShowMainActive());
        NewInvoice();
        ASSERT_NE(P().Invoice().InvoiceID(), -1);
    }

    // Row 0 of the grid is its header. With one line, Rows() is 2 and that line sits at row 1,
    // which is how the tests below read it.
    FlexGrid& Grid() { return *Ctl<FlexGrid>("gNewInvoice"); }
    QLineEdit& Box() { return *Ctl<QLineEdit>("txtBarcode"); }

    // An item on tax rate 1 (0 %); price Null means no row in the Retail list.
    qint32 AddItem(const QString& name, const Variant& barcode, int stock,
                   const Variant& price = Variant::Null()) {
        // The item number is the name plus "-N", so items with distinct names get distinct
        // numbers. Every item is put on tax rate 1.
        const qint32 id =
            qint32(Insert(QStringLiteral("INSERT INTO item (Number, Name, Barcode, "
                                         "NoInStock, TaxRateID) VALUES (?, ?, ?, ?, 1)"),
                          {name + QStringLiteral("-N"), name, barcode, stock}));
        // Without a price the item has no row in list 1 (Retail). The "no price row" case below
        // shows such a scan is charged 0.
        if (!price.isNull())
            AddPrice(id, 1, price);
        return id;
    }

    // Item, quantity and amount of every line of the current invoice, in id order.
    QList<QStringList> Lines() {
        // Rows come back as strings and are ordered by id, so lines compare in the order they were
        // added. A stored amount such as 8.991 shows unrounded.
        return Rows(QStringLiteral("SELECT ItemID, Quantity, Amount FROM InvoiceLine "
                                   "WHERE InvoiceID = ? ORDER BY id"),
                    {P().Invoice().InvoiceID()});
    }
    // Builds an expected row in the same string form that Rows returns, for comparing with
    // Lines().
    static QStringList Line(qint32 item, const char* quantity, const char* amount) {
        return {QString::number(item), QString::fromLatin1(quantity), QString::fromLatin1(amount)};
    }

    // Real focus into the bar-code box, the code typed, then Enter.
    void Scan(const QString& code) {
        // Clicks only when the focus is elsewhere. A click into the box that already has focus
        // could move the cursor and drop a selected code that the next scan is meant to type over.
        if (QApplication::focusWidget() != &Box())
            QTest::mouseClick(&Box(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), &Box());
        QTest::keyClicks(&Box(), code);
        // Enter does the adding, through the default button that the box holds while it has focus
        // (see the first test below).
        QTest::keyClick(&Box(), Qt::Key_Return);
    }

    // A line already on the invoice: `quantity` units of a new item in stock
    // `stock`, charged `amount` per unit; the grid shows it selected.
    qint32 LineOf(int quantity, int stock, const char* price, double discount = 0) {
        // The item starts with stock + quantity, so `stock` units are left once the line takes its
        // quantity. For example, LineOf(5, 1, ...) seeds 6 and leaves 1.
        const qint32 item =
            AddItem(QStringLiteral("Edited"), QStringLiteral("E-1"), stock + quantity);
        // `price` is the unit price before the discount. With "9.99" and a discount of 10 the
        // stored amount is 8.991.
        EXPECT_TRUE(P().AddNewOrderItemToDB(item, quantity, discount, false, Money(price)));
        // The new line is row 1, just under the header.
        EXPECT_EQ(Grid().Row(), 1);
        return item;
    }
};

// --- Bar code -------------------------------------------------------------------------

TEST_F(LineEntry, ScanningACodeTwiceGivesOneLineOfTwo) {
    // Priced 9.99 on Retail, with 10 in stock.
    const qint32 item = AddItem(QStringLiteral("Rope"), QStringLiteral("400123"), 10, 9.99);
    FormEvents& events = m_main->Events();
    // Before any scan, no button is the default.
    EXPECT_EQ(events.DefaultButton(), nullptr);

    Scan(QStringLiteral("400123"));
    // The Enter clicked "Add From Bar Code"; the box is ready for the next scan.
    EXPECT_EQ(events.DefaultButton(), Ctl<QPushButton>("cmdAddBarCodeItem"));
    EXPECT_EQ(Box().text(), "");
    EXPECT_EQ(QApplication::focusWidget(), &Box());
    // One unit at 9.99, since no discount has been typed.
    EXPECT_EQ(Lines(), QList<QStringList>({Line(item, "1", "9.99")}));

    // A second scan of the same code raises the quantity on the existing line instead of adding a
    // second line. Stock goes from 10 to 8.
    Scan(QStringLiteral("400123"));
    EXPECT_EQ(Lines(), QList<QStringList>({Line(item, "2", "9.99")}));
    EXPECT_EQ(Stock(item), 8);
    ASSERT_EQ(Grid().Rows(), 2);
    EXPECT_EQ(Grid().TextMatrix(1, 0), "2");
    // Column 3 shows the unit price as currency; the label shows the total, 2 × 9.99 = 19.98.
    EXPECT_EQ(Grid().TextMatrix(1, 3), "$9.99");
    EXPECT_EQ(Ctl<QLabel>("lblTotal")->text(), "$19.98");
    EXPECT_TRUE(Msgs().Log().isEmpty());

    // Leaving the box takes the default away again: Enter elsewhere adds nothing.
    QTest::mouseClick(Ctl<QLineEdit>("txtFirstname"), Qt::LeftButton);
    // Once First Name has the focus, no button is the default.
    EXPECT_EQ(events.DefaultButton(), nullptr);
    // Enter here adds nothing, which the unchanged stock of 8 proves.
    QTest::keyClick(Ctl<QLineEdit>("txtFirstname"), Qt::Key_Return);
    EXPECT_EQ(Stock(item), 8);
    // Each add closed its transaction.
    EXPECT_FALSE(DbConnection().InTransaction());
}

// Two answers are queued: one for the scan and one for the bare Enter that searches again.
TEST_F(LineEntry, AnUnknownCodeIsReportedAndLeftSelectedForTheNextScan) {
    const qint32 item = AddItem(QStringLiteral("Rope"), QStringLiteral("400123"), 10, 9.99);
    Msgs().Expect(kNotFound, vbOK);
    Msgs().Expect(kNotFound, vbOK);

    Scan(QStringLiteral("999"));
    ASSERT_EQ(Msgs().Log().size(), 1);
    // Shown as a critical message with only an OK button.
    EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);
    EXPECT_EQ(Msgs().Log()[0].buttons, vbOKOnly);
    EXPECT_EQ(Box().text(), "999");
    // The unknown code stays selected, so the next scan replaces it.
    EXPECT_EQ(Box().selectedText(), "999");
    EXPECT_EQ(QApplication::focusWidget(), &Box());
    // The box kept the default button through the message.
    EXPECT_EQ(m_main->Events().DefaultButton(), Ctl<QPushButton>("cmdAddBarCodeItem"));

    // The next Enter searches again.
    QTest::keyClick(&Box(), Qt::Key_Return);
    // The bare Enter searched again and showed a second message.
    EXPECT_EQ(Msgs().Log().size(), 2);
    EXPECT_TRUE(Lines().isEmpty());

    // The next scan types over the selected code.
    Scan(QStringLiteral("400123"));
    // Scan does not click into the focused box, so the typing replaces the selected "999" and the
    // box reads "400123", not "999400123".
    EXPECT_EQ(Lines(), QList<QStringList>({Line(item, "1", "9.99")}));
    // The good scan showed no further message.
    EXPECT_EQ(Msgs().Log().size(), 2);
}

// Each case breaks one step of a scan. Renaming the item table breaks the look-up; a trigger that
// aborts updates of NoInStock breaks the stock write. mendIt undoes the break.
TEST_F(LineEntry, AFailedScanIsReportedAndLeftSelectedForTheNextScan) {
    const qint32 item = AddItem(QStringLiteral("Rope"), QStringLiteral("400123"), 10, 9.99);
    const struct {
        const char* failure;
        const char* breakIt;
        const char* mendIt;
    } cases[] = {
        {"the look-up", "ALTER TABLE item RENAME TO item_away",
         "ALTER TABLE item_away RENAME TO item"},
        {"the stock's write",
         "CREATE TRIGGER full BEFORE UPDATE OF NoInStock ON item "
         "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END",
         "DROP TRIGGER full"},
    };
    // Every message is answered with OK, because the error text carries the database's own
    // message, which the test does not spell out.
    Msgs().AnswerAllWith(vbOK);
    // Counts the units on the one line that the mended scans build. Round 1 checks 0 rows and
    // leaves quantity 1; round 2 checks 1 row and leaves quantity 2.
    int lines = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        RunRaw(c.breakIt);
        // Cleared so that the scanned code is the whole text of the box.
        Box().clear();
        const qsizetype shown = Msgs().Log().size();
        Scan(QStringLiteral("400123"));
        // Exactly one message for the failure.
        ASSERT_EQ(Msgs().Log().size(), shown + 1);
        EXPECT_TRUE(Msgs().Log().last().prompt.startsWith("An unexpected error occurred: "))
            << Msgs().Log().last().prompt.toStdString();
        EXPECT_EQ(Box().text(), "400123");
        EXPECT_EQ(Box().selectedText(), "400123");
        EXPECT_EQ(QApplication::focusWidget(), &Box());
        // The failed scan added no line and no unit.
        EXPECT_EQ(Lines().size(), lines);
        // The failure was rolled back and no transaction was left open.
        EXPECT_FALSE(DbConnection().InTransaction());

        // Once the database is back, the next scan types over the code.
        RunRaw(c.mendIt);
        // The code left selected is typed over, so the box holds one copy of it.
        Scan(QStringLiteral("400123"));
        // The good scan showed no further message.
        EXPECT_EQ(Msgs().Log().size(), shown + 1);
        ++lines;
        EXPECT_EQ(Lines(),
                  QList<QStringList>({Line(item, QByteArray::number(lines).constData(), "9.99")}));
        // A successful scan empties the box for the next code.
        EXPECT_EQ(Box().text(), "");
    }
}

// One item has an empty code and one has a NULL code. An empty box must match neither.
TEST_F(LineEntry, AnEmptyBoxFindsNothingEvenWhenItemsHaveNoCode) {
    const qint32 blank = AddItem(QStringLiteral("Blank"), QString(""), 10, 1);
    const qint32 none = AddItem(QStringLiteral("None"), Variant::Null(), 10, 1);
    Msgs().Expect(kNotFound, vbOK);

    // Types nothing and presses Enter, so the search runs on an empty box.
    Scan(QString());
    EXPECT_TRUE(Lines().isEmpty());
    // Both stocks stay at 10, so neither item was taken.
    EXPECT_EQ(Stock(blank), 10);
    EXPECT_EQ(Stock(none), 10);
    EXPECT_EQ(QApplication::focusWidget(), &Box());
}

// The three codes share the prefix "OB-1" to show that a code is matched whole.
TEST_F(LineEntry, CodesAreMatchedWholeWithQuotesAndWildcardsAsTyped) {
    const qint32 quoted = AddItem(QStringLiteral("Quoted"), QStringLiteral("O'B-1"), 5, 2);
    const qint32 plain = AddItem(QStringLiteral("Plain"), QStringLiteral("OB-1"), 5, 3);
    const qint32 longer = AddItem(QStringLiteral("Longer"), QStringLiteral("OB-10"), 5, 4);

    struct Case {
        const char* code;
        qint32 found; // 0: "Item not found."
    };
    // A quote is part of the code. "OB-1" does not find "OB-10". "%" and "_" are plain characters,
    // not wildcards. Text made of quotes and SQL words finds nothing. The bare prefix "OB-" finds
    // nothing either.
    const Case cases[] = {
        {"O'B-1", quoted}, {"OB-1", plain},     {"OB-10", longer}, {"OB-%", 0},
        {"OB-1_", 0},      {"x' OR '1'='1", 0}, {"OB-", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Only a miss queues the not-found answer.
        if (c.found == 0)
            Msgs().Expect(kNotFound, vbOK);
        // Lines grow across cases, so each case compares against the rows it started with.
        const QList<QStringList> before = Lines();
        Box().clear();
        Scan(QString::fromUtf8(c.code));
        // Rows returns strings, so the expected item id is turned into text.
        const QString added = QString::number(c.found);
        const QList<QStringList> after = Lines();
        if (c.found == 0) {
            EXPECT_EQ(after, before);
        } else {
            ASSERT_EQ(after.size(), before.size() + 1);
            // The added line is the last one by id, and it holds the expected item.
            EXPECT_EQ(after.last()[0], added);
        }
    }
    // Every queued not-found answer was used, so each miss did show the message.
    EXPECT_TRUE(Msgs().Pending().isEmpty());
}

// An item with nothing in stock.
TEST_F(LineEntry, AScanWithoutStockAddsNothingAndSaysSo) {
    const qint32 item = AddItem(QStringLiteral("Gone"), QStringLiteral("777"), 0, 5);
    Msgs().Expect(kNoStock, vbOK);

    Scan(QStringLiteral("777"));
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(Stock(item), 0);
    // Unlike an unknown code, a refused item leaves the box empty.
    EXPECT_EQ(Box().text(), "");
    EXPECT_EQ(QApplication::focusWidget(), &Box());
    ASSERT_EQ(Msgs().Log().size(), 1);
    // The refusal is shown as a critical message.
    EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);
}

// A second price list, so a scan can be priced from something other than list 1 (Retail).
TEST_F(LineEntry, AScannedLineIsChargedTheShownPriceOfTheChosenList) {
    const qint32 trade =
        qint32(Insert(QStringLiteral("INSERT INTO PriceList (name) VALUES ('Trade')")));
    // Opening the invoice again lists the new price list.
    m_main->MenuItem(QStringLiteral("mnuReservationAdd"))->trigger();
    struct Case {
        const char* name;
        Variant retail; // Null: no price row
        Variant tradePrice;
        bool useTrade;
        const char* discount;
        bool warranty;
        const char* amount;
    };
    // Traces: 8.991 is charged as 8.99 and 8.995 as 9, so the price is rounded to cents with a
    // half cent going up. A 10 % discount on 9.99 gives 8.991, stored unrounded. "ten" counts as
    // 0, so the line is 9.99. Warranty charges 0 despite the discount. An item with no row in the
    // chosen list is charged 0.
    const Case cases[] = {
        {"no price row", Variant::Null(), Variant::Null(), false, "0", false, "0"},
        {"rounded to cents", Money("8.991"), Variant::Null(), false, "0", false, "8.99"},
        {"half cent up", Money("8.995"), Variant::Null(), false, "0", false, "9"},
        {"other list", Money("5"), Money("4.25"), true, "0", false, "4.25"},
        {"not in other list", Money("5"), Variant::Null(), true, "0", false, "0"},
        {"discount", Money("9.99"), Variant::Null(), false, "10", false, "8.991"},
        {"unreadable discount", Money("9.99"), Variant::Null(), false, "ten", false, "9.99"},
        {"warranty", Money("9.99"), Variant::Null(), false, "10", true, "0"},
    };
    // Gives each case its own code, C1, C2 and so on, and with it its own item.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString code = QStringLiteral("C%1").arg(++n);
        const qint32 item = AddItem(QString::fromUtf8(c.name), code, 10, c.retail);
        if (!c.tradePrice.isNull())
            AddPrice(item, trade, c.tradePrice);
        // Item data 1 is Retail, the list that AddItem prices.
        SelectComboByItemData(*Ctl<VbComboBox>("cboPriceList"), qint64(c.useTrade ? trade : 1));
        Ctl<QLineEdit>("txtDiscount")->setText(QString::fromUtf8(c.discount));
        Ctl<QCheckBox>("chkWarrantyInvoice")->setChecked(c.warranty);

        Scan(code);
        const Variant amount =
            Scalar(QStringLiteral("SELECT Amount FROM InvoiceLine WHERE ItemID = ?"), {item});
        // Compared as currency, so "9" equals a stored 9.00.
        EXPECT_EQ(CCur(amount), Money(c.amount));
        // Each case has its own item with 10 in stock, so each one scan leaves 9.
        EXPECT_EQ(Stock(item), 9);
        // A discount the locale cannot read is shown as the 0 it counted as.
        const QString typed = QString::fromUtf8(c.discount);
        EXPECT_EQ(Ctl<QLineEdit>("txtDiscount")->text(),
                  typed == "ten" ? QStringLiteral("0") : typed);
    }
}

// Whatever chooses the price list in code (the panel opening a new invoice,
// an invoice's customer, the box emptied), a scan is priced at the list the
// box then shows.
TEST_F(LineEntry, AScanIsPricedAtTheListTheBoxShowsAfterTheProgramChoseIt) {
    // "Apex" sorts before "Retail" and "Trade", so a new invoice is expected to show it first.
    const qint64 apex = Insert(QStringLiteral("INSERT INTO PriceList (name) VALUES ('Apex')"));
    const qint64 trade = Insert(QStringLiteral("INSERT INTO PriceList (name) VALUES ('Trade')"));
    const qint64 customer = Insert(
        QStringLiteral("INSERT INTO customer (FirstName, PriceListID) VALUES ('Ann', ?)"), {trade});
    // An invoice whose customer is on the Trade list.
    const qint32 invoice = qint32(
        Insert(QStringLiteral("INSERT INTO invoice (InvoiceNo, CustomerID) VALUES ('00050', ?)"),
               {customer}));
    // The price list box, read after each opening to check which list the program chose.
    const VbComboBox& box = *Ctl<VbComboBox>("cboPriceList");
    int scans = 0;
    // A new item at 4 on Retail, 2 on Apex and 3 on Trade, scanned: what it was charged.
    const auto scannedAmount = [&] {
        const QString code = QStringLiteral("P%1").arg(++scans);
        // The code is used as both the name and the bar code, with 5 in stock.
        const qint32 item = AddItem(code, code, 5, Money("4"));
        AddPrice(item, apex, Money("2"));
        AddPrice(item, trade, Money("3"));
        Scan(code);
        return Scalar(QStringLiteral("SELECT Amount FROM InvoiceLine WHERE ItemID = ?"), {item})
            .toString();
    };
    const struct {
        const char* what;
        std::function<void()> before; // run before the invoice is opened
        qint32 invoice;               // -1: a new one
        const char* shown;
        const char* amount;
    } cases[] = {
        {"a new invoice: the first list by name", [] {}, -1, "Apex", "2"},
        {"the customer's list", [] {}, invoice, "Trade", "3"},
        {"no list left to choose",
         [this] { OpenDatabase().Execute(QStringLiteral("DELETE FROM PriceList")); }, -1, "", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Switching to the history first makes NewInvoice open the panel afresh in each round.
        ShowPanel(PanelId::InvoiceHistory);
        c.before();
        // Sets which invoice NewInvoice opens: -1 for a new one, or the seeded invoice for its
        // customer's list.
        InvoiceEditorTestSeam::SetInvoice(P().Invoice(), c.invoice);
        NewInvoice();
        // In the last case every list has been deleted, so the box is empty and the scan is
        // charged 0.
        ASSERT_EQ(box.Text(), c.shown);

        EXPECT_EQ(scannedAmount(), QString::fromUtf8(c.amount));
    }
}

// Under German, "12,5" reads as 12.5 %, so a price of 10 gives 10 × 0.875 = 8.75.
TEST_F(LineEntry, TheDiscountIsReadInTheUsersNumberFormat) {
    SetCurrentLocale(LocaleProfile::GermanGermany());
    const qint32 item = AddItem(QStringLiteral("Rope"), QStringLiteral("400123"), 10, 10);
    Ctl<QLineEdit>("txtDiscount")->setText(QStringLiteral("12,5"));

    Scan(QStringLiteral("400123"));
    EXPECT_EQ(
        CCur(Scalar(QStringLiteral("SELECT Amount FROM InvoiceLine WHERE ItemID = ?"), {item})),
        Money("8.75"));
}

TEST_F(LineEntry, ADiscountWithItsSeparatorsMisplacedAddsNoLineAndSavesNoHeader) {
    // "12.50" under German was a discount of 1250 %.
    const qint32 item = AddItem(QStringLiteral("Rope"), QStringLiteral("400123"), 10, 10);
    // Each entry carries its text and the locale under which that text is misplaced, for example
    // "12.50" under German.
    for (const TypedNumber& typed : MisplacedNumbers()) {
        SCOPED_TRACE(typed.Trace());
        // The focus in the bar-code box, left by a discount that reads.
        Ctl<QLineEdit>("txtDiscount")->setText(QStringLiteral("0"));
        Box().clear();
        QTest::mouseClick(&Box(), Qt::LeftButton);
        // Snapshot of the customers' discounts, to prove that the header was not saved.
        const auto customers = Rows(QStringLiteral("SELECT id, Discount FROM customer"));
        SetCurrentLocale(typed.Locale());
        Ctl<QLineEdit>("txtDiscount")->setText(typed.text);
        const QString refusal = MisplacedNumberMessage("Discount", typed);
        // A scan, Add Item and the header save, each refused with the box named.
        Msgs().Expect(refusal, vbOK);
        Msgs().Expect(refusal, vbOK);
        Msgs().Expect(refusal, vbOK);
        // Counts taken before acting, so the checks below see only this round's messages and
        // dialogs.
        const qsizetype shown = Msgs().Log().size();
        const qsizetype dialogs = Modals().Log().size();
        // The scan is refused, and the focus moves to the discount box.
        Scan(QStringLiteral("400123"));
        EXPECT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>("txtDiscount")) << "to be put right";
        // Add Item is refused before its dialog opens, so the dialog log does not grow.
        Ctl<QPushButton>("cmdAddOrderItem")->click();
        EXPECT_EQ(Modals().Log().size(), dialogs) << "no item is chosen for a refused discount";
        // The header save reports the refusal by returning false.
        EXPECT_FALSE(P().UpdateInvoiceEdit());
        // One refusal each for the scan, Add Item and the header save.
        ASSERT_EQ(Msgs().Log().size(), shown + 3);
        EXPECT_EQ(Msgs().Log().last().icon, vbCritical);
        EXPECT_EQ(Ctl<QLineEdit>("txtDiscount")->text(), typed.text) << "not turned into 0";
        SetCurrentLocale(LocaleProfile::EnglishUS());
        EXPECT_TRUE(Lines().isEmpty());
        EXPECT_EQ(Stock(item), 10);
        EXPECT_EQ(Rows(QStringLiteral("SELECT id, Discount FROM customer")), customers);
    }
}

// --- The item dialogs -------------------------------------------------------------

TEST_F(LineEntry, AnEditWithItsSeparatorsMisplacedIsRefusedAndTheLineKept) {
    // "1,5" under English was a quantity of 15, "2.5" under German a price of 25.
    bool price = false;
    // `price` flips at the end of each round, so the misplaced texts go alternately into New
    // Quantity and into Price.
    for (const TypedNumber& typed : MisplacedNumbers()) {
        const QString box = price ? "Price" : "New Quantity";
        SCOPED_TRACE(typed.Trace() + " in " + box.toStdString());
        // Each round starts with no lines, so the new LineOf item holds the only line.
        DbConnection().Execute(QStringLiteral("DELETE FROM InvoiceLine"));
        // 5 units at 6.5, with 1 left in stock.
        const qint32 item = LineOf(5, 1, "6.5");
        SetCurrentLocale(typed.Locale());
        bool stayed = false;
        // Runs while the dialog is shown. It types the text, presses OK, checks that the refusal
        // was shown, records whether the dialog stayed open, then cancels so the dialog returns.
        Modals().OnShow(QStringLiteral("frmItemQuantity"), [&](QDialog* dialog) {
            auto* form = static_cast<frmItemQuantity*>(dialog);
            (price ? form->txtItemPrice : form->txtQuantityToAdd)->setText(typed.text);
            const QString refusal = MisplacedNumberMessage(box, typed);
            Msgs().Expect(refusal, vbOK);
            form->cmdOk->click();
            ASSERT_FALSE(Msgs().Log().isEmpty());
            EXPECT_EQ(Msgs().Log().last().prompt, refusal);
            stayed = form->isVisible();
            form->cmdCancel->click();
        });
        Ctl<QPushButton>("cmdEditOrderItem")->click();
        // English is restored before the stored values are checked, and before the next round.
        SetCurrentLocale(LocaleProfile::EnglishUS());
        EXPECT_TRUE(stayed);
        // The line is untouched: still 5 units at 6.5, with 1 left.
        EXPECT_EQ(Lines(), QList<QStringList>({Line(item, "5", "6.5")}));
        EXPECT_EQ(Stock(item), 1);
        price = !price;
    }
}

// Header fields are set before adding, to show that Add Order Item saves them.
TEST_F(LineEntry, AddOrderItemAddsTheChosenItemAndSavesTheHeader) {
    const qint32 item = AddItem(QStringLiteral("Chosen"), QStringLiteral("1"), 10, 5);
    Ctl<QLineEdit>("txtDiscount")->setText(QStringLiteral("10"));
    Ctl<QPlainTextEdit>("txtNotes")->setPlainText(QStringLiteral("first note"));

    // Counts how often the dialog opened. The first opening chooses an item; any later one
    // cancels.
    int shown = 0;
    Modals().OnShow(QStringLiteral("frmAddOrderItem"), [&](QDialog* dialog) {
        ++shown;
        // 3 units at 20 with the header's 10 % discount gives 20 × 0.9 = 18 per unit, and stock
        // goes from 10 to 7.
        if (shown == 1)
            ChooseOrderItem(dialog, item, QStringLiteral("3"), QStringLiteral("20"));
        else
            static_cast<frmAddOrderItem*>(dialog)->cmdCancel->click();
    });
    Ctl<QPushButton>("cmdAddOrderItem")->click();
    EXPECT_EQ(Lines(), QList<QStringList>({Line(item, "3", "18")}));
    EXPECT_EQ(Stock(item), 7);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM invoice WHERE id = ?"),
                     {P().Invoice().InvoiceID()})
                  .toString(),
              "first note");

    // Cancelled: nothing added, the header still saved.
    Ctl<QPlainTextEdit>("txtNotes")->setPlainText(QStringLiteral("second note"));
    // The second opening is cancelled. No line is added, but "second note" is still saved.
    Ctl<QPushButton>("cmdAddOrderItem")->click();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(Lines(), QList<QStringList>({Line(item, "3", "18")}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM invoice WHERE id = ?"),
                     {P().Invoice().InvoiceID()})
                  .toString(),
              "second note");
}

// Warranty with a 50 % discount. Scanned and chosen lines cost 0, while the group line is charged
// its list price of 7.123, unrounded and with no discount.
TEST_F(LineEntry, WarrantyChargesNothingForScannedAndChosenLinesButListPriceForGroups) {
    const qint32 scanned = AddItem(QStringLiteral("Scanned"), QStringLiteral("S"), 10, 7);
    const qint32 chosen = AddItem(QStringLiteral("Chosen"), QStringLiteral("C"), 10, 7);
    const qint32 grouped = AddItem(QStringLiteral("Grouped"), QStringLiteral("G"), 10, 7.123);
    const qint64 group = Insert(QStringLiteral("INSERT INTO itemgroup (Name) VALUES ('Kit')"));
    // The group's only member is the Grouped item.
    Insert(QStringLiteral("INSERT INTO itemgroup_item (itemgroupid, itemid) VALUES (?, ?)"),
           {group, grouped});
    Ctl<QCheckBox>("chkWarrantyInvoice")->setChecked(true);
    Ctl<QLineEdit>("txtDiscount")->setText(QStringLiteral("50"));

    Scan(QStringLiteral("S"));
    Modals().OnShow(QStringLiteral("frmAddOrderItem"), [&](QDialog* dialog) {
        ChooseOrderItem(dialog, chosen, QStringLiteral("1"), QStringLiteral("7"));
    });
    Ctl<QPushButton>("cmdAddOrderItem")->click();
    Modals().OnShow(QStringLiteral("frmAddGroupItems"),
                    [&](QDialog* dialog) { ChooseGroup(dialog, group); });
    Ctl<QPushButton>("cmdAddGroupItems")->click();

    // One line each, in the order they were added.
    EXPECT_EQ(Lines(), QList<QStringList>({Line(scanned, "1", "0"), Line(chosen, "1", "0"),
                                           Line(grouped, "1", "7.123")}));
}

// The discount of 50 set below is not applied to group lines: Alpha is charged its list price of 1
// and Charlie 3.
TEST_F(LineEntry, AGroupWithOneMemberShortOfStockAddsTheOthersAndSaysSoOnce) {
    const qint32 a = AddItem(QStringLiteral("Alpha"), QStringLiteral("A"), 5, 1);
    const qint32 b = AddItem(QStringLiteral("Bravo"), QStringLiteral("B"), 0, 2);
    const qint32 c = AddItem(QStringLiteral("Charlie"), QStringLiteral("C"), 5, 3);
    const qint32 d = AddItem(QStringLiteral("Delta"), QStringLiteral("D"), 0, 4);
    const qint32 group =
        qint32(Insert(QStringLiteral("INSERT INTO itemgroup (Name) VALUES ('Kit')")));
    // Charlie is a member twice; Bravo and Delta have nothing in stock.
    for (qint32 member : {a, b, c, c, d})
        Insert(QStringLiteral("INSERT INTO itemgroup_item (itemgroupid, itemid) VALUES (?, ?)"),
               {group, member});
    Ctl<QLineEdit>("txtDiscount")->setText(QStringLiteral("50"));

    // Only one group, Kit, exists. The dialog's chosen list starts empty, and OK is clicked on
    // what it shows when it opens.
    Modals().OnShow(QStringLiteral("frmAddGroupItems"), [](QDialog* dialog) {
        auto* groups = static_cast<frmAddGroupItems*>(dialog);
        EXPECT_TRUE(groups->ChosenItems().isEmpty());
        groups->cmdOk->click();
    });
    Msgs().Expect(kGroupShort, vbOK);
    Ctl<QPushButton>("cmdAddGroupItems")->click();

    ASSERT_EQ(Msgs().Log().size(), 1);
    // The shortage is reported once, as an information message, not once per short member.
    EXPECT_EQ(Msgs().Log()[0].icon, vbInformation);
    // Sorted by item id, so the comparison does not depend on the order in which the lines were
    // written.
    QList<QStringList> lines = Lines();
    std::sort(lines.begin(), lines.end(), [](const QStringList& x, const QStringList& y) {
        return x[0].toInt() < y[0].toInt();
    });
    // Charlie, listed twice, becomes one line of 2. Bravo and Delta, with no stock, get no line.
    EXPECT_EQ(lines, QList<QStringList>({Line(a, "1", "1"), Line(c, "2", "3")}));
    EXPECT_EQ(Stock(a), 4);
    EXPECT_EQ(Stock(b), 0);
    // Charlie's stock goes from 5 to 3.
    EXPECT_EQ(Stock(c), 3);
    EXPECT_EQ(Stock(d), 0);
}

// --- Editing a line ------------------------------------------------------------------

TEST_F(LineEntry, EditingTheQuantityMovesTheStockByTheDifference) {
    struct Case {
        const char* typed;
        const char* quantity;
        long stock; // with 5 on the line and 1 left
    };
    // Each case starts with 5 units on the line and 1 left. A new quantity of 2 returns 3 units (1
    // + 3 = 4), and 8 takes 3 more (1 − 3 = −2).
    const Case cases[] = {
        {"2", "2", 4},   // 3 back
        {"8", "8", -2},  // 3 more than the 1 left: no stock check
        {"0", "0", 6},   // the line stays with nothing on it
        {"2.5", "2", 4}, // ties to even
        {"3.5", "4", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Connection& db = DbConnection();
        // Each case starts with no lines, so LineOf's new item holds the only line.
        db.Execute(QStringLiteral("DELETE FROM InvoiceLine"));
        const qint32 item = LineOf(5, 1, "6.5");
        // The dialog opens with the quantity "5" selected and focused, so the typed text replaces
        // it instead of being added to it.
        Modals().OnShow(QStringLiteral("frmItemQuantity"), [&](QDialog* dialog) {
            auto* form = static_cast<frmItemQuantity*>(dialog);
            EXPECT_EQ(form->windowTitle(), "Item Quantity");
            EXPECT_EQ(form->txtItemPrice->text(), "$6.50");
            EXPECT_EQ(form->txtQuantityToAdd->text(), "5");
            EXPECT_EQ(form->txtQuantityToAdd->selectedText(), "5");
            EXPECT_EQ(QApplication::focusWidget(), form->txtQuantityToAdd);
            EXPECT_EQ(form->cmdOk->text(), "OK");
            EXPECT_EQ(form->cmdCancel->text(), "&Cancel");
            QTest::keyClicks(form->txtQuantityToAdd, QString::fromUtf8(c.typed));
            // Enter acts as OK.
            QTest::keyClick(form->txtQuantityToAdd, Qt::Key_Return);
        });
        // The displayed quantity and the stored one must agree after the edit.
        Ctl<QPushButton>("cmdEditOrderItem")->click();
        EXPECT_EQ(Lines(), QList<QStringList>({Line(item, c.quantity, "6.5")}));
        EXPECT_EQ(Stock(item), c.stock);
        EXPECT_EQ(Grid().TextMatrix(1, 0), QString::fromUtf8(c.quantity));
        EXPECT_FALSE(db.InTransaction());
    }
}

TEST_F(LineEntry, EditingThePriceChargesTheNewPriceAndKeepsTheStock) {
    // 9.99 with 10 % off gives 8.991. The stock left is 1.
    const qint32 item = LineOf(5, 1, "9.99", 10); // amount 8.991, shown $8.99
    Modals().OnShow(QStringLiteral("frmItemQuantity"), [](QDialog* dialog) {
        auto* form = static_cast<frmItemQuantity*>(dialog);
        // The new price is stored as the line's amount as typed. The header discount is not
        // applied again, and the quantity stays 5.
        form->txtItemPrice->setText(QStringLiteral("7.25"));
        form->cmdOk->click();
    });
    // A double-click on the line opens the same dialog.
    P().gNewInvoice_DblClick();
    EXPECT_EQ(Lines(), QList<QStringList>({Line(item, "5", "7.25")}));
    // A price change leaves the stock at 1.
    EXPECT_EQ(Stock(item), 1);
}

TEST_F(LineEntry, AnEditThatChangesNothingWritesNothing) {
    // Each way of leaving the dialog without a usable change.
    const std::pair<const char*, std::function<void(frmItemQuantity*)>> ways[] = {
        {"Cancel", [](frmItemQuantity* f) { f->cmdCancel->click(); }},
        {"Esc", [](frmItemQuantity* f) { QTest::keyClick(f->txtQuantityToAdd, Qt::Key_Escape); }},
        {"close box", [](frmItemQuantity* f) { f->close(); }},
        {"OK unchanged", [](frmItemQuantity* f) { f->cmdOk->click(); }},
        {"OK with text",
         [](frmItemQuantity* f) {
             f->txtQuantityToAdd->setText(QStringLiteral("lots"));
             f->cmdOk->click();
         }},
        {"OK with a negative quantity",
         [](frmItemQuantity* f) {
             f->txtQuantityToAdd->setText(QStringLiteral("-2"));
             f->txtItemPrice->setText(QStringLiteral("1"));
             f->cmdOk->click();
         }},
        {"OK beyond the range",
         [](frmItemQuantity* f) {
             f->txtQuantityToAdd->setText(QStringLiteral("99999999999"));
             f->cmdOk->click();
         }},
        {"OK with an unreadable price",
         [](frmItemQuantity* f) {
             f->txtQuantityToAdd->setText(QStringLiteral("3"));
             f->txtItemPrice->setText(QStringLiteral("cheap"));
             f->cmdOk->click();
         }},
    };
    // One line shared by all the ways to leave, since none of them changes it.
    const qint32 item = LineOf(5, 1, "9.99", 10); // amount 8.991, shown $8.99
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        // Each round registers a new handler for the dialog, which calls this round's way to
        // leave.
        Modals().OnShow(QStringLiteral("frmItemQuantity"), [&leave](QDialog* dialog) {
            leave(static_cast<frmItemQuantity*>(dialog));
        });
        Ctl<QPushButton>("cmdEditOrderItem")->click();
        // The amount stays 8.991 even when OK is pressed on the $8.99 the dialog shows, so showing
        // a rounded price never rewrites the stored one.
        EXPECT_EQ(Lines(), QList<QStringList>({Line(item, "5", "8.991")}));
        EXPECT_EQ(Stock(item), 1);
    }
}

TEST_F(LineEntry, ANewQuantityAloneKeepsTheStoredAmount) {
    // The dialog shows $8.99, but the line stores 8.991.
    const qint32 item = LineOf(5, 1, "9.99", 10); // amount 8.991, shown $8.99
    Modals().OnShow(QStringLiteral("frmItemQuantity"), [](QDialog* dialog) {
        auto* form = static_cast<frmItemQuantity*>(dialog);
        // The typed "6" replaces the selected 5.
        QTest::keyClicks(form->txtQuantityToAdd, QStringLiteral("6"));
        form->cmdOk->click();
    });
    Ctl<QPushButton>("cmdEditOrderItem")->click();
    // The quantity changes to 6 while the unrounded 8.991 is kept. Stock goes from 1 to 0.
    EXPECT_EQ(Lines(), QList<QStringList>({Line(item, "6", "8.991")}));
    EXPECT_EQ(Stock(item), 0);
}

TEST_F(LineEntry, AnEditThatWouldOverflowTheLineWritesNothing) {
    // One unit at 1,000,000, with 5 left in stock.
    const qint32 item = LineOf(1, 5, "1000000");
    Modals().OnShow(QStringLiteral("frmItemQuantity"), [](QDialog* dialog) {
        auto* form = static_cast<frmItemQuantity*>(dialog);
        // 1,000,000,000 units at 1,000,000 would make a line of 10^15, which is refused.
        form->txtQuantityToAdd->setText(QStringLiteral("1000000000"));
        form->cmdOk->click();
    });
    const QString tooLarge = QStringLiteral(
        "Overflow: this change would make an amount of the invoice too large, so nothing was "
        "changed.");
    Msgs().Expect(tooLarge, vbOK);

    Ctl<QPushButton>("cmdEditOrderItem")->click();

    // Only the overflow message is shown, and no general error.
    ASSERT_EQ(Msgs().Prompts(), QStringList({tooLarge}));
    EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);
    EXPECT_EQ(Lines(), QList<QStringList>({Line(item, "1", "1000000")}));
    EXPECT_EQ(Stock(item), 5);
    // Column 5 still shows the line's old total, and the label still shows the old invoice total.
    EXPECT_EQ(Grid().TextMatrix(1, 5), "$1,000,000.00");
    EXPECT_EQ(Ctl<QLabel>("lblTotal")->text(), "$1,000,000.00");
    EXPECT_FALSE(DbConnection().InTransaction());
}

// --- Deleting a line -----------------------------------------------------------------

TEST_F(LineEntry, DeleteAsksAndOnYesPutsTheUnitsBack) {
    // 5 units at 2, with 1 left in stock.
    const qint32 item = LineOf(5, 1, "2");
    // No is answered first, to show that declining changes nothing.
    Msgs().Expect(kDeleteLine, vbNo);
    Ctl<QPushButton>("cmdDeleteOrderItem")->click();
    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log()[0].buttons, vbYesNo);
    EXPECT_EQ(Msgs().Log()[0].icon, vbQuestion);
    EXPECT_EQ(Lines(), QList<QStringList>({Line(item, "5", "2")}));
    EXPECT_EQ(Stock(item), 1);

    Msgs().Expect(kDeleteLine, vbYes);
    Ctl<QPushButton>("cmdDeleteOrderItem")->click();
    EXPECT_TRUE(Lines().isEmpty());
    // Yes puts the 5 units back: 1 + 5 = 6.
    EXPECT_EQ(Stock(item), 6);
    // Only the header row is left.
    EXPECT_EQ(Grid().Rows(), 1);
    EXPECT_EQ(Ctl<QLabel>("lblTotal")->text(), "$0.00");
}

TEST_F(LineEntry, EditAndDeleteWithoutALineOnlySaveTheHeader) {
    // No dialog and no question: the scripts fail the test for any.
    Ctl<QPlainTextEdit>("txtNotes")->setPlainText(QStringLiteral("edit"));
    // With no line to edit, the click still saves the header's notes.
    Ctl<QPushButton>("cmdEditOrderItem")->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM invoice WHERE id = ?"),
                     {P().Invoice().InvoiceID()})
                  .toString(),
              "edit");
    Ctl<QPlainTextEdit>("txtNotes")->setPlainText(QStringLiteral("delete"));
    // The same holds for Delete with no line.
    Ctl<QPushButton>("cmdDeleteOrderItem")->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Notes FROM invoice WHERE id = ?"),
                     {P().Invoice().InvoiceID()})
                  .toString(),
              "delete");
}

TEST_F(LineEntry, AFailingWriteLeavesLineAndStockAsTheyWere) {
    const qint32 item = LineOf(5, 1, "2");
    // Every message is answered with OK, because the error texts carry the triggers' messages.
    Msgs().AnswerAllWith(vbOK);

    // The stock refuses to change: the line's new quantity is undone with it.
    RunRaw("CREATE TRIGGER no_stock BEFORE UPDATE OF NoInStock ON item "
           "BEGIN SELECT RAISE(ABORT, 'stock locked'); END");
    Modals().OnShow(QStringLiteral("frmItemQuantity"), [](QDialog* dialog) {
        auto* form = static_cast<frmItemQuantity*>(dialog);
        form->txtQuantityToAdd->setText(QStringLiteral("2"));
        form->cmdOk->click();
    });
    // Going from 5 to 2 units would return 3 to stock. The trigger aborts that write, so the
    // quantity stays 5 and the stock stays 1.
    Ctl<QPushButton>("cmdEditOrderItem")->click();
    EXPECT_EQ(Lines(), QList<QStringList>({Line(item, "5", "2")}));
    EXPECT_EQ(Stock(item), 1);
    EXPECT_FALSE(DbConnection().InTransaction());
    // Dropped so that only the delete fails in the next step.
    RunRaw("DROP TRIGGER no_stock");

    // The line refuses to go: the units returned to stock are taken back.
    RunRaw("CREATE TRIGGER keep_lines BEFORE DELETE ON InvoiceLine "
           "BEGIN SELECT RAISE(ABORT, 'line locked'); END");
    // Yes is answered to the question, so the delete is tried and the trigger aborts it.
    Msgs().Expect(kDeleteLine, vbYes);
    Ctl<QPushButton>("cmdDeleteOrderItem")->click();
    EXPECT_EQ(Lines(), QList<QStringList>({Line(item, "5", "2")}));
    EXPECT_EQ(Stock(item), 1);
    EXPECT_FALSE(DbConnection().InTransaction());

    // Both failures were reported, not swallowed.
    const QStringList prompts = Msgs().Prompts();
    // Three prompts: the stock error, the delete question, then the delete error.
    ASSERT_EQ(prompts.size(), 3);
    EXPECT_TRUE(prompts[0].startsWith("An unexpected error occurred: "))
        << prompts[0].toStdString();
    EXPECT_TRUE(prompts[0].contains("stock locked")) << prompts[0].toStdString();
    EXPECT_EQ(prompts[1], kDeleteLine);
    EXPECT_TRUE(prompts[2].contains("line locked")) << prompts[2].toStdString();
}

} // namespace
