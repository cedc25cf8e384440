// The item import over a parsed table and a mapping, without any window.

#include "DbFixture.h"

#include "exchange/core/CsvReader.h"
#include "exchange/core/ItemImport.h"
#include "platform/core/LocaleProfile.h"
#include "shared/core/Globals.h"

namespace {

// A spreadsheet's export: byte-order mark, CR LF, a quoted name with a comma
// and doubled quotes, a description over two lines, accented names, a blank
// line and a trailing one, an ignored "Notes" column.
const QByteArray kExport =
    "\xEF\xBB\xBF"
    "Code,Name,Description,Place,Supplier,Tax,Stock,Notes,Retail Price,Trade Price\r\n"
    "B-100,\"Bolt, 5\"\" hex\",\"Zinc plated\r\nbox of 50\",Aisle 1,Acme Tools,GST,12,fragile,4.50,"
    "3.25\r\n"
    "\r\n"
    "C-200,Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
    "e,,Aisle 1,ACME TOOLS,,7.5,,2,\r\n"
    "D-300,Caf\xC3\xA9 Ol\xC3\xA9,Ground,Back room,Fournisseur \xC3\x89lite,GST,,x,,1.10\r\n"
    "\r\n";

class ItemImport : public DbFixture {
protected:
    // Besides opening the database, SetUp adds a Trade price list, an "aisle 1" location in
    // warehouse 1 and a GST tax rate at 10, and keeps their ids for the expectations.
    void SetUp() override {
        DbFixture::SetUp();
        OpenDatabase();
        trade = Insert("INSERT INTO PriceList (name) VALUES ('Trade')");
        aisle1 = Insert("INSERT INTO location (name, warehouseid) VALUES ('aisle 1', 1)");
        gst = Insert("INSERT INTO taxrate (name, percentage) VALUES ('GST', 10)");
    }
    // The fields with each named field mapped to a column; the rest ignored.
    QList<ImportField> Mapped(const QList<std::pair<QString, qint16>>& columns) {
        // BuildImportFields starts every Column at -1 (see the next test), so any field not named
        // here stays unmapped.
        QList<ImportField> fields = BuildImportFields();
        for (const auto& [fieldName, column] : columns) {
            auto field = std::find_if(fields.begin(), fields.end(), [&](const ImportField& f) {
                return f.FieldName == fieldName;
            });
            // A misspelled field name fails the test instead of silently mapping nothing.
            EXPECT_NE(field, fields.end()) << qPrintable(fieldName);
            if (field != fields.end())
                field->Column = column;
        }
        return fields;
    }
    // The argument is pasted into the SQL, so callers can add a WHERE clause after the table name,
    // as one test does.
    long Count(const QString& table) { return Scalar("SELECT COUNT(*) FROM " + table).toLong(); }
    qint64 trade = 0;
    qint64 aisle1 = 0;
    qint64 gst = 0;
};

// The first 12 fields are the item's own. Bulk is inserted after Trade but listed first, so the
// price-list fields are ordered by name, not by id.
TEST_F(ItemImport, FieldsAreTheItemsThenOnePerPriceListByName) {
    Insert("INSERT INTO PriceList (name) VALUES ('Bulk')");
    const QList<ImportField> fields = BuildImportFields();
    ASSERT_EQ(fields.size(), 15);
    EXPECT_EQ(fields[0].DisplayName, "Item Name");
    EXPECT_EQ(fields[11].DisplayName, "Warranty Returns");
    QStringList lists;
    for (qsizetype i = 12; i < fields.size(); ++i) {
        lists << fields[i].FieldName;
        EXPECT_EQ(fields[i].Kind, ImportFieldKind::Price);
    }
    // Field names are "PriceList." plus the list's name; Retail is already in the database before
    // SetUp.
    EXPECT_EQ(lists, (QStringList{"PriceList.Bulk", "PriceList.Retail", "PriceList.Trade"}));
    for (const ImportField& field : fields)
        EXPECT_EQ(field.Column, -1);
}

TEST_F(ItemImport, ASpreadsheetExportBecomesItemsWithTheirPricesAndNames) {
    // The blank lines give no rows, and the quoted two-line description stays one cell, so three
    // records remain.
    const CsvTable table = ParseCsv(DecodeCsvBytes(kExport), {u'"', true});
    ASSERT_EQ(table.rowCount(), 3);
    const QList<ImportField> fields = Mapped({{"Number", 0},
                                              {"Name", 1},
                                              {"Description", 2},
                                              {"LocationID", 3},
                                              {"VendorID", 4},
                                              {"TaxRateID", 5},
                                              {"NoInStock", 6},
                                              {"PriceList.Retail", 8},
                                              {"PriceList.Trade", 9}});
    // The counter is read before the import so the last check can show it is unchanged.
    const QList<QStringList> counter = Rows("SELECT itemnumber FROM nextitemno");
    const ImportOutcome outcome = ImportItems(table, fields);
    ASSERT_TRUE(outcome.ok) << qPrintable(outcome.description);
    EXPECT_EQ(outcome.imported, 3);

    // One vendor for both spellings of Acme, the accented one as written;
    // "Aisle 1" found whatever its case; "Back room" added to the default warehouse.
    const QList<QStringList> vendors =
        Rows("SELECT id, BusinessName, ContactName, Notes, Fax FROM vendor WHERE id > 1 "
             "ORDER BY id");
    // id > 1 skips the vendor that already exists. "ACME TOOLS" matched "Acme Tools" without
    // regard to case, and the added vendor's other text columns are empty.
    ASSERT_EQ(vendors.size(), 2);
    EXPECT_EQ(vendors[0].mid(1), (QStringList{"Acme Tools", "", "", ""}));
    EXPECT_EQ(vendors[1][1], QString::fromUtf8("Fournisseur Élite"));
    const QList<QStringList> locations =
        Rows("SELECT id, name, warehouseid FROM location WHERE id > ? ORDER BY id", {aisle1});
    ASSERT_EQ(locations.size(), 1);
    EXPECT_EQ(locations[0].mid(1), (QStringList{"Back room", "1"}));

    // The ids the import chose are read back so the item rows can be compared whole.
    const QString acme = vendors[0][0], elite = vendors[1][0], back = locations[0][0];
    const QString one = QString::number(aisle1), tax = QString::number(gst);
    // Unmapped Barcode is empty and SubCategoryID takes 1. C-200's empty tax cell also gives 1,
    // and its stock of 7.5 is stored as 8. D-300's empty stock is 0, and the Notes column is never
    // read.
    EXPECT_EQ(
        Rows("SELECT Number, Name, Description, Barcode, LocationID, SubCategoryID, "
             "VendorID, TaxRateID, NoInStock, ReorderLevel FROM item ORDER BY id"),
        (QList<QStringList>{
            {"B-100", "Bolt, 5\" hex", "Zinc plated\r\nbox of 50", "", one, "1", acme, tax, "12",
             "0"},
            {"C-200", QString::fromUtf8("Crème brûlée"), "", "", one, "1", acme, "1", "8", "0"},
            {"D-300", QString::fromUtf8("Café Olé"), "Ground", "", back, "1", elite, tax, "0", "0"},
        }));
    // Exactly one price per item and list; an empty cell is 0.
    EXPECT_EQ(Rows("SELECT i.Number, p.PriceListID, p.Price FROM ItemPriceList p "
                   "JOIN item i ON i.id = p.ItemID ORDER BY i.id, p.PriceListID"),
              (QList<QStringList>{{"B-100", "1", "4.5"},
                                  {"B-100", QString::number(trade), "3.25"},
                                  {"C-200", "1", "2"},
                                  {"C-200", QString::number(trade), "0"},
                                  {"D-300", "1", "0"},
                                  {"D-300", QString::number(trade), "1.1"}}));
    // The import leaves the item-number counter alone.
    EXPECT_EQ(Rows("SELECT itemnumber FROM nextitemno"), counter);
}

// Matching ignores case outside ASCII as well (Latin, Greek, Cyrillic). The unaccented "Epicerie
// Lyon" and "ΦΠΆ" with its accent are different names and are added as new rows.
TEST_F(ItemImport, NamesAreFoundInEitherCaseInEveryAlphabetButAccentsCount) {
    const qint64 lyon = Insert("INSERT INTO vendor (BusinessName) VALUES (?)",
                               {QString::fromUtf8("Épicerie Lyon")});
    const qint64 fpa =
        Insert("INSERT INTO taxrate (name, percentage) VALUES (?, 24)", {QString::fromUtf8("ΦΠΑ")});
    const qint64 store = Insert("INSERT INTO location (name, warehouseid) VALUES (?, 1)",
                                {QString::fromUtf8("Склад")});
    const CsvTable table = ParseCsv(QString::fromUtf8("a,épicerie lyon,φπα,СКЛАД\n"
                                                      "b,ÉPICERIE LYON,Φπα,склад\n"
                                                      "c,Epicerie Lyon,ΦΠΆ,Sklad\n"),
                                    {QChar(), false});
    const ImportOutcome outcome = ImportItems(
        table, Mapped({{"Name", 0}, {"VendorID", 1}, {"TaxRateID", 2}, {"LocationID", 3}}));
    ASSERT_TRUE(outcome.ok) << qPrintable(outcome.description);
    const QList<QStringList> items =
        Rows("SELECT Name, VendorID, TaxRateID, LocationID FROM item ORDER BY id");
    ASSERT_EQ(items.size(), 3);
    const QStringList found = {QString::number(lyon), QString::number(fpa), QString::number(store)};
    EXPECT_EQ(items[0].mid(1), found);
    EXPECT_EQ(items[1].mid(1), found);
    // Without the accents these are other names, added as written.
    EXPECT_EQ(Rows("SELECT BusinessName FROM vendor WHERE id = ?", {items[2][1]}),
              (QList<QStringList>{{"Epicerie Lyon"}}));
    EXPECT_EQ(Rows("SELECT name FROM taxrate WHERE id = ?", {items[2][2]}),
              (QList<QStringList>{{QString::fromUtf8("ΦΠΆ")}}));
    EXPECT_EQ(Rows("SELECT name FROM location WHERE id = ?", {items[2][3]}),
              (QList<QStringList>{{"Sklad"}}));
    // The pattern leaves out the accented first letter, so it counts both the existing vendor and
    // the unaccented one the import added.
    EXPECT_EQ(Count("vendor WHERE BusinessName LIKE '%picerie%'"), 2);
}

TEST_F(ItemImport, UnmappedAndEmptyCellsLeaveTheDefaults) {
    // Column 0 is empty, column 1 is empty and column 2 is unmapped.
    const CsvTable table = ParseCsv(",,x\r\n", {QChar(), false});
    const ImportOutcome outcome = ImportItems(table, Mapped({{"Name", 0}, {"NoInStock", 1}}));
    ASSERT_TRUE(outcome.ok);
    // An empty name cell becomes "No Name", empty stock is 0, and every id takes its default of 1.
    EXPECT_EQ(Rows("SELECT Name, LocationID, SubCategoryID, VendorID, TaxRateID, NoInStock FROM "
                   "item"),
              (QList<QStringList>{{"No Name", "1", "1", "1", "1", "0"}}));
    // Even with no price column mapped, each list gets one price row of 0.
    EXPECT_EQ(Rows("SELECT PriceListID, Price FROM ItemPriceList ORDER BY PriceListID"),
              (QList<QStringList>{{"1", "0"}, {QString::number(trade), "0"}}));
}

// Stock rounds half to even (12.5 gives 12, 13.5 gives 14, -2.5 gives -2), and anything past the
// half rounds up (12.50001 gives 13). Stock fails above 2147483647, where a price still fits.
// Currency signs, and parentheses for a negative, are accepted in the locale's own style only.
TEST_F(ItemImport, NumbersAreReadAsTheUserTypesThemInTheirLocale) {
    const LocaleProfile us = LocaleProfile::EnglishUS();
    const LocaleProfile de = LocaleProfile::GermanGermany();
    struct Case {
        const LocaleProfile* locale;
        QString cell;
        QString stock; // empty: the row fails
        QString price;
    } cases[] = {
        {&us, "12345", "12345", "12345"},
        {&us, "12.5", "12", "12.5"},
        {&us, "13.5", "14", "13.5"},
        {&us, "-2.5", "-2", "-2.5"},
        {&us, "12.50001", "13", "12.5"},
        {&us, ".75", "1", "0.75"},
        {&us, "+3", "3", "3"},
        {&us, "2147483647", "2147483647", "2147483647"},
        {&us, "2147483648", "", "2147483648"},
        {&us, "1e20", "", ""},
        {&us, "1,234", "1234", "1234"},
        {&us, "1,234.50", "1234", "1234.5"},
        {&us, "$5.00", "5", "5"},
        {&us, "($1,000.25)", "-1000", "-1000.25"},
        {&us, "1e3", "1000", "1000"},
        {&us, "5,00 \u20AC", "", ""},
        {&us, "abc", "", ""},
        {&us, "12abc", "", ""},
        {&us, "-", "", ""},
        // A group separator stands only between groups of three digits.
        {&us, "2,5", "", ""},
        {&us, "12,50", "", ""},
        {&us, "1,5", "", ""},
        {&us, "1.234,50", "", ""},
        {&us, "1,2345", "", ""},
        {&us, "1,234,567", "1234567", "1234567"},
        {&de, "12.50", "", ""},
        {&de, "2.5", "", ""},
        {&de, "1.5", "", ""},
        {&de, "1,234.50", "", ""},
        {&de, "12.345", "12345", "12345"},
        {&de, "1.234", "1234", "1234"},
        {&de, "1.234,50", "1234", "1234.5"},
        {&de, "5,00 \u20AC", "5", "5"},
        {&de, "2,5", "2", "2.5"},
        {&de, "3,5", "4", "3.5"},
        {&de, "$5", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.locale == &de ? "de " : "us ") + c.cell.toStdString());
        SetCurrentLocale(*c.locale);
        // The cell is quoted so a comma stays inside column 1; column 0 ("x") is unmapped.
        const CsvTable table = ParseCsv("x,\"" + c.cell + "\"", {u'"', false});
        // Both tables are cleared before each import so the checks see only that import's rows.
        DbConnection().Execute("DELETE FROM ItemPriceList");
        DbConnection().Execute("DELETE FROM item");
        const ImportOutcome stock = ImportItems(table, Mapped({{"NoInStock", 1}}));
        if (c.stock.isEmpty()) {
            EXPECT_FALSE(stock.ok);
            // Records count from 1, so the only row is record 1. A failing row writes no item.
            EXPECT_EQ(stock.record, 1);
            EXPECT_TRUE(stock.description.startsWith("Number in Stock: "))
                << qPrintable(stock.description);
            EXPECT_EQ(Count("item"), 0);
        } else {
            EXPECT_TRUE(stock.ok) << qPrintable(stock.description);
            EXPECT_EQ(Rows("SELECT NoInStock FROM item"), QList<QStringList>{{c.stock}});
        }
        DbConnection().Execute("DELETE FROM ItemPriceList");
        DbConnection().Execute("DELETE FROM item");
        const ImportOutcome price = ImportItems(table, Mapped({{"PriceList.Trade", 1}}));
        SetCurrentLocale(us); // the stored price read back as this test writes it
        if (c.price.isEmpty()) {
            EXPECT_FALSE(price.ok);
            EXPECT_TRUE(price.description.startsWith("Trade: ")) << qPrintable(price.description);
            EXPECT_EQ(Count("item"), 0);
        } else {
            EXPECT_TRUE(price.ok) << qPrintable(price.description);
            EXPECT_EQ(Rows("SELECT Price FROM ItemPriceList WHERE PriceListID = ?", {trade}),
                      QList<QStringList>{{c.price}});
        }
    }
    SetCurrentLocale(us);
    // "Not a number" quotes the cell, while "out of range" shows it bare.
    EXPECT_EQ(
        ImportItems(ParseCsv("abc", {QChar(), false}), Mapped({{"NoInStock", 0}})).description,
        "Number in Stock: \"abc\" is not a number.");
    EXPECT_EQ(ImportItems(ParseCsv("1e20", {QChar(), false}), Mapped({{"PriceList.Trade", 0}}))
                  .description,
              "Trade: 1e20 is out of range.");
    // Digits with their separators misplaced: how the user's locale writes a number.
    SetCurrentLocale(de);
    // In the German locale the message names that locale's separators and gives an example written
    // its way.
    EXPECT_EQ(ImportItems(ParseCsv("12.50", {QChar(), false}), Mapped({{"PriceList.Trade", 0}}))
                  .description,
              "Trade: \"12.50\" is not a number. Write the decimal separator as \",\" and the "
              "thousands separator \".\" only between groups of three digits, as in 1.234,50.");
    SetCurrentLocale(us);
}

