#pragma once

#include "platform/core/Currency.h"
#include "platform/widgets/VbDialog.h"

#include <QList>
#include <QtGlobal>

class FlexGrid;
class QLabel;
class QPushButton;

// One member of an item group as the Add Group Items dialog hands it over.
struct GroupItem {
    qint32 ItemID = 0;
    qint32 Quantity = 1;
    Currency Price;
};

// "Add Group Items", opened by the invoice panel's "Add Group Items". The
// opener constructs the dialog with the price list chosen on the panel (it
// lists the item groups by name, the first one selected), shows it with
// ShowModal and reads ChosenItems(). "Add Items to Invoice" hands one GroupItem per
// membership row of the chosen group whose item has a price in the price
// list chosen on the invoice panel (quantity 1, the stored price with all its
// decimals) and closes; an item that is a member twice is handed over twice.
// "&Cancel" and the close box hand nothing over. The dialog writes nothing to
// the database: the opener adds the lines and checks the stock.
class frmAddGroupItems : public VbDialog {
    Q_OBJECT
public:
    // `priceListId` is the list chosen on the invoice panel; 0 when none is.
    frmAddGroupItems(QWidget* parent, qint64 priceListId);

    // The chosen group's items, in membership order; empty until "Add Items
    // to Invoice" hands them over.
    const QList<GroupItem>& ChosenItems() const { return m_chosen; }

    // Rebuilds the group list in name order and selects the row of group
    // SelectID, else row SelectRow clamped to the last row (the title row 0
    // when there is no group).
    void RefreshItemGroupList(int SelectRow, qint64 SelectID);

    // Handlers.
    void cmdOk_Click();     // "Add Items to Invoice"
    void cmdCancel_Click(); // "&Cancel", Esc

    QLabel* lblInstructions = nullptr;
    QLabel* lblItemGroups = nullptr; // "Item Groups:"
    FlexGrid* gItemGroups = nullptr; // one column "Name"; row data: the group's id
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void buildForm();
    void Form_Load();

    qint64 m_invoicePriceList;
    QList<GroupItem> m_chosen;
};
