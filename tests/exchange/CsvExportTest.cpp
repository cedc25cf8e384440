// The CSV exports as the File menu runs them: the save dialog, the exact bytes
// of each file, quoting that any CSV reader takes back whole, values in the
// user's regional format, and files replaced only by a complete new one.

#include "AppFixture.h"
#include "ReadOnlyFolder.h"
#include "Rfc4180Reader.h"

#include "exchange/ExchangeMenus.h"
#include "exchange/core/CsvExport.h"
#include "platform/core/Currency.h"
#include "platform/core/LocaleProfile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/resource.h>

namespace {

// The message every failing export is expected to show; tests queue it with Msgs().Expect and an
// OK answer before the run that must fail.
const QString kUnableToWrite =
    QStringLiteral("Unable to write to file, please check you have permissions and try again.");
// The inventory titles are unquoted and have no line end, because the price-list titles follow
// them after a comma, each one quoted. For example, the empty-table case appends
// ",\"Retail\"\r\n".
const QByteArray kInventoryTitles = "id, MinStockLevel, ReorderLevel, Barcode, LocationID, "
                                    "SubCategoryID, VendorID, NoInStock, name, description, "
                                    "TaxRateID";
// All twelve titles are quoted. Later tests check that every customer record parses to exactly 12
// fields.
const QByteArray kCustomerHeader =
    "\"FirstName\", \"LastName\", \"Address1\", \"Address2\", \"City\", \"State\", "
    "\"PostCode\", \"Country\", \"Phone\", \"Email\", \"BusinessName\", \"SubmittedDate\"\r\n";
const QByteArray kInvoiceHeader = "id, notes, submitteddate, invoiceno\r\n";
// Only the first booking title is quoted. The export must match these bytes exactly, because the
// bookings test compares them with startsWith.
const QByteArray kBookingHeader = "\"First Name\", Last Name, Boat Name, Phone, Business Name, "
                                  "Yacht Club Member, Slip, From Date, To Date\r\n";

// Pairs each menu handler with a name used in failure output. kExports lists the four exports, for
// checks that must hold for each one.
struct ExportCase {
    const char* name;
    void (*handler)();
};
const ExportCase kExports[] = {
    {"inventory", mnuFileExpInventory_Click},
    {"customers", mnuFileExportCustomers_Click},
    {"invoices", mnuFileExportResCSV_Click},
    {"bookings", mnuFileExportTodayRes_Click},
};

// Gives "<missing>" when the file cannot be opened, so an absent file never matches expected
// content, not even an empty file.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Truncate makes the file hold only `bytes`, however long it was before.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class CsvExport : public AppFixture {
protected:
    // Every test starts with the database open, so handlers and Insert calls have a connection.
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
    }

    // Defaults to "out.csv". Several tests require it to be the only matching name left in the
    // folder.
    QString Target(const QString& name = QStringLiteral("out.csv")) const {
        return AppFolder() + u'/' + name;
    }

    // Runs an export through its menu handler with `path` chosen in the save
    // dialog and gives the file's bytes.
    QByteArray Export(void (*handler)(), const QString& path) {
        // The answer has to be queued before the handler runs, because the handler asks the save
        // dialog for its path. An empty answer acts as Cancel.
        Files().AnswerSave(path);
        handler();
        return ReadBytes(path);
    }
    QByteArray Export(void (*handler)()) { return Export(handler, Target()); }

    void Execute(const QString& sql) { OpenDatabase().Execute(sql); }
    qint64 AddPriceList(const QString& name) {
        return Insert("INSERT INTO PriceList (name) VALUES (?)", {name});
    }
    void SetPrice(qint64 item, qint64 list, const Variant& price) {
        Insert("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (?, ?, ?)",
               {item, list, price});
    }
    // The fixed values here are the ones the inventory test spells out in its `fixed` bytes: 2, 5,
    // 930001, 3, 4, 5, -7, then name, description and TaxRateID 6.
    qint64 AddItem(const QString& name, const Variant& description) {
        return Insert("INSERT INTO item (MinStockLevel, ReorderLevel, Barcode, LocationID, "
                      "SubCategoryID, VendorID, NoInStock, Name, Description, TaxRateID) "
                      "VALUES (2, 5, '930001', 3, 4, 5, -7, ?, ?, 6)",
                      {name, description});
    }
    // Address2, State, PostCode, Phone and BusinessName stay unset. In the export they come out as
    // empty quoted fields.
    qint64 AddCustomer(const QString& first, const QString& last, const Variant& submitted) {
        return Insert("INSERT INTO customer (FirstName, LastName, Address1, City, Country, "
                      "Email, SubmittedDate) VALUES (?, ?, '1 Main St', 'Springfield', 'USA', "
                      "'x@example.com', ?)",
                      {first, last, submitted});
    }
};

