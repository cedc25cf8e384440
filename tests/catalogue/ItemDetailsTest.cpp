// The item dialog's form and its loading: price rows per price list, the
// pickers and their refills, custom-field controls, new and existing items.

#include "AppFixture.h"
#include "UiTestHelpers.h"

#include "catalogue/frmItemDetails.h"
#include "platform/core/LocaleProfile.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/TypingLimit.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

namespace {

// Lists a picker's entries in index order through ListCount and List, so a whole list can be
// compared in one expectation; it overloads the QListWidget version in the shared helpers.
QStringList Entries(const VbComboBox& combo) {
    QStringList entries;
    for (int i = 0; i < combo.ListCount(); ++i)
        entries << combo.List(i);
    return entries;
}

// Each test starts with the database open. TearDown destroys the dialog before
// AppFixture::TearDown runs, so the dialog never outlives what the base fixture releases.
class ItemDialog : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
    }
    void TearDown() override {
        m_dialog.reset();
        AppFixture::TearDown();
    }

    // Adds a custom field and returns its id. The type is a Variant so a test can store Null, and
    // pos, not insertion order, sets the order in which the dialog lays the fields out.
    qint64 AddField(const QString& name, const Variant& type, int pos) {
        return Insert("INSERT INTO ItemCustomField (name, type, pos) VALUES (?, ?, ?)",
                      {name, type, pos});
    }

    // The dialog for item id, built and loaded as its opener gets it.
    frmItemDetails& Open(qint64 id) {
        // make_unique builds the new dialog before the assignment destroys the old one. Tests that
        // reopen in a loop rely on this, and any reference returned by an earlier Open dangles
        // after the call.
        m_dialog = std::make_unique<frmItemDetails>(id);
        return *m_dialog;
    }

    // Same, shown and active, for typing and tabbing.
    frmItemDetails& OpenShown(qint32 id) {
        // Showing the dialog and making it the active window lets QTest key clicks reach the
        // focused control; EXPECT rather than ASSERT lets the test go on if activation times out.
        frmItemDetails& dialog = Open(id);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        return dialog;
    }

    // Form positions of the scrolled custom column's controls.
    static int FormLeft(const QWidget* w) { return Left(w) + frmItemDetails::kCustomLeft; }
    // The custom column's controls sit inside a scrolled area, so their own tops are relative to
    // it; adding kCustomTop gives form twips. For example, lblCustom(0) checks out at 750.
    static int FormTop(const QWidget* w) { return Top(w) + frmItemDetails::kCustomTop; }

    std::unique_ptr<frmItemDetails> m_dialog;
};

// ---------------------------------------------------------------------------
// Form and price rows

TEST_F(ItemDialog, OnePriceListKeepsTheDesignLayout) {
    // An id of -1 opens a new item; with only the seeded Retail price list there is one price row.
    frmItemDetails& d = Open(-1);
    EXPECT_EQ(d.windowTitle(), "Item Details");
    EXPECT_EQ(d.lblPriceList.Count(), 1);
    EXPECT_EQ(d.txtPriceList.Count(), 1);
    EXPECT_EQ(d.lblPriceList(0)->text(), "Retail:");
    EXPECT_EQ(frmItemDetails::Tag(d.txtPriceList(0)), "1");
    // The label sits 30 twips below its box (2385 against 2355), and picBot begins at 2700, right
    // under the single price row.
    EXPECT_EQ(Top(d.lblPriceList(0)), 2385);
    EXPECT_EQ(Top(d.txtPriceList(0)), 2355);
    EXPECT_EQ(Top(d.picBot), 2700);
    EXPECT_EQ(d.OuterHeight(), 7255);
    EXPECT_EQ(d.OuterWidth(), 5520);
    // The client area is the outer size less the non-client part, so these checks tie OuterHeight
    // and OuterWidth to the widget's own geometry.
    EXPECT_EQ(Height(&d), 7255 - frmItemDetails::kNonClientHeight);
    EXPECT_EQ(Width(&d), 5520 - frmItemDetails::kNonClientWidth);
    EXPECT_EQ(Top(d.picBotButts), 6270);
    EXPECT_EQ(Left(d.picBotButts), 1560);
    // No custom field: nothing of the custom column shows.
    EXPECT_FALSE(d.picCustom->isVisibleTo(&d));
    EXPECT_EQ(Width(d.Label1(2)), 5235);
    EXPECT_EQ(d.Label1(2)->text(),
              "Instructions - enter the item's details. Only the name is required, however "
              "entering other details allows you to use more program features. Press F1 for "
              "help.");

    // The fixed captions and inputs by their indexes.
    const QList<std::pair<int, const char*>> captions = {
        {14, "Item Number:"},     {5, "Name:"},
        {1, "Long Description:"}, {0, "Barcode:"},
        {10, "Tax Rate:"},        {9, "Category:"},
        {2, "Sub Category:"},     {11, "Vendor:"},
        {4, "Min Stock Level:"},  {6, "No In Stock:"},
        {7, "Reorder Level:"},    {13, "Warranty Returns:"},
        {12, "Warehouse:"},       {3, "Storage Location:"}};
    // Each caption is checked against its lblLabels index; the streamed index names the failing
    // entry.
    for (const auto& [index, caption] : captions)
        EXPECT_EQ(d.lblLabels(index)->text(), caption) << index;
    EXPECT_EQ(d.txtFields.Count(), 8);
    EXPECT_EQ(d.cmdOk->text(), "OK");
    EXPECT_EQ(d.cmdCancel->text(), "&Cancel");
    EXPECT_EQ(d.Events().DefaultButton(), d.cmdOk);
    EXPECT_EQ(d.Events().CancelButton(), d.cmdCancel);
    EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(d.txtFields(1)) != nullptr);
    // Typing limits differ by field: the 255-character fields, one of 50 and the short
    // numeric-looking ones of 10.
    for (int index : {1, 3, 5})
        EXPECT_EQ(TypingLimit(d.txtFields(index)), 255);
    for (int index : {0})
        EXPECT_EQ(TypingLimit(d.txtFields(index)), 50);
    for (int index : {2, 4, 6, 7})
        EXPECT_EQ(TypingLimit(d.txtFields(index)), 10);
}

