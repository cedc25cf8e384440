// Find Customer: the collapsed and grown dialog, the search over any detail
// (either box matching suffices), its refusal without criteria, and the Add,
// View/Edit and Delete commands on the result list.

#include "AppFixture.h"
#include "GridTestHelpers.h"
#include "UiTestHelpers.h"
#include "WarningLog.h"

#include "customers/frmCustomer.h"
#include "customers/frmFindCustomer.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Drives frmFindCustomer against a database seeded with four customers, covering the collapsed and
// grown layout in twips, the OR search across every criteria box, the refusal when every box is
// empty, and the Add, View/Edit and Delete buttons on the result grid. Some tests load the dialog
// hidden and call RefreshCustomerScreen or cmdOk_Click directly. Others show and activate it so
// that typed keys and clicks reach it. Message boxes and modal dialogs are scripted through Msgs()
// and Modals(), and each Expect must come before the click that raises its box. The three texts
// below are compared word for word with what the dialog shows.
const QString kNoCriteria = QStringLiteral(
    "No criteria to search by has been entered. Please enter some details and try again.");
const QString kHasInvoices =
    QStringLiteral("This customer has existing invoices and cannot be deleted. To delete this "
                   "customer first delete all their invoices.");
const QString kDeleteQuestion = QStringLiteral("Delete customer?");

