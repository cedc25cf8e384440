// The Configure menu's catalogue commands open their dialogs over the main window.

#include "MainWindowFixture.h"

#include "GridTestHelpers.h"
#include "UiTestHelpers.h"

#include "app/frmMain.h"
#include "catalogue/InventoryPanel.h"
#include "catalogue/core/TaxStore.h"
#include "catalogue/frmAddPriceList.h"
#include "catalogue/frmCategories.h"
#include "catalogue/frmLocations.h"
#include "catalogue/frmMultiplePricing.h"
#include "catalogue/frmTaxRate.h"
#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"

#include "UiTestHelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// Tests drive the main window's menu and answer each modal dialog through Modals().OnShow. Its
// callback runs when the dialog of that class name is shown, and each callback here ends its
// dialog.
class ConfigureMenu : public MainWindowFixture {
protected:
    // The invoice panel's second-tax caption: its text and whether it and
    // the amount label are shown.
    QStringList SecondTaxLabels() {
        // Caption 26 is the second-tax caption; isHidden reads each label's own hidden state.
        const bool captionShown = !m_main->lblLabels(26)->isHidden();
        const bool amountShown = !Ctl<QLabel>("lblSecondTax")->isHidden();
        return {m_main->lblLabels(26)->text(), captionShown ? "shown" : "hidden",
                amountShown ? "shown" : "hidden"};
    }
    // Opens the tax dialog from the menu and lets `drive` end it.
    void WithTaxDialog(const std::function<void(frmTaxRate&)>& drive) {
        // shown stays false if the menu command never opens frmTaxRate, which the check after
        // trigger reports.
        bool shown = false;
        Modals().OnShow("frmTaxRate", [&](QDialog* dialog) {
            shown = true;
            drive(static_cast<frmTaxRate&>(*dialog));
        });
        m_main->MenuItem(QStringLiteral("mnuInvTaxRates"))->trigger();
        EXPECT_TRUE(shown);
    }
};

TEST_F(ConfigureMenu, ItemLocationsOpensTheWarehouseDialogAtTheFirstWarehouse) {
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    DbConnection().Execute("INSERT INTO warehouse (name) VALUES ('Annex')");
    bool shown = false;
    Modals().OnShow("frmLocations", [&](QDialog* dialog) {
        auto& d = static_cast<frmLocations&>(*dialog);
        shown = true;
        // The dialog must be a child of the main window, carry its title, and open at Annex, the
        // warehouse just added.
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
        // Paint is added after Tools but is the one shown, so the first category is not the first
        // inserted.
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
    // Item Anchor gets a price of 10 in list 1, which the combo lists as Retail.
    AddPrice(DbConnection().LastInsertId(), 1, Variant(10.0));

    const auto entries = [&] {
        QStringList names;
        for (int i = 0; i < combo.ListCount(); ++i)
            names << combo.List(i);
        return names;
    };
    // Every pass checks the dialog's parent and title, runs use, then closes with Cancel; it fails
    // if the menu command showed no dialog.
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
        // Registered before the pricing dialog opens, this answers the add dialog that cmdAdd
        // shows, naming the new list Dealer.
        auto& n = static_cast<frmAddPriceList&>(*dialog);
        Type(n.txtName, "Dealer");
        n.cmdOk->click();
    });
    openAndClose([](frmMultiplePricing& d) {
        d.cmdAdd->click();
        // Dealer joins the one list there before.
        EXPECT_EQ(d.lstItems->count(), 2);
    });
    EXPECT_EQ(entries(), QStringList({"Dealer", "Retail"}));
    EXPECT_EQ(combo.ListIndex(), 0);
    // Header cell 2 names the list whose prices the grid shows; row 1 shows Anchor's new price of
    // 0 as $0.00.
    EXPECT_EQ(inventory.gInventory->TextMatrix(0, 2), "Dealer");
    EXPECT_EQ(GridRow(*inventory.gInventory, 1), QStringList({"1", "Anchor", "$0.00", "N/A", "0"}));

    // Closing without a change still goes back to the first list and rebuilds.
    combo.setListIndex(1);
    // Choosing Retail first shows its $10.00, so the later $0.00 proves the close moved back to
    // Dealer and rebuilt the grid.
    ASSERT_EQ(GridColumn(*inventory.gInventory, 2), QStringList({"$10.00"}));
    openAndClose([](frmMultiplePricing&) {});
    EXPECT_EQ(entries(), QStringList({"Dealer", "Retail"}));
    EXPECT_EQ(combo.Text(), "Dealer");
    EXPECT_EQ(GridColumn(*inventory.gInventory, 2), QStringList({"$0.00"}));
}

