/*
 * Shows the list of invoices and turns its buttons into requests to the invoice editor. The
 * constructor builds the frame shared by list panels, adds the filter combo box and the three
 * buttons, and routes their events to the handlers below. RefreshInvoiceList builds the statement
 * from fixed text, adding the unpaid-only clause for the filter's second entry, and fills the grid
 * through RefreshList. A click on a title re-sorts through SortExpressions. New, View/Edit and
 * Delete emit signals that LinkInvoicePanels connects to the editor, which in turn shows this list
 * again once an invoice is finished.
 */
#include "InvoiceHistoryPanel.h"

#include "invoicing/NewInvoicePanel.h"
#include "invoicing/core/InvoiceStore.h"
#include "platform/core/Database.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "platform/widgets/VbLine.h"
#include "shared/ListConventions.h"
#include "shared/ListPanel.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QLabel>
#include <QPushButton>

InvoiceHistoryPanel::InvoiceHistoryPanel(MainShell& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main) {
    ListPanelDesign design;
    design.panelName = "picArrivals";
    design.titleIndex = 8;
    design.title = "Invoice History";
    design.topIconIndex = 2;
    design.instructionsName = "Label2";
    design.instructions = "Instructions - you are currently viewing your Invoice History. This "
                          "includes all past invoices that have been created. To sort by a "
                          "column click it's title. For more details press F1 for help.";
    design.shapeIndex = 1;
    design.shapeLeft = 180;
    design.shapeTop = 870;
    design.shapeHeight = 6060;
    design.gridName = "gInvoices";
    design.gridTop = 1430;
    design.lineName = "Line2";
    design.barName = "picSimpleCalButBar";
    design.stretchColumn = 1;
    // The three buttons get their captions from this list; the lambda passed here adds the filter
    // combo box and its label inside the frame BuildListPanel builds.
    Parts = BuildListPanel(this, main, design,
                           {{cmdAddReservation, "cmdAddReservation", "New Invoice"},
                            {cmdViewDetails, "cmdViewDetails", "View/Edit Invoice"},
                            {cmdSimpleCalCancel, "cmdSimpleCalCancel", "Delete Invoice"}},
                           [this, &main] {
                               cboInvoiceFilter = NewComboBox(
                                   this, QStringLiteral("cboInvoiceFilter"), 1620, 1020, 2955, 315);
                               QLabel* filterLabel =
                                   NewArrayLabel(this, main.lblLabels, QStringLiteral("lblLabels"),
                                                 20, QStringLiteral("Show invoices:"), 390, 1080,
                                                 1305, 255, cboInvoiceFilter);
                               // The label's design box reaches into the combo box's left edge:
                               // keep the combo box on top.
                               filterLabel->lower();
                           });
    // The frame's parts are kept under the panel's own names, which the handlers and the layout
    // pass use.
    Label2 = Parts.instructions;
    gInvoices = Parts.grid;
    Line2 = Parts.line;
    picSimpleCalButBar = Parts.buttonBar;

    ConnectHandler(cboInvoiceFilter, &VbComboBox::Click, this,
                   [this] { cboInvoiceFilter_Click(); });
    ConnectHandler(gInvoices, &FlexGrid::Click, this, [this] { gInvoices_Click(); });
    ConnectHandler(gInvoices, &FlexGrid::DblClick, this, [this] { gInvoices_DblClick(); });
    ConnectHandler(cmdAddReservation, &QPushButton::clicked, this,
                   [this] { cmdAddReservation_Click(); });
    ConnectHandler(cmdViewDetails, &QPushButton::clicked, this, [this] { cmdViewDetails_Click(); });
    ConnectHandler(cmdSimpleCalCancel, &QPushButton::clicked, this,
                   [this] { cmdSimpleCalCancel_Click(); });
}

namespace {

// Columns of the list's statement, in the order it selects them.
enum InvoiceField { fId, fNumber, fSubmitted, fFirstName, fLastName, fBusinessName };

// The statement ends in a space, so that kUnpaidOnly can be appended and the order clause can
// follow it.
const QString kInvoiceSelect = QStringLiteral(
    "SELECT invoice.id, invoiceno, invoice.submitteddate, firstname, lastname, businessname, "
    "shippeddate FROM customer, invoice WHERE invoice.customerid = customer.id ");
const QString kUnpaidOnly = QStringLiteral("AND paid=0 ");
const QString kInvoiceOrder = QStringLiteral("ORDER BY businessname COLLATE LOCALE");

// Entry of cboInvoiceFilter that restricts the list.
constexpr int kUnpaidInvoicesEntry = 1;

const QString kNoInvoiceSelected =
    QStringLiteral("No invoice has been selected. Select an invoice from the list and try again.");

} // namespace

// Entries follow the grid's columns: Number, Business Name, Name, Invoice Date. For example, a
// click on the Name title sorts by first name, then last name.
const QStringList& InvoiceHistoryPanel::SortExpressions() {
    // An empty expression goes back to the default business-name order.
    static const QStringList expressions = {
        QStringLiteral("invoiceno COLLATE LOCALE"), QString(),
        QStringLiteral("firstname COLLATE LOCALE, lastname COLLATE LOCALE"),
        QStringLiteral("invoice.submitteddate")};
    return expressions;
}

void InvoiceHistoryPanel::mnuListInvoices_Click() {
    // When the panel cannot be shown, the list is not rebuilt.
    if (!ShowPanel(PanelId::InvoiceHistory))
        return;
    // Id 0 names no invoice, as in the buttons' checks, so row 1 is selected.
    RefreshInvoiceList(1, 0);
}

void InvoiceHistoryPanel::cboInvoiceFilter_Click() {
    RefreshInvoiceList(1, 0);
}

