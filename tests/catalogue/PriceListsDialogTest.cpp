// The price-list dialog with its name dialog: the default list marked and
// never deleted, the kind's own texts, a new list priced at 0 for every item,
// a deleted list taking its prices with it, and database failures.

#include "AppFixture.h"
#include "ConfigDialogTestHelpers.h"

#include "catalogue/CatalogueMenus.h"
#include "catalogue/frmAddPriceList.h"
#include "catalogue/frmMultiplePricing.h"
#include "platform/core/Database.h"
#include "platform/widgets/Twips.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Drives the price-list dialog and its name dialog against a test database. Message boxes and the
// name dialog are scripted through the fixture, and the PriceList and ItemPriceList tables are
// read back with SQL. Each test seeds rows with the helpers below and registers any modal answer
// with Modals().OnShow before clicking the button that raises it. It then checks both the list
// widget's entries and the stored rows. Every test expects one seeded list, id 1 named Retail,
// which the dialog treats as the default.
const QString kDefaultRefusal =
    QStringLiteral("This is the default Price List and so cannot be deleted. However it can be "
                   "renamed, to rename press the Edit button.");
// Compared word for word with the delete question. The answer test and the failure test both use
// it, so a change of wording is made in one place.
const QString kDeleteQuestion = QStringLiteral(
    "All pricing for this Price List will be lost. Are you sure you want to delete this Price "
    "List?");

// Opens frmMultiplePricing through ConfigDialogFixture. The helpers only add rows or read them
// back in a fixed order, so results can be compared with literal lists.
class PriceListsDialog : public ConfigDialogFixture<frmMultiplePricing> {
protected:
    // The returned value is used by the tests as the new list's id, matching the UserRole data and
    // the PriceListID columns.
    qint64 AddList(const QString& name) {
        return Insert("INSERT INTO PriceList (name) VALUES (?)", {name});
    }
    qint64 AddItem(const QString& number) {
        // Every item gets the same name, Item; only its number differs.
        return Insert("INSERT INTO item (Number, Name) VALUES (?, 'Item')", {number});
    }
    void AddPrice(qint64 item, qint64 list, double price) {
        Insert("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (?, ?, ?)",
               {item, list, price});
    }
    // Rows come back as strings ordered by id, so a test compares them with literals such as
    // {{"1", "Retail"}}.
    QList<QStringList> Lists() { return Rows("SELECT id, name FROM PriceList ORDER BY id"); }
    // Ordered by item and then by list, so the expected lists can be written in that order.
    QList<QStringList> Prices() {
        return Rows("SELECT ItemID, PriceListID, Price FROM ItemPriceList ORDER BY ItemID, "
                    "PriceListID");
    }