TEST_F(ItemImport, AFailingRowRollsEverythingBackAndIsNamed) {
    struct Case {
        const char* name;
        QString badRow; // the third row; columns name, vendor, stock, location
        QString description;
    } cases[] = {
        {"not a number", "Washer,Nuts Inc,lots,Shed", "Number in Stock: \"lots\" is not a number."},
        {"location name too long", "Washer,Nuts Inc,1," + QString(256, u'L'),
         "The text in \"Item Location\" is 256 characters long; it can be at most 255."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows 1 and 2 add items, a "Shed" location and a new vendor before row 3 fails; row 4 is
        // never reached.
        const QString text = "Nail,Nuts Inc,5,Shed\r\nScrew,New Vendor,6,Shed\r\n" + c.badRow +
                             "\r\nPin,Other,7,Shed\r\n";
        const ImportOutcome outcome = ImportItems(
            ParseCsv(text, {QChar(), false}),
            Mapped({{"Name", 0}, {"VendorID", 1}, {"NoInStock", 2}, {"LocationID", 3}}));
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.record, 3);
        EXPECT_TRUE(outcome.description.contains(c.description)) << qPrintable(outcome.description);
        // The failure message puts the record number first, then CR LF, then the description.
        EXPECT_EQ(ImportFailureMessage(outcome),
                  "Error occured when importing record 3\r\n" + outcome.description);
        // Nothing of rows 1 to 3 stays: no items, prices, vendors or locations.
        EXPECT_EQ(Count("item"), 0);
        EXPECT_EQ(Count("ItemPriceList"), 0);
        EXPECT_EQ(Count("vendor"), 1);
        EXPECT_EQ(Count("location"), 2);
        EXPECT_FALSE(DbConnection().InTransaction());
    }
}

