#pragma once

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

    // Menu Inventory > "&View Inventory" and "&Add Item...".
    void mnuViewInventory_Click();
    void mnuInvAddItem_Click();
    void cboInvoicePriceList_Click();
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

private:
    MainShell& m_main;
};
