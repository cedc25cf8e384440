// The Configure menu's catalogue commands open their dialogs over the main window.

#include "MainWindowFixture.h"

#include "GridTestHelpers.h"
#include "UiTestHelpers.h"

#include "app/frmMain.h"
#include "catalogue/InventoryPanel.h"
#include "catalogue/frmAddPriceList.h"
#include "catalogue/frmCategories.h"
#include "catalogue/frmLocations.h"
#include "catalogue/frmMultiplePricing.h"
#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/Globals.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

class ConfigureMenu : public MainWindowFixture {};

TEST_F(ConfigureMenu, ItemLocationsOpensTheWarehouseDialogAtTheFirstWarehouse) {
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    DbConnection().Execute("INSERT INTO warehouse (name) VALUES ('Annex')");
    bool shown = false;
    Modals().OnShow("frmLocations", [&](QDialog* dialog) {
        auto& d = static_cast<frmLocations&>(*dialog);
        shown = true;
        EXPECT_EQ(d.parentWidget(), m_main.get());
        EXPECT_EQ(d.windowTitle(), "Configure Item Locations");
        EXPECT_EQ(d.cboWarehouses->Text(), "Annex");
        d.cmdCancel->click();
    });
    m_main->MenuItem(QStringLiteral("mnuInvLocations"))->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(ConfigureMenu, ItemCategoriesOpensTheCategoryDialogAtTheFirstCategory) {
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    DbConnection().Execute("INSERT INTO category (name) VALUES ('Tools')");
    DbConnection().Execute("INSERT INTO category (name) VALUES ('Paint')");
    bool shown = false;
    Modals().OnShow("frmCategories", [&](QDialog* dialog) {
        auto& d = static_cast<frmCategories&>(*dialog);
        shown = true;
        EXPECT_EQ(d.parentWidget(), m_main.get());
        EXPECT_EQ(d.windowTitle(), "Configure Categories");
        EXPECT_EQ(d.cboCategories->Text(), "Paint");
        d.cmdCancel->click();
    });
    m_main->MenuItem(QStringLiteral("mnuInvCats"))->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(ConfigureMenu, ClosingThePriceListDialogRefillsTheInventoryPanelOnItsFirstList) {
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    m_main->MenuItem(QStringLiteral("mnuViewInventory"))->trigger();
    InventoryPanel& inventory = *m_main->picInventory;
    VbComboBox& combo = *inventory.cboInvoicePriceList;
    DbConnection().Execute("INSERT INTO item (Number, Name) VALUES ('1', 'Anchor')");
    AddPrice(DbConnection().LastInsertId(), 1, Variant(10.0));

    const auto entries = [&] {
        QStringList names;
        for (int i = 0; i < combo.ListCount(); ++i)
            names << combo.List(i);
        return names;
    };
    const auto openAndClose = [&](const std::function<void(frmMultiplePricing&)>& use) {
        bool shown = false;
        Modals().OnShow("frmMultiplePricing", [&](QDialog* dialog) {
            auto& d = static_cast<frmMultiplePricing&>(*dialog);
            shown = true;
            EXPECT_EQ(d.parentWidget(), m_main.get());
            EXPECT_EQ(d.windowTitle(), "Configure Multiple Item Pricing");
            use(d);
            d.cmdCancel->click();
        });
        m_main->MenuItem(QStringLiteral("mnuConfigMultipleItemPricing"))->trigger();
        EXPECT_TRUE(shown);
    };

    // A list added in the dialog is offered at once, chosen as the first by
    // name, and the inventory shows its prices of 0.
    Modals().OnShow("frmAddPriceList", [](QDialog* dialog) {
        auto& n = static_cast<frmAddPriceList&>(*dialog);
        Type(n.txtName, "Dealer");
        n.cmdOk->click();
    });
    openAndClose([](frmMultiplePricing& d) {
        d.cmdAdd->click();
        EXPECT_EQ(d.lstItems->count(), 2);
    });
    EXPECT_EQ(entries(), QStringList({"Dealer", "Retail"}));
    EXPECT_EQ(combo.ListIndex(), 0);
    EXPECT_EQ(inventory.gInventory->TextMatrix(0, 2), "Dealer");
    EXPECT_EQ(GridRow(*inventory.gInventory, 1), QStringList({"1", "Anchor", "$0.00", "N/A", "0"}));

    // Closing without a change still goes back to the first list and rebuilds.
    combo.setListIndex(1);
    ASSERT_EQ(GridColumn(*inventory.gInventory, 2), QStringList({"$10.00"}));
    openAndClose([](frmMultiplePricing&) {});
    EXPECT_EQ(entries(), QStringList({"Dealer", "Retail"}));
    EXPECT_EQ(combo.Text(), "Dealer");
    EXPECT_EQ(GridColumn(*inventory.gInventory, 2), QStringList({"$0.00"}));
}

} // namespace
