// The database file shipped beside the program: its tables, the rows the program relies on and
// never inserts, and the way its columns store, compare and refuse values.

#include <QByteArray>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace {

// Checks the SQLite file shipped with the program against what the program expects of it: which
// tables exist, how their columns are typed and collated, which rows are already present, and
// which values the file's constraints accept or refuse. Each test gets a fresh private copy from
// the fixture, so inserts and deletes in one test never show up in another. The tests read and
// write through three helpers. exec runs statements and reports the extended result code, scalar
// reads a single value as text, and columnNames lists a statement's result columns. kTables is the
// list the schema tests iterate, spelled with the exact case the program uses.
const char* const kTables[] = {
    "item",
    "ItemPriceList",
    "nextitemno",
    "ItemCustomFieldData",
    "ItemCustomField",
    "itemCustomFieldOption",
    "vendor",
    "itemgroup",
    "itemgroup_item",
    "PriceList",
    "taxrate",
    "settings",
    "warehouse",
    "location",
    "category",
    "subcategory",
    "customer",
    "invoice",
    "NextInvoiceNo",
    "InvoiceLine",
    "Booking",
    "BookingSlip",
    "Slip",
};

// Works on a private copy so that writes never reach the shipped file.
class DeliveredDatabaseTest : public ::testing::Test {
protected:
    // Fails early if the shipped file is missing, so no later test runs against an empty or absent
    // database.
    void SetUp() override {
        ASSERT_TRUE(QFile::exists(DELIVERED_DB)) << DELIVERED_DB;
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("db.mdb");
        ASSERT_TRUE(QFile::copy(DELIVERED_DB, path_));
        // The copy may keep the shipped file's read-only mode, which would make the read-write
        // open below fail; owner read and write are set first.
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
        // The open uses SQLITE_OPEN_READWRITE without SQLITE_OPEN_CREATE, so a missing copy makes
        // the open fail instead of silently creating an empty database.
        ASSERT_EQ(sqlite3_open_v2(path_.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
    }
    // sqlite3_close accepts a null handle, so this is harmless when SetUp failed before the open.
    void TearDown() override { sqlite3_close(db_); }

    // Runs one statement; returns the SQLite result code (extended) and keeps the message.
    int exec(const QString& sql) {
        // sqlite3_exec sets err only on failure; freeing a null pointer is a no-op.
        char* err = nullptr;
        const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
        lastError_ = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        // The plain code only says SQLITE_CONSTRAINT, and the tests need the extended code to tell
        // a CHECK failure from a UNIQUE failure.
        return rc == SQLITE_OK ? rc : sqlite3_extended_errcode(db_);
    }

    // The first column of the first row as text, "NULL" for Null, "<no row>" when empty.
    std::string scalar(const QString& sql) {
        sqlite3_stmt* st = nullptr;
        // A prepare error comes back as text, so an equality check against an expected value fails
        // and shows the message.
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return "<error: " + std::string(sqlite3_errmsg(db_)) + ">";
        std::string out = "<no row>";
        // Only the first row is stepped; any further rows are ignored.
        if (sqlite3_step(st) == SQLITE_ROW) {
            // The text is copied into the std::string before finalize, which is what keeps the
            // returned value valid after the statement is gone.
            out = sqlite3_column_type(st, 0) == SQLITE_NULL
                      ? "NULL"
                      : reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
        return out;
    }

    // Returns the result column names of a statement, lower-cased so that comparisons ignore case.
    // The statement is prepared but never stepped, so the tables may be empty. On a prepare error
    // the list holds a single "<error: ...>" entry, so the comparison fails visibly.
    QStringList columnNames(const QString& sql) {
        QStringList names;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return {"<error: " + QString::fromUtf8(sqlite3_errmsg(db_)) + ">"};
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            names << QString::fromUtf8(sqlite3_column_name(st, i)).toLower();
        sqlite3_finalize(st);
        return names;
    }

    // The temporary directory and the copy inside it are removed when the fixture is destroyed.
    QTemporaryDir dir_;
    QString path_;
    // Owned by the fixture: opened in SetUp and closed in TearDown.
    sqlite3* db_ = nullptr;
    // Holds the message from the most recent exec call; it is empty after a success.
    QString lastError_;
};

// Checks two things. Each table must exist under its exact spelling, and the whole set of user
// tables must equal kTables with no extras.
TEST_F(DeliveredDatabaseTest, HasExactlyTheProgramsTables) {
    QSet<QString> expected;
    for (const char* table : kTables) {
        // The expected set is lower-cased to match the actual set built below, so the set
        // comparison ignores case; the per-name query above does not.
        expected.insert(QString(table).toLower());
        // The = comparison on sqlite_master's name column is case-sensitive here. A table stored
        // as "Item" instead of "item" would therefore return "<no row>" and fail.
        EXPECT_EQ(scalar(QString("SELECT name FROM sqlite_master WHERE type='table' AND name='%1'")
                             .arg(table)),
                  table)
            << "table spelled as the program spells it";
    }
    QSet<QString> actual;
    sqlite3_stmt* st = nullptr;
    // The escaped underscore makes LIKE match the literal prefix "sqlite_", which leaves out
    // internal tables such as sqlite_sequence. Without the ESCAPE clause, _ would match any single
    // character.
    ASSERT_EQ(sqlite3_prepare_v2(db_,
                                 "SELECT name FROM sqlite_master WHERE type='table' AND name NOT "
                                 "LIKE 'sqlite\\_%' ESCAPE '\\'",
                                 -1, &st, nullptr),
              SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW)
        actual.insert(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower());
    sqlite3_finalize(st);
    EXPECT_EQ(actual, expected);
    // The count also catches names in kTables that differ only by case, because they would
    // collapse into one entry in the expected set.
    EXPECT_EQ(actual.size(), 23);
}

// Every column declares one of the type names the data layer reads by, and every text column
// compares without case.
TEST_F(DeliveredDatabaseTest, EveryColumnHasAKnownTypeAndTextIgnoresCase) {
    // The type check is an exact, case-sensitive string match, so "integer" or "VARCHAR" would be
    // reported.
    const QSet<QString> known = {"INTEGER", "REAL", "CURRENCY", "YESNO", "DATETIME", "TEXT"};
    for (const char* table : kTables) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(
                      db_, QString("PRAGMA table_info(%1)").arg(table).toUtf8().constData(), -1,
                      &st, nullptr),
                  SQLITE_OK);
        int columns = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++columns;
            // Copied into a QByteArray because the text pointer returned by SQLite is valid only
            // until the next step.
            const QByteArray column = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const QString type =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
            EXPECT_TRUE(known.contains(type))
                << table << "." << column.constData() << " " << type.toStdString();
            const char* declType = nullptr;
            const char* collation = nullptr;
            int notNull = 0, primaryKey = 0, autoIncrement = 0;
            ASSERT_EQ(sqlite3_table_column_metadata(db_, "main", table, column.constData(),
                                                    &declType, &collation, &notNull, &primaryKey,
                                                    &autoIncrement),
                      SQLITE_OK);
            if (type == "TEXT") {
                EXPECT_STREQ(collation, "NOCASE") << table << "." << column.constData();
            }
            // Any column named id, in any case, must be an AUTOINCREMENT integer primary key; the
            // DeletedIdsAreNeverIssuedAgain test depends on this.
            if (column.compare("id", Qt::CaseInsensitive) == 0) {
                EXPECT_TRUE(primaryKey && autoIncrement) << table << ".id is not an autonumber";
                EXPECT_EQ(type, "INTEGER");
            }
        }
        sqlite3_finalize(st);
        EXPECT_GT(columns, 0) << table;
    }
}

