#pragma once

#include "platform/widgets/VbDialog.h"

#include <QtGlobal>

class QLabel;
class QListWidget;
class QPushButton;
class VbComboBox;
class VbLine;

// "Configure Item Locations": the warehouses in a drop-down list and the
// storage locations of the chosen one in a list box, each with Add, Edit and
// Remove. Every change is stored at once; Close only closes.
class frmLocations : public VbDialog {
    Q_OBJECT
public:
    explicit frmLocations(QWidget* parent = nullptr);

    // Refills the warehouses and chooses the one with this id (-1: the first
    // by name), which refills its locations.
    void Setup(qint64 selectWarehouseId);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    VbComboBox* cboWarehouses = nullptr;
    QPushButton* cmdCatAdd = nullptr;
    QPushButton* cmdCatEdit = nullptr;
    QPushButton* cmdCatRemove = nullptr;
    QListWidget* lstItems = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdRemove = nullptr;
    VbLine* Line1 = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void buildForm();
    void cboWarehouses_Click();
    void cmdCatAdd_Click();
    void cmdCatEdit_Click();
    void cmdCatRemove_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdRemove_Click();
    void cmdCancel_Click();
    // The id of the chosen warehouse, -1 when none is.
    qint64 chosenWarehouse() const;
};
