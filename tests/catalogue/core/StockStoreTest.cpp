// Receiving stock without a window: the quantity read as a whole number, the
// bar-code look-up and the increment done in the database.

#include "DbFixture.h"
#include "StockItems.h"

#include "catalogue/core/StockStore.h"
#include "platform/core/Database.h"
#include "shared/core/Globals.h"

#include <optional>

namespace {

class StockStore : public StockItemsFixture<DbFixture> {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
    }
};

TEST_F(StockStore, QuantityIsReadAsAWholeNumberOnly) {
    const struct {
        const char* typed;
        std::optional<qint64> read;
    } cases[] = {
        {"5", 5},
        {"-2", -2},
        {" 12 ", 12},
        {"1,000", 1000},
        {"3.0", 3},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483647", -2147483647},
        {"2.5", std::nullopt},
        {"0.1", std::nullopt},
        {"-1.5", std::nullopt},
        {"2147483648", std::nullopt},
        {"1e300", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ParseReceivedQuantity(QString::fromLatin1(c.typed)), c.read);
    }
}

TEST_F(StockStore, BarcodeIsLookedUpAsTyped) {
    const qint64 quoted = AddItem("1", "Quoted", "O'Brien 7");
    const qint64 blank = AddItem("2", "Blank", "");
    AddItem("3", "None", Variant());
    const qint64 injected = AddItem("4", "Other", "x");

    EXPECT_EQ(FindItemByBarcode("O'Brien 7"), quoted);
    EXPECT_EQ(FindItemByBarcode("' OR '1'='1"), std::nullopt);
    EXPECT_EQ(FindItemByBarcode("O'Brien 7 "), std::nullopt); // no trimming
    EXPECT_EQ(FindItemByBarcode("X"), injected);              // the column ignores case
    EXPECT_EQ(FindItemByBarcode(QString()), blank);           // never the item without a code
    EXPECT_EQ(FindItemByBarcode("nothing"), std::nullopt);
}

TEST_F(StockStore, ReceivingAddsToTheCountAsNowStored) {
    const qint64 item = AddItem("1", "Hammer", "111", qint64(10));
    const qint64 other = AddItem("2", "Saw", "222", qint64(4));
    const qint64 unknown = AddItem("3", "Nail", "333", Variant());

    // Someone else books 5 in between: both bookings count.
    DbConnection().Execute("UPDATE item SET NoInStock = 15 WHERE id = ?", {item});
    ::ReceiveStock(item, 3);
    EXPECT_EQ(InStock(item), "18");
    ::ReceiveStock(item, -20); // nothing keeps a count from going below zero
    EXPECT_EQ(InStock(item), "-2");
    ::ReceiveStock(unknown, 7);
    EXPECT_EQ(InStock(unknown), "7");
    EXPECT_EQ(InStock(other), "4");
}

// A count pushed out of its 32-bit range is refused in the program's words,
// naming the count and its limit, with nothing changed; its very limits are
// reached.
TEST_F(StockStore, ACountPushedOutOfItsRangeIsRefusedNamingTheLimit) {
    const struct {
        qint64 stored;
        qint64 quantity;
        const char* refusal; // none: booked
    } cases[] = {
        {2147483640, 100, "In Stock would be 2147483740; it can be at most 2147483647."},
        {2147483647, 1, "In Stock would be 2147483648; it can be at most 2147483647."},
        {-2147483640, -2147483647,
         "In Stock would be -4294967287; it can be at least -2147483648."},
        {2147483640, 7, nullptr},
        {-2147483640, -8, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        const qint64 item = AddItem("N1", "Anvil", "111", c.stored);
        if (!c.refusal) {
            ::ReceiveStock(item, c.quantity);
            EXPECT_EQ(InStock(item).toLongLong(), c.stored + c.quantity);
            continue;
        }
        try {
            ::ReceiveStock(item, c.quantity);
            ADD_FAILURE() << "booked";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
        }
        EXPECT_EQ(InStock(item).toLongLong(), c.stored);
    }
}

} // namespace
