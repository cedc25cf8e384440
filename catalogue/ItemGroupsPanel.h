#pragma once

#include "shared/ListPanel.h"

#include <QWidget>
#include <QtGlobal>

class MainShell;
class FlexGrid;
class QLabel;
class QPushButton;
class VbLine;

// Panel 6 of the main window: the item-group list (always in name order).
class ItemGroupsPanel : public QWidget {
    Q_OBJECT
public:
    ItemGroupsPanel(MainShell& main, QWidget* parent);

    // The panel's share of the main window's load step: the grid's titles
    // and column widths.
    void SetGridHeaders();

    // Menu Inventory > "View Item &Groups".
    void mnuInventoryViewItemGroup_Click();
    // Rebuilds the list in name order and selects row SelectRow (brought
    // back to the last row), or the row of group SelectID; SelectRow
    // receives the row selected.
    void RefreshItemGroupList(int& SelectRow, qint64 SelectID);
    void RefreshItemGroupList(int&& SelectRow, qint64 SelectID) {
        RefreshItemGroupList(SelectRow, SelectID);
    }
    void cmdItemGroupNew_Click();
    void cmdItemGroupEdit_Click();
    void cmdItemGroupDelete_Click();
    void gItemGroups_DblClick();

    QLabel* Label8 = nullptr;
    FlexGrid* gItemGroups = nullptr;
    QWidget* picItemGroupsBot = nullptr;
    QPushButton* cmdItemGroupNew = nullptr;
    QPushButton* cmdItemGroupEdit = nullptr;
    QPushButton* cmdItemGroupDelete = nullptr;
    VbLine* Line4 = nullptr;

    // The frame every list panel shares, as the layout pass moves it.
    ListPanelParts Parts;

private:
    // Shows the group dialog for group `groupId` (-1: a new group).
    void showGroupDialog(qint32 groupId);

    MainShell& m_main;
};
