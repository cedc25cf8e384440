#pragma once

#include "catalogue/OneLevelConfigDialog.h"

// "Configure Multiple Item Pricing": the price lists in a list box with Add,
// Edit and Remove. Every change is stored at once; Close only closes.
class frmMultiplePricing : public OneLevelConfigDialog {
    Q_OBJECT
public:
    explicit frmMultiplePricing(QWidget* parent = nullptr);

    // Refills the list by name, the default list marked, and selects the
    // first entry.
    void Setup() override;

protected:
    void ShowRecordDialog(qint64 id) override;

private:
    void buildForm();
};
