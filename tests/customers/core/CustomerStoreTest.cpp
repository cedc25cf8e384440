// The customer save without a window: each value in its own column, a new
// customer without a price list, an existing one keeping its price list and
// date, and a refused write changing nothing.

#include "DbFixture.h"

#include "customers/core/CustomerStore.h"
#include "shared/core/Globals.h"

namespace {

// Exercises SaveCustomer and ReadCustomer on a test database. A record whose id is left unset is
// inserted and its new id returned, while a record carrying an id updates that row. Whole rows are
// compared in kColumns order, with Null read back as '<null>'. The save works inside a transaction
// the caller already holds, and leaves no transaction open when it returns or throws DbError. A
// refused write changes no row.
const QString kColumns = QStringLiteral(
    "FirstName, LastName, BusinessName, Address1, Address2, City, State, PostCode, Country, "
    "Phone, Email, Fax, Discount, PriceListID, SubmittedDate");

class CustomerStore : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
    }

    // Reads one row in kColumns order. An id with no row gives an empty list.
    QStringList Row(qint64 id) {
        const auto rows = Rows(QStringLiteral("SELECT ") + kColumns +
                                   QStringLiteral(" FROM customer WHERE ID = ?"),
                               {id});
        return rows.isEmpty() ? QStringList() : rows.first();
    }
    // Every column of every row, ordered by ID, to show that a save touched nothing else.
    QList<QStringList> All() { return Rows("SELECT * FROM customer ORDER BY ID"); }

    // Every text its own, so that a value in the wrong column shows.
    static CustomerRecord Distinct(const QString& tag) {
        CustomerRecord c;
        c.firstName = "first " + tag;
        c.lastName = "O'last " + tag;
        c.businessName = "business " + tag;
        c.address1 = "address1 " + tag;
        c.address2 = "address2 " + tag;
        c.city = "city " + tag;
        c.state = "state " + tag;
        c.postCode = "post " + tag;
        c.country = "country " + tag;
        c.phone = "phone " + tag;
        c.email = "email " + tag;
        c.fax = "fax " + tag;
        c.discount = 12.5;
        return c;
    }
    // The twelve texts Distinct sets, in kColumns order, so Texts(tag) equals the first twelve
    // columns of Row.
    static QStringList Texts(const QString& tag) {
        QStringList texts;
        for (const char* column : {"first", "O'last", "business", "address1", "address2", "city",
                                   "state", "post", "country", "phone", "email", "fax"})
            texts << QString::fromUtf8(column) + u' ' + tag;
        return texts;
    }
};

TEST_F(CustomerStore, ANewCustomerIsAddedWithEveryValueAndNoPriceListOrDate) {
    const qint64 id = SaveCustomer(Distinct("A"));
    EXPECT_EQ(id, Scalar("SELECT MAX(ID) FROM customer").toLong());
    // The new row's price list and date stay Null.
    EXPECT_EQ(Row(id), Texts("A") + QStringList({"12.5", "<null>", "<null>"}));
    EXPECT_FALSE(DbConnection().InTransaction());
}

TEST_F(CustomerStore, AnExistingCustomerIsUpdatedKeepingItsPriceListAndDate) {
    const qint64 other = SaveCustomer(Distinct("other"));
    const qint64 id = SaveCustomer(Distinct("before"));
    // Price list and date are written outside the save, so the update can be seen to keep them.
    DbConnection().Execute("UPDATE customer SET PriceListID = 2, SubmittedDate = ? WHERE ID = ?",
                           {Variant(MakeDate(2026, 3, 7, 9, 30, 0)), id});
    const QStringList otherRow = Row(other);
    const qint64 count = Scalar("SELECT COUNT(*) FROM customer").toLong();

    CustomerRecord edited = Distinct("after");
    edited.id = id;
    edited.discount = 0;
    EXPECT_EQ(SaveCustomer(edited), id);

    // The date reads back in month/day/year form with AM.
    EXPECT_EQ(Row(id), Texts("after") + QStringList({"0", "2", "3/7/2026 9:30:00 AM"}));
    EXPECT_EQ(Row(other), otherRow);
    // An update adds no row.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM customer").toLong(), count);

    // A customer deleted meanwhile: nothing is written, nothing added.
    DbConnection().Execute("DELETE FROM customer WHERE ID = ?", {id});
    const QList<QStringList> before = All();
    // Saving a record whose row is gone still returns its id and inserts nothing.
    EXPECT_EQ(SaveCustomer(edited), id);
    EXPECT_EQ(All(), before);
}

// The invoice's header save: the price list written on insert and update
// (Null too), in the transaction the caller holds, and read back with the rest.
TEST_F(CustomerStore, APriceListGivenIsWrittenInTheCallersTransaction) {
    CustomerRecord customer = Distinct("P");
    customer.priceListId = Variant(qint64(3));
    qint64 id = -1;
    {
        DbTransaction transaction(DbConnection());
        id = SaveCustomer(customer);
        EXPECT_TRUE(DbConnection().InTransaction()) << "the caller's transaction goes on";
        transaction.Commit();
    }
    EXPECT_EQ(Row(id), Texts("P") + QStringList({"12.5", "3", "<null>"}));

    customer.id = id;
    customer.priceListId = Variant::Null();
    customer.discount = Variant::Null();
    {
        // Destroyed without Commit, so the save inside it is rolled back.
        DbTransaction undone(DbConnection());
        SaveCustomer(customer);
    }
    EXPECT_EQ(Row(id), Texts("P") + QStringList({"12.5", "3", "<null>"}))
        << "undone with the caller's transaction";
    // Outside any transaction the same save is kept, writing Null for both the discount and the
    // price list.
    SaveCustomer(customer);
    EXPECT_EQ(Row(id), Texts("P") + QStringList({"<null>", "<null>", "<null>"}));

    const std::optional<CustomerRecord> read = ReadCustomer(id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, id);
    EXPECT_EQ(read->lastName, "O'last P");
    EXPECT_EQ(read->fax, "fax P");
    EXPECT_TRUE(read->discount.isNull());
    // priceListId is optional. Read back, it is present and holds Null.
    ASSERT_TRUE(read->priceListId);
    EXPECT_TRUE(read->priceListId->isNull());
    // An id with no row gives an empty optional.
    EXPECT_FALSE(ReadCustomer(id + 100));
}

TEST_F(CustomerStore, ARefusedWriteChangesNothing) {
    const qint64 existing = SaveCustomer(Distinct("kept"));
    const struct {
        const char* name;
        qint64 id;
        const char* trigger; // made for the case, or none
    } cases[] = {
        {"new: a name over its width", -1, nullptr},
        {"existing: a name over its width", existing, nullptr},
        {"new: refused after the row is in", -1,
         "CREATE TRIGGER refuse AFTER INSERT ON customer BEGIN SELECT RAISE(ABORT, "
         "'customers locked'); END"},
    };
    // Each case snapshots the table, expects DbError, and checks that no transaction is left open
    // and nothing changed. The trigger case shows that a row already inserted is rolled back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.trigger)
            DbConnection().Execute(QString::fromUtf8(c.trigger));
        const QList<QStringList> before = All();
        CustomerRecord customer = Distinct("new");
        customer.id = c.id;
        if (!c.trigger)
            customer.lastName = QString(256, u'x');
        EXPECT_THROW(SaveCustomer(customer), DbError);
        EXPECT_FALSE(DbConnection().InTransaction());
        EXPECT_EQ(All(), before);
        if (c.trigger)
            DbConnection().Execute("DROP TRIGGER refuse");
    }
}

} // namespace
