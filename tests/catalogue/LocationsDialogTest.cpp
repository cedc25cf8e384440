// The warehouse and location dialog with its two name dialogs: the lists and
// their selection after each change, the guards, refusals and the delete
// question, names stored as typed, and database failures.

#include "AppFixture.h"
#include "ConfigDialogTestHelpers.h"

#include "catalogue/frmAddCategory.h"
#include "catalogue/frmAddLocation.h"
#include "catalogue/frmAddSubCategory.h"
#include "catalogue/frmAddWarehouse.h"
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

namespace {

// The three refusal texts are passed as the exact expected prompts in several tests below, so they
// are kept here once; a wording change in frmLocations must be copied here.
const QString kWarehouseInUse =
    QStringLiteral("This Warehouse is in use by one or more locations and so cannot be deleted. To "
                   "delete this Warehouse first remove the locations and then try again.");
const QString kLocationInUse =
    QStringLiteral("This Location is in use by one or more items and so cannot be deleted. To "
                   "delete this Location first remove the items and then try again.");
const QString kDefaultWarehouse =
    QStringLiteral("The default warehouse cannot be deleted. To change this warehouse click Edit.");

// Fixture over ConfigDialogFixture for frmLocations. Its helpers seed the warehouse, location and
// item tables with parameterised inserts. They read the tables back in id order, so before and
// after snapshots can be compared with ==.
class LocationsDialog : public ConfigDialogFixture<frmLocations> {
protected:
    // The value Insert returns is used by the tests as the new warehouse's id, for example as the
    // warehouseid of the locations added to it.
    qint64 AddWarehouse(const QString& name) {
        return Insert("INSERT INTO warehouse (name) VALUES (?)", {name});
    }
    qint64 AddLocation(const QString& name, qint64 warehouse) {
        return Insert("INSERT INTO location (name, warehouseid) VALUES (?, ?)", {name, warehouse});
    }
    // One item at a location is what makes that location, and so its warehouse, count as in use in
    // RecordsInUseAreRefused.
    void AddItemAt(qint64 location) {
        Insert("INSERT INTO item (Number, Name, LocationID) VALUES ('1', 'Hammer', ?)", {location});
    }
    // Ordering by id keeps two snapshots comparable, so any added, renamed or removed row makes
    // them differ.
    QList<QStringList> Warehouses() { return Rows("SELECT id, name FROM warehouse ORDER BY id"); }
    QList<QStringList> Locations() {
        return Rows("SELECT id, name, warehouseid FROM location ORDER BY id");
    }

    // Chooses a warehouse by its shown text through setListIndex, as a user's pick would. An
    // unknown name fails the EXPECT with the name printed, but the call still goes on with index
    // -1.
    frmLocations& Choose(const QString& warehouse) {
        const int index = m_dialog->cboWarehouses->findText(warehouse);
        EXPECT_GE(index, 0) << warehouse.toStdString();
        m_dialog->cboWarehouses->setListIndex(index);
        return *m_dialog;
    }

