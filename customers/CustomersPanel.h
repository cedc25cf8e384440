#pragma once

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

    // Customers menu: "&View Customers", "&Add Customer...", "&Find Customer...".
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

private:
    MainShell& m_main;
};
