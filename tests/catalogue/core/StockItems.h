#pragma once

#include "platform/core/Variant.h"

#include <QString>

// Items with a bar code and a stock count, added straight into the table, for
// the tests of receiving stock with or without its dialog. `Base` is a fixture
// with a database (DbFixture or one built on it).
template <class Base> class StockItemsFixture : public Base {
protected:
    qint64 AddItem(const QString& number, const QString& name, const Variant& barcode,
                   const Variant& inStock = Variant(qint64(0))) {
        return this->Insert(
            "INSERT INTO item (Number, Name, Barcode, NoInStock) VALUES (?, ?, ?, ?)",
            {number, name, barcode, inStock});
    }
    // The item's count as stored, as text.
    QString InStock(qint64 id) {
        return this->Rows("SELECT NoInStock FROM item WHERE id = ?", {id}).value(0).value(0);
    }
};
