// The two two-level configuration dialogs (categories with sub-categories,
// warehouses with locations) and their name dialogs, one typed test over both
// kinds: the forms, the lists and their selection after each change, the
// guards, refusals and the delete question, names stored as typed, and
// database failures. What only one kind does (a new category's "None", the
// default warehouse) is tested on that kind alone at the end.

#include "AppFixture.h"
#include "ConfigDialogTestHelpers.h"

#include "catalogue/frmAddCategory.h"
#include "catalogue/frmAddLocation.h"
#include "catalogue/frmAddSubCategory.h"
#include "catalogue/frmAddWarehouse.h"
#include "catalogue/frmCategories.h"
#include "catalogue/frmLocations.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace {

// A name dialog's form: where its controls lie and what they say.
struct NameDialogForm {
    // windowClass is the key Modals().OnShow matches to catch this dialog when it is shown;
    // caption and instructions are compared exactly with the title bar and the instruction label.
    QString windowClass;
    QString caption;
    QString instructions;
    // The positional aggregate initialisers in Texts() fill these ints in declaration order, so
    // reordering them silently swaps the expected values. OK and Cancel share one expected top,
    // hence the single buttonsTop, and only the left and top edges of the label, box and buttons
    // are checked.
    int width, height, instructionLeft, instructionTop, labelLeft, labelTop, boxLeft, boxTop,
        okLeft, cancelLeft, buttonsTop;
};

// The texts, tables and forms of one two-level kind.
struct KindTexts {
    // Table and column names are spliced into SQL with QString::arg by the fixture helpers:
    // childLink is the child-table column naming its parent, and itemLink is the item column
    // naming a child.
    QString parentTable, childTable, childLink, itemLink;
    // Row 1 of each table comes with the database file.
    QString defaultParent, defaultChild;
    // Whether the default parent is listed (the default warehouse is, the
    // "none" category is not); the default child never is.
    bool listsDefaultParent;
    // What a parent added in the dialog holds at once.
    QStringList newParentChildren;
    // Prompts the dialog must show: the in-use refusals, the guards for buttons pressed with
    // nothing chosen, the delete questions and the empty-name refusals; the tests compare them
    // with the message box text character for character.
    QString parentInUse, childInUse;
    QString editParentGuard, removeParentGuard, addChildGuard, editChildGuard, removeChildGuard;
    QString deleteParent, deleteChild, emptyParentName, emptyChildName;
    // Help topics expected, in this order, in the shell requests made when F1 is pressed in the
    // main dialog and in each name dialog.
    QString dialogTopic, parentNameTopic, childNameTopic;
    QString title;
    int width, height;
    // firstFocus is the object name focused right after Open; tabOrder is the ten names met
    // walking Tab from there, ending on the first again to prove the cycle closes.
    QString firstFocus;
    QStringList tabOrder;
    NameDialogForm parentForm, childForm;
};

// Adapts frmCategories and its two name dialogs to the shape TwoLevelDialog expects, so each typed
// test runs unchanged over both kinds.
struct Categories {
    using Dialog = frmCategories;
    using ParentDialog = frmAddCategory;
    using ChildDialog = frmAddSubCategory;
    // The parent combo box has a different member name in each dialog, so each kind supplies its
    // own accessor.
    static VbComboBox* Parents(Dialog& d) { return d.cboCategories; }
    // The category a shown sub-category dialog puts a new sub-category in.
    static qint64 ChildParent(QDialog* child) {
        // The static_cast is valid only because this is called from an OnShow handler registered
        // for the child window class.
        return static_cast<frmAddSubCategory&>(*child).CategoryId();
    }
    // Each entry names a control with the caption and placement ExpectPlaced must find exactly;
    // Label2 is here because its caption fits its design box.
    static QList<Placed> Form(Dialog& d) {
        return {
            {d.Label1,
             "Instructions - configure the Categories and Sub-Categories items can be in.", 90, 90,
             6615, 465},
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
        };
    }
    // No category label needs widening, so the fitted-caption loop in the form test runs zero
    // times for this kind.
    static QList<Placed> FittedCaptions(Dialog&) { return {}; }
    // A function-local static is built once on first use and returned by reference, so the
    // references tests keep into it (such as c in the name-dialog test) stay valid for the whole
    // run.
    static const KindTexts& Texts() {
        static const KindTexts texts{
            .parentTable = "category",
            .childTable = "subcategory",
            .childLink = "categoryid",
            .itemLink = "SubCategoryID",
            .defaultParent = "N/A",
            .defaultChild = "N/A",
            .listsDefaultParent = false,
            .newParentChildren = {"None"},
            .parentInUse = "This Category is in use by one or more Sub-Categories and so cannot "
                           "be deleted.",
            .childInUse = "This Sub-Category is in use by one or more items and so cannot be "
                          "deleted. To delete this Sub-Category first remove the items and then "
                          "try again.",
            .editParentGuard =
                "No Category has been selected to edit. Please select a Category and try again.",
            .removeParentGuard = "Please select a Category to remove.",
            .addChildGuard = "No Category has been selected to add the Sub-Category to. Please "
                             "select a Category to continue.",
            .editChildGuard = "No Sub-Category has been selected to edit. Please select a "
                              "Sub-Category and try again.",
            .removeChildGuard = "Please select a Sub-Category to remove.",
            .deleteParent = "Are you sure you want to delete this Category?",
            .deleteChild = "Are you sure you want to delete this Sub-Category?",
            .emptyParentName = "Please enter a Category name to continue.",
            .emptyChildName = "Please enter a Sub-Category name to continue.",
            .dialogTopic = "8",
            .parentNameTopic = "1",
            .childNameTopic = "1",
            .title = "Configure Categories",
            .width = 6705,
            .height = 4380,
            .firstFocus = "cmdCancel",
            .tabOrder = {"cmdCancel", "lstItems", "cmdAdd", "cmdRemove", "cmdEdit", "cboCategories",
                         "cmdCatAdd", "cmdCatRemove", "cmdCatEdit", "cmdCancel"},
            .parentForm = {"frmAddCategory", "Category Details",
                           "Instructions - enter the Category name and then click OK.", 5925, 1440,
                           120, 120, 150, 510, 1200, 480, 3390, 4620, 930},
            .childForm = {"frmAddSubCategory", "Sub-Category Details",
                          "Instructions - enter the Sub-Category name and then click OK.", 5895,
                          1395, 90, 90, 120, 480, 1170, 450, 3360, 4590, 900},
        };
        return texts;
    }
};

