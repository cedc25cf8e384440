#include "GridTestHelpers.h"
#include "MainWindowFixture.h"
#include "UiTestHelpers.h"

#include "app/frmMain.h"
#include "invoicing/InvoiceHistoryPanel.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/frmItemQuantity.h"
#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <ostream>

// Readable texts in failure messages.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString kGone = QStringLiteral("This invoice no longer exists, so nothing was changed.");

// The invoice panel of a program whose invoice may lose its row under it:
// another copy of the program deletes it, or it was never made.
class InvoiceGone : public InvoiceAt41Fixture {
protected:
    qint32 AddItem(const QString& code, int stock) {
        const qint32 id =
            qint32(Insert(QStringLiteral("INSERT INTO item (Number, Name, Barcode, "
                                         "NoInStock, TaxRateID) VALUES (?, ?, ?, ?, 1)"),
                          {code, code, code, stock}));
        AddPrice(id, 1, 2.5);
        return id;
    }

    // Everything a refused change must leave as it was.
    QList<QStringList> Snapshot() {
        QList<QStringList> all =
            Rows(QStringLiteral("SELECT id, InvoiceID, ItemID, Quantity, Amount FROM InvoiceLine "
                                "ORDER BY id"));
        all += Rows(QStringLiteral("SELECT id, NoInStock FROM item ORDER BY id"));
        all += Rows(QStringLiteral("SELECT * FROM invoice ORDER BY id"));
        all += Rows(QStringLiteral("SELECT * FROM customer ORDER BY id"));
        all += Rows(QStringLiteral("SELECT invoiceno FROM NextInvoiceNo"));
        return all;
    }

    // Deletes the invoice through a connection of its own, as a second copy
    // of the program on the same database does.
    void DeleteElsewhere(qint32 invoice) {
        Connection other;
        other.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                   DatabaseFile());
        ASSERT_EQ(other.Execute(QStringLiteral("DELETE FROM invoice WHERE id = ?"), {invoice}), 1);
        other.Close();
    }

    // The panel offers nothing to enter for an invoice that is not there.
    void ExpectNothingToEnter() {
        EXPECT_EQ(P().Invoice().InvoiceID(), -1);
        EXPECT_FALSE(P().isHidden());
        for (QWidget* control : std::initializer_list<QWidget*>{
                 Ctl<QLineEdit>("txtBarcode"), Ctl<QPushButton>("cmdAddBarCodeItem"),
                 Ctl<QPushButton>("cmdAddOrderItem"), Ctl<QPushButton>("cmdAddGroupItems"),
                 Ctl<QPushButton>("cmdEditOrderItem"), Ctl<QPushButton>("cmdDeleteOrderItem"),
                 Ctl<QLineEdit>("txtFirstname"), Ctl<QPushButton>("cmdCloseInvoice"),
                 Ctl<QPushButton>("cmdCompleteInvoice"), Ctl<QPushButton>("cmdCancelInvoice")})
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_EQ(Ctl<FlexGrid>("gNewInvoice")->Rows(), 1);
    }
};