    // The one box shown, checked for its icon and buttons.
    void ExpectOneBox(const QString& prompt, int icon, int buttons = vbOKOnly) {
        ::ExpectOneBox(Msgs(), prompt, icon, buttons);
    }
};

// ---------------------------------------------------------------------------
// Forms

TEST_F(LocationsDialog, FormShowsItsCaptionsLayoutAndTabOrder) {
    frmLocations& d = Open();
    EXPECT_EQ(d.windowTitle(), "Configure Item Locations");
    EXPECT_EQ(Width(&d), 6975);
    EXPECT_EQ(Height(&d), 4680);
    EXPECT_EQ(d.Label1->text(), "Instructions - configuring Item Locations helps you to organize "
                                "your inventory so it can easily be found. ");
    EXPECT_EQ(d.Label2->text(), "Warehouses:");
    EXPECT_EQ(d.Label3->text(), "Item Bins/Locations:");
    // Each tuple gives widget, caption, left, top, width and height. For example, cmdCatEdit's
    // left of 4260 is cmdCatAdd's 3090 plus its 1095 width plus a 75 gap. lstItems has no caption.
    ExpectPlaced({
        {d.cmdCatAdd, "&Add", 3090, 930, 1095, 375},
        {d.cmdCatEdit, "&Edit", 4260, 930, 1095, 375},
        {d.cmdCatRemove, "&Remove", 5520, 930, 1095, 375},
        {d.cmdAdd, "&Add Location", 3630, 1680, 1455, 375},
        {d.cmdEdit, "&Edit Location", 3630, 2160, 1455, 375},
        {d.cmdRemove, "&Remove Location", 3630, 2910, 1455, 375},
        {d.cmdCancel, "&Close", 5790, 4050, 1095, 375},
        {d.lstItems, "", 60, 1680, 3465, 1815},
    });
    // Focus starts on the location list. Ten names from TabOrder means nine Tab presses, and the
    // last name being lstItems again shows that the cycle closes.
    EXPECT_EQ(QApplication::focusWidget(), d.lstItems);
    EXPECT_EQ(TabOrder(d.lstItems, 10),
              QStringList({"lstItems", "cmdAdd", "cmdEdit", "cmdRemove", "cmdCancel", "cmdCatEdit",
                           "cmdCatRemove", "cmdCatAdd", "cboWarehouses", "lstItems"}));
}

TEST_F(LocationsDialog, NameDialogsShowTheirCaptionsTextsAndTabOrder) {
    const struct {
        QString windowClass;
        QString caption;
        QString instructions;
        int width, height, labelLeft, boxLeft, okLeft, cancelLeft;
    } cases[] = {
        {"frmAddWarehouse", "Warehouse Details",
         "Instructions - enter the Warehouse name and then click OK.", 5925, 1440, 150, 1200, 3390,
         4620},
        {"frmAddLocation", "Location Details",
         "Instructions - enter the Location name and then click OK.", 5985, 1395, 120, 1170, 3360,
         4590},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowClass.toStdString());
        // Both handlers are registered before Open. Each runs when its class's dialog is shown by
        // the clicks below, checks it, then leaves with Esc.
        Modals().OnShow(c.windowClass, [&](QDialog* dialog) {
            // Casting to ConfigNameDialog lets one handler check both kinds through their shared
            // lblInstructions, lblName, txtName, cmdOk and cmdCancel members.
            auto& d = static_cast<ConfigNameDialog&>(*dialog);
            EXPECT_EQ(d.windowTitle(), c.caption);
            EXPECT_EQ(Width(&d), c.width);
            EXPECT_EQ(Height(&d), c.height);
            EXPECT_EQ(d.lblInstructions->text(), c.instructions);
            EXPECT_EQ(d.lblName->text(), "Name:");
            EXPECT_EQ(Left(d.lblName), c.labelLeft);
            EXPECT_EQ(Left(d.txtName), c.boxLeft);
            EXPECT_EQ(Left(d.cmdOk), c.okLeft);
            EXPECT_EQ(Left(d.cmdCancel), c.cancelLeft);
            EXPECT_EQ(d.cmdOk->text(), "OK");
            EXPECT_EQ(d.cmdCancel->text(), "&Cancel");
            EXPECT_EQ(d.txtName->text(), "");
            EXPECT_EQ(TabOrder(d.txtName, 4),
                      QStringList({"txtName", "cmdOk", "cmdCancel", "txtName"}));
            // Esc is Cancel.
            QTest::keyClick(d.txtName, Qt::Key_Escape);
        });
    }
    frmLocations& d = Open();
    d.cmdCatAdd->click();
    d.cmdAdd->click();
    // Esc must have cancelled both dialogs: only the seeded warehouse and the seeded location
    // remain, with nothing inserted.
    EXPECT_EQ(Warehouses().size(), 1);
    EXPECT_EQ(Locations().size(), 1);
}

// F1 is pressed once on the main list and once inside the warehouse name dialog. The two equal
// requests, in that order, show both windows open topic 18 of HelpFile.
TEST_F(LocationsDialog, F1OpensHelpTopic18InEveryWindow) {
    Modals().OnShow("frmAddWarehouse", [](QDialog* dialog) {
        QTest::keyClick(dialog, Qt::Key_F1);
        // Cancel closes the name dialog so that cmdCatAdd returns and the test can go on; nothing
        // is added.
        static_cast<ConfigNameDialog*>(dialog)->cmdCancel->click();
    });
    frmLocations& d = Open();
    QTest::keyClick(d.lstItems, Qt::Key_F1);
    d.cmdCatAdd->click();
    const ShellRequest help{ShellRequest::Kind::Help, HelpFile(), "18"};
    EXPECT_EQ(ShellRequests().Requests(), QList<ShellRequest>({help, help}));
}

