// The invoice panel's customer search: the form, the search by first and
// last name, its message when nothing matches, and how the dialog hands the
// chosen customer back.

#include "AppFixture.h"
#include "GridTestHelpers.h"
#include "UiTestHelpers.h"

#include "customers/frmResCustSearch.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/Twips.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// The exact prompt shown when a search finds no customer; tests queue it with Msgs().Expect.
const QString kNoMatches = QStringLiteral(
    "No matches found. Please try again or press Close to enter new customer details.");

class CustomerSearch : public AppFixture {
protected:
    // Nine customers are inserted before every test, and their IDs are kept in the fields below
    // for comparison with the grid's row data.
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
        // Inserted out of name order: the search orders them.
        smithers = Add("Bob", "Smithers", "2 Low Rd", "Unit 4", "3000", Variant::Null());
        ann = Add("Ann", "Smith", "1 High St", Variant::Null(), "2000", "555 0101");
        jones =
            Add(Variant::Null(), "Jones", Variant::Null(), "PO Box 9", Variant::Null(), "555 0303");
        oneil = Add("Carol", "O'Neil", "", "", "", "");
        annabel = Add("Dee", "Annabel", "3 Mid Ave", "", "4000", "555 0404");
        percent = Add("Zed", "100% Pure", "", "", "", "");
        hundred = Add("Yan", "100 Proof", "", "", "", "");
        underscore = Add("X_y", "Under", "", "", "", "");
        xay = Add("Xay", "Other", "", "", "", "");
    }
    void TearDown() override {
        // The dialog loaded by the test is destroyed before the fixture's own teardown runs.
        m_dialog.reset();
        AppFixture::TearDown();
    }

    // Only the six columns the grid uses are set; the new ID is returned.
    qint64 Add(const Variant& first, const Variant& last, const Variant& address1,
               const Variant& address2, const Variant& postcode, const Variant& phone) {
        return Insert("INSERT INTO customer (FirstName, LastName, Address1, Address2, PostCode, "
                      "Phone) VALUES (?, ?, ?, ?, ?, ?)",
                      {first, last, address1, address2, postcode, phone});
    }

    // The dialog loaded, not shown.
    frmResCustSearch& Load() {
        // Replacing m_dialog destroys any dialog loaded earlier in the same test.
        m_dialog = std::make_unique<frmResCustSearch>();
        return *m_dialog;
    }

    // The dialog shown and active, for typing and clicking.
    frmResCustSearch& Shown() {
        frmResCustSearch& d = Load();
        d.show();
        // The tests wait for activation so that key presses reach the dialog's focused widget.
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        return d;
    }

    // The invoice panel's calling order: load, the two names, the search,
    // the modal showing (the driver is the user); the id handed back.
    qint32 SearchFromInvoicePanel(const QString& first, const QString& last,
                                  std::function<void(frmResCustSearch&)> driver) {
        // As in the invoice panel, the names are filled and the search runs (row 1, no ID to
        // select) before the modal showing, so a no-match message comes before the dialog appears.
        frmResCustSearch dialog;
        dialog.txtFirstname->setText(first);
        dialog.txtLastname->setText(last);
        dialog.RefreshCustomerScreen(1, 0);
        Modals().OnShow(QStringLiteral("frmResCustSearch"),
                        [&](QDialog* shown) { driver(static_cast<frmResCustSearch&>(*shown)); });
        ShowModal(&dialog);
        // ChosenCustomer holds no value unless a customer was picked; the tests read -1 as "none".
        return qint32(dialog.ChosenCustomer().value_or(-1));
    }

    // Filled by SetUp with the IDs of the inserted customers.
    qint64 smithers = 0, ann = 0, jones = 0, oneil = 0, annabel = 0, percent = 0, hundred = 0,
           underscore = 0, xay = 0;
    std::unique_ptr<frmResCustSearch> m_dialog;
};

