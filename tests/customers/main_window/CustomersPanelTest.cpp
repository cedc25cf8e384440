// The customer list panel driven through the main window: the cells, the
// sort by title click, Add, View/Edit and Delete with the rows they select,
// and the delete guard.

#include "GridTestHelpers.h"
#include "MainWindowFixture.h"
#include "MsgBoxTestHelpers.h"
#include "UiTestHelpers.h"

#include "app/frmMain.h"
#include "customers/CustomersPanel.h"
#include "customers/frmCustomer.h"
#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "shared/core/Globals.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the customer panel of frmMain through MainWindowFixture. The panel is reached by a menu
// item or the toolbar, its FlexGrid is read cell by cell, and its Add, View/Edit and Delete
// buttons are clicked while frmCustomer and the message boxes are answered by scripts set up
// beforehand. Rows follow last then first name unless a title click has stored another ORDER BY
// text in the grid's Tag. Selection after each command is checked as a whole row. The constants
// are the exact refusal and question texts.
const QString kInUse =
    QStringLiteral("This customer has existing invoices and cannot be deleted. To delete this "
                   "customer first delete all their invoices.");
const QString kInUseTitle = QStringLiteral("Cannot delete customer.");
const QString kDeleteQuestion = QStringLiteral("Delete customer?");

// One customer row as a test writes it; Null where nothing is given.
struct Customer {
    Variant first = Variant::Null();
    Variant last = Variant::Null();
    Variant business = Variant::Null();
    Variant address1 = Variant::Null();
    Variant address2 = Variant::Null();
    Variant postcode = Variant::Null();
    Variant phone = Variant::Null();
};

class CustomersPanelTest : public MainWindowFixture {
protected:
    // Shows the main window exposed, then opens the customer panel through its menu item.
    void StartOnCustomers() {
        ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
        m_main->MenuItem(QStringLiteral("mnuCustomersView"))->trigger();
    }

    CustomersPanel& Panel() { return *m_main->picCustomers; }
    FlexGrid& Grid() { return *Panel().gcust; }

