#include "InvoicingMenus.h"

void mnuReservationFind_Click() {}

void mnuInvoiceSetInvoiceNo_Click() {}

void mnuReportReorder_Click() {}

void mnuReportFilterReorder_Click() {}

void mnuReportStockLevel_Click() {}

void mnuConfigInvoiceStyle_Click() {}
