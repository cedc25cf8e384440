// The category and sub-category dialog with its two name dialogs: the lists
// and their selection after each change, the "none" rows never listed, a new
// category with its "None" stored together, the guards, refusals and the
// delete question, and names stored as typed.

#include "AppFixture.h"
#include "ConfigDialogTestHelpers.h"

#include "catalogue/frmAddCategory.h"
#include "catalogue/frmAddSubCategory.h"
#include "catalogue/frmCategories.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// The refusals are scripted with msgs.Expect and checked with ExpectOneBox against these texts, so
// each must match the dialog's prompt word for word, punctuation included.
const QString kCategoryInUse = QStringLiteral(
    "This Category is in use by one or more Sub-Categories and so cannot be deleted.");
const QString kSubCategoryInUse = QStringLiteral(
    "This Sub-Category is in use by one or more items and so cannot be deleted. To delete this "
    "Sub-Category first remove the items and then try again.");
// Only the start of the failure box: the trigger test checks that the prompt begins with this
// text, trailing space included, and then carries the database's own error message.
const QString kChangeFailed =
    QStringLiteral("The change could not be saved, so nothing was changed. ");

// Seeds the category, subcategory and item tables straight through SQL and reads them back whole,
// so a test can compare the tables before and after a dialog action. The dialog itself, the modal
// scripts and the message-box scripts come from ConfigDialogFixture.
class CategoriesDialog : public ConfigDialogFixture<frmCategories> {
protected:
    // The returned value serves as the new row's id, for example as a sub-category's categoryid.
    qint64 AddCategory(const QString& name) {
        return Insert("INSERT INTO category (name) VALUES (?)", {name});
    }
    qint64 AddSubCategory(const QString& name, qint64 category) {
        return Insert("INSERT INTO subcategory (name, categoryid) VALUES (?, ?)", {name, category});
    }
    // One item in the sub-category is enough to make it, and through it its category, count as in
    // use when a removal is tried.
    void AddItemIn(qint64 subCategory) {
        Insert("INSERT INTO item (Number, Name, SubCategoryID) VALUES ('1', 'Hammer', ?)",
               {subCategory});
    }
    // Ordered by id, not by name, so the "N/A" row with id 1, which the tests find already
    // present, always comes first in the compared lists.
    QList<QStringList> Categories() { return Rows("SELECT id, name FROM category ORDER BY id"); }
    QList<QStringList> SubCategories() {
        return Rows("SELECT id, name, categoryid FROM subcategory ORDER BY id");
    }
    // Pairs both tables so one equality check covers every category and sub-category row.
    auto Tables() { return std::make_pair(Categories(), SubCategories()); }

    // Picks the category by its shown text through setListIndex; the tests then read the
    // sub-category list of that category. A missing name is reported by the EXPECT_GE.
    frmCategories& Choose(const QString& category) {
        const int index = m_dialog->cboCategories->findText(category);
        EXPECT_GE(index, 0) << category.toStdString();
        m_dialog->cboCategories->setListIndex(index);
        return *m_dialog;
    }
};

// ---------------------------------------------------------------------------
// Forms

TEST_F(CategoriesDialog, FormShowsItsCaptionsLayoutAndTabOrderWithTheFocusOnClose) {
    frmCategories& d = Open();
    EXPECT_EQ(d.windowTitle(), "Configure Categories");
    // Width and Height are compared in the same units as the four numbers of each ExpectPlaced
    // row.
    EXPECT_EQ(Width(&d), 6705);
    EXPECT_EQ(Height(&d), 4380);
    ExpectPlaced({
        {d.Label1, "Instructions - configure the Categories and Sub-Categories items can be in.",
         90, 90, 6615, 465},
        {d.Label2, "Categories:", 60, 600, 915, 255},
        {d.cboCategories, "", 60, 900, 2865, 315},
        {d.cmdCatAdd, "&Add", 3090, 900, 1095, 375},
        {d.cmdCatEdit, "&Edit", 4260, 900, 1095, 375},
        {d.cmdCatRemove, "&Remove", 5520, 900, 1095, 375},
        {d.Label3, "Sub-Categories:", 60, 1350, 4455, 555},
        {d.lstItems, "", 30, 1590, 3465, 1815},
        {d.cmdAdd, "&Add Sub-Category", 3600, 1590, 1815, 375},
        {d.cmdEdit, "&Edit Sub-Category", 3600, 2070, 1815, 375},
        {d.cmdRemove, "&Remove Sub-Category", 3600, 2820, 1815, 375},
        {d.cmdCancel, "&Close", 5520, 3900, 1095, 375},
    });
    // The dialog opens with the focus on Close, which is also where the tab walk below starts.
    EXPECT_EQ(QApplication::focusWidget(), d.cmdCancel);
    // Ten steps from Close come back to Close, so the cycle holds nine widgets. Remove is reached
    // before Edit at both levels, which is not their order on screen.
    EXPECT_EQ(
        TabOrder(d.cmdCancel, 10),
        QStringList({"cmdCancel", "lstItems", "cmdAdd", "cmdRemove", "cmdEdit", "cboCategories",
                     "cmdCatAdd", "cmdCatRemove", "cmdCatEdit", "cmdCancel"}));
    // Esc is Close.
    QTest::keyClick(d.lstItems, Qt::Key_Escape);
    // Escape on the list, not on the button, still closes the dialog.
    EXPECT_FALSE(d.isVisible());
}