// Adapts frmLocations and the warehouse and location name dialogs in the same way as Categories.
struct Locations {
    using Dialog = frmLocations;
    using ParentDialog = frmAddWarehouse;
    using ChildDialog = frmAddLocation;
    static VbComboBox* Parents(Dialog& d) { return d.cboWarehouses; }
    // The warehouse a shown location dialog puts a new location in.
    static qint64 ChildParent(QDialog* child) {
        return static_cast<frmAddLocation&>(*child).WarehouseId();
    }
    static QList<Placed> Form(Dialog& d) {
        return {
            {d.Label1,
             "Instructions - configuring Item Locations helps you to organize your inventory so "
             "it can easily be found. ",
             90, 90, 6795, 465},
            {d.cboWarehouses, "", 90, 930, 2865, 315},
            {d.cmdCatAdd, "&Add", 3090, 930, 1095, 375},
            {d.cmdCatEdit, "&Edit", 4260, 930, 1095, 375},
            {d.cmdCatRemove, "&Remove", 5520, 930, 1095, 375},
            {d.Label3, "Item Bins/Locations:", 90, 1440, 4455, 555},
            {d.lstItems, "", 60, 1680, 3465, 1815},
            {d.cmdAdd, "&Add Location", 3630, 1680, 1455, 375},
            {d.cmdEdit, "&Edit Location", 3630, 2160, 1455, 375},
            {d.cmdRemove, "&Remove Location", 3630, 2910, 1455, 375},
            {d.cmdCancel, "&Close", 5790, 4050, 1095, 375},
        };
    }
    // Labels whose caption is wider than their design box in the program's
    // font: they grow to the right to show it whole.
    static QList<Placed> FittedCaptions(Dialog& d) {
        // Label2 is left out of Form because its width cannot be exact here; the form test checks
        // only that it is at least this wide and shows the whole caption.
        return {{d.Label2, "Warehouses:", 90, 630, 915, 255}};
    }
    static const KindTexts& Texts() {
        // Unlike categories, a new warehouse gets no child, so newParentChildren is empty, and the
        // default warehouse is listed with the others.
        static const KindTexts texts{
            .parentTable = "warehouse",
            .childTable = "location",
            .childLink = "warehouseid",
            .itemLink = "LocationID",
            .defaultParent = "Main Warehouse",
            .defaultChild = "N/A",
            .listsDefaultParent = true,
            .newParentChildren = {},
            .parentInUse = "This Warehouse is in use by one or more locations and so cannot be "
                           "deleted. To delete this Warehouse first remove the locations and then "
                           "try again.",
            .childInUse = "This Location is in use by one or more items and so cannot be "
                          "deleted. To delete this Location first remove the items and then try "
                          "again.",
            .editParentGuard =
                "No Warehouse has been selected to edit. Please select a Warehouse and try again.",
            .removeParentGuard = "Please select a Warehouse to remove.",
            .addChildGuard = "No Warehouse has been selected to add the Location to. Please "
                             "select a Warehouse to continue.",
            .editChildGuard =
                "No Location has been selected to edit. Please select a Location and try again.",
            .removeChildGuard = "Please select a Location to remove.",
            .deleteParent = "Are you sure you want to delete this Warehouse?",
            .deleteChild = "Are you sure you want to delete this Location?",
            .emptyParentName = "Please enter a Warehouse name to continue.",
            .emptyChildName = "Please enter a Location name to continue.",
            .dialogTopic = "18",
            .parentNameTopic = "18",
            .childNameTopic = "18",
            .title = "Configure Item Locations",
            .width = 6975,
            .height = 4680,
            .firstFocus = "lstItems",
            .tabOrder = {"lstItems", "cmdAdd", "cmdEdit", "cmdRemove", "cmdCancel", "cmdCatEdit",
                         "cmdCatRemove", "cmdCatAdd", "cboWarehouses", "lstItems"},
            .parentForm = {"frmAddWarehouse", "Warehouse Details",
                           "Instructions - enter the Warehouse name and then click OK.", 5925, 1440,
                           90, 90, 150, 480, 1200, 450, 3390, 4620, 900},
            .childForm = {"frmAddLocation", "Location Details",
                          "Instructions - enter the Location name and then click OK.", 5985, 1395,
                          90, 90, 120, 480, 1170, 450, 3360, 4590, 900},
        };
        return texts;
    }
};

