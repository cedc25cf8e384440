#include "frmAddWarehouse.h"

qint32 CurrentWarehouseID = 0;

const ConfigKind& WarehouseKind() {
    static const ConfigKind kind{
        .word = QStringLiteral("Warehouse"),
        .table = QStringLiteral("Warehouse"),
        .countSql = QStringLiteral("SELECT COUNT(*) FROM warehouse, location WHERE warehouse.id = "
                                   "location.warehouseid AND warehouse.id = ?"),
        .inUseRefusal = QStringLiteral(
            "This Warehouse is in use by one or more locations and so cannot be deleted. To "
            "delete this Warehouse first remove the locations and then try again."),
        .defaultId = 1,
        .defaultRefusal = QStringLiteral(
            "The default warehouse cannot be deleted. To change this warehouse click Edit."),
    };
    return kind;
}

frmAddWarehouse::frmAddWarehouse(QWidget* parent)
    : ConfigNameDialog(
          parent, QStringLiteral("frmAddWarehouse"), WarehouseKind(), CurrentWarehouseID,
          {.width = 5925,
           .height = 1440,
           .labelLeft = 150,
           .boxLeft = 1200,
           .okLeft = 3390,
           .cancelLeft = 4620},
          QStringLiteral("Instructions - enter the Warehouse name and then click OK.")) {
    SetHelpTopic(this, 18);
    Form_Load();
}

void frmAddWarehouse::insertRecord(const QString& name) {
    // The new id goes back to the opener, which then selects the new warehouse.
    CurrentWarehouseID = static_cast<qint32>(AddRecord(QStringLiteral("[Warehouse]"), name));
}