TEST_F(ItemDialog, ThreePriceListsStackInNameOrderAndPushTheLowerBlockDown) {
    // Wholesale is inserted before Trade, yet the rows come out Retail, Trade, Wholesale, so the
    // order is by name, not by id.
    const qint64 wholesale = Insert("INSERT INTO PriceList (name) VALUES ('Wholesale')");
    const qint64 trade = Insert("INSERT INTO PriceList (name) VALUES ('Trade')");
    frmItemDetails& d = Open(-1);

    ASSERT_EQ(d.txtPriceList.Count(), 3);
    const QStringList captions = {"Retail:", "Trade:", "Wholesale:"};
    const QStringList tags = {"1", QString::number(trade), QString::number(wholesale)};
    // Each added row moves labels down 335 twips and boxes 345. The block below moves 670 for two
    // extra rows: picBot goes from 2700 to 3370 and the outer height from 7255 to 7925.
    const int labelTops[] = {2385, 2720, 3055};
    const int boxTops[] = {2355, 2700, 3045};
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(d.lblPriceList(j)->text(), captions[j]);
        EXPECT_EQ(frmItemDetails::Tag(d.txtPriceList(j)), tags[j]);
        EXPECT_EQ(Top(d.lblPriceList(j)), labelTops[j]);
        EXPECT_EQ(Top(d.txtPriceList(j)), boxTops[j]);
        EXPECT_EQ(Left(d.txtPriceList(j)), 1620);
        EXPECT_EQ(Width(d.txtPriceList(j)), 975);
        EXPECT_EQ(TypingLimit(d.txtPriceList(j)), 10);
        EXPECT_TRUE(d.txtPriceList(j)->isVisibleTo(&d));
        EXPECT_EQ(d.txtPriceList(j)->text(), "$0.00");
    }
    EXPECT_EQ(Top(d.picBot), 3370);
    EXPECT_EQ(d.OuterHeight(), 7925);
    // The button bar stays 985 twips above the outer bottom: 7925 - 985 = 6940 here, and 7255 -
    // 985 = 6270 with one list.
    EXPECT_EQ(Top(d.picBotButts), 7925 - 985);
}

// A price list's caption names its box; an "&" in the list's name is shown as
// it is, not taken as the caption's access key.
TEST_F(ItemDialog, APriceListNamedWithAnAmpersandShowsItWhole) {
    Insert("INSERT INTO PriceList (name) VALUES ('Trade & Export')");
    frmItemDetails& d = OpenShown(-1);
    QLabel* caption = d.lblPriceList(1);
    // The label is the box's buddy, which in Qt would normally make an "&" in its text an
    // access-key marker.
    EXPECT_EQ(caption->buddy(), d.txtPriceList(1));
    EXPECT_EQ(ShownCaption(caption).toStdString(), "Trade & Export:");
    // Drawn as a label without a buddy draws the name.
    QLabel plain(QStringLiteral("Trade & Export:"), caption->parentWidget());
    plain.setTextFormat(Qt::PlainText);
    plain.setGeometry(caption->geometry());
    plain.setAlignment(caption->alignment());
    EXPECT_EQ(caption->grab().toImage(), plain.grab().toImage());
}

