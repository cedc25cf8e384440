#pragma once

#include "ItemStore.h"
#include "platform/core/Currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// The item dialog's record work without a window: it owns the item being
// edited, reads what the dialog offers and the stored item into plain
// values, and saves what the user typed through ItemStore. The dialog only
// moves these values into and out of its controls.

// An entry a picker offers: the row's id and the text it shows.
struct PickRow {
    qint64 id = 0;
    QString name;
    bool operator==(const PickRow&) const = default;
};

// One price box: the price list it stands for and the list's name. Without
// any price list there is one box that belongs to no list.
struct PriceBox {
    std::optional<qint64> listId;
    QString name;
    bool operator==(const PriceBox&) const = default;
};

enum class CustomFieldKind { CheckBox, ComboBox, TextBox };

// A custom item field with the options of its list (for a combo box).
struct CustomField {
    qint64 id = 0;
    QString name;
    CustomFieldKind kind = CustomFieldKind::TextBox;
    QStringList options; // in name order
    bool operator==(const CustomField&) const = default;
};

// What the dialog offers, in the order it shows it. The category, vendor and
// tax rate lists leave out their "none" row 1; the warehouses are all listed.
struct ItemChoices {
    QList<PriceBox> priceBoxes; // by price list name
    QList<PickRow> categories;
    QList<PickRow> vendors;
    QList<PickRow> warehouses;
    QList<PickRow> taxRates;
    QList<CustomField> customFields; // by position
};

// The item as the dialog's boxes hold it: texts as typed or shown.
struct ItemEntry {
    QString number;
    QString name;
    QString description;
    QString barcode;
    QString noInStock;
    QString reorderLevel;
    QString minStockLevel;
    QString warrantyReturns;
    QStringList prices; // one text per price box, in ItemChoices::priceBoxes' order
    // The chosen rows of the pickers (1, the "none" row, when nothing is
    // chosen); read by Save only.
    qint64 locationId = 1;
    qint64 subCategoryId = 1;
    qint64 vendorId = 1;
    qint64 taxRateId = 1;
    // The value of each custom field by field id. Loading gives only the
    // fields with a stored value.
    QHash<qint64, QString> customValues;
};

// Where a stored item's pickers stand; nothing where the item names no row.
// The category is the one of the sub-category; the warehouse is the one of
// the location, or the default warehouse 1 when that is missing or 0.
struct ItemPicks {
    std::optional<qint64> categoryId;
    std::optional<qint64> subCategoryId;
    std::optional<qint64> vendorId;
    std::optional<qint64> taxRateId;
    std::optional<qint64> locationId;
    qint64 warehouseId = 1;
};

// What the dialog shows when it opens.
struct ItemView {
    ItemChoices choices;
    // Whether the item's row was found (a new item has none): only then do
    // the texts other than the number, the prices and custom values aside,
    // and the picks apply.
    bool found = false;
    ItemEntry entry; // a new item: the next item number and zero prices
    ItemPicks picks;
};

class ItemEditor {
public:
    // -1 for a new item.
    explicit ItemEditor(qint64 itemId);

    // The item being edited: -1 until a new item is saved, then its id.
    qint64 ItemId() const { return m_itemId; }
    bool IsNew() const { return m_itemId == -1; }

    // Reads the choices and the item. Save relies on the price boxes read here.
    ItemView Load();

    // The sub-categories of a category and the storage locations of a
    // warehouse, by name, without the "none" row 1.
    static QList<PickRow> SubCategories(qint64 categoryId);
    static QList<PickRow> Locations(qint64 warehouseId);

    // The values of `entry` another item already holds (FindItemClashes).
    QList<ItemClash> Clashes(const ItemEntry& entry) const;

    // The fallbacks applied before a save: a count that is not a number is 0,
    // an empty name is "No Name", a price that is not a number is zero. A
    // number typed with its separators misplaced stays as typed, for Save
    // to refuse.
    static void ApplyFallbacks(ItemEntry& entry);

    // Writes the item in one transaction. A count or price typed with its
    // separators misplaced (MisplacedSeparatorRefusal, naming the box), a
    // count the columns cannot hold or a price that cannot be read refuses
    // the save before anything is
    // written; a failed write changes nothing. Gives the message to show when
    // the item was not saved, nothing when it was (the editor then owns the
    // saved item's id). A price box left as it was shown keeps the stored
    // amount with all its decimals.
    std::optional<QString> Save(const ItemEntry& entry);

private:
    // A stored price as its box showed it.
    struct LoadedPrice {
        QString shown;
        Currency amount;
    };

    qint64 m_itemId;
    QList<PriceBox> m_priceBoxes;
    QHash<int, LoadedPrice> m_loadedPrices; // by box
};
