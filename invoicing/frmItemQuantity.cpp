/*
 * Edits one order line's unit price and quantity. The constructor only builds the controls, and
 * the opener fills both boxes. On OK, each box is checked for a misplaced number first. A quantity
 * and price that can be read are stored in m_entered before the dialog closes as Accepted.
 */
#include "frmItemQuantity.h"

#include "platform/core/VbConv.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/TypedNumber.h"

#include <QLineEdit>
#include <QPushButton>
#include <limits>

frmItemQuantity::frmItemQuantity(QWidget* parent)
    : VbDialog(parent) {
    setObjectName(QStringLiteral("frmItemQuantity"));
    setWindowTitle(QStringLiteral("Item Quantity"));
    setFont(DesignFont());
    SetWidth(this, 3480);
    SetHeight(this, 1545);

    // Tab order: price, quantity, OK, Cancel.
    txtItemPrice = NewTextBox(this, QStringLiteral("txtItemPrice"), 1440, 120, 1905);
    NewLabel(this, QStringLiteral("lblPrice"), QStringLiteral("Price:"), 120, 150, 1215, 255,
             txtItemPrice);
    txtQuantityToAdd = NewTextBox(this, QStringLiteral("txtQuantityToAdd"), 1440, 480, 1905);
    NewLabel(this, QStringLiteral("lblQuantity"), QStringLiteral("New Quantity:"), 120, 510, 1215,
             255, txtQuantityToAdd);
    cmdOk = NewButton(this, QStringLiteral("cmdOk"), QStringLiteral("OK"), 930, 960, 1095, 375);
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 2160, 960,
                          1185, 375);
    SetDefaultButton(cmdOk);
    SetCancelButton(cmdCancel);

    ConnectHandler(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmItemQuantity::cmdOk_Click() {
    // The price box is checked before the quantity box, and the dialog stays open on the first
    // refusal.
    if (RefuseMisplacedNumber(*txtItemPrice, QStringLiteral("Price")) ||
        RefuseMisplacedNumber(*txtQuantityToAdd, QStringLiteral("New Quantity")))
        return;
    // A quantity that is not a whole count of 0 or more, or a price that is
    // not an amount, is ignored: nothing is handed over and the line is unchanged.
    const QString quantityText = txtQuantityToAdd->text();
    double quantity = 0;
    Currency price;
    // The upper bound keeps any value that CLng can round into qint32. For example, 2147483647.4
    // passes, but 2147483647.5 is refused. A negative quantity such as -1 is refused, so nothing
    // is stored.
    if (IsNumeric(Variant(quantityText)) && TryParseLocaleNumber(quantityText, &quantity) &&
        quantity >= 0 && quantity < double(std::numeric_limits<qint32>::max()) + 0.5 &&
        TryParseLocaleCurrency(txtItemPrice->text(), &price)) {
        m_entered = Entry{.quantity = qint32(CLng(Variant(quantity))), .price = price};
    }
    // The result is Accepted even when nothing was stored, so the opener must check Entered() and
    // not the dialog result.
    setResult(QDialog::Accepted);
    Unload();
}

void frmItemQuantity::cmdCancel_Click() {
    setResult(QDialog::Rejected);
    Unload();
}

bool frmItemQuantity::QueryUnload() {
    cmdCancel_Click();
    return true;
}
