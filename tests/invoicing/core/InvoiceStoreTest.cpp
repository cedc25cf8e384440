// The invoice rules without a window: lines added, merged, changed and
// deleted with their stock, invoices cancelled and deleted, the numbering and
// its counter; each write all or nothing.

#include "DbFixture.h"

#include "invoicing/core/InvoiceStore.h"
#include "platform/core/VbConv.h"
#include "shared/core/Globals.h"

#include <functional>
#include <optional>
#include <ostream>
#include <sqlite3.h>

// Readable texts in failure messages.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// An amount from its invariant text ("9.99").
Currency Money(const char* text) {
    Currency amount;
    // A text that does not parse records a failure for the running test but still returns the
    // default-constructed amount, so the test goes on with it instead of stopping.
    EXPECT_TRUE(Currency::fromInvariantText(QString::fromUtf8(text), &amount)) << text;
    return amount;
}

// Each test starts from the database DbFixture opens, with two invoices already in it. The helpers
// below write rows straight into the tables, so a test can set stock and stored lines that
// disagree and then see exactly what each store call does to them.
class InvoiceStoreTest : public DbFixture {
protected:
    // The base set-up runs before the database is opened; then two invoices numbered "7" and "8"
    // are made, and their ids are kept for every test.
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
        invoice = Insert("INSERT INTO invoice (InvoiceNo) VALUES ('7')");
        // other is the invoice whose lines and row most tests expect a write on invoice to leave
        // untouched.
        other = Insert("INSERT INTO invoice (InvoiceNo) VALUES ('8')");
    }

    // The item's Number is its name with "-1" appended, so "Rope" gets "Rope-1", the value the
    // first test finds copied onto the line; the default tax rate 1 is one an add accepts, unlike
    // 999 in the refused-add test.
    qint32 AddItem(const QString& name, const Variant& stock, qint64 taxRate = 1,
                   const Variant& description = Variant::Null()) {
        // The id is narrowed to qint32 because the tests hand item ids to AddLine at that width.
        return qint32(Insert("INSERT INTO item (Number, Name, Description, NoInStock, TaxRateID) "
                             "VALUES (?, ?, ?, ?, ?)",
                             {name + "-1", name, description, stock, taxRate}));
    }
    // A line as an earlier session left it.
    qint64 AddStoredLine(qint64 invoiceId, const Variant& itemId, int quantity,
                         const char* amount = "1", double taxPercentage = 0) {
        // Writes the line directly, so the item's NoInStock is left as it was. A test can then
        // hold stock 3 beside a stored line of 4 units and see exactly what a delete or cancel
        // gives back.
        return Insert("INSERT INTO InvoiceLine (InvoiceID, ItemID, Quantity, Amount, Name, "
                      "TaxRateName, TaxRatePercentage) VALUES (?, ?, ?, ?, 'Stored', 'N/A', ?)",
                      {invoiceId, itemId, quantity, Money(amount), taxPercentage});
    }
    // Reads the first column of the first row as text; a Null stock reads "<null>", as the
    // unchecked-item test shows.
    QString Stock(qint64 item) {
        return Rows("SELECT NoInStock FROM item WHERE id = ?", {item}).value(0).value(0);
    }
    // Item, quantity and amount of each line of an invoice, in id order.
    QList<QStringList> Lines(qint64 invoiceId) {
        return Rows("SELECT ItemID, Quantity, Amount FROM InvoiceLine WHERE InvoiceID = ? "
                    "ORDER BY id",
                    {invoiceId});
    }
    qint64 Counter() { return Scalar("SELECT invoiceno FROM NextInvoiceNo").toLong(); }
    // Writes the counter without any check, so a test can put it below numbers already in use or
    // at a value CreateInvoice refuses.
    void SetCounter(qint64 value) {
        DbConnection().Execute("UPDATE NextInvoiceNo SET invoiceno = ?", {value});
    }

    // Everything an invoice write can touch, as text.
    QList<QStringList> Stored() {
        // Items are compared on id and stock alone, while lines, invoices and the counter are
        // compared whole; two equal snapshots mean every one of those rows and values is as it
        // was.
        QList<QStringList> all = Rows("SELECT id, NoInStock FROM item ORDER BY id");
        all << Rows("SELECT * FROM InvoiceLine ORDER BY id");
        all << Rows("SELECT * FROM invoice ORDER BY id");
        all << Rows("SELECT invoiceno FROM NextInvoiceNo");
        return all;
    }

    // Runs a write that must fail with `Error`, leaving every row as it was
    // and no transaction open; `check` looks at the error.
    template <typename Error>
    void ExpectFailsWritingNothing(const std::function<void()>& write,
                                   const std::function<void(const Error&)>& check) {
        // The snapshot is taken before the write, so anything the write changed and then rolled
        // back must match it exactly afterwards.
        const QList<QStringList> before = Stored();
        try {
            write();
            // A write that returns normally is recorded as a failure, but the checks below still
            // run and report what it left behind.
            ADD_FAILURE() << "the write went through";
        } catch (const Error& error) {
            check(error);
        }
        // An open transaction here would mean the store's error path ended without closing the
        // transaction it opened.
        EXPECT_FALSE(DbConnection().InTransaction());
        EXPECT_EQ(Stored(), before);
    }

    // Ids of the fixture's two invoices, set in SetUp; 0 until then.
    qint64 invoice = 0;
    qint64 other = 0;
};

// --- Adding a line ----------------------------------------------------------------