// ---------------------------------------------------------------------------
// Lists and selection

TEST_F(LocationsDialog, OpensOnTheFirstWarehouseByNameWithItsFirstLocation) {
    const qint64 annex = AddWarehouse("Annex");
    AddWarehouse("Yard");
    // Shelf B is inserted before Shelf A, so Shelf A coming first shows the list is sorted by name
    // and not by id.
    AddLocation("Shelf B", annex);
    AddLocation("Shelf A", annex);
    // Bin 1 goes into warehouse 1, the seeded Main Warehouse.
    AddLocation("Bin 1", 1);
    // The sentinel is never listed, whichever warehouse holds it.
    DbConnection().Execute("UPDATE location SET warehouseid = ? WHERE id = 1", {annex});

    frmLocations& d = Open();
    // Sorted by name, not id: Annex comes before Main Warehouse although warehouse 1 is older.
    // Yard comes last.
    EXPECT_EQ(Entries(*d.cboWarehouses), QStringList({"Annex", "Main Warehouse", "Yard"}));
    EXPECT_EQ(d.cboWarehouses->Text(), "Annex");
    // The sentinel location now sits in Annex, yet only the two shelves are shown.
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Shelf A", "Shelf B"}));
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Shelf A");

    Choose("Main Warehouse");
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Bin 1"}));
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Bin 1");
    Choose("Yard");
    // A warehouse with no locations gives an empty list with no selection, not a stale one.
    EXPECT_EQ(Entries(*d.lstItems), QStringList());
    EXPECT_EQ(d.lstItems->selectedItems().size(), 0);
}

TEST_F(LocationsDialog, AddingAWarehouseSelectsItAndCancellingSelectsTheFirstByName) {
    AddWarehouse("Annex");
    // The two handlers for one class are used in order, one per opening: the first click names
    // Zeta and the second cancels.
    Modals().OnShow("frmAddWarehouse", Answer<frmAddWarehouse>("Zeta"));
    Modals().OnShow("frmAddWarehouse", CancelIt<frmAddWarehouse>());
    frmLocations& d = Open();
    // Starting on Main Warehouse shows that after a cancel the choice is not restored. Instead the
    // first by name, Annex, is chosen.
    Choose("Main Warehouse");

    d.cmdCatAdd->click();
    EXPECT_EQ(Entries(*d.cboWarehouses), QStringList({"Annex", "Main Warehouse", "Zeta"}));
    EXPECT_EQ(d.cboWarehouses->Text(), "Zeta");
    EXPECT_EQ(Entries(*d.lstItems), QStringList());
    // Exactly one row, so the add wrote Zeta once.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM warehouse WHERE name = 'Zeta'").toLong(), 1);

    d.cmdCatAdd->click(); // cancelled
    EXPECT_EQ(d.cboWarehouses->Text(), "Annex");
    EXPECT_EQ(Warehouses().size(), 3);
}

// Edit opens frmAddWarehouse with the chosen warehouse's id and current name. Renaming Annex to
// Zulu moves it from first to last in name order, and it stays chosen with its Shelf still listed.
TEST_F(LocationsDialog, RenamingAWarehouseKeepsItSelectedAtItsNewPlace) {
    const qint64 annex = AddWarehouse("Annex");
    AddLocation("Shelf", annex);
    Modals().OnShow("frmAddWarehouse", [&](QDialog* dialog) {
        auto& w = static_cast<frmAddWarehouse&>(*dialog);
        EXPECT_EQ(w.RecordId(), annex);
        EXPECT_EQ(w.txtName->text(), "Annex");
        Type(w.txtName, "Zulu");
        w.cmdOk->click();
    });
    frmLocations& d = Open();
    d.cmdCatEdit->click();
    EXPECT_EQ(Entries(*d.cboWarehouses), QStringList({"Main Warehouse", "Zulu"}));
    EXPECT_EQ(d.cboWarehouses->Text(), "Zulu");
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Shelf"}));
}

