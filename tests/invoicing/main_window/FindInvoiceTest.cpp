// Find Invoice (the date range with its day window and open sides, the
// result list, the hand-over that opens the chosen invoice in the editor),
// Set Next Invoice Number (only whole numbers reach the counter), and the
// Customers menu's Find Customer opening its dialog.

#include "GridTestHelpers.h"
#include "MainWindowFixture.h"
#include "TypedNumbers.h"
#include "UiTestHelpers.h"
#include "WarningLog.h"

#include "app/frmMain.h"
#include "customers/frmFindCustomer.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/frmFindInvoice.h"
#include "invoicing/frmSetNextInvoiceNo.h"
#include "platform/core/LocaleProfile.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/NullableDatePicker.h"
#include "platform/widgets/Twips.h"
#include "shared/core/Globals.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Exact wording the Find Invoice dialog must show when both dates are empty. Each message below is
// passed to Msgs().Expect along with the button the box is answered with.
const QString kNoCriteria = QStringLiteral(
    "No criteria to search by has been entered. Please enter some details and try again.");
const QString kNoReservation = QStringLiteral(
    "No reservation has been selected. Select a reservation to to view or edit and try again.");
const QString kInvalidNumber = QStringLiteral("Please enter a valid invoice number.");

// The given day of November 2025 from MakeDate with no time of day, wrapped as the Variant the
// date pickers take. Most searches below use Day(3).
Variant Day(int day) {
    return Variant(MakeDate(2025, 11, day));
}

// Main window fixture with an open database and two customers. It owns a Find Invoice dialog for
// tests that drive the dialog directly instead of going through the menu.
class FindInvoice : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        OpenDatabase();
        // Ann has a business name and Bob has Null. The grid later shows Bob's business as an
        // empty cell.
        ann = AddCustomer("Ann", "Lee", "Alpha");
        bob = AddCustomer("Bob", "Ray", Variant::Null());
    }
    void TearDown() override {
        // The directly shown dialog is destroyed before the base fixture tears down.
        m_dialog.reset();
        MainWindowFixture::TearDown();
    }

    // Returns the new row's id from Insert. The business is a Variant so a test can store Null.
    qint64 AddCustomer(const char* first, const char* last, const Variant& business) {
        return Insert("INSERT INTO customer (FirstName, LastName, BusinessName) VALUES (?, ?, ?)",
                      {Variant(first), Variant(last), business});
    }
    // The submitted value carries the time as well as the date, so tests can place invoices on the
    // edges of a day. StockReturned is always 0 here.
    qint64 AddInvoice(const QString& number, qint64 customer, const QDateTime& submitted) {
        return Insert("INSERT INTO invoice (InvoiceNo, SubmittedDate, StockReturned, CustomerID) "
                      "VALUES (?, ?, 0, ?)",
                      {Variant(number), Variant(submitted), Variant(customer)});
    }

    // Each call replaces m_dialog with a fresh dialog and waits for it to become the active
    // window, so clicks, keys and focus checks reach it. A failed wait is only recorded, and the
    // reference is still returned.
    frmFindInvoice& Shown() {
        m_dialog = std::make_unique<frmFindInvoice>();
        m_dialog->show();
        QApplication::setActiveWindow(m_dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
        return *m_dialog;
    }
    // The range set as the user leaves it (Null: the picker left empty), then Start Search.
    static void SearchBetween(frmFindInvoice& d, const Variant& from, const Variant& to) {
        d.dtFromDate->setValue(from);
        d.dtToDate->setValue(to);
        Click(d.cmdOk);
    }

    // Invoices > Find Invoice with `driver` as the user of the dialog.
    void FindFromMenu(std::function<void(frmFindInvoice&)> driver) {
        // The handler is registered before the menu is triggered, because the modal dialog can
        // only be acted on from inside it. The driver must end the dialog itself, by choosing or
        // closing.
        Modals().OnShow("frmFindInvoice",
                        [driver](QDialog* shown) { driver(static_cast<frmFindInvoice&>(*shown)); });
        m_main->MenuItem(QStringLiteral("mnuReservationFind"))->trigger();
    }

    // Ids of the two customers made in SetUp, used to check which customer a row or invoice
    // belongs to.
    qint64 ann = 0, bob = 0;
    // Holds only the dialog made by Shown(). Dialogs opened from the menu are reached through the
    // driver instead.
    std::unique_ptr<frmFindInvoice> m_dialog;
};

