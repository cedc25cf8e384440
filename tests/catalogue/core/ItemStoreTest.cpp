// The item rules without a window: save (new and existing), the duplicate
// queries, the in-use count and delete, each write all or nothing.

#include "DbFixture.h"
#include "ItemRowQuery.h"

#include "catalogue/core/ItemStore.h"
#include "catalogue/core/StockStore.h"
#include "shared/core/Globals.h"

#include <functional>

namespace {

// Each test adds a Trade price list and two text and checkbox fields, Colour at pos 2 and Flag at
// pos 1, to the opened database.
class ItemStore : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
        trade = Insert("INSERT INTO PriceList (name) VALUES ('Trade')");
        colour =
            Insert("INSERT INTO ItemCustomField (name, type, pos) VALUES ('Colour', 'text', 2)");
        flag =
            Insert("INSERT INTO ItemCustomField (name, type, pos) VALUES ('Flag', 'CheckBox', 1)");
    }

    // Everything a save or delete can touch, as text.
    QList<QStringList> Catalogue() {
        QList<QStringList> all = Rows("SELECT * FROM item ORDER BY id");
        all << Rows("SELECT * FROM ItemPriceList ORDER BY id");
        all << Rows("SELECT * FROM ItemCustomFieldData ORDER BY id");
        // The itemgroup_item rows are ordered by ItemID so the snapshots compare line for line.
        all << Rows("SELECT * FROM itemgroup_item ORDER BY ItemID");
        // The counter is included so that a rolled back save cannot leave it raised.
        all << Rows("SELECT itemnumber FROM nextitemno");
        return all;
    }

    QStringList ItemRow(qint64 id) {
        const auto rows = Rows(kItemRowQuery, {id});
        // A missing row gives an empty list, so a deleted item compares as empty.
        return rows.isEmpty() ? QStringList() : rows.first();
    }
    QList<QStringList> Prices(qint64 item) {
        return Rows("SELECT id, PriceListID, Price FROM ItemPriceList WHERE ItemID = ? ORDER BY id",
                    {item});
    }
    QList<QStringList> Values(qint64 item) {
        return Rows("SELECT id, ItemCustomFieldID, Data FROM ItemCustomFieldData WHERE ItemID = ? "
                    "ORDER BY id",
                    {item});
    }
    qint64 Counter() { return Scalar("SELECT itemnumber FROM nextitemno").toLong(); }

    // An item as the dialog gathers one for a new item with every value set.
    ItemRecord Hammer() {
        // The ids set to 1 rely on rows that the opened database already has. The counts are set
        // to the two ends of the 32-bit range.
        ItemRecord item;
        item.number = "H-1";
        item.name = "Claw Hammer";
        item.description = "Forged head\nhickory handle";
        item.barcode = "555";
        item.locationId = 1;
        item.subCategoryId = 1;
        item.vendorId = 1;
        item.taxRateId = 1;
        item.noInStock = -2147483648LL;
        item.reorderLevel = 5;
        item.minStockLevel = 2;
        item.warrantyReturns = 2147483647;
        // Raw amounts carry four decimals: 12345 is 1.2345, and -98765432 is -9876.5432.
        item.prices = {{1, Currency::fromRaw(12345)}, {trade, Currency::fromRaw(-98765432)}};
        item.customValues = {{colour, "it's red"}, {flag, "1"}};
        return item;
    }

    qint64 trade = 0;
    qint64 colour = 0;
    qint64 flag = 0;
};

TEST_F(ItemStore, ANewItemIsAddedWithItsPricesAndValuesAndRaisesTheCounter) {
    const qint64 counter = Counter();
    // Hammer sets no id, and the save is expected to insert a new row and return its id.
    const qint64 id = SaveItem(Hammer());

    EXPECT_EQ(id, Scalar("SELECT MAX(id) FROM item").toLong());
    EXPECT_EQ(ItemRow(id),
              QStringList({"H-1", "Claw Hammer", "Forged head\nhickory handle", "555", "1", "1",
                           "1", "1", "-2147483648", "5", "2", "2147483647"}));
    const QList<QStringList> prices = Prices(id);
    ASSERT_EQ(prices.size(), 2);
    // mid(1) drops the price row's own id, which is not known in advance.
    EXPECT_EQ(prices[0].mid(1), QStringList({"1", "1.2345"}));
    EXPECT_EQ(prices[1].mid(1), QStringList({QString::number(trade), "-9876.5432"}));
    // Values follow the fields' order (pos), not the ids'.
    const QList<QStringList> values = Values(id);
    ASSERT_EQ(values.size(), 2);
    // Flag comes first because its pos is 1, even though Colour's id is lower.
    EXPECT_EQ(values[0].mid(1), QStringList({QString::number(flag), "1"}));
    EXPECT_EQ(values[1].mid(1), QStringList({QString::number(colour), "it's red"}));
    EXPECT_EQ(Counter(), counter + 1);
    EXPECT_FALSE(DbConnection().InTransaction());
}

