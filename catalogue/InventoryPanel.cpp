#include "InventoryPanel.h"

#include "app/frmMain.h"
#include "platform/DesignControls.h"
#include "platform/ErrorGuard.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"
#include "platform/VbComboBox.h"
#include "platform/VbLine.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

InventoryPanel::InventoryPanel(frmMain& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main) {
    setObjectName(QStringLiteral("picInventory"));
    SetPanelLook(this);
    Move(this, 0, 0, 12275, 6930);

    QLabel* title =
        NewLabel(this, QStringLiteral("Label1"), QStringLiteral("Inventory"), 0, 120, 12275, 375);
    title->setFont(TitleFont());
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetArrayIndex(title, 0);
    main.Label1.Add(0, title);

    QLabel* icon = NewLabel(this, QStringLiteral("picTopIcon"), QString(), 180, 210, 945, 525);
    SetArrayIndex(icon, 0);
    main.picTopIcon.Add(0, icon);

    Label4 = NewLabel(this, QStringLiteral("Label4"),
                      QStringLiteral("Instructions - you are currently viewing your inventory. "
                                     "This includes all inventory items. To sort by a column "
                                     "click it's title. For more details press F1 for help."),
                      780, 390, 11545, 495);
    Label4->setWordWrap(true);

    QFrame* guide = NewGuideShape(this, 150, 990, 12025, 5940);
    SetArrayIndex(guide, 4);
    main.Shape1.Add(4, guide);

    cboInvoicePriceList =
        NewComboBox(this, QStringLiteral("cboInvoicePriceList"), 1620, 1020, 2955, 315);
    lblInvoicePriceList =
        NewLabel(this, QStringLiteral("lblInvoicePriceList"), QStringLiteral("Price List:"), 390,
                 1080, 1305, 255, cboInvoicePriceList);
    // The label's design box reaches into the combo box's left edge: keep the
    // combo box on top.
    lblInvoicePriceList->lower();

    gInventory = NewGrid(this, QStringLiteral("gInventory"), 360, 1430, 11675, 4415);
    lblInventoryTotal = NewLabel(this, QStringLiteral("lblInventoryTotal"),
                                 QStringLiteral("0 items."), 360, 5895, 3000, 255);

    Line1 = NewLine(this, QStringLiteral("Line1"), 240, 6165, 12025, 6165);
    picInventoryButBar =
        NewButtonBar(this, QStringLiteral("picInventoryButBar"), 6040, 6245, 5985, 435,
                     {{cmdAddInventory, "cmdAddInventory", "New Item"},
                      {cmdEditInventory, "cmdEditInventory", "View/Edit Item"},
                      {cmdDeleteInventory, "cmdDeleteInventory", "Delete Item"}});

    ConnectHandler(cboInvoicePriceList, &VbComboBox::Click, this,
                   [this] { cboInvoicePriceList_Click(); });
    ConnectHandler(gInventory, &FlexGrid::Click, this, [this] { gInventory_Click(); });
    ConnectHandler(gInventory, &FlexGrid::DblClick, this, [this] { gInventory_DblClick(); });
    ConnectHandler(cmdAddInventory, &QPushButton::clicked, this,
                   [this] { cmdAddInventory_Click(); });
    ConnectHandler(cmdEditInventory, &QPushButton::clicked, this,
                   [this] { cmdEditInventory_Click(); });
    ConnectHandler(cmdDeleteInventory, &QPushButton::clicked, this,
                   [this] { cmdDeleteInventory_Click(); });
}

void InventoryPanel::mnuViewInventory_Click() {}

void InventoryPanel::mnuInvAddItem_Click() {}

void InventoryPanel::cboInvoicePriceList_Click() {}

void InventoryPanel::RefreshInventoryList(int, qint64) {}

void InventoryPanel::gInventory_Click() {}

void InventoryPanel::gInventory_DblClick() {}

void InventoryPanel::cmdAddInventory_Click() {}

void InventoryPanel::cmdEditInventory_Click() {}

void InventoryPanel::cmdDeleteInventory_Click() {}
