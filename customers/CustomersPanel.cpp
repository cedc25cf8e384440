/*
 * Builds the customer list panel through the shared list-panel builder and wires its grid clicks
 * and three buttons to handlers. The grid's row data holds each row's customer id, with 0 or -1
 * when only the title row is there; edit and delete read it from the current row.
 * RefreshCustomerList fills the grid through RefreshList with the customer query and a row writer
 * that tries byte-joined cells before text-joined ones. Adding and editing open frmCustomer
 * modally and then rebuild the list; deleting goes through AskAndDeleteCustomer. Arrange sizes the
 * panel's parts in a fixed order.
 */
#include "CustomersPanel.h"

#include "CustomerDelete.h"
#include "customers/core/CustomerCells.h"
#include "frmCustomer.h"
#include "frmFindCustomer.h"
#include "platform/core/Database.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbLine.h"
#include "shared/ListConventions.h"
#include "shared/ListPanel.h"
#include "shared/MainShell.h"
#include "shared/modMain.h"

#include <QLabel>
#include <QPushButton>

CustomersPanel::CustomersPanel(MainShell& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main) {
    ListPanelDesign design;
    design.panelName = "picCustomers";
    design.titleIndex = 17;
    design.title = "Customers";
    design.topIconIndex = 1;
    design.instructionsName = "Label3";
    design.instructions = "Instructions - you are currently viewing your customer list. This "
                          "includes all customers you have invoiced or previously added. To sort "
                          "by a column click it's title. For more details press F1 for help.";
    design.shapeIndex = 3;
    design.gridName = "gcust";
    design.lineName = "Line6";
    design.barName = "picCustBot";
    design.stretchColumn = 1;
    // The builder creates the three buttons into the members named here, in the order listed.
    Parts = BuildListPanel(this, main, design,
                           {{cmdCreateCustomer, "cmdCreateCustomer", "Add Customer"},
                            {cmdEditCustomer, "cmdEditCustomer", "View/Edit Customer"},
                            {cmdDeleteCustomer, "cmdDeleteCustomer", "Delete Customer"}});
    // Kept as members for the handlers and for Arrange.
    Label3 = Parts.instructions;
    gcust = Parts.grid;
    Line6 = Parts.line;
    picCustBot = Parts.buttonBar;

    ConnectHandler(gcust, &FlexGrid::Click, this, [this] { gcust_Click(); });
    ConnectHandler(gcust, &FlexGrid::DblClick, this, [this] { gcust_DblClick(); });
    ConnectHandler(cmdCreateCustomer, &QPushButton::clicked, this,
                   [this] { cmdCreateCustomer_Click(); });
    ConnectHandler(cmdEditCustomer, &QPushButton::clicked, this,
                   [this] { cmdEditCustomer_Click(); });
    ConnectHandler(cmdDeleteCustomer, &QPushButton::clicked, this,
                   [this] { cmdDeleteCustomer_Click(); });
}

namespace {

// Column 0 is the id; the row writer reads fields 1 to 7 in this order.
const QString kCustomerSelect =
    QStringLiteral("SELECT id, firstname, lastname, businessname, address1, address2, postcode, "
                   "phone FROM customer ");
const QString kCustomerOrder =
    QStringLiteral("ORDER BY lastname COLLATE LOCALE, firstname COLLATE LOCALE");

// No customer row is current: the list holds only its title row.
bool NoCustomer(qint64 id) {
    return id == 0 || id == -1;
}

} // namespace

// One entry per grid column, in column order; the Name column's entry is empty.
const QStringList& CustomersPanel::SortExpressions() {
    // Address sorts by the first line only.
    static const QStringList expressions = {QString(), QStringLiteral("address1 COLLATE LOCALE"),
                                            QStringLiteral("postcode COLLATE LOCALE"),
                                            QStringLiteral("phone COLLATE LOCALE")};
    return expressions;
}

void CustomersPanel::RefreshCustomerList(int& row, qint64 selectId) {
    const ListQuery query{kCustomerSelect, kCustomerOrder, {}, QStringLiteral("id")};
    // The phone column keeps the grid's own alignment.
    const std::vector<FlexAlignment> alignments = {flexAlignLeftCenter, flexAlignLeftCenter,
                                                   flexAlignLeftCenter};
    // The name and address are joined from the statement's bytes into one
    // buffer the rows reuse, no QString per field; a row with other than
    // ASCII in them, or a field that is not text, joins its texts instead.
    QByteArray cell;
    const auto writeCells = [&cell](const DbReader& record, FlexGrid& grid, int r) {
        // Fields 1 to 5 are first name, last name, business name and the two address lines; a
        // single non-text field sends the whole row down the text path.
        DbReader::Digits digits[5];
        DbReader::TextBytes bytes[5];
        bool plain = true;
        for (int field = 0; field < 5; ++field) {
            bytes[field] = record.TextAsBytes(field + 1, digits[field]);
            plain = plain && bytes[field].kind != DbReader::TextBytes::Other;
        }
        cell.resize(0); // keeps its room for the next row
        if (plain && AppendCustomerNameCell(cell, bytes[0].utf8, bytes[1].utf8, bytes[2].utf8))
            grid.setTextMatrixUtf8(r, 0, cell);
        else
            grid.setTextMatrix(r, 0,
                               CustomerNameCell(record.Text(1), record.Text(2), record.Text(3)));
        // Emptied again: a failed append leaves the buffer as it was, and a successful one holds
        // the name.
        cell.resize(0);
        if (plain && AppendCustomerAddressCell(cell, bytes[3].utf8, bytes[4].utf8))
            grid.setTextMatrixUtf8(r, 1, cell);
        else
            grid.setTextMatrix(r, 1, CustomerAddressCell(record.Text(4), record.Text(5)));
        // Postcode and phone go straight from the record's fields 6 and 7.
        grid.setTextMatrix(r, 2, record, 6);
        grid.setTextMatrix(r, 3, record, 7);
    };
    // RefreshList writes the selected row back into `row`.
    RefreshList(*gcust, query, alignments, {}, writeCells, row, selectId);
}

