// The layout pass: fits the back panel, the seven panels and their contents
// to the window's client area after every size change.

#include "app/frmMain.h"
#include "catalogue/InventoryPanel.h"
#include "catalogue/ItemGroupsPanel.h"
#include "catalogue/VendorsPanel.h"
#include "customers/CustomersPanel.h"
#include "invoicing/InvoiceHistoryPanel.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/reports/ReportsPanel.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbLine.h"
#include "shared/ListPanel.h"

#include <QChartView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QToolBar>

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RunHandler([this] { Form_Resize(); });
}

void frmMain::Form_Resize() {
    if (ClientArea == nullptr || Toolbar == nullptr || picBack == nullptr ||
        picNewInvoice == nullptr || picArrivals == nullptr || picCustomers == nullptr ||
        picReports == nullptr || picInventory == nullptr || picVendors == nullptr ||
        picItemGroups == nullptr)
        return; // still being built

    // The client area lies below the menu bar and holds the toolbar across its top.
    const int W = Width(ClientArea);
    const int H = Height(ClientArea);
    const int T = Height(Toolbar);

    // Step 1: the back panel and the New Invoice panel, which fills it.
    Assign([&] { SetTop(picBack, T + 20); });
    Assign([&] { SetWidth(picBack, W); });
    Assign([&] { SetHeight(picBack, H - T); });
    picNewInvoice->Arrange(W, H, T);

    // Step 2: the Invoice History frame, the list panels' height and the
    // provisional grid widths the stretch columns are worked out from.
    InvoiceHistoryPanel* const ih = picArrivals;
    ih->ArrangeFrame(W, H, T);
    for (QWidget* panel : {static_cast<QWidget*>(picInventory), static_cast<QWidget*>(picVendors),
                           static_cast<QWidget*>(picItemGroups)})
        Assign([&] { SetHeight(panel, Height(ih)); });
    Assign([&] {
        SetWidth(ih->InvoiceGrid(),
                 Left(Shape1(1)) + Width(Shape1(1)) - Left(ih->InvoiceGrid()) - 200);
    });
    for (FlexGrid* grid : {gcust(), gInventory(), gVendors(), gItemGroups()})
        Assign([&] { SetWidth(grid, Width(gInvoices()) - 100); });
    Assign([&] { SetWidth(picCustomers->Label3, Width(gcust())); });

    // Step 3: the stretch columns.
    StretchColumn(gInvoices(), picArrivals->Parts.stretchColumn, 400);
    StretchColumn(gcust(), picCustomers->Parts.stretchColumn, 400);
    StretchColumn(gInventory(), picInventory->Parts.stretchColumn, 400);
    picNewInvoice->StretchColumns();
    StretchColumn(gVendors(), picVendors->Parts.stretchColumn, 400);
    StretchColumn(gItemGroups(), picItemGroups->Parts.stretchColumn, 400);

    // Step 4: the statistics panel.
    picReports->Arrange(W, H, T);

    // Step 5: the customers panel, the template of the other list panels.
    picCustomers->Arrange(W, H, T);

    // Step 6: the other list panels copy the template. The Inventory title
    // goes first: the other titles copy it.
    const ListPanelParts& templ = picCustomers->Parts;
    picInventory->FollowTemplate(templ);
    FollowListTemplate(picArrivals->Parts, templ, picInventory->Parts.title, true);
    FollowListTemplate(picVendors->Parts, templ, picInventory->Parts.title, false);
    FollowListTemplate(picItemGroups->Parts, templ, picInventory->Parts.title, false);
}