// ---------------------------------------------------------------------------
// The form

TEST_F(CustomerSearch, LoadSetsUpTheGridWithNoChoiceYet) {
    // Loaded but not searched, so the grid holds only its title row.
    frmResCustSearch& d = Load();

    EXPECT_FALSE(d.ChosenCustomer());
    EXPECT_EQ(d.windowTitle(), "Customer Search");
    EXPECT_EQ(d.lblLabels(0)->text(), "First Name:");
    EXPECT_EQ(d.lblLabels(1)->text(), "Last Name:");
    EXPECT_EQ(d.lblLabels(2)->text(), "Search Results:");
    EXPECT_EQ(d.cmdOk->text(), "&Start Search");
    EXPECT_EQ(d.cmdSelect->text(), "S&elect");
    EXPECT_EQ(d.cmdCancel->text(), "&Close");
    EXPECT_FALSE(d.cmdSelect->isEnabled());
    EXPECT_EQ(d.txtFirstname->text(), "");

    FlexGrid& g = *d.gcust;
    ASSERT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.Rows(), 1);
    const QStringList titles = {"Name", "Address", "Postcode", "Phone"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(g.TextMatrix(0, c), titles[c]);
        EXPECT_EQ(g.CellAlignment(0, c), flexAlignCenterTop);
    }
    // Address takes the grid's spare width but for 100 twips.
    EXPECT_EQ(g.ColWidth(0), 2400);
    EXPECT_EQ(g.ColWidth(1), Width(&g) - 2400 - 1100 - 1600 - 100);
    EXPECT_EQ(g.ColWidth(2), 1100);
    EXPECT_EQ(g.ColWidth(3), 1600);
    // The last name right of the first, Start Search right of both, Close right of Select.
    EXPECT_GT(Left(d.txtLastname), Left(d.txtFirstname) + Width(d.txtFirstname));
    EXPECT_GE(Left(d.cmdOk), Left(d.txtLastname) + Width(d.txtLastname));
    // Select sits below the grid's bottom edge.
    EXPECT_GT(Top(d.cmdSelect), Top(&g) + Height(&g) - 1);
    EXPECT_GT(Left(d.cmdCancel), Left(d.cmdSelect));
}

TEST_F(CustomerSearch, TabRunsThroughNamesStartSearchGridSelectAndClose) {
    frmResCustSearch& d = Shown();
    d.RefreshCustomerScreen(1, 0); // Select is enabled, so it takes the focus too
    d.txtFirstname->setFocus();

    QStringList order;
    // Seven presses visit six controls and return to txtFirstname, which shows the cycle closes.
    for (int i = 0; i < 7; ++i) {
        QWidget* focus = QApplication::focusWidget();
        order << NameOf(focus);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(order, QStringList({"txtFirstname", "txtLastname", "cmdOk", "gcust", "cmdSelect",
                                  "cmdCancel", "txtFirstname"}));
}

// ---------------------------------------------------------------------------
// The search

TEST_F(CustomerSearch, BothBoxesEmptyListsEveryCustomerByLastThenFirstName) {
    // A second Smith whose first name sorts before "Ann" shows the order is last name, then first
    // name.
    const qint64 otherSmith = Add("Aaron", "Smith", "", "", "", "");
    frmResCustSearch& d = Load();
    // RefreshCustomerScreen takes the row by reference and may change it, so the test checks it
    // afterwards.
    int row = 1;
    d.RefreshCustomerScreen(row, 0);

    const FlexGrid& g = *d.gcust;
    // Each name is "first last". Jones has a null first name and shows with a leading space. Last
    // names starting with digits sort first, and "Smith" sorts before "Smithers".
    EXPECT_EQ(GridColumn(g, 0), QStringList({"Yan 100 Proof", "Zed 100% Pure", "Dee Annabel",
                                             " Jones", "Carol O'Neil", "Xay Other", "Aaron Smith",
                                             "Ann Smith", "Bob Smithers", "X_y Under"}));
    // Row data holds the customer ID. Rows 7 and 8 are the two Smiths, and the title row 0 holds
    // 0.
    EXPECT_EQ(g.RowData(7), otherSmith);
    EXPECT_EQ(g.RowData(8), ann);
    EXPECT_EQ(g.RowData(0), 0);
    EXPECT_TRUE(d.cmdSelect->isEnabled());
    EXPECT_EQ(row, 1);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 0);
    // The highlight covers row 1 from column 0 to 3, the whole row.
    EXPECT_EQ(g.ColSel(), 3);
}

