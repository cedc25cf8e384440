/*
 * Defines the sub-category kind and the "Sub-Category Details" dialog. The kind counts the items
 * whose SubCategoryid points at a sub-category and gives the refusal text for when that count
 * blocks a delete. The dialog holds the category id it was given and writes it only into a newly
 * inserted row.
 */
#include "frmAddSubCategory.h"

const ConfigKind& SubCategoryKind() {
    static const ConfigKind kind{
        .word = QStringLiteral("Sub-Category"),
        .table = QStringLiteral("SubCategory"),
        .countSql = QStringLiteral("SELECT COUNT(*) FROM item, SubCategory WHERE "
                                   "item.SubCategoryid = SubCategory.id AND SubCategory.id = ?"),
        .inUseRefusal = QStringLiteral(
            "This Sub-Category is in use by one or more items and so cannot be deleted. To "
            "delete this Sub-Category first remove the items and then try again."),
    };
    return kind;
}

frmAddSubCategory::frmAddSubCategory(QWidget* parent, qint64 subCategoryId, qint64 categoryId)
    : ConfigNameDialog(
          parent, QStringLiteral("frmAddSubCategory"), SubCategoryKind(), subCategoryId,
          {.width = 5895,
           .height = 1395,
           .labelLeft = 120,
           .boxLeft = 1170,
           .okLeft = 3360,
           .cancelLeft = 4590},
          QStringLiteral("Instructions - enter the Sub-Category name and then click OK."))
    , m_categoryId(categoryId) {
    // Shares help topic 1 with the category dialog.
    SetHelpTopic(this, 1);
    Form_Load();
}

qint64 frmAddSubCategory::insertRecord(const QString& name) {
    // The new row's CategoryID column takes the id passed to the constructor; the name is the only
    // other column set.
    return AddRecord(QStringLiteral("[SubCategory]"), name,
                     {{QStringLiteral("CategoryID"), Variant(m_categoryId)}});
}