TEST_F(LocationsDialog, LocationChangesRebuildTheListWithItsFirstEntrySelected) {
    const qint64 annex = AddWarehouse("Annex");
    // Middle is inserted before Alpha, so its id is lower while its sorted place is second.
    const qint64 middle = AddLocation("Middle", annex);
    AddLocation("Alpha", annex);
    Modals().OnShow("frmAddLocation", [&](QDialog* dialog) {
        auto& l = static_cast<frmAddLocation&>(*dialog);
        // A new location opens with RecordId -1 and the chosen warehouse's id.
        EXPECT_EQ(l.RecordId(), -1);
        EXPECT_EQ(l.WarehouseId(), annex);
        Answer<frmAddLocation>("Zed")(dialog);
    });
    Modals().OnShow("frmAddLocation", [&](QDialog* dialog) {
        auto& l = static_cast<frmAddLocation&>(*dialog);
        EXPECT_EQ(l.RecordId(), middle);
        EXPECT_EQ(l.txtName->text(), "Middle");
        Type(l.txtName, "Beta");
        l.cmdOk->click();
    });
    frmLocations& d = Open();

    d.cmdAdd->click();
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Alpha", "Middle", "Zed"}));
    // After the add, the selection is the first entry by name, Alpha, not the new Zed.
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Alpha");
    EXPECT_EQ(Scalar("SELECT warehouseid FROM location WHERE name = 'Zed'").toLong(), annex);

    // A double-click edits, as "&Edit Location" does; the location keeps its warehouse.
    d.lstItems->setCurrentRow(1);
    // Row 1 of Alpha, Middle, Zed is Middle. The double-click signal is emitted directly, with
    // that row current, to trigger the edit.
    emit d.lstItems->itemDoubleClicked(d.lstItems->item(1));
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Alpha", "Beta", "Zed"}));
    // After the rename the list is rebuilt and Alpha, the first entry, is selected again.
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Alpha");
    EXPECT_EQ(Scalar("SELECT warehouseid FROM location WHERE id = ?", {middle}).toLong(), annex);
    EXPECT_EQ(d.cboWarehouses->Text(), "Annex");
}

// ---------------------------------------------------------------------------
// Guards, refusals and the delete question

TEST_F(LocationsDialog, EachButtonWithoutASelectionShowsItsGuard) {
    // Each case pairs a frmLocations button, as a pointer to member, with the exact guard prompt
    // it must show.
    const struct {
        QPushButton* frmLocations::*button;
        QString prompt;
    } cases[] = {
        {&frmLocations::cmdCatEdit,
         "No Warehouse has been selected to edit. Please select a Warehouse and try again."},
        {&frmLocations::cmdCatRemove, "Please select a Warehouse to remove."},
        {&frmLocations::cmdAdd, "No Warehouse has been selected to add the Location to. Please "
                                "select a Warehouse to continue."},
        {&frmLocations::cmdEdit,
         "No Location has been selected to edit. Please select a Location and try again."},
        {&frmLocations::cmdRemove, "Please select a Location to remove."},
    };
    frmLocations& d = Open();
    // With no matching warehouse the combo has no selection and the location list has nothing to
    // select, so every button meets its no-selection check.
    d.Setup(999); // no warehouse carries that id: none is chosen
    ASSERT_EQ(d.cboWarehouses->ListIndex(), -1);
    const auto before = std::make_pair(Warehouses(), Locations());
    for (const auto& c : cases)
        ExpectGuard(d.*c.button, c.prompt);
    // The tables are unchanged, so no guard wrote anything before refusing.
    EXPECT_EQ(std::make_pair(Warehouses(), Locations()), before);
}

// A warehouse is chosen but has no locations. Edit and Remove still need a selected location,
// while Add needs only the warehouse.
TEST_F(LocationsDialog, AWarehouseWithoutLocationsGuardsEditAndRemoveButTakesANewLocation) {
    AddWarehouse("Annex");
    Modals().OnShow("frmAddLocation", Answer<frmAddLocation>("Shelf"));
    frmLocations& d = Open();
    ASSERT_EQ(d.cboWarehouses->Text(), "Annex");
    // The answers are queued in click order, Edit then Remove, before either click.
    Msgs().Expect("No Location has been selected to edit. Please select a Location and try again.",
                  vbOK);
    Msgs().Expect("Please select a Location to remove.", vbOK);
    d.cmdEdit->click();
    d.cmdRemove->click();
    d.cmdAdd->click();
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Shelf"}));
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Shelf");
}

