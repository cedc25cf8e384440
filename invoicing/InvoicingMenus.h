#pragma once

// Invoicing and report commands of the main window's menus that open a window
// or a printed report rather than a panel (Invoices, Reports and Configure menus).
void mnuReservationFind_Click();
void mnuInvoiceSetInvoiceNo_Click();
void mnuReportReorder_Click();
void mnuReportFilterReorder_Click();
void mnuReportStockLevel_Click();
void mnuConfigInvoiceStyle_Click();
