/*
 * Exercises the main window's invoice panel through the steps a user takes: opening a new invoice,
 * reopening or editing a stored one, searching for and resetting the customer, and what the load
 * step prepares. The InvoiceEditor fixture adds helpers that seed the counter, customers and
 * invoices straight into the database, and that read back the panel's heading, customer boxes and
 * table contents. Each test calls Start before touching controls, then drives NewInvoice,
 * ShowPanel and button clicks, scripting message boxes through Msgs and dialogs through Modals
 * before the action that raises them. InvoiceEditorTestSeam::SetInvoice chooses which invoice id
 * the next NewInvoice opens; -1 makes it create a new row.
 */
#include "GridTestHelpers.h"
#include "InvoiceEditorTestSeam.h"
#include "MainWindowFixture.h"

#include "app/frmMain.h"
#include "customers/frmResCustSearch.h"
#include "invoicing/NewInvoicePanel.h"
#include "platform/core/Database.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/NullableDatePicker.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Prompts are matched by exact text, so this must follow the search's wording word for word.
const QString kNoMatches = QStringLiteral(
    "No matches found. Please try again or press Close to enter new customer details.");

// Adds helpers to MainWindowFixture that seed rows directly with SQL and read back panel and table
// state, so each test can set up its case without going through the panel.
class InvoiceEditor : public MainWindowFixture {
protected:
    // The program as the user meets it: loaded, shown and active, so that
    // focus moves are real ones.
    void Start() { ShowMainActive(); }

    // The heading above the panel is element 1 of the Label1 array; the tests expect "New Invoice"
    // for a freshly made invoice and "Edit Invoice" once one is reopened.
    QString Title() { return m_main->Label1(1)->text(); }

    void SetCounter(qint64 value) {
        // The UPDATE has no WHERE, so every counter row takes the value; the next new invoice is
        // offered this number unless it is already used, e.g. 41 shows as "00041".
        OpenDatabase().Execute(QStringLiteral("UPDATE NextInvoiceNo SET invoiceno = ?"),
                               {Variant(value)});
    }
    long Count(const QString& table) {
        // The table name is pasted into the SQL, so only fixed names from the tests belong here.
        return MainWindowFixture::Count(QStringLiteral("SELECT count(*) FROM ") + table);
    }

    qint32 AddCustomer(const QString& first, const QString& last, const Variant& discount = 0,
                       const Variant& priceList = Variant::Null()) {
        // Discount defaults to 0 and the price list to Null, the case of a customer with no list;
        // the new row id is narrowed to qint32 to match the ids the panel reports.
        return qint32(Insert(QStringLiteral("INSERT INTO customer (FirstName, LastName, Discount, "
                                            "PriceListID) VALUES (?, ?, ?, ?)"),
                             {Variant(first), Variant(last), discount, priceList}));
    }

    qint32 AddInvoice(const QString& number, const Variant& customer = Variant::Null()) {
        // Every seeded invoice gets the same fixed submitted time and StockReturned 0; leaving the
        // customer Null gives an invoice that never had a customer saved.
        return qint32(Insert(QStringLiteral("INSERT INTO invoice (InvoiceNo, SubmittedDate, "
                                            "StockReturned, CustomerID) VALUES (?, ?, 0, ?)"),
                             {Variant(number), Variant(MakeDate(2025, 11, 3, 14, 35)), customer}));
    }

    // Every stored value of the invoice and customer tables, to show that nothing was written.
    QList<QStringList> Snapshot() {
        // Ordering by ID makes two snapshots comparable row by row, whatever order the database
        // would otherwise return.
        QList<QStringList> all = Rows(QStringLiteral("SELECT * FROM invoice ORDER BY ID"));
        all += Rows(QStringLiteral("SELECT * FROM customer ORDER BY ID"));
        return all;
    }

