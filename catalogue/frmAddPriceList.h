#pragma once

#include "catalogue/ConfigDialogs.h"

#include <QtGlobal>

// The price list that frmAddPriceList edits; -1 for a new one.
extern qint32 CurrentPriceListID;

// The price-list kind: the default list is never deleted, and deleting a list
// deletes its prices with it.
const ConfigKind& PriceListKind();

// "Price List Details": the name of a price list. A new list gives every item
// a price of 0 in it.
class frmAddPriceList : public ConfigNameDialog {
    Q_OBJECT
public:
    explicit frmAddPriceList(QWidget* parent = nullptr);

protected:
    void insertRecord(const QString& name) override;
};
