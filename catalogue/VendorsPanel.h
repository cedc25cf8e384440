#pragma once

#include "shared/ListPanel.h"

#include <QWidget>

class MainShell;
class FlexGrid;
class QLabel;
class QPushButton;
class VbLine;

// Panel 5 of the main window: the vendor list.
class VendorsPanel : public QWidget {
    Q_OBJECT
public:
    VendorsPanel(MainShell& main, QWidget* parent);

    // The panel's share of the main window's load step: the grid's titles
    // and column widths.
    void SetGridHeaders();

    // Menu Vendors > "&View Vendors" and "&Add Vendor...".
    void mnuVendorsView_Click();
    void mnuVendorAdd_Click();
    void cmdVendorNew_Click();
    void cmdVendorEdit_Click();
    void cmdVendorDelete_Click();
    void gVendors_Click();
    void gVendors_DblClick();

    QLabel* Label7 = nullptr;
    FlexGrid* gVendors = nullptr;
    QWidget* picVendorButBar = nullptr;
    QPushButton* cmdVendorNew = nullptr;
    QPushButton* cmdVendorEdit = nullptr;
    QPushButton* cmdVendorDelete = nullptr;
    VbLine* Line3 = nullptr;

    // The frame every list panel shares, as the layout pass moves it.
    ListPanelParts Parts;

private:
    MainShell& m_main;
};
