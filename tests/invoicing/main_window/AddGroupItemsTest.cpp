/*
 * Tests the Add Group Items dialog as the invoice panel opens it. SetUp loads the main window,
 * adds a "Trade" price list, gives the panel a new invoice through the test seam and runs the
 * panel's mnuReservationAdd_Click. Each test seeds groups, items, prices and memberships with the
 * fixture's helpers. It then calls Open, which shows the dialog modally with the panel's chosen
 * price list, lets a lambda play the user once the dialog is shown, and keeps ChosenItems in
 * m_handedOver. HandedOver turns that list into "item xquantity @price" texts so expectations
 * compare as plain strings.
 */
#include "InvoiceEditorTestSeam.h"
#include "MainWindowFixture.h"

#include "app/frmMain.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/frmAddGroupItems.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The prompt the dialog gives when OK is pressed with no group row current;
// OkWithoutAGroupSaysSoAndStaysOpen scripts it with an OK answer.
const QString kNoGroup = QStringLiteral(
    "No Item Group has been selected. Please select an Item Group to add then try again.");

// A loaded main window with a new invoice on its panel, the hand-over
// variables emptied as the panel's button leaves them, and a "Trade" price
// list beside the delivered "Retail" (id 1).
class AddGroupItems : public MainWindowFixture {
protected:
    void SetUp() override {
        // Runs AppFixture::SetUp and then LoadMain itself; ASSERT_NO_FATAL_FAILURE ends SetUp when
        // loading failed, so the inserts and panel calls never run against a missing window.
        AppFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadMain());
        m_trade = Insert(QStringLiteral("INSERT INTO PriceList (name) VALUES ('Trade')"));
        // The invoice is put on the panel before its add click runs, so that click works on this
        // invoice.
        InvoiceEditorTestSeam::SetInvoice(P().Invoice(), -1);
        P().mnuReservationAdd_Click();
    }

    void TearDown() override {
        // The main window is released before MainWindowFixture::TearDown runs, so it is gone
        // before anything that teardown releases.
        m_main.reset();
        MainWindowFixture::TearDown();
    }

    void ChoosePriceList(qint64 id) {
        // Selects the entry by its item data (the price list id), then asserts the combo really
        // holds that id, so an unknown id fails here rather than leaving the previous list chosen.
        SelectComboByItemData(*Ctl<VbComboBox>("cboPriceList"), id);
        ASSERT_EQ(
            Ctl<VbComboBox>("cboPriceList")->ItemData(Ctl<VbComboBox>("cboPriceList")->ListIndex()),
            id);
    }

    qint64 AddGroup(const Variant& name) {
        // Takes a Variant so a test can store a Null name.
        return Insert(QStringLiteral("INSERT INTO itemgroup (Name) VALUES (?)"), {name});
    }
    qint64 AddItem(const QString& name) {
        // The name doubles as the item's Number, and every item starts with 10 in stock.
        return Insert(
            QStringLiteral("INSERT INTO item (Number, Name, NoInStock) VALUES (?, ?, 10)"),
            {name, name});
    }
    void AddMember(qint64 group, qint64 item) {
        Insert(QStringLiteral("INSERT INTO itemgroup_item (itemgroupid, ItemID) VALUES (?, ?)"),
               {group, item});
    }

    // Opens the dialog as the panel does and lets `drive` work it; gives the
    // dialog's result and keeps what it handed over.
    int Open(const std::function<void(frmAddGroupItems&)>& drive) {
        // The driver is registered before ShowModal so it runs while the dialog is up; a failed
        // ASSERT_NE returns from the lambda only, and the test still fails.
        Modals().OnShow("frmAddGroupItems", [&](QDialog* dialog) {
            auto* form = qobject_cast<frmAddGroupItems*>(dialog);
            ASSERT_NE(form, nullptr);
            drive(*form);
        });
        // As the invoice panel opens it: with the list chosen there handed over.
        const VbComboBox& list = *Ctl<VbComboBox>("cboPriceList");
        // Hands over 0 when the panel's combo has nothing selected (ListIndex below 0), otherwise
        // the selected entry's item data.
        frmAddGroupItems dlg(MainForm(),
                             list.ListIndex() < 0 ? 0 : list.ItemData(list.ListIndex()));
        const int result = ShowModal(&dlg);
        // ChosenItems is read after the dialog closes, however it closed, so tests can also check
        // that it is empty after Cancel.
        m_handedOver = dlg.ChosenItems();
        return result;
    }

    // A click on a data row; the title row can only be made current by code.
    static void ClickRow(FlexGrid& grid, int row) {
        // Row 0 is the title row, which no click can make current, so it is set directly.
        if (row == 0) {
            grid.setRow(0);
            return;
        }
        // FlexGrid rows count the title row but model rows do not, so grid row 2 is model row 1;
        // the click lands at the centre of that row's first cell.
        const QPoint cell = grid.visualRect(grid.gridModel()->index(row - 1, 0)).center();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        // Fails at once if the click did not make the row current, rather than letting OK act on
        // another group.
        ASSERT_EQ(grid.Row(), row);
    }

    // The hand-over as "item x quantity @ price", in order.
    QStringList HandedOver() const {
        QStringList entries;
        // For example item 7 with quantity 1 at 8.991 gives "7 x1 @8.991"; the entries keep the
        // dialog's order.
        for (const GroupItem& entry : m_handedOver)
            entries << QStringLiteral("%1 x%2 @%3")
                           .arg(entry.ItemID)
                           .arg(entry.Quantity)
                           .arg(entry.Price.toInvariantText());
        return entries;
    }

    static QString Entry(qint64 item, const char* price) {
        // Builds the expected text for quantity 1 in the same format as HandedOver, with the price
        // as written in the test.
        return QStringLiteral("%1 x1 @%2").arg(item).arg(QLatin1String(price));
    }

    qint64 m_trade = 0;
    QList<GroupItem> m_handedOver;
};

