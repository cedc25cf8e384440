#include "ExchangeMenus.h"

void mnuFileImportInventory_Click() {}

void mnuFileExportResCSV_Click() {}

void mnuFileExpInventory_Click() {}

void mnuFileExportCustomers_Click() {}

void mnuFileExportTodayRes_Click() {}

void mnuFileBackup_Click() {}

void mnuCustMailingList_Click() {}

void mnuWebConfig_Click() {}

void mnuWebCreatePage_Click() {}

void mnuConfigureWizard_Click() {}
