#pragma once

#include "catalogue/TwoLevelConfigDialog.h"

#include <QtGlobal>

class VbComboBox;

// "Configure Categories": the categories in a drop-down list and the
// sub-categories of the chosen one in a list box, each with Add, Edit and
// Remove. The "none" rows, and the sub-categories of the "none" category,
// are never listed.
class frmCategories : public TwoLevelConfigDialog {
    Q_OBJECT
public:
    explicit frmCategories(QWidget* parent = nullptr);

    VbComboBox* cboCategories = nullptr;

protected:
    qint64 ShowParentDialog(qint64 id) override;
    void ShowChildDialog(qint64 id, qint64 parent) override;

private:
    void buildForm();
};
