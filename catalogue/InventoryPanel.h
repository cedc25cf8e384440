#pragma once

#include "shared/ListPanel.h"

#include <QStringList>
#include <QWidget>
#include <QtGlobal>

class MainShell;
class FlexGrid;
class QLabel;
class QPushButton;
class VbComboBox;
class VbLine;

// Panel 4 of the main window: the inventory list.
class InventoryPanel : public QWidget {
    Q_OBJECT
public:
    InventoryPanel(MainShell& main, QWidget* parent);

    // The panel's share of the main window's load step: the grid's titles
    // and column widths.
    void SetGridHeaders();
    // Its share of the load step: the price lists, none chosen yet.
    void FillPriceLists();

    // Menu Inventory > "&View Inventory" and "&Add Item...".
    void mnuViewInventory_Click();
    void mnuInvAddItem_Click();
    void cboInvoicePriceList_Click();
    // The statement the item list runs in the grid's current order.
    QString InventoryListStatement() const;
    // Rebuilds the list for the chosen price list in the grid's order and
    // selects the row of item SelectID, else row SelectRow (brought back to
    // the last row); SelectRow receives the row selected.
    void RefreshInventoryList(int& SelectRow, qint64 SelectID);
    void RefreshInventoryList(int&& SelectRow, qint64 SelectID) {
        RefreshInventoryList(SelectRow, SelectID);
    }
    void gInventory_Click();
    void gInventory_DblClick();
    void cmdAddInventory_Click();
    void cmdEditInventory_Click();
    void cmdDeleteInventory_Click();

    // Sort expressions stored in the grid's tag by a click on each column's title.
    static const QStringList& SortExpressions();

    QLabel* Label4 = nullptr;
    QLabel* lblInvoicePriceList = nullptr;
    VbComboBox* cboInvoicePriceList = nullptr;
    FlexGrid* gInventory = nullptr;
    QLabel* lblInventoryTotal = nullptr;
    QWidget* picInventoryButBar = nullptr;
    QPushButton* cmdAddInventory = nullptr;
    QPushButton* cmdEditInventory = nullptr;
    QPushButton* cmdDeleteInventory = nullptr;
    VbLine* Line1 = nullptr;

    // The frame every list panel shares, as the layout pass moves it.
    ListPanelParts Parts;

    // The panel's share of the layout pass: it follows the template list
    // panel (the customer list), its title included, and puts its item count
    // under the grid.
    void FollowTemplate(const ListPanelParts& templ);

private:
    MainShell& m_main;
};