class FindCustomer : public AppFixture {
protected:
    // The base SetUp runs first, and the database is opened before any Insert. The four ids are
    // kept so later tests can compare RowData and CustomerId with them. Ann's second address line
    // is Null, which the address-cell checks rely on.
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
        // Inserted out of name order: the search orders them.
        ann = Add({"Ann", "Smith", "Acme", "1 High St", Variant::Null(), "Springfield", "VIC",
                   "Australia", "3000", "555 0101", "ann@acme.test"});
        bob = Add({"Bob", "Brown", "", "2 Low Rd", "Unit 4", "Shelbyville", "NSW", "New Zealand",
                   "2000", "555 0202", "bob@brown.test"});
        // Carol's Null first address line gives the cell ', PO Box 9'. Her business '100% Pure'
        // holds the literal percent sign that the wildcard test searches for.
        carol = Add({"Carol", "O'Neil", "100% Pure", Variant::Null(), "PO Box 9", "Ogdenville",
                     "QLD", "Fiji", "4000", "777 0303", "carol@oneil.test"});
        // Dan's '100 Proof' is the business a '%' or '_' wildcard would also match. His empty
        // second line gives the plain cell '3 Mid Ave'.
        dan = Add({"Dan", "Adams", "100 Proof", "3 Mid Ave", "", "Capital City", "WA", "Samoa",
                   "6000", "888 0404", "dan@adams.test"});
    }
    // The dialog is destroyed before the base fixture tears down, so it never outlives what the
    // fixture set up.
    void TearDown() override {
        m_dialog.reset();
        AppFixture::TearDown();
    }

    // Eleven values in the order Add binds them. Variant lets a row hold Null as well as empty
    // text.
    struct Details {
        Variant first, last, business, address1, address2, city, state, country, postcode, phone,
            email;
    };
    // Binds the details by position to the eleven placeholders and returns Insert's result, which
    // the tests use as the customer's id.
    qint64 Add(const Details& d) {
        return Insert("INSERT INTO customer (FirstName, LastName, BusinessName, Address1, "
                      "Address2, City, State, Country, PostCode, Phone, Email) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {d.first, d.last, d.business, d.address1, d.address2, d.city, d.state,
                       d.country, d.postcode, d.phone, d.email});
    }
    // One invoice for the customer is enough for the delete guard to refuse.
    void AddInvoiceFor(qint64 customer) {
        Insert("INSERT INTO invoice (InvoiceNo, StockReturned, CustomerID) VALUES ('1', 0, ?)",
               {Variant(customer)});
    }
    // Counts customer rows, to check that Add created one and that a refused or declined delete
    // removed none.
    long Customers() { return long(Scalar("SELECT count(*) FROM customer").toLong()); }

    // The dialog loaded, not shown.
    frmFindCustomer& Load() {
        // Replaces and destroys any earlier dialog, so each call gives a fresh form with empty
        // boxes.
        m_dialog = std::make_unique<frmFindCustomer>();
        return *m_dialog;
    }
    // Shown and active, for typing and keys.
    frmFindCustomer& Shown() {
        frmFindCustomer& d = Load();
        d.show();
        // Activation is awaited because key clicks need the active window. If it fails, the
        // failure is recorded and the dialog is still returned.
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        return d;
    }
    // Types into one box and presses Enter there (Start Search).
    static void Search(QLineEdit* box, const QString& text) {
        // Return is pressed in the same box, which these tests treat as Start Search.
        Type(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Whether a button of the button column lies inside the dialog's client area.
    static bool OnScreen(frmFindCustomer& d, QPushButton* button) {
        // Button tops are relative to the button column picBut, so the column's own top is added.
        // A button whose bottom passes the dialog height counts as hidden, as the lower three are
        // in the collapsed form.
        return Top(d.picBut) + Top(button) + Height(button) <= Height(&d);
    }

    // Ids set in SetUp; zero until then.
    qint64 ann = 0, bob = 0, carol = 0, dan = 0;
    // Owns the dialog under test until TearDown or the next Load.
    std::unique_ptr<frmFindCustomer> m_dialog;
};

// ---------------------------------------------------------------------------
// The form

TEST_F(FindCustomer, OpensCollapsedToTheCriteriaAndGrowsOnTheFirstSearch) {
    // Shown rather than Load, because growth is triggered by a typed Enter.
    frmFindCustomer& d = Shown();
    EXPECT_EQ(d.windowTitle(), "Find Customer");
    const QStringList captions = {
        "First Name:", "Last Name:", "Business Name:", "Address:", "Address:",
        "City:",       "State:",     "Country:",       "Phone:",   "Email:"};
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(d.lblLabels(i)->text(), captions[i]) << i;
    EXPECT_EQ(d.lblPostCode->text(), "Post Code:");
    EXPECT_EQ(d.cmdOk->text(), "&Start Search");
    EXPECT_EQ(d.cmdCancel->text(), "&Close");
    EXPECT_EQ(d.cmdCreateCustomer->text(), "Add Customer");
    EXPECT_EQ(d.cmdEditCustomer->text(), "View/Edit Customer");
    EXPECT_EQ(d.cmdDeleteCustomer->text(), "Delete Customer");
    EXPECT_EQ(d.Label1->text(), "Total customer matches:");
    // These two tops give the two heights. The collapsed dialog is as tall as picSep's top and the
    // grown one as tall as picSep2's top, as the checks below show.
    EXPECT_EQ(Top(d.picSep), 3990);
    EXPECT_EQ(Top(d.picSep2), 6120);

    // Collapsed: the criteria and the top two buttons only.
    EXPECT_EQ(Height(&d), 3990); // the window with its title bar: 300 more
    EXPECT_TRUE(OnScreen(d, d.cmdOk));
    EXPECT_TRUE(OnScreen(d, d.cmdCancel));
    for (QPushButton* b : {d.cmdCreateCustomer, d.cmdEditCustomer, d.cmdDeleteCustomer})
        EXPECT_FALSE(OnScreen(d, b)) << NameOf(b).toStdString();
    // The grid starts at or below the collapsed client bottom, so none of it shows before a
    // search.
    EXPECT_GE(Top(d.gcust), Height(&d));

    // 'smith' matches Ann only. Any search grows the dialog.
    Search(d.txtLastname, "smith");

    EXPECT_EQ(Height(&d), 6120);
    for (QPushButton* b :
         {d.cmdOk, d.cmdCancel, d.cmdCreateCustomer, d.cmdEditCustomer, d.cmdDeleteCustomer})
        EXPECT_TRUE(OnScreen(d, b)) << NameOf(b).toStdString();
    // The grid fills the room left of the buttons and 600 twips above the edge,
    // its count 10 twips below it.
    EXPECT_EQ(Left(d.picBut), Width(&d) - Width(d.picBut) - 100);
    // The button column sits 100 twips from the right edge, so the grid width is the dialog width
    // minus the grid's left, the column width and that 100.
    EXPECT_EQ(Width(d.gcust), Width(&d) - Left(d.gcust) - Width(d.picBut) - 100);
    // The grid leaves 300 twips below it for the total line.
    EXPECT_EQ(Height(d.gcust), Height(&d) - Top(d.gcust) - 300);
    EXPECT_EQ(Top(d.lblTotalCustomers), Top(d.gcust) + Height(d.gcust) + 10);
    EXPECT_EQ(Top(d.Label1), Top(d.lblTotalCustomers));
    EXPECT_EQ(GridRow(*d.gcust, 0), QStringList({"Name", "Address", "Postcode", "Phone"}));
    // Name, Postcode and Phone are fixed at 2400, 1100 and 1600, and Address takes the rest minus
    // 100. For a 9000-twip grid that is 9000 - 5200 = 3800.
    EXPECT_EQ(d.gcust->ColWidth(1), Width(d.gcust) - 2400 - 1100 - 1600 - 100);
}

// Two columns are resized by hand first, so the check shows the resize setting them back.
TEST_F(FindCustomer, ResizingKeepsTheButtonsRightAndSetsTheColumnWidthsBack) {
    frmFindCustomer& d = Shown();
    // Only Adams has an 'a' in the last name, which gives the grid one data row to keep selected.
    Search(d.txtLastname, "a");
    d.gcust->setColWidth(0, 900);
    d.gcust->setColWidth(3, 3000);

    SetWidth(&d, Width(&d) + 1500);
    SetHeight(&d, Height(&d) + 900);
    // Events are processed so the dialog's resize handling has run before positions are read.
    QApplication::processEvents();

    EXPECT_EQ(Left(d.picBut), Width(&d) - Width(d.picBut) - 100);
    EXPECT_EQ(Width(d.gcust), Width(&d) - Left(d.gcust) - Width(d.picBut) - 100);
    EXPECT_EQ(Height(d.gcust), Height(&d) - Top(d.gcust) - 300);
    EXPECT_EQ(Top(d.Label1), Top(d.gcust) + Height(d.gcust) + 10);
    EXPECT_EQ(d.gcust->ColWidth(0), 2400);
    EXPECT_EQ(d.gcust->ColWidth(2), 1100);
    EXPECT_EQ(d.gcust->ColWidth(3), 1600);
    // Address takes the spare width of the grid as it was before this resize.
    EXPECT_GT(d.gcust->ColWidth(1), 1600);
    // After the relayout, row 1 stays current with the selection reaching column 3.
    EXPECT_EQ(d.gcust->Row(), 1);
    EXPECT_EQ(d.gcust->ColSel(), 3);
}

// The collapsed dialog's grid lies below its client area, and before a search,
// or after one that found nothing, the grid has no row 1: neither is a step
// that failed, so nothing is logged, and the grid keeps its size.
TEST_F(FindCustomer, CollapsedOrEmptyResultsLogNoSkippedStep) {
    // Created before the dialog, so it captures any warning logged while the dialog loads,
    // searches and resizes.
    WarningLog log;
    frmFindCustomer& d = Shown();
    // The collapsed grid's height, which the later resize must leave unchanged.
    const int gridHeight = Height(d.gcust);
    Search(d.txtLastname, "nobody");
    EXPECT_EQ(d.lblTotalCustomers->text(), "0");
    // The user drags the dialog back to its collapsed height.
    SetHeight(&d, Top(d.picSep));
    QApplication::processEvents();
    // Shrinking back to the collapsed height does not resize the grid to fit.
    EXPECT_EQ(Height(d.gcust), gridHeight);
    EXPECT_EQ(WarningLog::SkippedSteps(), QString());
}

// ---------------------------------------------------------------------------
// The search

TEST_F(FindCustomer, EachBoxSearchesItsDetailAnywhereIgnoringCase) {
    // Load is enough, because the search is run by calling RefreshCustomerScreen, not by keys.
    frmFindCustomer& d = Load();
    const struct {
        QLineEdit* box;
        const char* text;
        QStringList names;
    } cases[] = {
        {d.txtFirstname, "AROL", {"Carol O'Neil"}}, {d.txtLastname, "o'n", {"Carol O'Neil"}},
        {d.txtBusinessName, "acm", {"Ann Smith"}},  {d.txtAddress1, "low", {"Bob Brown"}},
        {d.txtAddress2, "box", {"Carol O'Neil"}},   {d.txtCity, "field", {"Ann Smith"}},
        {d.txtState, "ns", {"Bob Brown"}},          {d.txtCountry, "fij", {"Carol O'Neil"}},
        {d.txtPostcode, "600", {"Dan Adams"}},      {d.txtPhone, "0202", {"Bob Brown"}},
        {d.txtEmail, "@ADAMS", {"Dan Adams"}},
    };
    // Every box is cleared each round so that only the case's box holds text. Each text is a
    // mixed-case fragment found inside a value, for example 'AROL' inside 'Carol'.
    for (const auto& c : cases) {
        SCOPED_TRACE(NameOf(c.box).toStdString());
        for (QLineEdit* other : d.findChildren<QLineEdit*>())
            other->clear();
        c.box->setText(QString::fromUtf8(c.text));
        d.RefreshCustomerScreen(1, 0);
        EXPECT_EQ(GridColumn(*d.gcust, 0), c.names);
        // The count label shows the number of rows found.
        EXPECT_EQ(d.lblTotalCustomers->text(), QString::number(c.names.size()));
    }
}

TEST_F(FindCustomer, TextInSeveralBoxesListsCustomersMatchingAnyOneOfThem) {
    frmFindCustomer& d = Load();
    // Three boxes are filled to show that criteria join with OR. The city and phone matches add
    // up, and the email that matches no one removes nobody.
    d.txtCity->setText("ville");   // Bob and Carol
    d.txtPhone->setText("888");    // Dan
    d.txtEmail->setText("nobody"); // no one: does not narrow the list
    d.cmdOk_Click();

    const FlexGrid& g = *d.gcust;
    // Rows come in last-name order: Adams, Brown, O'Neil.
    EXPECT_EQ(GridColumn(g, 0), QStringList({"Dan Adams", "Bob Brown", "Carol O'Neil"}));
    EXPECT_EQ(GridRow(g, 2), QStringList({"Bob Brown", "2 Low Rd, Unit 4", "2000", "555 0202"}));
    // Carol's Null first line still gives the leading comma and space.
    EXPECT_EQ(GridRow(g, 3), QStringList({"Carol O'Neil", ", PO Box 9", "4000", "777 0303"}));
    EXPECT_EQ(GridRow(g, 1), QStringList({"Dan Adams", "3 Mid Ave", "6000", "888 0404"}));
    // RowData carries the customer id that Edit and Delete act on.
    EXPECT_EQ(g.RowData(2), bob);
    EXPECT_EQ(d.lblTotalCustomers->text(), "3");
    // After a search, row 1 is current and the selection reaches column 3.
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.ColSel(), 3);
}

