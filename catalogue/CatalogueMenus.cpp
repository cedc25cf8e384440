#include "CatalogueMenus.h"

#include "InventoryPanel.h"
#include "frmCategories.h"
#include "frmLocations.h"
#include "frmMultiplePricing.h"
#include "frmReceiveStock.h"
#include "frmTaxRate.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/MainShell.h"

namespace {

// The main window, the owner of the dialogs these commands open.
QWidget* Owner() {
    MainShell* shell = TheMainShell();
    return shell ? shell->Window() : nullptr;
}

// The inventory panel's price-list box shows the lists as they now are, on
// the first by name, and the inventory list is rebuilt for it. The invoice
// panel's box needs nothing: it is refilled whenever that panel opens.
void RefillInventoryPriceLists() {
    MainShell* shell = TheMainShell();
    auto* inventory =
        shell ? qobject_cast<InventoryPanel*>(shell->Panel(PanelId::Inventory)) : nullptr;
    if (!inventory)
        return;
    inventory->FillPriceLists();
    if (inventory->cboInvoicePriceList->ListCount() > 0)
        inventory->cboInvoicePriceList->setListIndex(0);
}

} // namespace

void mnuInventoryReceive_Click() {
    // Nothing is refreshed afterwards: a list showing keeps its counts until
    // it is next refreshed.
    frmReceiveStock dialog(Owner());
    ShowModal(&dialog);
}

void mnuInvTaxRates_Click() {
    frmTaxRate dialog(Owner());
    ShowModal(&dialog);
}

void mnuInvLocations_Click() {
    frmLocations dialog(Owner());
    ShowModal(&dialog);
}

void mnuInvCats_Click() {
    frmCategories dialog(Owner());
    ShowModal(&dialog);
}

void mnuConfigMultipleItemPricing_Click() {
    {
        frmMultiplePricing dialog(Owner());
        ShowModal(&dialog);
    }
    // Whether or not anything changed.
    RefillInventoryPriceLists();
}
