#include "ExchangeMenus.h"

#include "exchange/ConfigWizard.h"
#include "exchange/FileCommands.h"
#include "exchange/ImportWizard.h"
#include "exchange/MailingListWizard.h"
#include "exchange/WebOrderPage.h"
#include "exchange/WebOrderWizard.h"
#include "platform/widgets/ErrorGuard.h"

void mnuFileImportInventory_Click() {
    RunImportWizard();
}

void mnuFileExportResCSV_Click() {
    ExportCsvCommand(CsvExportKind::Invoices);
}

void mnuFileExpInventory_Click() {
    ExportCsvCommand(CsvExportKind::Inventory);
}

void mnuFileExportCustomers_Click() {
    ExportCsvCommand(CsvExportKind::Customers);
}

void mnuFileExportTodayRes_Click() {
    ExportCsvCommand(CsvExportKind::Bookings);
}

void mnuFileBackup_Click() {
    BackupDatabaseCommand();
}

void mnuCustMailingList_Click() {
    RunMailingListWizard();
}

// The Web Orders menu is hidden, so these two are reached only from code:
// they guard themselves as a menu's handler would.
void mnuWebConfig_Click() {
    RunHandler(RunWebOrderWizard);
}

void mnuWebCreatePage_Click() {
    RunHandler(CreateWebOrderPageCommand);
}

void mnuConfigureWizard_Click() {
    // The first-run prompt calls this directly, outside any menu's guard.
    RunHandler(RunConfigWizard);
}