TEST_F(CustomerSearch, RowsShowNameAddressPostcodeAndPhoneWithNullsAsEmpty) {
    frmResCustSearch& d = Load();
    d.RefreshCustomerScreen(1, 0);
    const FlexGrid& g = *d.gcust;

    const struct {
        qint64 id;
        const char* name;
        const char* address;
        const char* postcode;
        const char* phone;
    } expected[] = {
        {ann, "Ann Smith", "1 High St", "2000", "555 0101"},        // Null second line
        {smithers, "Bob Smithers", "2 Low Rd, Unit 4", "3000", ""}, // Null phone
        {jones, " Jones", ", PO Box 9", "", "555 0303"},            // Null first name and line
        {annabel, "Dee Annabel", "3 Mid Ave", "4000", "555 0404"},  // empty second line
    };
    // Rows are found by ID, not by position, so this test does not depend on the sort.
    for (const auto& e : expected) {
        int row = 1;
        while (row < g.Rows() && g.RowData(row) != e.id)
            ++row;
        ASSERT_LT(row, g.Rows()) << e.name;
        EXPECT_EQ(g.TextMatrix(row, 0), e.name);
        // ", " plus the second line is appended whenever the second line is non-empty, even after
        // a null first line (", PO Box 9"). An empty or null second line adds nothing.
        EXPECT_EQ(g.TextMatrix(row, 1), e.address);
        EXPECT_EQ(g.TextMatrix(row, 2), e.postcode);
        EXPECT_EQ(g.TextMatrix(row, 3), e.phone);
        EXPECT_EQ(g.CellAlignment(row, 0), flexAlignGeneral);
        EXPECT_EQ(g.CellAlignment(row, 1), flexAlignLeftCenter);
        EXPECT_EQ(g.CellAlignment(row, 2), flexAlignLeftCenter);
        EXPECT_EQ(g.CellAlignment(row, 3), flexAlignGeneral);
    }
}

TEST_F(CustomerSearch, EachFilledBoxMatchesItsColumnAnywhereIgnoringCaseEitherSufficing) {
    const struct {
        const char* first;
        const char* last;
        QStringList names;
    } cases[] = {
        // The first-name box searches first names only: "Dee Annabel" is not found.
        {"ann", "", {"Ann Smith"}},
        {"", "SMITH", {"Ann Smith", "Bob Smithers"}},
        {"", "mit", {"Ann Smith", "Bob Smithers"}},
        {"carol", "smithers", {"Carol O'Neil", "Bob Smithers"}},
        {"", "O'Neil", {"Carol O'Neil"}},
        {"'", "", {}},
        // What the user types is looked for as typed: LIKE's wildcards in it
        // match themselves.
        {"", "100%", {"Zed 100% Pure"}},
        {"", "%", {"Zed 100% Pure"}},
        {"x_y", "", {"X_y Under"}},
        {"_", "", {"X_y Under"}},
        {"[", "", {}},
    };
    // One shown dialog serves every case, so each search must replace the previous results.
    frmResCustSearch& d = Shown();
    // Filling both boxes widens the search: "carol"/"smithers" finds both customers, listed in
    // last-name order (O'Neil before Smithers).
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.last);
        Type(d.txtFirstname, QString::fromUtf8(c.first));
        Type(d.txtLastname, QString::fromUtf8(c.last));
        // When nothing should match, the no-match message is queued and answered with OK before
        // Enter.
        if (c.names.isEmpty())
            Msgs().Expect(kNoMatches, vbOK);
        QTest::keyClick(d.txtLastname, Qt::Key_Return); // Enter is Start Search
        EXPECT_EQ(GridColumn(*d.gcust, 0), c.names);
        EXPECT_EQ(d.cmdSelect->isEnabled(), !c.names.isEmpty());
        // The queued message, if any, was shown during that search.
        EXPECT_TRUE(Msgs().Pending().isEmpty());
    }
}