// Each case is a query and the exact text scalar must return for it. In the concatenations, any
// NULL part would turn the whole value into "NULL".
TEST_F(DeliveredDatabaseTest, DeliversTheSentinelCounterAndSettingsRows) {
    struct Case {
        const char* sql;
        const char* expected;
    };
    // The seven sentinel tables each hold only row 1, which gives the total of 7. The item,
    // customer and invoice tables hold nothing. The "||0" case requires Logofilename and
    // BusinessName to be empty strings rather than NULL, and "N/A|0.0" shows that percentage is
    // stored as a real.
    const Case cases[] = {
        // The "no value" rows and the defaults that cannot be deleted.
        {"SELECT name FROM category WHERE id=1", "N/A"},
        {"SELECT name || '|' || categoryid FROM subcategory WHERE id=1", "N/A|1"},
        {"SELECT name || '|' || warehouseid FROM location WHERE id=1", "N/A|1"},
        {"SELECT count(*) FROM warehouse WHERE id=1 AND name<>''", "1"},
        {"SELECT BusinessName FROM vendor WHERE id=1", "N/A"},
        {"SELECT name || '|' || percentage FROM taxrate WHERE id=1", "N/A|0.0"},
        {"SELECT count(*) FROM PriceList WHERE id=1 AND name<>''", "1"},
        // Nothing beyond them: lists that leave row 1 out start empty.
        {"SELECT (SELECT count(*) FROM category) + (SELECT count(*) FROM subcategory)"
         " + (SELECT count(*) FROM location) + (SELECT count(*) FROM vendor)"
         " + (SELECT count(*) FROM taxrate) + (SELECT count(*) FROM warehouse)"
         " + (SELECT count(*) FROM PriceList)",
         "7"},
        {"SELECT (SELECT count(*) FROM item) + (SELECT count(*) FROM customer)"
         " + (SELECT count(*) FROM invoice) + (SELECT count(*) FROM InvoiceLine)"
         " + (SELECT count(*) FROM ItemCustomField)",
         "0"},
        // One row each, read without a WHERE clause.
        {"SELECT count(*) || '|' || max(itemnumber) FROM nextitemno", "1|1"},
        {"SELECT count(*) || '|' || max(invoiceno) FROM NextInvoiceNo", "1|1"},
        {"SELECT count(*) FROM settings", "1"},
        {"SELECT SecondaryTaxEnable || '|' || SecondaryTaxName || '|' || SecondaryTaxPercentage"
         " FROM settings",
         "0|2nd Sales Tax|10.0"},
        {"SELECT typeof(SecondaryTaxEnable) FROM settings", "integer"},
        {"SELECT Logofilename || '|' || BusinessName || '|' || webbookingproviderindex"
         " FROM settings",
         "||0"},
    };
    // All cases run even when one fails, and each failure message shows its SQL.
    for (const Case& c : cases)
        EXPECT_EQ(scalar(c.sql), c.expected) << c.sql;
}

