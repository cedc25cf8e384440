#include "invoicing/NewInvoicePanel.h"

void NewInvoicePanel::cboPriceList_Click() {}

bool NewInvoicePanel::AddNewOrderItemToDB(qint32, qint32, double, bool, Currency) {
    return false;
}

void NewInvoicePanel::RefreshNewInvoiceItemsList(int, qint64) {}