// ---------------------------------------------------------------------------
// The dialog

TEST_F(FindInvoice, OpensCollapsedOnTodayAndGrowsToShowTheResults) {
    frmFindInvoice& d = Shown();
    EXPECT_EQ(d.windowTitle(), "Find Invoice");
    EXPECT_EQ(d.lblLabels(0)->text(), "From Date:");
    EXPECT_EQ(d.lblLabels(1)->text(), "To Date:");
    EXPECT_EQ(d.cmdOk->text(), "&Start Search");
    EXPECT_EQ(d.cmdEditCustomer->text(), "View/Edit Invoice");
    EXPECT_EQ(d.cmdCancel->text(), "&Close");
    EXPECT_EQ(d.Label1->text(), "Total matches:");
    const Variant today(QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(d.dtFromDate->Value(), today);
    EXPECT_EQ(d.dtToDate->Value(), today);
    // Shown directly, the dialog starts collapsed: its height stops at the top of picSep, so the
    // grid lies below the visible area until a search.
    EXPECT_EQ(Height(&d), Top(d.picSep));
    EXPECT_EQ(Top(d.picSep), 1560);
    EXPECT_GE(Top(d.gres), Height(&d));

    // Dated now, this invoice falls inside the default today-to-today range, so a single click of
    // Start Search finds it and expands the dialog.
    const qint64 now = AddInvoice("1", ann, QDateTime::currentDateTime());
    Click(d.cmdOk);
    // After a search the dialog grows until its bottom meets picSep2, bringing the grid into view.
    EXPECT_EQ(Height(&d), Top(d.picSep2));
    EXPECT_EQ(Top(d.picSep2), 3720);
    // Row 0 holds the titles, with the fourth column untitled. The data row keeps the invoice id
    // as its RowData.
    EXPECT_EQ(GridRow(*d.gres, 0),
              QStringList({"Contact Name", "Business Name", "Invoice Date", ""}));
    EXPECT_EQ(d.gres->RowData(1), now);
    EXPECT_EQ(d.lblTotalCustomers->text(), "1");
    EXPECT_EQ(d.gres->ColWidth(1), 1600);
    EXPECT_EQ(d.gres->ColWidth(2), 1600);
    // Column 0 takes the width left after the two 1600-wide columns, column 3 and a margin of 100.
    // For example, a 7000-wide grid with column 3 at 300 leaves 7000 - 1600 - 1600 - 300 - 100 =
    // 3400.
    EXPECT_EQ(d.gres->ColWidth(0), Width(d.gres) - 1600 - 1600 - d.gres->ColWidth(3) - 100);
    // The button panel sits 100 in from the right edge, and the total label sits 10 below the
    // grid.
    EXPECT_EQ(Left(d.picBut), Width(&d) - Width(d.picBut) - 100);
    EXPECT_EQ(Top(d.Label1), Top(d.gres) + Height(d.gres) + 10);
}

TEST_F(FindInvoice, TheDatesShowInTheUsersShortDatePicture) {
    // Under the German profile the pickers use dd.MM.yyyy, so 7 March 2026 shows as 07.03.2026.
    SetCurrentLocale(LocaleProfile::GermanGermany());
    frmFindInvoice& d = Shown();
    d.dtFromDate->setValue(Variant(QDateTime(QDate(2026, 3, 7), QTime(0, 0))));
    EXPECT_EQ(d.dtFromDate->dateEdit()->text(), "07.03.2026");
    EXPECT_EQ(d.dtToDate->dateEdit()->displayFormat(), "dd.MM.yyyy");
}

TEST_F(FindInvoice, ADayRunsFromMidnightTo1159PmOldestFirst) {
    // These invoices straddle the 3rd. 23:59:59 on the 2nd and midnight on the 4th fall outside.
    // Midnight and 23:59:00 on the 3rd are found, but 23:59:30 on the 3rd is not, so the day ends
    // at 11:59 PM to the minute.
    const qint64 evening = AddInvoice("3", bob, MakeDate(2025, 11, 3, 23, 59, 0));
    AddInvoice("4", ann, MakeDate(2025, 11, 3, 23, 59, 30));
    const qint64 midnight = AddInvoice("2", ann, MakeDate(2025, 11, 3, 0, 0, 0));
    AddInvoice("1", ann, MakeDate(2025, 11, 2, 23, 59, 59));
    AddInvoice("5", ann, MakeDate(2025, 11, 4, 0, 0, 0));
    // An invoice without a customer row is not found.
    Insert("INSERT INTO invoice (InvoiceNo, SubmittedDate, StockReturned) VALUES ('6', ?, 0)",
           {Variant(MakeDate(2025, 11, 3, 12, 0))});

    frmFindInvoice& d = Shown();
    SearchBetween(d, Day(3), Day(3));

    const FlexGrid& g = *d.gres;
    // Three rows: the titles plus the two matches. They run oldest first, so midnight comes before
    // 23:59.
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(GridRow(g, 1), QStringList({"Ann Lee", "Alpha", "11/3/2025", ""}));
    // Bob's Null business shows as an empty cell. The date column shows only the date, in US short
    // form.
    EXPECT_EQ(GridRow(g, 2), QStringList({"Bob Ray", "", "11/3/2025", ""}));
    EXPECT_EQ(g.RowData(1), midnight);
    EXPECT_EQ(g.RowData(2), evening);
    // The title row carries 0 as its data, so it maps to no invoice.
    EXPECT_EQ(g.RowData(0), 0);
    EXPECT_EQ(g.CellAlignment(1, 1), flexAlignLeftCenter);
    EXPECT_EQ(g.CellAlignment(1, 2), flexAlignLeftCenter);
    // The total counts matches, not grid rows: 2 against Rows() of 3.
    EXPECT_EQ(d.lblTotalCustomers->text(), "2");
    // After a search, the first data row is selected across all four columns, 0 through 3.
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 0);
    EXPECT_EQ(g.ColSel(), 3);
}

