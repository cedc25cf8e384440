#include "InvoicingMenus.h"

#include "app/frmMain.h"
#include "invoicing/frmConfigInvoice.h"
#include "platform/Modal.h"

void mnuReservationFind_Click() {}

void mnuInvoiceSetInvoiceNo_Click() {}

void mnuReportReorder_Click() {}

void mnuReportFilterReorder_Click() {}

void mnuReportStockLevel_Click() {}

void mnuConfigInvoiceStyle_Click() {
    frmConfigInvoice dialog(MainForm());
    ShowModal(&dialog);
}
