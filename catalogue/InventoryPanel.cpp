/*
 * Builds the inventory panel of the main window and keeps its grid of items filled. The
 * constructor lays out the shared list-panel frame, adds a price-list combo box and an item-count
 * label, then connects the grid, combo and button events to their handlers. Most handlers lead
 * back to RefreshInventoryList, which runs the joined item and price query in the grid's current
 * order and keeps one row per item for the chosen price list. Adding and editing open
 * frmItemDetails modally and refill afterwards. Deleting refuses items still on invoices and asks
 * before it deletes.
 */
#include "InventoryPanel.h"
#include "platform/widgets/HourglassCursor.h"

#include "catalogue/core/ItemStore.h"
#include "catalogue/frmItemDetails.h"
#include "platform/core/Database.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "platform/widgets/VbLine.h"
#include "shared/ListConventions.h"
#include "shared/ListPanel.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QApplication>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPushButton>

InventoryPanel::InventoryPanel(MainShell& main, QWidget* parent)
    : QWidget(parent)
    , m_main(main) {
    ListPanelDesign design;
    design.panelName = "picInventory";
    design.titleIndex = 0;
    design.title = "Inventory";
    design.topIconIndex = 0;
    design.topIconWidth = 945;
    design.instructionsName = "Label4";
    design.instructions = "Instructions - you are currently viewing your inventory. This "
                          "includes all inventory items. To sort by a column click it's title. "
                          "For more details press F1 for help.";
    design.shapeIndex = 4;
    design.gridName = "gInventory";
    design.gridTop = 1430;
    design.lineName = "Line1";
    design.barName = "picInventoryButBar";
    design.stretchColumn = 1;
    // Besides the three buttons, BuildListPanel is given a lambda that creates the panel's extra
    // controls, the price-list combo box and its label.
    Parts = BuildListPanel(
        this, main, design,
        {{cmdAddInventory, "cmdAddInventory", "New Item"},
         {cmdEditInventory, "cmdEditInventory", "View/Edit Item"},
         {cmdDeleteInventory, "cmdDeleteInventory", "Delete Item"}},
        [this] {
            cboInvoicePriceList =
                NewComboBox(this, QStringLiteral("cboInvoicePriceList"), 1620, 1020, 2955, 315);
            lblInvoicePriceList =
                NewLabel(this, QStringLiteral("lblInvoicePriceList"), QStringLiteral("Price List:"),
                         390, 1080, 1305, 255, cboInvoicePriceList);
            // The label's design box reaches into the combo box's left
            // edge: keep the combo box on top.
            lblInvoicePriceList->lower();
        });
    // The shared parts are copied into the panel's named members so the handlers and the layout
    // pass can reach them by name.
    Label4 = Parts.instructions;
    gInventory = Parts.grid;
    Line1 = Parts.line;
    picInventoryButBar = Parts.buttonBar;
    lblInventoryTotal = NewLabel(this, QStringLiteral("lblInventoryTotal"),
                                 QStringLiteral("0 items."), 360, 5895, 3000, 255);

    ConnectHandler(cboInvoicePriceList, &VbComboBox::Click, this,
                   [this] { cboInvoicePriceList_Click(); });
    ConnectHandler(gInventory, &FlexGrid::Click, this, [this] { gInventory_Click(); });
    ConnectHandler(gInventory, &FlexGrid::DblClick, this, [this] { gInventory_DblClick(); });
    ConnectHandler(cmdAddInventory, &QPushButton::clicked, this,
                   [this] { cmdAddInventory_Click(); });
    ConnectHandler(cmdEditInventory, &QPushButton::clicked, this,
                   [this] { cmdEditInventory_Click(); });
    ConnectHandler(cmdDeleteInventory, &QPushButton::clicked, this,
                   [this] { cmdDeleteInventory_Click(); });
}

namespace {

// The list's statement: one row per price row of an item, or one with an
// empty price-list id for an item without price rows. The inner join leaves
// out items whose tax rate does not exist.
const QString kInventorySelect = QStringLiteral(
    "SELECT item.id, [number], item.name, noinstock, taxrate.name AS tname, price, PriceListID "
    "FROM (TaxRate INNER JOIN Item ON TaxRate.ID = Item.TaxRateID) "
    "LEFT JOIN ItemPriceList ON Item.ID = ItemPriceList.ItemID ");
const QString kInventoryOrder = QStringLiteral("ORDER BY item.name COLLATE LOCALE");

// Field positions in kInventorySelect.
enum InventoryField { fNumber = 1, fName = 2, fInStock = 3, fTaxName = 4, fPrice = 5, fList = 6 };

} // namespace