// Typed fixture shared by both kinds. Base-class members such as Insert, Rows, Scalar, Open and
// m_dialog are reached through this-> because the base depends on the template parameter.
template <class Kind> class TwoLevelDialog : public ConfigDialogFixture<typename Kind::Dialog> {
protected:
    using Dialog = typename Kind::Dialog;
    using ParentDialog = typename Kind::ParentDialog;
    using ChildDialog = typename Kind::ChildDialog;
    using Base = ConfigDialogFixture<Dialog>;

    static const KindTexts& K() { return Kind::Texts(); }

    // Returns the id Insert reports, which the tests then use as the parent link for children. The
    // name is bound as a parameter, so quotes in it need no escaping.
    qint64 AddParent(const QString& name) {
        return this->Insert(QString("INSERT INTO %1 (name) VALUES (?)").arg(K().parentTable),
                            {name});
    }
    qint64 AddChild(const QString& name, qint64 parent) {
        return this->Insert(
            QString("INSERT INTO %1 (name, %2) VALUES (?, ?)").arg(K().childTable, K().childLink),
            {name, parent});
    }
    // The item's number and name are fixed; its only purpose is to make the child, and through it
    // the child's parent, count as in use.
    void AddItemIn(qint64 child) {
        this->Insert(QString("INSERT INTO item (Number, Name, %1) VALUES ('1', 'Hammer', ?)")
                         .arg(K().itemLink),
                     {child});
    }
    // Ordered by id and including row 1, so snapshots compare the same way every time.
    QList<QStringList> ParentRows() {
        return this->Rows(QString("SELECT id, name FROM %1 ORDER BY id").arg(K().parentTable));
    }
    QList<QStringList> ChildRows() {
        return this->Rows(
            QString("SELECT id, name, %1 FROM %2 ORDER BY id").arg(K().childLink, K().childTable));
    }
    // A snapshot of both tables. Tests compare one taken before with one taken after to prove an
    // action wrote nothing.
    auto Tables() { return std::make_pair(ParentRows(), ChildRows()); }
    QList<QStringList> Names(const QString& table) {
        return this->Rows(QString("SELECT name FROM %1 ORDER BY id").arg(table));
    }
    QString ParentName(qint64 id) {
        return this->Scalar(QString("SELECT name FROM %1 WHERE id = ?").arg(K().parentTable), {id})
            .toString();
    }
    // The id of the parent named `name` (the last one so named).
    qint64 ParentId(const QString& name) {
        return this
            ->Scalar(QString("SELECT MAX(id) FROM %1 WHERE name = ?").arg(K().parentTable), {name})
            .toLong();
    }
    // Returns the stored parent link of a child, so tests can prove an add or edit kept the right
    // parent.
    qint64 ParentOf(qint64 child) {
        return this
            ->Scalar(QString("SELECT %1 FROM %2 WHERE id = ?").arg(K().childLink, K().childTable),
                     {child})
            .toLong();
    }
    // The parents listed, given the ones the test added: the default parent
    // joins them, in its place by name, where the kind lists it.
    static QStringList Listed(QStringList added) {
        // Example: Listed({"Mangoes", "Zucchini"}) is {"Main Warehouse", "Mangoes", "Zucchini"}
        // for locations and stays unchanged for categories. QStringList::sort is case-sensitive,
        // so the expected order matches a plain string comparison.
        if (K().listsDefaultParent)
            added << K().defaultParent;
        added.sort();
        return added;
    }

    // Dereferences the dialog pointer, so it is valid only after Open.
    VbComboBox& Parents() { return *Kind::Parents(*this->m_dialog); }
    // Selects a parent by its shown text. A missing name fails the test without stopping it, and
    // the index -1 is still passed on. The dialog is returned so calls can be chained.
    Dialog& Choose(const QString& parent) {
        const int index = Parents().findText(parent);
        EXPECT_GE(index, 0) << parent.toStdString();
        Parents().setListIndex(index);
        return *this->m_dialog;
    }
};

using Kinds = ::testing::Types<Categories, Locations>;

// Gives each typed instance a readable suffix in test names; any type other than Categories is
// named Locations.
class KindNames {
public:
    template <class T> static std::string GetName(int) {
        return std::is_same_v<T, Categories> ? "Categories" : "Locations";
    }
};

TYPED_TEST_SUITE(TwoLevelDialog, Kinds, KindNames);

// ---------------------------------------------------------------------------
// Forms

