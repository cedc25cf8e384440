// Leaving the invoice, whatever asks: closing the program (File > Exit, the
// close box), the end of the desktop session, the toolbar's and the menus'
// panel switches. What was typed is stored first, also in the box the
// focus never left; a refusal is told once and keeps the user on the
// invoice with the text, the database unchanged; put right, the leave goes
// ahead. The line commands started over a refused header do nothing else.

#include "GridTestHelpers.h"
#include "MainWindowFixture.h"
#include "TypedNumbers.h"
#include "UiTestHelpers.h"

#include "app/frmMain.h"
#include "invoicing/InvoiceHistoryPanel.h"
#include "invoicing/NewInvoicePanel.h"
#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/MsgBox.h"
#include "shared/core/Globals.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <functional>

namespace {

const TypedNumber kMisplaced{false, QStringLiteral("12,50")};

class LeaveInvoice : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        OpenDatabase();
        ann = Insert("INSERT INTO customer (FirstName, City, Discount) VALUES ('Ann', "
                     "'Oldtown', 5)");
        first = qint32(Insert("INSERT INTO invoice (InvoiceNo, SubmittedDate, StockReturned, "
                              "CustomerID, PaymentMethod, Paid, WarrantyInvoice, Notes) "
                              "VALUES ('00040', ?, 0, ?, 'Cash', 0, 0, '')",
                              {Variant(MakeDate(2025, 11, 3, 9, 30)), Variant(ann)}));
    }

    // The invoice opened as the history's View/Edit opens it.
    void Edit() {
        ASSERT_NO_FATAL_FAILURE(ShowMainActive());
        P().Invoice().Open(first);
        ASSERT_EQ(P().Invoice().InvoiceID(), first);
    }

    // City typed into, the cursor left there.
    void TypeCity(const QString& city) {
        Type(Ctl<QLineEdit>("txtCity"), city);
        ASSERT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>("txtCity"));
    }

    // A discount with its separators misplaced typed into the box, the
    // cursor left there; the box was reached by a click as the user does.
    void TypeRefusedDiscount() {
        QLineEdit* discount = Ctl<QLineEdit>("txtDiscount");
        QTest::mouseClick(discount, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), discount);
        Type(discount, kMisplaced.text);
        ASSERT_EQ(QApplication::focusWidget(), discount);
    }

    static QString Refusal() { return MisplacedNumberMessage("Discount", kMisplaced); }

    QString StoredCity(qint64 customer) {
        return Scalar("SELECT City FROM customer WHERE ID = ?", {Variant(customer)}).toString();
    }

    // Every row the invoice and its customers hold.
    QList<QStringList> Stored() {
        return Rows("SELECT * FROM customer ORDER BY ID") + Rows("SELECT * FROM invoice") +
               Rows("SELECT * FROM invoiceline") + Rows("SELECT ID, NoInStock FROM item");
    }

    bool OnInvoicePanel() {
        return !P().isHidden() && m_main->picArrivals->isHidden() &&
               m_main->Panel(PanelId::Customers)->isHidden();
    }

    void ClickToolbar(const char* name) {
        QAction* button = m_main->Toolbar->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(m_main->Toolbar->widgetForAction(button), Qt::LeftButton);
    }

    qint64 ann = 0;
    qint32 first = -1;
};

// A way of leaving the invoice, and whether it has left: the program closed,
// or another panel shown.
struct Leaving {
    const char* name;
    std::function<void(LeaveInvoice&, frmMain&)> run;
    std::function<bool(frmMain&)> left;
};

bool Closed(frmMain& main) {
    return !main.isVisible();
}

bool Shows(frmMain& main, PanelId panel) {
    for (const PanelId other : kAllPanels)
        if (main.Panel(other)->isHidden() != (other != panel))
            return false;
    return true;
}

class LeaveBy : public LeaveInvoice, public testing::WithParamInterface<int> {
public:
    static const Leaving kWays[];
    const Leaving& Way() const { return kWays[GetParam()]; }
    void Run() { Way().run(*this, *m_main); }
    bool Left() { return Way().left(*m_main); }
    void Toolbar(const char* name) { ClickToolbar(name); }
};

// The session end is answered as the window answers the session manager.
bool g_sessionCancelled = false;

