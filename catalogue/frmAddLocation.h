#pragma once

#include "catalogue/ConfigDialogs.h"

#include <QtGlobal>

// The location that frmAddLocation edits (-1 for a new one), and the
// warehouse a new location is put in.
extern qint32 CurrentLocationID;
extern qint32 ParentWarehouseID;

// The storage location kind: its table, its in-use count and its refusals.
const ConfigKind& LocationKind();

// "Location Details": the name of a storage location. An existing location
// keeps its warehouse.
class frmAddLocation : public ConfigNameDialog {
    Q_OBJECT
public:
    explicit frmAddLocation(QWidget* parent = nullptr);

protected:
    void insertRecord(const QString& name) override;
};
