#pragma once

#include "shared/ListPanel.h"

#include <QWidget>

class MainShell;
class FlexGrid;
class QLabel;
class QPushButton;
class VbLine;

// Panel 2 of the main window: the customer list.
class CustomersPanel : public QWidget {
    Q_OBJECT
public:
    CustomersPanel(MainShell& main, QWidget* parent);

    // The panel's share of the main window's load step: the grid's titles
    // and column widths.
    void SetGridHeaders();

    // Customers menu: "&View Customers", "&Add Customer...", "&Find Customer...".
    // The panel's share of the layout pass, in a client area W x H twips
    // below a toolbar T twips high; the other list panels follow it.
    void Arrange(int W, int H, int T);

    void mnuCustomersView_Click();
    void mnuCustomerAdd_Click();
    void mnuCustomerFind_Click();
    void cmdCreateCustomer_Click();
    void cmdEditCustomer_Click();
    void cmdDeleteCustomer_Click();
    void gcust_Click();
    void gcust_DblClick();

    QLabel* Label3 = nullptr;
    FlexGrid* gcust = nullptr;
    QWidget* picCustBot = nullptr;
    QPushButton* cmdCreateCustomer = nullptr;
    QPushButton* cmdEditCustomer = nullptr;
    QPushButton* cmdDeleteCustomer = nullptr;
    VbLine* Line6 = nullptr;

    // The frame every list panel shares, as the layout pass moves it.
    ListPanelParts Parts;

private:
    MainShell& m_main;
};