// Relies on TEXT affinity and the NOCASE collation that the schema test requires.
TEST_F(DeliveredDatabaseTest, TextComparesWithoutCaseAndKeepsLeadingZeros) {
    // Quoted numbers go into text columns, so the leading zeros of '007' and '0012345' must
    // survive.
    ASSERT_EQ(exec("INSERT INTO item (Number, Name, Barcode) VALUES ('007', 'widget', '0012345')"),
              SQLITE_OK);
    // Unquoted 10 and 9 stored in TEXT columns become the strings '10' and '9', as the typeof
    // check below confirms.
    ASSERT_EQ(exec("INSERT INTO item (Number, Name, Barcode) VALUES (10, 'Bolt', 9)"), SQLITE_OK);
    ASSERT_EQ(exec("INSERT INTO item (Number, Name) VALUES (9, 'nut')"), SQLITE_OK);

    EXPECT_EQ(scalar("SELECT id FROM category WHERE name='n/a'"), "1");
    EXPECT_EQ(scalar("SELECT id FROM vendor WHERE businessname='N/a'"), "1");
    EXPECT_EQ(scalar("SELECT Number || '|' || Barcode FROM item WHERE name='WIDGET'"),
              "007|0012345");
    EXPECT_EQ(scalar("SELECT typeof(Number) FROM item WHERE name='bolt'"), "text");
    // Names sort without case; numbers written into text columns are kept, and sort, as text.
    EXPECT_EQ(scalar("SELECT group_concat(name, ',') FROM (SELECT name FROM item ORDER BY name)"),
              "Bolt,nut,widget");
    // Text order puts '007' before '10' and '10' before '9'; numeric storage would give 7,9,10
    // instead.
    EXPECT_EQ(
        scalar("SELECT group_concat(Number, ',') FROM (SELECT Number FROM item ORDER BY Number)"),
        "007,10,9");
    // NOCASE makes GROUP BY merge 'TRADE' and 'trade' into one group. Together with the existing
    // row 1, that gives 2 groups, where a case-sensitive collation would give 3.
    ASSERT_EQ(exec("INSERT INTO PriceList (name) VALUES ('TRADE'), ('trade')"), SQLITE_OK);
    EXPECT_EQ(scalar("SELECT count(*) FROM (SELECT name FROM PriceList GROUP BY name)"), "2");
}

