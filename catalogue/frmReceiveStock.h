#pragma once

#include "platform/widgets/VbDialog.h"

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;

// "Receive Stock": find an item by its bar code (or pick it in the list),
// type the quantity received and book it onto the item's stock count. Made
// for a scanner: Enter runs the step of whichever box has the focus, and the
// focus moves from the bar-code box to the quantity box and back.
class frmReceiveStock : public VbDialog {
    Q_OBJECT
public:
    explicit frmReceiveStock(QWidget* parent = nullptr);

    // Rebuilds the list of every item by name and makes SelectRow current,
    // or the row of item SelectID when it is listed.
    void RefreshInventoryList(int SelectRow, qint64 SelectID);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtBarcode = nullptr;
    QPushButton* cmdAddBarCodeItem = nullptr;
    QLabel* Label3 = nullptr;
    FlexGrid* gInventory = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtAddQuantity = nullptr;
    QPushButton* cmdUpdateStockLevel = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void buildForm();
    void Form_Load();
    // Makes `row` current with the whole row selected, scrolled to the top
    // when it is out of view.
    void selectRow(int row);
    // Shows the item's row again as now stored (its place by name is unchanged).
    void refreshRow(int row);
    void cmdAddBarCodeItem_Click();
    void cmdUpdateStockLevel_Click();
    void cmdCancel_Click();
};
