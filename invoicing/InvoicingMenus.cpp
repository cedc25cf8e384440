#include "InvoicingMenus.h"

#include "invoicing/InvoicingGlobals.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/frmConfigInvoice.h"
#include "invoicing/frmFindInvoice.h"
#include "invoicing/frmReorderReportFilter.h"
#include "invoicing/frmSetNextInvoiceNo.h"
#include "invoicing/reports/StockReports.h"
#include "platform/widgets/Modal.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"

namespace {

QWidget* DialogOwner() {
    return TheMainShell() ? TheMainShell()->Window() : nullptr;
}

} // namespace

void mnuReservationFind_Click() {
    InvoiceFound = false;
    FoundInvoiceID = -1;
    {
        frmFindInvoice dialog(DialogOwner());
        ShowModal(&dialog);
    }
    if (!InvoiceFound)
        return;
    // The invoice editor is panel 0; it opens the current invoice for editing.
    auto* editor =
        TheMainShell() ? qobject_cast<NewInvoicePanel*>(TheMainShell()->Panel(0)) : nullptr;
    if (!editor)
        return;
    CurrentInvoiceID = FoundInvoiceID;
    editor->mnuReservationAdd_Click();
}

void mnuInvoiceSetInvoiceNo_Click() {
    frmSetNextInvoiceNo dialog(DialogOwner());
    ShowModal(&dialog);
}

void mnuReportReorder_Click() {
    ShowReorderReport();
}

void mnuReportFilterReorder_Click() {
    ReorderFilterChosen = false;
    {
        frmReorderReportFilter dialog(DialogOwner());
        ShowModal(&dialog);
    }
    if (ReorderFilterChosen)
        ShowFilteredReorderReport(ReorderFilterMode, ReorderFilterID, ReorderSortField);
}

void mnuReportStockLevel_Click() {
    ShowStockLevelReport();
}

void mnuConfigInvoiceStyle_Click() {
    frmConfigInvoice dialog(DialogOwner());
    ShowModal(&dialog);
}
