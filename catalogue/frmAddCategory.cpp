/*
 * Defines the category kind and the "Category Details" dialog built on ConfigNameDialog. The kind
 * names the Category table, counts the sub-categories joined to a category, and gives the refusal
 * text for when that count blocks a delete. The constructor passes a twips layout and the
 * instruction text, then sets help topic 1 and runs Form_Load.
 */
#include "frmAddCategory.h"

const ConfigKind& CategoryKind() {
    // A function-local static is built once, on the first call, so every caller gets a reference
    // to the same kind object.
    static const ConfigKind kind{
        .word = QStringLiteral("Category"),
        .table = QStringLiteral("Category"),
        .countSql = QStringLiteral("SELECT COUNT(*) FROM category, SubCategory WHERE category.id = "
                                   "SubCategory.categoryid AND Category.id = ?"),
        .inUseRefusal = QStringLiteral("This Category is in use by one or more Sub-Categories and "
                                       "so cannot be deleted."),
    };
    return kind;
}

frmAddCategory::frmAddCategory(QWidget* parent, qint64 categoryId)
    : ConfigNameDialog(
          parent, QStringLiteral("frmAddCategory"), CategoryKind(), categoryId,
          {.width = 5925,
           .height = 1440,
           .instructionLeft = 120,
           .instructionTop = 120,
           .labelLeft = 150,
           .labelTop = 510,
           .boxLeft = 1200,
           .boxTop = 480,
           .okLeft = 3390,
           .cancelLeft = 4620,
           .buttonsTop = 930},
          QStringLiteral("Instructions - enter the Category name and then click OK.")) {
    SetHelpTopic(this, 1);
    Form_Load();
}

// The name typed is the category's; the child's name is fixed as "None".
qint64 frmAddCategory::insertRecord(const QString& name) {
    // The category and its "None" are stored together or not at all.
    return AddRecordWithChild(QStringLiteral("[Category]"), name, QStringLiteral("[SubCategory]"),
                              QStringLiteral("None"), QStringLiteral("CategoryID"));
}
