// The vendor's stored rules without any window: save, load, the in-use
// check and delete, each in one transaction.

#include "DbFixture.h"
#include "VendorRowQuery.h"

#include "catalogue/core/VendorStore.h"
#include "platform/core/Database.h"
#include "shared/core/Globals.h"

namespace {

class VendorStoreTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
    }

    // An id with no vendor gives an empty list, which the delete tests use to check that the row
    // is gone.
    QStringList Row(qint64 id) {
        const auto rows = Rows(kVendorRowQuery, {Variant(id)});
        return rows.isEmpty() ? QStringList() : rows.first();
    }

    long VendorCount() { return long(Scalar("SELECT count(*) FROM vendor").toLong()); }

    // Each item names the vendor and tax rate 1, so VendorItemCount and DeleteVendor see the
    // vendor as in use.
    qint64 AddItemOf(qint64 vendor) {
        return Insert("INSERT INTO item (Name, VendorID, TaxRateID) VALUES ('Bolt', ?, 1)",
                      {Variant(vendor)});
    }
};

// The texts hold quotes, an ampersand, a non-ASCII letter, newlines and an empty Address2, all of
// which must be stored unchanged.
VendorRecord Sample() {
    VendorRecord v;
    v.businessName = "O'Brien & Sons";
    v.contactName = "Seán O'Brien";
    v.address1 = "1 Quay St";
    v.address2 = "";
    v.city = "Galway";
    v.state = "Connacht";
    v.country = "Ireland";
    v.postCode = "H91";
    v.phone = "555 0101";
    v.fax = "555 0102";
    v.email = "sean@obrien.example";
    v.notes = "Line one\nLine 'two'\n";
    return v;
}

// Same order as kVendorColumns, so the result compares directly with Row.
QStringList Texts(const VendorRecord& v) {
    return {v.businessName, v.contactName, v.address1, v.address2, v.city,  v.state,
            v.country,      v.postCode,    v.phone,    v.fax,      v.email, v.notes};
}

} // namespace

TEST_F(VendorStoreTest, ANewVendorIsStoredAsTypedAndLoadsBackTheSame) {
    const long before = VendorCount();
    const qint64 id = SaveVendor(Sample());

    EXPECT_EQ(VendorCount(), before + 1);
    EXPECT_EQ(Row(id), Texts(Sample()));
    VendorRecord loaded;
    ASSERT_TRUE(LoadVendor(id, loaded));
    EXPECT_EQ(loaded.id, id);
    EXPECT_EQ(Texts(loaded), Texts(Sample()));
}

TEST_F(VendorStoreTest, AnUpdateReplacesAllTwelveTextsOfThatVendorOnly) {
    // A second vendor with the same texts shows that the update touches only the row with the
    // given id.
    const qint64 other = SaveVendor(Sample());
    const qint64 id = SaveVendor(Sample());
    VendorRecord changed;
    changed.id = id;
    // Only two texts are set: the other ten stay empty and the padding is kept, so the save writes
    // all twelve columns as given, without trimming.
    changed.businessName = "  padded  ";
    changed.notes = "only notes";

    EXPECT_EQ(SaveVendor(changed), id);

    QStringList expected(12, QString());
    expected[0] = "  padded  ";
    expected[11] = "only notes";
    EXPECT_EQ(Row(id), expected);
    EXPECT_EQ(Row(other), Texts(Sample()));
}

TEST_F(VendorStoreTest, NullColumnsLoadAsEmptyTextsAndAMissingVendorLoadsNothing) {
    const qint64 id = Insert("INSERT INTO vendor (BusinessName) VALUES ('Acme')");
    // Starting from Sample shows that LoadVendor overwrites every text: the Null columns become
    // empty rather than keeping the old values.
    VendorRecord loaded = Sample();
    ASSERT_TRUE(LoadVendor(id, loaded));
    QStringList expected(12, QString());
    expected[0] = "Acme";
    EXPECT_EQ(Texts(loaded), expected);

    VendorRecord untouched = Sample();
    // A missing id returns false and leaves the record as it was.
    EXPECT_FALSE(LoadVendor(id + 100, untouched));
    EXPECT_EQ(Texts(untouched), Texts(Sample()));
}

TEST_F(VendorStoreTest, ASaveTheDatabaseRefusesChangesNothing) {
    const qint64 id = SaveVendor(Sample());
    const long before = VendorCount();
    VendorRecord overlong = Sample();
    // 256 characters is one past City's limit of 255, so both the insert (no id) and the update
    // (id set) throw DbError.
    overlong.city = QString(256, u'x');

    EXPECT_THROW(SaveVendor(overlong), DbError);
    overlong.id = id;
    EXPECT_THROW(SaveVendor(overlong), DbError);

    EXPECT_FALSE(DbConnection().InTransaction());
    EXPECT_EQ(VendorCount(), before);
    EXPECT_EQ(Row(id), Texts(Sample()));
}

TEST_F(VendorStoreTest, AVendorNamedByAnItemIsNeverDeletedAndOnceFreedItIs) {
    const qint64 id = SaveVendor(Sample());
    const qint64 item = AddItemOf(id);
    AddItemOf(id);
    EXPECT_EQ(VendorItemCount(id), 2);

    EXPECT_FALSE(DeleteVendor(id));
    EXPECT_EQ(Row(id), Texts(Sample()));
    EXPECT_FALSE(DbConnection().InTransaction());

    // Moving both items to vendor 1 frees this vendor; OpenDatabase's result serves as the
    // connection for the update.
    OpenDatabase().Execute("UPDATE item SET VendorID = 1");
    EXPECT_EQ(VendorItemCount(id), 0);
    EXPECT_TRUE(DeleteVendor(id));
    EXPECT_TRUE(Row(id).isEmpty());
    // Nothing goes in cascade.
    EXPECT_EQ(Scalar("SELECT count(*) FROM item WHERE id = ?", {Variant(item)}).toLong(), 1);
}

TEST_F(VendorStoreTest, TheNoVendorRowIsNeverDeleted) {
    EXPECT_FALSE(DeleteVendor(1));
    // Vendor 1 keeps its N/A row, the row the freed items were moved to above.
    EXPECT_EQ(Scalar("SELECT BusinessName FROM vendor WHERE ID = 1").toString(), "N/A");
}
