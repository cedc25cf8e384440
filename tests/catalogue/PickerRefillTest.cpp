// The item dialog's pickers read their tables each time the dialog opens, so
// what a configuration dialog adds, renames or removes shows there next time.

#include "AppFixture.h"
#include "ConfigDialogTestHelpers.h"
#include "UiTestHelpers.h"

#include "catalogue/frmAddCategory.h"
#include "catalogue/frmAddLocation.h"
#include "catalogue/frmAddTaxRate.h"
#include "catalogue/frmAddWarehouse.h"
#include "catalogue/frmCategories.h"
#include "catalogue/frmItemDetails.h"
#include "catalogue/frmLocations.h"
#include "catalogue/frmTaxRate.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace {

// Fixture whose SetUp opens the database after the base setup, so each test starts from the seeded
// tables.
class PickerRefill : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
    }

    // Names the record in the name dialog that the click opens, and presses OK.
    template <class NameDialog>
    void AddThrough(QPushButton* button, const char* dialogName, const QString& name) {
        // The handler is registered before the click because the click blocks while the modal is
        // open. The name is captured by value for that later call.
        Modals().OnShow(dialogName, [name](QDialog* dialog) {
            auto& d = static_cast<NameDialog&>(*dialog);
            Type(d.txtName, name);
            d.cmdOk->click();
        });
        button->click();
    }

    // A new item's dialog, as Inventory > New Item opens it.
    std::unique_ptr<frmItemDetails> NewItemDialog() {
        // Setting CurrentItemID to -1 before construction opens the dialog for a new item.
        CurrentItemID = -1;
        return std::make_unique<frmItemDetails>();
    }
};

TEST_F(PickerRefill, WarehousesAndLocationsAddedInTheirDialogAreOfferedByTheNextItemDialog) {
    {
        // This dialog is destroyed before the changes, so the later one is built fresh.
        const auto before = NewItemDialog();
        EXPECT_EQ(Entries(*before->cboWarehouse), QStringList({"Main Warehouse"}));
    }
    {
        frmLocations locations;
        AddThrough<frmAddWarehouse>(locations.cmdCatAdd, "frmAddWarehouse", "Annex");
        // The new warehouse is chosen after its add, so Shelf 9 lands in Annex.
        ASSERT_EQ(locations.cboWarehouses->Text(), "Annex");
        AddThrough<frmAddLocation>(locations.cmdAdd, "frmAddLocation", "Shelf 9");
    }
    const auto after = NewItemDialog();
    EXPECT_EQ(Entries(*after->cboWarehouse), QStringList({"Annex", "Main Warehouse"}));
    // Index 0 is Annex, whose storage list shows N/A followed by Shelf 9.
    after->cboWarehouse->setListIndex(0);
    EXPECT_EQ(Entries(*after->cboStorage), QStringList({"N/A", "Shelf 9"}));
}

TEST_F(PickerRefill, TaxRatesAndCategoriesAddedInTheirDialogsAreOfferedByTheNextItemDialog) {
    {
        frmTaxRate rates;
        Modals().OnShow("frmAddTaxRate", [](QDialog* dialog) {
            auto& d = static_cast<frmAddTaxRate&>(*dialog);
            Type(d.txtName, "GST");
            Type(d.txtPercentage, "7.5");
            d.cmdOk->click();
        });
        rates.cmdAdd->click();
        frmCategories categories;
        AddThrough<frmAddCategory>(categories.cmdCatAdd, "frmAddCategory", "Garden");
    }
    const auto after = NewItemDialog();
    EXPECT_EQ(Entries(*after->cboTaxRate), QStringList({"N/A", "GST"}));
    EXPECT_EQ(Entries(*after->cboCategory), QStringList({"N/A", "Garden"}));
    // Index 1 is Garden, after N/A. A category with no sub-categories offers only All
    // Sub-Categories and None.
    after->cboCategory->setListIndex(1);
    EXPECT_EQ(Entries(*after->cboSubCategory), QStringList({"All Sub-Categories", "None"}));
}

} // namespace