TEST_F(FindInvoice, EachEmptyDateLeavesItsSideOpenAndAFromAfterToFindsNothing) {
    // One invoice well before the 3rd, one on it and one well after, so an open side reaches the
    // edge of the data.
    AddInvoice("1", ann, MakeDate(2020, 1, 1, 9, 0));
    AddInvoice("2", ann, MakeDate(2025, 11, 3, 9, 0));
    AddInvoice("3", ann, MakeDate(2031, 5, 6, 9, 0));
    // From only: the 3rd and 2031, so 2. To only: 2020 and the 3rd, so 2. From the 4th to the 3rd:
    // nothing. Both on the 3rd: 1.
    const struct {
        const char* range;
        Variant from, to;
        int found;
    } cases[] = {
        {"from only", Day(3), Variant::Null(), 2},
        {"to only", Variant::Null(), Day(3), 2},
        {"to before from", Day(4), Day(3), 0},
        {"both", Day(3), Day(3), 1},
    };
    frmFindInvoice& d = Shown();
    // One dialog serves every case, so each search has to replace the previous results completely.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        SearchBetween(d, c.from, c.to);
        // Rows includes the title row, hence found + 1.
        EXPECT_EQ(d.gres->Rows(), c.found + 1);
        EXPECT_EQ(d.lblTotalCustomers->text(), QString::number(c.found));
    }
    // No box appears in any case, so a from date after the to date finds nothing without being
    // refused.
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