    // The order is fixed, names first and business name last, and the expected lists below follow
    // it; an empty panel compares equal to twelve empty strings.
    QStringList CustomerBoxes() {
        QStringList texts;
        for (QLineEdit* box :
             {Ctl<QLineEdit>("txtFirstname"), Ctl<QLineEdit>("txtLastname"),
              Ctl<QLineEdit>("txtAddress1"), Ctl<QLineEdit>("txtAddress2"),
              Ctl<QLineEdit>("txtCity"), Ctl<QLineEdit>("txtState"), Ctl<QLineEdit>("txtPostcode"),
              Ctl<QLineEdit>("txtCountry"), Ctl<QLineEdit>("txtPhone"), Ctl<QLineEdit>("txtFax"),
              Ctl<QLineEdit>("txtEmail"), Ctl<QLineEdit>("txtBusinessName")})
            texts << box->text();
        return texts;
    }
};

// --- New invoice ----------------------------------------------------------------

TEST_F(InvoiceEditor, NewInvoiceTakesTheCounterNumberAndStartsAnEmptyPanel) {
    // Set before Start, so the new invoice below should take 41, padded to "00041".
    SetCounter(41);
    Start();
    // Leftovers of an earlier invoice on the panel.
    Ctl<QLineEdit>("txtFirstname")->setText(QStringLiteral("Old"));
    Ctl<QLineEdit>("txtBusinessName")->setText(QStringLiteral("Old Ltd"));
    Ctl<QLineEdit>("txtAmountPayed")->setText(QStringLiteral("12"));
    Ctl<QPlainTextEdit>("txtNotes")->setPlainText(QStringLiteral("old note"));
    Ctl<QLineEdit>("txtDiscount")->setText(QStringLiteral("5"));
    Ctl<QCheckBox>("chkPaid")->setChecked(true);
    Ctl<QCheckBox>("chkWarrantyInvoice")->setChecked(true);
    Ctl<VbComboBox>("cboPaymentMethod")->setListIndex(2);

    // The lower bound is two seconds early and the check below allows up to a minute after it, so
    // a row stamped during NewInvoice passes without depending on exact timing.
    const QDateTime before = MakeDate(QDate::currentDate(), QTime::currentTime().addSecs(-2));
    NewInvoice();

    EXPECT_FALSE(P().isHidden());
    EXPECT_EQ(Title(), "New Invoice");
    EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "00041");
    // Every leftover customer text is cleared, while the discount resets to "0" rather than empty
    // and the payment method to "N/A".
    EXPECT_EQ(CustomerBoxes(), QStringList(12, QString()));
    EXPECT_EQ(Ctl<QLineEdit>("txtAmountPayed")->text(), "");
    EXPECT_EQ(Ctl<QPlainTextEdit>("txtNotes")->toPlainText(), "");
    EXPECT_EQ(Ctl<QLineEdit>("txtDiscount")->text(), "0");
    EXPECT_EQ(Ctl<VbComboBox>("cboPaymentMethod")->Text(), "N/A");
    EXPECT_FALSE(Ctl<QCheckBox>("chkPaid")->isChecked());
    EXPECT_FALSE(Ctl<QCheckBox>("chkWarrantyInvoice")->isChecked());
    EXPECT_TRUE(Ctl<NullableDatePicker>("dtShippedDate")->Value().isNull());
    EXPECT_EQ(Ctl<NullableDatePicker>("lblInvoiceDate")->Value().toDate().date(),
              QDate::currentDate());
    EXPECT_EQ(Ctl<NullableDatePicker>("lblInvoiceDate")->dateEdit()->text(),
              FormatPicture(MakeDate(QDate::currentDate()), "M/d/yyyy"));
    EXPECT_EQ(Ctl<QLabel>("lblTotal")->text(), "$0.00");
    EXPECT_EQ(Ctl<QLabel>("lblSecondTax")->text(), "$0.00");
    // Only the header row remains, and the selection stretches to the last column.
    EXPECT_EQ(Ctl<FlexGrid>("gNewInvoice")->Rows(), 1);
    EXPECT_EQ(Ctl<FlexGrid>("gNewInvoice")->ColSel(), Ctl<FlexGrid>("gNewInvoice")->Cols() - 1);
    // Focus lands in the first-name box, which is why Start shows the window active.
    EXPECT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>("txtFirstname"));

    // One new row, numbered and dated now; nothing else written yet.
    ASSERT_EQ(Count("invoice"), 1);
    const qint32 id = qint32(Scalar(QStringLiteral("SELECT ID FROM invoice")).toLong());
    EXPECT_EQ(P().Invoice().InvoiceID(), id);
    // -1 stands for no customer yet, matching the empty customer table checked below.
    EXPECT_EQ(P().Invoice().CustomerID(), -1);
    // Only the number and StockReturned carry values when the invoice opens; the payment, paid,
    // shipping, notes and tax columns stay Null.
    EXPECT_EQ(Rows(QStringLiteral("SELECT InvoiceNo, StockReturned, CustomerID, PaymentMethod, "
                                  "Paid, ShippedDate, Notes, Total2ndTax FROM invoice")),
              QList<QStringList>({{"00041", "False", "<null>", "<null>", "<null>", "<null>",
                                   "<null>", "<null>"}}));
    const QDateTime submitted =
        Scalar(QStringLiteral("SELECT SubmittedDate FROM invoice")).toDate();
    EXPECT_GE(submitted, before);
    EXPECT_LE(submitted, before.addSecs(60));
    EXPECT_EQ(Count("customer"), 0);
    EXPECT_EQ(Counter(), 41) << "opening a new invoice does not use up its number";
}

