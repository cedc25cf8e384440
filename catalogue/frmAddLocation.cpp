/*
 * Defines the storage location kind and the "Location Details" dialog. The kind counts the items
 * whose Locationid points at a location and gives the refusal text for when that count blocks a
 * delete. The dialog keeps the warehouse id it is given and reads it only when a new location is
 * inserted. Help topic 18 is shared with the warehouse dialog.
 */
#include "frmAddLocation.h"

const ConfigKind& LocationKind() {
    static const ConfigKind kind{
        .word = QStringLiteral("Location"),
        .table = QStringLiteral("Location"),
        .countSql = QStringLiteral("SELECT COUNT(*) FROM item, Location WHERE item.Locationid = "
                                   "Location.id AND Location.id = ?"),
        .inUseRefusal = QStringLiteral(
            "This Location is in use by one or more items and so cannot be deleted. To delete "
            "this Location first remove the items and then try again."),
    };
    return kind;
}

// The warehouse id is copied into m_warehouseId here, before Form_Load runs.
frmAddLocation::frmAddLocation(QWidget* parent, qint64 locationId, qint64 warehouseId)
    : ConfigNameDialog(parent, QStringLiteral("frmAddLocation"), LocationKind(), locationId,
                       {.width = 5985,
                        .height = 1395,
                        .labelLeft = 120,
                        .boxLeft = 1170,
                        .okLeft = 3360,
                        .cancelLeft = 4590},
                       QStringLiteral("Instructions - enter the Location name and then click OK."))
    , m_warehouseId(warehouseId) {
    SetHelpTopic(this, 18);
    Form_Load();
}

qint64 frmAddLocation::insertRecord(const QString& name) {
    // A new row gets the typed name plus its WarehouseID column, filled from the id given to the
    // constructor.
    return AddRecord(QStringLiteral("[Location]"), name,
                     {{QStringLiteral("WarehouseID"), Variant(m_warehouseId)}});
}
