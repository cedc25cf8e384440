#pragma once

#include <array>

// The main window's panels. The values are the panel numbers the design gave
// them (the order of the panel array); ShowPanel and MainShell::Panel take
// these names, never a number.
enum class PanelId {
    NewInvoice = 0,
    InvoiceHistory = 1,
    Customers = 2,
    Reports = 3, // the quick statistics
    Inventory = 4,
    Vendors = 5,
    ItemGroups = 6,
};

// Every panel, in the order of the panel array.
inline constexpr std::array<PanelId, 7> kAllPanels = {
    PanelId::NewInvoice, PanelId::InvoiceHistory, PanelId::Customers,  PanelId::Reports,
    PanelId::Inventory,  PanelId::Vendors,        PanelId::ItemGroups,
};