TEST_F(InvoiceStoreTest, ANewLineCopiesTheItemChargesThePriceLessTheDiscountAndTakesStock) {
    // A tax rate of this test's own, whose name and percentage each new line must copy.
    const qint64 vat = Insert("INSERT INTO taxrate (name, percentage) VALUES ('VAT', 12.5)");
    // The amount is the price less the discount percent: 8 with 10 off is 7.2, and 10 with 33.3333
    // off is 6.66667, stored at four places as 6.6667. A warranty line stores 0 whatever its price
    // and discount.
    const struct {
        const char* what;
        double discount;
        bool warranty;
        const char* price;
        const char* amount; // stored
    } cases[] = {
        {"the list price", 0, false, "8", "8"},
        {"ten percent off", 10, false, "8", "7.2"},
        {"a third off, worked to four places", 33.3333, false, "10", "6.6667"},
        {"a warranty line is free", 50, true, "99", "0"},
    };
    // Each case makes a fresh item with seven in stock and adds all seven, so the stock check
    // passes at its very limit and the stock ends at zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint32 item = AddItem("Rope", 7, vat, "Twelve metres");

        // Arguments as the tests use them: invoice, item, quantity, discount percent, warranty
        // flag, price.
        EXPECT_EQ(AddLine(invoice, item, 7, c.discount, c.warranty, Money(c.price)),
                  LineAdd::Added);

        EXPECT_EQ(Rows("SELECT InvoiceID, Quantity, Amount, Description, Number, Name, "
                       "TaxRateName, TaxRatePercentage FROM InvoiceLine WHERE ItemID = ?",
                       {item}),
                  QList<QStringList>({{QString::number(invoice), "7", c.amount, "Twelve metres",
                                       "Rope-1", "Rope", "VAT", "12.5"}}));
        // Every unit in stock may go.
        EXPECT_EQ(Stock(item), "0");
        // With no caller's transaction open, the add opened its own and ended it.
        EXPECT_FALSE(DbConnection().InTransaction());
    }
}

// The line keeps the item's and tax rate's values as they are stored, empty
// ones as Null, each in the line column's own type.
TEST_F(InvoiceStoreTest, ANewLineStoresTheItemsValuesInTheLinesColumnTypes) {
    // One rate has a Null name and a whole percentage, the other an empty name and a Null
    // percentage, so both Null and empty values are followed onto the line.
    const qint64 whole = Insert("INSERT INTO taxrate (name, percentage) VALUES (NULL, 10)");
    const qint64 none = Insert("INSERT INTO taxrate (name, percentage) VALUES ('', NULL)");
    const struct {
        const char* what;
        qint64 taxRate;
        const char* number;
        const char* description;
        const char* price;
        const char* stored; // the line's columns from Amount on, quoted
    } cases[] = {
        {"numbers as text, a whole percentage", whole, "12", "0", "4",
         "4|'0'|'12'|'Item'|NULL|10.0|integer|integer|text|text|null|real"},
        {"empty and missing values", none, "", nullptr, "0.5",
         "0.5|NULL|''|'Item'|''|NULL|integer|real|null|text|text|null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Number is always given as text, even "12", and a missing description is written as Null,
        // so what the line stores shows how the add converts values.
        const qint32 item = qint32(
            Insert("INSERT INTO item (Number, Name, Description, NoInStock, TaxRateID) "
                   "VALUES (?, 'Item', ?, 5, ?)",
                   {QString::fromLatin1(c.number),
                    c.description ? Variant(QString::fromLatin1(c.description)) : Variant::Null(),
                    c.taxRate}));

        // ASSERT ends the test on a refused add, since the read below would then find no line.
        ASSERT_EQ(AddLine(invoice, item, 1, 0, false, Money(c.price)), LineAdd::Added);

        // quote shows each stored value and typeof its SQLite storage class. An amount of 4 is
        // kept as an integer and 0.5 as a real; the texts "0" and "12" stay text; the whole
        // percentage 10 becomes the real 10.0; an empty text stays apart from Null.
        EXPECT_EQ(Rows("SELECT quote(Amount) || '|' || quote(Description) || '|' || "
                       "quote(Number) || '|' || quote(Name) || '|' || quote(TaxRateName) || '|' || "
                       "quote(TaxRatePercentage) || '|' || typeof(Quantity) || '|' || "
                       "typeof(Amount) || '|' || typeof(Description) || '|' || typeof(Number) || "
                       "'|' || typeof(TaxRateName) || '|' || typeof(TaxRatePercentage) "
                       "FROM InvoiceLine WHERE ItemID = ?",
                       {item})
                      .value(0)
                      .value(0)
                      .toStdString(),
                  c.stored);
    }
}

TEST_F(InvoiceStoreTest, ASecondAddRaisesTheItemsLineAndKeepsItsPrice) {
    const qint32 item = AddItem("Nail", 10);
    const qint32 another = AddItem("Screw", 10);
    // Stock 10 less 2 leaves 8 for the item before the merge.
    ASSERT_EQ(AddLine(invoice, item, 2, 0, false, Money("3")), LineAdd::Added);
    ASSERT_EQ(AddLine(invoice, another, 1, 0, false, Money("4")), LineAdd::Added);
    // This line on the other invoice is written without touching stock, and the second add must
    // not merge into it.
    AddStoredLine(other, item, 5);

    // The second add brings another discount, a warranty flag and another price, yet only the
    // quantity changes. The line goes from 2 to 5 units, keeps its amount of 3, and the stock
    // drops from 8 to 5.
    EXPECT_EQ(AddLine(invoice, item, 3, 50, true, Money("99")), LineAdd::Added);

    EXPECT_EQ(Lines(invoice), QList<QStringList>({{QString::number(item), "5", "3"},
                                                  {QString::number(another), "1", "4"}}));
    EXPECT_EQ(Lines(other), QList<QStringList>({{QString::number(item), "5", "1"}}));
    EXPECT_EQ(Stock(item), "5");
    // The other item lost only its own single unit.
    EXPECT_EQ(Stock(another), "9");
}

TEST_F(InvoiceStoreTest, AnItemWithoutStockCountIsAddedUnchecked) {
    // A Null stock passes any quantity, and the add leaves it Null instead of making it a number.
    const qint32 item = AddItem("Service", Variant::Null());
    EXPECT_EQ(AddLine(invoice, item, 1000, 0, false, Money("1")), LineAdd::Added);
    EXPECT_EQ(Lines(invoice), QList<QStringList>({{QString::number(item), "1000", "1"}}));
    EXPECT_EQ(Stock(item), "<null>");
}

// The item dialog's look-ups: the stock check before an add, and the price
// on a list as stored (Null without a price there).
TEST_F(InvoiceStoreTest, TheStockCheckAndTheListPriceOfAnItem) {
    const qint32 three = AddItem("Three", 3);
    const qint32 uncounted = AddItem("Uncounted", Variant::Null());
    // The check passes when the quantity is at most the stock: 3 of 3 passes and 4 of 3 does not.
    // A negative quantity, an item with Null stock and an id with no item all pass.
    const struct {
        qint64 item;
        qint64 quantity;
        bool enough;
    } cases[] = {
        {three, 3, true},        {three, 4, false},  {three, -5, true},
        {uncounted, 1000, true}, {9999, 1000, true}, // the add itself finds no item
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " x" << c.quantity);
        EXPECT_EQ(EnoughInStock(c.item, c.quantity), c.enough);
    }

    // Only price list 1 has a row for this item; list 2 and the uncounted item have none, and both
    // read as Null.
    Insert("INSERT INTO itempricelist (itemid, pricelistid, price) VALUES (?, 1, ?)",
           {three, Money("8.991")});
    // CCur turns the returned Variant into a Currency for the comparison.
    EXPECT_EQ(CCur(ItemListPrice(three, 1)), Money("8.991")) << "every stored decimal";
    EXPECT_TRUE(ItemListPrice(three, 2).isNull());
    EXPECT_TRUE(ItemListPrice(uncounted, 1).isNull());
}