TEST_F(CsvExport, EmptyTablesGiveTheHeaderAloneThroughTheSaveDialog) {
    // Leaves only list 1, named Retail, so the inventory header ends with exactly one price title.
    Execute("DELETE FROM PriceList WHERE id <> 1");
    const struct {
        void (*handler)();
        QByteArray bytes;
    } cases[] = {
        {mnuFileExpInventory_Click, kInventoryTitles + ",\"Retail\"\r\n"},
        {mnuFileExportCustomers_Click, kCustomerHeader},
        {mnuFileExportResCSV_Click, kInvoiceHeader},
        {mnuFileExportTodayRes_Click, kBookingHeader},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = Export(c.handler);
        EXPECT_EQ(bytes, c.bytes); // no byte-order mark, CR LF after the header
        // The last dialog request belongs to the export just run in this iteration.
        const FileDialogRequest& request = Files().Log().constLast();
        EXPECT_EQ(request.kind, FileDialogRequest::Kind::Save);
        EXPECT_EQ(request.title, QString());
        EXPECT_EQ(request.filter, "CSV (*.csv)|*.csv|Text documents (*.txt)|*.txt");
    }
    // The four successful exports together must leave the message log empty.
    EXPECT_TRUE(Msgs().Log().isEmpty()) << "success shows no message";
}

TEST_F(CsvExport, InventoryGivesOnePriceFieldPerListUnderItsTitle) {
    // A comma and a quote in a list's name must not shift the titles after it.
    const qint64 trade = AddPriceList("Trade, \"bulk\"");
    const qint64 staff = AddPriceList("Staff");
    // A list with a NULL name gives an empty quoted title, and its prices still get their own
    // column.
    const qint64 unnamed = Insert("INSERT INTO PriceList (name) VALUES (NULL)");
    const qint64 first = AddItem("Widget", "Blue \"XL\", boxed");
    // A NULL description is written as "", just like an empty one.
    const qint64 second = AddItem("Gadget", Variant::Null());
    SetPrice(first, 1, Currency::fromDouble(10));
    SetPrice(first, trade, Currency::fromDouble(12.5));
    SetPrice(first, staff, Currency::fromDouble(1234.5));
    SetPrice(first, unnamed, Currency::fromDouble(-0.25));
    // The second item has no price in the trade list.
    SetPrice(second, 1, Currency::fromDouble(3.1));
    SetPrice(second, staff, Currency::fromDouble(0));
    SetPrice(second, unnamed, Currency::fromDouble(7));

    // Starts with the quote that closes the id field, then the item's fixed columns as AddItem
    // inserts them, up to the name.
    const QByteArray fixed = "\",\"2\",\"5\",\"930001\",\"3\",\"4\",\"5\",\"-7\",";
    const QByteArray expected =
        kInventoryTitles + ",\"Retail\",\"Trade, \"\"bulk\"\"\",\"Staff\",\"\"\r\n" + "\"" +
        QByteArray::number(first) + fixed +
        "\"Widget\",\"Blue \"\"XL\"\", boxed\",\"6\",\"10\",\"12.5\",\"1234.5\",\"-0.25\"\r\n"
        "\"" +
        QByteArray::number(second) + fixed + "\"Gadget\",\"\",\"6\",\"3.1\",\"\",\"0\",\"7\"\r\n";
    EXPECT_EQ(Export(mnuFileExpInventory_Click), expected);

    // Parses the file with an independent reader. Eleven inventory titles come first, so mid(11)
    // gives the price-list titles.
    const QList<QStringList> records = ReadCsv(QString::fromUtf8(ReadBytes(Target())));
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].mid(11), (QStringList{"Retail", "Trade, \"bulk\"", "Staff", ""}));
    EXPECT_EQ(records[1][9], "Blue \"XL\", boxed");
    EXPECT_EQ(records[2].size(), records[0].size());
    // Index 12 is the Trade column: 11 fixed columns, then Retail at 11. The second item has no
    // Trade price, so the field is empty but still present.
    EXPECT_EQ(records[2][12], "") << "the missing trade price";
}

