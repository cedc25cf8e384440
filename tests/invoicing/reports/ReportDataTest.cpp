/*
 * Tests for the main data environment that feeds the reports: its connection, its commands and
 * recordsets looked up by name, and the rows each report gets back from the database. The fixture
 * builds a fresh environment and opens the database before each test. The helpers insert
 * customers, invoices, lines, vendors and items, so each test states only the rows it needs.
 * DataReportRows runs a named report through its recordset, which opens on first use. An open
 * recordset keeps the rows it read until Close or Requery, so tests that change parameters or data
 * close or requery before they read again.
 */
#include "ReportFixture.h"

#include "invoicing/reports/MainDataEnvironment.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Currency.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "shared/core/Globals.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <ostream>

// Lets gtest print a QString in an assertion's failure message as its quoted text, for the
// EXPECT_EQ calls that compare QString and QStringList values.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Gives each test a freshly built data environment, with no parameter values set and no recordset
// open, so nothing read in one test shows up in another.
class ReportDataTest : public ReportFixture {
protected:
    // The base fixture is set up first, and the environment is reset before the database opens, so
    // the new environment's connection string is built from the current settings.
    void SetUp() override {
        ReportFixture::SetUp();
        ResetMainDataEnvironment();
        OpenDatabase();
    }
    // Resets the environment before the base fixture is torn down, dropping this test's commands
    // and recordsets first.
    void TearDown() override {
        ResetMainDataEnvironment();
        ReportFixture::TearDown();
    }

    // The shared environment behind every report; after ResetMainDataEnvironment this returns the
    // new instance, so tests call De() again rather than keeping a reference.
    DataEnvironment& De() { return MainDataEnvironment(); }