// Each way of changing the invoice, tried after another copy of the program
// has deleted it: the user is told, nothing is written, no stock moves, the
// counter stays and the panel lets go of the invoice. The buttons are
// clicked without a focus move, so that each reaches its own handler rather
// than the header save of the box it takes the focus from.
TEST_F(InvoiceGone, EveryChangeToAnInvoiceDeletedElsewhereIsRefused) {
    const qint32 item = AddItem(QStringLiteral("400123"), 10);
    // A group holding the item twice.
    const qint64 group = Insert(QStringLiteral("INSERT INTO itemgroup (Name) VALUES ('Kit')"));
    for (int i = 0; i < 2; ++i)
        Insert(QStringLiteral("INSERT INTO itemgroup_item (itemgroupid, itemid) VALUES (?, ?)"),
               {group, item});
    struct Case {
        const char* what;
        std::function<void()> act;
        QStringList prompts; // every box shown, in order
    };
    const Case cases[] = {
        {"scan",
         [&] {
             Ctl<QLineEdit>("txtBarcode")->setText(QStringLiteral("400123"));
             Ctl<QPushButton>("cmdAddBarCodeItem")->click();
         },
         {kGone}},
        {"Add Order Item",
         [&] {
             Modals().OnShow(QStringLiteral("frmAddOrderItem"), [&](QDialog* dialog) {
                 ChooseOrderItem(dialog, item, QStringLiteral("1"), QStringLiteral("3"));
             });
             Ctl<QPushButton>("cmdAddOrderItem")->click();
         },
         {kGone}},
        {"Add Group Items",
         [&] {
             Modals().OnShow(QStringLiteral("frmAddGroupItems"),
                             [&](QDialog* dialog) { ChooseGroup(dialog, group); });
             Ctl<QPushButton>("cmdAddGroupItems")->click();
         },
         {kGone}},
        {"edit line",
         [&] {
             Modals().OnShow(QStringLiteral("frmItemQuantity"), [](QDialog* dialog) {
                 auto* form = static_cast<frmItemQuantity*>(dialog);
                 form->txtQuantityToAdd->setText(QStringLiteral("1"));
                 form->cmdOk->click();
             });
             Ctl<QPushButton>("cmdEditOrderItem")->click();
         },
         {kGone}},
        {"delete line",
         [&] { Ctl<QPushButton>("cmdDeleteOrderItem")->click(); },
         {QStringLiteral("Delete item from invoice?"), kGone}},
        {"header save",
         [&] {
             // The dialogs of the cases before may have left no window active.
             QApplication::setActiveWindow(m_main.get());
             ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
             Type(Ctl<QLineEdit>("txtFirstname"), QStringLiteral("Ada"));
             QTest::keyClick(Ctl<QLineEdit>("txtFirstname"), Qt::Key_Tab);
         },
         {kGone}},
        {"Close", [&] { Ctl<QPushButton>("cmdCloseInvoice")->click(); }, {kGone}},
        {"Complete Invoice", [&] { Ctl<QPushButton>("cmdCompleteInvoice")->click(); }, {kGone}},
        {"Cancel Invoice",
         [&] { Ctl<QPushButton>("cmdCancelInvoice")->click(); },
         {QStringLiteral("Cancel invoice?"), kGone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewInvoice();
        const qint32 invoice = P().Invoice().InvoiceID();
        ASSERT_NE(invoice, -1);
        ASSERT_TRUE(Ctl<QPushButton>("cmdAddBarCodeItem")->isEnabled());
        AddLineAt(item, 3, "2.5");
        ASSERT_EQ(Ctl<FlexGrid>("gNewInvoice")->Rows(), 2);
        ASSERT_NO_FATAL_FAILURE(DeleteElsewhere(invoice));
        const QList<QStringList> before = Snapshot();
        const qsizetype shown = Msgs().Log().size();
        for (const QString& prompt : c.prompts)
            Msgs().Expect(prompt, prompt == kGone ? vbOK : vbYes);

        c.act();

        EXPECT_EQ(Msgs().Prompts().mid(shown), c.prompts);
        if (Msgs().Log().size() > shown) {
            EXPECT_EQ(Msgs().Log().last().icon, vbCritical);
        }
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Counter(), 41);
        ExpectNothingToEnter();
        EXPECT_FALSE(DbConnection().InTransaction());
        // The lines the deleted invoice left behind are not this test's concern.
        DbConnection().Execute(QStringLiteral("DELETE FROM InvoiceLine"));
        DbConnection().Execute(QStringLiteral("UPDATE item SET NoInStock = 10"));
    }
}

// A program with no invoice behind the panel (here: its row deleted on this
// very connection) writes no line for it, not even through a direct add.
TEST_F(InvoiceGone, AScanForAnInvoiceWithoutItsRowWritesNoLineAndTakesNoStock) {
    const qint32 item = AddItem(QStringLiteral("400123"), 10);
    // A group holding the item twice.
    const qint64 group = Insert(QStringLiteral("INSERT INTO itemgroup (Name) VALUES ('Kit')"));
    for (int i = 0; i < 2; ++i)
        Insert(QStringLiteral("INSERT INTO itemgroup_item (itemgroupid, itemid) VALUES (?, ?)"),
               {group, item});
    NewInvoice();
    const qint32 invoice = P().Invoice().InvoiceID();
    Ctl<QLineEdit>("txtBarcode")->setFocus();
    DbConnection().Execute(QStringLiteral("DELETE FROM invoice WHERE id = ?"), {invoice});
    Msgs().Expect(kGone, vbOK);

    QTest::keyClicks(Ctl<QLineEdit>("txtBarcode"), QStringLiteral("400123"));
    QTest::keyClick(Ctl<QLineEdit>("txtBarcode"), Qt::Key_Return);

    EXPECT_EQ(Msgs().Prompts(), QStringList({kGone}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM InvoiceLine")), 0);
    EXPECT_EQ(Stock(item), 10);
    ExpectNothingToEnter();

    // Nothing is written for the "no invoice" id either.
    Msgs().Expect(kGone, vbOK);
    EXPECT_TRUE(P().AddNewOrderItemToDB(item, 1, 0, false, Money("1")));
    EXPECT_EQ(Msgs().Prompts(), QStringList({kGone, kGone}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM InvoiceLine")), 0);
    EXPECT_EQ(Stock(item), 10);
}

// New Invoice that fails half-way leaves no invoice to enter lines for; the
// next New Invoice that succeeds offers the panel again.
TEST_F(InvoiceGone, ANewInvoiceThatFailsLeavesNothingToEnter) {
    const struct {
        const char* what;
        const char* breakIt;
        const char* mendIt;
    } cases[] = {
        {"counter row missing", "DELETE FROM NextInvoiceNo",
         "INSERT INTO NextInvoiceNo (invoiceno) VALUES (41)"},
        {"invoice cannot be written",
         "CREATE TRIGGER full BEFORE INSERT ON invoice BEGIN SELECT RAISE(ABORT, 'disk full'); END",
         "DROP TRIGGER full"},
    };
    const qint32 item = AddItem(QStringLiteral("400123"), 10);
    // A group holding the item twice.
    const qint64 group = Insert(QStringLiteral("INSERT INTO itemgroup (Name) VALUES ('Kit')"));
    for (int i = 0; i < 2; ++i)
        Insert(QStringLiteral("INSERT INTO itemgroup_item (itemgroupid, itemid) VALUES (?, ?)"),
               {group, item});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier invoice was open on the panel and closed.
        NewInvoice();
        AddLineAt(item, 2, "2.5");
        Click(Ctl<QPushButton>("cmdCloseInvoice"));
        const long invoices = Count(QStringLiteral("SELECT COUNT(*) FROM invoice"));
        RunRaw(c.breakIt);
        Msgs().AnswerAllWith(vbOK);
        const qsizetype shown = Msgs().Log().size();

        NewInvoice();

        ASSERT_EQ(Msgs().Log().size(), shown + 1);
        EXPECT_TRUE(Msgs().Prompts().last().startsWith("An unexpected error occurred: "));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM invoice")), invoices);
        ExpectNothingToEnter();
        EXPECT_EQ(Ctl<QLabel>("lblTotal")->text(), "$0.00");

        RunRaw(c.mendIt);
        NewInvoice();
        EXPECT_NE(P().Invoice().InvoiceID(), -1);
        EXPECT_TRUE(Ctl<QLineEdit>("txtBarcode")->isEnabled());
        EXPECT_TRUE(Ctl<QPushButton>("cmdCloseInvoice")->isEnabled());
        EXPECT_EQ(Ctl<QLineEdit>("lblInvoiceNo")->text(),
                  QStringLiteral("%1").arg(Counter(), 5, 10, QChar(u'0')));
        Msgs().Expect(QStringLiteral("Cancel invoice?"), vbYes);
        Click(Ctl<QPushButton>("cmdCancelInvoice"));
    }
}

// Cancel gives back what the lines hold, whatever the grid's text says.
TEST_F(InvoiceGone, CancelGivesBackTheStoredQuantitiesNotTheGridText) {
    const qint32 first = AddItem(QStringLiteral("A"), 10);
    const qint32 second = AddItem(QStringLiteral("B"), 10);
    NewInvoice();
    AddLineAt(first, 3, "2.5");
    AddLineAt(second, 5, "2.5");
    ASSERT_EQ(Ctl<FlexGrid>("gNewInvoice")->Rows(), 3);
    Ctl<FlexGrid>("gNewInvoice")->setTextMatrix(1, 0, QStringLiteral("300"));
    Ctl<FlexGrid>("gNewInvoice")->setTextMatrix(2, 0, QStringLiteral("lots"));

    Msgs().Expect(QStringLiteral("Cancel invoice?"), vbYes);
    Click(Ctl<QPushButton>("cmdCancelInvoice"));

    EXPECT_EQ(Msgs().Prompts(), QStringList({"Cancel invoice?"}));
    EXPECT_EQ(Stock(first), 10);
    EXPECT_EQ(Stock(second), 10);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM InvoiceLine")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM invoice")), 0);
}

} // namespace