TEST_F(InvoiceEditor, InvoiceNumbersHaveAtLeastFiveDigits) {
    Start();
    // 7 gains four zeros, 99999 already has five digits, and 123456 shows whole rather than being
    // cut to five.
    const std::pair<qint64, const char*> cases[] = {
        {7, "00007"}, {99999, "99999"}, {123456, "123456"}};
    for (const auto& [counter, shown] : cases) {
        // Forgetting the previous invoice makes each NewInvoice create a fresh row, rather than
        // reopen the one still held.
        InvoiceEditorTestSeam::SetInvoice(P().Invoice(), -1);
        SetCounter(counter);
        NewInvoice();
        // Both the box and the stored InvoiceNo carry the padded text.
        EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), shown);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT InvoiceNo FROM invoice WHERE ID = ?"),
                         {Variant(P().Invoice().InvoiceID())})
                      .toString(),
                  shown);
    }
}

TEST_F(InvoiceEditor, ANumberAlreadyInUseIsSkippedAndTheCounterMovesPastIt) {
    SetCounter(41);
    // Trace: the counter offers 41, but "00041" exists; 42 is taken too, since "42" counts as the
    // same number; "A-43" does not count as 43, so 43 is free, and 45 and 40 play no part.
    AddInvoice(QStringLiteral("00041"));
    AddInvoice(QStringLiteral("42")); // typed by hand, without the leading zeros
    AddInvoice(QStringLiteral("A-43"));
    AddInvoice(QStringLiteral("00045"));
    AddInvoice(QStringLiteral("00040"));
    Start();
    NewInvoice();

    EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "00043");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT InvoiceNo FROM invoice WHERE ID = ?"),
                     {Variant(P().Invoice().InvoiceID())})
                  .toString(),
              "00043");
    // The counter is moved to the number used, 43, and the count below shows only one 00043 row
    // exists.
    EXPECT_EQ(Counter(), 43);
    EXPECT_EQ(long(Scalar(QStringLiteral("SELECT count(*) FROM invoice WHERE InvoiceNo = '00043'"))
                       .toLong()),
              1);
}

TEST_F(InvoiceEditor, AnInvoiceLeftOpenAtTheEndOfARunDoesNotShareItsNumberWithTheNext) {
    SetCounter(41);
    Start();
    NewInvoice();
    // The invoice stays open with the counter still at 41, as when a run ends without closing it.
    const qint32 first = P().Invoice().InvoiceID();

    // The next run of the program: the counter was never advanced.
    m_main.reset();
    // Destroying the window and resetting the shared globals start the program afresh on the same
    // database, so none of the first run's panel state carries over.
    ResetGlobals();
    Start();
    NewInvoice();
    EXPECT_NE(P().Invoice().InvoiceID(), first);
    // 41 is now found in use by the row left open, so the second run takes 42.
    EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "00042");
    EXPECT_EQ(Rows(QStringLiteral("SELECT InvoiceNo FROM invoice ORDER BY ID")),
              QList<QStringList>({{"00041"}, {"00042"}}));
}

