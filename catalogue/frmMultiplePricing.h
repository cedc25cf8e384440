#pragma once

#include "platform/widgets/VbDialog.h"

class QLabel;
class QListWidget;
class QPushButton;
class VbLine;

// "Configure Multiple Item Pricing": the price lists in a list box with Add,
// Edit and Remove. Every change is stored at once; Close only closes.
class frmMultiplePricing : public VbDialog {
    Q_OBJECT
public:
    explicit frmMultiplePricing(QWidget* parent = nullptr);

    // Refills the list by name, the default list marked, and selects the
    // first entry.
    void Setup();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstItems = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdRemove = nullptr;
    VbLine* Line1 = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void buildForm();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdRemove_Click();
    void cmdCancel_Click();
};