const Leaving LeaveBy::kWays[] = {
    {"File > Exit",
     [](LeaveInvoice&, frmMain& main) { main.MenuItem(QStringLiteral("mnuFileExit"))->trigger(); },
     Closed},
    {"the close box", [](LeaveInvoice&, frmMain& main) { main.close(); }, Closed},
    {"the end of the session",
     [](LeaveInvoice&, frmMain& main) { g_sessionCancelled = !main.CommitSessionData(true); },
     [](frmMain&) { return !g_sessionCancelled; }},
    {"toolbar Invoices",
     [](LeaveInvoice& t, frmMain&) { static_cast<LeaveBy&>(t).Toolbar("tbInvoices"); },
     [](frmMain& main) { return Shows(main, PanelId::InvoiceHistory); }},
    {"toolbar Customers",
     [](LeaveInvoice& t, frmMain&) { static_cast<LeaveBy&>(t).Toolbar("tbCustomers"); },
     [](frmMain& main) { return Shows(main, PanelId::Customers); }},
    {"Inventory > View Inventory",
     [](LeaveInvoice&, frmMain& main) {
         main.MenuItem(QStringLiteral("mnuViewInventory"))->trigger();
     },
     [](frmMain& main) { return Shows(main, PanelId::Inventory); }},
    {"Vendors > View Vendors",
     [](LeaveInvoice&, frmMain& main) {
         main.MenuItem(QStringLiteral("mnuVendorsView"))->trigger();
     },
     [](frmMain& main) { return Shows(main, PanelId::Vendors); }},
};

TEST_P(LeaveBy, StoresTheTextTypedInTheBoxTheFocusNeverLeft) {
    SCOPED_TRACE(Way().name);
    ASSERT_NO_FATAL_FAILURE(Edit());
    ASSERT_NO_FATAL_FAILURE(TypeCity(QStringLiteral("Typedcity")));
    Run();
    EXPECT_TRUE(Left());
    EXPECT_TRUE(Msgs().Log().isEmpty()) << Msgs().Prompts().join(" | ").toStdString();
    EXPECT_EQ(StoredCity(ann), "Typedcity");
}

// New Invoice puts the focus in First Name: the user types there and leaves.
TEST_P(LeaveBy, StoresTheTextTypedWhereNewInvoicePutTheFocus) {
    SCOPED_TRACE(Way().name);
    ASSERT_NO_FATAL_FAILURE(ShowMainActive());
    NewInvoice();
    const qint32 made = P().Invoice().InvoiceID();
    ASSERT_NE(made, -1);
    ASSERT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>("txtFirstname"));
    QTest::keyClicks(QApplication::focusWidget(), "Cy");
    Run();
    EXPECT_TRUE(Left());
    EXPECT_EQ(Rows("SELECT FirstName FROM customer, invoice WHERE invoice.CustomerID = "
                   "customer.ID AND invoice.ID = ?",
                   {Variant(made)}),
              QList<QStringList>({{"Cy"}}));
}

TEST_P(LeaveBy, ARefusedDiscountKeepsTheUserOnTheInvoiceUntilPutRight) {
    SCOPED_TRACE(Way().name);
    ASSERT_NO_FATAL_FAILURE(Edit());
    ASSERT_NO_FATAL_FAILURE(TypeRefusedDiscount());
    const QList<QStringList> before = Stored();

    Msgs().Expect(Refusal(), vbOK);
    Run();
    EXPECT_EQ(Msgs().Prompts(), QStringList({Refusal()})) << "told once";
    EXPECT_FALSE(Left());
    EXPECT_TRUE(m_main->isVisible());
    EXPECT_TRUE(OnInvoicePanel());
    EXPECT_EQ(P().Invoice().InvoiceID(), first);
    EXPECT_EQ(Ctl<QLineEdit>("txtDiscount")->text(), kMisplaced.text);
    EXPECT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>("txtDiscount"));
    EXPECT_EQ(Stored(), before);

    // Put right where the focus was put back, the same command leaves.
    Type(Ctl<QLineEdit>("txtDiscount"), QStringLiteral("12.5"));
    Run();
    EXPECT_TRUE(Left());
    EXPECT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Scalar("SELECT Discount FROM customer WHERE ID = ?", {Variant(ann)}).toDouble(),
              12.5);
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveBy, testing::Range(0, 7));

