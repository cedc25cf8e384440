#pragma once

#include "platform/widgets/VbDialog.h"

class QLineEdit;
class QPushButton;

// "Item Quantity", the small dialog of the invoice panel's "Edit Order Item".
// It has no load step: the opener presets EditItemQuantity and EditItemPrice,
// fills the two boxes and shows it with ShowModal. OK with a quantity of 0 or
// more and a readable price hands both over; anything else, and Cancel, Esc
// or the close box, leaves the presets as they were.
class frmItemQuantity : public VbDialog {
    Q_OBJECT
public:
    explicit frmItemQuantity(QWidget* parent = nullptr);

    // Handlers.
    void cmdOk_Click();     // "OK", Enter
    void cmdCancel_Click(); // "&Cancel", Esc

    QLineEdit* txtItemPrice = nullptr;     // "Price:"
    QLineEdit* txtQuantityToAdd = nullptr; // "New Quantity:"
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool QueryUnload() override;
};