TYPED_TEST(TwoLevelDialog, FormShowsItsCaptionsLayoutAndTabOrderAndEscCloses) {
    // Checks the dialog's title, size, each control's caption and place, the widened labels, the
    // first focus, the Tab cycle, and that Esc hides the dialog.
    const KindTexts& k = this->K();
    auto& d = this->Open();
    EXPECT_EQ(d.windowTitle(), k.title);
    EXPECT_EQ(Width(&d), k.width);
    EXPECT_EQ(Height(&d), k.height);
    ExpectPlaced(TypeParam::Form(d));
    // For a fitted label only the width is a lower bound. The horizontalAdvance check proves the
    // caption actually fits inside the label's contents in the font in use.
    for (const Placed& c : TypeParam::FittedCaptions(d)) {
        SCOPED_TRACE(c.caption.toStdString());
        const auto& label = static_cast<const QLabel&>(*c.control);
        EXPECT_EQ(label.text(), c.caption);
        EXPECT_EQ(Left(&label), c.left);
        EXPECT_EQ(Top(&label), c.top);
        EXPECT_EQ(Height(&label), c.height);
        EXPECT_GE(Width(&label), c.width);
        EXPECT_LE(label.fontMetrics().horizontalAdvance(c.caption), label.contentsRect().width());
    }
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(NameOf(focus), k.firstFocus);
    // Ten steps give ten names, the first equal to the last, so a Tab cycle that does not close on
    // itself fails.
    EXPECT_EQ(TabOrder(focus, 10), k.tabOrder);
    // Esc is Close.
    QTest::keyClick(d.lstItems, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
}

TYPED_TEST(TwoLevelDialog, NameDialogsShowTheirCaptionsTextsLayoutAndTabOrder) {
    // Both name-dialog handlers are registered before anything is clicked. Each one checks its
    // form and then cancels with Esc, so the adds below write nothing.
    for (const NameDialogForm* form : {&this->K().parentForm, &this->K().childForm}) {
        const NameDialogForm& c = *form;
        this->Modals().OnShow(c.windowClass, [&c](QDialog* dialog) {
            SCOPED_TRACE(c.windowClass.toStdString());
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
            QTest::keyClick(d.txtName, Qt::Key_Escape); // Esc is Cancel
        });
    }
    // A parent is needed so one is chosen on opening and cmdAdd opens the child name dialog
    // instead of showing its guard.
    this->AddParent("Tools");
    const auto before = this->Tables();
    auto& d = this->Open();
    d.cmdCatAdd->click();
    d.cmdAdd->click();
    // The log holds the window classes of the dialogs shown, in order; the unchanged tables prove
    // Esc acted as Cancel in both.
    EXPECT_EQ(this->Modals().Log(),
              QStringList({this->K().parentForm.windowClass, this->K().childForm.windowClass}));
    EXPECT_EQ(this->Tables(), before);
}

TYPED_TEST(TwoLevelDialog, F1OpensTheKindsHelpTopicInTheDialogAndItsNameDialogs) {
    for (const QString& windowClass :
         {this->K().parentForm.windowClass, this->K().childForm.windowClass})
        this->Modals().OnShow(windowClass, [](QDialog* dialog) {
            // F1 is pressed first, then Cancel is clicked, so every request recorded comes from F1
            // and no row is written.
            QTest::keyClick(dialog, Qt::Key_F1);
            static_cast<ConfigNameDialog*>(dialog)->cmdCancel->click();
        });
    this->AddParent("Tools");
    auto& d = this->Open();
    QTest::keyClick(d.lstItems, Qt::Key_F1);
    d.cmdCatAdd->click();
    d.cmdAdd->click();
    const auto help = [](const QString& topic) {
        return ShellRequest{ShellRequest::Kind::Help, HelpFile(), topic};
    };
    // Three requests in the order pressed: main dialog, parent name dialog, child name dialog. For
    // locations all three topics are the same.
    EXPECT_EQ(this->ShellRequests().Requests(),
              QList<ShellRequest>({help(this->K().dialogTopic), help(this->K().parentNameTopic),
                                   help(this->K().childNameTopic)}));
}

// ---------------------------------------------------------------------------
// Lists and selection

TYPED_TEST(TwoLevelDialog, OpensOnTheFirstParentByNameWithItsFirstChildAndNeverListsRowOne) {
    const qint64 annex = this->AddParent("Annex");
    this->AddParent("Yard");
    // "Shelf B" is added before "Shelf A", so the expected order proves the list is sorted by
    // name, not by id.
    this->AddChild("Shelf B", annex);
    this->AddChild("Shelf A", annex);
    // Under the default parent: listed with it where the kind lists that parent.
    this->AddChild("Bin 1", 1);
    // The default child is never listed, whichever parent holds it.
    DbConnection().Execute(
        QString("UPDATE %1 SET %2 = ? WHERE id = 1").arg(this->K().childTable, this->K().childLink),
        {annex});

    auto& d = this->Open();
    // For locations the expected list is Annex, Main Warehouse, Yard; for categories it is Annex,
    // Yard.
    EXPECT_EQ(Entries(this->Parents()), this->Listed({"Annex", "Yard"}));
    EXPECT_EQ(this->Parents().Text(), "Annex");
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Shelf A", "Shelf B"}));
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Shelf A");

    if (this->K().listsDefaultParent) {
        this->Choose(this->K().defaultParent);
        EXPECT_EQ(Entries(*d.lstItems), QStringList({"Bin 1"}));
        EXPECT_EQ(SelectedEntry(*d.lstItems), "Bin 1");
    }
    // A parent with no children gives an empty list and no selected entry.
    this->Choose("Yard");
    EXPECT_EQ(Entries(*d.lstItems), QStringList());
    EXPECT_EQ(d.lstItems->selectedItems().size(), 0);

    // Opening again starts at the first parent by name.
    this->Open();
    EXPECT_EQ(this->Parents().Text(), "Annex");
}

TYPED_TEST(TwoLevelDialog, AddingAParentChoosesItAndCancellingChoosesTheFirstByName) {
    using ParentDialog = typename TestFixture::ParentDialog;
    const QStringList& fresh = this->K().newParentChildren;
    this->AddParent("Annex");
    this->AddParent("Mid");
    // Two handlers for the same window class serve its successive shows in order: the first
    // answers "Zeta" on the first add, and the second cancels the next one.
    this->Modals().OnShow(this->K().parentForm.windowClass, [](QDialog* dialog) {
        // RecordId -1 is what an add must pass; an edit passes the row's id, as the rename tests
        // check.
        EXPECT_EQ(static_cast<ConfigNameDialog&>(*dialog).RecordId(), -1);
        Answer<ParentDialog>("Zeta")(dialog);
    });
    this->Modals().OnShow(this->K().parentForm.windowClass, CancelIt<ParentDialog>());
    auto& d = this->Open();
    this->Choose("Mid");

    d.cmdCatAdd->click();
    EXPECT_EQ(Entries(this->Parents()), this->Listed({"Annex", "Mid", "Zeta"}));
    EXPECT_EQ(this->Parents().Text(), "Zeta");
    // Categories expect {"None"} with "None" selected. Locations expect an empty list, and
    // fresh.value(0) is then an empty string because QList::value returns a default value out of
    // range.
    EXPECT_EQ(Entries(*d.lstItems), fresh);
    EXPECT_EQ(SelectedEntry(*d.lstItems), fresh.value(0));
    const qint64 zeta = this->ParentId("Zeta");
    EXPECT_EQ(this->ParentName(zeta), "Zeta");
    // Builds the expected rows, one name per row, in the form Rows returns.
    QList<QStringList> stored;
    for (const QString& name : fresh)
        stored << QStringList{name};
    EXPECT_EQ(this->Rows(QString("SELECT name FROM %1 WHERE %2 = ?")
                             .arg(this->K().childTable, this->K().childLink),
                         {zeta}),
              stored);

    // Cancelling chooses the first parent by name, not the one chosen before.
    this->Choose("Mid");
    // Counting parents before the cancelled add proves that Cancel inserts no parent.
    const qsizetype parents = this->ParentRows().size();
    d.cmdCatAdd->click();
    EXPECT_EQ(this->Parents().Text(), "Annex");
    EXPECT_EQ(this->ParentRows().size(), parents);
}

TYPED_TEST(TwoLevelDialog, RenamingAParentKeepsItChosenAtItsNewPlace) {
    // Apples sorts first, so it is chosen on opening and cmdCatEdit edits it without a Choose.
    const qint64 apples = this->AddParent("Apples");
    this->AddParent("Mangoes");
    this->AddChild("Green", apples);
    this->Modals().OnShow(this->K().parentForm.windowClass, [&](QDialog* dialog) {
        auto& n = static_cast<ConfigNameDialog&>(*dialog);
        EXPECT_EQ(n.RecordId(), apples);
        EXPECT_EQ(n.txtName->text(), "Apples");
        Type(n.txtName, "Zucchini");
        n.cmdOk->click();
    });
    auto& d = this->Open();
    d.cmdCatEdit->click();
    // Renaming moves Apples from first to last by name, and the combo must follow it to its new
    // place rather than keep the old index.
    EXPECT_EQ(Entries(this->Parents()), this->Listed({"Mangoes", "Zucchini"}));
    EXPECT_EQ(this->Parents().Text(), "Zucchini");
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Green"}));
    // Only the name changed: no child was added.
    EXPECT_EQ(this->Scalar(QString("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                               .arg(this->K().childTable, this->K().childLink),
                           {apples})
                  .toLong(),
              1);
}

TYPED_TEST(TwoLevelDialog, ChildChangesRebuildTheListWithItsFirstEntrySelected) {
    using ChildDialog = typename TestFixture::ChildDialog;
    const QString childClass = this->K().childForm.windowClass;
    // Apples sorts before Tools, so Tools must be chosen explicitly; the children are added out of
    // name order on purpose.
    this->AddParent("Apples");
    const qint64 tools = this->AddParent("Tools");
    const qint64 middle = this->AddChild("Middle", tools);
    this->AddChild("Alpha", tools);
    // First child show: the add, for which a new record and the chosen parent's id are expected.
    // Second show: the edit of Middle.
    this->Modals().OnShow(childClass, [&](QDialog* dialog) {
        EXPECT_EQ(static_cast<ConfigNameDialog&>(*dialog).RecordId(), -1);
        EXPECT_EQ(TypeParam::ChildParent(dialog), tools);
        Answer<ChildDialog>("Zed")(dialog);
    });
    this->Modals().OnShow(childClass, [&](QDialog* dialog) {
        auto& n = static_cast<ConfigNameDialog&>(*dialog);
        EXPECT_EQ(n.RecordId(), middle);
        EXPECT_EQ(TypeParam::ChildParent(dialog), tools);
        EXPECT_EQ(n.txtName->text(), "Middle");
        Type(n.txtName, "Beta");
        n.cmdOk->click();
    });
    auto& d = this->Open();
    this->Choose("Tools");

    d.cmdAdd->click();
    EXPECT_EQ(this->Parents().Text(), "Tools");
    // After the add the selection goes to the first entry by name, Alpha, not to the new Zed.
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Alpha", "Middle", "Zed"}));
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Alpha");
    const qint64 zed =
        this->Scalar(QString("SELECT id FROM %1 WHERE name = 'Zed'").arg(this->K().childTable))
            .toLong();
    EXPECT_EQ(this->ParentOf(zed), tools);

    // A double-click edits, as the child's Edit button does; it keeps its parent.
    d.lstItems->setCurrentRow(1);
    emit d.lstItems->itemDoubleClicked(d.lstItems->item(1));
    EXPECT_EQ(this->Parents().Text(), "Tools");
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Alpha", "Beta", "Zed"}));
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Alpha");
    EXPECT_EQ(this->ParentOf(middle), tools);

    // After the rename the list is Alpha, Beta, Zed, so row 2 removes Zed.
    d.lstItems->setCurrentRow(2);
    this->Msgs().Expect(this->K().deleteChild, vbYes);
    d.cmdRemove->click();
    EXPECT_EQ(this->Parents().Text(), "Tools");
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Alpha", "Beta"}));
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Alpha");
}

// ---------------------------------------------------------------------------
// Guards, refusals and the delete question

TYPED_TEST(TwoLevelDialog, EachButtonWithoutAChosenParentShowsItsGuard) {
    const KindTexts& k = this->K();
    // Pointers to members of TwoLevelConfigDialog work on both dialogs through d.*c.button, which
    // means both dialogs derive from that class.
    const struct {
        QPushButton* TwoLevelConfigDialog::*button;
        QString prompt;
    } cases[] = {
        {&TwoLevelConfigDialog::cmdCatEdit, k.editParentGuard},
        {&TwoLevelConfigDialog::cmdCatRemove, k.removeParentGuard},
        {&TwoLevelConfigDialog::cmdAdd, k.addChildGuard},
        {&TwoLevelConfigDialog::cmdEdit, k.editChildGuard},
        {&TwoLevelConfigDialog::cmdRemove, k.removeChildGuard},
    };
    // A child of the default parent, made by the item import.
    this->AddChild("Imported", 1);
    auto& d = this->Open();
    if (!k.listsDefaultParent) {
        // With only the default parent there is nothing to list at either level.
        EXPECT_EQ(Entries(this->Parents()), QStringList());
        EXPECT_EQ(Entries(*d.lstItems), QStringList());
    }
    // Setup with an id no parent has leaves nothing chosen. The ASSERT stops the test if a parent
    // is still chosen, since the guards would then not show.
    d.Setup(999); // no parent carries that id: none is chosen
    ASSERT_EQ(this->Parents().ListIndex(), -1);
    const auto before = this->Tables();
    // Each button must show its own guard prompt; the unchanged tables prove that none of them
    // went on to write.
    for (const auto& c : cases)
        ExpectGuard(d.*c.button, c.prompt);
    EXPECT_EQ(this->Tables(), before);
}

TYPED_TEST(TwoLevelDialog, AParentWithoutChildrenGuardsEditAndRemoveButTakesANewChild) {
    using ChildDialog = typename TestFixture::ChildDialog;
    this->AddParent("Annex");
    this->Modals().OnShow(this->K().childForm.windowClass, Answer<ChildDialog>("Shelf"));
    auto& d = this->Open();
    // For locations Annex still comes first, ahead of Main Warehouse, so it is chosen on opening
    // for both kinds.
    ASSERT_EQ(this->Parents().Text(), "Annex");
    // A parent with no children has no entry selected, so Edit and Remove show their guards, while
    // Add still opens the child name dialog.
    ExpectGuard(d.cmdEdit, this->K().editChildGuard);
    ExpectGuard(d.cmdRemove, this->K().removeChildGuard);
    d.cmdAdd->click();
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Shelf"}));
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Shelf");
}

TYPED_TEST(TwoLevelDialog, RecordsInUseAreRefused) {
    const qint64 annex = this->AddParent("Annex");
    const qint64 shelf = this->AddChild("Shelf", annex);
    // The item makes Shelf in use, and Shelf makes Annex in use, so both removals must be refused.
    this->AddItemIn(shelf);
    const auto before = this->Tables();
    auto& d = this->Open();
    // Each pair is a button and the refusal it must show. The structured binding iterates an
    // initializer_list of pairs.
    for (const auto& [button, refusal] : {std::make_pair(d.cmdCatRemove, this->K().parentInUse),
                                          std::make_pair(d.cmdRemove, this->K().childInUse)}) {
        SCOPED_TRACE(refusal.toStdString());
        // A fresh script each pass keeps the boxes of one button apart from the other's; each box
        // must carry its refusal with a critical icon.
        MsgBoxScript msgs;
        msgs.Expect(refusal, vbOK);
        button->click();
        ExpectOneBox(msgs, refusal, vbCritical);
    }
    EXPECT_EQ(this->Tables(), before);
}

TYPED_TEST(TwoLevelDialog, OnlyYesDeletesAtEitherLevel) {
    const KindTexts& k = this->K();
    const struct {
        int answer;
        // The answers run No, Cancel, Yes, so Beta and Zinc survive the first two passes and go
        // only on the third.
        bool deleted;
    } answers[] = {{vbNo, false}, {vbCancel, false}, {vbYes, true}};
    this->AddParent("Apples");
    const qint64 yard = this->AddParent("Yard");
    this->AddChild("Alpha", yard);
    this->AddChild("Beta", yard);
    this->AddParent("Zinc");
    auto& d = this->Open();
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        this->Choose("Yard");
        // Row 1 is Beta, since Alpha sorts before it.
        d.lstItems->setCurrentRow(1);
        MsgBoxScript msgs;
        msgs.Expect(k.deleteChild, a.answer);
        d.cmdRemove->click();
        ExpectOneBox(msgs, k.deleteChild, vbQuestion, vbYesNoCancel);
        // The question offers Yes, No and Cancel, and Yes is the default.
        EXPECT_EQ(msgs.Log()[0].defaultAnswer, vbYes);
        EXPECT_EQ(Entries(*d.lstItems).contains("Beta"), !a.deleted);
        EXPECT_EQ(this->Parents().Text(), "Yard");
    }
    // After Beta is removed the remaining Alpha is selected.
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Alpha");
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        this->Choose("Zinc");
        MsgBoxScript msgs;
        msgs.Expect(k.deleteParent, a.answer);
        d.cmdCatRemove->click();
        ExpectOneBox(msgs, k.deleteParent, vbQuestion, vbYesNoCancel);
        EXPECT_EQ(msgs.Log()[0].defaultAnswer, vbYes);
        EXPECT_EQ(Entries(this->Parents()).contains("Zinc"), !a.deleted);
        // After a removal the first parent by name is chosen.
        EXPECT_EQ(this->Parents().Text(), a.deleted ? "Apples" : "Zinc");
    }
    // Rows are ordered by id, so the default rows come first, followed by the survivors in the
    // order they were added.
    EXPECT_EQ(this->Names(k.parentTable),
              QList<QStringList>({{k.defaultParent}, {"Apples"}, {"Yard"}}));
    EXPECT_EQ(this->Names(k.childTable), QList<QStringList>({{k.defaultChild}, {"Alpha"}}));
}