// View/Edit from the history puts the focus in First Name: what the user
// types there, without moving on, is stored when New Invoice opens the
// invoice again and when the history's View/Edit opens it afresh.
TEST_F(LeaveInvoice, TextTypedWhereViewEditPutTheFocusIsStoredWhenTheInvoiceReopens) {
    ASSERT_NO_FATAL_FAILURE(ShowMainActive());
    InvoiceHistoryPanel& history = *m_main->picArrivals;
    FlexGrid& grid = *Child<FlexGrid>(&history, "gInvoices");
    const std::vector<std::pair<const char*, std::function<void()>>> reopens = {
        {"toolbar New Invoice", [&] { ClickToolbar("tbNewInvoice"); }},
        {"Invoices > New Invoice",
         [&] { m_main->MenuItem(QStringLiteral("mnuReservationAdd"))->trigger(); }},
    };
    for (const auto& [name, reopen] : reopens) {
        SCOPED_TRACE(name);
        ClickToolbar("tbInvoices");
        ASSERT_TRUE(Shows(*m_main, PanelId::InvoiceHistory));
        ClickGridRow(grid, grid.FindRowData(first));
        Click(Child<QPushButton>(&history, "cmdViewDetails"));
        ASSERT_TRUE(OnInvoicePanel());
        ASSERT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>("txtFirstname"));
        const QString typed = QStringLiteral("Ann") + QLatin1String(name).left(7);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(name).left(7));
        reopen();
        EXPECT_EQ(P().Invoice().InvoiceID(), first);
        EXPECT_EQ(Scalar("SELECT FirstName FROM customer WHERE ID = ?", {Variant(ann)}).toString(),
                  typed);
        EXPECT_EQ(Ctl<QLineEdit>("txtFirstname")->text(), typed);
        // Back to the stored name for the next round.
        Type(Ctl<QLineEdit>("txtFirstname"), QStringLiteral("Ann"));
        ClickToolbar("tbInvoices");
    }
    EXPECT_TRUE(Msgs().Log().isEmpty()) << Msgs().Prompts().join(" | ").toStdString();
}

// A session end that cannot wait for the user stores what passes the checks:
// the city typed, not the discount refused, and tells nothing.
TEST_F(LeaveInvoice, ASessionEndThatCannotBeHeldStoresWhatPassesTheChecks) {
    ASSERT_NO_FATAL_FAILURE(Edit());
    ASSERT_NO_FATAL_FAILURE(TypeCity(QStringLiteral("Typedcity")));
    Ctl<QLineEdit>("txtDiscount")->setText(kMisplaced.text);
    const QString tooLong(256, u'p');
    Ctl<QLineEdit>("txtPhone")->setText(tooLong);

    EXPECT_TRUE(m_main->CommitSessionData(false));
    EXPECT_TRUE(Msgs().Log().isEmpty()) << Msgs().Prompts().join(" | ").toStdString();
    EXPECT_EQ(Rows("SELECT City, Discount, Phone FROM customer WHERE ID = ?", {Variant(ann)}),
              QList<QStringList>({{"Typedcity", "5", ""}}));
}

// Invoice History's buttons open an invoice once the invoice panel let the
// user go: put right, the refused discount is stored on the way out.
TEST_F(LeaveInvoice, AfterARefusalPutRightTheHistoryOpensInvoicesAgain) {
    ASSERT_NO_FATAL_FAILURE(Edit());
    ASSERT_NO_FATAL_FAILURE(TypeRefusedDiscount());
    Msgs().Expect(Refusal(), vbOK);
    ClickToolbar("tbInvoices");
    ASSERT_TRUE(OnInvoicePanel());
    Type(Ctl<QLineEdit>("txtDiscount"), QStringLiteral("7"));
    ClickToolbar("tbInvoices");
    ASSERT_TRUE(Shows(*m_main, PanelId::InvoiceHistory));

    InvoiceHistoryPanel& history = *m_main->picArrivals;
    FlexGrid& grid = *Child<FlexGrid>(&history, "gInvoices");
    const int row = grid.FindRowData(first);
    ASSERT_GT(row, 0);
    const std::vector<std::function<void()>> opens = {
        [&] { Click(Child<QPushButton>(&history, "cmdAddReservation")); },
        [&] {
            ClickGridRow(grid, row);
            Click(Child<QPushButton>(&history, "cmdViewDetails"));
        },
        [&] { DoubleClick(grid.viewport(), GridCellCenter(grid, row, 0)); },
    };
    for (const auto& open : opens) {
        open();
        EXPECT_TRUE(OnInvoicePanel());
        EXPECT_EQ(P().Invoice().InvoiceID(), first);
        EXPECT_EQ(Ctl<QLineEdit>("txtDiscount")->text(), "7");
        ClickToolbar("tbInvoices");
        ASSERT_TRUE(Shows(*m_main, PanelId::InvoiceHistory));
    }
    EXPECT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Scalar("SELECT Discount FROM customer WHERE ID = ?", {Variant(ann)}).toDouble(), 7);
}

