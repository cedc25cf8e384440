#include "ExchangeMenus.h"

#include "exchange/ConfigWizard.h"
#include "exchange/CsvExport.h"
#include "exchange/DatabaseBackup.h"
#include "exchange/ImportWizard.h"
#include "exchange/MailingListWizard.h"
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

void mnuWebConfig_Click() {}

void mnuWebCreatePage_Click() {}

void mnuConfigureWizard_Click() {
    // The first-run prompt calls this directly, outside any menu's guard.
    RunHandler(RunConfigWizard);
}
