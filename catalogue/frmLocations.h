#pragma once

#include "catalogue/TwoLevelConfigDialog.h"

#include <QtGlobal>

class VbComboBox;

// "Configure Item Locations": the warehouses in a drop-down list and the
// storage locations of the chosen one in a list box, each with Add, Edit and
// Remove.
class frmLocations : public TwoLevelConfigDialog {
    Q_OBJECT
public:
    explicit frmLocations(QWidget* parent = nullptr);

    VbComboBox* cboWarehouses = nullptr;

protected:
    qint64 ShowParentDialog(qint64 id) override;
    void ShowChildDialog(qint64 id, qint64 parent) override;

private:
    void buildForm();
};