// ---------------------------------------------------------------------------
// Name dialogs

TYPED_TEST(TwoLevelDialog, AnEmptyNameIsRefusedButBlanksAndQuotesAreStoredAsTyped) {
    const KindTexts& k = this->K();
    const qint64 tools = this->AddParent("Tools");
    // The four handlers serve the four name-dialog shows in order: add a parent, add a child,
    // rename Tools, then reopen Tools to read it back.
    this->Modals().OnShow(k.parentForm.windowClass, [&](QDialog* dialog) {
        auto& n = static_cast<ConfigNameDialog&>(*dialog);
        MsgBoxScript msgs;
        msgs.Expect(k.emptyParentName, vbOK);
        // Focus is moved to Cancel first, so the focus check proves the refusal put focus back in
        // the name box.
        n.cmdCancel->setFocus();
        n.cmdOk->click();
        EXPECT_TRUE(n.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), n.txtName);
        ExpectOneBox(msgs, k.emptyParentName, vbCritical);
        // Three blanks count as a name: only an empty box is refused.
        Type(n.txtName, "   ");
        n.cmdOk->click();
    });
    this->Modals().OnShow(k.childForm.windowClass, [&](QDialog* dialog) {
        auto& n = static_cast<ConfigNameDialog&>(*dialog);
        MsgBoxScript msgs;
        msgs.Expect(k.emptyChildName, vbOK);
        n.cmdCancel->setFocus();
        n.cmdOk->click();
        EXPECT_TRUE(n.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), n.txtName);
        ExpectOneBox(msgs, k.emptyChildName, vbCritical);
        Type(n.txtName, "Bob's \"best\" shelf");
        n.cmdOk->click();
    });
    this->Modals().OnShow(k.parentForm.windowClass, [&](QDialog* dialog) {
        auto& n = static_cast<ConfigNameDialog&>(*dialog);
        EXPECT_EQ(n.txtName->text(), "Tools");
        Type(n.txtName, "O'Neil's");
        n.cmdOk->click();
    });
    this->Modals().OnShow(k.parentForm.windowClass, [&](QDialog* dialog) {
        auto& n = static_cast<ConfigNameDialog&>(*dialog);
        EXPECT_EQ(n.txtName->text(), "O'Neil's"); // read back unchanged
        n.cmdCancel->click();
    });
    auto& d = this->Open();
    d.cmdCatAdd->click();
    // ParentId returns 0 when no row matches, so a result above 0 proves the blank name was stored
    // without trimming.
    EXPECT_GT(this->ParentId("   "), 0) << "stored as typed";
    // A name of spaces sorts before any letter, so the new parent is both chosen and listed first.
    EXPECT_EQ(this->Parents().Text(), "   ");
    this->Choose("Tools");
    d.cmdAdd->click();
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Bob's \"best\" shelf"}));
    d.cmdCatEdit->click();
    EXPECT_EQ(this->Parents().Text(), "O'Neil's");
    d.cmdCatEdit->click();
    // Tools kept its id through the rename, and the fourth handler saw the quotes read back
    // exactly.
    EXPECT_EQ(this->ParentName(tools), "O'Neil's");
}

