#pragma once

#include "shared/ListPanel.h"
#include <QStringList>

#include <QWidget>
#include <QtGlobal>

class MainShell;
class FlexGrid;
class NewInvoicePanel;
class QLabel;
class QPushButton;
class VbComboBox;
class VbLine;

// Panel 1 of the main window: the list of invoices.
class InvoiceHistoryPanel : public QWidget {
    Q_OBJECT
public:
    InvoiceHistoryPanel(MainShell& main, QWidget* parent);

    // The panel's share of the main window's load step: the grid's titles
    // and column widths.
    void SetGridHeaders();
    // Its share of the fixed lists: the invoice filter.
    void FillInvoiceFilter();

    // The panel's share of the layout pass: its frame in a client area W x H
    // twips below a toolbar T twips high.
    void ArrangeFrame(int W, int H, int T);

    // Menu Invoices > "Invoice &History" (also the toolbar's "Invoices").
    void mnuListInvoices_Click();
    void cboInvoiceFilter_Click();
    // Rebuilds the list with the chosen filter in the grid's order and
    // selects the row of invoice SelectID, else row SelectRow (brought back to
    // the last row); SelectRow receives the row selected.
    void RefreshInvoiceList(int& SelectRow, qint64 SelectID);
    void RefreshInvoiceList(int&& SelectRow, qint64 SelectID) {
        RefreshInvoiceList(SelectRow, SelectID);
    }
    // Deletes the invoice and its lines. The stock of the lines is not given
    // back and the customer stays. When it is the invoice being edited, the
    // editor lets go of it and its customer.
    void DoDelete(qint32 id);
    void gInvoices_Click();
    void gInvoices_DblClick();
    void cmdAddReservation_Click();
    void cmdViewDetails_Click();
    void cmdSimpleCalCancel_Click();

    // Sort expressions stored in the grid's tag by a click on each column's title.
    static const QStringList& SortExpressions();

    // What the main window needs of the panel: the invoice grid (its column
    // widths are the user's), and the load step's choice of a filter entry.
    FlexGrid* InvoiceGrid() const { return gInvoices; }
    void ChooseFilter(int index);

    // The frame every list panel shares, as the layout pass moves it.
    ListPanelParts Parts;

signals:
    // New Invoice; View/Edit and a double-click on a row; an invoice deleted
    // here. The invoice editor listens (LinkInvoicePanels).
    void NewInvoiceAsked();
    void InvoiceAsked(qint32 invoiceId);
    void InvoiceDeleted(qint32 invoiceId);

private:
    QLabel* Label2 = nullptr;
    VbComboBox* cboInvoiceFilter = nullptr;
    FlexGrid* gInvoices = nullptr;
    QWidget* picSimpleCalButBar = nullptr;
    QPushButton* cmdAddReservation = nullptr;
    QPushButton* cmdViewDetails = nullptr;
    QPushButton* cmdSimpleCalCancel = nullptr;
    VbLine* Line2 = nullptr;

    MainShell& m_main;
};

// Lets the editor and the history list open each other.
void LinkInvoicePanels(NewInvoicePanel& editor, InvoiceHistoryPanel& history);
