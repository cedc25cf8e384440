// The item dialog's record work without a window: loading an item into plain
// values, saving it back unchanged byte for byte, a new item, and the saves
// that are refused or fail.

#include "DbFixture.h"

#include "catalogue/core/ItemEditor.h"
#include "shared/core/Globals.h"

#include <string>

namespace {

class ItemEditorTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
    }

    // Every stored value of the tables a save can touch, each as SQLite
    // quotes it, so that a type change (7 to '7', 12 to 12.0) shows too; one
    // line per row, so that a difference reads as text.
    std::string Stored() {
        QStringList lines;
        // The tables are taken in a fixed order so that two snapshots compare line for line.
        for (const char* table : {"item", "ItemPriceList", "ItemCustomFieldData", "nextitemno"}) {
            QStringList columns;
            for (const QStringList& column :
                 Rows(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table)))
                columns << QStringLiteral("quote(%1)").arg(column[0]);
            // Ordering by rowid keeps equal tables as equal text.
            for (const QStringList& row : Rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                                   .arg(columns.join(u','), table)))
                lines << QString::fromLatin1(table) + u':' + row.join(u'|');
        }
        return lines.join(u'\n').toStdString();
    }
    // Counts rows through the shared Scalar helper; `table` is pasted into the SQL text.
    qint64 Count(const char* table) {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLong();
    }
};

