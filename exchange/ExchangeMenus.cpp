#include "ExchangeMenus.h"

#include "exchange/ConfigWizard.h"
#include "exchange/MailingListWizard.h"
#include "platform/widgets/ErrorGuard.h"

void mnuFileImportInventory_Click() {}

void mnuFileExportResCSV_Click() {}

void mnuFileExpInventory_Click() {}

void mnuFileExportCustomers_Click() {}

void mnuFileExportTodayRes_Click() {}

void mnuFileBackup_Click() {}

void mnuCustMailingList_Click() {
    RunMailingListWizard();
}

void mnuWebConfig_Click() {}

void mnuWebCreatePage_Click() {}

void mnuConfigureWizard_Click() {
    // The first-run prompt calls this directly, outside any menu's guard.
    RunHandler(RunConfigWizard);
}
