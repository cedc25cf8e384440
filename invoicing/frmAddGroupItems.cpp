/*
 * Lets the user pick an item group for an invoice and collects its members as entries in m_chosen.
 * The constructor builds the controls and then fills the group grid, sorted by name. Add Items to
 * Invoice reads each member that has a price on the invoice's price list and closes the dialog as
 * accepted. Cancel closes it as rejected and adds nothing.
 */
#include "frmAddGroupItems.h"

#include "platform/core/Database.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/ListConventions.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Sizes for SetWidth, SetHeight and setColWidth, in the same units as the positions passed to the
// New* calls.
constexpr int kClientWidth = 5000;
constexpr int kClientHeight = 4380;
constexpr int kNameWidth = 800;

} // namespace

// buildForm must run before Form_Load, because Form_Load works on gItemGroups, which buildForm
// creates. priceListId is the only list whose prices cmdOk_Click looks up.
frmAddGroupItems::frmAddGroupItems(QWidget* parent, qint64 priceListId)
    : VbDialog(parent)
    , m_invoicePriceList(priceListId) {
    setObjectName(QStringLiteral("frmAddGroupItems"));
    setWindowTitle(QStringLiteral("Add Group Items"));
    setFont(DesignFont());
    buildForm();
    Form_Load();
}

// Built in tab order: the group list, then the two buttons.
void frmAddGroupItems::buildForm() {
    SetWidth(this, kClientWidth);
    SetHeight(this, kClientHeight);

    lblInstructions = NewInstructions(this, QStringLiteral("lblInstructions"),
                                      QStringLiteral("Instructions - select the item group to add "
                                                     "to the invoice and then click 'Add Items "
                                                     "to Invoice'."),
                                      120, 120, 4755, 435);
    gItemGroups = NewGrid(this, QStringLiteral("gItemGroups"), 120, 900, 4755, 2775);
    lblItemGroups = NewLabel(this, QStringLiteral("lblItemGroups"), QStringLiteral("Item Groups:"),
                             120, 660, 1815, 255, gItemGroups);
    cmdOk = NewButton(this, QStringLiteral("cmdOk"), QStringLiteral("Add Items to Invoice"), 1680,
                      3840, 1815, 375);
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 3600, 3840,
                          1275, 375);
    SetDefaultButton(cmdOk);
    SetCancelButton(cmdCancel);

    ConnectHandler(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmAddGroupItems::Form_Load() {
    // Only the header row is set here. RefreshItemGroupList adds one row per group below it.
    gItemGroups->setCols(1);
    gItemGroups->setRows(1);
    gItemGroups->setTextMatrix(0, 0, QStringLiteral("Name"));
    gItemGroups->setCellAlignment(0, 0, flexAlignCenterTop);
    // kNameWidth is a floor: a grid of 4755 wide gets a column of 4655, while one no wider than
    // 800 keeps 800.
    gItemGroups->setColWidth(0, kNameWidth);
    // The one column takes the grid's width but for 100 twips.
    if (Width(gItemGroups) > kNameWidth)
        gItemGroups->setColWidth(0, Width(gItemGroups) - 100);
    RefreshItemGroupList(1, 0);
}

void frmAddGroupItems::RefreshItemGroupList(int SelectRow, qint64 SelectID) {
    ListQuery query;
    query.select = QStringLiteral("SELECT id, name FROM itemgroup ");
    query.defaultOrder = QStringLiteral("ORDER BY name COLLATE LOCALE");
    RefreshList(
        *gItemGroups, query, {}, ListRowFilter(),
        [](const DbReader& record, FlexGrid& grid, int row) {
            // The name goes in the only column. cmdOk_Click later reads the group's id from the
            // current row's RowData.
            grid.setTextMatrix(row, 0, record.Text(1));
        },
        SelectRow, SelectID);
}

void frmAddGroupItems::cmdOk_Click() {
    const qint64 group = gItemGroups->RowData(gItemGroups->Row());
    // A RowData of 0 counts as no group chosen, and the dialog stays open after the message.
    if (group == 0) {
        MsgBox(QStringLiteral("No Item Group has been selected. Please select an Item Group to add "
                              "then try again."),
               vbOKOnly + vbCritical);
        return;
    }

    // One entry per membership row whose item still exists and has a price
    // in the invoice's list; the membership order keeps the hand-over stable.
    const QString sql = QStringLiteral("SELECT item.id, itempricelist.price "
                                       "FROM ItemGroup_Item, Item, ItemPriceList "
                                       "WHERE ItemPriceList.pricelistid = ? "
                                       "AND ItemPriceList.itemid = item.id "
                                       "AND ItemGroup_Item.itemid = item.id AND itemgroupid = ? "
                                       "ORDER BY ItemGroup_Item.id");
    // The invoice panel's list; with none chosen there (0) no member has a price.
    DbReader record = DbConnection().OpenReader(sql, {Variant(m_invoicePriceList), Variant(group)});
    // A group of three members where one has no row in this price list gives two entries. An item
    // listed twice in the group gives two entries, each with a quantity of 1.
    while (record.Read()) {
        GroupItem& entry = m_chosen.emplace_back();
        // The stored price with all its decimals; a price row left without a
        // value charges nothing.
        entry.Price = record.IsNull(1) ? Currency() : CCur(record.Fields(1));
        entry.ItemID = qint32(record.Long(0));
        entry.Quantity = 1;
    }
    record.Close();

    // The dialog is accepted even when the loop found nothing, so a group without priced members
    // closes with m_chosen left as it was.
    setResult(QDialog::Accepted);
    Unload();
}

void frmAddGroupItems::cmdCancel_Click() {
    // m_chosen is left untouched here.
    setResult(QDialog::Rejected);
    Unload();
}
