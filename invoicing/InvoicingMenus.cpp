#include "InvoicingMenus.h"

#include "invoicing/InvoicingGlobals.h"
#include "invoicing/frmConfigInvoice.h"
#include "invoicing/frmReorderReportFilter.h"
#include "invoicing/reports/StockReports.h"
#include "platform/widgets/Modal.h"
#include "shared/MainShell.h"

void mnuReservationFind_Click() {}

void mnuInvoiceSetInvoiceNo_Click() {}

void mnuReportReorder_Click() {
    ShowReorderReport();
}

void mnuReportFilterReorder_Click() {
    ReorderFilterChosen = false;
    {
        frmReorderReportFilter dialog(TheMainShell() ? TheMainShell()->Window() : nullptr);
        ShowModal(&dialog);
    }
    if (ReorderFilterChosen)
        ShowFilteredReorderReport(ReorderFilterMode, ReorderFilterID, ReorderSortField);
}

void mnuReportStockLevel_Click() {
    ShowStockLevelReport();
}

void mnuConfigInvoiceStyle_Click() {
    frmConfigInvoice dialog(TheMainShell() ? TheMainShell()->Window() : nullptr);
    ShowModal(&dialog);
}