// A value of the wrong kind fails as it did under the old engine instead of being stored.
TEST_F(DeliveredDatabaseTest, RefusesValuesOfTheWrongKind) {
    // One character over the 255 limit that the Name case accepts.
    const QString tooLong255 = QString(256, 'x');
    struct Case {
        QString sql;
        bool accepted;
    };
    // The cases run in order, and accepted statements stay in the database. The refused '$12.50'
    // price leaves (5, 1) free, so the plain 12.5 insert that follows succeeds, and the UNIQUE
    // check after the loop finds that (5, 1) exists. The limits shown: 2147483647 is accepted and
    // one more is refused, 255 characters of Name pass and 256 fail, flags allow only 0, 1 or
    // NULL, and dates pass only in the 'YYYY-MM-DD HH:MM:SS' form.
    const Case cases[] = {
        {"INSERT INTO item (NoInStock) VALUES ('abc')", false},
        {"INSERT INTO item (NoInStock) VALUES ('12')", true}, // numeric text converts, as Jet did
        {"INSERT INTO item (NoInStock) VALUES (12.5)", false},
        {"INSERT INTO item (NoInStock) VALUES (2147483647)", true},
        {"INSERT INTO item (NoInStock) VALUES (2147483648)", false},
        {"INSERT INTO item (ReorderLevel) VALUES (-2147483649)", false},
        {"INSERT INTO item (Name) VALUES ('" + QString(255, 'n') + "')", true},
        {"INSERT INTO item (Name) VALUES ('" + tooLong255 + "')", false},
        {"INSERT INTO item (Barcode) VALUES ('" + QString(51, '1') + "')", false},
        {"INSERT INTO location (name) VALUES ('" + tooLong255 + "')", false},
        {"INSERT INTO item (Description) VALUES ('" + QString(2000, 'd') + "')", true},
        {"INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (5, 1, '$12.50')", false},
        {"INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (5, 1, 12.5)", true},
        {"INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (5, 2, 1e18)", false},
        {"INSERT INTO taxrate (name, percentage) VALUES ('GST', 'ten')", false},
        {"INSERT INTO customer (Discount) VALUES ('5,5')", false},
        {"INSERT INTO invoice (Paid) VALUES (2)", false},
        {"INSERT INTO invoice (Paid) VALUES (-1)", false},
        {"INSERT INTO invoice (Paid, WarrantyInvoice, StockReturned) VALUES (1, 0, NULL)", true},
        {"INSERT INTO invoice (SubmittedDate) VALUES ('2004-3-5')", false},
        {"INSERT INTO invoice (SubmittedDate) VALUES ('05/03/2004 10:00:00')", false},
        {"INSERT INTO invoice (SubmittedDate) VALUES ('2004-03-05')", false},
        {"INSERT INTO invoice (SubmittedDate) VALUES ('2004-03-05T10:00:00')", false},
        {"INSERT INTO invoice (ShippedDate) VALUES ('2004-03-05 10:00:00 PM')", false},
        {"INSERT INTO invoice (ShippedDate) VALUES (' 2004-03-05 10:00:00')", false},
        {"INSERT INTO invoice (SubmittedDate) VALUES (38051.5)", false},
        {"INSERT INTO invoice (SubmittedDate, ShippedDate) VALUES ('2004-03-05 14:07:09', NULL)",
         true},
        {"INSERT INTO Booking (IsYachtClubMember, FromDate) VALUES (1, '2004-03-05 00:00:00')",
         true},
        {"INSERT INTO settings (webbookingproviderindex) VALUES (40000)", false},
        {"UPDATE settings SET SecondaryTaxPercentage = '7.5'", true},
        {"UPDATE settings SET SecondaryTaxEnable = 3", false},
        // An item added to a group twice is a member twice.
        {"INSERT INTO itemgroup_item (itemgroupid, ItemID) VALUES (1, 1), (1, 1)", true},
    };
    // A refusal must come from a CHECK constraint; NOT NULL, UNIQUE or any other error code fails
    // the expectation.
    for (const Case& c : cases) {
        const int rc = exec(c.sql);
        // Statements are shortened to 120 characters in messages because some cases carry strings
        // of up to 2000 characters.
        if (c.accepted)
            EXPECT_EQ(rc, SQLITE_OK)
                << c.sql.left(120).toStdString() << ": " << lastError_.toStdString();
        else
            EXPECT_EQ(rc, SQLITE_CONSTRAINT_CHECK) << c.sql.left(120).toStdString();
    }
    // The price of (5, 1) exists once; a second one for the same item and list is refused.
    EXPECT_EQ(exec("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (5, 1, 1)"),
              SQLITE_CONSTRAINT_UNIQUE);
    // The text '7.5' written by the UPDATE case above was stored as a real, not as text.
    EXPECT_EQ(scalar("SELECT typeof(SecondaryTaxPercentage) FROM settings"), "real");
}

