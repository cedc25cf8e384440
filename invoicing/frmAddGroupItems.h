#pragma once

#include "platform/widgets/VbDialog.h"

#include <QtGlobal>

class FlexGrid;
class QLabel;
class QPushButton;

// "Add Group Items", opened by the invoice panel's "Add Group Items". The
// opener empties GroupItems and sets GroupItemCount to 0, constructs the
// dialog (which lists the item groups by name, the first one selected) and
// shows it with ShowModal. "Add Items to Invoice" appends one GroupItem per
// membership row of the chosen group whose item has a price in the price
// list chosen on the invoice panel (quantity 1, the stored price with all its
// decimals) and closes; an item that is a member twice is handed over twice.
// "&Cancel" and the close box hand nothing over. The dialog writes nothing to
// the database: the opener adds the lines and checks the stock.
class frmAddGroupItems : public VbDialog {
    Q_OBJECT
public:
    explicit frmAddGroupItems(QWidget* parent = nullptr);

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
};