// A name is looked up, or added, in a table whose names take at most 255
// characters (counted as characters, not as UTF-16 units): a longer one fails
// its row with the words every window uses for a text too long, naming the
// field, and nothing of the import is written.
TEST_F(ItemImport, ANameLongerThanItsTableTakesFailsItsRowNamingTheField) {
    const struct {
        const char* fieldName;
        const char* shown;
        const char* table;
    } fields[] = {
        {"LocationID", "Item Location", "location"},
        {"SubCategoryID", "Item Sub-Category", "SubCategory"},
        {"VendorID", "Item Vendor", "vendor"},
        {"TaxRateID", "Item Tax Rate", "TaxRate"},
    };
    // 254 letters plus one emoji make 255 characters but 256 UTF-16 units. The limit counts
    // characters, so this fits, and one more "n" makes 256 characters.
    const QString longest = QString(254, u'n') + QString::fromUtf8("😀"); // 255 characters
    for (const auto& f : fields) {
        SCOPED_TRACE(f.fieldName);
        const QString table = QString::fromLatin1(f.table);
        const long names = Count(table);
        const QList<ImportField> mapped = Mapped({{"Name", 0}, {f.fieldName, 1}});

        // Row 2 fails, and row 1's "Shed" must not remain in the table either.
        const ImportOutcome outcome = ImportItems(
            ParseCsv("Nail,Shed\r\nScrew," + longest + "n\r\n", {QChar(), false}), mapped);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.record, 2);
        EXPECT_EQ(outcome.description, QStringLiteral("The text in \"%1\" is 256 characters long; "
                                                      "it can be at most 255.")
                                           .arg(QString::fromLatin1(f.shown)));
        EXPECT_EQ(Count("item"), 0);
        EXPECT_EQ(Count(table), names);
        EXPECT_FALSE(DbConnection().InTransaction());

        // Exactly 255 characters is accepted and adds one name.
        const ImportOutcome fits =
            ImportItems(ParseCsv("Nail," + longest + "\r\n", {QChar(), false}), mapped);
        EXPECT_TRUE(fits.ok) << qPrintable(fits.description);
        EXPECT_EQ(Count(table), names + 1);
        // Only items are cleared; the name just added stays, and the next field uses a different
        // table.
        DbConnection().Execute("DELETE FROM item");
    }
}