    // Makes the single exact match current and returns the dialog, so a button can be clicked in
    // the same expression. No match fails the test and leaves the current item alone. Several
    // matches fail it too, but the first one is still made current.
    frmMultiplePricing& Select(const QString& entry) {
        const QList<QListWidgetItem*> found =
            m_dialog->lstItems->findItems(entry, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << entry.toStdString();
        if (!found.isEmpty())
            m_dialog->lstItems->setCurrentItem(found.first());
        return *m_dialog;
    }
};

// ---------------------------------------------------------------------------
// Forms

TEST_F(PriceListsDialog, FormShowsItsCaptionsLayoutAndTabOrder) {
    // Width and height are compared in the units of the Twips helpers, as are the positions below.
    frmMultiplePricing& d = Open();
    EXPECT_EQ(d.windowTitle(), "Configure Multiple Item Pricing");
    EXPECT_EQ(Width(&d), 5850);
    EXPECT_EQ(Height(&d), 3615);
    // Each entry gives a control, its caption, then left, top, width and height; the list has no
    // caption, so its text is empty.
    ExpectPlaced({
        {d.Label1,
         "Instructions - configure the available Pricing Lists. Each item can multiple pricing.",
         150, 60, 5535, 465},
        {d.Label2, "Price Lists:", 90, 570, 4455, 555},
        {d.lstItems, "", 60, 810, 3465, 1815},
        {d.cmdAdd, "&Add", 3630, 810, 1095, 375},
        {d.cmdEdit, "&Edit", 3630, 1290, 1095, 375},
        {d.cmdRemove, "&Remove", 3630, 2040, 1095, 375},
        {d.cmdCancel, "&Close", 4560, 3120, 1095, 375},
    });
    EXPECT_EQ(QApplication::focusWidget(), d.lstItems);
    // Six steps from lstItems come back to lstItems, so the order is a closed cycle of five
    // controls.
    EXPECT_EQ(TabOrder(d.lstItems, 6),
              QStringList({"lstItems", "cmdAdd", "cmdEdit", "cmdRemove", "cmdCancel", "lstItems"}));
    // Esc is Close.
    QTest::keyClick(d.lstItems, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(PriceListsDialog, NameDialogShowsItsCaptionTextsAndTabOrder) {
    // The handler runs when the name dialog is shown. It checks that form and then leaves it with
    // Esc.
    Modals().OnShow("frmAddPriceList", [&](QDialog* dialog) {
        auto& d = static_cast<frmAddPriceList&>(*dialog);
        EXPECT_EQ(d.windowTitle(), "Price List Details");
        EXPECT_EQ(Width(&d), 5880);
        EXPECT_EQ(Height(&d), 1530);
        EXPECT_EQ(d.lblInstructions->text(),
                  "Instructions - enter the Price List name and then click OK.");
        ExpectPlaced({
            {d.lblName, "Name:", 120, 480, 1635, 255},
            {d.txtName, "", 1170, 450, 2115, 285},
            {d.cmdOk, "OK", 3360, 960, 1095, 375},
            {d.cmdCancel, "&Cancel", 4590, 960, 1095, 375},
        });
        EXPECT_EQ(d.txtName->text(), "");
        EXPECT_EQ(TabOrder(d.txtName, 4),
                  QStringList({"txtName", "cmdOk", "cmdCancel", "txtName"}));
        // Esc is Cancel.
        QTest::keyClick(d.txtName, Qt::Key_Escape);
    });
    frmMultiplePricing& d = Open();
    d.cmdAdd->click();
    // Only the seeded Retail list remains, so Esc in the name dialog added nothing.
    EXPECT_EQ(Lists().size(), 1);
}

// ---------------------------------------------------------------------------
// The list

TEST_F(PriceListsDialog, ListsEveryListByNameWithOnlyTheDefaultMarked) {
    // Two lists share the name Dealer, and one stored name already ends in the default mark. This
    // shows that the mark follows the id, not the text.
    AddList("Wholesale");
    AddList("Dealer");
    AddList("Dealer");
    AddList("Trade (Default)");
    frmMultiplePricing& d = Open();
    // Entries are sorted by name. Only Retail, id 1, gets " (Default)" appended; Trade keeps the
    // mark that is part of its own name.
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Dealer", "Dealer", "Retail (Default)",
                                                 "Trade (Default)", "Wholesale"}));
    // On open, the first entry by name is selected.
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Dealer");
    QList<qint64> ids;
    for (int i = 0; i < d.lstItems->count(); ++i)
        ids << d.lstItems->item(i)->data(Qt::UserRole).toLongLong();
    // Each entry's UserRole data holds its PriceList id: 3 and 4 for the two Dealers, 1 for
    // Retail, 5 for Trade (Default), 2 for Wholesale. The two Dealers appear in id order.
    EXPECT_EQ(ids, QList<qint64>({3, 4, 1, 5, 2}));
}

