#pragma once

// Catalogue commands of the main window's menus that open a window of their
// own rather than a panel (Inventory and Configure menus).
void mnuInventoryReceive_Click();
void mnuInvTaxRates_Click();
void mnuInvLocations_Click();
void mnuInvCats_Click();
void mnuConfigMultipleItemPricing_Click();
