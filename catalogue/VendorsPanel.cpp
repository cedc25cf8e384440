/*
 * Shows the vendor list: a grid of business name, contact name and phone, with New, View/Edit and
 * Delete buttons below it. The constructor builds the frame shared by all list panels and connects
 * the grid and button handlers. RefreshVendorList rebuilds the grid from the vendor table, in the
 * order that a click on a column title chose through SortExpressions. Every action that can change
 * vendors ends by refreshing the list. The edit and delete handlers read the vendor id from the
 * current row's data and treat 0 and -1 as no vendor selected.
 */
#include "VendorsPanel.h"

#include "catalogue/core/VendorStore.h"
#include "catalogue/frmVendor.h"
#include "platform/core/Database.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/HelpKey.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbLine.h"
#include "shared/ListConventions.h"
#include "shared/ListPanel.h"
#include "shared/MainShell.h"
#include "shared/modMain.h"

#include <QLabel>
#include <QPushButton>

VendorsPanel::VendorsPanel(MainShell& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main) {
    ListPanelDesign design;
    design.panelName = "picVendors";
    design.titleIndex = 2;
    design.title = "Vendors";
    design.instructionsName = "Label7";
    design.instructions = "Instructions - you are currently viewing your vendors. To sort by a "
                          "column click it's title. For more details press F1 for help.";
    design.shapeIndex = 0;
    design.gridName = "gVendors";
    design.lineName = "Line3";
    design.barName = "picVendorButBar";
    design.stretchColumn = 0;
    // The instructions, grid, line and button bar used below come from the parts this call
    // returns, so it has to run before any handler is connected to gVendors.
    Parts = BuildListPanel(this, main, design,
                           {{cmdVendorNew, "cmdVendorNew", "New Vendor"},
                            {cmdVendorEdit, "cmdVendorEdit", "View/Edit Vendor"},
                            {cmdVendorDelete, "cmdVendorDelete", "Delete Vendor"}});
    Label7 = Parts.instructions;
    gVendors = Parts.grid;
    Line3 = Parts.line;
    picVendorButBar = Parts.buttonBar;

    ConnectHandler(gVendors, &FlexGrid::Click, this, [this] { gVendors_Click(); });
    ConnectHandler(gVendors, &FlexGrid::DblClick, this, [this] { gVendors_DblClick(); });
    // F1 on the buttons opens the panel's help topic.
    for (QPushButton* button : {cmdVendorNew, cmdVendorEdit, cmdVendorDelete})
        SetHelpContextID(button, 9);
    ConnectHandler(cmdVendorNew, &QPushButton::clicked, this, [this] { cmdVendorNew_Click(); });
    ConnectHandler(cmdVendorEdit, &QPushButton::clicked, this, [this] { cmdVendorEdit_Click(); });
    ConnectHandler(cmdVendorDelete, &QPushButton::clicked, this,
                   [this] { cmdVendorDelete_Click(); });
}

namespace {

// Row 1 stands for "no vendor" and is never listed.
const QString kVendorSelect =
    QStringLiteral("SELECT id, businessname, contactname, phone FROM vendor WHERE id <> 1 ");
// The order used by default: business name under the locale collation.
const QString kVendorOrder = QStringLiteral("ORDER BY businessname COLLATE LOCALE");

} // namespace

const QStringList& VendorsPanel::SortExpressions() {
    // Indexed by grid column: column 0, business name, has an empty expression, while contact name
    // and phone sort under the locale collation.
    static const QStringList expressions = {QString(), QStringLiteral("contactname COLLATE LOCALE"),
                                            QStringLiteral("phone COLLATE LOCALE")};
    return expressions;
}

void VendorsPanel::mnuVendorsView_Click() {
    // The list is refreshed only when ShowPanel reports that the vendor panel is shown.
    if (!ShowPanel(PanelId::Vendors))
        return;
    // Selects row 1, since there is no vendor id to look for.
    RefreshVendorList(1, 0);
}