TEST_F(PriceListsDialog, EditAndRemoveWithoutASelectionShowTheirGuards) {
    const struct {
        // A pointer to a button member, applied to the opened dialog with d.*c.button, so one loop
        // checks both buttons.
        QPushButton* frmMultiplePricing::*button;
        QString prompt;
    } cases[] = {
        {&frmMultiplePricing::cmdEdit,
         "No Price List has been selected to edit. Please select a Price List and try again."},
        {&frmMultiplePricing::cmdRemove, "Please select a Price List to remove."},
    };
    frmMultiplePricing& d = Open();
    // With nothing selected, both buttons fall into their guards.
    d.lstItems->clearSelection();
    for (const auto& c : cases)
        ExpectGuard(d.*c.button, c.prompt);
    // Neither guard wrote to the table.
    EXPECT_EQ(Lists(), QList<QStringList>({{"1", "Retail"}}));
}

TEST_F(PriceListsDialog, TheDefaultListIsRenamableButNeverDeleted) {
    const qint64 item = AddItem("1");
    // A price on the default list, id 1, so the refusal below can be shown to keep it.
    AddPrice(item, 1, 9.5);
    Modals().OnShow("frmAddPriceList", [&](QDialog* dialog) {
        auto& n = static_cast<frmAddPriceList&>(*dialog);
        // The edit opens on the default list's id and shows the stored name.
        EXPECT_EQ(n.RecordId(), 1);
        EXPECT_EQ(n.txtName->text(), "Retail"); // without the mark
        Type(n.txtName, "Shop");
        n.cmdOk->click();
    });
    frmMultiplePricing& d = Open();
    d.cmdEdit->click();
    // After the rename, the mark follows the id onto the new name.
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Shop (Default)"}));
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Shop (Default)");

    // Refused by its id, whatever its name, before the question.
    Msgs().Expect(kDefaultRefusal, vbOK);
    d.cmdRemove->click();
    // Only the refusal box appears, and both the list row and its price stay as they were.
    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);
    EXPECT_EQ(Msgs().Log()[0].buttons, vbOKOnly);
    EXPECT_EQ(Lists(), QList<QStringList>({{"1", "Shop"}}));
    EXPECT_EQ(Prices(), QList<QStringList>({{QString::number(item), "1", "9.5"}}));
}

TEST_F(PriceListsDialog, OnlyYesDeletesAListAndItsPricesAlone) {
    const qint64 item = AddItem("1");
    const qint64 trade = AddList("Trade");
    const qint64 dealer = AddList("Dealer");
    AddPrice(item, 1, 9.5);
    AddPrice(item, trade, 8);
    AddPrice(item, dealer, 7);
    // Another table holding the list's id keeps it.
    const qint64 customer =
        Insert("INSERT INTO customer (LastName, PriceListID) VALUES ('Ng', ?)", {trade});
    // Answers are tried in the order No, Cancel, Yes. Only the last deletes Trade, so the first
    // two rounds still see it listed.
    const struct {
        int answer;
        bool deleted;
    } cases[] = {{vbNo, false}, {vbCancel, false}, {vbYes, true}};
    frmMultiplePricing& d = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Select("Trade");
        // A new script each round, so its log holds only that round's box.
        MsgBoxScript msgs;
        msgs.Expect(kDeleteQuestion, c.answer);
        d.cmdRemove->click();
        ASSERT_EQ(msgs.Log().size(), 1);
        EXPECT_EQ(msgs.Log()[0].icon, vbQuestion);
        EXPECT_EQ(msgs.Log()[0].buttons, vbYesNoCancel);
        // The question's default button is Yes.
        EXPECT_EQ(msgs.Log()[0].defaultAnswer, vbYes);
        EXPECT_EQ(Entries(*d.lstItems).contains("Trade"), !c.deleted);
    }
    // With Trade gone, the first remaining entry by name, Dealer, is selected.
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Dealer");
    EXPECT_EQ(Lists(), QList<QStringList>({{"1", "Retail"}, {QString::number(dealer), "Dealer"}}));
    const QString id = QString::number(item);
    // Only Trade's price row went; the same item's Retail and Dealer prices remain.
    EXPECT_EQ(Prices(), QList<QStringList>({{id, "1", "9.5"}, {id, QString::number(dealer), "7"}}));
    // The customer row still holds Trade's id, so the delete leaves the customer table alone.
    EXPECT_EQ(Scalar("SELECT PriceListID FROM customer WHERE id = ?", {customer}).toLong(), trade);
}