// Includes row 0, so the first text is the column title.
QStringList Column0(const FlexGrid& grid) {
    QStringList texts;
    for (int r = 0; r < grid.Rows(); ++r)
        texts << grid.TextMatrix(r, 0);
    return texts;
}

TEST_F(AddGroupItems, OpensListingTheGroupsByNameWithTheFirstSelected) {
    const qint64 workshop = AddGroup(QStringLiteral("Workshop"));
    const qint64 bench = AddGroup(QStringLiteral("bench kit"));
    const qint64 unnamed = AddGroup(Variant::Null());
    const qint64 garden = AddGroup(QStringLiteral("Garden"));

    const int result = Open([&](frmAddGroupItems& form) {
        EXPECT_EQ(form.windowTitle(), "Add Group Items");
        EXPECT_EQ(form.lblItemGroups->text(), "Item Groups:");
        EXPECT_EQ(form.cmdOk->text(), "Add Items to Invoice");
        EXPECT_EQ(form.cmdCancel->text(), "&Cancel");
        EXPECT_EQ(form.lblInstructions->text(),
                  "Instructions - select the item group to add to the invoice and then click "
                  "'Add Items to Invoice'.");

        FlexGrid& grid = *form.gItemGroups;
        ASSERT_EQ(grid.Cols(), 1);
        // Names ignore case; a group without a name lists as empty text, first.
        EXPECT_EQ(Column0(grid), QStringList({"Name", "", "bench kit", "Garden", "Workshop"}));
        // The title row carries 0; each data row carries its group's id, in listed order.
        EXPECT_EQ(grid.RowData(0), 0);
        EXPECT_EQ(
            QList<qint64>({grid.RowData(1), grid.RowData(2), grid.RowData(3), grid.RowData(4)}),
            QList<qint64>({unnamed, bench, garden, workshop}));
        EXPECT_EQ(grid.Row(), 1);
        // The single column takes the grid's width less 100 of the units Width returns.
        EXPECT_EQ(grid.ColWidth(0), Width(&grid) - 100);
        QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
    });

    // Cancel rejects the dialog and hands nothing over.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(m_handedOver.isEmpty());
}

