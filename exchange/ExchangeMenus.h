#pragma once

// Data exchange and setup commands of the main window's menus: imports and
// exports, the backup, the wizards and the (hidden) web-order page.
void mnuFileImportInventory_Click();
void mnuFileExportResCSV_Click();
void mnuFileExpInventory_Click();
void mnuFileExportCustomers_Click();
void mnuFileExportTodayRes_Click();
void mnuFileBackup_Click();
void mnuCustMailingList_Click();
void mnuWebConfig_Click();
void mnuWebCreatePage_Click();
// Also run by the first-run prompts.
void mnuConfigureWizard_Click();