TEST_F(CategoriesDialog, NameDialogsShowTheirCaptionsTextsLayoutAndTabOrder) {
    const struct {
        QString windowClass;
        QString caption;
        QString instructions;
        int width, height, instructionLeft, instructionTop, labelLeft, labelTop, boxLeft, boxTop,
            okLeft, cancelLeft, buttonsTop;
    } cases[] = {
        {"frmAddCategory", "Category Details",
         "Instructions - enter the Category name and then click OK.", 5925, 1440, 120, 120, 150,
         510, 1200, 480, 3390, 4620, 930},
        {"frmAddSubCategory", "Sub-Category Details",
         "Instructions - enter the Sub-Category name and then click OK.", 5895, 1395, 90, 90, 120,
         480, 1170, 450, 3360, 4590, 900},
    };
    // Each handler only runs when its name dialog is shown, here by the two clicks below:
    // cmdCatAdd opens frmAddCategory and cmdAdd opens frmAddSubCategory.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowClass.toStdString());
        Modals().OnShow(c.windowClass, [&](QDialog* dialog) {
            auto& d = static_cast<ConfigNameDialog&>(*dialog);
            EXPECT_EQ(d.windowTitle(), c.caption);
            EXPECT_EQ(Width(&d), c.width);
            EXPECT_EQ(Height(&d), c.height);
            EXPECT_EQ(d.lblInstructions->text(), c.instructions);
            EXPECT_EQ(Left(d.lblInstructions), c.instructionLeft);
            EXPECT_EQ(Top(d.lblInstructions), c.instructionTop);
            EXPECT_EQ(d.lblName->text(), "Name:");
            EXPECT_EQ(Left(d.lblName), c.labelLeft);
            EXPECT_EQ(Top(d.lblName), c.labelTop);
            EXPECT_EQ(Left(d.txtName), c.boxLeft);
            EXPECT_EQ(Top(d.txtName), c.boxTop);
            EXPECT_EQ(Left(d.cmdOk), c.okLeft);
            EXPECT_EQ(Left(d.cmdCancel), c.cancelLeft);
            EXPECT_EQ(Top(d.cmdOk), c.buttonsTop);
            EXPECT_EQ(Top(d.cmdCancel), c.buttonsTop);
            EXPECT_EQ(d.cmdOk->text(), "OK");
            EXPECT_EQ(d.cmdCancel->text(), "&Cancel");
            EXPECT_EQ(d.txtName->text(), "");
            EXPECT_EQ(TabOrder(d.txtName, 4),
                      QStringList({"txtName", "cmdOk", "cmdCancel", "txtName"}));
            // Escape cancels the dialog, so neither opening may store anything, which the table
            // check below confirms.
            QTest::keyClick(d.txtName, Qt::Key_Escape); // Esc is Cancel
        });
    }
    // A chosen category is needed: without one, cmdAdd shows its guard instead of opening the
    // sub-category dialog.
    AddCategory("Tools");
    frmCategories& d = Open();
    d.cmdCatAdd->click();
    d.cmdAdd->click();
    // After both cancellations only the "N/A" rows and Tools remain, with no "None" added for any
    // category.
    EXPECT_EQ(Tables(), std::make_pair(Rows("SELECT 1, 'N/A' UNION ALL SELECT 2, 'Tools'"),
                                       Rows("SELECT 1, 'N/A', 1")));
}