TEST_F(InvoiceEditor, NewThenAnotherPanelThenNewReopensTheSameInvoice) {
    Start();
    NewInvoice();
    const qint32 id = P().Invoice().InvoiceID();
    // -1 would mean NewInvoice left the panel holding no invoice.
    ASSERT_NE(id, -1);

    ShowPanel(PanelId::InvoiceHistory); // the user leaves for the Invoice History panel
    EXPECT_TRUE(P().isHidden());
    // The panel still holds the id, so opening again reopens it in edit mode instead of making a
    // second row; the counter keeps the fixture's starting value, giving "00001".
    NewInvoice();

    EXPECT_FALSE(P().isHidden());
    EXPECT_EQ(Title(), "Edit Invoice");
    EXPECT_EQ(P().Invoice().InvoiceID(), id);
    EXPECT_EQ(Count("invoice"), 1);
    EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "00001");
}

TEST_F(InvoiceEditor, ThePriceListBoxIsRefilledByNameAndStartsOnTheFirstName) {
    // Renaming list 1 to "Trade" and adding "Retail" shows the box is sorted by name, not by id:
    // Retail comes first although it was added later.
    OpenDatabase().Execute(QStringLiteral("UPDATE PriceList SET name = 'Trade' WHERE id = 1"));
    const qint64 retail = Insert(QStringLiteral("INSERT INTO PriceList (name) VALUES ('Retail')"));
    Start();
    NewInvoice();
    EXPECT_EQ(Entries(*Ctl<VbComboBox>("cboPriceList")), QStringList({"Retail", "Trade"}));
    EXPECT_EQ(Ctl<VbComboBox>("cboPriceList")->ListIndex(), 0);
    // ItemData carries each list's id, so a selection made by name still yields the matching
    // PriceListID.
    EXPECT_EQ(Ctl<VbComboBox>("cboPriceList")->ItemData(0), retail);
    EXPECT_EQ(Ctl<VbComboBox>("cboPriceList")->ItemData(1), 1);

    // A list added meanwhile appears the next time the panel opens.
    Insert(QStringLiteral("INSERT INTO PriceList (name) VALUES ('Dealer')"));
    // Leaving and reopening the panel refills the box from the table, now with "Dealer" sorted
    // first.
    ShowPanel(PanelId::InvoiceHistory);
    NewInvoice();
    EXPECT_EQ(Entries(*Ctl<VbComboBox>("cboPriceList")),
              QStringList({"Dealer", "Retail", "Trade"}));
}

// --- Editing an invoice -----------------------------------------------------------

