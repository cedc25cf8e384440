/*
 * Runs the invoicing and report menu commands. Each dialog is shown modally inside its own block
 * and read there, so it is destroyed before its result is acted on. Find Invoice passes a chosen
 * id to the invoice editor panel, and the filtered reorder report runs only when its dialog
 * returns a choice.
 */
#include "InvoicingMenus.h"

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
    // Without a main shell, the dialogs open with no owner window.
    return TheMainShell() ? TheMainShell()->Window() : nullptr;
}

} // namespace

void mnuReservationFind_Click() {
    std::optional<qint32> found;
    {
        frmFindInvoice dialog(DialogOwner());
        ShowModal(&dialog);
        found = dialog.FoundInvoice();
    }
    if (!found)
        return;
    // The invoice editor opens it.
    auto* editor = TheMainShell()
                       ? qobject_cast<NewInvoicePanel*>(TheMainShell()->Panel(PanelId::NewInvoice))
                       : nullptr;
    // When no invoice editor panel is found, the chosen invoice is not opened and nothing is
    // shown.
    if (!editor)
        return;
    editor->Invoice().Open(*found);
}

void mnuInvoiceSetInvoiceNo_Click() {
    frmSetNextInvoiceNo dialog(DialogOwner());
    ShowModal(&dialog);
}

void mnuReportReorder_Click() {
    ShowReorderReport();
}

void mnuReportFilterReorder_Click() {
    std::optional<frmReorderReportFilter::Choice> chosen;
    {
        frmReorderReportFilter dialog(DialogOwner());
        ShowModal(&dialog);
        chosen = dialog.Chosen();
    }
    if (chosen)
        ShowFilteredReorderReport(chosen->mode, chosen->id, chosen->sortField);
}

void mnuReportStockLevel_Click() {
    ShowStockLevelReport();
}

void mnuConfigInvoiceStyle_Click() {
    frmConfigInvoice dialog(DialogOwner());
    ShowModal(&dialog);
}
