// The Configure menu's catalogue commands open their dialogs over the main window.

#include "MainWindowFixture.h"

#include "app/frmMain.h"
#include "catalogue/frmLocations.h"
#include "catalogue/frmTaxRate.h"
#include "platform/core/Database.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/Globals.h"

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

class ConfigureMenu : public MainWindowFixture {
protected:
    // The invoice panel's second-tax caption: its text and whether it and
    // the amount label are shown.
    QStringList SecondTaxLabels() {
        const bool captionShown = !m_main->lblLabels(26)->isHidden();
        const bool amountShown = !P().lblSecondTax->isHidden();
        return {m_main->lblLabels(26)->text(), captionShown ? "shown" : "hidden",
                amountShown ? "shown" : "hidden"};
    }
    // Opens the tax dialog from the menu and lets `drive` end it.
    void WithTaxDialog(const std::function<void(frmTaxRate&)>& drive) {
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
        EXPECT_EQ(d.parentWidget(), m_main.get());
        EXPECT_EQ(d.windowTitle(), "Configure Item Locations");
        EXPECT_EQ(d.cboWarehouses->Text(), "Annex");
        d.cmdCancel->click();
    });
    m_main->MenuItem(QStringLiteral("mnuInvLocations"))->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(ConfigureMenu, TaxRatesOpensTheTaxDialogAndCloseBringsTheInvoicePanelUpToDate) {
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    AddTaxRate("GST", 7.5);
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
            if (!c.enable)
                d.chkEnableTax2->click();
            if (QString(c.how) == "Esc")
                QTest::keyClick(d.lstItems, Qt::Key_Escape);
            else
                d.cmdCancel->click();
        });
        EXPECT_EQ(SecondTaxLabels(), c.labels);
        EXPECT_EQ(SecondaryTaxName, c.name);
        EXPECT_EQ(SecondaryTaxEnable, c.enable);
    }
}

TEST_F(ConfigureMenu, TheTaxDialogsCloseBoxLeavesTheInvoicePanelAsItWas) {
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    WithTaxDialog([](frmTaxRate& d) {
        d.chkEnableTax2->click();
        Type(d.txtSalesTaxName2, "PST");
        d.close();
    });
    EXPECT_EQ(SecondTaxLabels(), QStringList({"2nd Sales Tax:", "hidden", "hidden"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM settings WHERE SecondaryTaxName = '2nd Sales Tax' AND "
                    "SecondaryTaxEnable = 0"),
              1);
}

TEST_F(ConfigureMenu, WithoutASettingsRowTheTaxDialogSetsThePanelFromTheUnchangedValues) {
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    DbConnection().Execute("DELETE FROM settings");
    // Values the panel does not show yet, so that the update can be seen.
    SecondaryTaxEnable = true;
    SecondaryTaxName = "Levy";
    WithTaxDialog([](frmTaxRate& d) {
        Type(d.txtSalesTaxName2, "PST");
        d.chkEnableTax2->click(); // cleared
        d.cmdCancel->click();
    });
    EXPECT_EQ(SecondTaxLabels(), QStringList({"Levy:", "shown", "shown"}));
    EXPECT_TRUE(SecondaryTaxEnable);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM settings"), 0);
}

} // namespace
