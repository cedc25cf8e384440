#pragma once

#include "catalogue/ConfigDialogs.h"

#include <QtGlobal>

// The warehouse that frmAddWarehouse edits; -1 for a new one, which after it
// is stored holds the new warehouse's id.
extern qint32 CurrentWarehouseID;

// The warehouse kind: its table, its in-use count and its refusals.
const ConfigKind& WarehouseKind();

// "Warehouse Details": the name of a warehouse.
class frmAddWarehouse : public ConfigNameDialog {
    Q_OBJECT
public:
    explicit frmAddWarehouse(QWidget* parent = nullptr);

protected:
    void insertRecord(const QString& name) override;
};
