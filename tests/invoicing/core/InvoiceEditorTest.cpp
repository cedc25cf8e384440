// The invoice being edited, without any window: its header saved and read
// back, its totals, and the printed invoice's figures.

#include "DbFixture.h"

#include "catalogue/core/TaxStore.h"
#include "invoicing/core/InvoiceEditor.h"
#include "invoicing/reports/core/InvoicePrint.h"
#include "platform/core/VbConv.h"
#include "shared/core/Globals.h"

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
    CustomerDetails& c = header.customer;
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

class InvoiceEditorTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
        invoice = qint32(Insert("INSERT INTO invoice (InvoiceNo) VALUES ('7')"));
        editor.SetInvoice(invoice);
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

    qint32 invoice = -1;
    InvoiceEditor editor;
};

// --- The header ---------------------------------------------------------------------

TEST_F(InvoiceEditorTest, AHeaderSavedIsReadBackAsSavedAndSavedAgainUnchanged) {
    const qint64 customersBefore = Scalar("SELECT COUNT(*) FROM customer").toLong();
    const InvoiceHeader saved = FullHeader();

    const std::optional<HeaderSaved> first = editor.SaveHeader(saved);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->refusedNumber);
    EXPECT_NE(editor.CustomerID(), -1) << "the new customer is the invoice's";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM customer").toLong(), customersBefore + 1);
    // The second-tax figure is stored as the text shown, not as an amount.
    EXPECT_EQ(Rows("SELECT typeof(Total2ndTax), Total2ndTax FROM invoice WHERE id = ?", {invoice}),
              QList<QStringList>({{"text", "$1.25"}}));
    const QList<QStringList> stored = StoredHeader();

    // Another editor opening the invoice finds it as it was saved.
    InvoiceEditor reopened;
    reopened.SetInvoice(invoice);
    const std::optional<StoredInvoiceHeader> loaded = reopened.Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(reopened.CustomerID(), editor.CustomerID());
    ASSERT_TRUE(loaded->customer);
    const InvoiceHeader& h = loaded->header;
    const CustomerDetails& c = h.customer;
    const CustomerDetails& s = saved.customer;
    EXPECT_EQ(QStringList({c.firstName, c.lastName, c.businessName, c.address1, c.address2, c.city,
                           c.state, c.postCode, c.country, c.phone, c.fax, c.email}),
              QStringList({s.firstName, s.lastName, s.businessName, s.address1, s.address2, s.city,
                           s.state, s.postCode, s.country, s.phone, s.fax, s.email}));
    EXPECT_EQ(CDbl(c.discount), 12.5);
    EXPECT_EQ(c.priceListId.toLong(), 1);
    EXPECT_EQ(
        QStringList({h.invoiceNo, h.paymentMethod, h.notes, h.secondTaxText}),
        QStringList({saved.invoiceNo, saved.paymentMethod, saved.notes, saved.secondTaxText}));
    EXPECT_TRUE(h.paid);
    EXPECT_FALSE(h.warranty);
    EXPECT_EQ(h.submittedDate.toDate(), saved.submittedDate.toDate());
    EXPECT_EQ(h.shippedDate.toDate(), saved.shippedDate.toDate());

    // Saved again as read, every stored byte stays; the customer is updated, not added.
    ASSERT_TRUE(reopened.SaveHeader(h));
    EXPECT_EQ(StoredHeader(), stored);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM customer").toLong(), customersBefore + 1);
}

TEST_F(InvoiceEditorTest, EmptyValuesAreReadBackEmpty) {
    InvoiceHeader header;
    header.customer.discount = Variant(0.0);
    header.customer.priceListId = Variant::Null();
    header.shippedDate = Variant::Null();
    ASSERT_TRUE(editor.SaveHeader(header));

    const std::optional<StoredInvoiceHeader> loaded = editor.Load();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->header.customer.priceListId.isNull());
    EXPECT_TRUE(loaded->header.shippedDate.isNull());
    EXPECT_FALSE(loaded->header.paid);
    EXPECT_TRUE(loaded->header.customer.firstName.isEmpty());
    EXPECT_TRUE(loaded->header.secondTaxText.isEmpty());
}

TEST_F(InvoiceEditorTest, ANumberAnotherInvoiceCarriesIsRefusedAndTheRestSaved) {
    Insert("INSERT INTO invoice (InvoiceNo) VALUES ('00008')");
    InvoiceHeader header = FullHeader();
    header.invoiceNo = QStringLiteral("8");

    const std::optional<HeaderSaved> saved = editor.SaveHeader(header);

    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->refusedNumber, std::optional<QString>(QStringLiteral("8")));
    EXPECT_EQ(saved->number, "7");
    EXPECT_EQ(Rows("SELECT InvoiceNo, Notes FROM invoice WHERE id = ?", {invoice}),
              QList<QStringList>({{"7", header.notes}}));
}

TEST_F(InvoiceEditorTest, AnInvoiceThatIsGoneIsNeitherSavedNorRead) {
    editor.SetCustomer(-1);
    DbConnection().Execute("DELETE FROM invoice WHERE id = ?", {invoice});
    const qint64 customersBefore = Scalar("SELECT COUNT(*) FROM customer").toLong();

    EXPECT_FALSE(editor.SaveHeader(FullHeader()));
    EXPECT_EQ(editor.CustomerID(), -1);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM customer").toLong(), customersBefore)
        << "no customer for an invoice that is not there";
    EXPECT_FALSE(editor.Load());
    EXPECT_FALSE(DbConnection().InTransaction());
}

// --- Totals and the printed figures ---------------------------------------------------

TEST_F(InvoiceEditorTest, TheTotalsAndThePrintedTotalWithAndWithoutTheSecondTax) {
    ASSERT_TRUE(editor.SaveHeader(FullHeader())); // stores "$1.25" as the second tax
    AddLine(3, "3.333", 10);                      // 3.6663 a unit: 10.9989, shown 11.00
    AddLine(2, "1.005", Variant::Null());         // 2.01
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

        const InvoiceTotals totals = editor.Totals();
        EXPECT_EQ(totals.secondTax, Money(c.secondTax));
        EXPECT_EQ(totals.total, Money(c.total));

        const InvoicePrint print = ReadInvoicePrint(invoice, CurrentSecondTax());
        EXPECT_EQ(print.secondTax, Money("1.25"));
        EXPECT_EQ(print.grandTotal, Money(c.printed));
        EXPECT_EQ(print.showSecondTax, c.on);
        EXPECT_EQ(print.secondTaxName, c.on ? "PST" : "");
        EXPECT_EQ(print.customerName, "Zoë Ødegård");
    }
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
    EXPECT_EQ(editor.Totals().total, Money("5"));
}

} // namespace
