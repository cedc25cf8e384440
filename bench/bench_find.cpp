// Speed of the two Find dialogs. Takes the benches' shop with a history
// (100,000 invoices stamped to the second over three years, so a month holds
// about 2,800) from the delivered database with 100,000 customers, then times a Find Customer
// search (three boxes filled, about 2,600 customers listed) and a Find Invoice search over one
// month, each in turns with the bare SQLite statement of the same search in the same run. Prints
// figures only.
//
// Run from build-test/ once scripts/test.sh has built it:
//     QT_QPA_PLATFORM=offscreen bench/bench_find [path/to/db.mdb]
// The database defaults to bin/db.mdb (the delivered one, relative to the
// build folder); it is copied, never changed.

#include "BenchSupport.h"
#include "customers/frmFindCustomer.h"
#include "invoicing/frmFindInvoice.h"
#include "platform/core/Database.h"
#include "platform/core/JetSql.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/NullableDatePicker.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <random>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kCustomers = 100000;
constexpr int kInvoices = kHistoryShop.invoices;
constexpr int kRuns = 7;

const char* const kFirstNames[] = {"Ann",  "Bob",   "Carol", "Dan",  "Eve",  "Frank", "Grace",
                                   "Hugh", "Irene", "Jack",  "Kate", "Liam", "Mia",   "Noah",
                                   "Olga", "Paul",  "Quinn", "Rosa", "Sam",  "Tina"};
const char* const kLastNames[] = {
    "Smith",  "Brown",    "Lee",    "Wilson", "Taylor",  "Martin", "White",  "Walker",
    "Hall",   "Young",    "King",   "Wright", "Green",   "Baker",  "Adams",  "Nelson",
    "Carter", "Mitchell", "Turner", "Parker", "Collins", "Morris", "Murphy", "Cook",
    "Rogers", "Reed",     "Bell",   "Ward",   "Cox",     "Gray",   "James",  "Watson",
    "Brooks", "Kelly",    "Price",  "Wood",   "Barnes",  "Ross",   "Long",   "Fisher"};
const char* const kCities[] = {"Springfield",      "Shelbyville", "Ogdenville",    "Capital City",
                               "North Haverbrook", "Brockway",    "Waverly Hills", "Cypress Creek"};

template <size_t N> const char* pick(const char* const (&list)[N], std::mt19937& random) {
    return list[std::uniform_int_distribution<size_t>(0, N - 1)(random)];
}

// The benches' shop with a history, its customers replaced by kCustomers
// customers of their own (the invoices' customers among them).
void fillShop(const QString& path) {
    FillHistoryShop(path);
    sqlite3* db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    exec(db, "BEGIN");
    exec(db, "DELETE FROM customer");
    std::mt19937 random(4711);
    sqlite3_stmt* customer = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO customer (id, FirstName, LastName, BusinessName, "
                             "Address1, Address2, City, State, Country, PostCode, Phone, Email) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, 'VIC', 'Australia', ?, ?, ?)",
                             -1, &customer, nullptr),
          db);
    for (int i = 1; i <= kCustomers; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray first = pick(kFirstNames, random);
        const QByteArray last = pick(kLastNames, random);
        const QByteArray business = i % 3 == 0 ? last + " Trading " + n : QByteArray();
        const QByteArray address1 = n + " " + pick(kLastNames, random) + " St";
        const QByteArray address2 = i % 5 == 0 ? "Unit " + QByteArray::number(i % 40) : "";
        const QByteArray postcode = QByteArray::number(3000 + i % 900);
        const QByteArray phone = "03 " + QByteArray::number(90000000 + i);
        const QByteArray email = first.toLower() + "." + last.toLower() + n + "@mail.test";
        sqlite3_bind_int(customer, 1, i);
        int column = 2;
        for (const QByteArray* text : {&first, &last, &business, &address1, &address2}) {
            sqlite3_bind_text(customer, column++, text->constData(), -1, SQLITE_TRANSIENT);
        }
        sqlite3_bind_text(customer, column++, pick(kCities, random), -1, SQLITE_STATIC);
        for (const QByteArray* text : {&postcode, &phone, &email})
            sqlite3_bind_text(customer, column++, text->constData(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(customer), db);
        sqlite3_reset(customer);
    }
    sqlite3_finalize(customer);

    exec(db, "COMMIT");
    exec(db, "ANALYZE");
    sqlite3_close(db);
}

