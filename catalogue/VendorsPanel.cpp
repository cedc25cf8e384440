#include "VendorsPanel.h"

#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbLine.h"
#include "shared/ListPanel.h"
#include "shared/MainShell.h"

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

void VendorsPanel::SetGridHeaders() {
    WriteGridHeaders(*gVendors,
                     {{"Business Name", kTitleCentre, 800},
                      {"Contact Name", kTitleCentre, 1600},
                      {"Phone", kTitleCentre, 1600}},
                     0, 100);
}
