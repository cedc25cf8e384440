/*
 * Runs the "Add Order Item" dialog: a search form over the items, a grid of matches priced in one
 * price list, and boxes for the price and quantity to add. The constructor builds the form, then
 * Form_Load fills the category and price-list combos and runs DoSearch. DoSearch fills the grid
 * from one query and then calls gItems_Click, which sets the price box from the chosen list and
 * records the priced item in m_pricedItem. cmdOk_Click checks the quantity, price and stock before
 * storing the choice the opener reads; cmdCancel_Click clears it. PriceTexts caches each distinct
 * price's formatted text during one search.
 */
#include "frmAddOrderItem.h"
#include "platform/widgets/HourglassCursor.h"

#include "invoicing/core/InvoiceStore.h"
#include "platform/core/Database.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/TypedNumber.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/ListConventions.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <algorithm>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

namespace {

constexpr int kClientWidth = 9000;
constexpr int kClientHeight = 6660;

enum ItemColumn { colNumber, colName, colDescription, colStock, colPrice, kColumns };

constexpr int kColumnWidths[kColumns] = {800, 1600, 1600, 1000, 1200};
const char* const kTitles[kColumns] = {"Number", "Name", "Description", "No In Stock",
                                       "Sale Price"};
constexpr FlexAlignment kAlignments[kColumns] = {flexAlignRightCenter, flexAlignLeftCenter,
                                                 flexAlignLeftCenter, flexAlignRightCenter,
                                                 flexAlignRightCenter};

// A price as the list and the price box show it; no price row reads as 0.
QString PriceText(const Variant& price) {
    // A null price, which is what the subselect gives an item with no row in the chosen list, is
    // shown as a zero Currency rather than as empty text.
    return FormatCurrency(price.isNull() ? Variant(Currency()) : price);
}

// Each stored price's text, formatted once, found by the price's stored
// bytes in one flat table of small slots (open addressing; the keys packed
// end to end, the texts in a list of their own): a list of every item looks
// a price up for each row, and a table of nodes would cost a chase through
// scattered memory each time.
class PriceTexts {
public:
    // The text of the price whose stored bytes are `stored`; `format` makes
    // it the first time.
    template <typename Format> const QByteArray& Find(QByteArrayView stored, Format format) {
        // Keeps the table at most three quarters full, so a probe always reaches a free slot. The
        // first call finds no slots (4 > 0) and grows to 64. With 64 slots, the call made when 48
        // texts are stored grows the table to 128, since 4 × 49 = 196 > 192.
        if (4 * (m_texts.size() + 1) > 3 * m_slots.size())
            grow();
        const size_t hash =
            std::hash<std::string_view>()(std::string_view(stored.data(), size_t(stored.size())));
        // Slot counts are always 64 times a power of two, so the mask keeps exactly the low bits
        // of the hash as an index.
        const size_t mask = m_slots.size() - 1;
        // Linear probing: each collision moves to the next slot, and the mask wraps the last slot
        // back to slot 0.
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = m_slots[at];
            if (slot.text == kFree) {
                slot.hash = quint32(hash);
                slot.keyAt = quint32(m_keys.size());
                slot.keyLength = quint32(stored.size());
                slot.text = quint32(m_texts.size());
                m_keys.append(stored);
                m_texts.push_back(format());
                return m_texts.back();
            }
            // The stored low 32 bits of the hash are compared first, so the byte comparison runs
            // only on a likely match.
            if (slot.hash == quint32(hash) && keyOf(slot) == stored)
                return m_texts[slot.text];
        }
    }

private:
    // No real text index ever reaches this value, so a slot holding it is free.
    static constexpr quint32 kFree = 0xFFFFFFFF;
    struct Slot {
        quint32 hash = 0; // the low bits of the key's hash
        quint32 keyAt = 0;
        quint32 keyLength = 0;
        quint32 text = kFree; // index into m_texts; kFree: the slot is free
    };
    QByteArrayView keyOf(const Slot& slot) const {
        return QByteArrayView(m_keys.constData() + slot.keyAt, slot.keyLength);
    }
    void grow() {
        // Doubles the slot count, with 64 slots at the least. The swap leaves m_slots new and
        // empty, and the old slots are re-inserted into it. Keys and texts stay where they are,
        // because slots hold only their indexes.
        std::vector<Slot> old(std::max<size_t>(64, 2 * m_slots.size()));
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.text == kFree)
                continue;
            // The hash is recomputed from the key because a slot keeps only its low 32 bits, and a
            // larger mask may need more of them.
            const size_t hash = std::hash<std::string_view>()(
                std::string_view(m_keys.constData() + slot.keyAt, slot.keyLength));
            size_t at = hash & mask;
            while (m_slots[at].text != kFree)
                at = (at + 1) & mask;
            m_slots[at] = slot;
        }
    }

    std::vector<Slot> m_slots;
    // Every key is packed end to end in this one array; a slot finds its key through keyAt and
    // keyLength.
    QByteArray m_keys;
    std::vector<QByteArray> m_texts;
};

} // namespace