TEST_F(CsvExport, PricesFollowTheUsersDecimalSeparatorWithoutGrouping) {
    const qint64 item = AddItem("Widget", "d");
    const qint64 trade = AddPriceList("Trade");
    const qint64 staff = AddPriceList("Staff");
    SetPrice(item, 1, Currency::fromDouble(10));
    SetPrice(item, trade, Currency::fromDouble(12.5));
    SetPrice(item, staff, Currency::fromDouble(1234.5));
    // Under this profile 12.5 becomes "12,5", and 1234.5 becomes "1234,5" with no grouping mark.
    SetCurrentLocale(LocaleProfile::GermanGermany());
    const QByteArray bytes = Export(mnuFileExpInventory_Click);
    EXPECT_TRUE(bytes.endsWith(",\"10\",\"12,5\",\"1234,5\"\r\n")) << bytes.toStdString();
    const QList<QStringList> records = ReadCsv(QString::fromUtf8(bytes));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].mid(11), (QStringList{"10", "12,5", "1234,5"}));
}

// A price many items share is written once and used again: every item still
// shows its own price, in the format of the export it is written in.
TEST_F(CsvExport, ASharedPriceShowsOnEveryItemInEachExportsFormat) {
    const qint64 trade = AddPriceList("Trade");
    const qint64 a = AddItem("A", "d");
    const qint64 b = AddItem("B", "d");
    const qint64 c = AddItem("C", "d");
    SetPrice(a, 1, Currency::fromDouble(12.5));
    SetPrice(b, 1, Currency::fromDouble(12.5));
    // A NULL Retail price for C gives an empty first price field, which shows in the expected
    // "|7".
    SetPrice(c, 1, Variant::Null());
    SetPrice(a, trade, Currency::fromDouble(12.5));
    SetPrice(b, trade, Currency::fromDouble(7));
    // The same money stored as a whole number.
    Execute(QStringLiteral("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (%1, "
                           "%2, 7)")
                .arg(c)
                .arg(trade));
    // Drops the header and keeps each item's price columns joined by '|'. For example, B with 12.5
    // and 7 gives "12.5|7".
    const auto prices = [](const QByteArray& bytes) {
        QStringList lines;
        for (const QStringList& record : ReadCsv(QString::fromUtf8(bytes)).mid(1))
            lines << record.mid(11).join(u'|');
        return lines;
    };
    EXPECT_EQ(prices(Export(mnuFileExpInventory_Click)),
              (QStringList{"12.5|12.5", "12.5|7", "|7"}));
    // The second export runs in the same session after the locale changes. Every price, including
    // those shared between items, must come out in the new format.
    SetCurrentLocale(LocaleProfile::GermanGermany());
    EXPECT_EQ(prices(Export(mnuFileExpInventory_Click)),
              (QStringList{"12,5|12,5", "12,5|7", "|7"}));
}