TEST_F(ItemDialog, TabRunsThroughTheInputsInFormOrder) {
    // The Trade list adds a second price row, and the two fields inserted in reverse pos order
    // check that tabbing follows pos: the checkbox field (pos 1) comes before the text field.
    Insert("INSERT INTO PriceList (name) VALUES ('Trade')");
    AddField("Second", "text", 2);
    AddField("First", "checkbox", 1);
    frmItemDetails& d = OpenShown(-1);
    // A new item opens with focus on txtFields(3), the box later seen holding the suggested item
    // number.
    ASSERT_EQ(QApplication::focusWidget(), d.txtFields(3));

    QStringList order;
    // Twenty-one presses visit the 20 tab stops and land back on the first one, which shows that
    // the cycle closes.
    for (int i = 0; i < 21; ++i) {
        order << NameOf(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order,
              QStringList({"txtFields(3)",    "txtFields(5)",    "txtFields(1)", "txtFields(0)",
                           "txtPriceList(0)", "txtPriceList(1)", "cboTaxRate",   "cboCategory",
                           "cboSubCategory",  "cboVendor",       "txtFields(4)", "txtFields(6)",
                           "txtFields(7)",    "txtFields(2)",    "cboWarehouse", "cboStorage",
                           "chkCustom(0)",    "txtCustom(0)",    "cmdCancel",    "cmdOk",
                           "txtFields(3)"}));
}

// ---------------------------------------------------------------------------
// Custom fields

TEST_F(ItemDialog, CustomFieldKindFollowsTheTypeTextInAnyCase) {
    // Inserted out of order: pos decides.
    const qint64 made = AddField("Made", "date", 3);
    // The type is matched without regard to case: "COMBOBOX" and "ChEcKbOx" give a list and a
    // check box.
    const qint64 size = AddField("Size", "COMBOBOX", 2);
    const qint64 colour = AddField("Boxed", "ChEcKbOx", 1);
    const qint64 note = AddField("Note", Variant::Null(), 4);
    for (const char* option : {"M", "S", "L"})
        Insert("INSERT INTO itemCustomFieldOption (itemCustomFieldID, option) VALUES (?, ?)",
               {size, option});
    frmItemDetails& d = Open(-1);

    // Any custom field doubles the outer width from 5520 to 11040 and moves the button bar right,
    // while the height stays at the one-price-list 7255.
    EXPECT_EQ(d.OuterWidth(), 11040);
    EXPECT_EQ(d.OuterHeight(), 7255); // custom rows never make the window taller
    EXPECT_EQ(Left(d.picBotButts), 7335);
    EXPECT_TRUE(d.picCustom->isVisibleTo(&d));
    // The instructions span the widened form.
    EXPECT_GT(Left(d.Label1(2)) + Width(d.Label1(2)), 10000);

    ASSERT_EQ(d.lblCustom.Count(), 4);
    const QStringList captions = {"Boxed:", "Size:", "Made:", "Note:"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.lblCustom(i)->text(), captions[i]);
        EXPECT_EQ(FormLeft(d.lblCustom(i)), 5310);
        // Custom rows stand 335 twips apart from 750: row 3, "Note", has its label at 750 + 3 *
        // 335 = 1755.
        EXPECT_EQ(FormTop(d.lblCustom(i)), 750 + 335 * i);
        EXPECT_TRUE(d.lblCustom(i)->isVisibleTo(&d));
    }

    ASSERT_EQ(d.chkCustom.Count(), 1);
    QCheckBox* check = d.chkCustom(0);
    // The check box has no text of its own; its caption lives in the row's lblCustom label.
    EXPECT_EQ(check->text(), "");
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(FormLeft(check), 7200);
    // The check box sits 30 twips below its label, while lists and text boxes sit 20 above theirs:
    // 1065 against 1085, 1400 against 1420 and 1735 against 1755.
    EXPECT_EQ(FormTop(check), 780); // row 0 keeps its design top
    EXPECT_EQ(frmItemDetails::Tag(check), QString::number(colour));

    ASSERT_EQ(d.cboCustom.Count(), 1);
    VbComboBox* list = d.cboCustom(0);
    // The options were inserted as M, S, L and are listed by name, with the first chosen for a new
    // item.
    EXPECT_EQ(Entries(*list), QStringList({"L", "M", "S"}));
    EXPECT_EQ(list->ListIndex(), 0);
    EXPECT_EQ(FormLeft(list), 7170);
    EXPECT_EQ(FormTop(list), 1065);
    EXPECT_EQ(frmItemDetails::Tag(list), QString::number(size));

    // "date" and Null both give text boxes, in field order.
    ASSERT_EQ(d.txtCustom.Count(), 2);
    // Each kind of control has its own array indexed by its own count, so "Made" and "Note" are
    // txtCustom(0) and (1) even though they are rows 2 and 3.
    EXPECT_EQ(FormTop(d.txtCustom(0)), 1400);
    EXPECT_EQ(FormTop(d.txtCustom(1)), 1735);
    EXPECT_EQ(FormLeft(d.txtCustom(1)), 7170);
    EXPECT_EQ(Width(d.txtCustom(1)), 3015);
    EXPECT_EQ(TypingLimit(d.txtCustom(1)), 255);
    EXPECT_EQ(frmItemDetails::Tag(d.txtCustom(0)), QString::number(made));
    EXPECT_EQ(frmItemDetails::Tag(d.txtCustom(1)), QString::number(note));
    for (QWidget* w :
         {static_cast<QWidget*>(check), static_cast<QWidget*>(list),
          static_cast<QWidget*>(d.txtCustom(0)), static_cast<QWidget*>(d.txtCustom(1))})
        EXPECT_TRUE(w->isVisibleTo(&d)) << NameOf(w).toStdString();
}