// Percentages are stored as reals, so dividing by 100 gives a fraction rather than an integer
// quotient of 0.
TEST_F(DeliveredDatabaseTest, PercentagesDivideToFractionsAndNewItemsNameTheSentinels) {
    // 7 goes into a real column, so percentage/100 below is 0.07 rather than 0.
    ASSERT_EQ(exec("INSERT INTO taxrate (name, percentage) VALUES ('GST', 7)"), SQLITE_OK);
    ASSERT_EQ(exec("INSERT INTO InvoiceLine (InvoiceID, ItemID, Quantity, Amount, "
                   "TaxRatePercentage) VALUES (1, 1, 3, 5, 10), (1, 2, 1, 2.5, 0)"),
              SQLITE_OK);
    EXPECT_EQ(scalar("SELECT percentage/100 FROM taxrate WHERE name='gst'"), "0.07");
    EXPECT_EQ(scalar("SELECT SecondaryTaxPercentage/100 FROM settings"), "0.1");
    // Line one gives 3 * (10/100*5 + 5) = 3 * 5.5 = 16.5, and line two gives 1 * (0/100*2.5 + 2.5)
    // = 2.5. That sums to 19.0, which needs TaxRatePercentage to be stored as a real.
    EXPECT_EQ(scalar("SELECT sum(quantity * (taxratepercentage/100*amount+amount)) "
                     "FROM invoiceline WHERE invoiceid = 1"),
              "19.0");

    // An item stored without references lands on the "no value" rows, with zero counts, so the
    // inventory list's inner join to taxrate still lists it.
    ASSERT_EQ(exec("INSERT INTO item (Name) VALUES ('Plain')"), SQLITE_OK);
    // Every reference column reads 1, the sentinel row, and every count reads 0, even though the
    // insert set only Name.
    EXPECT_EQ(scalar("SELECT LocationID || SubCategoryID || VendorID || TaxRateID || '|' || "
                     "NoInStock || ReorderLevel || MinStockLevel || WarrantyReturns FROM item"),
              "1111|0000");
    // The inner join finds the item only because TaxRateID points at an existing row; a NULL or 0
    // there would drop the item.
    EXPECT_EQ(scalar("SELECT taxrate.name FROM TaxRate INNER JOIN Item ON TaxRate.ID = "
                     "Item.TaxRateID WHERE item.name='plain'"),
              "N/A");
}