    // Binds seven values in the insert's column order and returns the connection's last insert id
    // as the customer id.
    qint64 AddCustomer(const Customer& c) {
        OpenDatabase().Execute(
            QStringLiteral("INSERT INTO customer (FirstName, LastName, BusinessName, Address1, "
                           "Address2, PostCode, Phone) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {c.first, c.last, c.business, c.address1, c.address2, c.postcode, c.phone});
        return DbConnection().LastInsertId();
    }
    // A last name only. The brace list leaves the first name Null and every later field at its
    // Null default.
    qint64 AddNamed(const QString& last) { return AddCustomer({Variant::Null(), last}); }

    // One invoice is enough to make the delete refuse.
    void AddInvoiceOf(qint64 customer) {
        OpenDatabase().Execute(
            QStringLiteral("INSERT INTO invoice (InvoiceNo, CustomerID) VALUES ('00007', ?)"),
            {Variant(customer)});
    }

    // 1 while the row exists, 0 after it is deleted.
    long CustomerRows(qint64 id) {
        return Count(QStringLiteral("SELECT count(*) FROM customer WHERE id = ?"), {Variant(id)});
    }

    QStringList Names() { return GridColumn(Grid(), 0); }
    void ClickRow(int row) { ClickGridRow(Grid(), row); }
    void ClickTitle(int col) { ClickGridTitle(Grid(), col); }

    // The whole row is the selection: column 0 current, reaching column 3.
    void ExpectSelected(int row) {
        EXPECT_EQ(Grid().Row(), row);
        EXPECT_EQ(Grid().Col(), 0);
        EXPECT_EQ(Grid().ColSel(), 3);
    }

    // The one box shown, checked for its text, title, icon and buttons.
    void ExpectOneBox(const QString& prompt, const QString& title, int icon, int buttons) {
        ::ExpectOneBox(Msgs(), prompt, icon, buttons, title);
    }
};

// Casts the shown dialog to frmCustomer to reach its boxes and buttons.
frmCustomer& Dialog(QDialog* dialog) {
    auto* customer = qobject_cast<frmCustomer*>(dialog);
    EXPECT_NE(customer, nullptr);
    return *customer;
}

// Types the names and presses OK, as a user saving a new or renamed customer.
ModalScript::Driver SaveWithNames(const QString& first, const QString& last) {
    // The names are copied into the lambda, so the driver can run after its arguments are gone. It
    // types both names as a user would, then clicks OK.
    return [first, last](QDialog* dialog) {
        frmCustomer& customer = Dialog(dialog);
        Type(customer.txtFirstname, first);
        Type(customer.txtLastname, last);
        QTest::mouseClick(customer.cmdOk, Qt::LeftButton);
    };
}

void PressCancel(QDialog* dialog) {
    QTest::mouseClick(Dialog(dialog).cmdCancel, Qt::LeftButton);
}

} // namespace

// --- Filling and sorting the list ---------------------------------------------

TEST_F(CustomersPanelTest, TheToolbarButtonListsEveryCustomerWithItsCells) {
    // The four customers cover full details, business only, first name only and last name only.
    const qint64 smith =
        AddCustomer({"John", "Smith", "Acme", "1 High St", "Flat 2", "AB1", "555"});
    const qint64 acme = AddCustomer({"", "", "Acme", "2 Low Rd", "", "CD2", Variant::Null()});
    const qint64 john = AddCustomer({"John", Variant::Null(), Variant::Null(), "3 Mill Ln"});
    const qint64 young = AddCustomer({Variant::Null(), "Young", Variant::Null()});
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    // Another panel is shown first, so the toolbar button is what brings the customer panel up.
    m_main->MenuItem(QStringLiteral("mnuViewInventory"))->trigger();

    m_main->Toolbar_ButtonClick(QStringLiteral("Customers"));

    EXPECT_FALSE(Panel().isHidden());
    EXPECT_EQ(GridRow(Grid(), 0), QStringList({"Name", "Address", "Zip/Postcode", "Phone"}));
    // By last name, then first name, as the database orders text: Null,
    // then empty, then the names.
    ASSERT_EQ(Grid().Rows(), 5);
    // John's Null last name sorts before Acme's empty one, and his cell keeps the trailing space.
    EXPECT_EQ(GridRow(Grid(), 1), QStringList({"John ", "3 Mill Ln", "", ""}));
    EXPECT_EQ(GridRow(Grid(), 2), QStringList({"(Acme)", "2 Low Rd", "CD2", ""}));
    EXPECT_EQ(GridRow(Grid(), 3),
              QStringList({"John Smith (Acme)", "1 High St, Flat 2", "AB1", "555"}));
    EXPECT_EQ(GridRow(Grid(), 4), QStringList({"Young", "", "", ""}));
    // Row data holds the ids in display order, and the title row holds 0.
    const QList<qint64> ids = {john, acme, smith, young};
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(Grid().RowData(row), ids.at(row - 1));
    EXPECT_EQ(Grid().RowData(0), 0);
    // Name, Address and Postcode are left aligned, while Phone keeps the general alignment.
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(Grid().CellAlignment(1, col), flexAlignLeftCenter);
    EXPECT_EQ(Grid().CellAlignment(1, 3), flexAlignGeneral);
    ExpectSelected(1);
}

// Names and addresses of other alphabets, and numbers in the text columns,
// read as the cells say (the ASCII ones are joined from the statement's
// bytes, the others as texts).
TEST_F(CustomersPanelTest, TextsOfEveryKindListAsTheirCellsSay) {
    AddCustomer({"Zo\u00eb", "\u00c5ngstr\u00f6m", "M\u00fcller GmbH", "Stra\u00dfe 1", "Hof",
                 "80331", "089"});
    AddCustomer({"Ann", "Bee", "Cee", "1 Dee St", "Unit \u2116 5", "2000", "555"});
    // Postcode and phone are stored as integers, and their cells show the digits.
    AddCustomer({Variant::Null(), "Cox", "Bits & Bytes", "7 Elm Rd", Variant::Null(),
                 Variant(qint64(2600)), Variant(qint64(5550100))});
    StartOnCustomers();

    ASSERT_EQ(Grid().Rows(), 4);
    EXPECT_EQ(GridRow(Grid(), 1), QStringList({"Zo\u00eb \u00c5ngstr\u00f6m (M\u00fcller GmbH)",
                                               "Stra\u00dfe 1, Hof", "80331", "089"}));
    EXPECT_EQ(GridRow(Grid(), 2),
              QStringList({"Ann Bee (Cee)", "1 Dee St, Unit \u2116 5", "2000", "555"}));
    EXPECT_EQ(GridRow(Grid(), 3),
              QStringList({"Cox (Bits & Bytes)", "7 Elm Rd", "2600", "5550100"}));
}

TEST_F(CustomersPanelTest, TitleClicksSortByTheirColumnAndKeepTheRowNumber) {
    AddCustomer({"Al", "Cole", Variant::Null(), "B Street", "A", "300", "2"});
    AddCustomer({"Bo", "Adams", Variant::Null(), "C Street", "Z", "100", "3"});
    // Address: the first line alone decides, whatever the second says.
    AddCustomer({"Cy", "Baker", Variant::Null(), "A Street", "Z", "200", "1"});
    StartOnCustomers();

    // Each case clicks row 2 first, so the check shows that a title click keeps the row number
    // while the rows reorder. Tag holds the column's ORDER BY text, column 0 clears it back to
    // last-name order, and a second click on the same title still sorts ascending.
    const struct {
        int col;
        const char* tag;
        QStringList names;
    } cases[] = {
        {1, "address1 COLLATE LOCALE", {"Cy Baker", "Al Cole", "Bo Adams"}},
        {2, "postcode COLLATE LOCALE", {"Bo Adams", "Cy Baker", "Al Cole"}},
        {3, "phone COLLATE LOCALE", {"Cy Baker", "Al Cole", "Bo Adams"}},
        {3, "phone COLLATE LOCALE", {"Cy Baker", "Al Cole", "Bo Adams"}}, // again ascending
        {0, "", {"Bo Adams", "Cy Baker", "Al Cole"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        ClickRow(2);
        ClickTitle(c.col);
        EXPECT_EQ(Grid().Tag(), c.tag);
        EXPECT_EQ(Names(), c.names);
        ExpectSelected(2);
    }

    // A click on a data row only moves the selection; the order outlasts a
    // switch to another panel.
    ClickTitle(2);
    // A click on a data row leaves the Tag as it was.
    ClickRow(3);
    EXPECT_EQ(Grid().Tag(), "postcode COLLATE LOCALE");
    m_main->MenuItem(QStringLiteral("mnuViewInventory"))->trigger();
    m_main->MenuItem(QStringLiteral("mnuCustomersView"))->trigger();
    // After switching panels and back, the postcode order holds but row 1 is selected again.
    EXPECT_EQ(Names(), QStringList({"Bo Adams", "Cy Baker", "Al Cole"}));
    ExpectSelected(1);
}

// --- Adding and editing -----------------------------------------------------------

TEST_F(CustomersPanelTest, AddCustomerSavesItAndSelectsRowOne) {
    AddNamed("Adams");
    AddNamed("Cole");
    StartOnCustomers();
    ClickRow(2);
    Modals().OnShow(QStringLiteral("frmCustomer"), [](QDialog* dialog) {
        // A new customer opens with id -1.
        EXPECT_EQ(static_cast<frmCustomer&>(*dialog).CustomerId(), -1);
        SaveWithNames("Zoe", "Zimmer")(dialog);
    });

    Click(Panel().cmdCreateCustomer);

    ASSERT_EQ(Modals().Log(), QStringList({"frmCustomer"}));
    // Zimmer sorts after Cole, at row 3.
    EXPECT_EQ(Names(), QStringList({"Adams", "Cole", "Zoe Zimmer"}));
    // Row 1, not the new customer's row.
    ExpectSelected(1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM customer WHERE LastName = 'Zimmer'")), 1);
}

// A customer added from the menu while the inventory panel is showing still reaches the hidden
// panel's list.
TEST_F(CustomersPanelTest, AddCustomerFromTheMenuListsItEvenOutOfSight) {
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    m_main->MenuItem(QStringLiteral("mnuViewInventory"))->trigger();
    Modals().OnShow(QStringLiteral("frmCustomer"), SaveWithNames("Ann", "Lee"));

    m_main->MenuItem(QStringLiteral("mnuCustomerAdd"))->trigger();

    ASSERT_EQ(Modals().Log(), QStringList({"frmCustomer"}));
    EXPECT_TRUE(Panel().isHidden());
    EXPECT_EQ(Names(), QStringList({"Ann Lee"}));
}

TEST_F(CustomersPanelTest, EditSelectsTheEditedCustomerAtItsNewPlaceAfterOkOrCancel) {
    AddNamed("Adams");
    const qint64 baker = AddNamed("Baker");
    AddNamed("Cole");
    AddNamed("Dunn");
    StartOnCustomers();

    ClickRow(2);
    Modals().OnShow(QStringLiteral("frmCustomer"), [&](QDialog* dialog) {
        EXPECT_EQ(Dialog(dialog).CustomerId(), baker);
        EXPECT_EQ(Dialog(dialog).txtLastname->text(), "Baker");
        // An empty first name and the last name Xu, which sorts last.
        SaveWithNames("", "Xu")(dialog);
    });
    Click(Panel().cmdEditCustomer);
    EXPECT_EQ(Names(), QStringList({"Adams", "Cole", "Dunn", "Xu"}));
    // The edited customer is followed to row 4 instead of staying at row 2.
    ExpectSelected(4);
    EXPECT_EQ(Grid().RowData(4), baker);

    // Cancel: the same customer stays selected.
    Modals().OnShow(QStringLiteral("frmCustomer"), PressCancel);
    Click(Panel().cmdEditCustomer);
    ExpectSelected(4);
    EXPECT_EQ(Modals().Log().size(), 2);
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

TEST_F(CustomersPanelTest, DoubleClickOnADataRowEditsAndOnTheTitlesOnlySorts) {
    AddNamed("Adams");
    const qint64 baker = AddNamed("Baker");
    StartOnCustomers();

    // A double-click on the Address title sorts by that column and opens no dialog.
    DoubleClick(Grid().horizontalHeader()->viewport(), GridTitleCenter(Grid(), 1));
    EXPECT_TRUE(Modals().Log().isEmpty());
    EXPECT_EQ(Grid().Tag(), "address1 COLLATE LOCALE");

    qint32 opened = 0;
    Modals().OnShow(QStringLiteral("frmCustomer"), [&](QDialog* dialog) {
        opened = qint32(static_cast<frmCustomer&>(*dialog).CustomerId());
        PressCancel(dialog);
    });
    DoubleClick(Grid().viewport(), GridCellCenter(Grid(), 2, 0));
    // The double-click opens that row's customer and leaves its row current.
    EXPECT_EQ(opened, baker);
    EXPECT_EQ(Grid().RowData(Grid().Row()), baker);
}

// With only the title row, Edit, Delete and a title double-click show nothing and leave row 0
// current.
TEST_F(CustomersPanelTest, WithNoCustomersTheButtonsChangeNothingAndSayNothing) {
    StartOnCustomers();
    ASSERT_EQ(Grid().Rows(), 1);
    EXPECT_EQ(Grid().Row(), 0);

    Click(Panel().cmdEditCustomer);
    Click(Panel().cmdDeleteCustomer);
    DoubleClick(Grid().horizontalHeader()->viewport(), GridTitleCenter(Grid(), 0));

    EXPECT_TRUE(Msgs().Log().isEmpty());
    EXPECT_TRUE(Modals().Log().isEmpty());
    EXPECT_EQ(Grid().Rows(), 1);
    EXPECT_EQ(Grid().Row(), 0);
}

// --- Deleting -------------------------------------------------------------------

TEST_F(CustomersPanelTest, ACustomerWithAnInvoiceIsRefusedAndTheListStaysAsItWas) {
    AddNamed("Adams");
    const qint64 id = AddNamed("Baker");
    AddInvoiceOf(id);
    StartOnCustomers();
    ClickRow(2);
    // The refusal box is scripted before the click that shows it.
    Msgs().Expect(kInUse, vbOK);

    Click(Panel().cmdDeleteCustomer);

    ExpectOneBox(kInUse, kInUseTitle, vbCritical, vbOKOnly);
    EXPECT_EQ(CustomerRows(id), 1);
    EXPECT_EQ(Names(), QStringList({"Adams", "Baker"}));
    EXPECT_EQ(Grid().Row(), 2);

    // Once the invoices are gone, the same customer passes the guard and is deleted after Yes.
    OpenDatabase().Execute(QStringLiteral("DELETE FROM invoice"));
    Msgs().Expect(kDeleteQuestion, vbYes);
    Click(Panel().cmdDeleteCustomer);
    EXPECT_EQ(CustomerRows(id), 0);
}

TEST_F(CustomersPanelTest, AnsweringNoKeepsTheCustomer) {
    const qint64 id = AddNamed("Adams");
    StartOnCustomers();
    Msgs().Expect(kDeleteQuestion, vbNo);

    Click(Panel().cmdDeleteCustomer);

    // The question uses Yes/No buttons and a question icon under the title 'Inventory'.
    ExpectOneBox(kDeleteQuestion, QStringLiteral("Inventory"), vbQuestion, vbYesNo);
    EXPECT_EQ(CustomerRows(id), 1);
    EXPECT_EQ(Grid().Rows(), 2);
}

TEST_F(CustomersPanelTest, DeletingSelectsTheSamePositionThenTheNewLastRowThenTheTitleRow) {
    AddNamed("Adams");
    const qint64 baker = AddNamed("Baker");
    const qint64 cole = AddNamed("Cole");
    StartOnCustomers();
    // Every box is answered Yes, so each click deletes.
    Msgs().AnswerAllWith(vbYes);

    ClickRow(2);
    Click(Panel().cmdDeleteCustomer);
    EXPECT_EQ(CustomerRows(baker), 0);
    EXPECT_EQ(Names(), QStringList({"Adams", "Cole"}));
    // The selection stays at row 2, which is now Cole.
    ExpectSelected(2);

    Click(Panel().cmdDeleteCustomer); // Cole, the last row
    EXPECT_EQ(CustomerRows(cole), 0);
    EXPECT_EQ(Names(), QStringList({"Adams"}));
    ExpectSelected(1);

    Click(Panel().cmdDeleteCustomer); // the only one
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM customer")), 0);
    EXPECT_EQ(Grid().Rows(), 1);
    // With nobody left, the title row is current.
    EXPECT_EQ(Grid().Row(), 0);
    for (const MsgBoxShown& box : Msgs().Log())
        EXPECT_EQ(box.prompt, kDeleteQuestion);
}

TEST_F(CustomersPanelTest, AnInvoiceGivenTheCustomerWhileTheQuestionIsOpenKeepsIt) {
    const qint64 id = AddNamed("Adams");
    StartOnCustomers();
    // The invoice panel saves an invoice for the customer while "Delete customer?" is up.
    QList<MsgBoxRequest> shown;
    // Records every box shown. While the question is open it adds an invoice and answers Yes; any
    // other box gets OK. The previous handler is put back right after the click.
    const MsgBoxHandler previous = SetMsgBoxHandler([&](const MsgBoxRequest& box) {
        shown << box;
        if (box.prompt == kDeleteQuestion) {
            AddInvoiceOf(id);
            return int(vbYes);
        }
        return int(vbOK);
    });

    Click(Panel().cmdDeleteCustomer);
    SetMsgBoxHandler(previous);

    // The invoice check runs again after Yes, so a second box, the refusal, appears and the row is
    // kept.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(1).prompt, kInUse);
    EXPECT_EQ(shown.at(1).title, kInUseTitle);
    EXPECT_EQ(shown.at(1).icon, vbCritical);
    EXPECT_EQ(CustomerRows(id), 1);
    EXPECT_EQ(Grid().Rows(), 2);
}

// The procedure nothing calls yet: reached as its future caller would.
struct frmMainPrivateAccess {
    static void OpenInvoiceCustomerEmail(frmMain& main) { main.OpenInvoiceCustomerEmail(); }
};

namespace {

TEST_F(CustomersPanelTest, TheInvoiceCustomerEmailOpensInTheMailProgram) {
    LoadMain();
    const struct {
        const char* typed;
        const char* opened;
    } cases[] = {{"ann@shop.example", "mailto:ann@shop.example"},
                 {"", "mailto:"},
                 {"a b@x.example?cc=c@x.example", "mailto:a%20b@x.example%3Fcc%3Dc@x.example"}};
    // Each case sets the invoice panel's email box and checks the last shell request. The address
    // gets a 'mailto:' prefix, and space, '?' and '=' are encoded as %20, %3F and %3D. An empty
    // box still opens a bare 'mailto:'.
    for (const auto& c : cases) {
        Child<QLineEdit>(m_main->picNewInvoice, "txtEmail")->setText(QString::fromUtf8(c.typed));
        frmMainPrivateAccess::OpenInvoiceCustomerEmail(*m_main);
        ASSERT_FALSE(ShellRequests().Requests().isEmpty());
        EXPECT_EQ(ShellRequests().Requests().last(),
                  (ShellRequest{ShellRequest::Kind::Open, QString::fromUtf8(c.opened), QString()}))
            << c.typed;
    }
    // No message box appears, even for the empty address.
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

} // namespace