// Opening collapsed (the grid below the client area, no row 1), a search that
// finds nothing and one that finds a row log no skipped step.
TEST_F(FindInvoice, CollapsedOrEmptyResultsLogNoSkippedStep) {
    // Kept alive for the whole test so that SkippedSteps covers the collapsed opening and both
    // searches.
    WarningLog log;
    frmFindInvoice& d = Shown();
    SearchBetween(d, Day(3), Day(3));
    // The first search finds nothing and leaves only the title row.
    EXPECT_EQ(d.gres->Rows(), 1);
    const qint64 id = AddInvoice("1", ann, MakeDate(2025, 11, 3, 9, 0));
    SearchBetween(d, Day(3), Day(3));
    // After a hit, the selected row is the found invoice.
    EXPECT_EQ(d.gres->RowData(d.gres->Row()), id);
    EXPECT_EQ(WarningLog::SkippedSteps(), QString());
}

TEST_F(FindInvoice, BothDatesEmptyIsRefusedAndChangesNothing) {
    AddInvoice("1", ann, MakeDate(2025, 11, 3, 9, 0));
    frmFindInvoice& d = Shown();
    // Both pickers empty: the search is refused with a critical box, and the dialog stays
    // collapsed.
    Msgs().Expect(kNoCriteria, vbOK);
    SearchBetween(d, Variant::Null(), Variant::Null());
    EXPECT_EQ(Height(&d), Top(d.picSep));
    EXPECT_EQ(Msgs().Log().value(0).icon, vbCritical);

    // A refused search after a successful one leaves the earlier list and its count in place.
    SearchBetween(d, Day(3), Day(3));
    ASSERT_EQ(d.gres->Rows(), 2);
    Msgs().Expect(kNoCriteria, vbOK);
    SearchBetween(d, Variant::Null(), Variant::Null());
    EXPECT_EQ(d.gres->Rows(), 2);
    EXPECT_EQ(d.lblTotalCustomers->text(), "1");
}

// ---------------------------------------------------------------------------
// Choosing an invoice

TEST_F(FindInvoice, TheChosenInvoiceOpensInTheEditor) {
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    // The fixed id 40000 gives the editor a known value to match. At 15:00 this invoice lists
    // second, after the 10:00 one.
    Insert("INSERT INTO invoice (ID, InvoiceNo, SubmittedDate, StockReturned, CustomerID) "
           "VALUES (40000, '00777', ?, 0, ?)",
           {Variant(MakeDate(2025, 11, 3, 15, 0)), Variant(bob)});
    AddInvoice("00776", ann, MakeDate(2025, 11, 3, 10, 0));

    FindFromMenu([](frmFindInvoice& d) {
        SearchBetween(d, Day(3), Day(3));
        // Row 2 is the 15:00 invoice. View/Edit hands its id to the main window, which loads it
        // for editing.
        ClickGridRow(*d.gres, 2);
        Click(d.cmdEditCustomer);
    });

    // The editor now holds that invoice and Bob as its customer. It shows the panel under the Edit
    // Invoice title, with the stored number keeping its leading zeros.
    EXPECT_EQ(P().Invoice().InvoiceID(), 40000);
    EXPECT_EQ(P().Invoice().CustomerID(), bob);
    EXPECT_FALSE(m_main->picNewInvoice->isHidden());
    EXPECT_EQ(m_main->Label1(1)->text(), "Edit Invoice");
    EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "00777");
    EXPECT_EQ(Ctl<QLineEdit>("txtFirstname")->text(), "Bob");
    // Choosing an invoice opens the existing row; no invoice is inserted.
    EXPECT_EQ(Count("SELECT count(*) FROM invoice"), 2) << "nothing created";

    // A double-click on a row chooses it too.
    FindFromMenu([](frmFindInvoice& d) {
        SearchBetween(d, Day(3), Day(3));
        // A double-click on row 1, the 10:00 invoice numbered 00776, opens it without pressing
        // View/Edit.
        DoubleClick(d.gres->viewport(), GridCellCenter(*d.gres, 1, 0));
    });
    EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "00776");
}