// One expression per grid column, 0 to 4: number, name, price, tax rate, in stock. The Name
// column's expression is empty.
const QStringList& InventoryPanel::SortExpressions() {
    static const QStringList expressions = {
        QStringLiteral("[number] COLLATE LOCALE"), QString(), QStringLiteral("price"),
        QStringLiteral("taxrate.name COLLATE LOCALE"), QStringLiteral("noinstock")};
    return expressions;
}

void InventoryPanel::mnuViewInventory_Click() {
    if (!ShowPanel(PanelId::Inventory))
        return;
    // Row 0 is the title row, so 1 selects the first data row.
    RefreshInventoryList(1, 0);
}

// shown starts at -1 and takes the dialog's ItemId after it closes, so the refill can select the
// item the dialog reports. The inner scope destroys the dialog before the refill.
void InventoryPanel::mnuInvAddItem_Click() {
    qint64 shown = -1;
    {
        frmItemDetails dialog(-1, m_main.Window());
        ShowModal(&dialog);
        shown = dialog.ItemId();
    }
    RefreshInventoryList(1, shown);
}

void InventoryPanel::cboInvoicePriceList_Click() {
    // Keeps the current row position while the prices change to another list.
    RefreshInventoryList(gInventory->Row(), 0);
}

namespace {

ListQuery InventoryQuery() {
    return {kInventorySelect, kInventoryOrder, {}, QStringLiteral("id")};
}

} // namespace

QString InventoryPanel::InventoryListStatement() const {
    return ListStatement(*gInventory, InventoryQuery());
}

void InventoryPanel::RefreshInventoryList(int& SelectRow, qint64 SelectID) {
    HourglassCursor hourglass;

    // Column 2 shows the chosen list's prices under its name. Without a
    // chosen list only the items without any price show.
    const int chosen = cboInvoicePriceList->ListIndex();
    const qint64 priceListID = chosen >= 0 ? cboInvoicePriceList->ItemData(chosen) : 0;
    gInventory->setTextMatrix(0, 2, cboInvoicePriceList->Text());

    // An item without price rows shows a price of zero; formatted once per refill.
    const QString zeroPrice = FormatCurrency(Variant(Currency()));

    const ListQuery query = InventoryQuery();
    // One alignment per column: number and name to the left, price, tax rate and stock to the
    // right.
    const std::vector<FlexAlignment> alignments = {flexAlignLeftCenter, flexAlignLeftCenter,
                                                   flexAlignRightCenter, flexAlignRightCenter,
                                                   flexAlignRightCenter};
    // Each item shows once: with its row of the chosen list, or with its
    // empty row when it has no price at all.
    const auto inChosenList = [priceListID](const DbReader& record) {
        // A null price-list id is the left join's empty row for an item without price rows. For
        // example, with list 5 chosen, an item priced in lists 3 and 5 shows once with its list-5
        // row. An item priced only in list 3 does not show at all. An item without prices shows
        // with its null row.
        return record.IsNull(fList) || record.Long(fList) == priceListID;
    };
    // Many items share a price: each price's text is made once per refill.
    QHash<qint64, QString> priceTexts;
    const auto priceText = [&priceTexts](const Variant& value) {
        // Values that are not Currency are formatted each time and bypass the cache.
        if (value.type() != Variant::Type::Currency)
            return FormatCurrency(value);
        // The raw integer identifies the amount exactly, so equal prices share one cached string.
        const qint64 raw = value.rawCurrency().raw();
        auto known = priceTexts.constFind(raw);
        if (known == priceTexts.cend())
            known = priceTexts.insert(raw, FormatCurrency(value));
        return *known;
    };
    const auto writeCells = [&zeroPrice, &priceText](const DbReader& record, FlexGrid& grid,
                                                     int row) {
        grid.setTextMatrix(row, 0, record.Text(fNumber));
        grid.setTextMatrix(row, 1, record.Text(fName));
        QString price;
        // A null price-list id shows the zero price. A price row whose price is null leaves the
        // cell empty.
        if (record.IsNull(fList))
            price = zeroPrice;
        else if (!record.IsNull(fPrice))
            price = priceText(record.Fields(fPrice));
        grid.setTextMatrix(row, 2, price);
        grid.setTextMatrix(row, 3, record.Text(fTaxName));
        grid.setTextMatrix(row, 4, record.Text(fInStock));
    };
    const int rows =
        RefreshList(*gInventory, query, alignments, inChosenList, writeCells, SelectRow, SelectID);
    // The label shows the row count that RefreshList gives, for example "12 items.".
    lblInventoryTotal->setText(QString::number(rows) + QStringLiteral(" items."));
}

