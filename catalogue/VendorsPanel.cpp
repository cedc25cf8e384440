#include "VendorsPanel.h"

#include "shared/MainShell.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbLine.h"

#include <QLabel>
#include <QPushButton>

VendorsPanel::VendorsPanel(MainShell& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main) {
    SetUpPanel(this, QStringLiteral("picVendors"), 0, 0, 12275, 6930);
    NewPanelTitle(this, main.Label1, 2, QStringLiteral("Vendors"), 12275);
    Label7 =
        NewInstructions(this, QStringLiteral("Label7"),
                        QStringLiteral("Instructions - you are currently viewing your vendors. "
                                       "To sort by a column click it's title. For more details "
                                       "press F1 for help."),
                        780, 390, 11545, 495);
    NewGuideShape(this, main.Shape1, 0, 150, 990, 12025, 5940);

    gVendors = NewGrid(this, QStringLiteral("gVendors"), 360, 1080, 11675, 4415);

    Line3 = NewLine(this, QStringLiteral("Line3"), 240, 6165, 12025, 6165);
    picVendorButBar = NewButtonBar(this, QStringLiteral("picVendorButBar"), 6040, 6245, 5985, 435,
                                   {{cmdVendorNew, "cmdVendorNew", "New Vendor"},
                                    {cmdVendorEdit, "cmdVendorEdit", "View/Edit Vendor"},
                                    {cmdVendorDelete, "cmdVendorDelete", "Delete Vendor"}});

    ConnectHandler(gVendors, &FlexGrid::Click, this, [this] { gVendors_Click(); });
    ConnectHandler(gVendors, &FlexGrid::DblClick, this, [this] { gVendors_DblClick(); });
    ConnectHandler(cmdVendorNew, &QPushButton::clicked, this, [this] { cmdVendorNew_Click(); });
    ConnectHandler(cmdVendorEdit, &QPushButton::clicked, this, [this] { cmdVendorEdit_Click(); });
    ConnectHandler(cmdVendorDelete, &QPushButton::clicked, this,
                   [this] { cmdVendorDelete_Click(); });
}

void VendorsPanel::mnuVendorsView_Click() {}

void VendorsPanel::mnuVendorAdd_Click() {}

void VendorsPanel::cmdVendorNew_Click() {}

void VendorsPanel::cmdVendorEdit_Click() {}

void VendorsPanel::cmdVendorDelete_Click() {}

void VendorsPanel::gVendors_Click() {}

void VendorsPanel::gVendors_DblClick() {}