// Index 0 of each custom control array exists even when no field of that kind does, and stays
// hidden unless a field uses it.
TEST_F(ItemDialog, UnusedTemplatesStayHidden) {
    AddField("Only", "text", 1);
    frmItemDetails& d = Open(-1);
    EXPECT_TRUE(d.txtCustom(0)->isVisibleTo(&d));
    EXPECT_FALSE(d.chkCustom(0)->isVisibleTo(&d));
    EXPECT_FALSE(d.cboCustom(0)->isVisibleTo(&d));
}

// Forty rows put the last label at 750 + 335 * 39 = 13815 twips, far past the 7255-twip window, so
// the column has to scroll.
TEST_F(ItemDialog, ManyCustomFieldsScrollSoEveryRowIsReachable) {
    for (int i = 0; i < 40; ++i)
        AddField(QString("Field %1").arg(i), "text", i);
    frmItemDetails& d = OpenShown(-1);

    EXPECT_EQ(d.OuterHeight(), 7255);
    ASSERT_EQ(d.txtCustom.Count(), 40);
    EXPECT_EQ(FormTop(d.lblCustom(39)), 750 + 335 * 39);
    // The column ends above the button bar, so no row hides behind it.
    EXPECT_LE(Top(d.picCustom) + Height(d.picCustom), Top(d.picBotButts));

    QScrollBar* bar = d.picCustom->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QLineEdit* last = d.txtCustom(39);
    QWidget* viewport = d.picCustom->viewport();
    // The last box's geometry is mapped into viewport coordinates; before any scrolling it lies
    // outside the visible rectangle.
    EXPECT_FALSE(viewport->rect().contains(
        last->geometry().translated(last->parentWidget()->mapTo(viewport, QPoint(0, 0)))));

    // Tabbing to the last row brings it into view.
    d.txtCustom(38)->setFocus();
    // Tabbing from row 38 to row 39 must scroll the area, both moving the bar off zero and
    // bringing the whole box into view.
    QTest::keyClick(d.txtCustom(38), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), last);
    const QRect shown = QRect(last->mapTo(viewport, QPoint(0, 0)), last->size());
    EXPECT_TRUE(viewport->rect().contains(shown));
    EXPECT_GT(bar->value(), 0);
}

TEST_F(ItemDialog, ListFieldWithoutOptionsIsEmptyForNewAndExistingItems) {
    const qint64 field = AddField("Grade", "combobox", 1);
    const qint64 item = Insert("INSERT INTO item (Name) VALUES ('Widget')");
    Insert("INSERT INTO ItemCustomFieldData (ItemID, ItemCustomFieldID, Data) VALUES (?, ?, 'A')",
           {item, field});
    // Both the new-item case and the stored value 'A' leave a list with no options empty and
    // unselected; each pass reopens and rebinds d.
    for (qint32 id : {qint32(-1), qint32(item)}) {
        SCOPED_TRACE(id);
        frmItemDetails& d = Open(id);
        EXPECT_EQ(d.cboCustom(0)->ListCount(), 0);
        EXPECT_EQ(d.cboCustom(0)->ListIndex(), -1);
    }
}