TEST_F(ItemStore, AnExistingItemIsUpdatedItsRowsUpdatedOrAddedAndOthersLeftAlone) {
    const qint64 size = Insert("INSERT INTO ItemCustomField (name, type, pos) VALUES "
                               "('Size', 'combobox', 3)");
    const qint64 item = Insert("INSERT INTO item (Number, Name) VALUES ('7', 'Rake')");
    const qint64 other = Insert("INSERT INTO item (Number, Name) VALUES ('8', 'Hoe')");
    // The existing rows are kept by id so that they can be checked as updated in place rather than
    // replaced.
    const qint64 retailRow = Insert(
        "INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (?, 1, 9.99)", {item});
    const qint64 colourRow = Insert("INSERT INTO ItemCustomFieldData (ItemID, ItemCustomFieldID, "
                                    "Data) VALUES (?, ?, 'blue')",
                                    {item, colour});
    const qint64 sizeRow = Insert("INSERT INTO ItemCustomFieldData (ItemID, ItemCustomFieldID, "
                                  "Data) VALUES (?, ?, 'XL')",
                                  {item, size});
    // The other item gets a price row too, so that a save which touched its rows would show.
    Insert("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (?, 1, 4)", {other});
    const QStringList otherRow = ItemRow(other);
    const qint64 counter = Counter();
    const qint64 items = Scalar("SELECT COUNT(*) FROM item").toLong();

    ItemRecord edited = Hammer();
    edited.id = item;
    // Retail already has a row for this item; Trade has none, so that price must be inserted.
    edited.prices = {{1, Currency::fromWhole(12)}, {trade, Currency::fromWhole(11)}};
    edited.customValues = {{colour, "green"}, {flag, "0"}}; // Size is not given
    EXPECT_EQ(SaveItem(edited), item);

    EXPECT_EQ(ItemRow(item),
              QStringList({"H-1", "Claw Hammer", "Forged head\nhickory handle", "555", "1", "1",
                           "1", "1", "-2147483648", "5", "2", "2147483647"}));
    const QList<QStringList> prices = Prices(item);
    ASSERT_EQ(prices.size(), 2);
    // The Retail row keeps its id, so it was updated and not deleted and inserted again.
    EXPECT_EQ(prices[0], QStringList({QString::number(retailRow), "1", "12"}));
    EXPECT_EQ(prices[1].mid(1), QStringList({QString::number(trade), "11"}));
    const QList<QStringList> values = Values(item);
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(values[0],
              QStringList({QString::number(colourRow), QString::number(colour), "green"}));
    // Size was not given in the record, so its stored value XL stays as it was.
    EXPECT_EQ(values[1], QStringList({QString::number(sizeRow), QString::number(size), "XL"}));
    EXPECT_EQ(values[2].mid(1), QStringList({QString::number(flag), "0"}));
    // No new item, the counter untouched, the other item as it was.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM item").toLong(), items);
    EXPECT_EQ(Counter(), counter);
    EXPECT_EQ(ItemRow(other), otherRow);
    EXPECT_EQ(Prices(other).size(), 1);
}

