#include "invoicing/NewInvoicePanel.h"

// Changing the lines of the current invoice: bar code, the item dialogs,
// editing and deleting a line.

void NewInvoicePanel::cmdAddBarCodeItem_Click() {}

void NewInvoicePanel::cmdAddOrderItem_Click() {}

void NewInvoicePanel::cmdAddGroupItems_Click() {}

void NewInvoicePanel::cmdEditOrderItem_Click() {}

void NewInvoicePanel::cmdDeleteOrderItem_Click() {}

void NewInvoicePanel::gNewInvoice_DblClick() {}

void NewInvoicePanel::txtBarcode_GotFocus() {}

void NewInvoicePanel::txtBarcode_LostFocus() {}