TEST_F(CategoriesDialog, F1OpensTopic8InTheDialogAndTopic1InTheNameDialogs) {
    // Each name dialog takes F1 and is then cancelled, so the only effect of opening it is its
    // help request.
    for (const char* windowClass : {"frmAddCategory", "frmAddSubCategory"})
        Modals().OnShow(windowClass, [](QDialog* dialog) {
            QTest::keyClick(dialog, Qt::Key_F1);
            static_cast<ConfigNameDialog*>(dialog)->cmdCancel->click();
        });
    AddCategory("Tools");
    frmCategories& d = Open();
    QTest::keyClick(d.lstItems, Qt::Key_F1);
    d.cmdCatAdd->click();
    d.cmdAdd->click();
    const auto help = [](const char* topic) {
        return ShellRequest{ShellRequest::Kind::Help, HelpFile(), topic};
    };
    // The requests come in the order of the key presses: topic 8 from the main dialog, then topic
    // 1 once for each name dialog.
    EXPECT_EQ(ShellRequests().Requests(), QList<ShellRequest>({help("8"), help("1"), help("1")}));
}

// ---------------------------------------------------------------------------
// Lists and selection

TEST_F(CategoriesDialog, OpensOnTheFirstCategoryByNameAndNeverListsTheNoneRows) {
    const qint64 tools = AddCategory("Tools");
    const qint64 paint = AddCategory("Paint");
    AddSubCategory("Saws", tools);
    AddSubCategory("Hammers", tools);
    AddSubCategory("Gloss", paint);
    // Made by the item import: it belongs to the "none" category.
    AddSubCategory("Imported", 1);
    // The "none" sub-category is never listed, whichever category holds it.
    DbConnection().Execute("UPDATE subcategory SET categoryid = ? WHERE id = 1", {paint});

    frmCategories& d = Open();
    // Categories are listed by name, so Paint (added second) comes before Tools.
    EXPECT_EQ(Entries(*d.cboCategories), QStringList({"Paint", "Tools"}));
    EXPECT_EQ(d.cboCategories->Text(), "Paint");
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Gloss"}));
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Gloss");

    Choose("Tools");
    // Hammers comes first although Saws was added first, and it is the one selected.
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Hammers", "Saws"}));
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Hammers");

    // Opening again starts at the first category by name.
    Open();
    // Reopening after choosing Tools starts at Paint again.
    EXPECT_EQ(m_dialog->cboCategories->Text(), "Paint");
}

// The two handlers are used in the order they are registered: the first click adds Fasteners, the
// second is cancelled.
TEST_F(CategoriesDialog, ANewCategoryIsChosenWithItsNoneSubCategory) {
    AddCategory("Tools");
    Modals().OnShow("frmAddCategory", [](QDialog* dialog) {
        // A record id of -1 is what marks the dialog as adding, not editing.
        EXPECT_EQ(static_cast<frmAddCategory&>(*dialog).RecordId(), -1);
        Answer<frmAddCategory>("Fasteners")(dialog);
    });
    Modals().OnShow("frmAddCategory", CancelIt<frmAddCategory>());
    frmCategories& d = Open();

    d.cmdCatAdd->click();
    EXPECT_EQ(Entries(*d.cboCategories), QStringList({"Fasteners", "Tools"}));
    EXPECT_EQ(d.cboCategories->Text(), "Fasteners");
    // A new category is stored with a sub-category named "None", which is listed and selected at
    // once.
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"None"}));
    EXPECT_EQ(SelectedEntry(*d.lstItems), "None");
    const qint64 fasteners = Scalar("SELECT id FROM category WHERE name = 'Fasteners'").toLong();
    EXPECT_EQ(Rows("SELECT name FROM category WHERE id = ?", {fasteners}),
              QList<QStringList>({{"Fasteners"}}));
    EXPECT_EQ(Rows("SELECT name FROM subcategory WHERE categoryid = ?", {fasteners}),
              QList<QStringList>({{"None"}}));

    // Cancelling chooses the first category by name, not the one chosen before.
    Choose("Tools");
    d.cmdCatAdd->click();
    EXPECT_EQ(d.cboCategories->Text(), "Fasteners");
    // N/A, Tools and Fasteners: the cancelled add stored nothing.
    EXPECT_EQ(Categories().size(), 3);
}

