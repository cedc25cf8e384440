#pragma once

#include "catalogue/ConfigDialogs.h"

#include <QtGlobal>

class QLabel;
class QLineEdit;

// The tax-rate kind: its table, its in-use count and its refusal.
const ConfigKind& TaxRateKind();

// "Tax Rate Details": the name and percentage of a tax rate. A percentage
// that is not a number becomes "0" in the box and is stored as 0.
class frmAddTaxRate : public ConfigNameDialog {
    Q_OBJECT
public:
    // Edits the tax rate `taxRateId`; -1 makes a new one.
    frmAddTaxRate(QWidget* parent, qint64 taxRateId);

    QLabel* lblPercentage = nullptr;
    QLineEdit* txtPercentage = nullptr;

protected:
    bool loadRecord(qint64 id) override;
    bool checkTyped() override;
    qint64 insertRecord(const QString& name) override;
    void updateRecord(qint64 id, const QString& name) override;

private:
    double m_percentage = 0;
};
