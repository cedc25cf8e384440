// File > "Import In&ventory..." over the main window: Finish shows the
// inventory panel listing what was imported; Cancel on the last page keeps
// the import and leaves the panel shown before.

#include "MainWindowFixture.h"

#include "GridTestHelpers.h"
#include "UiTestHelpers.h"

#include "app/frmMain.h"
#include "catalogue/InventoryPanel.h"
#include "exchange/ImportWizard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/VbComboBox.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Shows the main window and writes a small CSV file into the app folder for the import wizard to
// read.
class ImportMenu : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
        m_file = AppFolder() + "/items.csv";
        QFile out(m_file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // A header row and one item, Anchor at 12.5, with CRLF line ends.
        out.write("Name,Price\r\nAnchor,12.5\r\n");
    }

    // Runs the wizard from the menu; `last` handles its last page.
    void Run(const ModalScript::Driver& last) {
        // Each page's handler runs when that page is shown. The pages needing no input just press
        // Next.
        const auto next = [](QDialog* d) { static_cast<WizardPageWindow*>(d)->cmdNext->click(); };
        Modals().OnShow("frmWizImport_Welcome", next);
        Modals().OnShow("frmWizImport_File", [this](QDialog* d) {
            Type(static_cast<frmWizImport_File*>(d)->txtName, m_file);
            static_cast<WizardPageWindow*>(d)->cmdNext->click();
        });
        Modals().OnShow("frmWizImport_Preview", [](QDialog* d) {
            auto& p = *static_cast<frmWizImport_Preview*>(d);
            // Next stays disabled until the page is ready; if it is not enabled within 3000 ms,
            // the ASSERT ends this handler.
            ASSERT_TRUE(QTest::qWaitFor([&] { return p.cmdNext->isEnabled(); }, 3000));
            p.cboImportField(1)->setListIndex(1);  // Name
            p.cboImportField(13)->setListIndex(2); // Retail from Price
            p.cmdNext->click();
        });
        Modals().OnShow("frmWizImport_Complete", last);
        // All page handlers are registered before this trigger starts the wizard.
        m_main->MenuItem(QStringLiteral("mnuFileImportInventory"))->trigger();
    }

    QString m_file;
};

} // namespace

TEST_F(ImportMenu, FinishShowsTheInventoryPanelListingTheImportedItems) {
    ASSERT_FALSE(m_main->picInventory->isVisible());
    Run([](QDialog* d) { static_cast<WizardPageWindow*>(d)->cmdNext->click(); });
    ASSERT_TRUE(m_main->picInventory->isVisible());
    EXPECT_FALSE(m_main->picNewInvoice->isVisible());
    const FlexGrid& grid = *m_main->picInventory->gInventory;
    // The header row plus the one imported item, whose price is shown formatted as $12.50.
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 1), "Anchor");
    EXPECT_EQ(grid.TextMatrix(1, 2), "$12.50");
}

TEST_F(ImportMenu, CancelOnTheLastPageKeepsTheImportAndShowsNoPanel) {
    QWidget* shown = nullptr;
    // Remembers the visible panel among ids 0 to 6 as the one shown before the import.
    for (int i = 0; i <= 6; ++i)
        if (m_main->Panel(PanelId(i))->isVisible())
            shown = m_main->Panel(PanelId(i));
    Run([](QDialog* d) { static_cast<WizardPageWindow*>(d)->cmdCancel->click(); });
    // Both the item and its price list entry are stored even though the last page was cancelled.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM item WHERE Name = 'Anchor'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ItemPriceList WHERE Price = 12.5"), 1);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(m_main->picInventory->isVisible());
}