void InvoiceHistoryPanel::RefreshInvoiceList(int& SelectRow, qint64 SelectID) {
    QString select = kInvoiceSelect;
    // Entry 1 is "Unpaid Invoices", the second item FillInvoiceFilter adds. Entry 0, or no entry
    // at all, lists every invoice.
    if (cboInvoiceFilter->ListIndex() == kUnpaidInvoicesEntry)
        select += kUnpaidOnly;

    const ListQuery query{select, kInvoiceOrder, {}, QStringLiteral("id")};
    const std::vector<FlexAlignment> alignments = {flexAlignLeftCenter, flexAlignLeftCenter,
                                                   flexAlignLeftCenter, flexAlignLeftCenter};
    // The cells follow the titles SetGridHeaders writes. The Name cell joins first and last name,
    // and the date is shown short.
    RefreshList(*gInvoices, query, alignments,
                {fNumber, fBusinessName, RecordCell::Joined(fFirstName, fLastName),
                 RecordCell::ShortDate(fSubmitted)},
                SelectRow, SelectID);
}

void InvoiceHistoryPanel::DoDelete(qint32 id) {
    DeleteInvoice(id);
    // The signal comes after the delete, so the editor learns of it only once the invoice is gone.
    emit InvoiceDeleted(id);
}

void InvoiceHistoryPanel::gInvoices_Click() {
    // The lambda lets the re-sort rebuild the list and select by row and id.
    SortByClickedTitle(*gInvoices, SortExpressions(),
                       [this](int& row, qint64 id) { RefreshInvoiceList(row, id); });
}

void InvoiceHistoryPanel::gInvoices_DblClick() {
    if (DblClickOnDataRow(*gInvoices))
        cmdViewDetails_Click();
}

void InvoiceHistoryPanel::cmdAddReservation_Click() {
    emit NewInvoiceAsked();
}

void InvoiceHistoryPanel::cmdViewDetails_Click() {
    // A row's data is its invoice id; 0 means no invoice row is selected.
    const qint64 id = gInvoices->RowData(gInvoices->Row());
    if (id == 0) {
        MsgBox(kNoInvoiceSelected, vbInformation | vbOKOnly);
        return;
    }
    emit InvoiceAsked(qint32(id));
}

void InvoiceHistoryPanel::cmdSimpleCalCancel_Click() {
    const qint64 id = gInvoices->RowData(gInvoices->Row());
    if (id == 0) {
        MsgBox(kNoInvoiceSelected, vbInformation | vbOKOnly);
        return;
    }
    // With only Yes and No offered, any answer but No deletes.
    if (MsgBox(QStringLiteral("Are you sure you want to delete this invoice?"),
               vbQuestion | vbYesNo) == vbNo)
        return;
    DoDelete(qint32(id));
    // The deleted row is gone, so the list is rebuilt with row 1 selected.
    RefreshInvoiceList(1, 0);
}

void InvoiceHistoryPanel::ChooseFilter(int index) {
    cboInvoiceFilter->setListIndex(index);
}

void LinkInvoicePanels(NewInvoicePanel& editor, InvoiceHistoryPanel& history) {
    // The list shows itself again once an invoice is finished.
    // Each runs as a handler of its own: a failure is told there and goes no
    // further back through the signal.
    InvoiceEditor& invoice = editor.Invoice();
    // The lambdas hold references to the editor's InvoiceEditor and to the history panel, so both
    // must outlive these connections.
    ConnectHandler(&invoice, &InvoiceEditor::InvoiceFinished, &history,
                   [&history] { history.mnuListInvoices_Click(); });
    ConnectHandler(&history, &InvoiceHistoryPanel::NewInvoiceAsked, &invoice,
                   [&invoice] { invoice.OpenCurrentOrNew(); });
    ConnectHandler(&history, &InvoiceHistoryPanel::InvoiceAsked, &invoice,
                   [&invoice](qint32 id) { invoice.Open(id); });
    ConnectHandler(&history, &InvoiceHistoryPanel::InvoiceDeleted, &invoice,
                   [&invoice](qint32 id) { invoice.Deleted(id); });
}

void InvoiceHistoryPanel::ArrangeFrame(int W, int H, int T) {
    QFrame* const shape = m_main.GuideShape(PanelId::InvoiceHistory);
    // The panel is sized first, because the shape's size is worked out from the panel's new width
    // and height. For example, with W = 12000, H = 9000 and T = 420 at Left = Top = 0, the panel
    // becomes 11750 by 7230, and the shape 11500 wide.
    Assign([&] { SetWidth(this, W - Left(this) - 250); });
    Assign([&] { SetHeight(this, H - Top(this) - T - 1350); });
    Assign([&] { SetWidth(shape, Width(this) - Left(this) - 250); });
    Assign([&] { SetHeight(shape, Height(this) - Top(shape)); });
}

void InvoiceHistoryPanel::SetGridHeaders() {
    // Column 1, Business Name, is the one the design marks to stretch.
    WriteGridHeaders(*gInvoices,
                     {{"Number", kTitleCentre, 800},
                      {"Business Name", kTitleCentre, 800},
                      {"Name", kTitleCentre, 2400},
                      {"Invoice Date", kTitleCentre, 1440}},
                     1, 0);
}

// The order matters: "Unpaid Invoices" must stay at index 1, the entry RefreshInvoiceList checks
// for.
void InvoiceHistoryPanel::FillInvoiceFilter() {
    cboInvoiceFilter->AddItem(QStringLiteral("All Invoices"));
    cboInvoiceFilter->AddItem(QStringLiteral("Unpaid Invoices"));
}