TEST_F(CsvExport, CustomersComeBackWholeThroughAnIndependentReader) {
    // Holds a quote, a comma, CR LF and non-ASCII letters. All of it has to stay inside one quoted
    // field, so the record count stays 4.
    const QString awkward = QStringLiteral("Zoë \"Ziggy\", Jr.\r\nSecond line Ñandú");
    // A time of 21:30 is written as "3/7/2026 9:30:00 PM". The midnight value on the next line is
    // written as the date alone, "3/8/2026".
    AddCustomer("Ann", "O'Neil", "2026-03-07 21:30:00");
    AddCustomer(awkward, "Müller", "2026-03-08 00:00:00");
    // A customer with every column NULL gives twelve empty quoted fields.
    Insert("INSERT INTO customer (FirstName) VALUES (NULL)");

    const QByteArray bytes = Export(mnuFileExportCustomers_Click);
    const QByteArray expected =
        kCustomerHeader +
        "\"Ann\",\"O'Neil\",\"1 Main St\",\"\",\"Springfield\",\"\",\"\",\"USA\",\"\","
        "\"x@example.com\",\"\",\"3/7/2026 9:30:00 PM\"\r\n" +
        QStringLiteral("\"Zoë \"\"Ziggy\"\", Jr.\r\nSecond line Ñandú\",\"Müller\",\"1 Main "
                       "St\",\"\",\"Springfield\",\"\",\"\",\"USA\",\"\",\"x@example.com\","
                       "\"\",\"3/8/2026\"\r\n")
            .toUtf8() +
        "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    EXPECT_EQ(bytes, expected);

    const QList<QStringList> records = ReadCsv(QString::fromUtf8(bytes));
    ASSERT_EQ(records.size(), 4);
    for (const QStringList& record : records)
        EXPECT_EQ(record.size(), 12);
    // Record 0 is the header, so record 2 is the second customer, with the awkward first name.
    EXPECT_EQ(records[2][0], awkward);
    EXPECT_EQ(records[2][1], "Müller");
    EXPECT_EQ(records[2][11], "3/8/2026");
}

TEST_F(CsvExport, InvoicesComeOldestFirstWithTheirNumbersAsStored) {
    // The newer invoice is inserted first and so gets the lower id. The expected order therefore
    // follows SubmittedDate, not id.
    const qint64 newer = Insert("INSERT INTO invoice (SubmittedDate, InvoiceNo, Notes) VALUES "
                                "('2026-03-08 09:05:00', '00042', 'second')");
    // The leading zeros of '00041' must survive, and the NULL notes become "".
    const qint64 older = Insert("INSERT INTO invoice (SubmittedDate, InvoiceNo, Notes) VALUES "
                                "('2026-03-07 00:00:00', '00041', NULL)");
    const QByteArray expected = kInvoiceHeader + "\"" + QByteArray::number(older) +
                                "\",\"\",\"3/7/2026\",\"00041\"\r\n\"" + QByteArray::number(newer) +
                                "\",\"second\",\"3/8/2026 9:05:00 AM\",\"00042\"\r\n";
    EXPECT_EQ(Export(mnuFileExportResCSV_Click), expected);
}