TEST_F(ItemImport, NamesAndTextsReachTheDatabaseAsTheyStand) {
    const QString hostile = "O'Brien'); DROP TABLE item; --";
    const QString longName(300, u'n');
    const QString longCode = QString(49, u'7') + QString::fromUtf8("😀"); // 51 UTF-16 units
    // Inside the apostrophe qualifier every apostrophe is doubled, so the cell reads back as
    // hostile exactly.
    const QString quoted = "'" + QString(hostile).replace("'", "''") + "'";
    const QString text =
        quoted + "," + longName + "," + longCode + "," + quoted +
        "\n'o''brien''); drop table item; --',x,y,'O''BRIEN''); DROP TABLE ITEM; --'\n";
    // Row 2 repeats the same names in other cases, and they match the rows row 1 added. Column 0
    // feeds two fields and column 3 feeds two others.
    const ImportOutcome outcome =
        ImportItems(ParseCsv(text, {u'\'', false}), Mapped({{"LocationID", 0},
                                                            {"Name", 1},
                                                            {"Barcode", 2},
                                                            {"SubCategoryID", 3},
                                                            {"VendorID", 0},
                                                            {"TaxRateID", 3}}));
    ASSERT_TRUE(outcome.ok) << qPrintable(outcome.description);
    // The same column feeds several fields; one row per name however it is cased.
    for (const char* sql :
         {"SELECT name FROM location WHERE id > 2", "SELECT name FROM subcategory WHERE id > 1",
          "SELECT BusinessName FROM vendor WHERE id > 1", "SELECT name FROM taxrate WHERE id > 2"})
        EXPECT_EQ(Rows(sql), QList<QStringList>{{hostile}}) << sql;
    const QList<QStringList> items = Rows("SELECT Name, Barcode FROM item ORDER BY id");
    ASSERT_EQ(items.size(), 2);
    // An item name over the limit is cut to 255 instead of failing its row, unlike the looked-up
    // names.
    EXPECT_EQ(items[0][0], longName.left(255));
    // The code is cut below its 51 units, and the surrogate pair is dropped whole, leaving only
    // the 49 sevens.
    EXPECT_EQ(items[0][1], QString(49, u'7')); // the emoji is not cut in half
}

} // namespace