// Six customers are added with a shared email so that the final '@' search lists everyone. The
// cases cover case folding beyond ASCII, an accented letter kept distinct from its plain one, and
// ordering in the user's language.
TEST_F(FindCustomer, LettersOfEveryAlphabetMatchInEitherCaseAndSortInTheUsersLanguage) {
    const auto add = [this](const char* first, const char* last) {
        Add({QString::fromUtf8(first), QString::fromUtf8(last), "", "", "", "", "", "", "", "",
             "mail@new.test"});
    };
    add("Özlem", "Özdemir");
    add("Oscar", "Ozdemir");
    add("Sofia", "Σοφία");
    add("Ivan", "Иванов");
    add("Élise", "Éluard");
    add("Emil", "Eluard");
    frmFindCustomer& d = Load();
    const struct {
        const char* lastName;
        QStringList names;
    } cases[] = {
        {"özdemir", {"Özlem Özdemir"}},
        {"ÖZDEMIR", {"Özlem Özdemir"}},
        {"ozdemir", {"Oscar Ozdemir"}}, // the accent counts
        {"zdem", {"Oscar Ozdemir", "Özlem Özdemir"}},
        {"ΣΟΦΊΑ", {"Sofia Σοφία"}},
        {"иванов", {"Ivan Иванов"}},
        {"éLUARD", {"Élise Éluard"}},
        {"luard", {"Emil Eluard", "Élise Éluard"}},
    };
    // Only the last-name box is set. Every other box stays empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastName);
        d.txtLastname->setText(QString::fromUtf8(c.lastName));
        d.RefreshCustomerScreen(1, 0);
        EXPECT_EQ(GridColumn(*d.gcust, 0), c.names);
        EXPECT_EQ(d.lblTotalCustomers->text(), QString::number(c.names.size()));
    }
    // Everyone, by last name: accented names among their letters, other
    // alphabets after the Latin one.
    d.txtLastname->clear();
    // Every email contains '@', so this lists all ten customers: the four seeded and the six
    // added.
    d.txtEmail->setText("@");
    d.RefreshCustomerScreen(1, 0);
    EXPECT_EQ(
        GridColumn(*d.gcust, 0),
        QStringList({"Dan Adams", "Bob Brown", "Emil Eluard", "Élise Éluard", "Carol O'Neil",
                     "Oscar Ozdemir", "Özlem Özdemir", "Ann Smith", "Sofia Σοφία", "Ivan Иванов"}));
}

