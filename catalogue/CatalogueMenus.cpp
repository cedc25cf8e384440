#include "CatalogueMenus.h"

#include "frmLocations.h"
#include "frmTaxRate.h"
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

void mnuInvTaxRates_Click() {
    frmTaxRate dialog(Owner());
    ShowModal(&dialog);
}

void mnuInvLocations_Click() {
    frmLocations dialog(Owner());
    ShowModal(&dialog);
}

void mnuInvCats_Click() {}

void mnuConfigMultipleItemPricing_Click() {}
