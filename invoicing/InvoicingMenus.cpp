#include "InvoicingMenus.h"

#include "invoicing/frmConfigInvoice.h"
#include "platform/widgets/Modal.h"
#include "shared/MainShell.h"

void mnuReservationFind_Click() {}

void mnuInvoiceSetInvoiceNo_Click() {}

void mnuReportReorder_Click() {}

void mnuReportFilterReorder_Click() {}

void mnuReportStockLevel_Click() {}

void mnuConfigInvoiceStyle_Click() {
    frmConfigInvoice dialog(TheMainShell() ? TheMainShell()->Window() : nullptr);
    ShowModal(&dialog);
}