TEST_F(InvoiceEditor, EditingFillsThePanelFromTheInvoiceAndItsCustomerAndWritesNothing) {
    const qint64 trade = Insert(QStringLiteral("INSERT INTO PriceList (name) VALUES ('Trade')"));
    // O''Brien is the SQL escape for the quote the box shows in O'Brien; the 12.5 discount and the
    // Trade list check that numeric and linked fields load as well.
    const qint32 customer = qint32(
        Insert(QStringLiteral("INSERT INTO customer (FirstName, LastName, BusinessName, Address1, "
                              "Address2, City, State, PostCode, Country, Phone, Fax, Email, "
                              "Discount, PriceListID) VALUES ('Ann', 'O''Brien', 'OB Ltd', "
                              "'1 Quay', 'Unit 2', 'Cork', 'Munster', 'T12', 'Ireland', '555', "
                              "'556', 'ann@ob.ie', 12.5, ?)"),
               {Variant(trade)}));
    const qint32 invoice = qint32(Insert(
        QStringLiteral("INSERT INTO invoice (InvoiceNo, SubmittedDate, StockReturned, CustomerID, "
                       "PaymentMethod, Paid, WarrantyInvoice, ShippedDate, Notes, Total2ndTax) "
                       "VALUES ('A-17', '2025-11-03 14:35:00', 0, ?, 'Cash', 1, 1, "
                       "'2025-11-05 00:00:00', 'Leave at the door', '$1.00')"),
        {Variant(customer)}));
    Start();
    // The panel is hidden and the snapshot taken before the invoice opens, so anything the opening
    // writes would show as a difference.
    ShowPanel(PanelId::InvoiceHistory);
    const QList<QStringList> before = Snapshot();

    // Pointing the held invoice at the stored row makes NewInvoice open it for editing.
    InvoiceEditorTestSeam::SetInvoice(P().Invoice(), invoice);
    NewInvoice();

    EXPECT_EQ(Title(), "Edit Invoice");
    EXPECT_EQ(P().Invoice().CustomerID(), customer);
    EXPECT_EQ(CustomerBoxes(),
              QStringList({"Ann", "O'Brien", "1 Quay", "Unit 2", "Cork", "Munster", "T12",
                           "Ireland", "555", "556", "ann@ob.ie", "OB Ltd"}));
    EXPECT_EQ(Ctl<QLineEdit>("txtDiscount")->text(), "12.5");
    EXPECT_EQ(Ctl<VbComboBox>("cboPriceList")->Text(), "Trade");
    EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "A-17");
    // Only the date part is kept: the stored time of day is dropped from the picker's value.
    EXPECT_EQ(Ctl<NullableDatePicker>("lblInvoiceDate")->Value(), Variant(MakeDate(2025, 11, 3)));
    // The picker shows month/day/year without leading zeros.
    EXPECT_EQ(Ctl<NullableDatePicker>("lblInvoiceDate")->dateEdit()->text(), "11/3/2025");
    EXPECT_EQ(Ctl<NullableDatePicker>("dtShippedDate")->Value(), Variant(MakeDate(2025, 11, 5)));
    EXPECT_EQ(Ctl<VbComboBox>("cboPaymentMethod")->Text(), "Cash");
    EXPECT_TRUE(Ctl<QCheckBox>("chkPaid")->isChecked());
    EXPECT_TRUE(Ctl<QCheckBox>("chkWarrantyInvoice")->isChecked());
    EXPECT_EQ(Ctl<QPlainTextEdit>("txtNotes")->toPlainText(), "Leave at the door");
    EXPECT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>("txtFirstname"));

    // Filling the panel from code is no edit of the user's, nor is anything it left for later.
    QCoreApplication::processEvents();
    // Events queued while filling run first, so a save set off by the programmatic changes would
    // already be in the tables.
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(InvoiceEditor, AnInvoiceNeverSavedOpensWithTheDefaultsAndKeepsThePaymentEntry) {
    const qint64 trade = Insert(QStringLiteral("INSERT INTO PriceList (name) VALUES ('Apex')"));
    // An invoice row with no customer and no stored payment method.
    const qint32 invoice = AddInvoice(QStringLiteral("00007"));
    Start();
    NewInvoice(); // a new invoice first, with its own choices
    // Index 3 is "Credit Card" in the list the load step fills.
    Ctl<VbComboBox>("cboPaymentMethod")->setListIndex(3);
    Ctl<VbComboBox>("cboPriceList")
        ->setListIndex(Ctl<VbComboBox>("cboPriceList")->findText("Apex"));
    Ctl<QLineEdit>("txtFirstname")->setText(QStringLiteral("Someone"));
    Ctl<QLineEdit>("txtDiscount")->setText(QStringLiteral("9"));
    // Confirms Apex is really chosen, so finding list 1 afterwards proves a reset rather than an
    // untouched box.
    ASSERT_EQ(
        Ctl<VbComboBox>("cboPriceList")->ItemData(Ctl<VbComboBox>("cboPriceList")->ListIndex()),
        trade);
    ShowPanel(PanelId::InvoiceHistory);

    InvoiceEditorTestSeam::SetInvoice(P().Invoice(), invoice);
    NewInvoice();
    // With no customer on the row, the customer boxes, discount and price list fall back to the
    // new-invoice defaults, while the payment box keeps the earlier entry.
    EXPECT_EQ(P().Invoice().CustomerID(), -1);
    EXPECT_EQ(CustomerBoxes(), QStringList(12, QString()));
    EXPECT_EQ(Ctl<QLineEdit>("txtDiscount")->text(), "0");
    EXPECT_EQ(
        Ctl<VbComboBox>("cboPriceList")->ItemData(Ctl<VbComboBox>("cboPriceList")->ListIndex()), 1);
    EXPECT_EQ(Ctl<VbComboBox>("cboPaymentMethod")->Text(), "Credit Card")
        << "no stored method: entry unchanged";
    EXPECT_FALSE(Ctl<QCheckBox>("chkPaid")->isChecked());
    EXPECT_FALSE(Ctl<QCheckBox>("chkWarrantyInvoice")->isChecked());
    EXPECT_TRUE(Ctl<NullableDatePicker>("dtShippedDate")->Value().isNull());
    // The stored number is shown as it is.
    EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "00007");
}

