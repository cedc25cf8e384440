/*
 * Builds the main window for program-level tests and adds helpers that answer its invoice panel's
 * dialogs. Other helpers read stock, counts and the invoice counter back from the copied database.
 * The window lives in m_main and is destroyed in TearDown, before the base fixtures close the
 * connection and remove the folder. InvoiceAt41Fixture sets the counter to 41 and resets the
 * report data environment before the window is shown. It resets that environment again after the
 * window is gone.
 */
#include "MainWindowFixture.h"

#include "invoicing/frmAddGroupItems.h"
#include "invoicing/frmAddOrderItem.h"
#include "invoicing/reports/MainDataEnvironment.h"
#include "platform/core/Currency.h"
#include "platform/widgets/FlexGrid.h"
#include "shared/core/Globals.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <sqlite3.h>

void MainWindowFixture::TearDown() {
    // The window goes first, while the connection and folder it may still use exist.
    m_main.reset();
    ReportFixture::TearDown();
}

void MainWindowFixture::LoadMain() {
    m_main = std::make_unique<frmMain>();
    // A false Load fails fatally; the half-loaded window stays in m_main until TearDown.
    ASSERT_TRUE(m_main->Load());
}

void MainWindowFixture::ShowMainActive() {
    // LoadMain's ASSERT only returns from LoadMain, so the fatal failure has to be checked again
    // here to stop.
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    m_main->show();
    // setActiveWindow only asks. The wait fails the test if the window system never makes the
    // window active.
    QApplication::setActiveWindow(m_main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
}

void MainWindowFixture::ShowMainExposed() {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    m_main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
}

void MainWindowFixture::NewInvoice() {
    // The menu action is found by its objectName and triggered, the same path a user's choice
    // takes.
    m_main->MenuItem(QStringLiteral("mnuReservationAdd"))->trigger();
}

qint32 MainWindowFixture::AddTaxRate(const QString& name, double percentage) {
    return qint32(Insert(QStringLiteral("INSERT INTO taxrate (name, percentage) VALUES (?, ?)"),
                         {name, percentage}));
}

void MainWindowFixture::AddPrice(qint64 item, qint64 priceList, const Variant& price) {
    Insert(
        QStringLiteral("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (?, ?, ?)"),
        {item, priceList, price});
}

namespace {

// The row whose data is `id`; 0 (the title row) when none is.
int RowWithData(const FlexGrid& grid, qint64 id) {
    // Any negative result from FindRowData becomes 0, e.g. -1 gives 0. The callers' ASSERT_GT then
    // reports the missing row.
    return std::max(grid.FindRowData(id), 0);
}

} // namespace

void MainWindowFixture::ChooseOrderItem(QDialog* dialog, qint64 item, const QString& quantity,
                                        const QString& price) {
    // The cast is unchecked: the caller must pass the Add Order Item dialog.
    auto& form = static_cast<frmAddOrderItem&>(*dialog);
    const int row = RowWithData(*form.gItems, item);
    ASSERT_GT(row, 0) << "item " << item << " is not listed";
    // The row is made current before the fields are typed and OK is clicked.
    form.gItems->setRow(row);
    form.txtQuantityToAdd->setText(quantity);
    form.txtItemPrice->setText(price);
    form.cmdOk->click();
}

void MainWindowFixture::ChooseGroup(QDialog* dialog, qint64 group) {
    auto& form = static_cast<frmAddGroupItems&>(*dialog);
    const int row = RowWithData(*form.gItemGroups, group);
    ASSERT_GT(row, 0) << "group " << group << " is not listed";
    form.gItemGroups->setRow(row);
    form.cmdOk->click();
}

long MainWindowFixture::Stock(qint64 item) {
    // A missing item gives Scalar's failure and Null.
    return long(Scalar(QStringLiteral("SELECT NoInStock FROM item WHERE id = ?"), {item}).toLong());
}

long MainWindowFixture::Count(const QString& sql, const QList<Variant>& params) {
    return long(Scalar(sql, params).toLong());
}

qint64 MainWindowFixture::Counter() {
    return Scalar(QStringLiteral("SELECT invoiceno FROM NextInvoiceNo")).toLong();
}

void MainWindowFixture::RunRaw(const char* sql) {
    char* error = nullptr;
    // Runs on the SQLite handle behind DbConnection. SQLite allocates the error text, which is
    // freed below; sqlite3_free accepts null.
    const int rc = sqlite3_exec(DbConnection().Handle(), sql, nullptr, nullptr, &error);
    ASSERT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
}

void InvoiceAt41Fixture::SetUp() {
    // MainWindowFixture has no SetUp of its own, so ReportFixture's is the one to run.
    ReportFixture::SetUp();
    ResetMainDataEnvironment();
    // Set before the window loads, so the window starts from 41.
    OpenDatabase().Execute(QStringLiteral("UPDATE NextInvoiceNo SET invoiceno = 41"));
    ASSERT_NO_FATAL_FAILURE(ShowMainActive());
}

void InvoiceAt41Fixture::TearDown() {
    // Destroyed before the second reset, so the window does not outlive the data environment it
    // used.
    m_main.reset();
    ResetMainDataEnvironment();
    ReportFixture::TearDown();
}

void InvoiceAt41Fixture::AddLineAt(qint32 item, int quantity, const char* price) {
    Currency amount;
    // "2.5" becomes the amount. Text that does not parse fails before anything is written.
    ASSERT_TRUE(Currency::fromInvariantText(QString::fromLatin1(price), &amount));
    // A false result fails the test fatally.
    ASSERT_TRUE(P().AddNewOrderItemToDB(item, quantity, 0, false, amount));
}
