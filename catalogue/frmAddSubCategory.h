#pragma once

#include "catalogue/ConfigDialogs.h"

#include <QtGlobal>

// The sub-category that frmAddSubCategory edits (-1 for a new one), and the
// category a new sub-category is put in.
extern qint32 CurrentSubCategoryID;
extern qint32 ParentCategoryID;

// The sub-category kind: its table, its in-use count and its refusal.
const ConfigKind& SubCategoryKind();

// "Sub-Category Details": the name of a sub-category. An existing
// sub-category keeps its category.
class frmAddSubCategory : public ConfigNameDialog {
    Q_OBJECT
public:
    explicit frmAddSubCategory(QWidget* parent = nullptr);

protected:
    void insertRecord(const QString& name) override;
};