// The trigger makes every sub-category insert fail, so the new category's "None" cannot be stored
// and the category must not be kept without it.
TEST_F(CategoriesDialog, ACategoryWhoseNoneCannotBeStoredIsNotStoredEither) {
    AddCategory("Tools");
    DbConnection().Execute("CREATE TRIGGER refuse_sub BEFORE INSERT ON subcategory "
                           "BEGIN SELECT RAISE(ABORT, 'sub-categories are locked'); END");
    const auto before = Tables();
    Modals().OnShow("frmAddCategory", [&](QDialog* dialog) {
        auto& c = static_cast<frmAddCategory&>(*dialog);
        MsgBoxScript msgs;
        msgs.AnswerAllWith(vbOK);
        Type(c.txtName, "Fasteners");
        c.cmdOk->click();
        // A single critical box reports the failure, and the name dialog stays open until it is
        // cancelled.
        ASSERT_EQ(msgs.Log().size(), 1);
        EXPECT_EQ(msgs.Log()[0].icon, vbCritical);
        EXPECT_TRUE(msgs.Log()[0].prompt.startsWith(kChangeFailed));
        EXPECT_TRUE(msgs.Log()[0].prompt.contains("sub-categories are locked"));
        EXPECT_TRUE(c.isVisible());
        c.cmdCancel->click();
    });
    frmCategories& d = Open();
    d.cmdCatAdd->click();
    // The tables match the state from before, the combo box still holds only Tools, and no
    // transaction is left open.
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(Entries(*d.cboCategories), QStringList({"Tools"}));
    EXPECT_FALSE(DbConnection().InTransaction());
}

// Editing passes the category's id and current name into the dialog. After the rename, sorting by
// name moves it to the end, where it stays chosen.
TEST_F(CategoriesDialog, RenamingACategoryKeepsItChosenAtItsNewPlace) {
    const qint64 apples = AddCategory("Apples");
    AddCategory("Mangoes");
    AddSubCategory("Green", apples);
    Modals().OnShow("frmAddCategory", [&](QDialog* dialog) {
        auto& c = static_cast<frmAddCategory&>(*dialog);
        EXPECT_EQ(c.RecordId(), apples);
        EXPECT_EQ(c.txtName->text(), "Apples");
        Type(c.txtName, "Zucchini");
        c.cmdOk->click();
    });
    frmCategories& d = Open();
    d.cmdCatEdit->click();
    EXPECT_EQ(Entries(*d.cboCategories), QStringList({"Mangoes", "Zucchini"}));
    EXPECT_EQ(d.cboCategories->Text(), "Zucchini");
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Green"}));
    // Only the name changed, and no "None" was added.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM subcategory WHERE categoryid = ?", {apples}).toLong(),
              1);
}

// Two scripted sub-category dialogs in order: the first adds Zed, the second renames Middle to
// Beta.
TEST_F(CategoriesDialog, SubCategoryChangesRebuildTheListWithItsFirstEntrySelected) {
    AddCategory("Apples");
    const qint64 tools = AddCategory("Tools");
    const qint64 middle = AddSubCategory("Middle", tools);
    AddSubCategory("Alpha", tools);
    Modals().OnShow("frmAddSubCategory", [&](QDialog* dialog) {
        auto& s = static_cast<frmAddSubCategory&>(*dialog);
        EXPECT_EQ(s.RecordId(), -1);
        // The dialog receives the chosen category's id, so the new or edited sub-category lands
        // there.
        EXPECT_EQ(s.CategoryId(), tools);
        Answer<frmAddSubCategory>("Zed")(dialog);
    });
    Modals().OnShow("frmAddSubCategory", [&](QDialog* dialog) {
        auto& s = static_cast<frmAddSubCategory&>(*dialog);
        EXPECT_EQ(s.RecordId(), middle);
        EXPECT_EQ(s.CategoryId(), tools);
        EXPECT_EQ(s.txtName->text(), "Middle");
        Type(s.txtName, "Beta");
        s.cmdOk->click();
    });
    frmCategories& d = Open();
    Choose("Tools");

    d.cmdAdd->click();
    EXPECT_EQ(d.cboCategories->Text(), "Tools");
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Alpha", "Middle", "Zed"}));
    // After a change the rebuilt list selects its first entry, Alpha, not the one just added.
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Alpha");
    EXPECT_EQ(Scalar("SELECT categoryid FROM subcategory WHERE name = 'Zed'").toLong(), tools);

    // A double-click edits, as "&Edit Sub-Category" does; it stays in its category.
    d.lstItems->setCurrentRow(1);
    // Row 1 is Middle (Alpha, Middle, Zed), so the double-click opens the second handler on it.
    emit d.lstItems->itemDoubleClicked(d.lstItems->item(1));
    EXPECT_EQ(d.cboCategories->Text(), "Tools");
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Alpha", "Beta", "Zed"}));
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Alpha");
    EXPECT_EQ(Scalar("SELECT categoryid FROM subcategory WHERE id = ?", {middle}).toLong(), tools);

    // Row 2 is now Zed, the one removed after the Yes answer.
    d.lstItems->setCurrentRow(2);
    Msgs().Expect("Are you sure you want to delete this Sub-Category?", vbYes);
    d.cmdRemove->click();
    EXPECT_EQ(d.cboCategories->Text(), "Tools");
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Alpha", "Beta"}));
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Alpha");
}

