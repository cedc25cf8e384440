/*
 * Configures warehouses and their storage locations on top of TwoLevelConfigDialog. The
 * constructor hands the base the two record kinds and the SQL for each level. Warehouses are
 * listed sorted by name. The locations of one warehouse are listed by name, with that warehouse's
 * id filling the query's placeholder and the location of id 1 left out. This class lays out the
 * controls and supplies the dialogs opened for one warehouse or one location.
 */
#include "frmLocations.h"

#include "frmAddLocation.h"
#include "frmAddWarehouse.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "platform/widgets/VbLine.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

frmLocations::frmLocations(QWidget* parent)
    : TwoLevelConfigDialog(
          parent, {.parent = WarehouseKind(),
                   .child = LocationKind(),
                   .parentsSql = QStringLiteral(
                       "SELECT id, name FROM [Warehouse] ORDER BY name COLLATE LOCALE"),
                   .childrenSql = QStringLiteral("SELECT id, name FROM [Location] WHERE id<>1 AND "
                                                 "warehouseid = ? ORDER BY name COLLATE LOCALE")}) {
    setObjectName(QStringLiteral("frmLocations"));
    setWindowTitle(QStringLiteral("Configure Item Locations"));
    setFont(DesignFont());
    CentreOnScreen();
    buildForm();
    SetHelpTopic(this, 18);
    // Setup runs after buildForm so the controls it works on exist, and focus then goes to the
    // location list.
    Setup(-1);
    lstItems->setFocus();
}

// Controls are built in their tab order: the locations and their buttons,
// Close, then the warehouse buttons and the warehouse list.
void frmLocations::buildForm() {
    SetWidth(this, 6975);
    SetHeight(this, 4680);

    Label1 = NewLabel(this, QStringLiteral("Label1"),
                      QStringLiteral("Instructions - configuring Item Locations helps you to "
                                     "organize your inventory so it can easily be found. "),
                      90, 90, 6795, 465);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2 =
        NewLabel(this, QStringLiteral("Label2"), QStringLiteral("Warehouses:"), 90, 630, 915, 255);
    Label3 = NewLabel(this, QStringLiteral("Label3"), QStringLiteral("Item Bins/Locations:"), 90,
                      1440, 4455, 555);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lstItems = new QListWidget(this);
    lstItems->setObjectName(QStringLiteral("lstItems"));
    Move(lstItems, 60, 1680, 3465, 1815);
    Label3->setBuddy(lstItems);
    cmdAdd = NewButton(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add Location"), 3630, 1680,
                       1455, 375);
    cmdEdit = NewButton(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit Location"), 3630,
                        2160, 1455, 375);
    cmdRemove = NewButton(this, QStringLiteral("cmdRemove"), QStringLiteral("&Remove Location"),
                          3630, 2910, 1455, 375);
    // Line1 is a horizontal rule at y 3810 that sets Close apart from the controls above it.
    Line1 = NewLine(this, QStringLiteral("Line1"), 30, 3810, 6900, 3810);
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Close"), 5790, 4050,
                          1095, 375);
    cmdCatEdit = NewButton(this, QStringLiteral("cmdCatEdit"), QStringLiteral("&Edit"), 4260, 930,
                           1095, 375);
    cmdCatRemove = NewButton(this, QStringLiteral("cmdCatRemove"), QStringLiteral("&Remove"), 5520,
                             930, 1095, 375);
    cmdCatAdd =
        NewButton(this, QStringLiteral("cmdCatAdd"), QStringLiteral("&Add"), 3090, 930, 1095, 375);
    cboWarehouses = NewComboBox(this, QStringLiteral("cboWarehouses"), 90, 930, 2865, 315);
    Label2->setBuddy(cboWarehouses);
    // cboWarehouses is declared in this class and is handed to WireControls explicitly. The call
    // comes last, after every control exists.
    WireControls(cboWarehouses);
}

qint64 frmLocations::ShowParentDialog(qint64 id) {
    // When the warehouse dialog yields no id, the id passed in is returned unchanged; for example,
    // editing warehouse 7 and getting nothing back returns 7.
    return ShowNameDialog<frmAddWarehouse>(this, id).value_or(id);
}

void frmLocations::ShowChildDialog(qint64 id, qint64 parent) {
    // The location dialog gets the warehouse the location belongs to, and its result is not used
    // here.
    ShowNameDialog<frmAddLocation>(this, id, parent);
}