TEST_F(CustomerSearch, SelectIdPicksItsRowElseTheRowIsClampedToTheLast) {
    frmResCustSearch& d = Load();
    d.txtLastname->setText("smith");

    int row = 1;
    // Given an ID, the search highlights that customer's row and writes it back through row: Smith
    // is row 1, Smithers row 2.
    d.RefreshCustomerScreen(row, smithers);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(d.gcust->Row(), 2);
    EXPECT_EQ(d.gcust->ColSel(), 3);

    // Row 9 is past the two results, so it is clamped to the last row, 2.
    row = 9;
    d.RefreshCustomerScreen(row, 0);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(d.gcust->Row(), 2);
}

// ---------------------------------------------------------------------------
// Nothing found

TEST_F(CustomerSearch, NoMatchIsReportedBeforeTheDialogIsShownAndLeavesSelectDisabled) {
    // The message is queued before the call because it appears during the search, before
    // ShowModal.
    Msgs().Expect(kNoMatches, vbOK);
    bool shownAfterMessage = false;
    const qint32 chosen = SearchFromInvoicePanel("Nobody", "", [&](frmResCustSearch& d) {
        // By the time the dialog shows, the message has been answered.
        shownAfterMessage = Msgs().Log().size() == 1;
        EXPECT_EQ(d.gcust->Rows(), 1);
        // With only the title row, the current row is 0.
        EXPECT_EQ(d.gcust->Row(), 0);
        EXPECT_FALSE(d.cmdSelect->isEnabled());
        // A double-click on a grid without results does nothing.
        DoubleClick(d.gcust->viewport(), QPoint(20, 20));
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });

    EXPECT_TRUE(shownAfterMessage);
    EXPECT_EQ(chosen, -1);
    ASSERT_EQ(Msgs().Log().size(), 1);
    const MsgBoxShown& box = Msgs().Log().first();
    EXPECT_EQ(box.icon, vbInformation);
    EXPECT_EQ(box.buttons, vbOKOnly);
    // Only the search dialog was shown modally; the message box is logged separately.
    EXPECT_EQ(Modals().Log(), QStringList({"frmResCustSearch"}));
}

TEST_F(CustomerSearch, ASearchThatFindsNothingClearsEarlierResults) {
    frmResCustSearch& d = Load();
    d.txtFirstname->setText("Ann");
    // Load runs the search directly, without showing the dialog.
    d.RefreshCustomerScreen(1, 0);
    ASSERT_EQ(d.gcust->Rows(), 2);
    ASSERT_TRUE(d.cmdSelect->isEnabled());

    d.txtFirstname->setText("Nobody");
    Msgs().Expect(kNoMatches, vbOK);
    d.RefreshCustomerScreen(1, 0);

    // Only the title row is left.
    EXPECT_EQ(d.gcust->Rows(), 1);
    EXPECT_FALSE(d.cmdSelect->isEnabled());
}

// ---------------------------------------------------------------------------
// Handing the choice back

