/*
 * Builds the item-group panel and keeps its one-column grid of group names in name order. The
 * constructor builds the shared frame, connects the double-click and the three buttons, and gives
 * the buttons help context 14. New and edit open frmItemGroup modally and refill the list
 * afterwards. Delete first counts the group's items and refuses when any exist. It then asks,
 * deletes, and reports store failures through TryChange.
 */
#include "ItemGroupsPanel.h"

#include "ConfigDialogs.h"
#include "catalogue/core/ItemGroupStore.h"
#include "frmItemGroup.h"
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
#include <optional>

ItemGroupsPanel::ItemGroupsPanel(MainShell& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main) {
    ListPanelDesign design;
    design.panelName = "picItemGroups";
    design.titleIndex = 3;
    design.title = "Item Groups";
    design.instructionsName = "Label8";
    design.instructions = "Instructions - you are currently viewing your item groups. To sort "
                          "by a column click it's title. For more details press F1 for help.";
    design.shapeIndex = 6;
    design.gridName = "gItemGroups";
    design.lineName = "Line4";
    design.barName = "picItemGroupsBot";
    design.stretchColumn = 0;
    Parts = BuildListPanel(this, main, design,
                           {{cmdItemGroupNew, "cmdItemGroupNew", "New Item Group"},
                            {cmdItemGroupEdit, "cmdItemGroupEdit", "View/Edit Item Group"},
                            {cmdItemGroupDelete, "cmdItemGroupDelete", "Delete Item Group"}});
    Label8 = Parts.instructions;
    gItemGroups = Parts.grid;
    Line4 = Parts.line;
    picItemGroupsBot = Parts.buttonBar;

    ConnectHandler(gItemGroups, &FlexGrid::DblClick, this, [this] { gItemGroups_DblClick(); });
    // F1 on the buttons opens the panel's help topic.
    for (QPushButton* button : {cmdItemGroupNew, cmdItemGroupEdit, cmdItemGroupDelete})
        SetHelpContextID(button, 14);
    ConnectHandler(cmdItemGroupNew, &QPushButton::clicked, this,
                   [this] { cmdItemGroupNew_Click(); });
    ConnectHandler(cmdItemGroupEdit, &QPushButton::clicked, this,
                   [this] { cmdItemGroupEdit_Click(); });
    ConnectHandler(cmdItemGroupDelete, &QPushButton::clicked, this,
                   [this] { cmdItemGroupDelete_Click(); });
}

namespace {

// No group row is current: the list holds only its title row.
bool NoGroup(qint64 id) {
    // Both 0 and -1 count as no group, so edit and delete treat the title row and an empty list
    // alike.
    return id == 0 || id == -1;
}

} // namespace

void ItemGroupsPanel::mnuInventoryViewItemGroup_Click() {
    if (!ShowPanel(PanelId::ItemGroups))
        return;
    RefreshItemGroupList(1, 0);
}

void ItemGroupsPanel::RefreshItemGroupList(int& SelectRow, qint64 SelectID) {
    // The list has no title click, so its tag stays empty: always by name.
    const ListQuery query{QStringLiteral("SELECT id, name FROM itemgroup "),
                          QStringLiteral("ORDER BY name COLLATE LOCALE"),
                          {}};
    // There is one alignment for the single column and no row filter, so every group shows. Field
    // 1 is the name.
    RefreshList(
        *gItemGroups, query, {flexAlignLeftCenter}, {},
        [](const DbReader& record, FlexGrid& grid, int row) {
            grid.setTextMatrix(row, 0, record.Text(1));
        },
        SelectRow, SelectID);
}

void ItemGroupsPanel::showGroupDialog(qint32 groupId) {
    // The dialog lives on the stack and is destroyed when the method returns.
    frmItemGroup dialog(m_main.Window(), groupId);
    ShowModal(&dialog);
}

void ItemGroupsPanel::cmdItemGroupNew_Click() {
    showGroupDialog(-1);
    // showGroupDialog gives no id back, so the new group is not selected; the first data row is.
    RefreshItemGroupList(1, 0);
}

void ItemGroupsPanel::cmdItemGroupEdit_Click() {
    const qint64 id = gItemGroups->RowData(gItemGroups->Row());
    if (NoGroup(id)) {
        MsgBox(QStringLiteral("No item group has been selected. Select an item group from the "
                              "list and try again."),
               vbInformation | vbOKOnly);
        return;
    }
    // The id is narrowed to the dialog's 32-bit group id.
    showGroupDialog(qint32(id));
    // The same row position, whichever group a new name has brought there.
    RefreshItemGroupList(gItemGroups->Row(), 0);
}

void ItemGroupsPanel::cmdItemGroupDelete_Click() {
    const qint64 id = gItemGroups->RowData(gItemGroups->Row());
    if (NoGroup(id))
        return;

    std::optional<qint64> members;
    // members stays empty only when TryChange fails, and that case returns before the dereference
    // below.
    if (!TryChange([&] { members = ItemGroupMemberCount(id); }))
        return;
    if (*members > 0) {
        MsgBox(QStringLiteral("This Item Group has existing items and cannot be deleted."),
               vbCritical | vbOKOnly, QStringLiteral("Cannot delete Item Group."));
        return;
    }
    if (MsgBox(QStringLiteral("Delete Item Group?"), vbYesNo | vbQuestion) == vbNo)
        return;
    // When the delete fails, the list is left as it was.
    if (!TryChange([&] { DeleteItemGroup(id); }))
        return;
    // The refill keeps the row position. Deleting the last of five groups brings the selection
    // back to the new last row, 4.
    RefreshItemGroupList(gItemGroups->Row(), 0);
}

void ItemGroupsPanel::gItemGroups_DblClick() {
    if (DblClickOnDataRow(*gItemGroups))
        cmdItemGroupEdit_Click();
}

void ItemGroupsPanel::SetGridHeaders() {
    WriteGridHeaders(*gItemGroups, {{"Name", kTitleCentre, 800}}, 0, 100);
}
