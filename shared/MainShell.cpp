/*
 * Maps each panel to its element of the main window's Label1 and Shape1 control arrays, and keeps
 * the one registered shell pointer that TheMainShell returns.
 */
#include "shared/MainShell.h"

namespace {
MainShell* g_shell = nullptr;
}

// Clears the registration only when this object is the registered shell; destroying any other
// shell leaves it in place.
MainShell::~MainShell() {
    if (g_shell == this)
        g_shell = nullptr;
}

QLabel* MainShell::PanelTitle(PanelId panel) const {
    switch (panel) {
    case PanelId::NewInvoice:
        return Label1(1);
    case PanelId::InvoiceHistory:
        return Label1(8);
    case PanelId::Customers:
        return Label1(17);
    case PanelId::Reports:
        return Label1(15);
    case PanelId::Inventory:
        return Label1(0);
    case PanelId::Vendors:
        return Label1(2);
    case PanelId::ItemGroups:
        return Label1(3);
    }
    // An unlisted value falls through to element -1.
    return Label1(-1); // no such panel: throws as a missing element does
}

QFrame* MainShell::GuideShape(PanelId panel) const {
    switch (panel) {
    case PanelId::InvoiceHistory:
        return Shape1(1);
    case PanelId::Customers:
        return Shape1(3);
    case PanelId::Reports:
        return Shape1(2);
    case PanelId::Inventory:
        return Shape1(4);
    case PanelId::Vendors:
        return Shape1(0);
    case PanelId::ItemGroups:
        return Shape1(6);
    case PanelId::NewInvoice:
        // The invoice panel falls through to element -1, like any unlisted value.
        break; // the invoice panel has none
    }
    return Shape1(-1);
}

MainShell* TheMainShell() {
    return g_shell;
}

void RegisterMainShell(MainShell* shell) {
    // Replaces any earlier registration without checking it.
    g_shell = shell;
}
