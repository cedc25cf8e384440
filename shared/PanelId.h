#pragma once

// The main window's panels. The values are the panel numbers the design gave
// them (the order of the panel array); ShowPanel and MainShell::Panel take
// either.
enum class PanelId {
    NewInvoice = 0,
    InvoiceHistory = 1,
    Customers = 2,
    Reports = 3, // the quick statistics
    Inventory = 4,
    Vendors = 5,
    ItemGroups = 6,
};