TEST_F(FindInvoice, CloseOrNoRowLeavesTheEditorAsItWas) {
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    AddInvoice("1", ann, MakeDate(2025, 11, 3, 9, 0));
    // The main window starts on the invoice list. The new-invoice panel must still be hidden once
    // the dialog closes.
    m_main->MenuItem(QStringLiteral("mnuListInvoices"))->trigger();

    FindFromMenu([this](frmFindInvoice& d) {
        // Before a search, and after one that found nothing, there is no row to choose.
        Msgs().Expect(kNoReservation, vbOK);
        // Each attempt without a row gives the no-reservation box. The icons are checked as
        // critical after the dialog closes.
        Click(d.cmdEditCustomer);
        SearchBetween(d, Day(5), Day(5));
        Msgs().Expect(kNoReservation, vbOK);
        Click(d.cmdEditCustomer);
        // A double-click on the titles chooses nothing.
        SearchBetween(d, Day(3), Day(3));
        QHeaderView* titles = d.gres->horizontalHeader();
        // The double-click lands 10 pixels into the second column's title, where there is no data
        // row.
        DoubleClick(titles->viewport(), QPoint(titles->sectionViewportPosition(1) + 10, 5));
        // Esc presses no button either.
        QTest::keyClick(d.gres, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        // Esc leaves the dialog open with no invoice found, so Close ends it without a choice.
        EXPECT_FALSE(d.FoundInvoice());
        Click(d.cmdCancel);
    });

    // -1 means no invoice is loaded in the editor.
    EXPECT_EQ(P().Invoice().InvoiceID(), -1);
    EXPECT_TRUE(m_main->picNewInvoice->isHidden());
    for (const MsgBoxShown& box : Msgs().Log())
        EXPECT_EQ(box.icon, vbCritical);
}

// ---------------------------------------------------------------------------
// Set Next Invoice Number

class SetNextInvoiceNo : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Every test starts with the counter, NextInvoiceNo.invoiceno, at 41, the value the tests
        // check against.
        OpenDatabase().Execute("UPDATE NextInvoiceNo SET invoiceno = 41");
        ASSERT_NO_FATAL_FAILURE(ShowMainActive());
    }
    // Invoices > Set Next Invoice No... with `driver` as the user.
    void SetFromMenu(std::function<void(frmSetNextInvoiceNo&)> driver) {
        Modals().OnShow("frmSetNextInvoiceNo", [driver](QDialog* shown) {
            driver(static_cast<frmSetNextInvoiceNo&>(*shown));
        });
        m_main->MenuItem(QStringLiteral("mnuInvoiceSetInvoiceNo"))->trigger();
    }
};

TEST_F(SetNextInvoiceNo, ShowsTheCounterSelectedAndOkSetsTheNextNewInvoice) {
    SetFromMenu([](frmSetNextInvoiceNo& d) {
        EXPECT_EQ(d.windowTitle(), "Set Next Invoice Number");
        EXPECT_EQ(d.lblLabels(0)->text(), "Next Invoice Number:");
        // The box opens with the stored counter fully selected, so typing replaces it.
        EXPECT_EQ(d.txtName->text(), "41");
        EXPECT_EQ(d.txtName->selectedText(), "41");
        d.txtName->setFocus();
        QTest::keyClicks(d.txtName, "250"); // replaces the selection
        QTest::keyClick(d.txtName, Qt::Key_Return);
    });
    // Return acts as OK and stores 250.
    EXPECT_EQ(Counter(), 250);

    NewInvoice();
    // A new invoice takes the counter as its number, padded to five digits: 250 shows as 00250.
    EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "00250");
}

