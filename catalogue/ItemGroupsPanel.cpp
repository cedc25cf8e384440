#include "ItemGroupsPanel.h"

#include "app/frmMain.h"
#include "platform/DesignControls.h"
#include "platform/ErrorGuard.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/VbLine.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

ItemGroupsPanel::ItemGroupsPanel(frmMain& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main) {
    setObjectName(QStringLiteral("picItemGroups"));
    SetPanelLook(this);
    Move(this, 0, 0, 12275, 6930);

    QLabel* title =
        NewLabel(this, QStringLiteral("Label1"), QStringLiteral("Item Groups"), 0, 120, 12275, 375);
    title->setFont(TitleFont());
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetArrayIndex(title, 3);
    main.Label1.Add(3, title);

    Label8 = NewLabel(this, QStringLiteral("Label8"),
                      QStringLiteral("Instructions - you are currently viewing your item groups. "
                                     "To sort by a column click it's title. For more details "
                                     "press F1 for help."),
                      780, 390, 11545, 495);
    Label8->setWordWrap(true);

    QFrame* guide = NewGuideShape(this, 150, 990, 12025, 5940);
    SetArrayIndex(guide, 6);
    main.Shape1.Add(6, guide);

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
