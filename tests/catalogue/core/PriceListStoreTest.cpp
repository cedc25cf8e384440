// A new price list with its price rows, without any window.

#include "DbFixture.h"

#include "catalogue/core/PriceListStore.h"
#include "platform/core/Database.h"
#include "shared/core/Globals.h"

namespace {

// SetUp runs the base setup before OpenDatabase; the helpers below then fill the tables with plain
// SQL through DbConnection().
class PriceListStore : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
    }
    // `count` items numbered from 1, each with a price of 5 in the default list.
    void AddItems(int count) {
        // count is bound twice: the recursion stops below it, and the outer WHERE drops the seed
        // row when count is 0. So AddItems(0) adds nothing, while AddItems(3) adds items 1, 2 and
        // 3.
        DbConnection().Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < ?) INSERT INTO item (Number, Name) "
                               "SELECT i, 'Item ' || i FROM n WHERE i <= ?",
                               {count, count});
        // Prices every row of item in list 1, not only the rows just added.
        DbConnection().Execute(
            "INSERT INTO ItemPriceList (ItemID, PriceListID, Price) SELECT id, 1, 5 FROM item");
    }
    long Count(const QString& sql, const QList<Variant>& params = {}) {
        return Scalar(sql, params).toLong();
    }
};

TEST_F(PriceListStore, ANewListGivesEveryItemOnePriceOfZero) {
    for (const int items : {0, 3}) {
        SCOPED_TRACE(items);
        // Both tables are emptied so that each pass holds only the items it adds.
        DbConnection().Execute("DELETE FROM ItemPriceList");
        DbConnection().Execute("DELETE FROM item");
        AddItems(items);
        const qint64 list = AddPriceList("Trade");
        EXPECT_EQ(Scalar("SELECT name FROM PriceList WHERE id = ?", {list}).toString(), "Trade");
        QList<QStringList> expected;
        // Each item id is paired with the text 0, the price every item gets in the new list.
        for (const QStringList& item : Rows("SELECT id FROM item ORDER BY id"))
            expected << QStringList{item[0], "0"};
        EXPECT_EQ(Rows("SELECT ItemID, Price FROM ItemPriceList WHERE PriceListID = ? "
                       "ORDER BY ItemID",
                       {list}),
                  expected);
        // The other lists keep their prices.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM ItemPriceList WHERE PriceListID = 1 AND Price = 5"),
                  items);
    }
}

TEST_F(PriceListStore, AHundredThousandItemsEachGetAPriceOfZero) {
    AddItems(100000);
    const qint64 list = AddPriceList("Bulk");
    EXPECT_EQ(
        Count("SELECT COUNT(*) FROM ItemPriceList WHERE PriceListID = ? AND Price = 0", {list}),
        100000);
}

TEST_F(PriceListStore, AFailingPriceRowLeavesNoListBehind) {
    AddItems(3);
    // The trigger aborts only the price row for the highest item id. With 3 items, the add fails
    // on one of its price rows.
    DbConnection().Execute("CREATE TRIGGER refuse_third BEFORE INSERT ON ItemPriceList "
                           "WHEN NEW.ItemID = (SELECT MAX(id) FROM item) "
                           "BEGIN SELECT RAISE(ABORT, 'prices are locked'); END");
    EXPECT_THROW(AddPriceList("Trade"), std::exception);
    // Only the starting list and its three price rows remain. So the new list, and any price row
    // written before the abort, were undone.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PriceList"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ItemPriceList"), 3);
    EXPECT_FALSE(DbConnection().InTransaction());
}

} // namespace
