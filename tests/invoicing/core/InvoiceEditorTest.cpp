// The invoice being edited, without any window: its header saved and read
// back, its totals, and the printed invoice's figures.

#include "DbFixture.h"
#include "InvoiceEditorTestSeam.h"

#include "catalogue/core/TaxStore.h"
#include "invoicing/core/InvoiceEditor.h"
#include "invoicing/reports/core/InvoicePrint.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/VbConv.h"
#include "shared/core/Globals.h"

#include <limits>
#include <sqlite3.h>

namespace {

// An amount from its invariant text ("9.99").
Currency Money(const char* text) {
    Currency amount;
    EXPECT_TRUE(Currency::fromInvariantText(QString::fromUtf8(text), &amount)) << text;
    return amount;
}

// A header with every field filled, texts outside plain ASCII included.
InvoiceHeader FullHeader() {
    InvoiceHeader header;
    CustomerRecord& c = header.customer;
    c.firstName = QStringLiteral("Zoë");
    c.lastName = QStringLiteral("Ødegård");
    c.businessName = QStringLiteral("Ødegård & Co");
    c.address1 = QStringLiteral("1 High St");
    c.address2 = QStringLiteral("Unit 4");
    c.city = QStringLiteral("Leeds");
    c.state = QStringLiteral("WY");
    c.postCode = QStringLiteral("LS1 4AB");
    c.country = QStringLiteral("UK");
    c.phone = QStringLiteral("555-0100");
    c.fax = QStringLiteral("555-0101");
    c.email = QStringLiteral("zoe@example.com");
    c.discount = Variant(12.5);
    c.priceListId = Variant(qint64(1));
    header.invoiceNo = QStringLiteral("A-17");
    header.paymentMethod = QStringLiteral("Cash");
    header.paid = true;
    header.warranty = false;
    header.submittedDate = Variant(QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    header.shippedDate = Variant(QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
    header.notes = QStringLiteral("Leave at\nthe back door");
    header.secondTaxText = QStringLiteral("$1.25");
    return header;
}

const QString kGone = QStringLiteral("This invoice no longer exists, so nothing was changed.");

class InvoiceEditorTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
        invoice = qint32(Insert("INSERT INTO invoice (InvoiceNo) VALUES ('7')"));
        InvoiceEditorTestSeam::SetInvoice(editor, invoice);
    }

    // The invoice's row and its customer's, every column with its stored type.
    QList<QStringList> StoredHeader() {
        auto typed = [this](const QString& table, const QString& where, const Variant& id) {
            QStringList columns;
            for (const QStringList& column :
                 Rows("SELECT name FROM pragma_table_info('" + table + "') ORDER BY cid"))
                columns << "typeof(" + column[0] + ") || ':' || quote(" + column[0] + ")";
            return Rows("SELECT " + columns.join(", ") + " FROM " + table + " WHERE " + where,
                        {id});
        };
        QList<QStringList> rows = typed("invoice", "id = ?", invoice);
        rows << typed("customer", "id = (SELECT CustomerID FROM invoice WHERE id = ?)", invoice);
        return rows;
    }

    qint32 AddLine(int quantity, const char* amount, const Variant& taxPercentage) {
        return qint32(Insert("INSERT INTO InvoiceLine (InvoiceID, Quantity, Amount, Name, "
                             "TaxRateName, TaxRatePercentage) VALUES (?, ?, ?, 'Line', 'T', ?)",
                             {invoice, quantity, Money(amount), taxPercentage}));
    }

    // The header as an editor opens it; none when it found the invoice gone.
    static std::optional<StoredInvoiceHeader> Opened(InvoiceEditor& editor) {
        StoredInvoiceHeader stored;
        if (!editor.Load(&stored).Written())
            return std::nullopt;
        return stored;
    }
    HeaderSaveResult Save(const InvoiceHeader& header) {
        return editor.SaveHeader(header, QStringLiteral("Zip/Post Code"));
    }

    qint32 invoice = -1;
    InvoiceEditor editor;
};

// --- The header ---------------------------------------------------------------------

TEST_F(InvoiceEditorTest, AHeaderSavedIsReadBackAsSavedAndSavedAgainUnchanged) {
    const qint64 customersBefore = Scalar("SELECT COUNT(*) FROM customer").toLong();
    const InvoiceHeader saved = FullHeader();

    const HeaderSaveResult first = Save(saved);
    ASSERT_TRUE(first.Written());
    EXPECT_FALSE(first.keptNumber);
    EXPECT_EQ(first.message, "");
    EXPECT_NE(editor.CustomerID(), -1) << "the new customer is the invoice's";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM customer").toLong(), customersBefore + 1);
    // The second-tax figure is stored as the text shown, not as an amount.
    EXPECT_EQ(Rows("SELECT typeof(Total2ndTax), Total2ndTax FROM invoice WHERE id = ?", {invoice}),
              QList<QStringList>({{"text", "$1.25"}}));
    const QList<QStringList> stored = StoredHeader();

    // Another editor opening the invoice finds it as it was saved.
    InvoiceEditor reopened;
    InvoiceEditorTestSeam::SetInvoice(reopened, invoice);
    const std::optional<StoredInvoiceHeader> loaded = Opened(reopened);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(reopened.CustomerID(), editor.CustomerID());
    ASSERT_TRUE(loaded->customer);
    const InvoiceHeader& h = loaded->header;
    const CustomerRecord& c = h.customer;
    const CustomerRecord& s = saved.customer;
    EXPECT_EQ(QStringList({c.firstName, c.lastName, c.businessName, c.address1, c.address2, c.city,
                           c.state, c.postCode, c.country, c.phone, c.fax, c.email}),
              QStringList({s.firstName, s.lastName, s.businessName, s.address1, s.address2, s.city,
                           s.state, s.postCode, s.country, s.phone, s.fax, s.email}));
    EXPECT_EQ(CDbl(c.discount), 12.5);
    ASSERT_TRUE(c.priceListId);
    EXPECT_EQ(c.priceListId->toLong(), 1);
    EXPECT_EQ(
        QStringList({h.invoiceNo, h.paymentMethod, h.notes, h.secondTaxText}),
        QStringList({saved.invoiceNo, saved.paymentMethod, saved.notes, saved.secondTaxText}));
    EXPECT_TRUE(h.paid);
    EXPECT_FALSE(h.warranty);
    EXPECT_EQ(h.submittedDate.toDate(), saved.submittedDate.toDate());
    EXPECT_EQ(h.shippedDate.toDate(), saved.shippedDate.toDate());

    // Saved again as read, every stored byte stays; the customer is updated, not added.
    ASSERT_TRUE(reopened.SaveHeader(h, QString()).Written());
    EXPECT_EQ(StoredHeader(), stored);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM customer").toLong(), customersBefore + 1);
}

TEST_F(InvoiceEditorTest, EmptyValuesAreReadBackEmpty) {
    InvoiceHeader header;
    header.customer.discount = Variant(0.0);
    header.customer.priceListId = Variant::Null();
    header.shippedDate = Variant::Null();
    ASSERT_TRUE(Save(header).Written());

    const std::optional<StoredInvoiceHeader> loaded = Opened(editor);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->header.customer.priceListId);
    EXPECT_TRUE(loaded->header.customer.priceListId->isNull());
    EXPECT_TRUE(loaded->header.shippedDate.isNull());
    EXPECT_FALSE(loaded->header.paid);
    EXPECT_TRUE(loaded->header.customer.firstName.isEmpty());
    EXPECT_TRUE(loaded->header.secondTaxText.isEmpty());
}