// Each business text must match as a plain substring. '%' and '_' act as literal characters, so
// '0_P' does not find '100 Proof'. The quoted condition matches no one, because the text is bound
// as a value rather than written into the SQL.
TEST_F(FindCustomer, QuotesAndWildcardsAreLookedForAsTypedAndOnlyAsBoundValues) {
    frmFindCustomer& d = Load();
    const struct {
        const char* business;
        QStringList names;
    } cases[] = {
        {"100%", {"Carol O'Neil"}}, // not "100 Proof"
        {"%", {"Carol O'Neil"}},
        {"0_P", {}},
        {"' OR 'a' = 'a", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.business);
        d.txtBusinessName->setText(QString::fromUtf8(c.business));
        d.RefreshCustomerScreen(1, 0);
        EXPECT_EQ(GridColumn(*d.gcust, 0), c.names);
    }
    d.txtBusinessName->clear();
    // A quote in the last name matches like any other character.
    d.txtLastname->setText("O'Neil");
    d.RefreshCustomerScreen(1, 0);
    EXPECT_EQ(GridColumn(*d.gcust, 0), QStringList({"Carol O'Neil"}));
    // Nothing found is no error: an empty list and the count 0, without a message.
    d.txtLastname->setText("Nobody");
    d.RefreshCustomerScreen(1, 0);
    // One row means only the title row is left.
    EXPECT_EQ(d.gcust->Rows(), 1);
    EXPECT_EQ(d.lblTotalCustomers->text(), "0");
    // No message box was shown.
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

// A search with every box empty shows the critical OK-only box and still grows the dialog. It
// leaves the grid at its title row and the count blank.
TEST_F(FindCustomer, NoCriteriaIsRefusedLeavingTheListButTheDialogStillGrows) {
    frmFindCustomer& d = Shown();
    // The expected box is scripted before the click that raises it.
    Msgs().Expect(kNoCriteria, vbOK);
    Click(d.cmdOk);
    EXPECT_EQ(Height(&d), 6120);
    EXPECT_EQ(d.gcust->Rows(), 1);
    EXPECT_EQ(d.lblTotalCustomers->text(), "");
    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);
    EXPECT_EQ(Msgs().Log()[0].buttons, vbOKOnly);

    // A real search fills three rows. The box is then emptied and Enter pressed, and the refused
    // search keeps the earlier rows and count.
    Search(d.txtFirstname, "a"); // Ann, Carol, Dan
    ASSERT_EQ(d.gcust->Rows(), 4);
    Type(d.txtFirstname, "");
    Msgs().Expect(kNoCriteria, vbOK);
    QTest::keyClick(d.txtFirstname, Qt::Key_Return);
    EXPECT_EQ(GridColumn(*d.gcust, 0), QStringList({"Dan Adams", "Carol O'Neil", "Ann Smith"}));
    EXPECT_EQ(d.lblTotalCustomers->text(), "3");
    // Every scripted answer was used, so the refusal did appear.
    EXPECT_TRUE(Msgs().Pending().isEmpty());
}

