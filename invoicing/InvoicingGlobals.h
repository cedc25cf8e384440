#pragma once

#include "platform/core/Currency.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// Values the invoice panel and its dialogs hand to each other: the opener
// presets them, the modal dialog writes its result, the opener reads it back.

// One member of an item group as the Add Group Items dialog hands it over.
struct GroupItem {
    qint32 ItemID = 0;
    qint32 Quantity = 1;
    Currency Price;
};

// The price list chosen on the invoice panel when a line dialog opens; 0
// when none is chosen there.
extern qint64 InvoicePriceListID;
extern qint32 AddItemID;            // item chosen in Add Order Item; -1 when none
extern qint32 AddItemQuantity;      // quantity chosen there
extern Currency AddItemPrice;       // unit price chosen there
extern qint32 EditItemQuantity;     // new quantity from Item Quantity
extern Currency EditItemPrice;      // new unit price from Item Quantity
extern QList<GroupItem> GroupItems; // the chosen group's items, in order (first at index 0)
extern qint32 GroupItemCount;       // number of entries in GroupItems

// The filtered reorder report's choice, from its filter dialog to the Reports
// menu: whether OK was clicked, the filter mode (ReorderFilter: 0 none,
// 1 vendor, 2 item, 3 location), the chosen id as text ("-1" with no filter)
// and the sort field ("Name" or "Number").
extern bool ReorderFilterChosen;
extern qint16 ReorderFilterMode;
extern QString ReorderFilterID;
extern QString ReorderSortField;
// Find Invoice's answer: whether the user chose an invoice, and which one
// (-1 before a choice). The menu handler presets both.
extern bool InvoiceFound;
extern qint32 FoundInvoiceID;
