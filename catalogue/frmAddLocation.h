#pragma once

#include "catalogue/ConfigDialogs.h"

#include <QtGlobal>

// The storage location kind: its table, its in-use count and its refusals.
const ConfigKind& LocationKind();

// "Location Details": the name of a storage location. An existing location
// keeps its warehouse.
class frmAddLocation : public ConfigNameDialog {
    Q_OBJECT
public:
    // Edits the location `locationId`; -1 makes a new one in the warehouse
    // `warehouseId`.
    frmAddLocation(QWidget* parent, qint64 locationId, qint64 warehouseId);
    // The warehouse a new location is put in.
    qint64 WarehouseId() const { return m_warehouseId; }

protected:
    qint64 insertRecord(const QString& name) override;

private:
    qint64 m_warehouseId;
};
