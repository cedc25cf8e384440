// What the user typed on the invoice panel and the commands that open,
// create or leave the invoice: the typed text is stored first (a refusal
// keeps the user where they were), and the panel filled or cleared by code
// writes nothing by itself.

#include "GridTestHelpers.h"
#include "MainWindowFixture.h"
#include "UiTestHelpers.h"

#include "app/frmMain.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/core/InvoiceStore.h"
#include "invoicing/frmFindInvoice.h"
#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/NullableDatePicker.h"
#include "shared/core/Globals.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <functional>

namespace {

const QString kCityTooLong =
    QStringLiteral("The invoice could not be saved, so nothing was changed. The text in \"City\" "
                   "is 256 characters long; it can be at most 255.");

class TypedText : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        OpenDatabase();
        ann = Insert("INSERT INTO customer (FirstName, City) VALUES ('Ann', 'Oldtown')");
        bob = Insert("INSERT INTO customer (FirstName, City) VALUES ('Bob', 'Elsewhere')");
        first = AddInvoice("00040", ann, 3);
        second = AddInvoice("00041", bob, 4);
    }

    qint32 AddInvoice(const char* number, qint64 customer, int day) {
        return qint32(
            Insert("INSERT INTO invoice (InvoiceNo, SubmittedDate, StockReturned, "
                   "CustomerID, PaymentMethod, Paid, WarrantyInvoice, Notes) "
                   "VALUES (?, ?, 0, ?, 'Cash', 0, 0, '')",
                   {Variant(number), Variant(MakeDate(2025, 11, day, 9, 30)), Variant(customer)}));
    }

    // The invoice opened for editing as the history's View/Edit does, then
    // City typed into with the cursor left in the box.
    void EditAndTypeCity(qint32 invoice, const QString& city) {
        ASSERT_NO_FATAL_FAILURE(ShowMainActive());
        P().Invoice().Open(invoice);
        ASSERT_EQ(P().Invoice().InvoiceID(), invoice);
        Type(Ctl<QLineEdit>("txtCity"), city);
        ASSERT_EQ(QApplication::focusWidget(), Ctl<QLineEdit>("txtCity"));
    }

    QString StoredCity(qint64 customer) {
        return Scalar("SELECT City FROM customer WHERE ID = ?", {Variant(customer)}).toString();
    }

    void ClickToolbarNewInvoice() {
        QAction* button = m_main->Toolbar->findChild<QAction*>(QStringLiteral("tbNewInvoice"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(m_main->Toolbar->widgetForAction(button), Qt::LeftButton);
    }
    void MenuNewInvoice() { m_main->MenuItem(QStringLiteral("mnuReservationAdd"))->trigger(); }
    // Invoices > Find Invoice..., Start Search over November 2025, a
    // double-click on the row of the invoice numbered `number`.
    void FindAndOpen(const QString& number) {
        Modals().OnShow("frmFindInvoice", [this, number](QDialog* shown) {
            auto& d = static_cast<frmFindInvoice&>(*shown);
            d.dtFromDate->setValue(Variant(MakeDate(2025, 11, 1)));
            d.dtToDate->setValue(Variant(MakeDate(2025, 11, 30)));
            Click(d.cmdOk);
            for (int row = 1; row < d.gres->Rows(); ++row)
                if (Scalar("SELECT InvoiceNo FROM invoice WHERE ID = ?",
                           {Variant(d.gres->RowData(row))})
                        .toString() == number)
                    DoubleClick(d.gres->viewport(), GridCellCenter(*d.gres, row, 0));
        });
        m_main->MenuItem(QStringLiteral("mnuReservationFind"))->trigger();
    }

    static void Execute(const char* sql, const QList<Variant>& params = {}) {
        DbConnection().Execute(QString::fromUtf8(sql), params);
    }

    qint64 ann = 0, bob = 0;
    qint32 first = -1, second = -1;
};

// The commands that open an invoice while the cursor is in a box: the
// toolbar's and the menu's New Invoice reopen the invoice shown, Find Invoice
// opens the other one.
struct OpeningCommand {
    const char* name;
    std::function<void(TypedText&)> run;
    bool opensTheOther;
};

class TypedTextCommand : public TypedText, public testing::WithParamInterface<int> {
public:
    static const OpeningCommand kCommands[3];
    void ToolbarNew() { ClickToolbarNewInvoice(); }
    void MenuNew() { MenuNewInvoice(); }
    void FindOther(const char* number) { FindAndOpen(QString::fromLatin1(number)); }
    const OpeningCommand& Command() const { return kCommands[GetParam()]; }
};

const OpeningCommand TypedTextCommand::kCommands[3] = {
    {"toolbar New Invoice", [](TypedText& t) { static_cast<TypedTextCommand&>(t).ToolbarNew(); },
     false},
    {"Invoices > New Invoice", [](TypedText& t) { static_cast<TypedTextCommand&>(t).MenuNew(); },
     false},
    {"Invoices > Find Invoice, another invoice",
     [](TypedText& t) { static_cast<TypedTextCommand&>(t).FindOther("00041"); }, true},
};

TEST_P(TypedTextCommand, StoresTheTypedTextBeforeItOpensAnInvoice) {
    SCOPED_TRACE(Command().name);
    ASSERT_NO_FATAL_FAILURE(EditAndTypeCity(first, QStringLiteral("Typedcity")));
    Command().run(*this);

    EXPECT_EQ(StoredCity(ann), "Typedcity");
    EXPECT_EQ(P().Invoice().InvoiceID(), Command().opensTheOther ? second : first);
    EXPECT_EQ(Ctl<QLineEdit>("txtCity")->text(),
              Command().opensTheOther ? QString("Elsewhere") : QString("Typedcity"));
    // The invoice opened is written by nobody: its date keeps its time.
    EXPECT_EQ(StoredCity(bob), "Elsewhere");
    EXPECT_EQ(Scalar("SELECT SubmittedDate FROM invoice WHERE ID = ?", {Variant(second)}),
              Variant(MakeDate(2025, 11, 4, 9, 30)));
    EXPECT_EQ(Scalar("SELECT count(*) FROM customer").toLong(), 2);
    // Moving on from the box afterwards stores nothing else.
    Ctl<QLineEdit>("txtLastname")->setFocus();
    EXPECT_EQ(StoredCity(bob), "Elsewhere");
    EXPECT_EQ(Scalar("SELECT SubmittedDate FROM invoice WHERE ID = ?", {Variant(second)}),
              Variant(MakeDate(2025, 11, 4, 9, 30)));
}

TEST_P(TypedTextCommand, ARefusedSaveKeepsTheUserOnTheInvoiceWithWhatWasTyped) {
    SCOPED_TRACE(Command().name);
    const QString tooLong(256, u'c');
    ASSERT_NO_FATAL_FAILURE(EditAndTypeCity(first, tooLong));
    Msgs().Expect(kCityTooLong, vbOK);
    Command().run(*this);

    EXPECT_TRUE(Msgs().Pending().isEmpty());
    EXPECT_EQ(StoredCity(ann), "Oldtown");
    EXPECT_EQ(P().Invoice().InvoiceID(), first);
    EXPECT_EQ(Ctl<QLineEdit>("txtCity")->text(), tooLong);
    EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(), "00040");
    EXPECT_EQ(m_main->focusWidget(), Ctl<QLineEdit>("txtCity"));
}