// AUTOINCREMENT keeps the highest id ever issued, so a deleted top id is not reused. For example,
// if the insert gets id 2 and is deleted, the next insert gets 3, not 2.
TEST_F(DeliveredDatabaseTest, DeletedIdsAreNeverIssuedAgain) {
    for (const char* table : kTables) {
        // Skips tables without an id column, such as BookingSlip.
        if (scalar(QString("SELECT count(*) FROM pragma_table_info('%1') WHERE name='id' "
                           "COLLATE NOCASE")
                       .arg(table)) != "1")
            continue;
        // DEFAULT VALUES must pass every constraint of the table, so every column needs a default
        // or must accept NULL.
        ASSERT_EQ(exec(QString("INSERT INTO %1 DEFAULT VALUES").arg(table)), SQLITE_OK)
            << table << ": " << lastError_.toStdString();
        // std::stoll would throw on "NULL" or an error string, so the insert above must have
        // succeeded.
        const long long first = std::stoll(scalar(QString("SELECT max(id) FROM %1").arg(table)));
        ASSERT_EQ(exec(QString("DELETE FROM %1 WHERE id=%2").arg(table).arg(first)), SQLITE_OK);
        ASSERT_EQ(exec(QString("INSERT INTO %1 DEFAULT VALUES").arg(table)), SQLITE_OK);
        EXPECT_EQ(std::stoll(scalar(QString("SELECT max(id) FROM %1").arg(table))), first + 1)
            << table;
    }
}

// The booking tables hold the columns the booking views and the bookings export read, and no
// others (the export's boat name and club flag live on the booking).
TEST_F(DeliveredDatabaseTest, BookingTablesHaveExactlyTheirColumns) {
    // The names are compared as one joined string, so column order matters: SELECT * lists columns
    // in declaration order.
    const struct {
        const char* table;
        const char* columns;
    } cases[] = {
        {"Booking",
         "id,customerid,noadults,nokids,fromdate,todate,costpernight,othercharges,salestax,"
         "totalpayable,amountpayed,paymentmethod,creditcardno,creditcardexpiry,creditcardtype,"
         "notes,boatname,isyachtclubmember"},
        {"BookingSlip", "bookingid,slipid"},
        {"Slip", "id,name"},
    };
    // columnNames lower-cases the names, so the expected lists are written in lower case.
    for (const auto& c : cases)
        EXPECT_EQ(columnNames(QString("SELECT * FROM %1").arg(c.table)).join(',').toStdString(),
                  c.columns)
            << c.table;
}