void InventoryPanel::gInventory_Click() {
    // SortByClickedTitle is given a callback so that it can refill the list in the newly chosen
    // order.
    SortByClickedTitle(*gInventory, SortExpressions(),
                       [this](int& row, qint64 id) { RefreshInventoryList(row, id); });
}

void InventoryPanel::gInventory_DblClick() {
    // Only a double-click on a data row opens the item. A click on the title row is left to the
    // sort.
    if (DblClickOnDataRow(*gInventory))
        cmdEditInventory_Click();
}

void InventoryPanel::cmdAddInventory_Click() {
    mnuInvAddItem_Click();
}

void InventoryPanel::cmdEditInventory_Click() {
    const qint64 id = gInventory->RowData(gInventory->Row());
    // An id of 0 means the current row carries no item, so nothing opens.
    if (id == 0)
        return;
    {
        frmItemDetails dialog(id, m_main.Window());
        ShowModal(&dialog);
    }
    // The refill selects the edited item by its id, wherever its possibly changed name now sorts.
    RefreshInventoryList(1, id);
}

void InventoryPanel::cmdDeleteInventory_Click() {
    const qint64 id = gInventory->RowData(gInventory->Row());
    if (id == 0)
        return;

    // The invoice check comes before the question, so only a deletable item is asked about.
    if (ItemInvoiceLineCount(id) > 0) {
        MsgBox(QStringLiteral("This item is used on one or more invoices and cannot be deleted. "
                              "To delete this item first delete all invoices it is included in."),
               vbCritical | vbOKOnly, QStringLiteral("Cannot delete item."));
        return;
    }
    if (MsgBox(QStringLiteral("Delete item?"), vbYesNo | vbQuestion) == vbNo)
        return;

    // Only DbError is caught here. After such a failure the list is not refilled.
    try {
        DeleteItem(id);
    } catch (const DbError& error) {
        MsgBox(QStringLiteral("The item could not be deleted; nothing was changed.\n\n") +
                   error.message(),
               vbCritical | vbOKOnly, QStringLiteral("Cannot delete item."));
        return;
    }
    // After a deletion, the selection goes back to the first data row.
    RefreshInventoryList(1, 0);
}

void InventoryPanel::FollowTemplate(const ListPanelParts& templ) {
    FollowListTemplate(Parts, templ, templ.title, true);
    // This runs after the template has placed the grid. The count sits 50 twips below the grid's
    // bottom edge, for example at 5880 for a grid at top 1430 with height 4400.
    Assign([&] { SetTop(lblInventoryTotal, Height(gInventory) + Top(gInventory) + 50); });
    Assign([&] { SetLeft(lblInventoryTotal, Left(gInventory)); });
}

void InventoryPanel::SetGridHeaders() {
    // Each entry gives a column's title, its title alignment and its width.
    WriteGridHeaders(*gInventory,
                     {{"Number", kTitleLeft, 800},
                      {"Name", kTitleCentre, 2400},
                      {"Sale Price", kTitleCentre, 1600},
                      {"Tax Rate", kTitleRight, 1100},
                      {"In Stock", kTitleCentre, 1600}},
                     0, 100);
}

void InventoryPanel::FillPriceLists() {
    // Clearing first keeps repeated calls from adding duplicate entries.
    cboInvoicePriceList->Clear();
    AddComboRows(*cboInvoicePriceList,
                 QStringLiteral("SELECT id, name FROM PriceList ORDER BY name COLLATE LOCALE"));
}