// Escape in a box or in the grid does not close the dialog and raises no box or modal.
TEST_F(FindCustomer, EscPressesNoButton) {
    frmFindCustomer& d = Shown();
    Search(d.txtFirstname, "Ann");
    QTest::keyClick(d.txtFirstname, Qt::Key_Escape);
    QTest::keyClick(d.gcust, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(Msgs().Log().isEmpty());
    EXPECT_TRUE(Modals().Log().isEmpty());
    EXPECT_EQ(GridColumn(*d.gcust, 0), QStringList({"Ann Smith"}));
}

// ---------------------------------------------------------------------------
// Add, View/Edit and Delete

TEST_F(FindCustomer, AddSearchesAgainSoANewCustomerShowsOnlyWhenItMatches) {
    frmFindCustomer& d = Shown();
    Search(d.txtLastname, "smith");
    // Counts dialog openings, so the first save uses a non-matching name and the second a matching
    // one.
    int opened = 0;
    Modals().OnShow("frmCustomer", [&](QDialog* shown) {
        auto& details = static_cast<frmCustomer&>(*shown);
        ++opened;
        // A new customer opens with id -1.
        EXPECT_EQ(details.CustomerId(), -1);
        details.txtFirstname->setText(opened == 1 ? "Zoe" : "Eve");
        details.txtLastname->setText(opened == 1 ? "Zimmer" : "Smithson");
        Click(details.cmdOk);
    });

    Click(d.cmdCreateCustomer);
    // The search for 'smith' runs again after the save, so Zoe Zimmer is stored but not listed.
    EXPECT_EQ(GridColumn(*d.gcust, 0), QStringList({"Ann Smith"}));
    Click(d.cmdCreateCustomer);
    // 'Smithson' contains 'smith', so the repeated search lists it after Ann Smith.
    EXPECT_EQ(GridColumn(*d.gcust, 0), QStringList({"Ann Smith", "Eve Smithson"}));
    // Four seeded customers plus the two added.
    EXPECT_EQ(Customers(), 6);
}

TEST_F(FindCustomer, ViewEditOpensTheCurrentCustomerThenSelectsTheFirstRow) {
    frmFindCustomer& d = Shown();
    Search(d.txtFirstname, "a"); // Dan Adams, Carol O'Neil, Ann Smith
    // Row 3 is Ann Smith in last-name order.
    ClickGridRow(*d.gcust, 3);
    Modals().OnShow("frmCustomer", [&](QDialog* shown) {
        auto& details = static_cast<frmCustomer&>(*shown);
        EXPECT_EQ(details.CustomerId(), ann);
        EXPECT_EQ(details.txtLastname->text(), "Smith");
        details.txtLastname->setText("Aardvark");
        Click(details.cmdOk);
    });
    Click(d.cmdEditCustomer);

    // The 'a' search runs again after the save. Ann, now Aardvark, sorts first, and row 1 is
    // selected rather than her row.
    EXPECT_EQ(GridColumn(*d.gcust, 0), QStringList({"Ann Aardvark", "Dan Adams", "Carol O'Neil"}));
    EXPECT_EQ(d.gcust->Row(), 1);

    // A double-click on a row does the same; on the titles nothing.
    Modals().OnShow("frmCustomer", [&](QDialog* shown) {
        EXPECT_EQ(static_cast<frmCustomer&>(*shown).CustomerId(), carol);
        Click(static_cast<frmCustomer&>(*shown).cmdCancel);
    });
    // Row 3 is now Carol O'Neil, so the double-click opens her. Cancel leaves her unchanged.
    DoubleClick(d.gcust->viewport(), GridCellCenter(*d.gcust, 3, 0));
    QHeaderView* titles = d.gcust->horizontalHeader();
    // A double-click on the Address title opens nothing, so the log shows two openings in all.
    DoubleClick(titles->viewport(), QPoint(titles->sectionViewportPosition(1) + 10, 5));
    EXPECT_EQ(Modals().Log(), QStringList({"frmCustomer", "frmCustomer"}));
}

TEST_F(FindCustomer, DeleteIsRefusedForACustomerWithInvoices) {
    // Bob's invoice is added before the search so that the delete guard sees it.
    AddInvoiceFor(bob);
    frmFindCustomer& d = Shown();
    Search(d.txtLastname, "brown");
    Msgs().Expect(kHasInvoices, vbOK);
    Click(d.cmdDeleteCustomer);

    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log()[0].title, "Cannot delete customer.");
    EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);
    // No customer was removed and the list is unchanged.
    EXPECT_EQ(Customers(), 4);
    EXPECT_EQ(GridColumn(*d.gcust, 0), QStringList({"Bob Brown"}));
}