TEST_F(SetNextInvoiceNo, OnlyAWholeNumberIsStored) {
    // Accepted: plain digits, optionally with surrounding spaces, and -0. Refused: signs,
    // parentheses, separators, exponents, decimals, currency, trailing letters, and text after the
    // digits. 2147483648 is past the 32-bit signed range, and 2147483646 is the highest number
    // stored.
    const struct {
        const char* typed;
        qint64 stored; // -1: refused
    } cases[] = {
        {"0", 0},
        {"-0", 0},
        {"-5", -1},
        {"(5)", -1},
        {" 17 ", 17},
        {"abc", -1},
        {"", -1},
        {"1,000", -1},
        {"1e3", -1},
        {"2.5", -1},
        {"$3", -1},
        {"12abc", -1},
        {"2147483648", -1},
        {"1; DROP TABLE invoice", -1},
        {"2147483647", -1}, // closing that invoice could not move the counter on
        {"2147483646", 2147483646},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The counter is reset before each case, so a value stored by the previous case cannot
        // hide a refusal.
        OpenDatabase().Execute("UPDATE NextInvoiceNo SET invoiceno = 41");
        bool stayedOpen = false;
        SetFromMenu([&](frmSetNextInvoiceNo& d) {
            Type(d.txtName, QString::fromUtf8(c.typed));
            if (c.stored == -1)
                Msgs().Expect(kInvalidNumber, vbOK);
            Click(d.cmdOk);
            // A refused entry keeps the dialog open with focus back in the box. Cancel then closes
            // it so the menu call returns.
            stayedOpen = d.isVisible();
            if (stayedOpen) {
                EXPECT_EQ(QApplication::focusWidget(), d.txtName);
                Click(d.cmdCancel);
            }
        });
        EXPECT_EQ(stayedOpen, c.stored == -1);
        EXPECT_EQ(Counter(), c.stored == -1 ? 41 : c.stored);
        // An empty pending list means every queued box was actually shown.
        EXPECT_TRUE(Msgs().Pending().isEmpty());
    }
    for (const MsgBoxShown& box : Msgs().Log())
        EXPECT_EQ(box.icon, vbCritical);
    // The invoice table must still exist after the entry with SQL text in it.
    EXPECT_EQ(Count("SELECT count(*) FROM sqlite_master WHERE name = 'invoice'"), 1);
}

TEST_F(SetNextInvoiceNo, ANumberWithSeparatorsIsRefusedInEveryLocale) {
    // MisplacedNumbers gives numbers typed with separators, each tied to its own locale. Two more
    // entries are added for 1,000 and 1.000.
    QList<TypedNumber> cases = MisplacedNumbers();
    cases << TypedNumber{false, "1,000"} << TypedNumber{true, "1.000"};
    for (const TypedNumber& typed : cases) {
        SCOPED_TRACE(typed.Trace());
        SetCurrentLocale(typed.Locale());
        OpenDatabase().Execute("UPDATE NextInvoiceNo SET invoiceno = 41");
        bool stayedOpen = false;
        SetFromMenu([&](frmSetNextInvoiceNo& d) {
            Type(d.txtName, typed.text);
            Msgs().Expect(kInvalidNumber, vbOK);
            Click(d.cmdOk);
            stayedOpen = d.isVisible();
            Click(d.cmdCancel);
        });
        // The US profile is restored after each case, so the next case and the checks start from
        // it.
        SetCurrentLocale(LocaleProfile::EnglishUS());
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(Counter(), 41);
        EXPECT_TRUE(Msgs().Pending().isEmpty());
    }
}

TEST_F(SetNextInvoiceNo, TheHighestNumberTakenStillLetsItsInvoiceBeCompleted) {
    SetFromMenu([](frmSetNextInvoiceNo& d) {
        Type(d.txtName, QStringLiteral("2147483646"));
        // 2147483646 is the highest number the dialog accepts.
        Click(d.cmdOk);
    });
    ASSERT_EQ(Counter(), 2147483646);
    NewInvoice();
    EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "2147483646");

    Msgs().Expect(QStringLiteral("Print Invoice?"), vbNo);
    Click(Ctl<QPushButton>("cmdCompleteInvoice"));
    EXPECT_EQ(Msgs().Prompts(), QStringList({QStringLiteral("Print Invoice?")}));
    // Completing the invoice empties the editor and moves the counter one past the number used.
    EXPECT_EQ(P().Invoice().InvoiceID(), -1);
    EXPECT_EQ(Counter(), 2147483647);
    // The completed invoice is stored once under that number.
    EXPECT_EQ(Count("SELECT count(*) FROM invoice WHERE InvoiceNo = '2147483646'"), 1);
}

