#pragma once

#include "catalogue/ConfigDialogs.h"

#include <QtGlobal>

// The category kind: its table, its in-use count and its refusal.
const ConfigKind& CategoryKind();

// "Category Details": the name of a category. A new category is stored with
// its own sub-category "None".
class frmAddCategory : public ConfigNameDialog {
    Q_OBJECT
public:
    // Edits the category `categoryId`; -1 makes a new one.
    frmAddCategory(QWidget* parent, qint64 categoryId);

protected:
    qint64 insertRecord(const QString& name) override;
};