// ---------------------------------------------------------------------------
// The name dialog

TEST_F(PriceListsDialog, ANewListPricesEveryItemAtZero) {
    const qint64 first = AddItem("1");
    const qint64 second = AddItem("2");
    AddPrice(first, 1, 9.5);
    AddPrice(second, 1, 3);
    Modals().OnShow("frmAddPriceList", [&](QDialog* dialog) {
        // The add opens the name dialog with RecordId -1; an edit gives it the list's id.
        EXPECT_EQ(static_cast<frmAddPriceList&>(*dialog).RecordId(), -1);
        // The helper's answer for this dialog, here with the name Trade.
        Answer<frmAddPriceList>("Trade")(dialog);
    });
    frmMultiplePricing& d = Open();
    d.cmdAdd->click();
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Retail (Default)", "Trade"}));
    // After the add, the selection goes back to the first entry by name, not to the new list.
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Retail (Default)");
    const QString trade = Scalar("SELECT id FROM PriceList WHERE name = 'Trade'").toString();
    const QString a = QString::number(first), b = QString::number(second);
    // Each existing item gets a row for the new list priced 0, and its Retail price stays. With
    // two items that makes two new rows.
    EXPECT_EQ(Prices(), QList<QStringList>(
                            {{a, "1", "9.5"}, {a, trade, "0"}, {b, "1", "3"}, {b, trade, "0"}}));
}

TEST_F(PriceListsDialog, NamesRoundTripAsTypedAndRenamingKeepsThePrices) {
    const qint64 item = AddItem("1");
    const qint64 trade = AddList("Trade");
    AddPrice(item, trade, 4);
    Modals().OnShow("frmAddPriceList", [&](QDialog* dialog) {
        auto& n = static_cast<frmAddPriceList&>(*dialog);
        // OK with an empty name shows a critical box, and the dialog stays open with focus on the
        // name box.
        Msgs().Expect("Please enter a Price List name to continue.", vbOK);
        n.cmdOk->click();
        EXPECT_TRUE(n.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), n.txtName);
        ASSERT_EQ(Msgs().Log().size(), 1);
        EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);
        // Single and double quotes must be stored and shown exactly as typed.
        Type(n.txtName, "O'Neil's \"best\"");
        n.cmdOk->click();
    });
    // The three handlers answer the three shows in turn: the add, the edit of Trade, then the edit
    // of the renamed list.
    Modals().OnShow("frmAddPriceList", [&](QDialog* dialog) {
        auto& n = static_cast<frmAddPriceList&>(*dialog);
        EXPECT_EQ(n.RecordId(), trade);
        // A name shaped like an SQL statement must come back exactly as typed, and the PriceList
        // table must stay intact.
        Type(n.txtName, "Bob's'; DROP TABLE PriceList; --");
        n.cmdOk->click();
    });
    Modals().OnShow("frmAddPriceList", [&](QDialog* dialog) {
        auto& n = static_cast<frmAddPriceList&>(*dialog);
        EXPECT_EQ(n.txtName->text(), "Bob's'; DROP TABLE PriceList; --");
        // Cancel on the third show leaves the renamed list as it was.
        n.cmdCancel->click();
    });
    frmMultiplePricing& d = Open();
    d.cmdAdd->click();
    Select("Trade").cmdEdit->click();
    // Trade was renamed in place: no Trade entry remains, and the sorted list shows both typed
    // names.
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Bob's'; DROP TABLE PriceList; --",
                                                 "O'Neil's \"best\"", "Retail (Default)"}));
    Select("Bob's'; DROP TABLE PriceList; --").cmdEdit->click();
    EXPECT_EQ(
        Scalar("SELECT COUNT(*) FROM PriceList WHERE name = ?", {"O'Neil's \"best\""}).toLong(), 1);
    // Trade's price survives the rename, because the list keeps its id.
    EXPECT_EQ(Scalar("SELECT Price FROM ItemPriceList WHERE PriceListID = ?", {trade}).toString(),
              "4");
}