// Under a window manager the message takes the window's focus, which comes
// back only after the box is put back in focus: the box Tab went on to is
// owed no save of its own, so the refusal is told once.
TEST_F(LeaveInvoice, TabOutOfARefusedDiscountTellsTheRefusalOnce) {
    ASSERT_NO_FATAL_FAILURE(Edit());
    ASSERT_NO_FATAL_FAILURE(TypeRefusedDiscount());
    QWidget box;
    box.resize(200, 100);
    Msgs().Expect(Refusal(), vbOK);
    MsgBoxHandler script;
    script = SetMsgBoxHandler([&](const MsgBoxRequest& request) {
        box.show();
        QApplication::setActiveWindow(&box);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        const int answer = script(request);
        box.hide();
        return answer;
    });
    QTest::keyClick(Ctl<QLineEdit>("txtDiscount"), Qt::Key_Tab);
    QApplication::setActiveWindow(m_main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    SetMsgBoxHandler(script);

    EXPECT_EQ(Msgs().Prompts(), QStringList({Refusal()}));
    EXPECT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>("txtDiscount"));
    EXPECT_EQ(Ctl<QLineEdit>("txtDiscount")->text(), kMisplaced.text);
}

// Each line command started with the mouse from a refused discount: told
// once, no dialog, nothing written, the focus back in the discount box.
struct LineCommand {
    const char* name;
    const char* control;
    bool doubleClick;
};

class LineCommandOverRefusal : public LeaveInvoice, public testing::WithParamInterface<int> {};

const LineCommand kLineCommands[] = {
    {"Add Bar Code Item", "cmdAddBarCodeItem", false},
    {"Add Order Item", "cmdAddOrderItem", false},
    {"Add Group Items", "cmdAddGroupItems", false},
    {"Edit Order Item", "cmdEditOrderItem", false},
    {"a double-click on the line", "gNewInvoice", true},
    {"Delete Order Item", "cmdDeleteOrderItem", false},
};

TEST_P(LineCommandOverRefusal, TellsTheRefusalOnceAndDoesNothingElse) {
    const LineCommand& command = kLineCommands[GetParam()];
    SCOPED_TRACE(command.name);
    ASSERT_NO_FATAL_FAILURE(Edit());
    const qint64 item = Insert("INSERT INTO item (Number, Name, Barcode, NoInStock, TaxRateID) "
                               "VALUES ('R-1', 'Rope', '400123', 10, 1)");
    ASSERT_TRUE(P().AddNewOrderItemToDB(qint32(item), 2, 0, false, Currency::fromDouble(3)));
    FlexGrid& grid = *Ctl<FlexGrid>("gNewInvoice");
    ASSERT_EQ(grid.Rows(), 2);
    grid.setRow(1);
    Ctl<QLineEdit>("txtBarcode")->setText(QStringLiteral("400123"));
    ASSERT_NO_FATAL_FAILURE(TypeRefusedDiscount());
    const QList<QStringList> before = Stored();
    const qsizetype dialogs = Modals().Log().size();

    Msgs().Expect(Refusal(), vbOK);
    QWidget* control = Ctl<QWidget>(command.control);
    if (command.doubleClick)
        DoubleClick(grid.viewport(), GridCellCenter(grid, 1, 0));
    else
        QTest::mouseClick(control, Qt::LeftButton);

    EXPECT_EQ(Msgs().Prompts(), QStringList({Refusal()}));
    EXPECT_EQ(Modals().Log().size(), dialogs);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>("txtDiscount"));
    EXPECT_EQ(Ctl<QLineEdit>("txtDiscount")->text(), kMisplaced.text);
    EXPECT_TRUE(OnInvoicePanel());
}

INSTANTIATE_TEST_SUITE_P(Commands, LineCommandOverRefusal, testing::Range(0, 6));

} // namespace