// Warehouse 1 is renamed first, so the refusal is shown to depend on id 1 and not on the name Main
// Warehouse. The row must then survive with only that rename.
TEST_F(LocationsDialog, TheDefaultWarehouseIsRefusedBeforeAnyCount) {
    // Warehouse 1 holds the sentinel location, so a count would refuse it too.
    DbConnection().Execute("UPDATE warehouse SET name = 'Renamed' WHERE id = 1");
    frmLocations& d = Open();
    Msgs().Expect(kDefaultWarehouse, vbOK);
    d.cmdCatRemove->click();
    // Exactly one box: the critical refusal, with the default OK-only buttons.
    ExpectOneBox(kDefaultWarehouse, vbCritical);
    EXPECT_EQ(Warehouses(), QList<QStringList>({{"1", "Renamed"}}));
}

// Shelf holds an item and Annex holds Shelf, so both removals are refused. Each has its own
// MsgBoxScript scope so its log is counted alone.
TEST_F(LocationsDialog, RecordsInUseAreRefused) {
    const qint64 annex = AddWarehouse("Annex");
    const qint64 shelf = AddLocation("Shelf", annex);
    AddItemAt(shelf);
    const auto before = std::make_pair(Warehouses(), Locations());
    frmLocations& d = Open();
    {
        MsgBoxScript msgs;
        msgs.Expect(kWarehouseInUse, vbOK);
        d.cmdCatRemove->click();
        // Only one box appears, so the refusal replaces the delete question rather than following
        // it.
        ASSERT_EQ(msgs.Log().size(), 1);
        EXPECT_EQ(msgs.Log()[0].icon, vbCritical);
    }
    {
        MsgBoxScript msgs;
        msgs.Expect(kLocationInUse, vbOK);
        d.cmdRemove->click();
        ASSERT_EQ(msgs.Log().size(), 1);
        EXPECT_EQ(msgs.Log()[0].icon, vbCritical);
    }
    EXPECT_EQ(std::make_pair(Warehouses(), Locations()), before);
}

// No and Cancel keep Yard and Yes removes it. Yard is chosen again before each pass, and the final
// table shows only ids 1 and 2 left.
TEST_F(LocationsDialog, OnlyYesDeletesAWarehouse) {
    const struct {
        int answer;
        bool deleted;
    } cases[] = {{vbNo, false}, {vbCancel, false}, {vbYes, true}};
    AddWarehouse("Annex");
    AddWarehouse("Yard");
    frmLocations& d = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Choose("Yard");
        MsgBoxScript msgs;
        msgs.Expect("Are you sure you want to delete this Warehouse?", c.answer);
        d.cmdCatRemove->click();
        ASSERT_EQ(msgs.Log().size(), 1);
        EXPECT_EQ(msgs.Log()[0].icon, vbQuestion);
        EXPECT_EQ(msgs.Log()[0].buttons, vbYesNoCancel);
        // The question defaults to Yes.
        EXPECT_EQ(msgs.Log()[0].defaultAnswer, vbYes);
        EXPECT_EQ(Entries(*d.cboWarehouses).contains("Yard"), !c.deleted);
        // After a removal the first warehouse by name is chosen.
        EXPECT_EQ(d.cboWarehouses->Text(), c.deleted ? "Annex" : "Yard");
    }
    EXPECT_EQ(Warehouses(), QList<QStringList>({{"1", "Main Warehouse"}, {"2", "Annex"}}));
}

// Row 1 of Alpha, Beta is Beta. It is chosen before each pass, and after Yes only Alpha remains
// and is selected.
TEST_F(LocationsDialog, OnlyYesDeletesALocation) {
    const struct {
        int answer;
        bool deleted;
    } cases[] = {{vbNo, false}, {vbCancel, false}, {vbYes, true}};
    const qint64 annex = AddWarehouse("Annex");
    AddLocation("Alpha", annex);
    AddLocation("Beta", annex);
    frmLocations& d = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        d.lstItems->setCurrentRow(1);
        MsgBoxScript msgs;
        msgs.Expect("Are you sure you want to delete this Location?", c.answer);
        d.cmdRemove->click();
        ASSERT_EQ(msgs.Log().size(), 1);
        EXPECT_EQ(msgs.Log()[0].icon, vbQuestion);
        EXPECT_EQ(msgs.Log()[0].buttons, vbYesNoCancel);
        EXPECT_EQ(Entries(*d.lstItems).contains("Beta"), !c.deleted);
    }
    EXPECT_EQ(SelectedEntry(*d.lstItems), "Alpha");
    EXPECT_EQ(d.cboWarehouses->Text(), "Annex");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM location WHERE name = 'Beta'").toLong(), 0);
}

