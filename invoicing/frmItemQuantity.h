#pragma once

#include "platform/core/Currency.h"
#include "platform/widgets/VbDialog.h"

#include <QtGlobal>
#include <optional>

class QLineEdit;
class QPushButton;

// "Item Quantity", the small dialog of the invoice panel's "Edit Order Item".
// It has no load step: the opener fills the two boxes and shows it with
// ShowModal. OK with a quantity of 0 or more and a readable price hands both
// over (Entered()); anything else, and Cancel, Esc or the close box, hands
// nothing over and the line stays as it was.
class frmItemQuantity : public VbDialog {
    Q_OBJECT
public:
    explicit frmItemQuantity(QWidget* parent = nullptr);

    struct Entry {
        qint32 quantity = 0;
        Currency price;
    };
    // The quantity and unit price OK handed over; nothing before that.
    std::optional<Entry> Entered() const { return m_entered; }

    // Handlers.
    void cmdOk_Click();     // "OK", Enter
    void cmdCancel_Click(); // "&Cancel", Esc

    QLineEdit* txtItemPrice = nullptr;     // "Price:"
    QLineEdit* txtQuantityToAdd = nullptr; // "New Quantity:"
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool QueryUnload() override;

private:
    std::optional<Entry> m_entered;
};