// Steps a prepared statement through every row, reading each column as the
// dialog does; gives the number of rows.
int drain(sqlite3_stmt* statement) {
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            sqlite3_column_text(statement, c);
    }
    sqlite3_reset(statement);
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    BenchProgram program(argc, argv);
    if (program.path.isEmpty())
        return 1;
    const QString& path = program.path;
    fillShop(path);

    int boxes = 0;
    CountMessageBoxes(boxes);
    DbConnection().Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);

    // Each search beside its bare statement, prepared once and stepped
    // through every row on each run, as the dialogs' statements are.
    sqlite3* bare = OpenBareConnection(path, true);
    const auto prepare = [bare](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        check(sqlite3_prepare_v2(bare, sql, -1, &statement, nullptr), bare);
        return statement;
    };

    // Find Customer: a last name, a phone and an e-mail fragment, any one matching.
    frmFindCustomer findCustomer;
    findCustomer.txtLastname->setText(QStringLiteral("mitch"));
    findCustomer.txtEmail->setText(QStringLiteral("olga.reed"));
    findCustomer.txtPhone->setText(QStringLiteral("9001234"));
    // The dialog's statement, and the same with a plain ORDER BY, which lets
    // SQLite walk the name index instead of sorting the matches.
    const char* const customerSearch =
        "SELECT id, firstname, lastname, address1, address2, postcode, phone FROM customer "
        "WHERE lastname LIKE '%mitch%' ESCAPE '\\' OR phone LIKE '%9001234%' ESCAPE '\\' OR "
        "email LIKE '%olga.reed%' ESCAPE '\\' ORDER BY ";
    sqlite3_stmt* bareCustomer =
        prepare((QByteArray(customerSearch) + "+lastname, +firstname").constData());
    sqlite3_stmt* plainOrder =
        prepare((QByteArray(customerSearch) + "lastname, firstname").constData());
    int bareCustomerCount = 0;
    int plainOrderCount = 0;
    std::vector<double> customerRuns, bareCustomerRuns, plainOrderRuns;
    TimeInTurns(
        kRuns, [&] { findCustomer.cmdOk_Click(); },
        [&] { bareCustomerCount = drain(bareCustomer); }, customerRuns, bareCustomerRuns);
    plainOrderRuns = timeRuns(kRuns, [&] { plainOrderCount = drain(plainOrder); });
    const QString customerCount = findCustomer.lblTotalCustomers->text();

    // Find Invoice: one month.
    frmFindInvoice findInvoice;
    findInvoice.dtFromDate->setValue(Variant(QDateTime(QDate(2024, 6, 1), QTime(0, 0))));
    findInvoice.dtToDate->setValue(Variant(QDateTime(QDate(2024, 6, 30), QTime(0, 0))));
    sqlite3_stmt* bareInvoice = prepare(
        "SELECT invoice.id, businessname, invoice.SubmittedDate, firstname, lastname FROM "
        "invoice, customer WHERE invoice.customerid = customer.id AND invoice.SubmittedDate >= "
        "'2024-06-01 00:00:00' AND invoice.SubmittedDate <= '2024-06-30 23:59:00' ORDER BY "
        "invoice.SubmittedDate");
    int bareInvoiceCount = 0;
    std::vector<double> invoiceRuns, bareInvoiceRuns;
    TimeInTurns(
        kRuns, [&] { findInvoice.cmdOk_Click(); }, [&] { bareInvoiceCount = drain(bareInvoice); },
        invoiceRuns, bareInvoiceRuns);
    const QString invoiceCount = findInvoice.lblTotalCustomers->text();

    for (sqlite3_stmt* statement : {bareCustomer, plainOrder, bareInvoice})
        sqlite3_finalize(statement);
    sqlite3_close(bare);

    std::printf("find, %d customers and %d invoices, median of %d searches\n", kCustomers,
                kInvoices, kRuns);
    std::printf("  Find Customer (3 boxes)    %9.1f ms  %s customers listed\n",
                percentile(customerRuns, 0.5), qPrintable(customerCount));
    std::printf("  bare customer statement    %9.1f ms  %d rows\n",
                percentile(bareCustomerRuns, 0.5), bareCustomerCount);
    std::printf("  same, plain ORDER BY       %9.1f ms  %d rows\n", percentile(plainOrderRuns, 0.5),
                plainOrderCount);
    std::printf("  Find Invoice (one month)   %9.1f ms  %s invoices listed\n",
                percentile(invoiceRuns, 0.5), qPrintable(invoiceCount));
    std::printf("  bare invoice statement     %9.1f ms  %d rows\n",
                percentile(bareInvoiceRuns, 0.5), bareInvoiceCount);
    std::printf("  ratio                      %9.2f\n",
                percentile(invoiceRuns, 0.5) / percentile(bareInvoiceRuns, 0.5));
    std::printf("  messages shown             %9d\n", boxes);
    return 0;
}
