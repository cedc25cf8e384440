#pragma once

#include "catalogue/ConfigDialogs.h"

#include <QtGlobal>

class QLabel;
class QLineEdit;

// The tax rate that frmAddTaxRate edits; -1 for a new one (no id is handed back).
extern qint32 CurrentTaxRateID;

// The tax-rate kind: its table, its in-use count and its refusal.
const ConfigKind& TaxRateKind();

// "Tax Rate Details": the name and percentage of a tax rate. A percentage
// that is not a number becomes "0" in the box and is stored as 0.
class frmAddTaxRate : public ConfigNameDialog {
    Q_OBJECT
public:
    explicit frmAddTaxRate(QWidget* parent = nullptr);

    QLabel* lblPercentage = nullptr;
    QLineEdit* txtPercentage = nullptr;

protected:
    bool loadRecord(qint64 id) override;
    bool checkTyped() override;
    void insertRecord(const QString& name) override;
    void updateRecord(qint64 id, const QString& name) override;

private:
    double m_percentage = 0;
};