TEST_F(InvoiceEditor, ACustomerWithoutPriceListGetsListOneAndAnUnknownMethodKeepsTheEntry) {
    Insert(QStringLiteral("INSERT INTO PriceList (name) VALUES ('Apex')"));
    // Null discount and price list: the panel must show 0 and fall back to list 1.
    const qint32 customer = AddCustomer("Bo", "Lind", Variant::Null(), Variant::Null());
    const qint32 invoice = AddInvoice(QStringLiteral("00008"), customer);
    // 'Barter' is not among the payment entries, so the box has nothing to select for it.
    OpenDatabase().Execute(QStringLiteral("UPDATE invoice SET PaymentMethod = 'Barter'"));
    Start();
    NewInvoice();
    // Index 2 is "Cash"; it remains because the stored method has no matching entry.
    Ctl<VbComboBox>("cboPaymentMethod")->setListIndex(2);
    ShowPanel(PanelId::InvoiceHistory);

    InvoiceEditorTestSeam::SetInvoice(P().Invoice(), invoice);
    NewInvoice();
    EXPECT_EQ(Ctl<QLineEdit>("txtFirstname")->text(), "Bo");
    EXPECT_EQ(Ctl<QLineEdit>("txtDiscount")->text(), "0") << "a Null discount shows as 0";
    // List 1 is named "Retail" in this database; Apex exists so that list 1 is chosen among more
    // than one.
    EXPECT_EQ(Ctl<VbComboBox>("cboPriceList")->Text(), "Retail");
    EXPECT_EQ(Ctl<VbComboBox>("cboPaymentMethod")->Text(), "Cash");
}

TEST_F(InvoiceEditor, AnInvoiceDeletedWhileCurrentIsReportedAndOffersNothingToEnter) {
    Start();
    NewInvoice();
    Ctl<QLineEdit>("txtFirstname")->setText(QStringLiteral("Kept"));
    ShowPanel(PanelId::InvoiceHistory); // leaving the panel saves the header
    // The row vanishes after the header save, so the panel still holds an id the table no longer
    // has.
    OpenDatabase().Execute(QStringLiteral("DELETE FROM invoice"));
    Msgs().Expect(QStringLiteral("This invoice no longer exists, so nothing was changed."), vbOK);

    // Reopening finds no row: the message shows once, the panel keeps what it displayed, lets go
    // of the id and disables entry.
    NewInvoice();
    EXPECT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Title(), "Edit Invoice");
    EXPECT_EQ(Ctl<QLineEdit>("txtFirstname")->text(), "Kept");
    // The shown number is the one the deleted invoice had.
    EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "00001");
    EXPECT_EQ(Count("invoice"), 0);
    // Nothing can be entered for it; the next "New Invoice" makes a new one.
    EXPECT_EQ(P().Invoice().InvoiceID(), -1);
    EXPECT_FALSE(Ctl<QLineEdit>("txtBarcode")->isEnabled());
    EXPECT_FALSE(Ctl<QLineEdit>("txtFirstname")->isEnabled());
    // With no invoice held, this makes a fresh one and enables entry again.
    NewInvoice();
    EXPECT_EQ(Title(), "New Invoice");
    EXPECT_EQ(Count("invoice"), 1);
    EXPECT_TRUE(Ctl<QLineEdit>("txtBarcode")->isEnabled());
    EXPECT_TRUE(Ctl<QLineEdit>("txtFirstname")->isEnabled());
}

// --- Customer search and reset ----------------------------------------------------