// ---------------------------------------------------------------------------
// Guards, refusals and the delete question

TEST_F(CategoriesDialog, WithOnlyTheNoneCategoryEachButtonShowsItsGuard) {
    // A member pointer into TwoLevelConfigDialog, where these buttons are declared (or in a base
    // of it), lets one table drive all five of frmCategories' buttons.
    const struct {
        QPushButton* TwoLevelConfigDialog::*button;
        QString prompt;
    } cases[] = {
        {&frmCategories::cmdCatEdit,
         "No Category has been selected to edit. Please select a Category and try again."},
        {&frmCategories::cmdCatRemove, "Please select a Category to remove."},
        {&frmCategories::cmdAdd, "No Category has been selected to add the Sub-Category to. "
                                 "Please select a Category to continue."},
        {&frmCategories::cmdEdit, "No Sub-Category has been selected to edit. Please select a "
                                  "Sub-Category and try again."},
        {&frmCategories::cmdRemove, "Please select a Sub-Category to remove."},
    };
    // Only the hidden "N/A" category holds a sub-category, so both lists are empty and each button
    // meets its guard.
    AddSubCategory("Imported", 1);
    frmCategories& d = Open();
    EXPECT_EQ(Entries(*d.cboCategories), QStringList());
    EXPECT_EQ(Entries(*d.lstItems), QStringList());
    const auto before = Tables();
    for (const auto& c : cases)
        ExpectGuard(d.*c.button, c.prompt);
    EXPECT_EQ(Tables(), before);
}

// Adding Tools through the dialog gives it a "None", and an item is then put in that "None".
TEST_F(CategoriesDialog, ACategoryIsRefusedWhileItHoldsSubCategoriesEvenItsNone) {
    Modals().OnShow("frmAddCategory", Answer<frmAddCategory>("Tools"));
    frmCategories& d = Open();
    d.cmdCatAdd->click();
    const qint64 tools = Scalar("SELECT id FROM category WHERE name = 'Tools'").toLong();
    const qint64 none = Scalar("SELECT id FROM subcategory WHERE categoryid = ?", {tools}).toLong();
    AddItemIn(none);
    {
        MsgBoxScript msgs;
        msgs.Expect(kCategoryInUse, vbOK);
        // Tools is refused because it holds its "None", even though the user never sees it listed.
        d.cmdCatRemove->click();
        ExpectOneBox(msgs, kCategoryInUse, vbCritical);
    }
    {
        MsgBoxScript msgs;
        msgs.Expect(kSubCategoryInUse, vbOK);
        // The "None" is refused in turn because the item uses it.
        d.cmdRemove->click();
        ExpectOneBox(msgs, kSubCategoryInUse, vbCritical);
    }
    // "None" goes once no item uses it, and then its category.
    DbConnection().Execute("DELETE FROM item");
    // Both questions are queued first; the first click asks about the sub-category and the second
    // about the category.
    Msgs().Expect("Are you sure you want to delete this Sub-Category?", vbYes);
    Msgs().Expect("Are you sure you want to delete this Category?", vbYes);
    d.cmdRemove->click();
    EXPECT_EQ(Entries(*d.lstItems), QStringList());
    d.cmdCatRemove->click();
    EXPECT_EQ(Entries(*d.cboCategories), QStringList());
    // Only the "N/A" rows are left: the new category and its "None" are both gone.
    EXPECT_EQ(Tables(), std::make_pair(Rows("SELECT 1, 'N/A'"), Rows("SELECT 1, 'N/A', 1")));
}