// ---------------------------------------------------------------------------
// Pickers and a new item

class ItemDialogCatalogue : public ItemDialog {
protected:
    // The seed gives two categories and puts Saws and Drills under Tools. It places Shelf B in the
    // Annex and Aisle 1 in warehouse 1, which the tests see as "Main Warehouse". The ids stay zero
    // until SetUp fills them.
    void SetUp() override {
        ItemDialog::SetUp();
        tools = Insert("INSERT INTO category (name) VALUES ('Tools')");
        Insert("INSERT INTO category (name) VALUES ('Garden')");
        saws = Insert("INSERT INTO subcategory (name, categoryid) VALUES ('Saws', ?)", {tools});
        drills = Insert("INSERT INTO subcategory (name, categoryid) VALUES ('Drills', ?)", {tools});
        annex = Insert("INSERT INTO warehouse (name) VALUES ('Annex')");
        shelf = Insert("INSERT INTO location (name, warehouseid) VALUES ('Shelf B', ?)", {annex});
        Insert("INSERT INTO location (name, warehouseid) VALUES ('Aisle 1', 1)");
        acme = Insert("INSERT INTO vendor (BusinessName) VALUES ('Acme')");
        gst = Insert("INSERT INTO taxrate (name, percentage) VALUES ('GST', 10)");
    }
    qint64 tools = 0, saws = 0, drills = 0, annex = 0, shelf = 0, acme = 0, gst = 0;
};

TEST_F(ItemDialogCatalogue, NewItemChoosesTheFirstEntriesAndTheSuggestedNumber) {
    // The nextitemno counter supplies the new item's suggested number, so setting it to 42 makes
    // FieldText(3) show "42".
    DbConnection().Execute("UPDATE nextitemno SET itemnumber = 42");
    frmItemDetails& d = Open(-1);

    // "N/A" is category id 1 and heads the list; the rest follow by name.
    EXPECT_EQ(Entries(*d.cboCategory), QStringList({"N/A", "Garden", "Tools"}));
    EXPECT_EQ(d.cboCategory->ItemData(0), 1);
    EXPECT_EQ(d.cboCategory->Text(), "N/A");
    EXPECT_EQ(Entries(*d.cboVendor), QStringList({"N/A", "Acme"}));
    EXPECT_EQ(d.cboVendor->Text(), "N/A");
    EXPECT_EQ(Entries(*d.cboTaxRate), QStringList({"N/A", "GST"}));
    EXPECT_EQ(d.cboTaxRate->Text(), "N/A");
    EXPECT_EQ(d.cboTaxRate->ItemData(1), gst);
    // All warehouses, no sentinel entry; the first by name is chosen and its
    // locations listed after "N/A".
    EXPECT_EQ(Entries(*d.cboWarehouse), QStringList({"Annex", "Main Warehouse"}));
    EXPECT_EQ(d.cboWarehouse->Text(), "Annex");
    EXPECT_EQ(Entries(*d.cboStorage), QStringList({"N/A", "Shelf B"}));
    EXPECT_EQ(d.cboStorage->ListIndex(), 0);
    // Category 1 has no sub-categories of its own.
    EXPECT_EQ(Entries(*d.cboSubCategory), QStringList({"All Sub-Categories"}));
    EXPECT_EQ(d.cboSubCategory->ListIndex(), 0);

    EXPECT_EQ(d.FieldText(3), "42");
    EXPECT_EQ(d.txtPriceList(0)->text(), "$0.00");
    for (int index : {0, 1, 2, 4, 5, 6, 7})
        EXPECT_EQ(d.FieldText(index), "") << index;
}

TEST_F(ItemDialogCatalogue, PickersListNamesInTheUsersLanguageOrder) {
    // The vendors mix case, accents and scripts. The expected order puts "N/A" first, then Latin
    // names with accents and case set aside, Ozdemir Bros before Özdemir Handel, then Greek, then
    // Cyrillic.
    for (const char* name : {"Zed Supplies", "Özdemir Handel", "oak & co", "Épicerie Lyon",
                             "Σοφία Ltd", "Иванов и сыновья", "Ozdemir Bros"})
        Insert("INSERT INTO vendor (BusinessName) VALUES (?)", {QString::fromUtf8(name)});
    for (const char* name : {"ÖKO", "Ost", "éco"})
        Insert("INSERT INTO taxrate (name, percentage) VALUES (?, 5)", {QString::fromUtf8(name)});
    frmItemDetails& d = Open(-1);
    EXPECT_EQ(Entries(*d.cboVendor),
              QStringList({"N/A", "Acme", "Épicerie Lyon", "oak & co", "Ozdemir Bros",
                           "Özdemir Handel", "Zed Supplies", "Σοφία Ltd", "Иванов и сыновья"}));
    // "ÖKO" comes before "Ost" because Ö sorts with O and K precedes S.
    EXPECT_EQ(Entries(*d.cboTaxRate), QStringList({"N/A", "éco", "GST", "ÖKO", "Ost"}));
}

