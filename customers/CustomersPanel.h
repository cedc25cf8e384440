#pragma once

#include "shared/ListPanel.h"

#include <QStringList>
#include <QWidget>
#include <QtGlobal>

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

    // The panel's share of the layout pass, in a client area W x H twips
    // below a toolbar T twips high; the other list panels follow it.
    void Arrange(int W, int H, int T);

    // Rebuilds the list in the grid's order and selects the row of customer
    // selectId, else row `row` (brought back to the last row); `row` receives
    // the row selected.
    void RefreshCustomerList(int& row, qint64 selectId);
    void RefreshCustomerList(int&& row, qint64 selectId) { RefreshCustomerList(row, selectId); }

    // Customers menu: "&View Customers", "&Add Customer...", "&Find Customer...".
    void mnuCustomersView_Click();
    void mnuCustomerAdd_Click();
    void mnuCustomerFind_Click();
    void cmdCreateCustomer_Click();
    void cmdEditCustomer_Click();
    void cmdDeleteCustomer_Click();
    void gcust_Click();
    void gcust_DblClick();

    // Sort expressions stored in the grid's tag by a click on each column's title.
    static const QStringList& SortExpressions();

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
    // Shows frmCustomer modally for the customer (-1: a new one).
    void showCustomerDialog(qint64 customerId);

    MainShell& m_main;
};