void CustomersPanel::mnuCustomersView_Click() {
    // Nothing is listed when the panel could not be shown.
    if (!ShowPanel(PanelId::Customers))
        return;
    RefreshCustomerList(1, 0);
}

void CustomersPanel::mnuCustomerAdd_Click() {
    showCustomerDialog(-1);
    // The first row is selected, not the new customer.
    RefreshCustomerList(1, 0);
}

void CustomersPanel::mnuCustomerFind_Click() {
    // The dialog edits and deletes on its own; this list catches up at its
    // next refresh.
    frmFindCustomer dialog(m_main.Window());
    ShowModal(&dialog);
}

void CustomersPanel::cmdCreateCustomer_Click() {
    mnuCustomerAdd_Click();
}

void CustomersPanel::cmdEditCustomer_Click() {
    // The customer id kept as the current row's data.
    const qint64 id = gcust->RowData(gcust->Row());
    if (!NoCustomer(id))
        showCustomerDialog(id);
    // OK or Cancel alike: the customer is selected again wherever its name
    // now sorts it.
    RefreshCustomerList(1, id);
}

void CustomersPanel::cmdDeleteCustomer_Click() {
    const qint64 id = gcust->RowData(gcust->Row());
    if (NoCustomer(id))
        return;
    // Reselects by row number, so the row that took the deleted one's place is current, or else
    // the last row.
    if (AskAndDeleteCustomer(id))
        RefreshCustomerList(gcust->Row(), 0);
}

void CustomersPanel::gcust_Click() {
    // The clicked title's expression sorts the list, and the callback rebuilds it.
    SortByClickedTitle(*gcust, SortExpressions(),
                       [this](int& row, qint64 id) { RefreshCustomerList(row, id); });
}

void CustomersPanel::gcust_DblClick() {
    // Only a double-click on a data row edits; the title row is left to the click handler.
    if (DblClickOnDataRow(*gcust))
        cmdEditCustomer_Click();
}

void CustomersPanel::showCustomerDialog(qint64 customerId) {
    frmCustomer dialog(m_main.Window(), customerId);
    ShowModal(&dialog);
}

void CustomersPanel::Arrange(int W, int H, int T) {
    // Each Assign is its own step, and later ones read what earlier ones set: panel, guide shape,
    // title, bar, grid, then line. The panel is W - Left - 250 wide, so W = 12000 with Left = 2000
    // gives 9750.
    CustomersPanel* const cu = this;
    QFrame* const shape = m_main.GuideShape(PanelId::Customers);
    Assign([&] { SetWidth(cu, W - Left(cu) - 250); });
    Assign([&] { SetHeight(cu, H - Top(cu) - T - 1350); });
    Assign([&] { SetWidth(shape, Width(cu) - Left(cu) - 250); });
    Assign([&] { SetHeight(shape, Height(cu) - Top(shape)); });
    Assign([&] { SetWidth(m_main.PanelTitle(PanelId::Customers), Width(cu)); });
    Assign([&] { SetLeft(cu->picCustBot, Width(cu) - Width(cu->picCustBot) - 250); });
    Assign([&] { SetTop(cu->picCustBot, Height(cu) - Height(cu->picCustBot) - 250); });
    Assign([&] { SetWidth(cu->gcust, Width(shape) - Left(shape) - 200); });
    Assign(
        [&] { SetHeight(cu->gcust, Height(shape) - Top(shape) - Height(cu->picCustBot) - 100); });
    // The rule runs to the bar's right edge, 80 twips above the bar, kept level by copying Y1 into
    // Y2.
    Assign([&] { cu->Line6->setX2(Left(cu->picCustBot) + Width(cu->picCustBot)); });
    Assign([&] { cu->Line6->setY1(Top(cu->picCustBot) - 80); });
    Assign([&] { cu->Line6->setY2(cu->Line6->Y1()); });
}

void CustomersPanel::SetGridHeaders() {
    // Title widths in twips, one per column of the four cells the row writer fills.
    WriteGridHeaders(*gcust,
                     {{"Name", kTitleCentre, 2400},
                      {"Address", kTitleCentre, 1600},
                      {"Zip/Postcode", kTitleCentre, 1100},
                      {"Phone", kTitleCentre, 1600}},
                     1, 100);
}