frmAddOrderItem::frmAddOrderItem(QWidget* parent, qint64 priceListId)
    : VbDialog(parent)
    , m_invoicePriceList(priceListId) {
    setObjectName(QStringLiteral("frmAddOrderItem"));
    setWindowTitle(QStringLiteral("Add Order Item"));
    setFont(DesignFont());
    buildForm();
    // Must come after buildForm: the load step fills and reads the widgets that buildForm creates.
    Form_Load();
}

// Built in tab order: the search options top to bottom, the matches, then
// the price list, price, quantity and the two buttons.
void frmAddOrderItem::buildForm() {
    SetWidth(this, kClientWidth);
    SetHeight(this, kClientHeight);

    lblInstructions = NewInstructions(
        this, QStringLiteral("lblInstructions"),
        QStringLiteral("Instructions - select the item to add to the invoice and then click 'Add "
                       "Item to Invoice'. To search for an item select the Category, "
                       "Sub-Category, Item Name, Item Description and then click 'Search'."),
        120, 120, 8760, 465);
    // Every caption shares this array name; the indexes are the ones the header lists, so
    // lblLabels(4) is the match-count caption over the grid.
    const QString array = QStringLiteral("lblLabels");
    NewArrayLabel(this, lblLabels, array, 6, QStringLiteral("Search Options:"), 120, 660, 1815,
                  255);

    cboCategory = NewComboBox(this, QStringLiteral("cboCategory"), 1620, 960, 2655);
    NewArrayLabel(this, lblLabels, array, 0, QStringLiteral("Category:"), 240, 1000, 1335, 255,
                  cboCategory);
    cboSubCategory = NewComboBox(this, QStringLiteral("cboSubCategory"), 6120, 960, 2655);
    NewArrayLabel(this, lblLabels, array, 1, QStringLiteral("Sub Category:"), 4500, 1000, 1575, 255,
                  cboSubCategory);
    txtItemName = NewTextBox(this, QStringLiteral("txtItemName"), 1620, 1380, 2655);
    NewArrayLabel(this, lblLabels, array, 2, QStringLiteral("Item Name:"), 240, 1410, 1335, 255,
                  txtItemName);
    txtItemDescription = NewTextBox(this, QStringLiteral("txtItemDescription"), 6120, 1380, 2655);
    NewArrayLabel(this, lblLabels, array, 3, QStringLiteral("Item Description:"), 4500, 1410, 1575,
                  255, txtItemDescription);
    txtItemNumber = NewTextBox(this, QStringLiteral("txtItemNumber"), 1620, 1770, 2655);
    NewArrayLabel(this, lblLabels, array, 5, QStringLiteral("Item Number:"), 240, 1800, 1335, 255,
                  txtItemNumber);
    cmdSearch = NewButton(this, QStringLiteral("cmdSearch"), QStringLiteral("&Search"), 7560, 1725,
                          1215, 375);

    gItems = NewGrid(this, QStringLiteral("gItems"), 120, 2520, 8760, 2655);
    NewArrayLabel(this, lblLabels, array, 4, QStringLiteral("Item Matches:"), 120, 2250, 4215, 255,
                  gItems);

    cboPriceList = NewComboBox(this, QStringLiteral("cboPriceList"), 1620, 5310, 2655);
    NewArrayLabel(this, lblLabels, array, 7, QStringLiteral("Price List:"), 120, 5350, 1455, 255,
                  cboPriceList);
    txtItemPrice = NewTextBox(this, QStringLiteral("txtItemPrice"), 1620, 5730, 1455);
    NewArrayLabel(this, lblLabels, array, 8, QStringLiteral("Price:"), 120, 5760, 1455, 255,
                  txtItemPrice);
    txtQuantityToAdd = NewTextBox(this, QStringLiteral("txtQuantityToAdd"), 4980, 5730, 855);
    NewArrayLabel(this, lblLabels, array, 9, QStringLiteral("Quantity to Add:"), 3360, 5760, 1575,
                  255, txtQuantityToAdd);

    cmdOk = NewButton(this, QStringLiteral("cmdOk"), QStringLiteral("Add Item to Invoice"), 5520,
                      6180, 1935, 375);
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 7560, 6180,
                          1215, 375);

    // Enter searches from the search options and adds from the lower half.
    for (QWidget* w : std::initializer_list<QWidget*>{cboCategory, cboSubCategory, txtItemName,
                                                      txtItemDescription, txtItemNumber})
        Events().OnGotFocus(w, [this] { SetDefaultButton(cmdSearch); });
    for (QWidget* w :
         std::initializer_list<QWidget*>{gItems, cboPriceList, txtItemPrice, txtQuantityToAdd})
        Events().OnGotFocus(w, [this] { SetDefaultButton(cmdOk); });
    // Focus has not yet reached any control, so Search is the default button at first.
    SetDefaultButton(cmdSearch);
    SetCancelButton(cmdCancel);

    ConnectHandler(cboCategory, &VbComboBox::Click, this, [this] { cboCategory_Click(); });
    ConnectHandler(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    ConnectHandler(gItems, &FlexGrid::Click, this, [this] { gItems_Click(); });
    ConnectHandler(gItems, &FlexGrid::DblClick, this, [this] { gItems_DblClick(); });
    // Moving through the list with the keys prices the row reached, so the
    // price box never shows another item's price when the user adds.
    ConnectHandler(gItems->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Nothing is priced while the grid's redraw is off, as during DoSearch's refill, which
        // ends with its own gItems_Click. Nothing is priced either when the row reached holds the
        // item already priced, which avoids a query on each selection change.
        if (gItems->Redraw() && SelectedItemID() != m_pricedItem)
            gItems_Click();
    });
    ConnectHandler(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmAddOrderItem::Form_Load() {
    {
        RedrawOff redrawOff(*gItems);
        gItems->setCols(kColumns);
        gItems->setRows(1);
        int sum = 0;
        for (int c = 0; c < kColumns; ++c) {
            gItems->setTextMatrix(0, c, QString::fromLatin1(kTitles[c]));
            gItems->setCellAlignment(0, c, flexAlignCenterCenter);
            gItems->setColAlignment(c, kAlignments[c]);
            gItems->setColWidth(c, kColumnWidths[c]);
            sum += kColumnWidths[c];
        }
        // The Name column takes the spare width but for 400 twips.
        if (Width(gItems) > sum)
            gItems->setColWidth(colName, Width(gItems) + kColumnWidths[colName] - sum - 400);
    }

    txtQuantityToAdd->setText(QStringLiteral("1"));

    cboCategory->Clear();
    cboCategory->AddItem(QStringLiteral("All Categories"));
    // Item data 0 means no category filter. Item data 1 is the "No Category" row, and the query
    // below leaves out category id 1 so that it is listed only once.
    cboCategory->setItemData(cboCategory->NewIndex(), 0);
    cboCategory->AddItem(QStringLiteral("No Category"));
    cboCategory->setItemData(cboCategory->NewIndex(), 1);
    AddComboRows(
        *cboCategory,
        QStringLiteral("SELECT id, name FROM category WHERE id<>1 ORDER BY name COLLATE LOCALE"));
    cboCategory->setListIndex(0);

    cboPriceList->Clear();
    AddComboRows(*cboPriceList,
                 QStringLiteral("SELECT id, name FROM PriceList ORDER BY name COLLATE LOCALE"));
    // The invoice's price list, read once now; with none chosen there (no
    // invoice panel) the default list 1.
    SelectComboByItemData(*cboPriceList, m_invoicePriceList > 0 ? m_invoicePriceList : 1);

    // The first search lists every item, priced in the list that was just selected.
    DoSearch();
}

void frmAddOrderItem::cboCategory_Click() {
    cboSubCategory->Clear();
    cboSubCategory->AddItem(QStringLiteral("All Sub-Categories"));
    cboSubCategory->setItemData(cboSubCategory->NewIndex(), 0);
    // An unselected combo (index −1) counts as "All Categories".
    const qint64 category =
        cboCategory->ListIndex() < 0 ? 0 : cboCategory->ItemData(cboCategory->ListIndex());
    // With all categories chosen, only "All Sub-Categories" is offered. "No Category" (id 1) still
    // lists the sub-categories that belong to category 1.
    if (category != 0)
        AddComboRows(*cboSubCategory,
                     QStringLiteral("SELECT id, name FROM subcategory WHERE categoryid = ? "
                                    "ORDER BY name COLLATE LOCALE"),
                     {category});
    cboSubCategory->setListIndex(0);
}

QString frmAddOrderItem::AAS(const QString& FieldName, const QLineEdit* Box,
                             QList<Variant>& params) const {
    const QString text = Box->text();
    if (text.isEmpty())
        return QString();
    // For example, "bolt" becomes the parameter "%bolt%", so the match can fall anywhere in the
    // field.
    params << Variant(u'%' + text + u'%');
    return FieldName + QStringLiteral(" LIKE ?");
}

void frmAddOrderItem::cmdSearch_Click() {
    DoSearch();
}

void frmAddOrderItem::DoSearch() {
    HourglassCursor hourglass;
    QLabel* matchesLabel = lblLabels(4);
    // Clears the previous matches, leaving only the title row, before the "Searching..." caption
    // is painted.
    gItems->setRows(1);
    matchesLabel->setText(QStringLiteral("Searching..."));
    matchesLabel->repaint();
    // Lets the caption repaint while keeping clicks and keys from reaching the dialog in the
    // middle of a search.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    int matches = 0;
    {
        RedrawOff redrawOff(*gItems);
        // The price column's title becomes the chosen price list's name.
        gItems->setTextMatrix(0, colPrice, cboPriceList->Text());

        // The price comes with each match from the same statement, so a long
        // list costs one query rather than one per row. Sub-category and
        // category are joined on their keys, so each item comes once and no
        // DISTINCT (a sort of the whole result) is needed.
        QList<Variant> params{SelectedPriceListID()};
        QString sql = QStringLiteral(
            "SELECT item.id, [number], item.name, description, noinstock, "
            "(SELECT price FROM itempricelist WHERE itemid = item.id AND pricelistid = ?) "
            "AS price FROM item, subcategory, category "
            "WHERE (item.subcategoryid = subcategory.id AND subcategory.categoryid = "
            "category.id) ");
        QStringList criteria;
        for (const auto& [field, box] :
             {std::pair{QStringLiteral("item.name"), txtItemName},
              std::pair{QStringLiteral("description"), txtItemDescription},
              std::pair{QStringLiteral("[number]"), txtItemNumber}}) {
            const QString criterion = AAS(field, box, params);
            if (!criterion.isEmpty())
                criteria << criterion;
        }
        // Any one of the typed texts is enough.
        if (!criteria.isEmpty())
            sql += QStringLiteral(" AND (") + criteria.join(QStringLiteral(" OR ")) + u')';
        const qint64 subCategory = cboSubCategory->ListIndex() < 0
                                       ? 0
                                       : cboSubCategory->ItemData(cboSubCategory->ListIndex());
        const qint64 category =
            cboCategory->ListIndex() < 0 ? 0 : cboCategory->ItemData(cboCategory->ListIndex());
        // A chosen sub-category takes precedence; the category filter applies only when all
        // sub-categories are chosen.
        if (subCategory != 0) {
            sql += QStringLiteral(" AND  subcategoryid = ?");
            params << Variant(subCategory);
        } else if (category != 0) {
            sql += QStringLiteral(" AND  category.id = ?");
            params << Variant(category);
        }

        // Each row is written from its record in one step, the fields as
        // they are; the grid grows in doubling steps and is cut back to the
        // matches read, also when reading stops half-way. Many items share a
        // price: each stored price is formatted once.
        {
            DbReader record = DbConnection().OpenReader(sql, params);
            // Runs when the scope ends, even if reading throws, and trims the grid to the title
            // row plus one row per match.
            const auto cutBack = qScopeGuard([&] { gItems->setRows(matches + 1); });
            PriceTexts priceTexts;
            QByteArray stored;
            while (record.Read()) {
                ++matches;
                // Match n goes in row n, below the title row. The row count goes 1 → 2 → 4 → 8 as
                // matches 1, 2 and 4 arrive.
                if (matches >= gItems->Rows())
                    gItems->setRows(std::max(matches + 1, 2 * gItems->Rows()));
                gItems->setRowTexts(matches, record, {1, 2, 3, 4});
                // The buffer is reused for each row; it holds only this row's stored price bytes,
                // which serve as the cache key.
                stored.resize(0);
                record.AppendStoredValue(5, stored);
                gItems->setTextMatrixUtf8(matches, colPrice, priceTexts.Find(stored, [&] {
                    return PriceText(record.Fields(5)).toUtf8();
                }));
                // The item id is kept as row data; SelectedItemID reads it back from the current
                // row.
                gItems->setRowData(matches, record.Long(0));
            }
        }

        matchesLabel->setText(QString::number(matches) + QStringLiteral(" Item Matches:"));
        // With no match the current row stays on the title row.
        if (matches > 0)
            gItems->setRow(1);
        gItems->setCol(0);
        // Selects the whole row, from the first column to the last.
        gItems->setColSel(kColumns - 1);
    }
    // Runs after the redraw scope ends, so the price box takes the first match's price.
    gItems_Click();
}

void frmAddOrderItem::gItems_Click() {
    const qint64 id = SelectedItemID();
    // With no item listed the price box keeps its text and m_pricedItem is left unchanged.
    if (id == 0)
        return;
    // The price is read again for the combo's current list, which can differ from the list the
    // grid was filled with if the combo changed after the search.
    txtItemPrice->setText(PriceText(PriceOf(id)));
    m_pricedItem = id;
}

void frmAddOrderItem::gItems_DblClick() {
    // A double-click on a column title adds nothing.
    if (DblClickOnDataRow(*gItems) && SelectedItemID() != 0)
        cmdOk_Click();
}

void frmAddOrderItem::cmdOk_Click() {
    // A refused number ends the handler before anything is parsed or stored.
    if (RefuseMisplacedNumber(*txtQuantityToAdd, QStringLiteral("Quantity to Add")) ||
        RefuseMisplacedNumber(*txtItemPrice, QStringLiteral("Price")))
        return;
    const Variant quantityText(txtQuantityToAdd->text());
    // Quantity text that is not numeric gives 1 without any message.
    qint32 chosenQuantity = 1;
    if (IsNumeric(quantityText)) {
        qint64 quantity = 0;
        bool inRange = true;
        try {
            // A TypeMismatch from CLng is treated like a value outside the 32-bit range and gets
            // the same message.
            quantity = CLng(quantityText);
        } catch (const TypeMismatch&) {
            inRange = false;
        }
        if (!inRange || quantity < std::numeric_limits<qint32>::min() ||
            quantity > std::numeric_limits<qint32>::max()) {
            MsgBox(QStringLiteral("Quantity to Add is out of range. Enter a whole number from "
                                  "-2147483648 to 2147483647."),
                   vbOKOnly + vbCritical);
            return;
        }
        chosenQuantity = qint32(quantity);
    }

    if (!IsNumeric(Variant(txtItemPrice->text())))
        txtItemPrice->setText(QStringLiteral("0"));
    Currency price;
    if (!TryParseLocaleCurrency(txtItemPrice->text(), &price)) {
        MsgBox(QStringLiteral("The price is out of range. Enter an amount such as ") +
                   FormatCurrency(Variant(Currency::fromRaw(12345000))) + u'.',
               vbOKOnly + vbCritical);
        return;
    }

    const qint64 id = SelectedItemID();
    // The stock check uses the selected row's id, which is 0 when the list is empty.
    if (!EnoughInStock(id, chosenQuantity)) {
        MsgBox(NotEnoughStockMessage(), vbOKOnly + vbCritical);
        return;
    }

    m_choice = OrderItemChoice{.itemId = qint32(id), .quantity = chosenQuantity, .price = price};
    // The result is set before Unload, so the opener sees Accepted along with a filled Choice().
    setResult(QDialog::Accepted);
    Unload();
}

void frmAddOrderItem::cmdCancel_Click() {
    // Choice() reads empty after Cancel.
    m_choice.reset();
    setResult(QDialog::Rejected);
    Unload();
}

bool frmAddOrderItem::QueryUnload() {
    // The close box hands nothing over.
    return true;
}

qint64 frmAddOrderItem::SelectedItemID() const {
    // Gives the id stored on the current grid row.
    return gItems->RowData(gItems->Row());
}

qint64 frmAddOrderItem::SelectedPriceListID() const {
    const int index = cboPriceList->ListIndex();
    // No selection (index −1) gives list id 0.
    return index < 0 ? 0 : cboPriceList->ItemData(index);
}

Variant frmAddOrderItem::PriceOf(qint64 itemId) const {
    return ItemListPrice(itemId, SelectedPriceListID());
}
