/*
 * Defines the warehouse kind and the "Warehouse Details" dialog. The kind refuses deletes in two
 * cases: while any location joins to the warehouse, and for the default row 1. Each case has its
 * own text. A new warehouse is a plain row holding only its name. Help topic 18 is shared with the
 * location dialog.
 */
#include "frmAddWarehouse.h"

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

frmAddWarehouse::frmAddWarehouse(QWidget* parent, qint64 warehouseId)
    : ConfigNameDialog(
          parent, QStringLiteral("frmAddWarehouse"), WarehouseKind(), warehouseId,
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

qint64 frmAddWarehouse::insertRecord(const QString& name) {
    // No column beyond the name is set, unlike the location and sub-category inserts.
    return AddRecord(QStringLiteral("[Warehouse]"), name);
}
