#include "ItemGroupsPanel.h"

#include "shared/MainShell.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbLine.h"

#include <QLabel>
#include <QPushButton>

ItemGroupsPanel::ItemGroupsPanel(MainShell& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main) {
    SetUpPanel(this, QStringLiteral("picItemGroups"), 0, 0, 12275, 6930);
    NewPanelTitle(this, main.Label1, 3, QStringLiteral("Item Groups"), 12275);
    Label8 = NewInstructions(this, QStringLiteral("Label8"),
                             QStringLiteral("Instructions - you are currently viewing your item "
                                            "groups. To sort by a column click it's title. For "
                                            "more details press F1 for help."),
                             780, 390, 11545, 495);
    NewGuideShape(this, main.Shape1, 6, 150, 990, 12025, 5940);

    gItemGroups = NewGrid(this, QStringLiteral("gItemGroups"), 360, 1080, 11675, 4415);

    Line4 = NewLine(this, QStringLiteral("Line4"), 240, 6165, 12025, 6165);
    picItemGroupsBot =
        NewButtonBar(this, QStringLiteral("picItemGroupsBot"), 6040, 6245, 5985, 435,
                     {{cmdItemGroupNew, "cmdItemGroupNew", "New Item Group"},
                      {cmdItemGroupEdit, "cmdItemGroupEdit", "View/Edit Item Group"},
                      {cmdItemGroupDelete, "cmdItemGroupDelete", "Delete Item Group"}});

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
