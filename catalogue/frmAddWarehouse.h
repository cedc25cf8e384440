#pragma once

#include "catalogue/ConfigDialogs.h"

#include <QtGlobal>

// The warehouse kind: its table, its in-use count and its refusals.
const ConfigKind& WarehouseKind();

// "Warehouse Details": the name of a warehouse.
class frmAddWarehouse : public ConfigNameDialog {
    Q_OBJECT
public:
    // Edits the warehouse `warehouseId`; -1 makes a new one.
    frmAddWarehouse(QWidget* parent, qint64 warehouseId);

protected:
    qint64 insertRecord(const QString& name) override;
};