TEST_F(PriceListsDialog, AVanishedListShowsRecordNotFoundWithTheCriticalIcon) {
    const auto before = std::make_pair(Lists(), Prices());
    Msgs().Expect("Record not found.", vbOK);
    // Building the name dialog for an id with no row shows the box at once, before show() is
    // called.
    frmAddPriceList d(nullptr, 999);
    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);
    EXPECT_EQ(Msgs().Log()[0].buttons, vbOKOnly);
    EXPECT_EQ(d.txtName->text(), "");
    d.show();
    Type(d.txtName, "Ghost");
    // OK still closes the dialog, but nothing is written: both tables equal the snapshot taken
    // first.
    d.cmdOk->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(std::make_pair(Lists(), Prices()), before);
}

// ---------------------------------------------------------------------------
// Database failures

TEST_F(PriceListsDialog, AFailingAddOrDeleteIsReportedAndChangesNothing) {
    const qint64 item = AddItem("1");
    const qint64 trade = AddList("Trade");
    AddPrice(item, 1, 9.5);
    AddPrice(item, trade, 8);
    // The prices go first; the list row then fails, and the prices must come back.
    DbConnection().Execute("CREATE TRIGGER keep_lists BEFORE DELETE ON PriceList "
                           "BEGIN SELECT RAISE(ABORT, 'lists are locked'); END");
    // Any new price row now fails. Adding Dealer writes a 0 price for the existing item, so the
    // add fails.
    DbConnection().Execute("CREATE TRIGGER refuse_prices BEFORE INSERT ON ItemPriceList "
                           "BEGIN SELECT RAISE(ABORT, 'prices are locked'); END");
    const auto before = std::make_pair(Lists(), Prices());

    // The add is answered with the name Dealer, and its price insert trips refuse_prices.
    Modals().OnShow("frmAddPriceList", AnswerRefused("Dealer", "prices are locked"));
    frmMultiplePricing& d = Open();
    d.cmdAdd->click();
    {
        Select("Trade");
        MsgBoxScript msgs;
        msgs.Expect(kDeleteQuestion, vbYes);
        // After the scripted Yes, any further box is answered OK, so the failure report can be
        // read from the log.
        msgs.AnswerAllWith(vbOK);
        d.cmdRemove->click();
        ASSERT_EQ(msgs.Log().size(), 2);
        // The second box is the failure report: the kChangeFailed text followed by the trigger's
        // message.
        EXPECT_EQ(msgs.Log()[1].prompt, kChangeFailed + "lists are locked");
        EXPECT_EQ(msgs.Log()[1].icon, vbCritical);
    }
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Retail (Default)", "Trade"}));
    // Both failures left the tables as in the snapshot: no Dealer row was kept, and Trade's prices
    // came back.
    EXPECT_EQ(std::make_pair(Lists(), Prices()), before);
    // No transaction is left open after either failure.
    EXPECT_FALSE(DbConnection().InTransaction());
}

// Without a main window the command only shows the dialog.
TEST_F(PriceListsDialog, TheMenuCommandWithoutAMainWindowOnlyShowsTheDialog) {
    bool shown = false;
    Modals().OnShow("frmMultiplePricing", [&](QDialog* dialog) {
        shown = true;
        // With no main window, the dialog is shown without a parent widget.
        EXPECT_EQ(dialog->parentWidget(), nullptr);
        static_cast<frmMultiplePricing&>(*dialog).cmdCancel->click();
    });
    // The handler sets shown and then closes the dialog with Close.
    mnuConfigMultipleItemPricing_Click();
    EXPECT_TRUE(shown);
}

} // namespace
