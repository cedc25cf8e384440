#include "ExchangeMenus.h"

#include "exchange/CsvExport.h"
#include "exchange/DatabaseBackup.h"

void mnuFileImportInventory_Click() {}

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

void mnuCustMailingList_Click() {}

void mnuWebConfig_Click() {}

void mnuWebCreatePage_Click() {}

void mnuConfigureWizard_Click() {}