// Shown when the counter already stands one past the last number an invoice can take.
const QString kCounterAtEnd = QStringLiteral(
    "The next invoice number is at its end: no invoice can be numbered past 2147483646. Choose "
    "Invoices > Set Next Invoice No... to number new invoices from a lower free number.");

// The last number reached through the program alone: the invoice that takes
// it is closed, and the counter stands one past it, every number below it
// free. New Invoice says the counter is at its end, not that the numbers are
// in use.
TEST_F(SetNextInvoiceNo, ClosingTheInvoiceWithTheLastNumberLeavesTheCounterAtItsEnd) {
    SetFromMenu([](frmSetNextInvoiceNo& d) {
        Type(d.txtName, QStringLiteral("2147483646"));
        Click(d.cmdOk);
    });
    NewInvoice();
    ASSERT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "2147483646");
    // Closing the invoice instead of completing it still keeps its row and advances the counter to
    // 2147483647.
    Click(Ctl<QPushButton>("cmdCloseInvoice"));
    EXPECT_EQ(P().Invoice().InvoiceID(), -1);
    EXPECT_EQ(Counter(), 2147483647);
    EXPECT_EQ(Count("SELECT count(*) FROM invoice"), 1);

    Msgs().Expect(kCounterAtEnd, vbOK);
    NewInvoice();
    EXPECT_TRUE(Msgs().Pending().isEmpty());
    // The refusal uses the exclamation icon, and New Invoice inserts no row.
    EXPECT_EQ(Msgs().Log().constLast().icon, vbExclamation);
    EXPECT_EQ(Count("SELECT count(*) FROM invoice"), 1);
    EXPECT_EQ(Counter(), 2147483647);
}

// After the last number, or with a counter that holds none, New Invoice says
// what to do and makes nothing: the next sale has no invoice to go onto, the
// completed one least of all.
TEST_F(SetNextInvoiceNo, WithoutAUsableNumberNewInvoiceSaysSoAndMakesNothing) {
    // Shown when the number at the counter is already taken.
    const QString usedUp = QStringLiteral(
        "Every invoice number up to 2147483646 is in use. Choose Invoices > Set Next Invoice "
        "No... to number new invoices from a lower number.");
    // Shown when the counter is Null or negative.
    const QString notSet =
        QStringLiteral("The next invoice number is not set. Choose Invoices > Set Next Invoice "
                       "No... to set it, then start the invoice again.");
    SetFromMenu([](frmSetNextInvoiceNo& d) {
        Type(d.txtName, QStringLiteral("2147483646"));
        Click(d.cmdOk);
    });
    // Completes invoice 2147483646 for the customer typed as ann. That leaves the counter at
    // 2147483647 and one invoice that every case below must leave untouched.
    NewInvoice();
    Type(Ctl<QLineEdit>("txtFirstname"), QStringLiteral("ann"));
    Msgs().Expect(QStringLiteral("Print Invoice?"), vbNo);
    Click(Ctl<QPushButton>("cmdCompleteInvoice"));
    ASSERT_EQ(Counter(), 2147483647);
    // The number of invoices before the cases; each refused New Invoice must keep it.
    const long invoices = Count("SELECT count(*) FROM invoice");

    const struct {
        const char* what;
        const char* counter;
        const QString& message;
    } cases[] = {
        {"the counter at its end", "2147483647", kCounterAtEnd},
        {"the numbers from the counter on in use", "2147483646", usedUp},
        {"a Null counter", "NULL", notSet},
        {"a negative counter", "-5", notSet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter is spliced in as SQL text, so "NULL" stores a real Null.
        OpenDatabase().Execute(QStringLiteral("UPDATE NextInvoiceNo SET invoiceno = ") + c.counter);
        // The log size beforehand, so the test can check that each case shows exactly one new box.
        const qsizetype shown = Msgs().Log().size();
        Msgs().Expect(c.message, vbOK);
        NewInvoice();
        ASSERT_EQ(Msgs().Log().size(), shown + 1);
        EXPECT_EQ(Msgs().Log().constLast().icon, vbExclamation);
        EXPECT_EQ(Count("SELECT count(*) FROM invoice"), invoices);
        EXPECT_EQ(P().Invoice().InvoiceID(), -1);
        // Each refusal leaves the editor empty, with the first name, barcode and Complete controls
        // disabled.
        EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "");
        EXPECT_FALSE(Ctl<QLineEdit>("txtFirstname")->isEnabled());
        EXPECT_FALSE(Ctl<QLineEdit>("txtBarcode")->isEnabled());
        EXPECT_FALSE(Ctl<QPushButton>("cmdCompleteInvoice")->isEnabled());
    }
    // The completed invoice survives every refusal, still joined to its customer.
    EXPECT_EQ(Count("SELECT count(*) FROM invoice i JOIN customer c ON c.id = i.CustomerID "
                    "WHERE i.InvoiceNo = '2147483646' AND c.FirstName = 'ann'"),
              1);

    // A lower number set again starts the next invoice there.
    SetFromMenu([](frmSetNextInvoiceNo& d) {
        // 42 is free, so the next invoice takes 00042 and the fields are enabled again.
        Type(d.txtName, QStringLiteral("42"));
        Click(d.cmdOk);
    });
    NewInvoice();
    EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "00042");
    EXPECT_TRUE(Ctl<QLineEdit>("txtFirstname")->isEnabled());
}