TEST_F(ItemDialogCatalogue, NewItemUnderACategoryWithSubCategoriesChoosesTheFirstByName) {
    // Moving both sub-categories under category 1 gives the default "N/A" category children. A new
    // item then chooses the first child by name, Drills, rather than index 0 "All Sub-Categories".
    DbConnection().Execute("UPDATE subcategory SET categoryid = 1 WHERE id IN (?, ?)",
                           {saws, drills});
    frmItemDetails& d = Open(-1);
    EXPECT_EQ(Entries(*d.cboSubCategory), QStringList({"All Sub-Categories", "Drills", "Saws"}));
    EXPECT_EQ(d.cboSubCategory->Text(), "Drills");
}

TEST_F(ItemDialogCatalogue, NewItemWithoutACounterRowLeavesTheNumberEmpty) {
    // With the counter row gone, the number box is simply left empty.
    DbConnection().Execute("DELETE FROM nextitemno");
    frmItemDetails& d = Open(-1);
    EXPECT_EQ(d.FieldText(3), "");
}

TEST_F(ItemDialogCatalogue, ChoosingACategoryOrWarehouseRefillsItsDependentPicker) {
    frmItemDetails& d = OpenShown(-1);

    // The user picks "Tools" with the keyboard.
    d.cboCategory->setFocus();
    // Two Down presses walk N/A to Garden to Tools. Changing the category refills the sub-category
    // list and chooses Drills, whose ItemData is its id.
    QTest::keyClick(d.cboCategory, Qt::Key_Down);
    QTest::keyClick(d.cboCategory, Qt::Key_Down);
    ASSERT_EQ(d.cboCategory->Text(), "Tools");
    EXPECT_EQ(Entries(*d.cboSubCategory), QStringList({"All Sub-Categories", "Drills", "Saws"}));
    EXPECT_EQ(d.cboSubCategory->Text(), "Drills");
    EXPECT_EQ(d.cboSubCategory->ItemData(1), drills);

    // Choosing Shelf B first shows that the warehouse change really resets storage to the refilled
    // list's "N/A".
    d.cboStorage->setListIndex(1); // "Shelf B" in the Annex
    d.cboWarehouse->setFocus();
    QTest::keyClick(d.cboWarehouse, Qt::Key_Down);
    ASSERT_EQ(d.cboWarehouse->Text(), "Main Warehouse");
    EXPECT_EQ(Entries(*d.cboStorage), QStringList({"N/A", "Aisle 1"}));
    EXPECT_EQ(d.cboStorage->Text(), "N/A");
}

// ---------------------------------------------------------------------------
// An existing item

TEST_F(ItemDialogCatalogue, ExistingItemShowsEveryStoredValue) {
    const qint64 trade = Insert("INSERT INTO PriceList (name) VALUES ('Trade')");
    // The item stores only SubCategoryID and LocationID, so the category and warehouse shown below
    // are derived from those rows.
    const qint64 item = Insert(
        "INSERT INTO item (Number, Name, Description, Barcode, LocationID, SubCategoryID, "
        "VendorID, TaxRateID, NoInStock, ReorderLevel, MinStockLevel, WarrantyReturns) VALUES "
        "('A-7', 'Saw', 'Sharp\nand long', '0123', ?, ?, ?, ?, 12, 3, 2, NULL)",
        {shelf, saws, acme, gst});
    Insert("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (?, ?, 1234.5)",
           {item, trade});
    frmItemDetails& d = Open(qint32(item));

    EXPECT_EQ(d.FieldText(3), "A-7");
    EXPECT_EQ(d.FieldText(5), "Saw");
    EXPECT_EQ(d.FieldText(1), "Sharp\nand long");
    EXPECT_EQ(d.FieldText(0), "0123");
    EXPECT_EQ(d.FieldText(6), "12");
    EXPECT_EQ(d.FieldText(7), "3");
    EXPECT_EQ(d.FieldText(4), "2");
    // A Null WarrantyReturns shows as "0", not empty.
    EXPECT_EQ(d.FieldText(2), "0"); // Null warranty returns
    EXPECT_EQ(d.cboCategory->Text(), "Tools");
    EXPECT_EQ(d.cboSubCategory->Text(), "Saws");
    EXPECT_EQ(d.cboVendor->Text(), "Acme");
    EXPECT_EQ(d.cboTaxRate->Text(), "GST");
    EXPECT_EQ(d.cboWarehouse->Text(), "Annex");
    EXPECT_EQ(d.cboStorage->Text(), "Shelf B");
    // Retail has no price row: zero in the currency format.
    EXPECT_EQ(d.lblPriceList(0)->text(), "Retail:");
    EXPECT_EQ(d.txtPriceList(0)->text(), "$0.00");
    // A stored 1234.5 is shown in the currency format with grouping and two decimals: "$1,234.50".
    EXPECT_EQ(d.txtPriceList(1)->text(), "$1,234.50");
    // The number box is not the counter for an existing item.
    EXPECT_NE(d.FieldText(3), "1");
}