TEST_F(CategoriesDialog, OnlyYesDeletesAtEitherLevel) {
    const struct {
        int answer;
        bool deleted;
    } answers[] = {{vbNo, false}, {vbCancel, false}, {vbYes, true}};
    AddCategory("Apples");
    const qint64 yard = AddCategory("Yard");
    AddSubCategory("Alpha", yard);
    AddSubCategory("Beta", yard);
    AddCategory("Zinc");
    frmCategories& d = Open();
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        Choose("Yard");
        // Row 1 is Beta, since Alpha sorts before it.
        d.lstItems->setCurrentRow(1);
        MsgBoxScript msgs;
        msgs.Expect("Are you sure you want to delete this Sub-Category?", a.answer);
        d.cmdRemove->click();
        ExpectOneBox(msgs, "Are you sure you want to delete this Sub-Category?", vbQuestion,
                     vbYesNoCancel);
        // Yes is the default button, so pressing Enter would delete.
        EXPECT_EQ(msgs.Log()[0].defaultAnswer, vbYes);
        EXPECT_EQ(Entries(*d.lstItems).contains("Beta"), !a.deleted);
        EXPECT_EQ(d.cboCategories->Text(), "Yard");
    }
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        Choose("Zinc");
        MsgBoxScript msgs;
        msgs.Expect("Are you sure you want to delete this Category?", a.answer);
        d.cmdCatRemove->click();
        ExpectOneBox(msgs, "Are you sure you want to delete this Category?", vbQuestion,
                     vbYesNoCancel);
        EXPECT_EQ(Entries(*d.cboCategories).contains("Zinc"), !a.deleted);
        // After a removal the first category by name is chosen.
        EXPECT_EQ(d.cboCategories->Text(), a.deleted ? "Apples" : "Zinc");
    }
    // Zinc and Beta were the only rows deleted, each by its Yes.
    EXPECT_EQ(Rows("SELECT name FROM category ORDER BY id"),
              QList<QStringList>({{"N/A"}, {"Apples"}, {"Yard"}}));
    EXPECT_EQ(Rows("SELECT name FROM subcategory ORDER BY id"),
              QList<QStringList>({{"N/A"}, {"Alpha"}}));
}

// ---------------------------------------------------------------------------
// Name dialogs

TEST_F(CategoriesDialog, AnEmptyNameIsRefusedButBlanksAndQuotesAreStoredAsTyped) {
    const qint64 tools = AddCategory("Tools");
    Modals().OnShow("frmAddCategory", [&](QDialog* dialog) {
        auto& c = static_cast<frmAddCategory&>(*dialog);
        MsgBoxScript msgs;
        msgs.Expect("Please enter a Category name to continue.", vbOK);
        c.cmdCancel->setFocus();
        // Focus starts on Cancel so the test can see that the empty-name refusal moves it back to
        // the name box.
        c.cmdOk->click();
        EXPECT_TRUE(c.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), c.txtName);
        ExpectOneBox(msgs, "Please enter a Category name to continue.", vbCritical);
        // Three spaces count as a name: they are not trimmed to nothing and refused.
        Type(c.txtName, "   ");
        c.cmdOk->click();
    });
    Modals().OnShow("frmAddSubCategory", [&](QDialog* dialog) {
        auto& s = static_cast<frmAddSubCategory&>(*dialog);
        MsgBoxScript msgs;
        msgs.Expect("Please enter a Sub-Category name to continue.", vbOK);
        s.cmdOk->click();
        EXPECT_TRUE(s.isVisible());
        ExpectOneBox(msgs, "Please enter a Sub-Category name to continue.", vbCritical);
        Type(s.txtName, "Bob's \"best\" saws");
        s.cmdOk->click();
    });
    // The third dialog renames Tools, and the fourth reopens it to check that the stored name
    // reads back unchanged.
    Modals().OnShow("frmAddCategory", Answer<frmAddCategory>("O'Neil's"));
    Modals().OnShow("frmAddCategory", [&](QDialog* dialog) {
        auto& c = static_cast<frmAddCategory&>(*dialog);
        EXPECT_EQ(c.txtName->text(), "O'Neil's"); // read back unchanged
        c.cmdCancel->click();
    });
    frmCategories& d = Open();
    // Uses the first handler: refused once while empty, then stored as three spaces and chosen.
    d.cmdCatAdd->click();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM category WHERE name = '   '").toLong(), 1);
    EXPECT_EQ(d.cboCategories->Text(), "   ");
    Choose("Tools");
    // Tools was seeded straight through SQL, so it has no "None", and only the typed name is
    // listed.
    d.cmdAdd->click();
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Bob's \"best\" saws"}));
    d.cmdCatEdit->click();
    EXPECT_EQ(d.cboCategories->Text(), "O'Neil's");
    d.cmdCatEdit->click();
    // Quotes are stored exactly as typed, not doubled or escaped.
    EXPECT_EQ(Scalar("SELECT name FROM category WHERE id = ?", {tools}).toString(), "O'Neil's");
}

} // namespace