TEST_F(ItemEditorTest, AnItemLoadsIntoPlainValuesAndSavesBackUnchangedToTheByte) {
    // The Retail price list with id 1 is already in the database, so Trade becomes the second
    // price box.
    const qint64 trade = Insert("INSERT INTO PriceList (name) VALUES ('Trade')");
    const qint64 tools = Insert("INSERT INTO category (name) VALUES ('Tools')");
    const qint64 saws =
        Insert("INSERT INTO subcategory (name, categoryid) VALUES ('Saws', ?)", {tools});
    const qint64 annex = Insert("INSERT INTO warehouse (name) VALUES ('Annex')");
    const qint64 shelf =
        Insert("INSERT INTO location (name, warehouseid) VALUES ('Shelf B', ?)", {annex});
    const qint64 acme = Insert("INSERT INTO vendor (BusinessName) VALUES ('Acme')");
    const qint64 gst = Insert("INSERT INTO taxrate (name, percentage) VALUES ('GST', 10)");
    // The custom fields are inserted in the pos order 2, 1, 3. The expected list is Size, Flag,
    // Note, which is the pos order and not the id order.
    const qint64 flag =
        Insert("INSERT INTO ItemCustomField (name, type, pos) VALUES ('Flag', 'CheckBox', 2)");
    const qint64 size =
        Insert("INSERT INTO ItemCustomField (name, type, pos) VALUES ('Size', 'ComboBox', 1)");
    // The options are inserted as S then L, and the load is expected to list them as L then S.
    Insert("INSERT INTO itemCustomFieldOption (itemCustomFieldID, option) VALUES (?, 'S')", {size});
    Insert("INSERT INTO itemCustomFieldOption (itemCustomFieldID, option) VALUES (?, 'L')", {size});
    const qint64 note =
        Insert("INSERT INTO ItemCustomField (name, type, pos) VALUES ('Note', 'text', 3)");
    // The barcode has leading zeros and the description has a line break. Both must load and save
    // back exactly.
    const qint64 item = Insert(
        "INSERT INTO item (Number, Name, Description, Barcode, LocationID, SubCategoryID, "
        "VendorID, TaxRateID, NoInStock, ReorderLevel, MinStockLevel, WarrantyReturns) VALUES "
        "('H-7', 'Saw', 'Fine\nteeth', '0042', ?, ?, ?, ?, -5, 3, 2, 1)",
        {shelf, saws, acme, gst});
    // Four decimals: the box shows two, a save of the unchanged box keeps all four.
    Insert("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (?, 1, 12.3456)", {item});
    // The Trade price is the integer 7. Stored() quotes each value, so a write of 7.0 would show
    // up as a change.
    Insert("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (?, ?, 7)",
           {item, trade});
    Insert("INSERT INTO ItemCustomFieldData (ItemID, ItemCustomFieldID, Data) VALUES (?, ?, 'L')",
           {item, size});
    Insert("INSERT INTO ItemCustomFieldData (ItemID, ItemCustomFieldID, Data) VALUES (?, ?, '1')",
           {item, flag});
    // Note has no stored value: nothing is loaded for it, and nothing saved.
    const std::string before = Stored();

    ItemEditor editor(item);
    const ItemView view = editor.Load();

    const ItemChoices& choices = view.choices;
    // There is one price box for each price list, Retail (id 1) first.
    EXPECT_EQ(choices.priceBoxes, QList<PriceBox>({{1, "Retail"}, {trade, "Trade"}}));
    EXPECT_EQ(choices.categories, QList<PickRow>({{tools, "Tools"}}));
    EXPECT_EQ(choices.vendors, QList<PickRow>({{acme, "Acme"}}));
    EXPECT_EQ(choices.taxRates, QList<PickRow>({{gst, "GST"}}));
    // The check uses contains rather than equality because the database already holds other
    // warehouses.
    EXPECT_TRUE(choices.warehouses.contains(PickRow{annex, "Annex"}));
    EXPECT_EQ(choices.customFields,
              QList<CustomField>({{size, "Size", CustomFieldKind::ComboBox, {"L", "S"}},
                                  {flag, "Flag", CustomFieldKind::CheckBox, {}},
                                  {note, "Note", CustomFieldKind::TextBox, {}}}));
    // These lookups are static and take the parent id that the dialog has picked.
    EXPECT_EQ(ItemEditor::SubCategories(tools), QList<PickRow>({{saws, "Saws"}}));
    EXPECT_EQ(ItemEditor::Locations(annex), QList<PickRow>({{shelf, "Shelf B"}}));

    // ASSERT stops here so that the entry of an item that was not found is never read.
    ASSERT_TRUE(view.found);
    const ItemEntry& entry = view.entry;
    EXPECT_EQ(
        QStringList({entry.number, entry.name, entry.description, entry.barcode, entry.noInStock,
                     entry.reorderLevel, entry.minStockLevel, entry.warrantyReturns}),
        QStringList({"H-7", "Saw", "Fine\nteeth", "0042", "-5", "3", "2", "1"}));
    // The prices are shown to two decimals: 12.3456 rounds to $12.35, and 7 shows as $7.00.
    EXPECT_EQ(entry.prices, QStringList({"$12.35", "$7.00"}));
    // Note has no stored row, so it has no key here, which is different from an empty value.
    EXPECT_EQ(entry.customValues, (QHash<qint64, QString>{{size, "L"}, {flag, "1"}}));
    // The category and warehouse picks come from the item's subcategory and location rows, since
    // the item row holds no column for either.
    EXPECT_EQ(view.picks.categoryId, tools);
    EXPECT_EQ(view.picks.subCategoryId, saws);
    EXPECT_EQ(view.picks.vendorId, acme);
    EXPECT_EQ(view.picks.taxRateId, gst);
    EXPECT_EQ(view.picks.locationId, shelf);
    EXPECT_EQ(view.picks.warehouseId, annex);

    // The dialog hands back what it showed, with the pickers where they stood.
    ItemEntry unchanged = entry;
    // The entry carries no picks of its own, so the ids the view offered are copied in, as the
    // dialog would.
    unchanged.locationId = shelf;
    unchanged.subCategoryId = saws;
    unchanged.vendorId = acme;
    unchanged.taxRateId = gst;
    // Clashes must skip the item's own row, or every item would clash with its own number, name
    // and barcode.
    EXPECT_TRUE(editor.Clashes(unchanged).isEmpty()) << "its own row is no clash";
    // The fallbacks run before Save, as in the dialog. With every field filled they change
    // nothing.
    ItemEditor::ApplyFallbacks(unchanged);
    // No value means the save succeeded; a failure returns its message.
    EXPECT_EQ(editor.Save(unchanged), std::nullopt);
    EXPECT_EQ(editor.ItemId(), item);
    // Even though the box showed $12.35, the stored 12.3456 is kept, 7 stays an integer and '0042'
    // stays as stored.
    EXPECT_EQ(Stored(), before);

    // A price typed anew is read as typed.
    ItemEditor again(item);
    // A fresh editor is loaded before saving, just as the dialog loads before its first save.
    again.Load();
    // Text typed anew is parsed as typed: 12.3 gives the raw value 123000, four decimals scaled by
    // 10000.
    unchanged.prices[0] = "12.3";
    EXPECT_EQ(again.Save(unchanged), std::nullopt);
    EXPECT_EQ(Scalar("SELECT Price FROM ItemPriceList WHERE ItemID = ? AND PriceListID = 1", {item})
                  .toCurrency(),
              Currency::fromRaw(123000));
}