TEST_F(ItemDialogCatalogue, LocationInWarehouseZeroShowsTheDefaultWarehouse) {
    // The "none" location of a database whose row 1 names warehouse 0.
    DbConnection().Execute("UPDATE location SET warehouseid = 0 WHERE id = 1");
    const qint64 item = Insert("INSERT INTO item (Name, LocationID) VALUES ('Nail', 1)");
    frmItemDetails& d = Open(qint32(item));
    EXPECT_EQ(d.cboWarehouse->Text(), "Main Warehouse");
    EXPECT_EQ(d.cboWarehouse->ItemData(d.cboWarehouse->ListIndex()), 1);
    EXPECT_EQ(Entries(*d.cboStorage), QStringList({"N/A", "Aisle 1"}));
    EXPECT_EQ(d.cboStorage->ListIndex(), 0);

    // Any other location stored under warehouse 0 is not among warehouse 1's
    // locations: the refill's "N/A" stays chosen.
    const qint64 bin = Insert("INSERT INTO location (name, warehouseid) VALUES ('Bin 9', 0)");
    DbConnection().Execute("UPDATE item SET LocationID = ? WHERE id = ?", {bin, item});
    frmItemDetails& again = Open(qint32(item));
    EXPECT_EQ(again.cboWarehouse->Text(), "Main Warehouse");
    EXPECT_EQ(again.cboStorage->Text(), "N/A");
}

TEST_F(ItemDialogCatalogue, ReferencesToMissingRowsLeaveThosePickersAlone) {
    // Every reference points at a missing row. Category and sub-category, which are derived from
    // the sub-category, end up unset, while the name still loads.
    const qint64 item =
        Insert("INSERT INTO item (Name, SubCategoryID, VendorID, TaxRateID, LocationID) VALUES "
               "('Ghost', 999, 998, 997, 996)");
    frmItemDetails& d = Open(qint32(item));
    EXPECT_EQ(d.cboCategory->ListIndex(), -1);
    EXPECT_EQ(d.cboSubCategory->ListCount(), 0);
    EXPECT_EQ(d.cboVendor->ListIndex(), -1);
    EXPECT_EQ(d.cboTaxRate->ListIndex(), -1);
    // A missing location shows the default warehouse and "N/A".
    EXPECT_EQ(d.cboWarehouse->Text(), "Main Warehouse");
    EXPECT_EQ(d.cboStorage->Text(), "N/A");
    EXPECT_EQ(d.FieldText(5), "Ghost");
}