TEST_F(CsvExport, BookingsGiveOneLinePerSlip) {
    const qint64 customer = AddCustomer("Ann", "Lee", Variant::Null());
    // The statement has no WHERE clause. It updates the single customer added just above.
    Execute("UPDATE customer SET Phone = '555', BusinessName = 'Lee & Co'");
    const qint64 a = Insert("INSERT INTO Slip (name) VALUES ('A1')");
    const qint64 b = Insert("INSERT INTO Slip (name) VALUES ('B2')");
    auto booking = [&](const char* boat, const Variant& member) {
        return Insert("INSERT INTO Booking (customerid, boatname, IsYachtClubMember, FromDate, "
                      "ToDate) VALUES (?, ?, ?, '2026-03-07 00:00:00', '2026-03-09 00:00:00')",
                      {customer, QString::fromUtf8(boat), member});
    };
    // A true flag is expected as "Yes". The NULL flag on the next line is expected as "No".
    const qint64 twoSlips = booking("Sea \"Spray\"", true);
    const qint64 oneSlip = booking("Gull", Variant::Null());
    booking("Nowhere", false); // no slip: no line
    Insert("INSERT INTO BookingSlip (bookingid, slipid) VALUES (?, ?)", {twoSlips, a});
    Insert("INSERT INTO BookingSlip (bookingid, slipid) VALUES (?, ?)", {twoSlips, b});
    Insert("INSERT INTO BookingSlip (bookingid, slipid) VALUES (?, ?)", {oneSlip, b});

    const QByteArray bytes = Export(mnuFileExportTodayRes_Click);
    const QList<QStringList> records = ReadCsv(QString::fromUtf8(bytes));
    // One header, two lines for the two-slip booking and one line for the one-slip booking; the
    // slipless booking adds none.
    ASSERT_EQ(records.size(), 4) << bytes.toStdString();
    EXPECT_TRUE(bytes.startsWith(kBookingHeader));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QList<QStringList> lines = records.mid(1);
    // Sorting makes the comparison independent of the row order the export writes. "Gull" sorts
    // before "Sea".
    std::sort(lines.begin(), lines.end());
    const QList<QStringList> expected = {
        {"Ann", "Lee", "Gull", "555", "Lee & Co", "No", "B2", "3/7/2026", "3/9/2026"},
        {"Ann", "Lee", "Sea \"Spray\"", "555", "Lee & Co", "Yes", "A1", "3/7/2026", "3/9/2026"},
        {"Ann", "Lee", "Sea \"Spray\"", "555", "Lee & Co", "Yes", "B2", "3/7/2026", "3/9/2026"},
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(CsvExport, AnExistingFileIsReplacedWhole) {
    // The old file is 5000 bytes, far longer than the header alone. An exact match proves no old
    // tail is left.
    WriteBytes(Target(), QByteArray(5000, 'x'));
    EXPECT_EQ(Export(mnuFileExportResCSV_Click), kInvoiceHeader);
}

TEST_F(CsvExport, CancelWritesAndDeletesNothing) {
    for (const ExportCase& c : kExports) {
        // Each round restores "old", then cancels through an empty save answer.
        WriteBytes(Target(), "old");
        Files().AnswerSave(QString());
        c.handler();
        EXPECT_EQ(ReadBytes(Target()), "old") << c.name;
    }
    EXPECT_TRUE(Msgs().Log().isEmpty());
    // Hidden files are counted too, so no temporary .csv from any of the four runs may remain.
    EXPECT_EQ(QDir(AppFolder()).entryList({"*.csv"}, QDir::Files | QDir::Hidden),
              QStringList{"out.csv"});
}

TEST_F(CsvExport, AFailedStatementLeavesTheOldFileAsItWas) {
    const struct {
        void (*handler)();
        const char* table;
    } cases[] = {
        {mnuFileExpInventory_Click, "item"},
        {mnuFileExportCustomers_Click, "customer"},
        {mnuFileExportResCSV_Click, "invoice"},
        {mnuFileExportTodayRes_Click, "Slip"},
    };
    for (const auto& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        // Renaming the table makes the export's query fail. The rename is undone afterwards so the
        // next case starts from a whole schema.
        Execute("ALTER TABLE " + table + " RENAME TO gone");
        WriteBytes(Target(), "old export");
        Msgs().Expect(kUnableToWrite, vbOK);
        Export(c.handler);
        EXPECT_EQ(ReadBytes(Target()), "old export") << c.table;
        Execute("ALTER TABLE gone RENAME TO " + table);
    }
    // The first logged message comes from the inventory case, which runs first.
    EXPECT_EQ(Msgs().Log().constFirst().icon, vbCritical);
    EXPECT_EQ(Msgs().Log().constFirst().title, "Inventory");
}

// A write that stops half-way (as on a full disk): the file size limit makes
// the write fail for any user, root included. Small files fail when they are
// finished, long ones while their later pieces are written.
TEST_F(CsvExport, AWriteThatFailsHalfWayLeavesTheOldFileAsItWas) {
    // Each limit is checked below to be smaller than the full export, so the write must cross it.
    const struct {
        const char* name;
        int customers;
        rlim_t limit;
    } cases[] = {
        {"a small file", 200, 4096},
        {"a file of many pieces", 12000, 1024 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Execute("DELETE FROM customer");
        OpenDatabase().Execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < %1) INSERT INTO customer (FirstName, LastName, Address1, "
                           "City, Country, Email, SubmittedDate) SELECT 'First ' || i, 'Last', "
                           "'1 Main St', 'Springfield', 'USA', 'customer.' || i || "
                           "'@example.com', '2026-03-07 21:30:00' FROM n")
                .arg(c.customers));
        // Builds the same customer text in memory to get its size without writing a file.
        ASSERT_GT(CsvExportText(CsvExportKind::Customers, OpenDatabase()).size(),
                  qsizetype(c.limit));
        WriteBytes(Target(), "old export");

        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // The default action of SIGXFSZ ends the process. Ignoring it makes a write past the limit
        // fail with an error the export can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = c.limit;
        // Only the soft limit is lowered. It is restored right after the handler, before any
        // assertion writes or reads files.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        Msgs().Expect(kUnableToWrite, vbOK);
        Files().AnswerSave(Target());
        mnuFileExportCustomers_Click();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        EXPECT_EQ(ReadBytes(Target()), "old export");
        // Hidden names containing "out" are included, so a leftover temporary beside out.csv would
        // show up here.
        EXPECT_EQ(QDir(AppFolder()).entryList({"*out*"}, QDir::Files | QDir::Hidden),
                  QStringList{"out.csv"})
            << "no half-written file is left behind";
    }
}

// An export longer than the pieces it is written in: the file holds every
// line once, in order, as the export's text has them.
TEST_F(CsvExport, ALongExportIsWrittenWholeFromItsPieces) {
    // 40000 invoices, with quoted text in every seventh note so that escaping also occurs across
    // pieces.
    OpenDatabase().Execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
        "INSERT INTO invoice (SubmittedDate, InvoiceNo, Notes) SELECT "
        "printf('2025-%02d-%02d %02d:%02d:%02d', 1 + i % 12, 1 + i % 28, 8 + i % 10, i % 60, "
        "i % 59), printf('%05d', i), CASE WHEN i % 7 = 0 THEN 'say \"' || i || '\"' "
        "ELSE 'note ' || i END FROM n"));
    const QByteArray text = CsvExportText(CsvExportKind::Invoices, OpenDatabase());
    // More than 2 MiB, so the file cannot be written in a single piece.
    ASSERT_GT(text.size(), 2 * 1024 * 1024);
    const QByteArray bytes = Export(mnuFileExportResCSV_Click);
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_TRUE(bytes == text);
    // 40001 line ends: the header plus one per invoice. No note contains a line break.
    EXPECT_EQ(bytes.count("\r\n"), 40001);
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

