/*
 * Configures the price lists on top of OneLevelConfigDialog, which is handed the price-list record
 * kind. The constructor lays out the list, its buttons and Close, and then Setup fills the list.
 * ShowRecordDialog supplies the dialog opened for one price list's id.
 */
#include "frmMultiplePricing.h"

#include "frmAddPriceList.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbLine.h"

#include <QLabel>
#include <QListWidget>

frmMultiplePricing::frmMultiplePricing(QWidget* parent)
    : OneLevelConfigDialog(parent, PriceListKind()) {
    setObjectName(QStringLiteral("frmMultiplePricing"));
    setWindowTitle(QStringLiteral("Configure Multiple Item Pricing"));
    setFont(DesignFont());
    buildForm();
    // Setup follows buildForm because it fills lstItems, which buildForm creates.
    Setup();
    lstItems->setFocus();
}

// Controls are built in their tab order: the list, its buttons, Close.
void frmMultiplePricing::buildForm() {
    SetWidth(this, 5850);
    SetHeight(this, 3615);

    Label1 = NewLabel(this, QStringLiteral("Label1"),
                      QStringLiteral("Instructions - configure the available Pricing Lists. Each "
                                     "item can multiple pricing."),
                      150, 60, 5535, 465);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2 = NewLabel(this, QStringLiteral("Label2"), QStringLiteral("Price Lists:"), 90, 570, 4455,
                      555);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lstItems = new QListWidget(this);
    lstItems->setObjectName(QStringLiteral("lstItems"));
    Move(lstItems, 60, 810, 3465, 1815);
    Label2->setBuddy(lstItems);
    cmdAdd =
        NewButton(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"), 3630, 810, 1095, 375);
    cmdEdit =
        NewButton(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), 3630, 1290, 1095, 375);
    cmdRemove = NewButton(this, QStringLiteral("cmdRemove"), QStringLiteral("&Remove"), 3630, 2040,
                          1095, 375);
    Line1 = NewLine(this, QStringLiteral("Line1"), 60, 2940, 5790, 2940);
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Close"), 4560, 3120,
                          1095, 375);
    WireControls();
}

void frmMultiplePricing::Setup() {
    QList<NamedRecord> lists = ReadNamedRecords(
        QStringLiteral("SELECT id, name FROM [PriceList] ORDER BY name COLLATE LOCALE"));
    // Only this dialog marks the default list; elsewhere it shows its plain name.
    for (NamedRecord& list : lists) {
        // The default list is matched by id, so a list named Retail whose id equals
        // PriceListKind().defaultId shows as "Retail (Default)".
        if (list.id == PriceListKind().defaultId)
            list.name += QStringLiteral(" (Default)");
    }
    // Entries keep the query's name order, and the first one is selected.
    FillList(*lstItems, lists);
    SelectFirst(*lstItems);
}

void frmMultiplePricing::ShowRecordDialog(qint64 id) {
    // The dialog's result is not used here.
    ShowNameDialog<frmAddPriceList>(this, id);
}