// A stored price wider than its box shows from its start, in either number
// format: not its end, as a box left with the cursor after its text would.
TEST_F(ItemDialog, PricesWiderThanTheirBoxShowFromTheirStart) {
    const struct {
        const char* name;
        LocaleProfile locale;
        QString shown;
    } cases[] = {
        {"US", LocaleProfile::EnglishUS(), QStringLiteral("$99,999,999.99")},
        {"German", LocaleProfile::GermanGermany(), QStringLiteral("99.999.999,99 \u20AC")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The locale sets the currency format, so the same price reads "$99,999,999.99" or
        // "99.999.999,99 €"; the US profile is restored after the loop.
        SetCurrentLocale(c.locale);
        // Each pass adds its own item, and OpenShown replaces the previous pass's dialog.
        const qint64 item = Insert("INSERT INTO item (Number, Name) VALUES ('P-1', 'Press')");
        Insert("INSERT INTO ItemPriceList (ItemID, PriceListID, Price) VALUES (?, 1, 99999999.99)",
               {item});
        frmItemDetails& d = OpenShown(qint32(item));
        QLineEdit* box = d.txtPriceList(0);
        ASSERT_EQ(box->text(), c.shown);
        ASSERT_FALSE(box->hasFocus());
        // These checks make sure the case is real: the box is unfocused and its text is wider than
        // its contents rectangle.
        ASSERT_GT(box->fontMetrics().horizontalAdvance(box->text()), box->contentsRect().width());
        // Drawn, the box scrolls its text to show the cursor: at the start,
        // the cursor stands at the box's left edge.
        box->grab();
        EXPECT_EQ(box->cursorPosition(), 0);
        // With the cursor at position 0, its rectangle sits in the left quarter of the box, so the
        // text is shown from its start.
        EXPECT_LT(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(),
                  box->width() / 4);
    }
    SetCurrentLocale(LocaleProfile::EnglishUS());
}

TEST_F(ItemDialog, MissingItemRowLeavesTheFormEmptyButLoadsPrices) {
    // No row has id 12345: every field stays empty and every picker unselected, even the
    // warehouse, unlike a missing location. The price rows still load.
    frmItemDetails& d = Open(12345);
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(d.FieldText(index), "") << index;
    for (VbComboBox* combo :
         {d.cboCategory, d.cboSubCategory, d.cboVendor, d.cboTaxRate, d.cboWarehouse, d.cboStorage})
        EXPECT_EQ(combo->ListIndex(), -1) << combo->objectName().toStdString();
    EXPECT_EQ(d.txtPriceList(0)->text(), "$0.00");
}

TEST_F(ItemDialog, StoredCustomValuesLandInTheirOwnFieldsControls) {
    const qint64 a = AddField("A", "text", 1);
    const qint64 ticked = AddField("Ticked", "checkbox", 2);
    const qint64 b = AddField("B", "text", 3);
    // "CheckBox" in mixed case is still a check box, so chkCustom(1) belongs to Word.
    const qint64 word = AddField("Word", "CheckBox", 4);
    const qint64 size = AddField("Size", "combobox", 5);
    const qint64 colour = AddField("Colour", "combobox", 6);
    for (const char* option : {"Small", "Large"})
        Insert("INSERT INTO itemCustomFieldOption (itemCustomFieldID, option) VALUES (?, ?)",
               {size, option});
    for (const char* option : {"Red", "Blue"})
        Insert("INSERT INTO itemCustomFieldOption (itemCustomFieldID, option) VALUES (?, ?)",
               {colour, option});
    const qint64 item = Insert("INSERT INTO item (Name) VALUES ('Thing')");
    const auto store = [&](qint64 field, const Variant& data) {
        Insert("INSERT INTO ItemCustomFieldData (ItemID, ItemCustomFieldID, Data) "
               "VALUES (?, ?, ?)",
               {item, field, data});
    };
    store(b, "it's B");
    store(ticked, "1");
    store(word, "yes");
    store(size, "Small");
    // A stored value matching no option leaves the first option by name chosen, "Blue".
    store(colour, "Green"); // matches no option
    (void)a;

    frmItemDetails& d = Open(qint32(item));
    EXPECT_EQ(d.txtCustom(0)->text(), ""); // A has no value row
    EXPECT_EQ(d.txtCustom(1)->text(), "it's B");
    EXPECT_TRUE(d.chkCustom(0)->isChecked());
    EXPECT_FALSE(d.chkCustom(1)->isChecked());
    EXPECT_EQ(d.cboCustom(0)->Text(), "Small");
    EXPECT_EQ(d.cboCustom(1)->Text(), "Blue"); // first option, "Blue" before "Red"
}

TEST_F(ItemDialog, CheckBoxDataOtherThanOneShowsUnticked) {
    const qint64 field = AddField("Flag", "checkbox", 1);
    const qint64 item = Insert("INSERT INTO item (Name) VALUES ('Thing')");
    // One data row is reused; each case overwrites its Data and reopens the dialog so the check
    // box reads it afresh.
    const qint64 row = Insert(
        "INSERT INTO ItemCustomFieldData (ItemID, ItemCustomFieldID, Data) VALUES (?, ?, '1')",
        {item, field});
    const struct {
        Variant data;
        bool ticked;
    } cases[] = {{"1", true},  {"0", false}, {"", false}, {"yes", false}, {Variant::Null(), false},
                 {" 1", false}};
    for (const auto& c : cases) {
        // NullToString gives the Null case a printable trace label.
        SCOPED_TRACE(NullToString(c.data).toStdString());
        DbConnection().Execute("UPDATE ItemCustomFieldData SET Data = ? WHERE id = ?",
                               {c.data, row});
        EXPECT_EQ(Open(qint32(item)).chkCustom(0)->isChecked(), c.ticked);
    }
}

} // namespace
