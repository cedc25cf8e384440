#pragma once

#include "catalogue/ConfigDialogs.h"

#include <QtGlobal>

// The category that frmAddCategory edits; -1 for a new one, which after it
// is stored holds the new category's id.
extern qint32 CurrentCategoryID;

// The category kind: its table, its in-use count and its refusal.
const ConfigKind& CategoryKind();

// "Category Details": the name of a category. A new category is stored with
// its own sub-category "None".
class frmAddCategory : public ConfigNameDialog {
    Q_OBJECT
public:
    explicit frmAddCategory(QWidget* parent = nullptr);

protected:
    void insertRecord(const QString& name) override;
};
