#include "frmAddLocation.h"

qint32 CurrentLocationID = 0;
qint32 ParentWarehouseID = 0;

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

frmAddLocation::frmAddLocation(QWidget* parent)
    : ConfigNameDialog(
          parent, QStringLiteral("frmAddLocation"), LocationKind(), CurrentLocationID,
          {.width = 5985,
           .height = 1395,
           .labelLeft = 120,
           .boxLeft = 1170,
           .okLeft = 3360,
           .cancelLeft = 4590},
          QStringLiteral("Instructions - enter the Location name and then click OK.")) {
    SetHelpTopic(this, 18);
    Form_Load();
}

void frmAddLocation::insertRecord(const QString& name) {
    AddRecord(QStringLiteral("[Location]"), name,
              {{QStringLiteral("WarehouseID"), Variant(ParentWarehouseID)}});
}
