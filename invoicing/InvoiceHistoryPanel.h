#pragma once

#include <QWidget>
#include <QtGlobal>

class frmMain;
class FlexGrid;
class QLabel;
class QPushButton;
class VbComboBox;
class VbLine;

// Panel 1 of the main window: the list of invoices.
class InvoiceHistoryPanel : public QWidget {
    Q_OBJECT
public:
    InvoiceHistoryPanel(frmMain& main, QWidget* parent);

    // Menu Invoices > "Invoice &History" (also the toolbar's "Invoices").
    void mnuListInvoices_Click();
    void cboInvoiceFilter_Click();
    void RefreshInvoiceList(int SelectRow, qint64 SelectID);
    void gInvoices_Click();
    void gInvoices_DblClick();
    void cmdAddReservation_Click();
    void cmdViewDetails_Click();
    void cmdSimpleCalCancel_Click();

    QLabel* Label2 = nullptr;
    VbComboBox* cboInvoiceFilter = nullptr;
    FlexGrid* gInvoices = nullptr;
    QWidget* picSimpleCalButBar = nullptr;
    QPushButton* cmdAddReservation = nullptr;
    QPushButton* cmdViewDetails = nullptr;
    QPushButton* cmdSimpleCalCancel = nullptr;
    VbLine* Line2 = nullptr;

private:
    frmMain& m_main;
};
