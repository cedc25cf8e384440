#pragma once

#include "platform/core/Currency.h"
#include "platform/core/Variant.h"
#include "platform/widgets/ControlArray.h"
#include "platform/widgets/VbDialog.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class VbComboBox;

// What "Add Item to Invoice" hands to the invoice panel: the chosen item (0
// when the button was pressed with no item listed), the quantity and the
// unit price the user chose for it.
struct OrderItemChoice {
    qint32 itemId = 0;
    qint32 quantity = 1;
    Currency price;
};

// "Add Order Item", opened by the invoice panel's "Add Order Item". The
// opener constructs the dialog with the price list chosen on the panel (its
// load step fills the lists and runs the first search, priced in that list),
// shows it with ShowModal and then reads Choice(): nothing after Cancel or
// the close box. Nothing is written to the database here.
class frmAddOrderItem : public VbDialog {
    Q_OBJECT
public:
    // `priceListId` is the list chosen on the invoice panel; 0 when none is.
    frmAddOrderItem(QWidget* parent, qint64 priceListId);

    // The item "Add Item to Invoice" handed over; nothing before that.
    std::optional<OrderItemChoice> Choice() const { return m_choice; }

    // The criterion "FieldName LIKE ?" for a search box, its pattern ("%",
    // the typed text, "%") appended to params; empty text (nothing appended)
    // when the box is empty. "%" and "_" typed by the user keep their
    // wildcard meaning.
    QString AAS(const QString& FieldName, const QLineEdit* Box, QList<Variant>& params) const;

    // Lists the items of the chosen category or sub-category whose name,
    // description or number contains any of the typed texts, priced in the
    // chosen price list, selects the first match and shows its price.
    void DoSearch();

    // Handlers.
    void cboCategory_Click(); // refills the sub-categories; does not search
    void cmdSearch_Click();
    void gItems_Click();    // the selected item's price in the chosen list
    void gItems_DblClick(); // as "Add Item to Invoice" on a listed item
    void cmdOk_Click();     // "Add Item to Invoice"
    void cmdCancel_Click();

    // Captions: 0 "Category:", 1 "Sub Category:", 2 "Item Name:",
    // 3 "Item Description:", 4 the match count over the grid, 5 "Item Number:",
    // 6 "Search Options:", 7 "Price List:", 8 "Price:", 9 "Quantity to Add:".
    ControlArray<QLabel> lblLabels;
    QLabel* lblInstructions = nullptr;
    VbComboBox* cboCategory = nullptr;    // item data: category id; 0 all, 1 none
    VbComboBox* cboSubCategory = nullptr; // item data: sub-category id; 0 all
    QLineEdit* txtItemName = nullptr;
    QLineEdit* txtItemDescription = nullptr;
    QLineEdit* txtItemNumber = nullptr;
    QPushButton* cmdSearch = nullptr;
    // "Number", "Name", "Description", "No In Stock" and the price list's
    // name; row data: item id.
    FlexGrid* gItems = nullptr;
    VbComboBox* cboPriceList = nullptr; // item data: price list id
    QLineEdit* txtItemPrice = nullptr;
    QLineEdit* txtQuantityToAdd = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr; // cancel button (Esc)

protected:
    bool QueryUnload() override;

private:
    void buildForm();
    void Form_Load();
    qint64 SelectedItemID() const;
    qint64 SelectedPriceListID() const;
    Variant PriceOf(qint64 itemId) const;

    qint64 m_invoicePriceList;
    std::optional<OrderItemChoice> m_choice;
    qint64 m_pricedItem = -1; // item whose price the price box last took
};