TEST_F(CustomerSearch, SelectReturnsTheHighlightedCustomer) {
    const qint32 chosen = SearchFromInvoicePanel("", "Smith", [](frmResCustSearch& d) {
        ASSERT_EQ(GridColumn(*d.gcust, 0), QStringList({"Ann Smith", "Bob Smithers"}));
        // A click on any cell highlights its whole row; column 1 of row 2 picks Smithers.
        QTest::mouseClick(d.gcust->viewport(), Qt::LeftButton, {}, GridCellCenter(*d.gcust, 2, 1));
        ASSERT_EQ(d.gcust->Row(), 2);
        QTest::mouseClick(d.cmdSelect, Qt::LeftButton);
    });
    EXPECT_EQ(chosen, smithers);
}

TEST_F(CustomerSearch, SelectWithoutTouchingTheGridReturnsTheFirstRow) {
    // The search leaves row 1 highlighted, so Select returns Ann without a click on the grid.
    const qint32 chosen = SearchFromInvoicePanel(
        "Ann", "", [](frmResCustSearch& d) { QTest::mouseClick(d.cmdSelect, Qt::LeftButton); });
    EXPECT_EQ(chosen, ann);
}

TEST_F(CustomerSearch, DoubleClickReturnsTheCustomerUnderIt) {
    const qint32 chosen = SearchFromInvoicePanel("", "smith", [](frmResCustSearch& d) {
        DoubleClick(d.gcust->viewport(), GridCellCenter(*d.gcust, 2, 0));
    });
    EXPECT_EQ(chosen, smithers);
}

TEST_F(CustomerSearch, DoubleClickOnTheTitlesWithResultsReturnsTheHighlightedCustomer) {
    const qint32 chosen = SearchFromInvoicePanel("", "smith", [](frmResCustSearch& d) {
        QHeaderView* titles = d.gcust->horizontalHeader();
        DoubleClick(titles->viewport(),
                    QPoint(titles->sectionViewportPosition(1) + 10, titles->height() / 2));
    });
    // Row 1 (Ann Smith) stays highlighted, so the double-click on a title returns Ann.
    EXPECT_EQ(chosen, ann);
}

TEST_F(CustomerSearch, CloseEscAndTheCloseBoxReturnNoCustomer) {
    const struct {
        const char* way;
        std::function<void(frmResCustSearch&)> leave;
    } ways[] = {
        {"Close", [](frmResCustSearch& d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); }},
        {"Esc", [](frmResCustSearch& d) { QTest::keyClick(d.gcust, Qt::Key_Escape); }},
        {"close box", [](frmResCustSearch& d) { d.close(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        const qint32 chosen = SearchFromInvoicePanel("", "Smith", [&](frmResCustSearch& d) {
            // Row 2 is highlighted first, so a result of -1 shows that leaving discards the
            // highlight.
            QTest::mouseClick(d.gcust->viewport(), Qt::LeftButton, {},
                              GridCellCenter(*d.gcust, 2, 1));
            w.leave(d);
        });
        EXPECT_EQ(chosen, -1);
    }
}

TEST_F(CustomerSearch, TheUserMaySearchAgainBeforeChoosing) {
    // The first search, "Sm" as first name, runs before the dialog shows and finds nothing, so its
    // message is queued first.
    Msgs().Expect(kNoMatches, vbOK);
    const qint32 chosen = SearchFromInvoicePanel("Sm", "", [this](frmResCustSearch& d) {
        EXPECT_EQ(d.gcust->Rows(), 1); // no first name contains "Sm"
        Type(d.txtFirstname, "");
        Type(d.txtLastname, "jones");
        // Start Search reruns with the new boxes. Select then returns the new result, which
        // ChosenCustomer already holds before the dialog returns.
        QTest::mouseClick(d.cmdOk, Qt::LeftButton);
        ASSERT_EQ(GridColumn(*d.gcust, 0), QStringList({" Jones"}));
        QTest::mouseClick(d.cmdSelect, Qt::LeftButton);
        EXPECT_EQ(d.ChosenCustomer(), jones);
    });
    EXPECT_EQ(chosen, jones);
}

} // namespace
