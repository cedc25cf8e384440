#pragma once

#include "shared/ListPanel.h"

#include <QStringList>
#include <QWidget>
#include <QtGlobal>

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
    // Rebuilds the list in the grid's order and selects the row of vendor
    // SelectID, else row SelectRow (brought back to the last row); SelectRow
    // receives the row selected.
    void RefreshVendorList(int& SelectRow, qint64 SelectID);
    void RefreshVendorList(int&& SelectRow, qint64 SelectID) {
        RefreshVendorList(SelectRow, SelectID);
    }
    void cmdVendorNew_Click();
    void cmdVendorEdit_Click();
    void cmdVendorDelete_Click();
    void gVendors_Click();
    void gVendors_DblClick();

    // Sort expressions stored in the grid's tag by a click on each column's title.
    static const QStringList& SortExpressions();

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
    // Shows frmVendor modally for the vendor (-1: a new one).
    void showVendorDialog(qint64 vendorId);

    MainShell& m_main;
};