TEST_F(ConfigureMenu, TaxRatesOpensTheTaxDialogAndCloseBringsTheInvoicePanelUpToDate) {
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    AddTaxRate("GST", 7.5);
    // Before any change, the caption is the default and both labels are hidden.
    ASSERT_EQ(SecondTaxLabels(), QStringList({"2nd Sales Tax:", "hidden", "hidden"}));
    const struct {
        const char* how;
        bool enable;
        QString name;
        QStringList labels;
    } cases[] = {
        {"Close", true, "PST", {"PST:", "shown", "shown"}},
        {"Esc", false, "VAT", {"VAT:", "hidden", "hidden"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        WithTaxDialog([&](frmTaxRate& d) {
            EXPECT_EQ(d.parentWidget(), m_main.get());
            EXPECT_EQ(d.windowTitle(), "Configure Tax Rates");
            // Typed while the box is enabled; disabled boxes keep their text.
            if (!d.chkEnableTax2->isChecked())
                d.chkEnableTax2->click();
            Type(d.txtSalesTaxName2, c.name);
            // Unticking after typing leaves the typed name in the disabled box, so the Esc case
            // stores VAT with the tax off.
            if (!c.enable)
                d.chkEnableTax2->click();
            // Esc is sent to the list, and the Close case clicks cmdCancel. As the checks after
            // each pass show, both paths store the values and refresh the panel.
            if (QString(c.how) == "Esc")
                QTest::keyClick(d.lstItems, Qt::Key_Escape);
            else
                d.cmdCancel->click();
        });
        // The caption becomes the name followed by a colon, and both labels follow the enable
        // flag.
        EXPECT_EQ(SecondTaxLabels(), c.labels);
        EXPECT_EQ(CurrentSecondTax().name, c.name);
        EXPECT_EQ(CurrentSecondTax().enable, c.enable);
    }
}

TEST_F(ConfigureMenu, TheTaxDialogsCloseBoxLeavesTheInvoicePanelAsItWas) {
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    WithTaxDialog([](frmTaxRate& d) {
        d.chkEnableTax2->click();
        Type(d.txtSalesTaxName2, "PST");
        // close() ends the dialog as its window's close box does, without cmdCancel.
        d.close();
    });
    EXPECT_EQ(SecondTaxLabels(), QStringList({"2nd Sales Tax:", "hidden", "hidden"}));
    // The settings row still holds the default name with the tax off, so the close box saved
    // nothing.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM settings WHERE SecondaryTaxName = '2nd Sales Tax' AND "
                    "SecondaryTaxEnable = 0"),
              1);
}

TEST_F(ConfigureMenu, WithoutASettingsRowTheTaxDialogSetsThePanelFromTheUnchangedValues) {
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    // Every settings row is deleted, so the dialog has no row to save into.
    DbConnection().Execute("DELETE FROM settings");
    // Labels the unchanged values do not show, so that the update can be seen.
    m_main->ShowSecondTax(SecondTax{true, 5, "Levy"});
    WithTaxDialog([](frmTaxRate& d) {
        Type(d.txtSalesTaxName2, "PST");
        d.chkEnableTax2->click(); // ticked
        d.cmdCancel->click();
    });
    // Without a row the tax is what the load step shows then.
    EXPECT_EQ(SecondTaxLabels(), QStringList({"2nd Sales Tax:", "hidden", "hidden"}));
    // The typed PST and the tick are lost: the current tax is the no-row defaults, and no row is
    // inserted.
    EXPECT_EQ(CurrentSecondTax(), (SecondTax{false, 10, "2nd Sales Tax"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM settings"), 0);
}

} // namespace