TEST_F(InvoiceEditor, CustomerSearchOpensAlreadySearchingAndClosingChangesNothing) {
    // Of these two, only Sam Smith is expected to be listed for the "Sm" typed below.
    AddCustomer("Sam", "Smith");
    AddCustomer("Ann", "Jones");
    Start();
    NewInvoice();
    Ctl<QLineEdit>("txtFirstname")->setText(QStringLiteral("Sm"));
    Ctl<QLineEdit>("txtLastname")->setText(QStringLiteral("Sm"));
    const QList<QStringList> before = Snapshot();

    // Stays -1 unless the handler runs, so a dialog that never appears fails the check of 1.
    int listed = -1;
    Modals().OnShow("frmResCustSearch", [&](QDialog* dialog) {
        auto* search = qobject_cast<frmResCustSearch*>(dialog);
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(search->txtFirstname->text(), "Sm");
        EXPECT_EQ(search->txtLastname->text(), "Sm");
        // Rows counts the header row, so one listed customer gives 2 and listed becomes 1.
        listed = search->gcust->Rows() - 1;
        // Cancelling must leave the invoice without a customer and the tables unchanged.
        QTest::mouseClick(search->cmdCancel, Qt::LeftButton);
    });
    // The panel's typed names are carried into the dialog, and the search runs with them before it
    // shows.
    Ctl<QPushButton>("cmdNewInvoiceCustSearch")->click();

    EXPECT_EQ(listed, 1) << "the search ran before the dialog was shown";
    EXPECT_EQ(Modals().Log(), QStringList({"frmResCustSearch"}));
    EXPECT_EQ(P().Invoice().CustomerID(), -1);
    EXPECT_EQ(Ctl<QLineEdit>("txtFirstname")->text(), "Sm");
    EXPECT_EQ(Snapshot(), before) << "the opening itself saves nothing";
}

TEST_F(InvoiceEditor, ASearchWithoutMatchesSaysSoBeforeTheDialogAppears) {
    Start();
    NewInvoice();
    Ctl<QLineEdit>("txtFirstname")->setText(QStringLiteral("Zed"));
    Msgs().Expect(kNoMatches, vbOK);
    bool shownAfterMessage = false;
    Modals().OnShow("frmResCustSearch", [&](QDialog* dialog) {
        // Evaluated while the dialog is showing, so it is true only if the no-match prompt was
        // already answered by then.
        shownAfterMessage = Msgs().Prompts() == QStringList({kNoMatches});
        QTest::mouseClick(qobject_cast<frmResCustSearch*>(dialog)->cmdCancel, Qt::LeftButton);
    });
    Ctl<QPushButton>("cmdNewInvoiceCustSearch")->click();
    EXPECT_TRUE(shownAfterMessage);
    // Closing the dialog after no match writes no customer.
    EXPECT_EQ(Count("customer"), 0);
}

TEST_F(InvoiceEditor, ChoosingACustomerLoadsItAndMakesTheInvoiceItsOwn) {
    const qint64 trade = Insert(QStringLiteral("INSERT INTO PriceList (name) VALUES ('Trade')"));
    // Discount 7.5 and the Trade list let the checks below tell loaded values from the panel's
    // defaults.
    const qint32 smith = AddCustomer("Sam", "Smith", 7.5, Variant(trade));
    Start();
    NewInvoice();
    Ctl<QLineEdit>("txtFirstname")->setText(QStringLiteral("Sam"));

    Modals().OnShow("frmResCustSearch", [&](QDialog* dialog) {
        auto* search = qobject_cast<frmResCustSearch*>(dialog);
        // Row 1 is the first under the header; RowData holds the customer id the Select button
        // hands back.
        ASSERT_EQ(search->gcust->RowData(1), smith);
        search->gcust->setRow(1);
        QTest::mouseClick(search->cmdSelect, Qt::LeftButton);
    });
    Ctl<QPushButton>("cmdNewInvoiceCustSearch")->click();

    EXPECT_EQ(P().Invoice().CustomerID(), smith);
    EXPECT_EQ(Ctl<QLineEdit>("txtLastname")->text(), "Smith");
    EXPECT_EQ(Ctl<QLineEdit>("txtDiscount")->text(), "7.5");
    EXPECT_EQ(Ctl<VbComboBox>("cboPriceList")->Text(), "Trade");
    // The choice is written to the invoice row at once.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CustomerID FROM invoice WHERE ID = ?"),
                     {Variant(P().Invoice().InvoiceID())})
                  .toLong(),
              smith);
    EXPECT_EQ(Count("customer"), 1) << "the chosen customer is updated, not copied";
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT FirstName, LastName, Discount, PriceListID FROM customer")),
        QList<QStringList>({{"Sam", "Smith", "7.5", QString::number(trade)}}));
}

