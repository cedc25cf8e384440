#include "CatalogueMenus.h"

void mnuInventoryReceive_Click() {}

void mnuInvTaxRates_Click() {}

void mnuInvLocations_Click() {}

void mnuInvCats_Click() {}

void mnuConfigMultipleItemPricing_Click() {}
