#include "ItemGroupsPanel.h"

#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbLine.h"
#include "shared/ListPanel.h"
#include "shared/MainShell.h"

#include <QLabel>
#include <QPushButton>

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
    ConnectHandler(cmdItemGroupNew, &QPushButton::clicked, this,
                   [this] { cmdItemGroupNew_Click(); });
    ConnectHandler(cmdItemGroupEdit, &QPushButton::clicked, this,
                   [this] { cmdItemGroupEdit_Click(); });
    ConnectHandler(cmdItemGroupDelete, &QPushButton::clicked, this,
                   [this] { cmdItemGroupDelete_Click(); });
}

void ItemGroupsPanel::mnuInventoryViewItemGroup_Click() {}

void ItemGroupsPanel::cmdItemGroupNew_Click() {}

void ItemGroupsPanel::cmdItemGroupEdit_Click() {}

void ItemGroupsPanel::cmdItemGroupDelete_Click() {}

void ItemGroupsPanel::gItemGroups_DblClick() {}

void ItemGroupsPanel::SetGridHeaders() {
    WriteGridHeaders(*gItemGroups, {{"Name", kTitleCentre, 800}}, 0, 100);
}