// A write refused anywhere in the save undoes every write before it.
TEST_F(ItemStore, AWriteRefusedAnywhereLeavesEverythingAsItWas) {
    const qint64 existing = Insert("INSERT INTO item (Number, Name, NoInStock) VALUES ('7', "
                                   "'Rake', 4)");
    Insert("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (?, 1, 3)", {existing});
    Insert("INSERT INTO ItemCustomFieldData (ItemID, ItemCustomFieldID, Data) VALUES (?, ?, 'x')",
           {existing, colour});
    const struct {
        const char* name;
        bool isNew;
        const char* trigger; // made for the case, or none
        std::function<void(ItemRecord&)> change;
        const char* error; // part of the message
    } cases[] = {
        // Refused before the first write, naming the box.
        {"new: bar code over its width", true, nullptr,
         [](ItemRecord& r) { r.barcode = QString(51, u'9'); },
         "The text in \"Barcode\" is 51 characters long; it can be at most 50."},
        {"new: counter refuses (after the item row)", true,
         "CREATE TRIGGER refuse BEFORE UPDATE ON nextitemno BEGIN SELECT RAISE(ABORT, "
         "'counter locked'); END",
         [](ItemRecord&) {}, "counter locked"},
        {"new: custom value over its width", true, nullptr,
         [this](ItemRecord& r) { r.customValues[colour] = QString(256, u'c'); },
         "The text in \"Colour\" is 256 characters long; it can be at most 255."},
        {"existing: new price row refused", false,
         "CREATE TRIGGER refuse BEFORE INSERT ON ItemPriceList BEGIN SELECT RAISE(ABORT, "
         "'no new prices'); END",
         [](ItemRecord&) {}, "no new prices"},
        {"existing: custom value update refused", false,
         "CREATE TRIGGER refuse BEFORE UPDATE ON ItemCustomFieldData BEGIN SELECT RAISE(ABORT, "
         "'values locked'); END",
         [](ItemRecord&) {}, "values locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The trigger is made before the snapshot is taken. Catalogue reads only table rows, so
        // the trigger is not part of it.
        if (c.trigger)
            DbConnection().Execute(QString::fromUtf8(c.trigger));
        const QList<QStringList> before = Catalogue();
        ItemRecord item = Hammer();
        item.id = c.isNew ? -1 : existing;
        c.change(item);
        try {
            SaveItem(item);
            // Reached only when no error was thrown.
            ADD_FAILURE() << "the save went through";
        } catch (const DbError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.error)))
                << error.message().toStdString();
        }
        EXPECT_FALSE(DbConnection().InTransaction());
        EXPECT_EQ(Catalogue(), before);
        // Every trigger is named refuse, so this one drop fits each case.
        if (c.trigger)
            DbConnection().Execute("DROP TRIGGER refuse");
    }
    // The same item saves once nothing refuses it.
    const qint64 items = Scalar("SELECT COUNT(*) FROM item").toLong();
    // With no trigger and no over-long text, the same record inserts, so each refusal above came
    // from its own case.
    SaveItem(Hammer());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM item").toLong(), items + 1);
}

