#pragma once

#include "catalogue/ConfigDialogs.h"

#include <QtGlobal>

// The sub-category kind: its table, its in-use count and its refusal.
const ConfigKind& SubCategoryKind();

// "Sub-Category Details": the name of a sub-category. An existing
// sub-category keeps its category.
class frmAddSubCategory : public ConfigNameDialog {
    Q_OBJECT
public:
    // Edits the sub-category `subCategoryId`; -1 makes a new one in the
    // category `categoryId`.
    frmAddSubCategory(QWidget* parent, qint64 subCategoryId, qint64 categoryId);
    // The category a new sub-category is put in.
    qint64 CategoryId() const { return m_categoryId; }

protected:
    qint64 insertRecord(const QString& name) override;

private:
    qint64 m_categoryId;
};
