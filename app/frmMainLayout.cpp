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

#include <QChartView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QToolBar>

namespace {

// Every assignment of the pass stands alone: one the control refuses (a
// negative size in a window smaller than the formulas allow) keeps the old
// value and the pass goes on.
template <class F> void Assign(F&& assignment) {
    TryStep(std::forward<F>(assignment));
}

// The stretch column takes whatever room the other columns leave, less the
// margin; when they leave none it keeps its width.
void StretchColumn(FlexGrid* grid, int stretch, int margin) {
    Assign([&] {
        int others = 0;
        for (int c = 0; c < grid->Cols(); ++c)
            if (c != stretch)
                others += grid->ColWidth(c);
        const int room = Width(grid) - others - margin;
        if (room > 0)
            grid->setColWidth(stretch, room);
    });
}

void CopyLine(VbLine* to, const VbLine* from) {
    Assign([&] { to->setX1(from->X1()); });
    Assign([&] { to->setX2(from->X2()); });
    Assign([&] { to->setY1(from->Y1()); });
    Assign([&] { to->setY2(from->Y2()); });
}

void CopyBox(QWidget* to, const QWidget* from) {
    Assign([&] { SetLeft(to, Left(from)); });
    Assign([&] { SetTop(to, Top(from)); });
    Assign([&] { SetWidth(to, Width(from)); });
    Assign([&] { SetHeight(to, Height(from)); });
}

} // namespace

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
    NewInvoicePanel* const ni = picNewInvoice;
    Assign([&] { SetTop(picBack, T + 20); });
    Assign([&] { SetWidth(picBack, W); });
    Assign([&] { SetHeight(picBack, H - T); });
    Assign([&] { SetWidth(ni, W); });
    Assign([&] { SetHeight(ni, H - T); });
    Assign([&] {
        SetHeight(ni->gNewInvoice, Height(ni) - Top(ni->gNewInvoice) -
                                       Height(ni->picNewInvoiceBotBit) -
                                       Height(ni->picNewInvoiceBotButts) - 800);
    });
    Assign([&] {
        SetTop(ni->picNewInvoiceBotButts, Height(ni) - Height(ni->picNewInvoiceBotButts) - 800);
    });
    Assign([&] {
        SetTop(ni->picNewInvoiceBotBit,
               Top(ni->picNewInvoiceBotButts) - Height(ni->picNewInvoiceBotBit));
    });
    Assign([&] { SetWidth(ni->picNewInvoiceBotBit, Width(ni) - Left(ni) - 2000); });
    Assign(
        [&] { SetLeft(ni->lblTotal, Width(ni->picNewInvoiceBotBit) - Width(ni->lblTotal) - 320); });
    Assign([&] { SetLeft(ni->lblSecondTax, Left(ni->lblTotal)); });
    Assign([&] { SetLeft(lblLabels(14), Left(ni->lblTotal) - Width(ni->lblTotal) + 800 - 750); });
    Assign([&] { SetLeft(lblLabels(26), Left(lblLabels(14))); });
    Assign([&] { SetWidth(ni->txtNotes, Left(lblLabels(14)) - Left(ni->txtNotes) - 50); });
    Assign([&] { SetLeft(ni->picNewInvoiceBut1, Width(ni) - Width(ni->picNewInvoiceBut1)); });
    Assign([&] {
        SetWidth(ni->gNewInvoice, Width(ni) - Width(ni->picNewInvoiceBut1) - Left(ni->gNewInvoice));
    });
    Assign([&] { SetWidth(Label1(1), Width(ni)); });
    Assign([&] { SetWidth(ni->Label5, Width(ni) - 300); });

    // Step 2: the Invoice History frame, the list panels' height and the
    // provisional grid widths the stretch columns are worked out from.
    InvoiceHistoryPanel* const ih = picArrivals;
    Assign([&] { SetWidth(ih, W - Left(ih) - 250); });
    Assign([&] { SetHeight(ih, H - Top(ih) - T - 1350); });
    Assign([&] { SetWidth(Shape1(1), Width(ih) - Left(ih) - 250); });
    Assign([&] { SetHeight(Shape1(1), Height(ih) - Top(Shape1(1))); });
    Assign([&] { SetHeight(picInventory, Height(ih)); });
    Assign([&] { SetHeight(picVendors, Height(ih)); });
    Assign([&] { SetHeight(picItemGroups, Height(ih)); });
    Assign([&] {
        SetWidth(ih->gInvoices, Left(Shape1(1)) + Width(Shape1(1)) - Left(ih->gInvoices) - 200);
    });
    for (FlexGrid* grid : {gcust(), gInventory(), gVendors(), gItemGroups()})
        Assign([&] { SetWidth(grid, Width(gInvoices()) - 100); });
    Assign([&] { SetWidth(picCustomers->Label3, Width(gcust())); });

    // Step 3: the stretch columns.
    StretchColumn(gInvoices(), 1, 400);
    StretchColumn(gcust(), 1, 400);
    StretchColumn(gInventory(), 1, 400);
    StretchColumn(gNewInvoice(), 2, 350);
    StretchColumn(gVendors(), 0, 400);
    StretchColumn(gItemGroups(), 0, 400);

    // Step 4: the statistics panel; the chart keeps its left and top, which
    // the Expand button may have moved.
    ReportsPanel* const rp = picReports;
    Assign([&] { SetWidth(rp, W - Left(rp) - 250); });
    Assign([&] { SetHeight(rp, H - Top(rp) - T - 1350); });
    Assign([&] { SetWidth(Shape1(2), Width(rp) - Left(rp) - 250); });
    Assign([&] { SetHeight(Shape1(2), Height(rp) - Top(Shape1(2))); });
    Assign([&] { SetWidth(rp->c, Width(Shape1(2)) - Left(rp->c) - 100); });
    Assign([&] { SetHeight(rp->c, Height(Shape1(2)) - Top(rp->c) - 100); });
    Assign([&] { SetWidth(Label1(15), Width(rp)); });

    // Step 5: the customers panel, the template of the other list panels.
    CustomersPanel* const cu = picCustomers;
    Assign([&] { SetWidth(cu, W - Left(cu) - 250); });
    Assign([&] { SetHeight(cu, H - Top(cu) - T - 1350); });
    Assign([&] { SetWidth(Shape1(3), Width(cu) - Left(cu) - 250); });
    Assign([&] { SetHeight(Shape1(3), Height(cu) - Top(Shape1(3))); });
    Assign([&] { SetWidth(Label1(17), Width(cu)); });
    Assign([&] { SetLeft(cu->picCustBot, Width(cu) - Width(cu->picCustBot) - 250); });
    Assign([&] { SetTop(cu->picCustBot, Height(cu) - Height(cu->picCustBot) - 250); });
    Assign([&] { SetWidth(cu->gcust, Width(Shape1(3)) - Left(Shape1(3)) - 200); });
    Assign([&] {
        SetHeight(cu->gcust, Height(Shape1(3)) - Top(Shape1(3)) - Height(cu->picCustBot) - 100);
    });
    Assign([&] { cu->Line6->setX2(Left(cu->picCustBot) + Width(cu->picCustBot)); });
    Assign([&] { cu->Line6->setY1(Top(cu->picCustBot) - 80); });
    Assign([&] { cu->Line6->setY2(cu->Line6->Y1()); });

    // Step 6: the other list panels copy the template. The Inventory title
    // goes first: the other titles copy it.
    InventoryPanel* const inv = picInventory;
    Assign([&] { SetTop(inv, Top(cu)); });
    Assign([&] { SetLeft(inv, Left(cu)); });
    Assign([&] { SetWidth(inv, Width(cu)); });
    Assign([&] { SetWidth(Label1(0), Width(Label1(17))); });
    Assign([&] { SetTop(Label1(0), Top(Label1(17))); });
    Assign([&] { SetTop(inv->gInventory, Top(cu->gcust) + 350); });
    Assign([&] { SetLeft(inv->gInventory, Left(cu->gcust)); });
    Assign([&] { SetWidth(inv->gInventory, Width(cu->gcust)); });
    Assign([&] { SetHeight(inv->gInventory, Height(cu->gcust)); });
    Assign([&] { SetLeft(inv->Label4, Left(cu->Label3)); });
    Assign([&] { SetWidth(inv->Label4, Width(cu->Label3)); });
    Assign([&] { SetTop(inv->Label4, Top(cu->Label3)); });
    CopyBox(inv->picInventoryButBar, cu->picCustBot);
    CopyLine(inv->Line1, cu->Line6);
    Assign([&] {
        SetTop(inv->lblInventoryTotal, Height(inv->gInventory) + Top(inv->gInventory) + 50);
    });
    Assign([&] { SetLeft(inv->lblInventoryTotal, Left(inv->gInventory)); });

    Assign([&] { SetTop(ih, Top(cu)); });
    Assign([&] { SetLeft(ih, Left(cu)); });
    Assign([&] { SetWidth(ih, Width(cu)); });
    Assign([&] { SetWidth(Label1(8), Width(Label1(0))); });
    Assign([&] { SetTop(Label1(8), Top(Label1(0))); });
    Assign([&] { SetTop(ih->gInvoices, Top(cu->gcust) + 350); });
    Assign([&] { SetLeft(ih->gInvoices, Left(cu->gcust)); });
    Assign([&] { SetWidth(ih->gInvoices, Width(cu->gcust)); });
    Assign([&] { SetHeight(ih->gInvoices, Height(cu->gcust)); });
    Assign([&] { SetLeft(ih->Label2, Left(cu->Label3)); });
    Assign([&] { SetWidth(ih->Label2, Width(cu->Label3)); });
    Assign([&] { SetTop(ih->Label2, Top(cu->Label3)); });
    CopyBox(ih->picSimpleCalButBar, cu->picCustBot);
    CopyLine(ih->Line2, cu->Line6);

    VendorsPanel* const ve = picVendors;
    Assign([&] { SetTop(ve, Top(cu)); });
    Assign([&] { SetLeft(ve, Left(cu)); });
    Assign([&] { SetWidth(ve, Width(cu)); });
    Assign([&] { SetWidth(Label1(2), Width(Label1(0))); });
    Assign([&] { SetTop(Label1(2), Top(Label1(0))); });
    CopyBox(ve->gVendors, cu->gcust);
    Assign([&] { SetLeft(ve->Label7, Left(cu->Label3)); });
    Assign([&] { SetWidth(ve->Label7, Width(cu->Label3)); });
    Assign([&] { SetTop(ve->Label7, Top(cu->Label3)); });
    CopyBox(ve->picVendorButBar, cu->picCustBot);
    CopyLine(ve->Line3, cu->Line6);

    ItemGroupsPanel* const ig = picItemGroups;
    Assign([&] { SetTop(ig, Top(cu)); });
    Assign([&] { SetLeft(ig, Left(cu)); });
    Assign([&] { SetWidth(ig, Width(cu)); });
    Assign([&] { SetWidth(Label1(3), Width(Label1(0))); });
    Assign([&] { SetTop(Label1(3), Top(Label1(0))); });
    CopyBox(ig->gItemGroups, cu->gcust);
    Assign([&] { SetLeft(ig->Label8, Left(cu->Label3)); });
    Assign([&] { SetWidth(ig->Label8, Width(cu->Label3)); });
    Assign([&] { SetTop(ig->Label8, Top(cu->Label3)); });
    CopyBox(ig->picItemGroupsBot, cu->picCustBot);
    CopyLine(ig->Line4, cu->Line6);
}