TEST_F(SetNextInvoiceNo, CancelEscAndTheCloseBoxWriteNothing) {
    // Three ways out: Cancel, Esc in the box, and the window's close box. After typing 999, each
    // must leave the counter at 41.
    const std::function<void(frmSetNextInvoiceNo&)> ways[] = {
        [](frmSetNextInvoiceNo& d) { Click(d.cmdCancel); },
        [](frmSetNextInvoiceNo& d) { QTest::keyClick(d.txtName, Qt::Key_Escape); },
        [](frmSetNextInvoiceNo& d) { d.close(); },
    };
    for (const auto& leave : ways) {
        SetFromMenu([&](frmSetNextInvoiceNo& d) {
            Type(d.txtName, "999");
            leave(d);
        });
        EXPECT_EQ(Counter(), 41);
    }
}

TEST_F(SetNextInvoiceNo, WithoutACounterRowTheBoxIsEmptyAndOkChangesNothing) {
    // With no counter row the box opens empty. OK closes the dialog without inserting a row, so
    // the table stays empty.
    OpenDatabase().Execute("DELETE FROM NextInvoiceNo");
    SetFromMenu([](frmSetNextInvoiceNo& d) {
        EXPECT_EQ(d.txtName->text(), "");
        Type(d.txtName, "7");
        Click(d.cmdOk);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(Count("SELECT count(*) FROM NextInvoiceNo"), 0);
}

// ---------------------------------------------------------------------------
// Customers > Find Customer

TEST_F(FindInvoice, FindCustomerOpensItsDialogFromTheMenu) {
    // Runs on the FindInvoice fixture to reuse its customers. The Find Customer dialog must be
    // parented to the main window.
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    Modals().OnShow("frmFindCustomer", [this](QDialog* shown) {
        auto& d = static_cast<frmFindCustomer&>(*shown);
        EXPECT_EQ(d.parentWidget(), m_main.get());
        // The lowercase last name lee matches Ann Lee, who is stored as "Lee".
        Type(d.txtLastname, "lee");
        Click(d.cmdOk);
        EXPECT_EQ(GridColumn(*d.gcust, 0), QStringList({"Ann Lee"}));
        Click(d.cmdCancel);
    });
    m_main->MenuItem(QStringLiteral("mnuCustomerFind"))->trigger();
    // Find Customer is the only modal opened along the way.
    EXPECT_EQ(Modals().Log(), QStringList({"frmFindCustomer"}));
}

} // namespace
