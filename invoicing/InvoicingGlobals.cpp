/*
 * Defines the values the invoice panel and its dialogs exchange, with their starting values: -1 or
 * "-1" means no item, invoice or filter id yet.
 */
#include "invoicing/InvoicingGlobals.h"

qint64 InvoicePriceListID = 0;
qint32 AddItemID = -1;
qint32 AddItemQuantity = 0;
Currency AddItemPrice;
qint32 EditItemQuantity = 0;
Currency EditItemPrice;
QList<GroupItem> GroupItems;
qint32 GroupItemCount = 0;
bool ReorderFilterChosen = false;
qint16 ReorderFilterMode = 0;
QString ReorderFilterID = QStringLiteral("-1");
QString ReorderSortField = QStringLiteral("Name");
bool InvoiceFound = false;
qint32 FoundInvoiceID = -1;