TEST_F(ItemStore, ClashesNameEachValueAnotherItemHoldsInAnyCase) {
    const qint64 hammer =
        Insert("INSERT INTO item (Number, Name, Barcode) VALUES ('AB-1', 'Hammer', 'XYZ9')");
    // Saw has an empty number and barcode, so that the empty-text case meets stored empty values.
    Insert("INSERT INTO item (Number, Name, Barcode) VALUES ('', 'Saw', '')");
    // Only the id, number, barcode and name are set, since those are the fields a clash is looked
    // for in.
    const auto clashes = [](qint64 id, const char* number, const char* barcode, const char* name) {
        ItemRecord item;
        item.id = id;
        item.number = QString::fromUtf8(number);
        item.barcode = QString::fromUtf8(barcode);
        item.name = QString::fromUtf8(name);
        return FindItemClashes(item);
    };
    using C = ItemClash;
    const struct {
        const char* what;
        qint64 id;
        const char* number;
        const char* barcode;
        const char* name;
        QList<ItemClash> expected;
    } cases[] = {
        {"nothing in common", -1, "N-2", "123", "Mallet", {}},
        {"all three, other letters",
         -1,
         "ab-1",
         "xyz9",
         "HAMMER",
         {C::Number, C::Barcode, C::Name}},
        {"bar code only", -1, "N-2", "XYZ9", "Mallet", {C::Barcode}},
        {"empty texts never clash", -1, "", "", "", {}},
        {"its own row is not counted", hammer, "AB-1", "xyz9", "hammer", {}},
        {"another row counts when editing", hammer, "AB-1", "XYZ9", "saw", {C::Name}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The clashes are expected in the order Number, Barcode, Name.
        EXPECT_EQ(clashes(c.id, c.number, c.barcode, c.name), c.expected);
    }
}

TEST_F(ItemStore, ClashesAndBarCodeLookUpsIgnoreCaseInEveryAlphabetButNotAccents) {
    const qint64 greek =
        Insert("INSERT INTO item (Number, Name, Barcode) VALUES (?, ?, ?)",
               {QString::fromUtf8("ΑΒ-1"), QString::fromUtf8("Σοφία"), QString::fromUtf8("ÄÖ-77")});
    const qint64 cyrillic =
        Insert("INSERT INTO item (Number, Name, Barcode) VALUES (?, ?, ?)",
               {QString::fromUtf8("Я-2"), QString::fromUtf8("Щётка"), QString::fromUtf8("x-Ж")});
    using C = ItemClash;
    const struct {
        const char* number;
        const char* barcode;
        const char* name;
        QList<ItemClash> clashes;
        std::optional<qint64> byBarcode;
    } cases[] = {
        {"αβ-1", "äö-77", "ΣΟΦΊΑ", {C::Number, C::Barcode, C::Name}, greek},
        {"я-2", "X-ж", "щЁТКА", {C::Number, C::Barcode, C::Name}, cyrillic},
        {"AB-1", "AO-77", "Sofia", {}, std::nullopt}, // other letters, not other cases
        {"", "ÄÖ-7", "Щетка", {}, std::nullopt},      // ё is not е
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ItemRecord item;
        item.id = -1;
        item.number = QString::fromUtf8(c.number);
        item.barcode = QString::fromUtf8(c.barcode);
        item.name = QString::fromUtf8(c.name);
        EXPECT_EQ(FindItemClashes(item), c.clashes);
        // The barcode lookup gives the matching item's id, or no value when nothing matches.
        EXPECT_EQ(FindItemByBarcode(item.barcode), c.byBarcode);
    }
}

TEST_F(ItemStore, DeleteTakesTheItemsDependentRowsAndNoOneElses) {
    const qint64 group = Insert("INSERT INTO itemgroup (Name) VALUES ('Kit')");
    ItemRecord keepRecord = Hammer();
    const qint64 keep = SaveItem(keepRecord);
    ItemRecord goneRecord = Hammer();
    goneRecord.name = "Bolt";
    const qint64 gone = SaveItem(goneRecord);
    // The group's member rows are keep once and gone twice, so the delete must remove more than
    // one row for the same item.
    for (qint64 item : {keep, gone, gone}) // the gone item is a member twice
        Insert("INSERT INTO itemgroup_item (itemgroupid, ItemID) VALUES (?, ?)", {group, item});
    const QStringList keptRow = ItemRow(keep);
    const QList<QStringList> keptPrices = Prices(keep);
    const QList<QStringList> keptValues = Values(keep);
    const qint64 counter = Counter();

    DeleteItem(gone);

    EXPECT_TRUE(ItemRow(gone).isEmpty());
    EXPECT_TRUE(Prices(gone).isEmpty());
    EXPECT_TRUE(Values(gone).isEmpty());
    // Both of the gone item's membership rows are removed.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM itemgroup_item WHERE ItemID = ?", {gone}).toLong(), 0);
    EXPECT_EQ(ItemRow(keep), keptRow);
    EXPECT_EQ(Prices(keep), keptPrices);
    EXPECT_EQ(Values(keep), keptValues);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM itemgroup_item WHERE ItemID = ?", {keep}).toLong(), 1);
    // Deleting an item leaves the number counter untouched.
    EXPECT_EQ(Counter(), counter);
}

TEST_F(ItemStore, ARefusedDeleteLeavesTheItemWithEveryDependentRow) {
    const qint64 item = SaveItem(Hammer());
    // Group 1 is taken to be in the opened database.
    Insert("INSERT INTO itemgroup_item (itemgroupid, ItemID) VALUES (1, ?)", {item});
    // The item row itself refuses to go, after its dependent rows went.
    DbConnection().Execute("CREATE TRIGGER keep_items BEFORE DELETE ON item "
                           "BEGIN SELECT RAISE(ABORT, 'the disk is write-protected'); END");
    // The snapshot is taken after the trigger is made. Catalogue reads table rows only.
    const QList<QStringList> before = Catalogue();

    EXPECT_THROW(DeleteItem(item), DbError);

    EXPECT_FALSE(DbConnection().InTransaction());
    // The dependent rows that were deleted before the refusal are all back, so the delete runs as
    // a single transaction.
    EXPECT_EQ(Catalogue(), before);
}

TEST_F(ItemStore, TheInUseCountCountsTheItemsInvoiceLines) {
    const qint64 used = SaveItem(Hammer());
    const qint64 unused = SaveItem(Hammer());
    EXPECT_EQ(ItemInvoiceLineCount(used), 0);
    for (int n = 0; n < 2; ++n)
        Insert("INSERT INTO InvoiceLine (InvoiceID, ItemID, Quantity) VALUES (1, ?, 1)", {used});
    EXPECT_EQ(ItemInvoiceLineCount(used), 2);
    EXPECT_EQ(ItemInvoiceLineCount(unused), 0);
}

} // namespace