TEST_F(InvoiceEditorTest, ANumberAnotherInvoiceCarriesIsRefusedAndTheRestSaved) {
    Insert("INSERT INTO invoice (InvoiceNo) VALUES ('00008')");
    InvoiceHeader header = FullHeader();
    header.invoiceNo = QStringLiteral("8");

    const HeaderSaveResult saved = Save(header);

    ASSERT_TRUE(saved.Written());
    EXPECT_EQ(saved.keptNumber, std::optional<QString>(QStringLiteral("7")));
    EXPECT_EQ(saved.message,
              "Another invoice already has the number 8, so this invoice keeps its number 7.");
    EXPECT_EQ(Rows("SELECT InvoiceNo, Notes FROM invoice WHERE id = ?", {invoice}),
              QList<QStringList>({{"7", header.notes}}));
}

TEST_F(InvoiceEditorTest, AnInvoiceThatIsGoneIsNeitherSavedNorRead) {
    InvoiceEditorTestSeam::SetCustomer(editor, -1);
    DbConnection().Execute("DELETE FROM invoice WHERE id = ?", {invoice});
    const qint64 customersBefore = Scalar("SELECT COUNT(*) FROM customer").toLong();

    int goneTold = 0;
    QObject::connect(&editor, &InvoiceEditor::InvoiceGone, [&] { ++goneTold; });
    const HeaderSaveResult saved = Save(FullHeader());
    EXPECT_EQ(saved.outcome, EditResult::Outcome::Gone);
    EXPECT_EQ(saved.message, kGone);
    EXPECT_EQ(goneTold, 1) << "the view is told";
    EXPECT_EQ(editor.InvoiceID(), -1) << "and the editor lets go of it";
    EXPECT_EQ(editor.CustomerID(), -1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM customer").toLong(), customersBefore)
        << "no customer for an invoice that is not there";
    EXPECT_FALSE(DbConnection().InTransaction());

    // Without an invoice a save writes nothing and tells nothing.
    EXPECT_EQ(Save(FullHeader()).outcome, EditResult::Outcome::Refused);
    EXPECT_EQ(Save(FullHeader()).message, "");

    InvoiceEditorTestSeam::SetInvoice(editor, invoice);
    StoredInvoiceHeader stored;
    const EditResult opened = editor.Load(&stored);
    EXPECT_EQ(opened.outcome, EditResult::Outcome::Gone);
    EXPECT_EQ(opened.message, kGone);
    EXPECT_EQ(goneTold, 2);
}

// --- Totals and the printed figures ---------------------------------------------------

TEST_F(InvoiceEditorTest, TheTotalsAndThePrintedTotalWithAndWithoutTheSecondTax) {
    ASSERT_TRUE(Save(FullHeader()).Written()); // stores "$1.25" as the second tax
    AddLine(3, "3.333", 10);                   // 3.6663 a unit: 10.9989, shown 11.00
    AddLine(2, "1.005", Variant::Null());      // 2.01
    struct Case {
        const char* what;
        bool on;
        double percentage;
        const char* secondTax; // worked out on the lines shown
        const char* total;
        const char* printed; // the lines plus the stored second tax while on
    };
    const Case cases[] = {
        {"no second tax", false, 8, "0", "13.01", "13.01"},
        {"second tax at 8%", true, 8, "1.0408", "14.0508", "14.26"},
        {"second tax on at 0%", true, 0, "0", "13.01", "14.26"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreSecondTax(c.on, c.percentage, QStringLiteral("PST"));

        editor.ReadLines();
        ASSERT_TRUE(editor.Totals());
        EXPECT_EQ(editor.Totals()->secondTax, Money(c.secondTax));
        EXPECT_EQ(editor.Totals()->total, Money(c.total));

        const InvoicePrint print = ReadInvoicePrint(invoice, CurrentSecondTax());
        EXPECT_EQ(print.secondTax, Money("1.25"));
        EXPECT_EQ(print.grandTotal, Money(c.printed));
        EXPECT_EQ(print.showSecondTax, c.on);
        EXPECT_EQ(print.secondTaxName, c.on ? "PST" : "");
        EXPECT_EQ(print.customerName, "Zoë Ødegård");
    }
}

// The lines as the grid shows them: the stored texts, the amount, and each
// line's total rounded as shown.
TEST_F(InvoiceEditorTest, TheLinesAreReadAsTheGridShowsThem) {
    const qint64 full =
        Insert("INSERT INTO InvoiceLine (InvoiceID, Quantity, Number, Name, Amount, TaxRateName, "
               "TaxRatePercentage) VALUES (?, 3, 'N-1', 'Zoë''s widget', ?, 'VAT', 12.5)",
               {invoice, Money("3.333")});
    const qint64 bare = Insert("INSERT INTO InvoiceLine (InvoiceID) VALUES (?)", {invoice});
    Insert("INSERT INTO InvoiceLine (InvoiceID, Quantity, Amount) VALUES (?, 1, 5)",
           {invoice + 1}); // another invoice's

    editor.ReadLines();

    // 3.333 at 12.5% is 3.7496 a unit, 11.2488 for three: 11.25 as shown.
    const std::vector<InvoiceLine> expected = {
        {full, "3", "N-1", "Zoë's widget", Money("3.333"), "VAT", "12.5", Money("11.25")},
        {bare, "", "", "", Currency(), "", "", Currency()},
    };
    EXPECT_EQ(editor.Lines(), expected);
    ASSERT_TRUE(editor.Totals());
    EXPECT_EQ(editor.Totals()->total, Money("11.25"));
}

// No figure beyond the money range is ever given wrapped round: such a line
// has no total and the invoice no totals; what was read before does not
// stand in for them.
TEST_F(InvoiceEditorTest, TheTotalsOfTheLinesOrNoneWhenAnAmountIsBeyondTheRange) {
    StoreSecondTax(true, 8, QStringLiteral("PST"));
    struct Line {
        qint64 quantity;
        const char* amount;
        Variant taxPercentage;
    };
    const std::optional<Currency> none;
    struct Case {
        const char* what;
        std::vector<Line> lines;
        std::vector<std::optional<Currency>> subTotals;
        std::optional<const char*> secondTax; // none: no totals
        const char* total;
    };
    const Case cases[] = {
        {"no lines", {}, {}, "0", "0"},
        {"lines as shown",
         {{3, "3.333", 10}, {2, "1.005", Variant::Null()}},
         {Money("11"), Money("2.01")},
         "1.0408",
         "14.0508"},
        {"a line beyond the range",
         {{1, "11", 0}, {1000000000, "1000000", 0}, {1, "2.01", 0}},
         {Money("11"), none, Money("2.01")},
         std::nullopt,
         ""},
        {"lines adding up beyond the range",
         {{1, "900000000000000", 0}, {1, "100000000000000", 0}},
         {Money("900000000000000"), Money("100000000000000")},
         std::nullopt,
         ""},
        {"a second tax beyond the range",
         {{1, "900000000000000", 0}},
         {Money("900000000000000")},
         std::nullopt,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DbConnection().Execute("DELETE FROM InvoiceLine");
        AddLine(1, "1", Variant::Null());
        editor.ReadLines();
        ASSERT_TRUE(editor.Totals());
        DbConnection().Execute("DELETE FROM InvoiceLine");
        for (const Line& line : c.lines)
            AddLine(int(line.quantity), line.amount, line.taxPercentage);

        editor.ReadLines();

        std::vector<std::optional<Currency>> subTotals;
        for (const InvoiceLine& line : editor.Lines())
            subTotals.push_back(line.subTotal);
        EXPECT_EQ(subTotals, c.subTotals);
        EXPECT_EQ(editor.Totals().has_value(), c.secondTax.has_value());
        if (!editor.Totals() || !c.secondTax)
            continue;
        EXPECT_EQ(editor.Totals()->secondTax, Money(*c.secondTax));
        EXPECT_EQ(editor.Totals()->total, Money(c.total));
    }
}

TEST_F(InvoiceEditorTest, AChosenPriceListIsKeptForTheInvoiceAndStoredOnlyByTheHeaderSave) {
    ASSERT_TRUE(Save(FullHeader()).Written());
    const qint64 other = Insert("INSERT INTO PriceList (name) VALUES ('Trade')");
    const QList<QStringList> stored = StoredHeader();

    EXPECT_TRUE(editor.ChangePriceList(other).Written());
    EXPECT_EQ(editor.PriceListID(), other);
    EXPECT_EQ(StoredHeader(), stored); // nothing written until the header is saved

    InvoiceHeader header = FullHeader();
    header.customer.priceListId = Variant(other);
    ASSERT_TRUE(Save(header).Written());
    EXPECT_EQ(Rows("SELECT PriceListID FROM customer WHERE id = ?", {editor.CustomerID()}),
              QList<QStringList>{{QString::number(other)}});

    // Chosen before an invoice is open (the panel fills its box first), the
    // list is kept for the invoice opened next.
    InvoiceEditorTestSeam::SetInvoice(editor, -1);
    EXPECT_TRUE(editor.ChangePriceList(1).Written());
    EXPECT_EQ(editor.PriceListID(), 1);
}

TEST_F(InvoiceEditorTest, ThePrintCountsNoLinesOrNameForAnInvoiceWithoutItsCustomerRow) {
    AddLine(1, "5", Variant::Null());
    DbConnection().Execute("UPDATE invoice SET CustomerID = 999999, Total2ndTax = 'n/a' "
                           "WHERE id = ?",
                           {invoice});
    StoreSecondTax(true, 0);

    const InvoicePrint print = ReadInvoicePrint(invoice, CurrentSecondTax());

    // The report prints no rows for it, so its total is nothing either.
    EXPECT_EQ(print.customerName, "");
    EXPECT_EQ(print.grandTotal, Currency());
    EXPECT_EQ(print.secondTax, Currency()) << "unreadable stored text counts as nothing";
    editor.ReadLines();
    ASSERT_TRUE(editor.Totals());
    EXPECT_EQ(editor.Totals()->total, Money("5"));
}

} // namespace

// --- The rules of the user's changes ---------------------------------------------------

namespace {

// Each header text past its width is refused by the name the user knows its
// field by, counted in characters (a character beyond the basic plane
// counts once), with nothing written; 255 characters fit.
TEST_F(InvoiceEditorTest, AHeaderTextWiderThanItsColumnIsRefusedByItsFieldsName) {
    ASSERT_TRUE(Save(FullHeader()).Written());
    const QString wide = QString(254, u'a') + QString::fromUtf8("😀😀"); // 256 characters
    const struct {
        HeaderField field;
        QString InvoiceHeader::*invoiceText;
        QString CustomerRecord::*customerText;
        const char* name;
    } cases[] = {
        {HeaderField::FirstName, nullptr, &CustomerRecord::firstName, "First Name"},
        {HeaderField::Address2, nullptr, &CustomerRecord::address2, "Address (second line)"},
        {HeaderField::PostCode, nullptr, &CustomerRecord::postCode, "Post Code"},
        {HeaderField::Fax, nullptr, &CustomerRecord::fax, "Fax"},
        {HeaderField::InvoiceNo, &InvoiceHeader::invoiceNo, nullptr, "Invoice No"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QStringList> stored = StoredHeader();
        InvoiceHeader header = FullHeader();
        QString& text = c.invoiceText ? header.*c.invoiceText : header.customer.*c.customerText;
        text = wide;
        const HeaderSaveResult refused = editor.SaveHeader(header, QStringLiteral("Post Code"));
        EXPECT_EQ(refused.outcome, EditResult::Outcome::Refused);
        EXPECT_EQ(refused.tooLong, std::optional<HeaderField>(c.field));
        EXPECT_EQ(refused.message, QStringLiteral("The invoice could not be saved, so nothing "
                                                  "was changed. The text in \"%1\" is 256 "
                                                  "characters long; it can be at most 255.")
                                       .arg(QString::fromUtf8(c.name)));
        EXPECT_EQ(StoredHeader(), stored);

        text.chop(2); // one character the less: 255
        EXPECT_TRUE(editor.SaveHeader(header, QStringLiteral("Post Code")).Written());
    }
}

// The widths are the schema's: a database whose City column takes 40
// characters refuses a 41-character city before anything is written.
TEST_F(InvoiceEditorTest, TheWidthsAreTheSchemas) {
    ASSERT_TRUE(Save(FullHeader()).Written());
    sqlite3* db = DbConnection().Handle();
    ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = "
                           "replace(sql, 'length(City) <= 255', 'length(City) <= 40') WHERE "
                           "name = 'customer'; PRAGMA writable_schema = OFF;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QList<QStringList> stored = StoredHeader();
    InvoiceHeader header = FullHeader();
    header.customer.city = QString(41, u'c');
    const HeaderSaveResult refused = Save(header);
    EXPECT_EQ(refused.tooLong, std::optional<HeaderField>(HeaderField::City));
    EXPECT_EQ(refused.message, QStringLiteral("The invoice could not be saved, so nothing was "
                                              "changed. The text in \"City\" is 41 characters "
                                              "long; it can be at most 40."));
    EXPECT_EQ(StoredHeader(), stored);
    header.customer.city.chop(1);
    EXPECT_TRUE(Save(header).Written());
}

TEST(InvoiceDiscount, TheBoxReadsAsANumberInTheUsersFormatOrAsZero) {
    const struct {
        const char* text;
        double value;
        bool readable;
    } cases[] = {
        {"12.5", 12.5, true}, {"0", 0, true}, {"-3", -3, true},
        {"abc", 0, false},    {"", 0, false}, {"12.5%", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DiscountReading reading = InvoiceEditor::ReadDiscount(QString::fromUtf8(c.text));
        EXPECT_EQ(reading.value, c.value);
        EXPECT_EQ(reading.readable, c.readable);
    }
}

class InvoiceEditorFinish : public InvoiceEditorTest {
protected:
    void SetUp() override {
        InvoiceEditorTest::SetUp();
        DbConnection().Execute("UPDATE NextInvoiceNo SET invoiceno = 41");
    }
    qint64 Counter() { return Scalar("SELECT invoiceno FROM NextInvoiceNo").toLong(); }
};

// Close saves the header and uses up the number together, then lets go; a
// refused header keeps both and the invoice; a gone invoice writes nothing.
TEST_F(InvoiceEditorFinish, CloseSavesTheHeaderAndUsesUpTheNumberTogether) {
    InvoiceHeader tooLong = FullHeader();
    tooLong.customer.city = QString(256, u'c');
    const HeaderSaveResult refused = editor.Close(tooLong, QString());
    EXPECT_EQ(refused.tooLong, std::optional<HeaderField>(HeaderField::City));
    EXPECT_EQ(Counter(), 41);
    EXPECT_EQ(editor.InvoiceID(), invoice) << "the invoice stays open";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM customer").toLong(), 0);

    const HeaderSaveResult closed = editor.Close(FullHeader(), QString());
    EXPECT_TRUE(closed.Written());
    EXPECT_EQ(Counter(), 42);
    EXPECT_FALSE(editor.HasInvoice());
    EXPECT_EQ(editor.CustomerID(), -1);
    EXPECT_EQ(Rows("SELECT Notes FROM invoice WHERE id = ?", {invoice}),
              QList<QStringList>({{FullHeader().notes}}));

    // Closed again after another copy deleted it: nothing, and the view is told.
    InvoiceEditorTestSeam::SetInvoice(editor, invoice);
    DbConnection().Execute("DELETE FROM invoice WHERE id = ?", {invoice});
    int goneTold = 0;
    QObject::connect(&editor, &InvoiceEditor::InvoiceGone, [&] { ++goneTold; });
    const HeaderSaveResult gone = editor.Close(FullHeader(), QString());
    EXPECT_EQ(gone.outcome, EditResult::Outcome::Gone);
    EXPECT_EQ(gone.message, kGone);
    EXPECT_EQ(goneTold, 1);
    EXPECT_EQ(Counter(), 42);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM customer").toLong(), 1);
}

// Complete: the header saved first, the number used up only by the second
// step, which finds an invoice deleted in between.
TEST_F(InvoiceEditorFinish, CompleteUsesUpTheNumberOnlyForAnInvoiceStillThere) {
    ASSERT_TRUE(editor.SaveForCompletion(FullHeader(), QString()).Written());
    EXPECT_EQ(Counter(), 41);
    EXPECT_TRUE(editor.HasInvoice()) << "still there to print";
    EXPECT_TRUE(editor.Complete().Written());
    EXPECT_EQ(Counter(), 42);
    EXPECT_FALSE(editor.HasInvoice());

    InvoiceEditorTestSeam::SetInvoice(editor, invoice);
    ASSERT_TRUE(editor.SaveForCompletion(FullHeader(), QString()).Written());
    DbConnection().Execute("DELETE FROM invoice WHERE id = ?", {invoice});
    const EditResult gone = editor.Complete();
    EXPECT_EQ(gone.outcome, EditResult::Outcome::Gone);
    EXPECT_EQ(gone.message, kGone);
    EXPECT_EQ(Counter(), 42);
}

// Bar codes: an unknown or empty code adds nothing and leaves the discount
// unread; a known one adds at its price on the invoice's list less the
// discount as read, and without a list at no price.
TEST_F(InvoiceEditorTest, AnItemIsAddedByItsBarCodeAtItsListPriceLessTheDiscountRead) {
    const qint64 item = Insert("INSERT INTO item (Number, Name, Barcode, NoInStock, TaxRateID) "
                               "VALUES ('N1', 'Widget', '4001', 5, 1)");
    Insert("INSERT INTO itempricelist (itemid, pricelistid, price) VALUES (?, 1, ?)",
           {item, Money("10")});
    editor.ChangePriceList(1);
    for (const char* code : {"", "4002"}) {
        SCOPED_TRACE(code);
        const LineAddResult notFound =
            editor.AddByBarcode(QString::fromUtf8(code), QStringLiteral("abc"), false);
        EXPECT_EQ(notFound.outcome, EditResult::Outcome::Refused);
        EXPECT_EQ(notFound.added, LineAdd::ItemNotFound);
        EXPECT_EQ(notFound.message, "Item not found.");
        EXPECT_FALSE(notFound.discountUnreadable);
    }
    const LineAddResult unreadable =
        editor.AddByBarcode(QStringLiteral("4001"), QStringLiteral("abc"), false);
    EXPECT_TRUE(unreadable.Written());
    EXPECT_TRUE(unreadable.discountUnreadable);
    const LineAddResult discounted =
        editor.AddByBarcode(QStringLiteral("4001"), QStringLiteral("10"), false);
    EXPECT_TRUE(discounted.Written());
    EXPECT_FALSE(discounted.discountUnreadable);
    // One line, at the price of its first add; two units from stock.
    EXPECT_EQ(Rows("SELECT Quantity, Amount FROM InvoiceLine WHERE InvoiceID = ?", {invoice}),
              QList<QStringList>({{"2", "10"}}));
    EXPECT_EQ(Scalar("SELECT NoInStock FROM item WHERE id = ?", {item}).toLong(), 3);

    // Another list chosen prices the next scan; no list, no price.
    const qint64 trade = Insert("INSERT INTO PriceList (name) VALUES ('Trade')");
    for (const char* code : {"4003", "4004"})
        Insert("INSERT INTO item (Number, Name, Barcode, NoInStock, TaxRateID) "
               "VALUES (?, 'Other', ?, 5, 1)",
               {QString::fromUtf8(code), QString::fromUtf8(code)});
    Insert("INSERT INTO itempricelist (itemid, pricelistid, price) "
           "SELECT id, ?, 4 FROM item WHERE Barcode IN ('4003', '4004') UNION ALL "
           "SELECT id, 1, 6 FROM item WHERE Barcode IN ('4003', '4004')",
           {trade});
    editor.ChangePriceList(trade);
    ASSERT_TRUE(editor.AddByBarcode(QStringLiteral("4003"), QStringLiteral("10"), false).Written());
    editor.ChangePriceList(-1);
    ASSERT_TRUE(editor.AddByBarcode(QStringLiteral("4004"), QStringLiteral("0"), false).Written());
    EXPECT_EQ(Rows("SELECT Number, Amount FROM InvoiceLine WHERE InvoiceID = ? AND Number <> 'N1' "
                   "ORDER BY Number",
                   {invoice}),
              QList<QStringList>({{"4003", "3.6"}, {"4004", "0"}}));
}

// The editor holds the lines with their totals: each change of the lines
// reads them again, with what was changed or deleted behind it; the lines go
// with the invoice.
TEST_F(InvoiceEditorTest, EachChangeOfTheLinesReadsThemAgainWithTheirTotals) {
    StoreSecondTax(true, 10, QStringLiteral("PST"));
    auto item = [this](const char* name) {
        return qint32(Insert("INSERT INTO item (Number, Name, NoInStock, TaxRateID) "
                             "VALUES (?, ?, 10, 1)",
                             {QString::fromUtf8(name), QString::fromUtf8(name)}));
    };
    const qint32 a = item("A");
    const qint32 b = item("B");
    const qint32 c = item("C");
    // Each line as "quantity name amount sub-total", and the total.
    auto held = [this] {
        QStringList lines;
        for (const InvoiceLine& line : editor.Lines())
            lines << QStringLiteral("%1 %2 %3 %4")
                         .arg(line.quantity, line.name, line.amount.toInvariantText(),
                              line.subTotal ? line.subTotal->toInvariantText() : "-");
        if (editor.Totals())
            lines << editor.Totals()->total.toInvariantText();
        return lines;
    };
    auto lineOf = [this](qint32 itemId) {
        return Scalar("SELECT id FROM InvoiceLine WHERE ItemID = ?", {itemId}).toLong();
    };

    ASSERT_TRUE(editor.AddItem(a, 2, 0, false, Money("5")).Written());
    EXPECT_EQ(held(), QStringList({"2 A 5 10", "11"}));
    ASSERT_TRUE(editor.AddItem(b, 1, 50, false, Money("3")).Written());
    EXPECT_EQ(held(), QStringList({"2 A 5 10", "1 B 1.5 1.5", "12.65"}));

    // Another copy of the program deletes A's line and changes B's.
    DbConnection().Execute("DELETE FROM InvoiceLine WHERE ItemID = ?", {a});
    DbConnection().Execute("UPDATE InvoiceLine SET Quantity = 4 WHERE ItemID = ?", {b});
    EXPECT_EQ(held(), QStringList({"2 A 5 10", "1 B 1.5 1.5", "12.65"})) << "until read again";
    ASSERT_TRUE(editor.AddItem(c, 1, 0, false, Money("1")).Written());
    EXPECT_EQ(held(), QStringList({"4 B 1.5 6", "1 C 1 1", "7.7"}));

    ASSERT_TRUE(editor.ChangeLine(lineOf(c), 3, Money("2")).Written());
    EXPECT_EQ(held(), QStringList({"4 B 1.5 6", "3 C 2 6", "13.2"}));
    ASSERT_TRUE(editor.DeleteLine(lineOf(b)).Written());
    EXPECT_EQ(held(), QStringList({"3 C 2 6", "6.6"}));

    // Short of stock: nothing written, nothing read.
    DbConnection().Execute("UPDATE InvoiceLine SET Quantity = 5");
    EXPECT_EQ(editor.AddItem(a, 99, 0, false, Money("1")).added, LineAdd::NotEnoughStock);
    EXPECT_EQ(held(), QStringList({"3 C 2 6", "6.6"}));

    ASSERT_TRUE(editor.Cancel().Written());
    EXPECT_EQ(held(), QStringList({"0"}));
}

// Counts the transactions committed on the program's connection while it lives.
class CommitCount {
public:
    CommitCount() { sqlite3_commit_hook(DbConnection().Handle(), &Count, &m_commits); }
    ~CommitCount() { sqlite3_commit_hook(DbConnection().Handle(), nullptr, nullptr); }
    int operator()() const { return m_commits; }

private:
    static int Count(void* commits) {
        ++*static_cast<int*>(commits);
        return 0;
    }
    int m_commits = 0;
};

// Each change of the lines stores the second tax that follows from them, as
// the text shown and the header save stores, with the line in one
// transaction; a change refused stores nothing.
TEST_F(InvoiceEditorTest, EachChangeOfTheLinesStoresItsSecondTaxInTheSameTransaction) {
    StoreSecondTax(true, 10, QStringLiteral("PST"));
    const qint32 a = qint32(Insert("INSERT INTO item (Number, Name, Barcode, NoInStock, TaxRateID) "
                                   "VALUES ('A', 'A', '4001', 10, 1)"));
    Insert("INSERT INTO itempricelist (itemid, pricelistid, price) VALUES (?, 1, ?)",
           {a, Money("2.5")});
    const qint32 b = qint32(
        Insert("INSERT INTO item (Number, Name, NoInStock, TaxRateID) VALUES ('B', 'B', 10, 1)"));
    editor.ChangePriceList(1);
    auto lineOf = [this](qint32 itemId) {
        return Scalar("SELECT id FROM InvoiceLine WHERE ItemID = ?", {itemId}).toLong();
    };
    auto stored = [this] {
        return Rows("SELECT typeof(Total2ndTax) || ':' || Total2ndTax FROM invoice WHERE id = ?",
                    {invoice})
            .value(0)
            .value(0);
    };
    struct Case {
        const char* what;
        std::function<EditResult()> change;
        const char* secondTax; // stored, as shown
        int commits;           // a stock check that finds too few writes nothing
    };
    const Case cases[] = {
        {"an item added", [&] { return editor.AddItem(a, 2, 0, false, Money("5")); }, "text:$1.00",
         1},
        {"a scan merged", [&] { return editor.AddByBarcode("4001", "0", false); }, "text:$1.50", 1},
        {"another item", [&] { return editor.AddItem(b, 1, 50, false, Money("3")); }, "text:$1.65",
         1},
        {"a line changed", [&] { return editor.ChangeLine(lineOf(b), 4, std::nullopt); },
         "text:$2.10", 1},
        {"short of stock", [&] { return editor.AddItem(b, 99, 0, false, Money("1")); },
         "text:$2.10", 1},
        {"an amount too large",
         [&] {
             return editor.ChangeLine(lineOf(b), 1,
                                      Currency::fromRaw(std::numeric_limits<std::int64_t>::max()));
         },
         "text:$2.10", 0},
        {"a line deleted", [&] { return editor.DeleteLine(lineOf(a)); }, "text:$0.60", 1},
        {"the last line deleted", [&] { return editor.DeleteLine(lineOf(b)); }, "text:$0.00", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommitCount commits;
        c.change();
        EXPECT_EQ(stored(), c.secondTax);
        EXPECT_EQ(commits(), c.commits);
        // What the panel shows is what is stored.
        EXPECT_EQ("text:" + editor.SecondTaxText(), c.secondTax);
        EXPECT_FALSE(DbConnection().InTransaction());
    }
}

// A group is added in one transaction: members short of stock or without a
// tax rate are left out and said, the rest added; one member beyond the money
// range and nothing of the group is added.
TEST_F(InvoiceEditorTest, AGroupIsAddedInOneTransactionWholeOrNotAtAll) {
    StoreSecondTax(true, 10, QStringLiteral("PST"));
    auto item = [this](const char* name, int inStock, int taxRate) {
        return qint32(Insert("INSERT INTO item (Number, Name, NoInStock, TaxRateID) "
                             "VALUES (?, ?, ?, ?)",
                             {QString::fromUtf8(name), QString::fromUtf8(name), inStock, taxRate}));
    };
    const qint32 a = item("A", 5, 1);
    const qint32 shortOne = item("Short", 0, 1);
    const qint32 noRate = item("NoRate", 5, 999);
    const qint32 b = item("B", 5, 1);
    auto lines = [this] {
        return Rows("SELECT Name, Quantity, Amount FROM InvoiceLine WHERE InvoiceID = ? "
                    "ORDER BY Name",
                    {invoice});
    };
    auto stock = [this] { return Rows("SELECT Name, NoInStock FROM item ORDER BY Name"); };

    {
        const CommitCount commits;
        const GroupAddResult added = editor.AddGroup({{a, 1, Money("2")},
                                                      {shortOne, 1, Money("1")},
                                                      {noRate, 1, Money("1")},
                                                      {a, 1, Money("2")}});
        EXPECT_TRUE(added.Written());
        EXPECT_EQ(commits(), 1);
        EXPECT_TRUE(added.shortOfStock);
        EXPECT_EQ(added.memberMessages,
                  std::vector<QString>({"This item has no tax rate, so it cannot be added to "
                                        "the invoice. Choose a tax rate for the item first."}));
    }
    EXPECT_EQ(lines(), QList<QStringList>({{"A", "2", "2"}}));
    EXPECT_EQ(Rows("SELECT Total2ndTax FROM invoice WHERE id = ?", {invoice}),
              QList<QStringList>({{"$0.40"}}));
    EXPECT_EQ(editor.Lines().size(), 1u);

    // B fits, but C's line would go beyond the money range: neither is added.
    const qint32 c = item("C", 5, 1);
    const QList<QStringList> stockBefore = stock();
    const GroupAddResult refused =
        editor.AddGroup({{b, 1, Money("1")},
                         {c, 2, Currency::fromRaw(std::numeric_limits<std::int64_t>::max() / 2)}});
    EXPECT_EQ(refused.outcome, EditResult::Outcome::Refused);
    EXPECT_EQ(refused.message,
              "Overflow: this change would make an amount of the invoice too large, so nothing "
              "was changed.");
    EXPECT_EQ(lines(), QList<QStringList>({{"A", "2", "2"}}));
    EXPECT_EQ(stock(), stockBefore);
    EXPECT_EQ(editor.Lines().size(), 1u);
    EXPECT_FALSE(DbConnection().InTransaction());
}

// Customer Search's pick is one call: the customer becomes the invoice's and
// the header shown is saved into its row in one transaction; a refused save
// writes nothing and keeps the customer for the next save.
TEST_F(InvoiceEditorTest, ACustomerPickedIsTheInvoicesWithTheHeaderSavedInOneCall) {
    const qint32 smith = qint32(Insert("INSERT INTO customer (FirstName, LastName, Discount) "
                                       "VALUES ('Sam', 'Smith', 7.5)"));
    const CustomerRecord shown = InvoiceEditor::CustomerToShow(smith);
    EXPECT_EQ(shown.lastName, "Smith");
    EXPECT_EQ(CDbl(shown.discount), 7.5);
    ASSERT_TRUE(shown.priceListId);
    EXPECT_EQ(shown.priceListId->toLong(), 1) << "no list of its own: list 1";

    InvoiceHeader header = FullHeader();
    header.customer = shown;
    header.customer.city = QString(256, u'x');
    const qint64 customers = Scalar("SELECT COUNT(*) FROM customer").toLong();
    {
        const CommitCount commits;
        const HeaderSaveResult refused = editor.ChooseCustomer(smith, header, "Post Code");
        EXPECT_EQ(refused.tooLong, std::optional(HeaderField::City));
        EXPECT_EQ(commits(), 0);
    }
    EXPECT_TRUE(Scalar("SELECT CustomerID FROM invoice WHERE id = ?", {invoice}).isNull());
    EXPECT_EQ(editor.CustomerID(), smith) << "kept for the next save";

    header.customer.city = QStringLiteral("Leeds");
    {
        const CommitCount commits;
        ASSERT_TRUE(editor.ChooseCustomer(smith, header, "Post Code").Written());
        EXPECT_EQ(commits(), 1);
    }
    EXPECT_EQ(Scalar("SELECT CustomerID FROM invoice WHERE id = ?", {invoice}).toLong(), smith);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM customer").toLong(), customers) << "updated, not added";
    EXPECT_EQ(Rows("SELECT FirstName, LastName, City, Discount, PriceListID FROM customer "
                   "WHERE id = ?",
                   {smith}),
              QList<QStringList>({{"Sam", "Smith", "Leeds", "7.5", "1"}}));
}

// An add that would take the invoice beyond the money range is refused with
// its message, nothing written.
TEST_F(InvoiceEditorTest, AnAmountBeyondTheMoneyRangeIsRefused) {
    const qint64 item = Insert("INSERT INTO item (Number, Name, NoInStock, TaxRateID) "
                               "VALUES ('N1', 'Widget', 5, 1)");
    const LineAddResult refused = editor.AddItem(
        qint32(item), 2, 0, false, Currency::fromRaw(std::numeric_limits<std::int64_t>::max() / 2));
    EXPECT_EQ(refused.outcome, EditResult::Outcome::Refused);
    EXPECT_EQ(refused.message,
              "Overflow: this change would make an amount of the invoice too large, so nothing "
              "was changed.");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM InvoiceLine").toLong(), 0);
    EXPECT_EQ(Scalar("SELECT NoInStock FROM item WHERE id = ?", {item}).toLong(), 5);
}

// Other windows: opening asks the view to show the invoice; a deletion lets
// go of the current invoice only, and tells the view.
TEST_F(InvoiceEditorTest, OtherWindowsOpenAnInvoiceOrSayItWasDeleted) {
    int opened = 0;
    int gone = 0;
    QObject::connect(&editor, &InvoiceEditor::OpenAsked, [&] { ++opened; });
    QObject::connect(&editor, &InvoiceEditor::InvoiceGone, [&] { ++gone; });
    // A second listener is told too; it replaces nobody.
    int goneToo = 0;
    QObject::connect(&editor, &InvoiceEditor::InvoiceGone, [&] { ++goneToo; });
    InvoiceEditorTestSeam::SetCustomer(editor, 5);

    editor.Deleted(invoice + 1);
    EXPECT_EQ(editor.InvoiceID(), invoice);
    EXPECT_EQ(gone, 0);

    editor.Open(invoice + 1);
    EXPECT_EQ(editor.InvoiceID(), invoice + 1);
    EXPECT_EQ(opened, 1);
    editor.OpenCurrentOrNew();
    EXPECT_EQ(editor.InvoiceID(), invoice + 1);
    EXPECT_EQ(opened, 2);

    editor.Deleted(invoice + 1);
    EXPECT_EQ(editor.InvoiceID(), -1);
    EXPECT_EQ(editor.CustomerID(), -1);
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(goneToo, 1);
}

// Before an invoice is opened, the view stores what the user typed on the
// one it shows; a refusal keeps that invoice, and nothing is opened.
TEST_F(InvoiceEditorTest, AnInvoiceOpensOnlyOnceTheViewHasStoredWhatWasTyped) {
    int opened = 0;
    bool stored = false;
    QObject::connect(&editor, &InvoiceEditor::OpenAsked, [&] { ++opened; });
    editor.OnLeave([&](bool) {
        // Still the invoice shown while the view stores.
        EXPECT_EQ(editor.InvoiceID(), invoice);
        return stored;
    });
    editor.Open(invoice + 1);
    editor.OpenCurrentOrNew();
    EXPECT_EQ(editor.InvoiceID(), invoice);
    EXPECT_EQ(opened, 0);

    stored = true;
    editor.Open(invoice + 1);
    EXPECT_EQ(opened, 1);
    editor.OnLeave([](bool) { return true; });
    EXPECT_EQ(editor.InvoiceID(), invoice + 1);
}

// A leave that cannot wait for the user (a session end that cannot be held)
// stores what passes the checks: a refused discount or text keeps its stored
// value, the rest is saved; the leave goes ahead whatever the view said.
TEST_F(InvoiceEditorTest, ALeaveThatCannotWaitStoresWhatPassesTheChecks) {
    SetCurrentLocale(LocaleProfile::EnglishUS());
    ASSERT_TRUE(Save(FullHeader()).Written());
    InvoiceHeader typed = FullHeader();
    typed.customer.discount = Variant(QStringLiteral("12,50"));
    typed.customer.city = QString(256, u'c');
    typed.invoiceNo = QString(256, u'9');
    typed.customer.phone = QStringLiteral("555-0199");
    typed.notes = QStringLiteral("Typed");

    const HeaderSaveResult saved = editor.SavePassing(typed, QStringLiteral("Zip/Post Code"));
    EXPECT_TRUE(saved.Written());
    EXPECT_EQ(
        Rows("SELECT City, Discount, Phone FROM customer WHERE id = ?", {editor.CustomerID()}),
        QList<QStringList>({{"Leeds", "12.5", "555-0199"}}));
    EXPECT_EQ(Rows("SELECT InvoiceNo, Notes FROM invoice WHERE id = ?", {invoice}),
              QList<QStringList>({{"A-17", "Typed"}}));

    int asked = 0;
    editor.OnLeave([&](bool mayStay) {
        ++asked;
        return mayStay;
    });
    EXPECT_TRUE(editor.Leave(false));
    EXPECT_EQ(asked, 1);
}

// A discount typed with its separators misplaced ("12,50" where the point
// is the decimal separator) is refused by the header save (Close too) and by
// a scan alike, with nothing written; one the format cannot read at all is
// saved as 0.
TEST_F(InvoiceEditorTest, ADiscountTypedWithItsSeparatorsMisplacedIsRefused) {
    SetCurrentLocale(LocaleProfile::EnglishUS());
    const QString refusal = *MisplacedSeparatorRefusal(QStringLiteral("Discount"), "12,50");
    const qint64 item = Insert("INSERT INTO item (Number, Name, Barcode, NoInStock, TaxRateID) "
                               "VALUES ('N1', 'Widget', '4001', 5, 1)");
    const QList<QStringList> stored = StoredHeader();

    InvoiceHeader header = FullHeader();
    header.customer.discount = Variant(QStringLiteral("12,50"));
    for (const HeaderSaveResult& saved : {editor.SaveHeader(header, QStringLiteral("Post Code")),
                                          editor.Close(header, QStringLiteral("Post Code"))}) {
        EXPECT_EQ(saved.outcome, EditResult::Outcome::Refused);
        EXPECT_TRUE(saved.discountRefused);
        EXPECT_EQ(saved.message, refusal);
    }
    EXPECT_EQ(StoredHeader(), stored);
    EXPECT_EQ(editor.InvoiceID(), invoice);

    const LineAddResult scanned =
        editor.AddByBarcode(QStringLiteral("4001"), QStringLiteral("12,50"), false);
    EXPECT_EQ(scanned.outcome, EditResult::Outcome::Refused);
    EXPECT_TRUE(scanned.discountRefused);
    EXPECT_EQ(scanned.message, refusal);
    EXPECT_EQ(Scalar("SELECT count(*) FROM InvoiceLine").toLong(), 0);
    EXPECT_EQ(Scalar("SELECT NoInStock FROM item WHERE id = ?", {item}).toLong(), 5);

    // Read in the user's format; text it cannot read is saved as 0.
    for (const auto& [typed, read, unreadable] :
         {std::tuple{"12.50", 12.5, false}, std::tuple{"abc", 0.0, true}}) {
        SCOPED_TRACE(typed);
        header.customer.discount = Variant(QString::fromUtf8(typed));
        const HeaderSaveResult saved = editor.SaveHeader(header, QStringLiteral("Post Code"));
        EXPECT_TRUE(saved.Written());
        EXPECT_EQ(saved.discountUnreadable, unreadable);
        EXPECT_EQ(Scalar("SELECT Discount FROM customer WHERE ID = ?", {editor.CustomerID()}),
                  Variant(read));
    }
}

// What the panel shows of a customer: none, or a missing discount or price
// list, shows no texts, 0 and price list 1; what is there is kept.
TEST(InvoiceCustomerShown, AMissingCustomerDiscountOrPriceListShowsTheDefaults) {
    const CustomerRecord none = InvoiceEditor::ShownCustomer(std::nullopt);
    EXPECT_EQ(none.firstName, "");
    EXPECT_EQ(none.discount, Variant(0.0));
    EXPECT_EQ(none.priceListId, Variant(qint64(1)));

    CustomerRecord stored;
    stored.firstName = QStringLiteral("Ann");
    stored.discount = Variant::Null();
    stored.priceListId = Variant::Null();
    CustomerRecord shown = InvoiceEditor::ShownCustomer(stored);
    EXPECT_EQ(shown.firstName, "Ann");
    EXPECT_EQ(shown.discount, Variant(0.0));
    EXPECT_EQ(shown.priceListId, Variant(qint64(1)));

    stored.discount = Variant(7.5);
    stored.priceListId = Variant(qint64(3));
    shown = InvoiceEditor::ShownCustomer(stored);
    EXPECT_EQ(shown.discount, Variant(7.5));
    EXPECT_EQ(shown.priceListId, Variant(qint64(3)));
}

// New Invoice makes a new invoice only when none is current, stamped to the
// second; otherwise it opens the current one again.
TEST_F(InvoiceEditorTest, NewInvoiceOpensTheCurrentOneOrMakesOneStampedToTheSecond) {
    EXPECT_FALSE(editor.OpensNew());
    editor.LetGo();
    EXPECT_TRUE(editor.OpensNew());

    const QDateTime now = MakeDate(QDate(2026, 3, 4), QTime(10, 20, 30, 999));
    EXPECT_EQ(InvoiceEditor::NewInvoiceMoment(now), MakeDate(2026, 3, 4, 10, 20, 30));
    const NewInvoice made = editor.CreateNew(InvoiceEditor::NewInvoiceMoment(now));
    ASSERT_NE(made.id, -1);
    EXPECT_FALSE(editor.OpensNew());
    EXPECT_EQ(Scalar("SELECT SubmittedDate FROM invoice WHERE id = ?", {made.id}),
              Variant(MakeDate(2026, 3, 4, 10, 20, 30)));
}

} // namespace
