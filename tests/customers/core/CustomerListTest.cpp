// What the customer list shows of a customer, and the delete rule behind its
// Delete button, without a window.

#include "DbFixture.h"

#include "customers/core/CustomerCells.h"
#include "customers/core/CustomerStore.h"
#include "shared/core/Globals.h"

#include <tuple>

namespace {

// Checks the helpers that build the customer list's name and address cells, in both their QString
// form and their byte-appending form, and the delete rule against a test database. A name cell
// joins first and last name with a space and adds the business in brackets. The space after a
// first name is kept when there is no last name, as in 'John '. The byte forms append to whatever
// the buffer already holds, and return false with the buffer unchanged on any non-ASCII input. A
// customer with invoices is kept, one without is deleted, no transaction is left open, and
// deleting a row that is already gone still returns true.
TEST(CustomerCells, TheNameCellJoinsTheNamesAndBracketsTheBusiness) {
    const struct {
        const char* first;
        const char* last;
        const char* business;
        const char* cell;
    } cases[] = {
        {"John", "Smith", "Acme", "John Smith (Acme)"},
        {"", "", "Acme", "(Acme)"},
        {"John", "", "", "John "},
        {"John", "", "Acme", "John (Acme)"},
        {"", "Smith", "Acme", "Smith (Acme)"},
        {"", "Smith", "", "Smith"},
        {"John", "Smith", "", "John Smith"},
        {"", "", "", ""},
        {"Mary-Ann", "O'Neil", "Bits & Bytes", "Mary-Ann O'Neil (Bits & Bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(CustomerNameCell(c.first, c.last, c.business), QString::fromUtf8(c.cell));
        // The same cell made of the bytes, as the list makes it.
        QByteArray bytes("kept ");
        EXPECT_TRUE(AppendCustomerNameCell(bytes, c.first, c.last, c.business));
        EXPECT_EQ(bytes, QByteArray("kept ") + c.cell);
    }
}

// Bytes other than ASCII are refused, and `out` left as it was: the list
// then joins the texts.
TEST(CustomerCells, TheCellsOfBytesTakeAsciiOnly) {
    QByteArray bytes("kept");
    // The buffer must still read 'kept' when the non-ASCII text is in only one of the parts.
    EXPECT_FALSE(AppendCustomerNameCell(bytes, "Zo\xc3\xab", "Smith", ""));
    EXPECT_FALSE(AppendCustomerNameCell(bytes, "", "", "M\xc3\xbcller"));
    EXPECT_FALSE(AppendCustomerAddressCell(bytes, "1 High St", "\xe2\x84\x96 5"));
    EXPECT_EQ(bytes, "kept");
}

TEST(CustomerCells, TheAddressCellAddsTheSecondLineOnlyWhenThereIsOne) {
    EXPECT_EQ(CustomerAddressCell("1 High St", "Flat 2"), "1 High St, Flat 2");
    EXPECT_EQ(CustomerAddressCell("1 High St", ""), "1 High St");
    // An empty first line still gets the comma when there is a second line.
    EXPECT_EQ(CustomerAddressCell("", "Flat 2"), ", Flat 2");
    EXPECT_EQ(CustomerAddressCell("", ""), "");
    for (const auto& [first, second, cell] :
         {std::tuple{"1 High St", "Flat 2", "1 High St, Flat 2"},
          std::tuple{"1 High St", "", "1 High St"}, std::tuple{"", "Flat 2", ", Flat 2"},
          std::tuple{"", "", ""}}) {
        QByteArray bytes;
        EXPECT_TRUE(AppendCustomerAddressCell(bytes, first, second));
        EXPECT_EQ(bytes, cell);
    }
}

class CustomerDelete : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
    }
    qint64 AddCustomer(const QString& last) {
        return Insert("INSERT INTO customer (LastName) VALUES (?)", {Variant(last)});
    }
    void AddInvoiceOf(qint64 customer) {
        Insert("INSERT INTO invoice (InvoiceNo, CustomerID) VALUES ('00001', ?)",
               {Variant(customer)});
    }
    long Customers() { return Scalar("SELECT count(*) FROM customer").toLong(); }
};

TEST_F(CustomerDelete, ACustomerWithAnInvoiceIsKeptAndOneWithoutIsDeleted) {
    const qint64 kept = AddCustomer("Kept");
    const qint64 gone = AddCustomer("Gone");
    AddInvoiceOf(kept);
    AddInvoiceOf(kept);

    // The count includes every invoice, here two.
    EXPECT_EQ(CustomerInvoiceCount(kept), 2);
    EXPECT_EQ(CustomerInvoiceCount(gone), 0);
    EXPECT_FALSE(DeleteCustomer(kept));
    EXPECT_TRUE(DeleteCustomer(gone));

    // Only the invoiced customer remains.
    EXPECT_EQ(Rows("SELECT id FROM customer"), QList<QStringList>({{QString::number(kept)}}));
    EXPECT_FALSE(DbConnection().InTransaction());
    // A row already gone is no failure.
    EXPECT_TRUE(DeleteCustomer(gone));
    EXPECT_EQ(Customers(), 1);
}

} // namespace
