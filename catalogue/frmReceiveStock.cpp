/*
 * Runs the Receive Stock dialog: it lists every item in a grid, finds an item by its bar code, and
 * adds a typed quantity to that item's stock. The constructor builds the controls and then
 * Form_Load fills the grid, whose rows each carry their item's id as row data. A search finds that
 * id and selects its row, or rebuilds the list when the row is missing. Update Stock Level books
 * the quantity for the current row's id through TryChange, then reads back only that row.
 */
#include "frmReceiveStock.h"

#include "ConfigDialogs.h"
#include "catalogue/core/StockStore.h"
#include "platform/core/Database.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/HourglassCursor.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "shared/ListConventions.h"
#include "shared/ListPanel.h"
#include "shared/core/Globals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kItemNotFound = QStringLiteral("Item not found.");
const QString kNoValidNumber =
    QStringLiteral("No valid number has been entered to update. Please enter a valid number and "
                   "try again.");

// Ends in a space so that refreshRow can append a WHERE clause and RefreshInventoryList the ORDER
// BY. Column 0 is the id, which becomes row data rather than a cell.
const QString kListSelect = QStringLiteral("SELECT id, [number], name, noinstock FROM item ");
const QString kListOrder = QStringLiteral("ORDER BY item.name COLLATE LOCALE");

// Copies reader columns 1 to 3 (number, name, in stock) into the row's cells. The list rebuild and
// the single-row refresh both use it, so the two always show the same columns.
void WriteItemCells(const DbReader& record, FlexGrid& grid, int row) {
    grid.setRowTexts(row, record, {1, 2, 3});
}

} // namespace

frmReceiveStock::frmReceiveStock(QWidget* parent)
    : VbDialog(parent) {
    setObjectName(QStringLiteral("frmReceiveStock"));
    setWindowTitle(QStringLiteral("Receive Stock"));
    setFont(DesignFont());
    buildForm();
    SetHelpTopic(this, 15);
    // Must follow buildForm, because Form_Load writes into txtAddQuantity and gInventory.
    Form_Load();
    txtBarcode->setFocus();
}