// ---------------------------------------------------------------------------
// Name dialogs

TEST_F(LocationsDialog, AnEmptyNameIsRefusedButBlanksAndQuotesAreStoredAsTyped) {
    const qint64 annex = AddWarehouse("Annex");
    Modals().OnShow("frmAddWarehouse", [&](QDialog* dialog) {
        auto& w = static_cast<frmAddWarehouse&>(*dialog);
        Msgs().Expect("Please enter a Warehouse name to continue.", vbOK);
        // Focus is moved to Cancel before OK, so focus ending on txtName shows the refusal returns
        // it there.
        w.cmdCancel->setFocus();
        w.cmdOk->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w.txtName);
        ExpectOneBox("Please enter a Warehouse name to continue.", vbCritical);
        // Three spaces are accepted and stored as typed, not trimmed into an empty name.
        Type(w.txtName, "   ");
        w.cmdOk->click();
    });
    Modals().OnShow("frmAddLocation", [&](QDialog* dialog) {
        auto& l = static_cast<frmAddLocation&>(*dialog);
        MsgBoxScript msgs;
        msgs.Expect("Please enter a Location name to continue.", vbOK);
        l.cmdOk->click();
        EXPECT_TRUE(l.isVisible());
        // Apostrophe and double quotes must reach the table and the list unchanged.
        Type(l.txtName, "Bob's \"top\" shelf");
        l.cmdOk->click();
    });
    Modals().OnShow("frmAddWarehouse", [&](QDialog* dialog) {
        auto& w = static_cast<frmAddWarehouse&>(*dialog);
        EXPECT_EQ(w.txtName->text(), "Annex");
        Type(w.txtName, "O'Neil's");
        w.cmdOk->click();
    });
    Modals().OnShow("frmAddWarehouse", [&](QDialog* dialog) {
        auto& w = static_cast<frmAddWarehouse&>(*dialog);
        // The edit dialog reads the name back from the table, quote included.
        EXPECT_EQ(w.txtName->text(), "O'Neil's"); // read back unchanged
        w.cmdCancel->click();
    });
    frmLocations& d = Open();
    d.cmdCatAdd->click();
    // The blank-named warehouse is the latest insert, so it has the highest id.
    const qint64 blank = Scalar("SELECT MAX(id) FROM warehouse").toLong();
    EXPECT_EQ(Scalar("SELECT name FROM warehouse WHERE id = ?", {blank}).toString(), "   ");
    Choose("Annex");
    d.cmdAdd->click();
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Bob's \"top\" shelf"}));
    // The first edit renames Annex to O'Neil's. The second reopens it, checks the name, and
    // cancels.
    d.cmdCatEdit->click();
    EXPECT_EQ(d.cboWarehouses->Text(), "O'Neil's");
    d.cmdCatEdit->click();
    EXPECT_EQ(Scalar("SELECT name FROM warehouse WHERE id = ?", {annex}).toString(), "O'Neil's");
}