TYPED_TEST(TwoLevelDialog, AVanishedRecordShowsRecordNotFoundAndOkWritesNothing) {
    using ParentDialog = typename TestFixture::ParentDialog;
    using ChildDialog = typename TestFixture::ChildDialog;
    // The snapshot is taken before any dialog exists; these dialogs are built directly, without
    // Open.
    const auto before = this->Tables();
    const struct {
        QString windowClass;
        std::function<QDialog*()> make;
    } cases[] = {
        {this->K().parentForm.windowClass, [] { return new ParentDialog(nullptr, 999); }},
        {this->K().childForm.windowClass, [] { return new ChildDialog(nullptr, 999, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowClass.toStdString());
        MsgBoxScript msgs;
        msgs.Expect("Record not found.", vbOK);
        std::unique_ptr<QDialog> dialog(c.make());
        auto& d = static_cast<ConfigNameDialog&>(*dialog);
        // The box appears while the dialog is being built, before show, with no icon flag set.
        ExpectOneBox(msgs, "Record not found.", 0);
        EXPECT_EQ(d.txtName->text(), "");
        d.show();
        Type(d.txtName, "Ghost");
        // OK on a dialog whose record was not found closes it; the final snapshot proves no row
        // was written.
        d.cmdOk->click();
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_EQ(this->Tables(), before);
}

// ---------------------------------------------------------------------------
// Database failures

TYPED_TEST(TwoLevelDialog, AFailingWriteIsReportedAndChangesNothing) {
    const KindTexts& k = this->K();
    const qint64 annex = this->AddParent("Annex");
    this->AddChild("Shelf", annex);
    // SQLite's RAISE(ABORT, ...) aborts the statement with that message. Together, the three
    // triggers make a parent rename, a child insert and a child delete each fail.
    DbConnection().Execute(QString("CREATE TRIGGER refuse_rename BEFORE UPDATE ON %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'parents are locked'); END")
                               .arg(k.parentTable));
    DbConnection().Execute(QString("CREATE TRIGGER refuse_insert BEFORE INSERT ON %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'children are locked'); END")
                               .arg(k.childTable));
    DbConnection().Execute(QString("CREATE TRIGGER refuse_delete BEFORE DELETE ON %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'children are locked'); END")
                               .arg(k.childTable));
    const auto before = this->Tables();

    // Each name dialog is answered with a name whose write the matching trigger aborts with the
    // message given.
    this->Modals().OnShow(k.parentForm.windowClass, AnswerRefused("Zulu", "parents are locked"));
    this->Modals().OnShow(k.childForm.windowClass, AnswerRefused("Bin", "children are locked"));
    auto& d = this->Open();
    // Annex is chosen on opening for both kinds, so the edit renames Annex and the add puts a
    // child in it.
    d.cmdCatEdit->click();
    d.cmdAdd->click();
    {
        MsgBoxScript msgs;
        msgs.Expect(k.deleteChild, vbYes);
        msgs.AnswerAllWith(vbOK);
        d.cmdRemove->click();
        // Two boxes: the delete question and then the failure, whose prompt is kChangeFailed
        // followed by the trigger's message, with a critical icon.
        ASSERT_EQ(msgs.Log().size(), 2);
        EXPECT_EQ(msgs.Log()[1].prompt, kChangeFailed + "children are locked");
        EXPECT_EQ(msgs.Log()[1].icon, vbCritical);
    }
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Shelf"}));
    EXPECT_EQ(this->Tables(), before);
    // After all three failures the list and tables are unchanged and no transaction is left open.
    EXPECT_FALSE(DbConnection().InTransaction());
}

// ---------------------------------------------------------------------------
// What only one kind does

using CategoriesDialog = TwoLevelDialog<Categories>;
using LocationsDialog = TwoLevelDialog<Locations>;

// Adding a category also inserts its "None" sub-category. When that insert is aborted, the
// category row must not be kept either.
TEST_F(CategoriesDialog, ACategoryWhoseNoneCannotBeStoredIsNotStoredEither) {
    AddParent("Tools");
    DbConnection().Execute("CREATE TRIGGER refuse_sub BEFORE INSERT ON subcategory "
                           "BEGIN SELECT RAISE(ABORT, 'sub-categories are locked'); END");
    const auto before = Tables();
    Modals().OnShow("frmAddCategory", AnswerRefused("Fasteners", "sub-categories are locked"));
    frmCategories& d = Open();
    d.cmdCatAdd->click();
    EXPECT_EQ(Tables(), before);
    // Only Tools is listed, because the new category was not stored.
    EXPECT_EQ(Entries(*d.cboCategories), QStringList({"Tools"}));
    EXPECT_FALSE(DbConnection().InTransaction());
}

TEST_F(CategoriesDialog, ACategoryIsRefusedWhileItHoldsSubCategoriesEvenItsNone) {
    const QString& inUse = K().parentInUse;
    Modals().OnShow("frmAddCategory", Answer<frmAddCategory>("Tools"));
    frmCategories& d = Open();
    // Tools is added through the dialog so that it gets its own "None" sub-category; that
    // sub-category is then used by an item.
    d.cmdCatAdd->click();
    const qint64 tools = ParentId("Tools");
    const qint64 none = Scalar("SELECT id FROM subcategory WHERE categoryid = ?", {tools}).toLong();
    AddItemIn(none);
    {
        MsgBoxScript msgs;
        msgs.Expect(inUse, vbOK);
        // The category holds only its "None" sub-category, yet removing it is still refused.
        d.cmdCatRemove->click();
        ExpectOneBox(msgs, inUse, vbCritical);
    }
    {
        MsgBoxScript msgs;
        msgs.Expect(K().childInUse, vbOK);
        // "None" is refused while the item uses it.
        d.cmdRemove->click();
        ExpectOneBox(msgs, K().childInUse, vbCritical);
    }
    // "None" goes once no item uses it, and then its category.
    DbConnection().Execute("DELETE FROM item");
    Msgs().Expect(K().deleteChild, vbYes);
    Msgs().Expect(K().deleteParent, vbYes);
    d.cmdRemove->click();
    EXPECT_EQ(Entries(*d.lstItems), QStringList());
    d.cmdCatRemove->click();
    EXPECT_EQ(Entries(*d.cboCategories), QStringList());
    // Both tables are back to their row 1 alone. The default sub-category links to category 1, and
    // Rows of a constant SELECT gives the expected rows in the same string form.
    EXPECT_EQ(Tables(), std::make_pair(Rows("SELECT 1, 'N/A'"), Rows("SELECT 1, 'N/A', 1")));
}

TEST_F(LocationsDialog, TheDefaultWarehouseIsRefusedBeforeAnyCount) {
    const QString refusal = QStringLiteral(
        "The default warehouse cannot be deleted. To change this warehouse click Edit.");
    // Warehouse 1 holds the sentinel location, so a count would refuse it too.
    DbConnection().Execute("UPDATE warehouse SET name = 'Renamed' WHERE id = 1");
    frmLocations& d = Open();
    Msgs().Expect(refusal, vbOK);
    // The default-warehouse refusal differs from parentInUse, which proves this check runs before
    // any count of its locations.
    d.cmdCatRemove->click();
    ExpectOneBox(Msgs(), refusal, vbCritical);
    // The only warehouse row is still row 1, with the name given above.
    EXPECT_EQ(ParentRows(), QList<QStringList>({{"1", "Renamed"}}));
}

} // namespace