// The program's statements name these columns; each must prepare against the delivered file,
// without a missing or ambiguous column.
TEST_F(DeliveredDatabaseTest, ProgramStatementsFindEveryColumn) {
    // The statements are only prepared, never run, so empty tables are enough. Prepare fails on an
    // unknown table or column and on an unqualified name that matches columns in two joined
    // tables. SQLite accepts the bracket quoting of [number].
    const char* const statements[] = {
        "SELECT SecondaryTaxEnable, SecondaryTaxName, SecondaryTaxPercentage FROM settings",
        "SELECT id, Number, WarrantyReturns, MinStockLevel, ReorderLevel, Barcode, LocationID, "
        "SubCategoryID, VendorID, NoInStock, name, description, TaxRateID FROM item WHERE id = 1",
        "SELECT categoryid FROM subcategory WHERE id = 1",
        "SELECT warehouseid FROM location WHERE id = 1",
        "SELECT price FROM itempricelist WHERE itemid = 1 AND pricelistid = 1",
        "SELECT data FROM ItemCustomFieldData WHERE itemid = 1 AND ItemCustomFieldID = 1",
        "SELECT id, name, type FROM ItemCustomField ORDER BY pos",
        "SELECT option FROM itemCustomFieldOption WHERE itemCustomFieldID = 1 ORDER BY option",
        "SELECT itemnumber FROM nextitemno",
        "SELECT item.id, [number], item.name, noinstock, taxrate.name AS tname, price, "
        "PriceListID FROM (TaxRate INNER JOIN Item ON TaxRate.ID = Item.TaxRateID) LEFT JOIN "
        "ItemPriceList ON Item.ID = ItemPriceList.ItemID ORDER BY taxrate.name",
        "SELECT ID, ContactName, Address1, Address2, City, State, PostCode, Country, Phone, "
        "Email, BusinessName, Fax, Notes FROM Vendor WHERE ID = 1",
        "SELECT item.id, name FROM itemgroup_item, item WHERE itemgroup_item.itemid = item.id "
        "AND itemgroupid = 1",
        "SELECT item.id, itempricelist.price FROM ItemGroup_Item, Item, ItemPriceList WHERE "
        "ItemPriceList.pricelistid = 1 AND ItemPriceList.itemid = item.id AND "
        "ItemGroup_Item.itemid = item.id AND itemgroupid = 1",
        "SELECT COUNT(*) FROM warehouse, location WHERE warehouse.id = location.warehouseid AND "
        "warehouse.id = 2",
        "SELECT COUNT(*) FROM category, SubCategory WHERE category.id = SubCategory.categoryid "
        "AND Category.id = 2",
        "UPDATE Item SET [Number] = '', Name = '', Description = '', Barcode = '', LocationID = "
        "1, SubCategoryID = 1, VendorID = 1, TaxRateID = 1, NoInStock = 0, ReorderLevel = 0, "
        "WarrantyReturns = 0, MinStockLevel = 0 WHERE ID = 1",
        "SELECT ID, FirstName, LastName, Address1, Address2, City, State, PostCode, Country, "
        "Phone, Fax, Email, SubmittedDate, BusinessName, Discount, PriceListID FROM Customer "
        "WHERE ID = 1",
        "SELECT id, firstname, lastname, address1, address2, postcode, phone FROM customer WHERE "
        "city LIKE '%a%' OR state LIKE '%a%' OR country LIKE '%a%' OR email LIKE '%a%' ORDER BY "
        "lastname, firstname",
        "SELECT notes, customerid, noadults, nokids, FromDate, ToDate, CostPerNight, "
        "PaymentMethod, OtherCharges, SalesTax, TotalPayable, AmountPayed, CreditCardNo, "
        "CreditCardExpiry, CreditCardType FROM Booking WHERE ID = 1",
        "SELECT id, WarrantyInvoice, StockReturned, notes, submitteddate, invoiceno, "
        "paymentmethod, shippeddate, paid FROM invoice WHERE id = 1",
        "UPDATE nextinvoiceno SET invoiceno = invoiceno + 1",
        "SELECT firstname, lastname FROM invoice, customer WHERE invoice.customerid = customer.id "
        "AND invoice.id = 1",
        "SELECT businessname, Address1, Address2, City, State, PostCode, Country, Phone, Email, "
        "Logofilename FROM Settings",
        "SELECT total2ndTax FROM invoice WHERE id = 1",
        "SELECT item.id, [number], item.name, taxrate.percentage, taxrate.name AS tname, "
        "description FROM item, taxrate WHERE item.taxrateid = taxrate.id AND item.id = 1",
        "SELECT id, quantity, number, name, amount, taxratename, taxratepercentage FROM "
        "invoiceline WHERE invoiceid = 1",
        "SELECT DISTINCT item.id, [number], item.name, description, noinstock FROM item, "
        "subcategory, category WHERE (item.subcategoryid = subcategory.id AND "
        "subcategory.categoryid = category.id) AND (item.name LIKE '%a%' OR description LIKE "
        "'%a%' OR [number] LIKE '%a%') AND subcategoryid = 1",
        "SELECT invoice.id, invoiceno, invoice.submitteddate, firstname, lastname, businessname, "
        "shippeddate FROM customer, invoice WHERE invoice.customerid = customer.id AND paid=0 "
        "ORDER BY firstname, lastname",
        "SELECT invoice.id, businessname, invoice.SubmittedDate as isubmitteddate, firstname, "
        "lastname FROM invoice, customer WHERE invoice.customerid = customer.id ORDER BY "
        "invoice.SubmittedDate",
        "SELECT InvoiceLine.Quantity, Item.Name, Location.Name AS LocationName, "
        "InvoiceLine.InvoiceID, Warehouse.name AS WarehouseName FROM InvoiceLine, Item, "
        "Location, Warehouse WHERE InvoiceLine.ItemID = Item.ID AND Item.LocationID = "
        "Location.ID AND Location.WarehouseID = Warehouse.ID",
        "SELECT COUNT(*) AS tot, customerid FROM invoice GROUP BY customerid",
        "SELECT sum(quantity) FROM invoice, invoiceline WHERE invoiceline.itemid = 1 AND "
        "invoice.id = invoiceline.invoiceid AND submitteddate BETWEEN '2004-01-01 00:00:00' AND "
        "'2004-01-31 23:59:00'",
        "UPDATE Settings SET Logofilename = '', Address1 = '', Address2 = '', City = '', State = "
        "'', PostCode = '', Country = '', Phone = '', Fax = '', BusinessName = '', "
        "SecondaryTaxEnable = 1, SecondaryTaxName = 'PST'",
        "SELECT fax, Email FROM settings",
        "SELECT webbookingemail, webbookingproviderindex, webbookingprovidercustom FROM settings",
        "SELECT FirstName, LastName, Address1, Address2, City, State, PostCode, Country, Phone, "
        "Email, BusinessName, SubmittedDate FROM Customer",
        "SELECT id, notes, submitteddate, invoiceno FROM invoice ORDER BY submitteddate",
        "SELECT FirstName, LastName, boatname, Phone, BusinessName, IsYachtClubMember, s.name AS "
        "sname, fromdate, todate FROM Customer AS c, Booking AS b, BookingSlip AS bs, Slip AS s "
        "WHERE b.customerid = c.id AND bs.bookingid = b.id AND bs.slipid = s.id",
        "SELECT id FROM location WHERE name = 'x' UNION ALL SELECT id FROM SubCategory WHERE "
        "name = 'x' UNION ALL SELECT id FROM Vendor WHERE businessname = 'x' UNION ALL SELECT id "
        "FROM TaxRate WHERE name = 'x'",
    };
    for (const char* sql : statements) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &st, nullptr), SQLITE_OK) << sql << "\n"
                                                                             << sqlite3_errmsg(db_);
        // Finalizing a null statement after a failed prepare is harmless.
        sqlite3_finalize(st);
    }
}