TEST_F(CsvExport, AReadOnlyFolderFailsWithTheMessageAndKeepsItsFiles) {
    ReadOnlyFolder folder;
    WriteBytes(folder.FilePath("old.csv"), "old export");
    folder.Lock();
    // Some users, such as root, can write any folder, so the test skips rather than fails.
    if (!folder.Usable())
        GTEST_SKIP() << "no folder can be made read-only for this user here";
    for (const ExportCase& c : kExports) {
        Msgs().Expect(kUnableToWrite, vbOK);
        // Both replacing an existing file and creating a new one must fail with the message.
        Export(c.handler, folder.FilePath("old.csv"));
        Msgs().Expect(kUnableToWrite, vbOK);
        Export(c.handler, folder.FilePath("new.csv"));
    }
    EXPECT_EQ(ReadBytes(folder.FilePath("old.csv")), "old export");
    // No new or temporary file was left in the locked folder.
    EXPECT_EQ(folder.Entries(), QStringList{"old.csv"});
    // After the failures, an export to a writable target still works.
    EXPECT_EQ(Export(mnuFileExportResCSV_Click), kInvoiceHeader) << "the program works on";
}

TEST_F(CsvExport, OnlyTheInventoryExportShowsTheHourglassAndAlwaysRestoresIt) {
    for (const ExportCase& c : kExports) {
        for (const bool cancel : {true, false}) {
            bool hourglass = false;
            // Saves the installed dialog handler so it can be put back once the check handler has
            // run.
            FileDialogHandler script = SetFileDialogHandler({});
            SetFileDialogHandler([&](const FileDialogRequest&) {
                // Checked inside the dialog handler, that is, at the moment the save dialog is
                // shown.
                hourglass = QApplication::overrideCursor() != nullptr &&
                            QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                return cancel ? QString() : Target();
            });
            c.handler();
            SetFileDialogHandler(script);
            EXPECT_EQ(hourglass, c.handler == mnuFileExpInventory_Click) << c.name;
            // The override cursor must be gone after both the cancelled run and the completed run.
            EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
        }
    }
}

} // namespace
