// The set-up wizards as the main window's menus start them: the configuration
// wizard over the main window, its second tax reaching the invoice panel's
// labels at once, and the mailing-list wizard from the Customers menu.

#include "MainWindowFixture.h"

#include "UiTestHelpers.h"

#include "app/frmMain.h"
#include "exchange/ConfigWizard.h"
#include "exchange/MailingListWizard.h"
#include "shared/core/Globals.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class SetupMenus : public MainWindowFixture {
protected:
    // Packs three facts into one list so a failed comparison shows them all: label 26's text,
    // whether label 26 is hidden, and whether lblSecondTax is hidden.
    QStringList SecondTaxLabels() {
        return {m_main->lblLabels(26)->text(),
                m_main->lblLabels(26)->isHidden() ? "hidden" : "shown",
                Ctl<QLabel>("lblSecondTax")->isHidden() ? "hidden" : "shown"};
    }
};

// Every dialog passed here must be a WizardPageWindow; clicking its Next button moves the wizard
// on to its next page.
void Next(QDialog* d) {
    static_cast<WizardPageWindow*>(d)->cmdNext->click();
}

} // namespace

TEST_F(SetupMenus, ConfigurationWizardShowsTheSecondTaxOnTheInvoicePanelAtOnce) {
    ASSERT_NO_FATAL_FAILURE(ShowMainExposed());
    ASSERT_EQ(SecondTaxLabels(), QStringList({"2nd Sales Tax:", "hidden", "hidden"}));
    // Handlers are registered before the menu is triggered, because each page is shown modally
    // while trigger() is still running.
    for (const char* page :
         {"frmWizConfig_Welcome", "frmWizConfig_Business", "frmWizConfig_Logo",
          "frmWizConfig_Barcode", "frmWizConfig_PickingList", "frmWizConfig_Cats"})
        Modals().OnShow(page, [this](QDialog* d) {
            EXPECT_EQ(d->parentWidget(), m_main.get());
            Next(d);
        });
    // Ticks the second-tax box first, which presumably enables the name field, then names the tax
    // "PST".
    Modals().OnShow("frmWizConfig_Tax", [](QDialog* d) {
        auto& p = static_cast<frmWizConfig_Tax&>(*d);
        p.chkEnableTax2->click();
        Type(p.txtSalesTaxName2, "PST");
        p.cmdNext->click();
    });
    // The labels still read "2nd Sales Tax:" and stay hidden here, so the change is applied only
    // when Finish is pressed.
    Modals().OnShow("frmWizConfig_Complete", [this](QDialog* d) {
        EXPECT_EQ(SecondTaxLabels(), QStringList({"2nd Sales Tax:", "hidden", "hidden"}))
            << "nothing changes before Finish";
        Next(d);
    });
    m_main->MenuItem(QStringLiteral("mnuConfigureWizard"))->trigger();
    // These checks rely on trigger() having run the whole wizard before it returns.
    EXPECT_EQ(SecondTaxLabels(), QStringList({"PST:", "shown", "shown"}));
    EXPECT_EQ(Scalar("SELECT SecondaryTaxName FROM settings").toString(), "PST");
}

TEST_F(SetupMenus, MailingListWizardWritesTheFileFromTheCustomersMenu) {
    ASSERT_NO_FATAL_FAILURE(LoadMain());
    // A single customer with an address, so the written file holds exactly that address and no
    // line break.
    Insert("INSERT INTO customer (FirstName, Email) VALUES ('A', 'a@example.com')");
    const QString file = AppFolder() + "/list.txt";
    Modals().OnShow("frmWizMailList_Welcome", Next);
    Modals().OnShow("frmWizMailList_File", [&](QDialog* d) {
        Type(static_cast<frmWizMailList_File*>(d)->txtName, file);
        Next(d);
    });
    Modals().OnShow("frmWizMailList_Complete", Next);
    m_main->MenuItem(QStringLiteral("mnuCustMailingList"))->trigger();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("a@example.com"));
}
