// The Configure menu's catalogue commands open their dialogs over the main window.

#include "MainWindowFixture.h"

#include "app/frmMain.h"
#include "catalogue/frmCategories.h"
#include "catalogue/frmLocations.h"
#include "platform/core/Database.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/Globals.h"

#include <QAction>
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

} // namespace