TEST_F(ItemEditorTest, ANewItemGetsTheNextNumberAndIsInsertedOnceThenUpdated) {
    // The delivered database: one price list, no custom fields.
    DbConnection().Execute("UPDATE nextitemno SET itemnumber = 41");
    const qint64 items = Count("item");

    // The id -1 marks a new item.
    ItemEditor editor(-1);
    EXPECT_TRUE(editor.IsNew());
    const ItemView view = editor.Load();
    EXPECT_FALSE(view.found);
    // Load offers the counter's value as the number. The counter reads 42 after the first save and
    // is still 42 after the second.
    EXPECT_EQ(view.entry.number, "41");
    // The delivered database has only the Retail list, so there is one price box, at zero.
    EXPECT_EQ(view.entry.prices, QStringList({"$0.00"}));

    ItemEntry typed = view.entry;
    ItemEditor::ApplyFallbacks(typed);
    // An empty name becomes "No Name" and empty counts become "0", so that numbers can be parsed
    // from them.
    EXPECT_EQ(typed.name, "No Name");
    EXPECT_EQ(QStringList({typed.noInStock, typed.reorderLevel, typed.minStockLevel,
                           typed.warrantyReturns}),
              QStringList({"0", "0", "0", "0"}));
    EXPECT_EQ(editor.Save(typed), std::nullopt);
    // After the insert, the editor holds the new row's id, and later saves update that row.
    const qint64 id = editor.ItemId();
    EXPECT_EQ(id, Scalar("SELECT MAX(id) FROM item").toLong());
    EXPECT_EQ(Count("item"), items + 1);
    EXPECT_EQ(Scalar("SELECT itemnumber FROM nextitemno").toLong(), 42);

    // A second save of the same editor changes that item, it adds none.
    typed.name = "Renamed";
    EXPECT_EQ(editor.Save(typed), std::nullopt);
    EXPECT_EQ(editor.ItemId(), id);
    EXPECT_EQ(Count("item"), items + 1);
    // The counter is not raised again, because the editor is no longer new.
    EXPECT_EQ(Scalar("SELECT itemnumber FROM nextitemno").toLong(), 42);
    EXPECT_EQ(Scalar("SELECT Name FROM item WHERE id = ?", {id}).toString(), "Renamed");
}

TEST_F(ItemEditorTest, ARefusedOrFailedSaveWritesNothingAndKeepsTheItemNew) {
    Insert("INSERT INTO PriceList (name) VALUES ('Trade')");
    const struct {
        const char* name;
        void (*change)(ItemEntry&);
        const char* trigger; // run before the save, dropped after it
        QString message;
    } cases[] = {
        {"a count beyond the column", [](ItemEntry& e) { e.reorderLevel = "2147483648"; }, nullptr,
         "Reorder Level is out of range. Enter a whole number from -2147483648 to 2147483647."},
        {"a price beyond the currency", [](ItemEntry& e) { e.prices[1] = "1e300"; }, nullptr,
         "The Trade price is out of range. Enter an amount such as $1,234.50."},
        {"a failing write", [](ItemEntry&) {},
         "CREATE TRIGGER refuse_price BEFORE INSERT ON ItemPriceList "
         "BEGIN SELECT RAISE(ABORT, 'the price table is locked'); END",
         "The item could not be saved, so nothing was changed. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Stored();
        // A new editor for each case, so that no earlier case leaves an id behind.
        ItemEditor editor(-1);
        ItemEntry typed = editor.Load().entry;
        typed.name = "Chisel";
        ItemEditor::ApplyFallbacks(typed);
        c.change(typed);
        if (c.trigger)
            DbConnection().Execute(QString::fromUtf8(c.trigger));
        const std::optional<QString> failure = editor.Save(typed);
        // The trigger is dropped right after the save, so it cannot refuse the writes of later
        // cases.
        if (c.trigger)
            DbConnection().Execute("DROP TRIGGER refuse_price");
        ASSERT_TRUE(failure.has_value());
        EXPECT_TRUE(failure->startsWith(c.message)) << failure->toStdString();
        // The id stays -1, so a retried save inserts again rather than updating a row that was
        // rolled back.
        EXPECT_EQ(editor.ItemId(), -1);
        EXPECT_EQ(Stored(), before);
        // No transaction may be left open after a failure.
        EXPECT_FALSE(DbConnection().InTransaction());
    }
}

} // namespace