TEST_F(FindCustomer, DeleteAsksThenSearchesAgainKeepingTheRowPosition) {
    frmFindCustomer& d = Shown();
    Search(d.txtFirstname, "a"); // Dan Adams, Carol O'Neil, Ann Smith
    // Row 2 is Carol O'Neil.
    ClickGridRow(*d.gcust, 2);

    // Answering No keeps all four customers.
    Msgs().Expect(kDeleteQuestion, vbNo);
    Click(d.cmdDeleteCustomer);
    EXPECT_EQ(Customers(), 4);

    Msgs().Expect(kDeleteQuestion, vbYes);
    Click(d.cmdDeleteCustomer);
    // After Yes, Carol's row is gone and the search runs again.
    EXPECT_EQ(Scalar("SELECT count(*) FROM customer WHERE id = ?", {Variant(carol)}).toLong(), 0);
    EXPECT_EQ(GridColumn(*d.gcust, 0), QStringList({"Dan Adams", "Ann Smith"}));
    // The row position is kept, so row 2 now holds Ann Smith.
    EXPECT_EQ(d.gcust->Row(), 2);
    EXPECT_EQ(d.lblTotalCustomers->text(), "2");
    // The question is the second logged box, after the one answered No.
    EXPECT_EQ(Msgs().Log()[1].title, "Inventory");
    EXPECT_EQ(Msgs().Log()[1].icon, vbQuestion);

    // Deleting the last row leaves the new last row selected.
    Msgs().Expect(kDeleteQuestion, vbYes);
    // Row 2 was the last row. With one row left, the selection falls back to row 1.
    Click(d.cmdDeleteCustomer);
    EXPECT_EQ(GridColumn(*d.gcust, 0), QStringList({"Dan Adams"}));
    EXPECT_EQ(d.gcust->Row(), 1);
}

} // namespace
