/*
 * Defines the price-list kind and the "Price List Details" dialog. The kind gives no in-use count.
 * It protects row 1 with its own refusal, asks a confirming question before deleting, and lists
 * two DELETE statements, each taking the list id. Inserts go to AddPriceList in the price-list
 * store rather than to a generic row insert.
 */
#include "frmAddPriceList.h"

#include "catalogue/core/PriceListStore.h"
#include "platform/widgets/MsgBox.h"

const ConfigKind& PriceListKind() {
    // Built once on the first call, like the other kinds. notFoundIcon makes the not-found message
    // use the critical icon.
    static const ConfigKind kind{
        .word = QStringLiteral("Price List"),
        .table = QStringLiteral("PriceList"),
        .defaultId = 1,
        .defaultRefusal = QStringLiteral(
            "This is the default Price List and so cannot be deleted. However it can be renamed, "
            "to rename press the Edit button."),
        .deleteQuestion = QStringLiteral("All pricing for this Price List will be lost. Are you "
                                         "sure you want to delete this Price List?"),
        // The prices first, then the list.
        .deletes = {QStringLiteral("DELETE FROM [ItemPriceList] WHERE pricelistid = ?"),
                    QStringLiteral("DELETE FROM [PriceList] WHERE id = ?")},
        .notFoundIcon = vbCritical,
    };
    return kind;
}

// Unlike the other name dialogs, no help topic is set here.
frmAddPriceList::frmAddPriceList(QWidget* parent, qint64 priceListId)
    : ConfigNameDialog(
          parent, QStringLiteral("frmAddPriceList"), PriceListKind(), priceListId,
          {.width = 5880,
           .height = 1530,
           .labelLeft = 120,
           .boxLeft = 1170,
           .okLeft = 3360,
           .cancelLeft = 4590,
           .buttonsTop = 960},
          QStringLiteral("Instructions - enter the Price List name and then click OK.")) {
    Form_Load();
}

qint64 frmAddPriceList::insertRecord(const QString& name) {
    return AddPriceList(name);
}