// The same in every two-level kind's name dialog.
TEST_F(LocationsDialog, AVanishedRecordShowsRecordNotFoundAndOkWritesNothing) {
    // Snapshots all four tables, so the final comparison covers every kind's dialog.
    const auto stored = [this] {
        return QList<QList<QStringList>>{Warehouses(), Locations(),
                                         Rows("SELECT * FROM category ORDER BY id"),
                                         Rows("SELECT * FROM subcategory ORDER BY id")};
    };
    const auto before = stored();
    const struct {
        QString windowClass;
        std::function<QDialog*()> make;
    } cases[] = {
        {"frmAddWarehouse", [] { return new frmAddWarehouse(nullptr, 999); }},
        {"frmAddLocation", [] { return new frmAddLocation(nullptr, 999, 1); }},
        {"frmAddCategory", [] { return new frmAddCategory(nullptr, 999); }},
        {"frmAddSubCategory", [] { return new frmAddSubCategory(nullptr, 999, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowClass.toStdString());
        MsgBoxScript msgs;
        msgs.Expect("Record not found.", vbOK);
        // The dialog has no parent, so unique_ptr owns it. The message comes while it is
        // constructed, so the log is checked right after make.
        std::unique_ptr<QDialog> dialog(c.make());
        auto& d = static_cast<ConfigNameDialog&>(*dialog);
        ASSERT_EQ(msgs.Log().size(), 1);
        EXPECT_EQ(msgs.Log()[0].icon, 0);
        EXPECT_EQ(msgs.Log()[0].buttons, vbOKOnly);
        EXPECT_EQ(d.txtName->text(), "");
        d.show();
        Type(d.txtName, "Ghost");
        d.cmdOk->click();
        // OK closes the dialog, and the final snapshot shows it wrote nothing.
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_EQ(stored(), before);
}

// ---------------------------------------------------------------------------
// Database failures

TEST_F(LocationsDialog, AFailingWriteIsReportedAndChangesNothing) {
    const qint64 annex = AddWarehouse("Annex");
    AddLocation("Shelf", annex);
    // SQLite triggers abort warehouse updates, and location inserts and deletes, with the given
    // texts. The report must carry these texts.
    DbConnection().Execute("CREATE TRIGGER refuse_rename BEFORE UPDATE ON warehouse "
                           "BEGIN SELECT RAISE(ABORT, 'warehouses are locked'); END");
    DbConnection().Execute("CREATE TRIGGER refuse_insert BEFORE INSERT ON location "
                           "BEGIN SELECT RAISE(ABORT, 'locations are locked'); END");
    DbConnection().Execute("CREATE TRIGGER refuse_delete BEFORE DELETE ON location "
                           "BEGIN SELECT RAISE(ABORT, 'locations are locked'); END");
    const auto before = std::make_pair(Warehouses(), Locations());
    const QString failed =
        QStringLiteral("The change could not be saved, so nothing was changed. ");

    // Each failure must show one critical box starting with the fixed sentence and containing the
    // database's message.
    const auto expectFailure = [&](const MsgBoxScript& msgs, const QString& why) {
        ASSERT_EQ(msgs.Log().size(), 1);
        EXPECT_EQ(msgs.Log()[0].icon, vbCritical);
        EXPECT_TRUE(msgs.Log()[0].prompt.startsWith(failed)) << msgs.Log()[0].prompt.toStdString();
        EXPECT_TRUE(msgs.Log()[0].prompt.contains(why)) << msgs.Log()[0].prompt.toStdString();
    };
    // A failed name dialog stays open with what was typed; Cancel then leaves.
    const auto failingName = [&](const QString& name, const QString& why) {
        return [=](QDialog* dialog) {
            auto& n = static_cast<ConfigNameDialog&>(*dialog);
            MsgBoxScript msgs;
            // Every box is answered OK, since the failure text is checked by prefix and content
            // and not matched exactly.
            msgs.AnswerAllWith(vbOK);
            Type(n.txtName, name);
            n.cmdOk->click();
            expectFailure(msgs, why);
            EXPECT_TRUE(n.isVisible());
            EXPECT_EQ(n.txtName->text(), name);
            n.cmdCancel->click();
        };
    };
    Modals().OnShow("frmAddWarehouse", failingName("Zulu", "warehouses are locked"));
    Modals().OnShow("frmAddLocation", failingName("Bin", "locations are locked"));
    frmLocations& d = Open();
    // Edit hits the update trigger, Add the insert trigger and Remove, below, the delete trigger.
    d.cmdCatEdit->click();
    d.cmdAdd->click();
    {
        MsgBoxScript msgs;
        msgs.Expect("Are you sure you want to delete this Location?", vbYes);
        msgs.AnswerAllWith(vbOK);
        d.cmdRemove->click();
        // Two boxes: the delete question answered Yes, then the critical failure report.
        ASSERT_EQ(msgs.Log().size(), 2);
        EXPECT_TRUE(msgs.Log()[1].prompt.startsWith(failed));
        EXPECT_EQ(msgs.Log()[1].icon, vbCritical);
    }
    EXPECT_EQ(Entries(*d.lstItems), QStringList({"Shelf"}));
    EXPECT_EQ(std::make_pair(Warehouses(), Locations()), before);
    // No transaction is left open after the three failed writes.
    EXPECT_FALSE(DbConnection().InTransaction());
}

} // namespace