TEST_F(InvoiceEditor, ResetCustomerAsksFirstAndOnYesStartsANewCustomer) {
    // Discount 5 lets the check after the reset show the discount box is left alone.
    const qint32 old = AddCustomer("Ann", "Jones", 5);
    const qint32 invoice = AddInvoice(QStringLiteral("00003"), old);
    Start();
    InvoiceEditorTestSeam::SetInvoice(P().Invoice(), invoice);
    NewInvoice();
    ASSERT_EQ(Ctl<QLineEdit>("txtFirstname")->text(), "Ann");

    // vbNo leaves the customer, and the invoice's link to it, as they were.
    Msgs().Expect("Clear customer details?", vbNo);
    Ctl<QPushButton>("cmdNewInvoiceCustReset")->click();
    EXPECT_EQ(Ctl<QLineEdit>("txtFirstname")->text(), "Ann");
    EXPECT_EQ(P().Invoice().CustomerID(), old);

    Msgs().Expect("Clear customer details?", vbYes);
    Ctl<QPushButton>("cmdNewInvoiceCustReset")->click();
    // Both clicks asked, each as a Yes/No box with no icon under the "Inventory" title.
    ASSERT_EQ(Msgs().Log().size(), 2);
    for (const MsgBoxShown& shown : Msgs().Log()) {
        EXPECT_EQ(shown.buttons, vbYesNo);
        EXPECT_EQ(shown.icon, 0);
        EXPECT_EQ(shown.title, "Inventory");
    }
    EXPECT_EQ(CustomerBoxes(), QStringList(12, QString()));
    EXPECT_EQ(Ctl<QLineEdit>("txtDiscount")->text(), "5") << "the discount is not a customer box";
    EXPECT_EQ(P().Invoice().CustomerID(), -1);
    EXPECT_EQ(Count("customer"), 1) << "nothing is saved by the reset";

    // The user types a new name and leaves the box: a new customer owns the invoice.
    Ctl<QLineEdit>("txtFirstname")->setFocus();
    // Typing after setFocus and leaving with Tab is a real focus move, which saves the header;
    // with no customer held, that save inserts a new one.
    QTest::keyClicks(Ctl<QLineEdit>("txtFirstname"), "Bea");
    QTest::keyClick(Ctl<QLineEdit>("txtFirstname"), Qt::Key_Tab);
    ASSERT_EQ(Count("customer"), 2);
    EXPECT_NE(P().Invoice().CustomerID(), old);
    // The new customer takes the discount still in the box, 5, carried over from the old one.
    EXPECT_EQ(Rows(QStringLiteral("SELECT FirstName, Discount FROM customer WHERE ID = ?"),
                   {Variant(P().Invoice().CustomerID())}),
              QList<QStringList>({{"Bea", "5"}}));
    // The earlier customer's row is kept unchanged.
    EXPECT_EQ(Rows(QStringLiteral("SELECT FirstName, LastName FROM customer WHERE ID = ?"),
                   {Variant(old)}),
              QList<QStringList>({{"Ann", "Jones"}}));
    // The invoice now points at the new customer.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT CustomerID FROM invoice WHERE ID = ?"), {Variant(invoice)})
            .toLong(),
        P().Invoice().CustomerID());
}

// --- What the panel relies on from the load step ------------------------------------

TEST_F(InvoiceEditor, TheLoadStepStartsTheSharedValuesThePanelReliesOn) {
    Start();
    // Before any NewInvoice the panel holds no invoice and no customer.
    EXPECT_FALSE(P().Invoice().HasInvoice());
    EXPECT_EQ(P().Invoice().CustomerID(), -1);
    // The load step fills the payment entries in this order, so index 2 is "Cash" and 3 is "Credit
    // Card" in the tests above.
    EXPECT_EQ(
        Entries(*Ctl<VbComboBox>("cboPaymentMethod")),
        QStringList({"N/A", "Check", "Cash", "Credit Card", "Bank Transfer", "Charge to Account"}));
    EXPECT_EQ(Ctl<VbComboBox>("cboPriceList")->ListCount(), 0)
        << "filled only when the panel opens";
}

} // namespace
