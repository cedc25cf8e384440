#include "CatalogueMenus.h"

#include "frmCategories.h"
#include "frmLocations.h"
#include "platform/widgets/Modal.h"
#include "shared/MainShell.h"

namespace {

// The main window, the owner of the dialogs these commands open.
QWidget* Owner() {
    MainShell* shell = TheMainShell();
    return shell ? shell->Window() : nullptr;
}

} // namespace

void mnuInventoryReceive_Click() {}

void mnuInvTaxRates_Click() {}

void mnuInvLocations_Click() {
    frmLocations dialog(Owner());
    ShowModal(&dialog);
}

void mnuInvCats_Click() {
    frmCategories dialog(Owner());
    ShowModal(&dialog);
}

void mnuConfigMultipleItemPricing_Click() {}