INSTANTIATE_TEST_SUITE_P(Commands, TypedTextCommand, testing::Range(0, 3));

// A New Invoice refused for want of a free number, then one made: the
// clearing of the panel and the new invoice's filling write nothing, so the
// new invoice has no customer and keeps the time it was made at until the
// user types.
TEST_F(TypedText, ANewInvoiceAfterARefusedOneWritesNothingUntilTheUserTypes) {
    ASSERT_NO_FATAL_FAILURE(EditAndTypeCity(first, QStringLiteral("Typedcity")));
    Click(Ctl<QPushButton>("cmdCloseInvoice"));
    ASSERT_EQ(P().Invoice().InvoiceID(), -1);
    const qint64 customers = Scalar("SELECT count(*) FROM customer").toLong();

    Execute("UPDATE NextInvoiceNo SET invoiceno = ?", {Variant(kLastInvoiceNo)});
    AddInvoice("2147483646", ann, 5);
    Msgs().Expect(NumberRefusalMessage(NumberRefusal::NumbersUsedUp), vbOK);
    ClickToolbarNewInvoice();
    ASSERT_TRUE(Msgs().Pending().isEmpty());
    ASSERT_EQ(P().Invoice().InvoiceID(), -1);

    Execute("UPDATE NextInvoiceNo SET invoiceno = 50");
    ClickToolbarNewInvoice();
    const qint32 made = P().Invoice().InvoiceID();
    ASSERT_NE(made, -1);
    // The focus goes on through the boxes as the user tabs, typing nothing yet.
    EXPECT_EQ(Scalar("SELECT count(*) FROM customer").toLong(), customers);
    EXPECT_EQ(Rows("SELECT CustomerID, InvoiceNo FROM invoice WHERE ID = ?", {Variant(made)}),
              QList<QStringList>({{"<null>", "00050"}}));
    EXPECT_NE(Scalar("SELECT SubmittedDate FROM invoice WHERE ID = ?", {Variant(made)}),
              Variant(MakeDate(QDate::currentDate())));

    QTest::keyClicks(QApplication::focusWidget(), "Cy");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(Scalar("SELECT count(*) FROM customer").toLong(), customers + 1);
    EXPECT_EQ(Scalar("SELECT FirstName FROM customer WHERE ID = ?",
                     {Variant(P().Invoice().CustomerID())}),
              Variant("Cy"));
}

} // namespace