TEST_F(AddGroupItems, MembersComeWithTheirStoredPriceInTheInvoicesList) {
    const qint64 rope = AddItem(QStringLiteral("Rope"));
    const qint64 hook = AddItem(QStringLiteral("Hook"));
    const qint64 pulley = AddItem(QStringLiteral("Pulley"));
    AddPrice(rope, 1, 5);
    AddPrice(rope, m_trade, 8.991); // more decimals than the currency format shows
    AddPrice(hook, 1, 2.5);         // no Trade price
    AddPrice(pulley, m_trade, 12);  // no Retail price

    // A member whose item has since been deleted, though its price row stayed.
    const qint64 gone = AddItem(QStringLiteral("Gone"));
    AddPrice(gone, 1, 1);
    AddPrice(gone, m_trade, 1);

    // "A other" sorts before "Rigging", so Rigging is data row 2, as the driver asserts.
    const qint64 other = AddGroup(QStringLiteral("A other"));
    AddMember(other, pulley);
    const qint64 rigging = AddGroup(QStringLiteral("Rigging"));
    // Rope joins twice, so it is handed over twice. Following membership order rope, hook, gone,
    // pulley, rope under Trade: hook has no Trade price and gone has no item, which leaves rope,
    // pulley, rope.
    for (qint64 item : {rope, hook, gone, pulley, rope})
        AddMember(rigging, item);
    // Only the item row is deleted; its memberships and prices stay, and no expected list includes
    // it.
    OpenDatabase().Execute(QStringLiteral("DELETE FROM item WHERE id = ?"), {gone});

    struct Case {
        const char* list;
        qint64 listId;
        QStringList expected;
    };
    // Under Retail, pulley drops out for want of a price and gone for want of an item, which
    // leaves rope, hook, rope.
    const Case cases[] = {
        {"Trade", m_trade, {Entry(rope, "8.991"), Entry(pulley, "12"), Entry(rope, "8.991")}},
        {"Retail", 1, {Entry(rope, "5"), Entry(hook, "2.5"), Entry(rope, "5")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        ChoosePriceList(c.listId);

        const int result = Open([&](frmAddGroupItems& form) {
            // Guards the row number before clicking, so a change in sort order fails here and not
            // as a wrong hand-over.
            ASSERT_EQ(form.gItemGroups->RowData(2), rigging);
            ClickRow(*form.gItemGroups, 2);
            QTest::mouseClick(form.cmdOk, Qt::LeftButton);
        });

        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(HandedOver(), c.expected);
    }
    // Neither price list brought up a message.
    EXPECT_TRUE(Msgs().Prompts().isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM InvoiceLine")).toLong(), 0)
        << "the dialog itself adds no line";
}

TEST_F(AddGroupItems, AGroupWithoutPricesInTheListClosesHandingNothingOver) {
    const qint64 rope = AddItem(QStringLiteral("Rope"));
    AddPrice(rope, 1, 5);
    const qint64 retailOnly = AddGroup(QStringLiteral("Retail only"));
    AddMember(retailOnly, rope);
    // A group with no members at all.
    AddGroup(QStringLiteral("Zero members"));
    ChoosePriceList(m_trade);

    // Row 1 is "Retail only", whose one member has no Trade price, and row 2 is "Zero members".
    // Both are accepted with nothing handed over.
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        const int result = Open([&](frmAddGroupItems& form) {
            ClickRow(*form.gItemGroups, row);
            QTest::mouseClick(form.cmdOk, Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_TRUE(m_handedOver.isEmpty());
    }
    EXPECT_TRUE(Msgs().Prompts().isEmpty());
}

TEST_F(AddGroupItems, OkWithoutAGroupSaysSoAndStaysOpen) {
    struct Case {
        const char* name;
        bool groupsExist;
    };
    // Both cases run in one test: the first runs with no groups, and the second then seeds one
    // group and makes the title row current.
    for (const Case& c : {Case{"no group at all", false}, Case{"title row current", true}}) {
        SCOPED_TRACE(c.name);
        if (c.groupsExist) {
            const qint64 group = AddGroup(QStringLiteral("Rigging"));
            const qint64 rope = AddItem(QStringLiteral("Rope"));
            AddPrice(rope, 1, 5);
            AddMember(group, rope);
        }
        // The script answers the expected prompt with OK and logs every message box for the checks
        // after the dialog closes.
        MsgBoxScript msgs;
        msgs.Expect(kNoGroup, vbOK);

        const int result = Open([&](frmAddGroupItems& form) {
            if (c.groupsExist)
                ClickRow(*form.gItemGroups, 0);
            else
                EXPECT_EQ(form.gItemGroups->Rows(), 1) << "only the title row";
            QTest::mouseClick(form.cmdOk, Qt::LeftButton);
            // The refusal leaves the dialog open, so Cancel is what closes it, which gives
            // Rejected.
            EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
            QTest::mouseClick(form.cmdCancel, Qt::LeftButton);
        });

        EXPECT_EQ(result, QDialog::Rejected);
        ASSERT_EQ(msgs.Log().size(), 1);
        EXPECT_EQ(msgs.Log()[0].icon, vbCritical);
        EXPECT_EQ(msgs.Log()[0].buttons, vbOKOnly);
        EXPECT_EQ(msgs.Log()[0].title, "Inventory");
        EXPECT_TRUE(m_handedOver.isEmpty());
    }
}

TEST_F(AddGroupItems, CancelAndTheCloseBoxHandNothingOver) {
    const qint64 group = AddGroup(QStringLiteral("Rigging"));
    const qint64 rope = AddItem(QStringLiteral("Rope"));
    AddPrice(rope, 1, 5);
    AddMember(group, rope);
    ChoosePriceList(1);

    // Leaves by the Cancel button, the Escape key and the window's close().
    const std::function<void(frmAddGroupItems&)> ways[] = {
        [](frmAddGroupItems& form) { QTest::mouseClick(form.cmdCancel, Qt::LeftButton); },
        [](frmAddGroupItems& form) { QTest::keyClick(&form, Qt::Key_Escape); },
        [](frmAddGroupItems& form) { form.close(); },
    };
    for (const auto& way : ways) {
        const int result = Open([&](frmAddGroupItems& form) {
            // The first group is current on opening, yet none of the three ways of leaving hands
            // it over.
            ASSERT_EQ(form.gItemGroups->Row(), 1);
            way(form);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_TRUE(m_handedOver.isEmpty());
    }
}

} // namespace