TEST_F(InvoiceStoreTest, ARefusedAddWritesNothing) {
    // Scarce has two in stock, and one unit already sits on a stored line.
    const qint32 scarce = AddItem("Scarce", 2);
    const qint32 untaxed = AddItem("Untaxed", 5, 999);
    // An invoice is made and at once deleted, to get an id that no longer has a row.
    const qint64 gone = Insert("INSERT INTO invoice (InvoiceNo) VALUES ('9')");
    DbConnection().Execute("DELETE FROM invoice WHERE id = ?", {gone});
    AddStoredLine(invoice, scarce, 1);
    // Asking for 3 with 2 in stock is refused whether or not the invoice already holds a line of
    // that item to merge into.
    const struct {
        const char* what;
        qint64 invoiceId;
        qint32 itemId;
        qint32 quantity;
        LineAdd expected;
    } cases[] = {
        {"more than in stock", other, scarce, 3, LineAdd::NotEnoughStock},
        {"more than in stock, with a line to merge into", invoice, scarce, 3,
         LineAdd::NotEnoughStock},
        {"no tax-rate row", invoice, untaxed, 1, LineAdd::NoTaxRate},
        {"no such item", invoice, 123456, 1, LineAdd::ItemNotFound},
        {"the invoice is gone", gone, scarce, 1, LineAdd::InvoiceGone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case takes its own snapshot, so every refusal is checked against the state just
        // before it.
        const QList<QStringList> before = Stored();

        // A refusal is a return value, not an exception.
        EXPECT_EQ(AddLine(c.invoiceId, c.itemId, c.quantity, 0, false, Money("1")), c.expected);

        EXPECT_EQ(Stored(), before);
        EXPECT_FALSE(DbConnection().InTransaction());
    }
}

TEST_F(InvoiceStoreTest, AnAddJoinsTheCallersTransaction) {
    const qint32 item = AddItem("Grouped", 4);
    const QList<QStringList> before = Stored();
    {
        // The caller's transaction is never committed, so leaving the block rolls back the add's
        // line and stock change.
        DbTransaction group(DbConnection());
        EXPECT_EQ(AddLine(invoice, item, 1, 0, false, Money("1")), LineAdd::Added);
        EXPECT_TRUE(DbConnection().InTransaction());
        // The add's stock change is visible inside the caller's transaction before that
        // transaction ends.
        EXPECT_EQ(Stock(item), "3");
        // A refusal leaves the caller's transaction open too.
        EXPECT_EQ(AddLine(invoice, item, 9, 0, false, Money("1")), LineAdd::NotEnoughStock);
        EXPECT_TRUE(DbConnection().InTransaction());
    }
    // This matches the snapshot only because the add wrote inside the caller's transaction instead
    // of committing one of its own.
    EXPECT_EQ(Stored(), before);
}

// --- Changing and deleting a line ------------------------------------------------

TEST_F(InvoiceStoreTest, AChangedLineMovesStockByTheDifference) {
    // Stock moves by the old quantity less the new. With 10 in stock, 2 to 5 units leaves 7, 5 to
    // 2 leaves 13, and 3 to 1 leaves 12. With 1 in stock, 2 to 10 leaves -7. With 0 in stock, 3 to
    // -2 gives back 5. An unchanged quantity leaves the stock alone.
    const struct {
        const char* what;
        int stored;
        qint32 quantity;
        std::optional<const char*> price;
        int stock;          // before
        const char* amount; // after; the line was stored at 1.2345
        const char* stockAfter;
    } cases[] = {
        {"more units", 2, 5, std::nullopt, 10, "1.2345", "7"},
        {"fewer units", 5, 2, std::nullopt, 10, "1.2345", "13"},
        {"stock may go below zero", 2, 10, std::nullopt, 1, "1.2345", "-7"},
        {"a new price only", 3, 3, "4.5", 10, "4.5", "10"},
        {"both", 3, 1, "0", 10, "0", "12"},
        {"to a negative quantity", 3, -2, std::nullopt, 0, "1.2345", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint32 item = AddItem("Edit", c.stock);
        // Stored lines leave the item's stock as it was set, so the stock afterwards depends only
        // on ChangeLine.
        const qint64 line = AddStoredLine(invoice, item, c.stored, "1.2345");
        // A second line of the same item on the same invoice must stay as it was: the change goes
        // by line id, not by item.
        const qint64 untouched = AddStoredLine(invoice, item, 4, "2");
        // With no price, the line keeps its stored amount of 1.2345.
        const std::optional<Currency> price =
            c.price ? std::optional<Currency>(Money(*c.price)) : std::nullopt;

        EXPECT_TRUE(ChangeLine(invoice, line, c.quantity, price));

        EXPECT_EQ(Rows("SELECT Quantity, Amount FROM InvoiceLine WHERE id = ?", {line}),
                  QList<QStringList>({{QString::number(c.quantity), c.amount}}));
        EXPECT_EQ(Rows("SELECT Quantity, Amount FROM InvoiceLine WHERE id = ?", {untouched}),
                  QList<QStringList>({{"4", "2"}}));
        EXPECT_EQ(Stock(item), c.stockAfter);
        EXPECT_FALSE(DbConnection().InTransaction());
    }
}

TEST_F(InvoiceStoreTest, AChangeOfALineOrInvoiceThatIsGoneWritesNothing) {
    const qint32 item = AddItem("Edit", 10);
    const qint64 line = AddStoredLine(invoice, item, 2);
    const QList<QStringList> before = Stored();

    // The invoice is there, the line is not: nothing to do, and no refusal.
    EXPECT_TRUE(ChangeLine(invoice, line + 100, 5, Money("9")));
    // Only the line id was wrong, so every row is as it was.
    EXPECT_EQ(Stored(), before);

    // Only the invoice row goes. Its line row stays, so the next snapshot holds a line whose
    // invoice is gone.
    DbConnection().Execute("DELETE FROM invoice WHERE id = ?", {invoice});
    const QList<QStringList> withoutInvoice = Stored();
    // With the invoice gone, each call returns false and writes nothing, although the line row
    // still exists.
    EXPECT_FALSE(ChangeLine(invoice, line, 5, Money("9")));
    EXPECT_FALSE(DeleteLine(invoice, line));
    EXPECT_FALSE(CancelInvoice(invoice));
    EXPECT_EQ(Stored(), withoutInvoice);
    EXPECT_FALSE(DbConnection().InTransaction());
}

TEST_F(InvoiceStoreTest, ADeletedLineGivesItsStoredUnitsBack) {
    const qint32 item = AddItem("Back", 3);
    // The stored line holds 4 units while the stock is 3. Deleting it gives back all 4, so the
    // stock becomes 7, and the kept line and the other invoice's line remain.
    const qint64 line = AddStoredLine(invoice, item, 4);
    const qint64 kept = AddStoredLine(invoice, item, 2);
    AddStoredLine(other, item, 6);

    EXPECT_TRUE(DeleteLine(invoice, line));

    EXPECT_EQ(Stock(item), "7");
    EXPECT_EQ(Rows("SELECT id FROM InvoiceLine WHERE InvoiceID = ?", {invoice}),
              QList<QStringList>({{QString::number(kept)}}));
    EXPECT_EQ(Lines(other).size(), 1);

    // A line without an item goes without touching any stock.
    const qint64 loose = AddStoredLine(invoice, Variant::Null(), 5);
    // The invoice keeps only the kept line afterwards.
    EXPECT_TRUE(DeleteLine(invoice, loose));
    EXPECT_EQ(Stock(item), "7");
    EXPECT_EQ(Lines(invoice).size(), 1);
}

// --- Cancelling and deleting an invoice ------------------------------------------

TEST_F(InvoiceStoreTest, ACancelledInvoiceGivesBackEachLinesUnitsAndGoes) {
    const qint32 nail = AddItem("Nail", 1);
    const qint32 screw = AddItem("Screw", 0);
    // Nail's stock of 1, plus 4, less 1 for the negative line, gives 4; screw's 0 plus 2 gives 2;
    // the line without an item goes with no stock change.
    AddStoredLine(invoice, nail, 4);
    AddStoredLine(invoice, screw, 2);
    AddStoredLine(invoice, nail, -1);
    AddStoredLine(invoice, Variant::Null(), 9);
    AddStoredLine(other, nail, 6);
    const QList<QStringList> otherLines = Lines(other);
    // Read before cancelling, to show the counter is left where it was.
    const qint64 counter = Counter();

    EXPECT_TRUE(CancelInvoice(invoice));

    EXPECT_EQ(Stock(nail), "4");
    EXPECT_EQ(Stock(screw), "2");
    EXPECT_TRUE(Lines(invoice).isEmpty());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM invoice WHERE id = ?", {invoice}).toLong(), 0);
    EXPECT_EQ(Lines(other), otherLines);
    EXPECT_TRUE(InvoiceExists(other));
    EXPECT_FALSE(InvoiceExists(invoice));
    // Cancelling gives no number back: the counter never moved for it.
    EXPECT_EQ(Counter(), counter);
}

TEST_F(InvoiceStoreTest, ADeletedInvoiceTakesItsLinesAndLeavesTheStock) {
    const qint32 item = AddItem("Sold", 1);
    AddStoredLine(invoice, item, 4);
    AddStoredLine(invoice, item, 2);
    AddStoredLine(other, item, 6);
    const QList<QStringList> otherLines = Lines(other);

    // DeleteInvoice returns nothing to check, so its effect is read from the tables.
    DeleteInvoice(invoice);

    // The stock stays at 1: unlike cancelling, deleting gives back none of the 6 units on the two
    // lines.
    EXPECT_EQ(Stock(item), "1");
    EXPECT_TRUE(Lines(invoice).isEmpty());
    EXPECT_FALSE(InvoiceExists(invoice));
    EXPECT_EQ(Lines(other), otherLines);
    EXPECT_TRUE(InvoiceExists(other));
    EXPECT_FALSE(DbConnection().InTransaction());
}

// --- Numbering ----------------------------------------------------------------------

TEST_F(InvoiceStoreTest, ANewInvoiceTakesTheFirstNumberFromTheCounterThatIsFree) {
    // The counter is the first candidate. An invoice number counts as taken when it is digits with
    // only white space around them, and it is compared by value, so "42" and "0000042" both block
    // 42. The first free number is handed out padded to five digits, and the counter is moved to
    // it: counter 40 with 40, 41 and 43 taken gives "00042" and leaves the counter at 42.
    const struct {
        const char* what;
        qint64 counter;
        QStringList numbers; // carried by the invoices already there
        const char* expected;
        qint64 counterAfter;
    } cases[] = {
        {"nothing in the way", 41, {}, "00041", 41},
        {"\"42\" counts as 00042", 42, {"42"}, "00043", 43},
        {"a run of numbers in use", 42, {"00042", " 43 ", "00044"}, "00045", 45},
        {"texts that are no number do not count", 42, {"A-42", "4 2", "42a", ""}, "00042", 42},
        {"numbers below the counter do not count", 42, {"40", "41", "43"}, "00042", 42},
        {"past five digits", 99999, {"99999"}, "100000", 100000},
        {"a gap is filled", 40, {"40", "41", "43"}, "00042", 42},
        {"a counter set back passes the run above it", 1, {"1", "2", "3", "5"}, "00004", 4},
        {"other widths count by value", 42, {"0000042", "043", "44"}, "00045", 45},
        {"white space of any kind around the digits",
         42,
         {"\t42\n", "\u00a043", "44\u3000", " \u2003 45 "},
         "00046",
         46},
        {"signs, inner spaces, other digits and letters are no number",
         42,
         {"+42", "-42", "4 2", "\uff14\uff12", "42.0", "0x2A", "42e0"},
         "00042",
         42},
        {"more than eighteen digits are no number", 42, {"0000000000000000042"}, "00042", 42},
        {"eighteen digits are one", 42, {"000000000000000042"}, "00043", 43},
        {"an invoice without a number", 42, {QString()}, "00042", 42},
        {"a counter at zero", 0, {"0", "1", "A"}, "00002", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every invoice goes, the fixture's two as well, so only the case's numbers can block one.
        DbConnection().Execute("DELETE FROM invoice");
        for (const QString& number : c.numbers) // a null text is a Null number
            Insert("INSERT INTO invoice (InvoiceNo) VALUES (?)",
                   {number.isNull() ? Variant::Null() : Variant(number)});
        SetCounter(c.counter);
        const QDateTime created = MakeDate(2024, 2, 29, 13, 5, 9);

        // No transaction is open, so CreateInvoice commits its own.
        const NewInvoice made = CreateInvoice(created);

        EXPECT_EQ(made.number, c.expected);
        // The new row is the one with the highest id.
        EXPECT_EQ(made.id, Scalar("SELECT MAX(id) FROM invoice").toLong());
        // The new invoice stores its date in the text form Variant gives it, StockReturned as
        // "False" and no customer.
        EXPECT_EQ(
            Rows("SELECT InvoiceNo, SubmittedDate, StockReturned, CustomerID FROM invoice "
                 "WHERE id = ?",
                 {made.id}),
            QList<QStringList>({{c.expected, Variant(created).toString(), "False", "<null>"}}));
        // The counter ends at the number handed out, not past it; AdvanceInvoiceCounter moves it
        // on, as the later tests show.
        EXPECT_EQ(Counter(), c.counterAfter);
        EXPECT_FALSE(DbConnection().InTransaction());
    }
}

// A counter set back below a run of numbers in use passes each one, however
// it is spelled: a number in the middle of a long run is judged as the first
// one from the counter is.
TEST_F(InvoiceStoreTest, EverySpellingOfANumberCountsInALongRun) {
    const struct {
        const char* what;
        // If any spelling of 25 counts as a number, the run 1 to 40 is unbroken and the answer is
        // "00041"; otherwise 25 is free and handed out as "00025".
        QStringList spelled; // in place of number 25 of the run 1 to 40, the rest "00001"
        const char* expected;
    } cases[] = {
        {"plain", {"25"}, "00041"},
        {"fewer zeros", {"025"}, "00041"},
        {"eighteen digits", {"000000000000000025"}, "00041"},
        {"ASCII white space around", {"\t 25\r\n"}, "00041"},
        {"a space beyond ASCII before", {"\u00a025"}, "00041"},
        {"an ideographic space before", {"\u3000\u300025"}, "00041"},
        {"spaces beyond ASCII after", {"00025\u2003\u0085"}, "00041"},
        {"beyond ASCII on both sides", {"\u2028 25\u00a0"}, "00041"},
        {"after a longer number", {"000250", "00025\u00a0"}, "00041"},
        {"after a text that is no number", {"00025\u00a0X", "00025\u3000"}, "00041"},
        {"nineteen digits", {"0000000000000000025"}, "00025"},
        {"a sign", {"+25"}, "00025"},
        {"an inner space", {"2 5"}, "00025"},
        {"a letter after white space", {"25 a", "00025 A", "00025\u00a0b"}, "00025"},
        {"full-width digits", {"\uff12\uff15"}, "00025"},
        {"a space beyond ASCII inside", {"2\u00a05"}, "00025"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The forty inserts and the counter go into one transaction, committed before the create,
        // so the create starts with none open.
        DbTransaction filling(DbConnection());
        DbConnection().Execute("DELETE FROM invoice");
        for (int number = 1; number <= 40; ++number) {
            const QStringList texts =
                number == 25 ? c.spelled
                             : QStringList({QString::number(number).rightJustified(5, u'0')});
            for (const QString& text : texts)
                Insert("INSERT INTO invoice (InvoiceNo) VALUES (?)", {text});
        }
        SetCounter(1);
        filling.Commit();

        EXPECT_EQ(CreateInvoice(MakeDate(2024, 1, 1)).number, c.expected);
    }
}

// No number is handed out that the counter could not move past: when the
// numbers from the counter on are used up, or the counter holds no usable
// number, nothing is written and the refusal says why.
TEST_F(InvoiceStoreTest, NoNumberPastTheCountersRangeIsHandedOut) {
    // The highest number handed out is 2147483646, unpadded. A counter of 2147483647 is refused as
    // at its end, and a Null or negative counter as not set. A free number below the end is still
    // found past a gap, as 2147483644 is.
    const struct {
        const char* what;
        Variant counter;
        QStringList numbers; // carried by the invoices already there
        const char* expected;
        NumberRefusal refused;
    } cases[] = {
        {"the last number", qint64(2147483646), {}, "2147483646", NumberRefusal::None},
        {"the last number taken",
         qint64(2147483646),
         {"2147483646"},
         "",
         NumberRefusal::NumbersUsedUp},
        {"the counter past the last number",
         qint64(2147483647),
         {},
         "",
         NumberRefusal::CounterAtEnd},
        {"a run up to the last number",
         qint64(2147483643),
         {"2147483643", "2147483644", " 2147483645", "02147483646"},
         "",
         NumberRefusal::NumbersUsedUp},
        {"a gap below the last number",
         qint64(2147483643),
         {"2147483643", "2147483645"},
         "2147483644",
         NumberRefusal::None},
        {"a Null counter", Variant::Null(), {}, "", NumberRefusal::CounterNotSet},
        {"a negative counter", qint64(-5), {}, "", NumberRefusal::CounterNotSet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DbConnection().Execute("DELETE FROM invoice");
        for (const QString& number : c.numbers)
            Insert("INSERT INTO invoice (InvoiceNo) VALUES (?)", {number});
        // The counter is written directly, not through SetCounter, so a case can make it Null.
        DbConnection().Execute("UPDATE NextInvoiceNo SET invoiceno = ?", {c.counter});
        const QList<QStringList> before = Stored();

        const NewInvoice made = CreateInvoice(MakeDate(2024, 1, 1));

        EXPECT_EQ(made.refused, c.refused);
        EXPECT_EQ(made.number, c.expected);
        EXPECT_FALSE(DbConnection().InTransaction());
        // A number that was handed out must be the one stored on the new row.
        if (c.refused == NumberRefusal::None) {
            EXPECT_EQ(Scalar("SELECT InvoiceNo FROM invoice WHERE id = ?", {made.id}).toString(),
                      c.expected);
            continue;
        }
        // A refusal reports an id of -1 and an empty number, and the snapshot shows nothing was
        // written.
        EXPECT_EQ(made.id, -1);
        EXPECT_EQ(Stored(), before);
        // Each refusal's message, whatever the reason, contains that same text.
        EXPECT_TRUE(NumberRefusalMessage(c.refused).contains("Set Next Invoice No..."));
    }
    // Closing an invoice with the counter at its end leaves it there.
    SetCounter(2147483647);
    // At 2147483647 the advance leaves the counter where it is instead of going past it.
    AdvanceInvoiceCounter();
    EXPECT_EQ(Counter(), 2147483647);
}

// The numbering's cost counted in work done, not time: SQLite's own steps
// (one tick for sixteen), in a shop of invoices numbered "00001" on.
class NumberingCostTest : public InvoiceStoreTest {
protected:
    // Registers a progress handler that SQLite calls once per sixteen virtual-machine steps. The
    // lambda adds one to the count behind the pointer and returns 0, so the work is never
    // interrupted.
    long StepsOf(const std::function<void()>& work) {
        sqlite3* db = DbConnection().Handle();
        long ticks = 0;
        sqlite3_progress_handler(
            db, 16, [](void* count) { return ++*static_cast<long*>(count), 0; }, &ticks);
        work();
        // The handler is removed before returning because it holds the address of the local count.
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        return ticks;
    }
    // Also checks that a number was handed out, so a cheap refusal cannot pass for a cheap create.
    long StepsOfANewInvoice() {
        return StepsOf(
            [] { EXPECT_EQ(CreateInvoice(MakeDate(2024, 1, 1)).refused, NumberRefusal::None); });
    }
    // Invoices numbered 1 to `invoices`, but for the multiples of `gap` (0: none).
    void ShopOf(int invoices, int gap = 0) {
        // Works on the raw handle. The recursive query counts from 1 to invoices, and printf pads
        // each number to five digits; with gap 50, the numbers 50, 100, 150 and so on are left
        // free.
        sqlite3* db = DbConnection().Handle();
        // The fixture's "7" and "8" go too, so the shop holds only its own run.
        ASSERT_EQ(sqlite3_exec(db, "DELETE FROM invoice", nullptr, nullptr, nullptr), SQLITE_OK);
        const QByteArray fill =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            QByteArray::number(invoices) +
            ") INSERT INTO invoice (InvoiceNo) SELECT printf('%05d', i) FROM n" +
            (gap > 0 ? " WHERE i % " + QByteArray::number(gap) + " <> 0" : QByteArray());
        ASSERT_EQ(sqlite3_exec(db, fill.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // The cost of one plain read of every invoice number, the yardstick the set-back cases are
    // held under.
    long StepsOfReadingEveryNumber() {
        return StepsOf([] {
            ASSERT_EQ(sqlite3_exec(DbConnection().Handle(), "SELECT InvoiceNo FROM invoice",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
        });
    }
};

// The first free number costs a few look-ups in the index of invoice
// numbers, however many invoices the shop holds: a shop a hundred times
// larger costs no more.
TEST_F(NumberingCostTest, TheFirstFreeNumberIsFoundWithoutReadingEveryInvoiceNumber) {
    ShopOf(1000);
    // 999 and 1000 are taken, so the new invoice passes two numbers and takes 1001.
    SetCounter(999); // two numbers taken from the counter on
    const long small = StepsOfANewInvoice();
    EXPECT_EQ(Counter(), 1001);
    ShopOf(100000);
    SetCounter(99999);
    const long large = StepsOfANewInvoice();
    EXPECT_EQ(Counter(), 100001);
    // Staying under twice the small cost in a shop a hundred times larger rules out any work that
    // grows with the number of invoices.
    EXPECT_LT(large, small * 2) << small << " steps at 1,000 invoices";

    // A counter set back below a long run of numbers in use: the first gap
    // after the run, found in about one read of the numbers, not a few
    // look-ups for each number of the run.
    const long oneRead = StepsOfReadingEveryNumber();
    // The read above covered the 100000 invoices plus the one just made; freeing 50000 leaves one
    // gap in the run.
    DbConnection().Execute("DELETE FROM invoice WHERE InvoiceNo = '50000'");
    SetCounter(1);
    const long setBack = StepsOfANewInvoice();
    // From 1, the first free number is 50000, past 49999 numbers in use.
    EXPECT_EQ(Counter(), 50000);
    EXPECT_LT(setBack, oneRead * 4) << oneRead << " steps to read every number";
    // 50000 now belongs to the last invoice and 1 to 100001 are all in use, so the next free
    // number is 100002.
    SetCounter(1);
    StepsOfANewInvoice();
    EXPECT_EQ(Counter(), 100002) << "the gap is taken now";
}

// A counter set back below numbers in use with a free one every so often:
// each New Invoice reads about as many rows as the numbers it passes, the
// same in a shop ten times larger, far fewer than every number.
TEST_F(NumberingCostTest, ACounterSetBackPassesOnlyTheNumbersBeforeTheNextGap) {
    // Three New Invoices, each closed, from the counter set back to 1.
    const auto threeNewInvoices = [this](long* steps) {
        // The counter is set back before the measured work, so that write is not counted.
        SetCounter(1);
        QStringList numbers;
        *steps = StepsOf([&numbers] {
            // Each create takes the next free multiple of 50, and the advance moves the counter
            // one past it, so the next create starts just beyond the last gap and passes the 49
            // numbers up to the next one.
            for (int i = 0; i < 3; ++i) {
                numbers << CreateInvoice(MakeDate(2024, 1, 1)).number;
                AdvanceInvoiceCounter();
            }
        });
        return numbers;
    };
    long small = 0;
    ShopOf(2000, 50);
    EXPECT_EQ(threeNewInvoices(&small), QStringList({"00050", "00100", "00150"}));
    long large = 0;
    ShopOf(20000, 50);
    EXPECT_EQ(threeNewInvoices(&large), QStringList({"00050", "00100", "00150"}));
    // A shop ten times larger must cost under twice as much, and all three creates together under
    // a quarter of one full read.
    EXPECT_LT(large, small * 2) << small << " steps at 2,000 invoices";
    const long oneRead = StepsOfReadingEveryNumber();
    EXPECT_LT(large, oneRead / 4) << oneRead << " steps to read every number";
}

TEST_F(InvoiceStoreTest, WithoutTheCountersRowNoInvoiceIsMade) {
    DbConnection().Execute("DELETE FROM NextInvoiceNo");
    const QList<QStringList> before = Stored();
    // With no counter row, CreateInvoice throws instead of returning a refusal, and the snapshot
    // shows nothing was written.
    EXPECT_ANY_THROW(CreateInvoice(MakeDate(2024, 1, 1)));
    EXPECT_EQ(Stored(), before);
    EXPECT_FALSE(DbConnection().InTransaction());
}

TEST_F(InvoiceStoreTest, TheCounterAdvancesByOneWithinTheCallersTransaction) {
    SetCounter(42);
    // Outside a transaction, the advance commits at once.
    AdvanceInvoiceCounter();
    EXPECT_EQ(Counter(), 43);
    {
        DbTransaction closing(DbConnection());
        // Inside the caller's transaction, which is never committed, the advance is rolled back
        // when the block ends, so the counter reads 43 again.
        AdvanceInvoiceCounter();
        EXPECT_EQ(Counter(), 44);
    }
    EXPECT_EQ(Counter(), 43);
    // The next invoice takes the number the counter now holds.
    EXPECT_EQ(CreateInvoice(MakeDate(2024, 1, 1)).number, "00043");
}

TEST_F(InvoiceStoreTest, ANumberIsTakenWhenAnotherInvoiceCarriesItAsTextOrValue) {
    // The fixture's invoices carry "7" and "8".
    for (const char* number : {"00042", " 43 ", "A-17", "44a", "", "\xC3\x96-1"})
        Insert("INSERT INTO invoice (InvoiceNo) VALUES (?)", {QString::fromUtf8(number)});
    // InvoiceNoTaken asks whether any invoice but the given one carries the number. Numbers
    // compare by value, so "00008" is taken by "8" and "42" by "00042". Other texts compare
    // exactly except for letter case, so a trailing space or an extra letter makes them differ,
    // and an empty text is taken by the empty number stored.
    const struct {
        const char* number;
        bool taken;
    } cases[] = {
        {"8", true},
        {"00008", true},
        {"7", false}, // the invoice's own number is free
        {"42", true},
        {"00043", true},
        {"a-17", true},
        {"A-17 ", false},
        {"44", false},
        {"44a", true},
        {"", true},
        {"9", false},
        {"\xC3\xB6-1", true}, // "ö-1" is taken by
                              // "Ö-1"
        {"O-1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(InvoiceNoTaken(invoice, QString::fromUtf8(c.number)), c.taken);
    }
}

// --- All or nothing -----------------------------------------------------------------

// A write refused half-way undoes every write before it.
TEST_F(InvoiceStoreTest, AWriteRefusedHalfWayLeavesEverythingAsItWas) {
    const qint32 item = AddItem("Failing", 10);
    const qint32 fresh = AddItem("Fresh", 10);
    const qint64 line = AddStoredLine(invoice, item, 3);
    // A second line of the same item, so an add of it merges, and a delete or cancel has more than
    // one line to work through.
    AddStoredLine(invoice, item, 2);
    // The invoice carries "7": a new invoice moves the counter on to 8 first.
    SetCounter(7);
    // Each case's trigger aborts one statement of the write, chosen to come after an earlier
    // statement has already changed a row, so the snapshot shows that earlier change rolled back
    // too.
    const struct {
        const char* what;
        const char* trigger;
        std::function<void()> write;
    } cases[] = {
        {"add: the stock update after the new line",
         "CREATE TRIGGER refuse BEFORE UPDATE ON item BEGIN SELECT RAISE(ABORT, 'refused'); END",
         [&] { AddLine(invoice, fresh, 1, 0, false, Money("1")); }},
        {"merge: the line update after the stock update",
         "CREATE TRIGGER refuse BEFORE UPDATE ON InvoiceLine BEGIN SELECT RAISE(ABORT, "
         "'refused'); END",
         [&] { AddLine(invoice, item, 1, 0, false, Money("1")); }},
        {"change: the stock update after the line update",
         "CREATE TRIGGER refuse BEFORE UPDATE ON item BEGIN SELECT RAISE(ABORT, 'refused'); END",
         [&] { ChangeLine(invoice, line, 9, Money("2")); }},
        {"delete line: the delete after the stock came back",
         "CREATE TRIGGER refuse BEFORE DELETE ON InvoiceLine BEGIN SELECT RAISE(ABORT, "
         "'refused'); END",
         [&] { DeleteLine(invoice, line); }},
        {"cancel: the invoice row after its lines and stock",
         "CREATE TRIGGER refuse BEFORE DELETE ON invoice BEGIN SELECT RAISE(ABORT, 'refused'); "
         "END",
         [&] { CancelInvoice(invoice); }},
        {"delete invoice: the invoice row after its lines",
         "CREATE TRIGGER refuse BEFORE DELETE ON invoice BEGIN SELECT RAISE(ABORT, 'refused'); "
         "END",
         [&] { DeleteInvoice(invoice); }},
        {"new invoice: the row after the counter skipped a number",
         "CREATE TRIGGER refuse BEFORE INSERT ON invoice BEGIN SELECT RAISE(ABORT, 'refused'); "
         "END",
         [] { CreateInvoice(MakeDate(2024, 1, 1)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case's trigger is named refuse and is dropped after the case, so only one is in
        // force at a time.
        DbConnection().Execute(QString::fromUtf8(c.trigger));
        // The write must throw a DbError whose message carries the trigger's text.
        ExpectFailsWritingNothing<DbError>(c.write, [](const DbError& error) {
            EXPECT_TRUE(error.message().contains("refused")) << error.message().toStdString();
        });
        DbConnection().Execute("DROP TRIGGER refuse");
    }
}

// No amount ever wraps round: a write whose line or invoice total would go
// beyond the money range (about 922 trillion) throws "Overflow" and writes
// nothing.
TEST_F(InvoiceStoreTest, AWriteTakingAnAmountBeyondTheRangeWritesNothing) {
    // The invoice's total is 900 trillion and a million; a credit line holds
    // it in range.
    const qint32 big = AddItem("Big", 2000000000);
    const qint32 small = AddItem("Small", 5);
    // Big's stock of two billion lets the billion-unit merge pass the stock check, so the total is
    // what refuses it.
    const qint64 line = AddStoredLine(invoice, big, 1, "1000000");
    const qint64 credit = AddStoredLine(invoice, Variant::Null(), -1, "100000000000000");
    AddStoredLine(invoice, Variant::Null(), 1, "500000000000000");
    AddStoredLine(invoice, Variant::Null(), 1, "500000000000000");
    // Worked totals: a 10 percent negative discount on 900 trillion makes one line of 990
    // trillion. A new line of 100 trillion, or dropping the credit, brings the total to about
    // 1,000 trillion. A billion units at a million each, by merge or by change, is 1,000 trillion
    // on one line.
    const struct {
        const char* what;
        double secondTax; // percent, 0 for off
        std::function<void()> write;
    } cases[] = {
        {"add: a negative discount beyond the range", 0,
         [&] { AddLine(invoice, small, 1, -10, false, Money("900000000000000")); }},
        {"add: a new line beyond the total", 0,
         [&] { AddLine(invoice, small, 1, 0, false, Money("100000000000000")); }},
        {"add: a merge beyond the total", 0,
         [&] { AddLine(invoice, big, 1000000000, 0, false, Money("1")); }},
        {"add: the secondary tax beyond the total", 10,
         [&] { AddLine(invoice, small, 1, 0, false, Money("1")); }},
        {"change: a quantity beyond the total", 0,
         [&] { ChangeLine(invoice, line, 1000000000, std::nullopt); }},
        {"change: a price beyond the total", 0,
         [&] { ChangeLine(invoice, line, 1, Money("100000000000000")); }},
        {"delete: the credit line goes", 0, [&] { DeleteLine(invoice, credit); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second-tax setting stays as the last case left it, so each case sets its own. 10
        // percent on about 900 trillion adds about 90 trillion.
        StoreSecondTax(c.secondTax != 0, c.secondTax);
        // Overflow is reported as a TypeMismatch whose IsOverflow is true.
        ExpectFailsWritingNothing<TypeMismatch>(c.write, [](const TypeMismatch& error) {
            EXPECT_TRUE(error.IsOverflow()) << error.what();
        });
    }
}

} // namespace