    // Its SubmittedDate of 2003-01-02 differs from an invoice's 2004-03-05, so a test can tell the
    // two joined SubmittedDate columns apart.
    qint32 AddCustomer(const QString& first, const QString& business) {
        return qint32(Insert(QStringLiteral("INSERT INTO customer (FirstName, BusinessName, "
                                            "Address1, SubmittedDate) VALUES (?, ?, ?, ?)"),
                             {first, business, QStringLiteral("1 High St"), MakeDate(2003, 1, 2)}));
    }
    // Total2ndTax is stored as the text "$1.50", and the invoice report returns it unchanged as
    // text.
    qint32 AddInvoice(const Variant& customer, const QString& number) {
        return qint32(Insert(QStringLiteral("INSERT INTO invoice (InvoiceNo, CustomerID, "
                                            "SubmittedDate, Total2ndTax) VALUES (?, ?, ?, ?)"),
                             {number, customer, MakeDate(2004, 3, 5), QStringLiteral("$1.50")}));
    }
    // The only helper that returns the raw 64-bit id. The item is a Variant so a line can point at
    // an item id that has no row.
    qint64 AddLine(qint32 invoice, const Variant& item, int quantity, Currency amount,
                   double taxPercentage, const QString& name) {
        return Insert(
            QStringLiteral("INSERT INTO InvoiceLine (InvoiceID, ItemID, Quantity, Amount, "
                           "Name, TaxRatePercentage) VALUES (?, ?, ?, ?, ?, ?)"),
            {invoice, item, quantity, amount, name, taxPercentage});
    }
    // Vendor rows hold only a business name, which is the vendor column the reports are checked
    // on.
    qint32 AddVendor(const QString& name) {
        return qint32(
            Insert(QStringLiteral("INSERT INTO vendor (BusinessName) VALUES (?)"), {name}));
    }
    // MinStockLevel is always stock + 100, so a test can see which row it was read from: stock 2
    // gives 102. The location defaults to 1.
    qint32 AddItem(const QString& number, const QString& name, int stock, int reorder,
                   qint32 vendor, qint32 location = 1) {
        return qint32(Insert(QStringLiteral("INSERT INTO item (Number, Name, NoInStock, "
                                            "ReorderLevel, MinStockLevel, VendorID, LocationID) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                             {number, name, stock, reorder, stock + 100, vendor, location}));
    }

    // Gathers one field from every row as text, in row order, so a report's order and contents can
    // be checked with a single list comparison.
    static QStringList Texts(const QList<ReportRow>& rows, const QString& field) {
        QStringList out;
        for (const ReportRow& row : rows)
            out << row.Field(field).toString();
        return out;
    }
};

// The connection string is built once, when the environment is created, from the application
// folder. The connection is separate from the test's own DbConnection but opens the same file.
TEST_F(ReportDataTest, ConnectionIsItsOwnOnTheFolderReadOnce) {
    const QString expected =
        QStringLiteral("Provider=MSDataShape.1;Persist Security Info=False;Data Source=") +
        AppFolder() + QStringLiteral("/db.mdb;Data Provider=MICROSOFT.JET.OLEDB.4.0");
    EXPECT_EQ(De().MainConnConnectionString, expected);
    // Opening the environment alone does not touch the database; the connection opens with the
    // first recordset.
    EXPECT_FALSE(De().MainConn.IsOpen()) << "the connection opens with the first recordset";

    De().rsrepStockLevel.Open();
    EXPECT_TRUE(De().MainConn.IsOpen());
    EXPECT_NE(&De().MainConn, &DbConnection());
    EXPECT_EQ(De().MainConn.FileName(), DbConnection().FileName());

    // A later change of the folder reaches only a data source created afterwards.
    QTemporaryDir other;
    // Changing the DBPath setting does not change the string already built. Only
    // ResetMainDataEnvironment picks up the new folder.
    SaveSetting(QString::fromLatin1(kSettingsAppName), QStringLiteral("Config"),
                QStringLiteral("DBPath"), other.path() + QStringLiteral("/"));
    EXPECT_EQ(De().MainConnConnectionString, expected);
    ResetMainDataEnvironment();
    EXPECT_TRUE(De().MainConnConnectionString.contains(other.path() + QStringLiteral("/db.mdb;")));

    // No database there: the error reaches the caller and the recordset stays closed.
    EXPECT_THROW(DataReportRows(QStringLiteral("repStockLevel")), DbError);
    // After the failed open the recordset is still closed and holds no rows, so a later read tries
    // again.
    EXPECT_FALSE(De().rsrepStockLevel.IsOpen());
}

// Commands match "REPINVOICE" regardless of case. Recordsets are found only by their rs-prefixed
// names. repInvoice's parameter is prmInvID, so paramInvoiceID is an unknown name and throws.
TEST_F(ReportDataTest, CommandsAndRecordsetsByName) {
    EXPECT_EQ(&De().Commands(QStringLiteral("REPINVOICE")), &De().repInvoice);
    EXPECT_EQ(&De().Recordsets(QStringLiteral("rsrepPickingList")), &De().rsrepPickingList);
    EXPECT_EQ(&De().Recordsets(QStringLiteral("rsrepFilteredReorder")), &De().rsrepFilteredReorder);
    EXPECT_THROW(De().Commands(QStringLiteral("repNothing")), std::out_of_range);
    EXPECT_THROW(De().Recordsets(QStringLiteral("repInvoice")), std::out_of_range);
    EXPECT_THROW(De().repInvoice.Parameters(QStringLiteral("paramInvoiceID")), std::out_of_range);
    EXPECT_TRUE(
        De().repInvoice.CommandText.startsWith(QStringLiteral(" SHAPE {SELECT Customer.*")));
    EXPECT_TRUE(De().repPickingList.CommandText.contains(QStringLiteral("}  AS cmdPickingLine")));
    EXPECT_EQ(De().repFilteredReorder.CommandText,
              QStringLiteral("SELECT * FROM item, vendor WHERE item.vendorid = vendor.id AND "
                             "item.noinstock < item.reorderlevel AND vendor.id = prmVendorID"));
    // Creating commands does not run them: each recordset starts closed.
    EXPECT_EQ(De().rsrepInvoice.State(), ReportRecordset::adStateClosed);
}

// The invoice report is hierarchical: one group per invoice, with the invoice joined to its
// customer as the parent row.
TEST_F(ReportDataTest, InvoiceParentRowJoinsItsCustomerAndNamesSharedColumnsByTable) {
    const qint32 customer = AddCustomer(QStringLiteral("Ann"), QStringLiteral("Acme"));
    const qint32 invoice = AddInvoice(customer, QStringLiteral("00041"));
    De().repInvoice.Parameters(QStringLiteral("prmInvID")).Value = invoice;

    const ReportData& data = DataReportRows(QStringLiteral("repInvoice"));
    ASSERT_TRUE(data.hierarchical);
    ASSERT_EQ(data.groups.size(), 1);
    const ReportRow& row = data.groups[0].parent;
    EXPECT_EQ(row.Field(QStringLiteral("Invoice.ID")), Variant(qint64(invoice)));
    EXPECT_EQ(row.Field(QStringLiteral("Customer.ID")), Variant(qint64(customer)));
    EXPECT_EQ(row.Field(QStringLiteral("Invoice.SubmittedDate")), Variant(MakeDate(2004, 3, 5)));
    EXPECT_EQ(row.Field(QStringLiteral("Customer.SubmittedDate")), Variant(MakeDate(2003, 1, 2)));
    // A column name that both tables share, such as ID and SubmittedDate, is kept only with its
    // table prefix. Unique names stay bare, and the lookup of "address1" shows that field names
    // match regardless of case.
    EXPECT_FALSE(row.Has(QStringLiteral("ID")));
    EXPECT_FALSE(row.Has(QStringLiteral("SubmittedDate")));
    EXPECT_EQ(row.Field(QStringLiteral("InvoiceNo")), Variant(QStringLiteral("00041")));
    EXPECT_EQ(row.Field(QStringLiteral("Total2ndTax")), Variant(QStringLiteral("$1.50")));
    EXPECT_EQ(row.Field(QStringLiteral("BusinessName")), Variant(QStringLiteral("Acme")));
    EXPECT_EQ(row.Field(QStringLiteral("address1")), Variant(QStringLiteral("1 High St")));
    EXPECT_EQ(row.Field(QStringLiteral("CustomerID")), Variant(qint64(customer)));
    EXPECT_TRUE(row.Field(QStringLiteral("Phone")).isNull());
}

TEST_F(ReportDataTest, InvoiceWhoseCustomerIsMissingYieldsNoRow) {
    // Both an id with no customer row (999) and a null CustomerID fail the join to Customer. The
    // invoice then yields no group at all, even though it has a line.
    for (const Variant& customer : {Variant(qint32(999)), Variant::Null()}) {
        // The reset closes the recordset the previous pass opened, so this pass reads its own
        // invoice.
        ResetMainDataEnvironment();
        const qint32 invoice = AddInvoice(customer, QStringLiteral("7"));
        De().repInvoice.Parameters(QStringLiteral("prmInvID")).Value = invoice;
        AddLine(invoice, 1, 1, Currency::fromWhole(5), 0, QStringLiteral("Lost"));
        const ReportData& data = DataReportRows(QStringLiteral("repInvoice"));
        EXPECT_TRUE(data.groups.isEmpty()) << customer.toString().toStdString();
    }
}

// The other invoice's line is placed between this invoice's two lines and must not show up among
// the children.
TEST_F(ReportDataTest, InvoiceLinesCarryUnroundedTaxTotalsAndTheirSums) {
    const qint32 customer = AddCustomer(QStringLiteral("Ann"), QStringLiteral("Acme"));
    const qint32 invoice = AddInvoice(customer, QStringLiteral("1"));
    const qint32 other = AddInvoice(customer, QStringLiteral("2"));
    AddLine(invoice, 1, 3, Currency::fromDouble(1.15), 7.5, QStringLiteral("Bolt"));
    AddLine(other, 1, 9, Currency::fromWhole(100), 10, QStringLiteral("Other invoice"));
    AddLine(invoice, 1, 2, Currency::fromWhole(10), 10, QStringLiteral("Nut"));
    De().repInvoice.Parameters(QStringLiteral("prmInvID")).Value = invoice;

    const ReportData& data = DataReportRows(QStringLiteral("repInvoice"));
    ASSERT_EQ(data.groups.size(), 1);
    const ReportGroup& group = data.groups[0];
    // The children come back as Bolt then Nut, the order in which the lines were inserted.
    ASSERT_EQ(Texts(group.children, QStringLiteral("Name")),
              (QStringList{QStringLiteral("Bolt"), QStringLiteral("Nut")}));
    const ReportRow& bolt = group.children[0];
    EXPECT_EQ(bolt.Field(QStringLiteral("InvoiceID")), Variant(qint64(invoice)));
    EXPECT_EQ(bolt.Field(QStringLiteral("Amount")), Variant(Currency::fromDouble(1.15)));
    // 3 x (1.15 + 7.5%) = 3.70875 and its tax 0.25875: five decimals, so not rounded to money.
    ASSERT_EQ(bolt.Field(QStringLiteral("taxsubtotal")).type(), Variant::Type::Double);
    EXPECT_NEAR(bolt.Field(QStringLiteral("taxsubtotal")).rawDouble(), 3.70875, 1e-9);
    EXPECT_NEAR(bolt.Field(QStringLiteral("taxsubtotal2")).rawDouble(), 0.25875, 1e-9);
    // Nut: 2 x 10 = 20 before tax, 10% tax = 2, so 22 in total.
    EXPECT_NEAR(group.children[1].Field(QStringLiteral("taxsubtotal")).toDouble(), 22, 1e-9);
    EXPECT_NEAR(group.children[1].Field(QStringLiteral("taxsubtotal2")).toDouble(), 2, 1e-9);

    // The parent's sums are doubles, not money: Aggregate1 = 3.70875 + 22 = 25.70875 and
    // Aggregate2 = 0.25875 + 2 = 2.25875.
    ASSERT_EQ(group.parent.Field(QStringLiteral("Aggregate1")).type(), Variant::Type::Double);
    EXPECT_NEAR(group.parent.Field(QStringLiteral("Aggregate1")).rawDouble(), 25.70875, 1e-9);
    EXPECT_NEAR(group.parent.Field(QStringLiteral("Aggregate2")).rawDouble(), 2.25875, 1e-9);
}

// With no lines the parent row still appears, and its sums read 0 rather than null.
TEST_F(ReportDataTest, InvoiceWithoutLinesHasItsRowAndZeroSums) {
    const qint32 invoice =
        AddInvoice(AddCustomer(QStringLiteral("A"), QStringLiteral("B")), QStringLiteral("3"));
    De().repInvoice.Parameters(QStringLiteral("prmInvID")).Value = invoice;
    const ReportData& data = DataReportRows(QStringLiteral("repInvoice"));
    ASSERT_EQ(data.groups.size(), 1);
    EXPECT_TRUE(data.groups[0].children.isEmpty());
    EXPECT_EQ(data.groups[0].parent.Field(QStringLiteral("Aggregate1")).toDouble(), 0);
    EXPECT_EQ(data.groups[0].parent.Field(QStringLiteral("Aggregate2")).toDouble(), 0);
}

TEST_F(ReportDataTest, OpenRecordsetShowsItsRowsUntilClosedOrRequeried) {
    const qint32 customer = AddCustomer(QStringLiteral("Ann"), QStringLiteral("Acme"));
    const qint32 first = AddInvoice(customer, QStringLiteral("A1"));
    const qint32 second = AddInvoice(customer, QStringLiteral("B2"));
    ReportParameter& id = De().repInvoice.Parameters(QStringLiteral("prmInvID"));
    id.Value = first;
    auto shownNumber = [&] {
        const ReportData& data = DataReportRows(QStringLiteral("repInvoice"));
        return data.groups.isEmpty()
                   ? QStringLiteral("<none>")
                   : data.groups[0].parent.Field(QStringLiteral("InvoiceNo")).toString();
    };
    EXPECT_EQ(shownNumber(), QStringLiteral("A1"));
    EXPECT_TRUE(De().rsrepInvoice.IsOpen());

    // Neither a new parameter value nor a changed row shows while it stays open.
    id.Value = second;
    DbConnection().Execute(
        QStringLiteral("UPDATE invoice SET InvoiceNo = 'A1-changed' WHERE id = ?"), {first});
    EXPECT_EQ(shownNumber(), QStringLiteral("A1"));

    // Closing drops the cached rows. The next read reopens the recordset with the parameter's
    // current value, which now selects the second invoice.
    De().rsrepInvoice.Close();
    EXPECT_EQ(De().rsrepInvoice.State(), ReportRecordset::adStateClosed);
    EXPECT_EQ(shownNumber(), QStringLiteral("B2")) << "the parameter keeps its value";

    DbConnection().Execute(
        QStringLiteral("UPDATE invoice SET InvoiceNo = 'B2-changed' WHERE id = ?"), {second});
    // Reopened, the recordset caches again, so the renamed invoice does not show until Requery
    // reads it afresh.
    EXPECT_EQ(shownNumber(), QStringLiteral("B2"));
    De().rsrepInvoice.Requery();
    EXPECT_EQ(shownNumber(), QStringLiteral("B2-changed"));
}

// Each value is bound as a single parameter. Text holding SQL fragments matches no id and widens
// nothing, and null matches nothing, so only the three forms of the real id give one group.
TEST_F(ReportDataTest, ParametersAreBoundNotSpliced) {
    const qint32 customer = AddCustomer(QStringLiteral("Ann"), QStringLiteral("Acme"));
    const qint32 invoice = AddInvoice(customer, QStringLiteral("N1"));
    AddInvoice(customer, QStringLiteral("N2"));
    ReportParameter& id = De().repInvoice.Parameters(QStringLiteral("prmInvID"));

    struct Case {
        Variant value;
        int rows;
    };
    const Case cases[] = {
        {Variant(invoice), 1},                              // a 32-bit number
        {Variant(QString::number(invoice)), 1},             // text converted to a number
        {Variant(double(invoice)), 1},                      // a whole floating number
        {Variant(QString::number(invoice) + " OR 1=1"), 0}, // stays one text value
        {Variant(QStringLiteral("0) OR (1=1")), 0},
        {Variant::Null(), 0},
    };
    for (const Case& c : cases) {
        id.Value = c.value;
        // Closing first makes the new value take effect, since an open recordset keeps its earlier
        // rows.
        De().rsrepInvoice.Close();
        EXPECT_EQ(DataReportRows(QStringLiteral("repInvoice")).groups.size(), c.rows)
            << c.value.toString().toStdString();
    }

    // A parameter that was never given a value cannot be executed.
    EXPECT_THROW(De().rsrepFilteredReorder.Open(), DbError);
    EXPECT_FALSE(De().rsrepFilteredReorder.IsOpen());
    ResetMainDataEnvironment();
    EXPECT_THROW(DataReportRows(QStringLiteral("repPickingList")), DbError);
}

TEST_F(ReportDataTest, PickingListKeepsOnlyLinesWithItemLocationAndWarehouse) {
    const qint32 warehouse =
        qint32(Insert(QStringLiteral("INSERT INTO warehouse (name) VALUES ('North')")));
    const qint32 shelf = qint32(
        Insert(QStringLiteral("INSERT INTO location (name, warehouseid) VALUES ('Shelf 3', ?)"),
               {warehouse}));
    const qint32 orphan = qint32(
        Insert(QStringLiteral("INSERT INTO location (name, warehouseid) VALUES ('Lost', 999)")));
    const qint32 bolt = AddItem(QStringLiteral("B1"), QStringLiteral("Bolt"), 5, 0, 1, shelf);
    const qint32 nut = AddItem(QStringLiteral("N1"), QStringLiteral("Nut"), 5, 0, 1, orphan);
    // Location 1 is not created here. The report is expected to give it the location name "N/A"
    // and the warehouse "Main Warehouse".
    const qint32 washer = AddItem(QStringLiteral("W1"), QStringLiteral("Washer"), 5, 0, 1, 1);
    const qint32 gone = AddItem(QStringLiteral("G1"), QStringLiteral("Gone"), 5, 0, 1, 999);

    const qint32 customer = AddCustomer(QStringLiteral("Ann"), QStringLiteral("Acme"));
    const qint32 invoice = AddInvoice(customer, QStringLiteral("00077"));
    const qint32 other = AddInvoice(customer, QStringLiteral("00078"));
    AddLine(invoice, bolt, 4, Currency::fromWhole(1), 0, QStringLiteral("Bolt"));
    AddLine(invoice, nut, 2, Currency::fromWhole(1), 0, QStringLiteral("Nut"));
    AddLine(invoice, 4242, 1, Currency::fromWhole(1), 0, QStringLiteral("No item"));
    AddLine(invoice, gone, 1, Currency::fromWhole(1), 0, QStringLiteral("Gone"));
    AddLine(invoice, washer, 7, Currency::fromWhole(1), 0, QStringLiteral("Washer"));
    AddLine(other, washer, 9, Currency::fromWhole(1), 0, QStringLiteral("Washer"));

    De().repPickingList.Parameters(QStringLiteral("paramInvoiceID")).Value = invoice;
    const ReportData& data = DataReportRows(QStringLiteral("repPickingList"));
    ASSERT_EQ(data.groups.size(), 1);
    const ReportRow& parent = data.groups[0].parent;
    EXPECT_EQ(parent.Field(QStringLiteral("InvoiceNo")), Variant(QStringLiteral("00077")));
    EXPECT_EQ(parent.Field(QStringLiteral("ID")), Variant(qint64(invoice)));
    const QList<ReportRow>& lines = data.groups[0].children;
    EXPECT_EQ(Texts(lines, QStringLiteral("Name")),
              (QStringList{QStringLiteral("Bolt"), QStringLiteral("Washer")}));
    // Quantity and InvoiceID are compared as text, the form Texts produces.
    EXPECT_EQ(Texts(lines, QStringLiteral("Quantity")), (QStringList{"4", "7"}));
    EXPECT_EQ(Texts(lines, QStringLiteral("LocationName")), (QStringList{"Shelf 3", "N/A"}));
    EXPECT_EQ(Texts(lines, QStringLiteral("WarehouseName")),
              (QStringList{"North", "Main Warehouse"}));
    EXPECT_EQ(Texts(lines, QStringLiteral("InvoiceID")),
              (QStringList{QString::number(invoice), QString::number(invoice)}));

    // The invoice itself still lists every line.
    De().repInvoice.Parameters(QStringLiteral("prmInvID")).Value = invoice;
    // groups.value(0) gives an empty group if there is none, so a missing group fails this count
    // instead of indexing out of range.
    EXPECT_EQ(DataReportRows(QStringLiteral("repInvoice")).groups.value(0).children.size(), 5);
}

// Only stock strictly below the reorder level counts: 2 < 5 is listed, 5 = 5 and 6 > 5 are not.
// Vendor 999 has no row, so that item drops out of the join, while vendor 1 is reported with the
// business name "N/A".
TEST_F(ReportDataTest, ReorderListsItemsStrictlyBelowTheirLevelWithAVendor) {
    const qint32 vendor = AddVendor(QStringLiteral("Supply Co"));
    AddItem(QStringLiteral("R-2"), QStringLiteral("Below"), 2, 5, vendor);
    AddItem(QStringLiteral("R-3"), QStringLiteral("Equal"), 5, 5, vendor);
    AddItem(QStringLiteral("R-4"), QStringLiteral("Above"), 6, 5, vendor);
    AddItem(QStringLiteral("R-5"), QStringLiteral("No vendor row"), 0, 5, 999);
    AddItem(QStringLiteral("R-1"), QStringLiteral("None vendor"), -1, 0, 1);

    // In the order the database returns them: compared as a set.
    QList<ReportRow> rows = DataReportRows(QStringLiteral("repReorder")).rows;
    // The report sets no order, so the rows are sorted by Name before comparing.
    std::sort(rows.begin(), rows.end(), [](const ReportRow& a, const ReportRow& b) {
        return a.Field(QStringLiteral("Name")).toString() <
               b.Field(QStringLiteral("Name")).toString();
    });
    EXPECT_EQ(Texts(rows, QStringLiteral("Name")),
              (QStringList{QStringLiteral("Below"), QStringLiteral("None vendor")}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Field(QStringLiteral("number")), Variant(QStringLiteral("R-2")));
    EXPECT_EQ(rows[0].Field(QStringLiteral("BusinessName")), Variant(QStringLiteral("Supply Co")));
    EXPECT_EQ(rows[0].Field(QStringLiteral("NoInStock")), Variant(qint64(2)));
    EXPECT_EQ(rows[0].Field(QStringLiteral("MinStockLevel")), Variant(qint64(102)));
    EXPECT_EQ(rows[0].Field(QStringLiteral("vendor.ID")), Variant(qint64(vendor)));
    EXPECT_EQ(rows[1].Field(QStringLiteral("BusinessName")), Variant(QStringLiteral("N/A")));

    // A renewed recordset reflects stock changes made in between.
    DbConnection().Execute(QStringLiteral("UPDATE item SET NoInStock = 9 WHERE Name = 'Below'"));
    // The recordset is still open, so the stock update does not show and both rows remain.
    EXPECT_EQ(DataReportRows(QStringLiteral("repReorder")).rows.size(), 2);
    // Requery reads again: Below now has 9 in stock, which is not under 5, leaving only None
    // vendor.
    De().rsrepReorder.Requery();
    EXPECT_EQ(Texts(DataReportRows(QStringLiteral("repReorder")).rows, QStringLiteral("Name")),
              (QStringList{QStringLiteral("None vendor")}));
}

// Rows come back ordered by Name, not by Number. The item whose vendor 998 has no row is left out.
TEST_F(ReportDataTest, StockLevelListsEveryItemWithAVendorByName) {
    const qint32 vendor = AddVendor(QStringLiteral("Supply Co"));
    AddItem(QStringLiteral("3"), QStringLiteral("cherry"), 1, 0, vendor);
    AddItem(QStringLiteral("1"), QStringLiteral("banana"), 50, 0, vendor);
    AddItem(QStringLiteral("2"), QStringLiteral("Apple"), 7, 0, 1);
    AddItem(QStringLiteral("4"), QStringLiteral("Orphan"), 7, 0, 998);

    const QList<ReportRow>& rows = DataReportRows(QStringLiteral("repStockLevel")).rows;
    EXPECT_EQ(
        Texts(rows, QStringLiteral("Name")),
        (QStringList{QStringLiteral("Apple"), QStringLiteral("banana"), QStringLiteral("cherry")}));
    EXPECT_EQ(Texts(rows, QStringLiteral("Number")), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(Texts(rows, QStringLiteral("BusinessName")),
              (QStringList{QStringLiteral("N/A"), QStringLiteral("Supply Co"),
                           QStringLiteral("Supply Co")}));
}

// Whatever text is put in CommandText is run as written. The vendor id and ORDER BY placed in it
// here return only the first vendor's items, Alpha before Zed, although Zed was inserted first.
TEST_F(ReportDataTest, FilteredReorderExecutesTheTextItIsGiven) {
    const qint32 first = AddVendor(QStringLiteral("First"));
    const qint32 second = AddVendor(QStringLiteral("Second"));
    AddItem(QStringLiteral("F-2"), QStringLiteral("Zed"), 0, 5, first);
    AddItem(QStringLiteral("F-1"), QStringLiteral("Alpha"), 0, 5, first);
    AddItem(QStringLiteral("S-1"), QStringLiteral("Beta"), 0, 5, second);

    De().repFilteredReorder.CommandText =
        QStringLiteral("SELECT * FROM item, vendor WHERE item.vendorid = vendor.id AND "
                       "item.noinstock < item.reorderlevel AND vendor.id = ") +
        QString::number(first) + QStringLiteral(" ORDER BY Name");
    EXPECT_EQ(
        Texts(DataReportRows(QStringLiteral("repFilteredReorder")).rows, QStringLiteral("Name")),
        (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zed")}));
}

// A report's recordset holds the fields the report reads: read afresh, the
// rows keep to them; asked for every field, it reads every field again. A
// read that fails leaves the recordset closed, holding no rows.
TEST_F(ReportDataTest, RowsHoldTheFieldsTheReportReads) {
    const qint32 vendor = AddVendor(QStringLiteral("Supply Co"));
    AddItem(QStringLiteral("A1"), QStringLiteral("Axle"), 1, 5, vendor);
    AddItem(QStringLiteral("B2"), QStringLiteral("Bolt"), 2, 5, vendor);
    ReportRecordset& rs = De().rsrepReorder;
    // Data() with no field list opens the recordset reading every column of the item-vendor join.
    // The count of over 20 makes a narrowed read clearly smaller.
    const int everyField = rs.Data().rows.value(0).FieldCount();
    ASSERT_GT(everyField, 20);

    ReportFieldsRead fields;
    // The names differ in case from the columns ("NUMBER", "noinstock") and still match. Fields
    // listed for the child are read along with the report's own fields.
    fields.own = QStringList{QStringLiteral("NUMBER"), QStringLiteral("BusinessName")};
    fields.child = QStringList{QStringLiteral("noinstock")};
    // Of five candidate fields, lists those present in the first row of Data(fields).
    auto held = [&] {
        QStringList names;
        for (const char* name : {"number", "Name", "BusinessName", "NoInStock", "vendor.ID"})
            if (rs.Data(fields).rows.value(0).Has(QString::fromLatin1(name)))
                names << QString::fromLatin1(name);
        return names;
    };
    const QStringList read = {QStringLiteral("number"), QStringLiteral("BusinessName"),
                              QStringLiteral("NoInStock")};
    // Rows holding every field serve the report as they stand.
    EXPECT_EQ(held().size(), 5);
    // Once closed, Data(fields) reopens with only number, BusinessName and NoInStock; Name and
    // vendor.ID are no longer read.
    rs.Close();
    EXPECT_EQ(held(), read);
    EXPECT_EQ(rs.Data(fields).rows.size(), 2);

    DbConnection().Execute(QStringLiteral("UPDATE item SET NoInStock = 9 WHERE Name = 'Axle'"));
    // A requery keeps the narrowed field list. Axle now has 9 in stock, which is not below 5, so
    // only B2 remains.
    rs.Requery();
    EXPECT_EQ(held(), read);
    EXPECT_EQ(Texts(rs.Data(fields).rows, QStringLiteral("number")), QStringList{"B2"});

    // Asking for every field again reads the full row: the same count as at the start, with City
    // null because vendors here have none.
    EXPECT_EQ(rs.Data().rows.value(0).FieldCount(), everyField);
    EXPECT_EQ(rs.Data().rows.value(0).Field(QStringLiteral("City")), Variant::Null());

    ReportRecordset& filtered = De().rsrepFilteredReorder;
    De().repFilteredReorder.Parameters(QStringLiteral("prmVendorID")).Value = Variant(vendor);
    // Axle's earlier update leaves only Bolt below its level for this vendor, so one row.
    EXPECT_EQ(filtered.Data(fields).rows.size(), 1);
    De().repFilteredReorder.Parameters(QStringLiteral("prmVendorID")).Value = Variant();
    // Requery with the parameter cleared fails and leaves the filtered recordset closed.
    EXPECT_THROW(filtered.Requery(), DbError);
    EXPECT_FALSE(filtered.IsOpen());
}

} // namespace
