#pragma once

#include "catalogue/ConfigDialogs.h"

#include <QtGlobal>

// The price-list kind: the default list is never deleted, and deleting a list
// deletes its prices with it.
const ConfigKind& PriceListKind();

// "Price List Details": the name of a price list. A new list gives every item
// a price of 0 in it.
class frmAddPriceList : public ConfigNameDialog {
    Q_OBJECT
public:
    // Edits the price list `priceListId`; -1 makes a new one.
    frmAddPriceList(QWidget* parent, qint64 priceListId);

protected:
    qint64 insertRecord(const QString& name) override;
};