void VendorsPanel::mnuVendorAdd_Click() {
    // The panel is not switched: a vendor added from the menu while another
    // panel shows is listed out of sight.
    showVendorDialog(-1);
    RefreshVendorList(1, 0);
}

void VendorsPanel::RefreshVendorList(int& SelectRow, qint64 SelectID) {
    const ListQuery query{kVendorSelect, kVendorOrder, {}, QStringLiteral("id")};
    const std::vector<FlexAlignment> alignments = {flexAlignLeftCenter, flexAlignLeftCenter,
                                                   flexAlignLeftCenter};
    // Record column 0 is the id, so grid column c shows record column c + 1: business name,
    // contact name, phone.
    const auto writeCells = [](const DbReader& record, FlexGrid& grid, int row) {
        for (int col = 0; col < 3; ++col)
            grid.setTextMatrix(row, col, record.Text(col + 1));
    };
    // No vendor row is looked for when SelectID is 0, so the row number decides the selection.
    RefreshList(*gVendors, query, alignments, {}, writeCells, SelectRow, SelectID);
}

void VendorsPanel::cmdVendorNew_Click() {
    // The button does exactly what the menu's Add Vendor does.
    mnuVendorAdd_Click();
}

void VendorsPanel::cmdVendorEdit_Click() {
    const qint64 id = gVendors->RowData(gVendors->Row());
    // Row data of 0 or -1 means no vendor is selected: the user is told, and no dialog opens.
    if (id == 0 || id == -1) {
        MsgBox(QStringLiteral("No vendor has been selected. Select a vendor from the list and try "
                              "again."),
               vbInformation | vbOKOnly);
        return;
    }
    showVendorDialog(id);
    // OK or Cancel alike: the first row is selected, not the vendor just edited.
    RefreshVendorList(1, 0);
}

void VendorsPanel::cmdVendorDelete_Click() {
    const qint64 id = gVendors->RowData(gVendors->Row());
    // Unlike Edit, Delete with no vendor selected does nothing and shows no message.
    if (id == 0 || id == -1)
        return;

    // The texts are the question, the explanation and caption shown when the vendor still supplies
    // items, and the message shown on failure; the first lambda tests for supplied items and the
    // second deletes.
    const bool deleted = AskAndDeleteGuarded(
        {QStringLiteral("Delete vendor?"),
         QStringLiteral("This vendor has existing items and cannot be deleted. To delete this "
                        "vendor first delete all items they supply."),
         QStringLiteral("Cannot delete vendor."),
         QStringLiteral("The vendor could not be deleted; nothing was changed.")},
        [id] { return VendorItemCount(id) > 0; },
        // An item given this vendor while the question was open keeps it.
        [id] { return DeleteVendor(id); });
    // Passing the current row keeps the selection where it was, so deleting the vendor on the last
    // row selects the row that is now last.
    if (deleted)
        RefreshVendorList(gVendors->Row(), 0);
}

void VendorsPanel::gVendors_Click() {
    // A title click re-sorts the grid, and the refresh callback lets the list reselect the row or
    // vendor it is given.
    SortByClickedTitle(*gVendors, SortExpressions(),
                       [this](int& row, qint64 id) { RefreshVendorList(row, id); });
}

void VendorsPanel::gVendors_DblClick() {
    // Only a double-click on a data row opens the vendor; a double-click on a title does not.
    if (DblClickOnDataRow(*gVendors))
        cmdVendorEdit_Click();
}

void VendorsPanel::showVendorDialog(qint64 vendorId) {
    // The dialog is owned by the main window and lives on the stack until ShowModal returns.
    frmVendor dialog(m_main.Window(), vendorId);
    ShowModal(&dialog);
}

void VendorsPanel::SetGridHeaders() {
    // The widths are 800, 1600 and 1600; column 0 is the one the panel design stretches.
    WriteGridHeaders(*gVendors,
                     {{"Business Name", kTitleCentre, 800},
                      {"Contact Name", kTitleCentre, 1600},
                      {"Phone", kTitleCentre, 1600}},
                     0, 100);
}