// Controls are built in their tab order.
void frmReceiveStock::buildForm() {
    SetWidth(this, 8805);
    SetHeight(this, 4890);

    Label1 = NewLabel(this, QStringLiteral("Label1"),
                      QStringLiteral("Instructions - to receive stock select the item, enter the "
                                     "quantity received and press Update Stock Level. When you "
                                     "have finished press Close."),
                      210, 90, 8325, 495);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    txtBarcode = NewTextBox(this, QStringLiteral("txtBarcode"), 1320, 720, 2505, 285);
    Label2 = NewLabel(this, QStringLiteral("Label2"), QStringLiteral("Bar Code:"), 210, 750, 975,
                      255, txtBarcode);
    cmdAddBarCodeItem = NewButton(this, QStringLiteral("cmdAddBarCodeItem"),
                                  QStringLiteral("Search"), 3930, 720, 1305, 375);
    gInventory = NewGrid(this, QStringLiteral("gInventory"), 180, 1350, 8415, 2505);
    Label3 = NewLabel(this, QStringLiteral("Label3"), QStringLiteral("Inventory:"), 210, 1080, 975,
                      255, gInventory);
    txtAddQuantity = NewTextBox(this, QStringLiteral("txtAddQuantity"), 1560, 3990, 825, 285);
    Label4 = NewLabel(this, QStringLiteral("Label4"), QStringLiteral("Quantity received:"), 210,
                      4020, 1290, 255, txtAddQuantity);
    cmdUpdateStockLevel = NewButton(this, QStringLiteral("cmdUpdateStockLevel"),
                                    QStringLiteral("Update Stock Level"), 2520, 3990, 1635, 375);
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Close"), 7470, 4380,
                          1095, 375);
    SetCancelButton(cmdCancel);

    // Each box makes its own button the default while it has the focus, so
    // the Enter a scanner sends after the code searches and the Enter after
    // the quantity books it. Elsewhere (the list) Enter does nothing.
    FormEvents& events = Events();
    const auto defaultWhileFocused = [&events](QWidget* box, QPushButton* button) {
        events.OnGotFocus(box, [&events, button] { events.SetDefaultButton(button); });
        events.OnLostFocus(box, [&events, button] {
            // Clears the default only while it is still this box's own button, so it never undoes
            // a default that the other box has already set.
            if (events.DefaultButton() == button)
                events.SetDefaultButton(nullptr);
        });
    };
    defaultWhileFocused(txtBarcode, cmdAddBarCodeItem);
    defaultWhileFocused(txtAddQuantity, cmdUpdateStockLevel);

    ConnectHandler(cmdAddBarCodeItem, &QPushButton::clicked, this,
                   [this] { cmdAddBarCodeItem_Click(); });
    ConnectHandler(cmdUpdateStockLevel, &QPushButton::clicked, this,
                   [this] { cmdUpdateStockLevel_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmReceiveStock::Form_Load() {
    txtAddQuantity->setText(QStringLiteral("0"));
    WriteGridHeaders(*gInventory,
                     {{"Number", kTitleLeft, 800},
                      {"Name", kTitleCentre, 1600},
                      {"In Stock", kTitleCentre, 800}},
                     1, 400);
    // Row 1 is the first item row. selectRow and the bar-code search treat row 0 as holding no
    // item.
    RefreshInventoryList(1, 0);
}

void frmReceiveStock::RefreshInventoryList(int SelectRow, qint64 SelectID) {
    HourglassCursor hourglass;
    // The "id" key column supplies the row data that FindRowData, refreshRow and the update
    // handler all read back.
    const ListQuery query{kListSelect, kListOrder, {}, QStringLiteral("id")};
    RefreshList(*gInventory, query,
                {flexAlignLeftCenter, flexAlignLeftCenter, flexAlignRightCenter}, {},
                WriteItemCells, SelectRow, SelectID);
    selectRow(SelectRow);
}

void frmReceiveStock::selectRow(int row) {
    gInventory->setRow(row);
    gInventory->setCol(0);
    // Setting the column selection from the first column to the last highlights the whole row, not
    // one cell.
    gInventory->setColSel(gInventory->Cols() - 1);
    // Scrolls only when needed, and never for row 0.
    if (row > 0 && !gInventory->RowIsVisible(row))
        gInventory->setTopRow(row);
}

void frmReceiveStock::refreshRow(int row) {
    // Reads just the one item whose id the row holds, and does not rebuild the whole list.
    DbReader record = DbConnection().OpenReader(kListSelect + QStringLiteral("WHERE id = ?"),
                                                {gInventory->RowData(row)});
    // If the item no longer exists, the whole list is rebuilt and the same row index is made
    // current.
    if (record.Read())
        WriteItemCells(record, *gInventory, row);
    else
        RefreshInventoryList(row, 0);
}

void frmReceiveStock::cmdAddBarCodeItem_Click() {
    // Empty when no item has that bar code.
    const auto itemId = FindItemByBarcode(txtBarcode->text());
    if (!itemId) {
        MsgBox(kItemNotFound, vbOKOnly + vbCritical);
        // Left selected, so the next scan replaces it.
        txtBarcode->setFocus();
        txtBarcode->selectAll();
        return;
    }
    // The list holds every item: its row is found without reading it again.
    const int row = gInventory->FindRowData(*itemId);
    // FindRowData gives a row above 0 only when the id is listed. Otherwise the list is rebuilt so
    // that row of the item can be selected by its id.
    if (row > 0)
        selectRow(row);
    else
        RefreshInventoryList(1, *itemId);
    // Selected, so the typed quantity replaces it.
    txtAddQuantity->setFocus();
    txtAddQuantity->selectAll();
}

void frmReceiveStock::cmdUpdateStockLevel_Click() {
    // Empty when the text is not a valid quantity, and then nothing is booked.
    const auto quantity = ParseReceivedQuantity(txtAddQuantity->text());
    if (!quantity) {
        MsgBox(kNoValidNumber, vbOKOnly + vbCritical);
        txtAddQuantity->setFocus();
        return;
    }
    const int row = gInventory->Row();
    const qint64 itemId = gInventory->RowData(row);
    // A row without an item id (0) books nothing and shows no message.
    if (itemId == 0)
        return;
    // When the change fails, the row, the quantity and the focus stay as they are, so the same
    // entry can be retried.
    if (!TryChange([&] { ReceiveStock(itemId, *quantity); }))
        return;
    refreshRow(row);
    // Resets to 0 and returns to the bar-code box with its text selected, ready for the next scan.
    txtAddQuantity->setText(QStringLiteral("0"));
    txtBarcode->setFocus();
    txtBarcode->selectAll();
}

void frmReceiveStock::cmdCancel_Click() {
    Unload();
}
