#pragma once

#include <QWidget>
#include <QtGlobal>

class frmMain;
class FlexGrid;
class QLabel;
class QPushButton;
class VbComboBox;
class VbLine;

// Panel 4 of the main window: the inventory list.
class InventoryPanel : public QWidget {
    Q_OBJECT
public:
    InventoryPanel(frmMain& main, QWidget* parent);

    // Menu Inventory > "&View Inventory" and "&Add Item...".
    void mnuViewInventory_Click();
    void mnuInvAddItem_Click();
    void cboInvoicePriceList_Click();
    void RefreshInventoryList(int SelectRow, qint64 SelectID);
    void gInventory_Click();
    void gInventory_DblClick();
    void cmdAddInventory_Click();
    void cmdEditInventory_Click();
    void cmdDeleteInventory_Click();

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
    frmMain& m_main;
};