// Reports read "*" of two tables together and then fields by plain name: only the key (and, for
// customer and invoice, SubmittedDate) may occur in both.
TEST_F(DeliveredDatabaseTest, TablesReadTogetherShareOnlyTheirKeyNames) {
    // Each case gives the names that occur in more than one of the joined tables. The expected
    // list is sorted and comma-separated to match the join below.
    struct Case {
        const char* sql;
        std::string shared; // sorted, comma-separated
    };
    const Case cases[] = {
        {"SELECT item.*, vendor.* FROM item, vendor", "id"},
        {"SELECT customer.*, invoice.* FROM customer, invoice", "id,submitteddate"},
        {"SELECT * FROM customer, Booking, BookingSlip, Slip", "id"},
    };
    for (const Case& c : cases) {
        QSet<QString> seen, twice;
        // A name that occurs three times is recorded only once in twice; the third case's three id
        // columns, for example, count as the single entry "id".
        for (const QString& name : columnNames(c.sql)) {
            if (seen.contains(name))
                twice.insert(name);
            seen.insert(name);
        }
        // QSet order is unspecified, so the names are sorted before joining.
        QStringList shared = twice.values();
        shared.sort();
        EXPECT_EQ(shared.join(',').toStdString(), c.shared) << c.sql;
    }
}

} // namespace
