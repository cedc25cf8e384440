#pragma once

#include "platform/widgets/ControlArray.h"

#include <QWidget>

class MainShell;
class QChartView;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class VbComboBox;
class VbComboList;

// Panel 3 of the main window: the quick statistics with their chart.
class ReportsPanel : public QWidget {
    Q_OBJECT
public:
    ReportsPanel(MainShell& main, QWidget* parent);

    // Menu Reports > "&Quick Statistics" (also the toolbar's "Reports"):
    // shows the panel and fills it.
    void mnuReportQuick_Click();

    // Refills the item pickers (which redraws the chart) and works out every
    // figure and the week counts afresh. Each figure stands alone: one that
    // cannot be worked out keeps the text it had.
    void ShowReports();

    // The panel's shares of the main window's load step: the weekday
    // captions of the week box in the user's language, Monday first; the
    // first entry of each chart box chosen, which runs its change handler
    // (each on its own: one that fails leaves the other to run).
    void SetWeekdayCaptions();
    void SelectFirstChartEntries();

    // The panel's share of the layout pass, in a client area W x H twips
    // below a toolbar T twips high. The chart keeps its left and top, which
    // the Expand button may have moved.
    void Arrange(int W, int H, int T);
    void cboGraphStyle_Click();
    void cboGraphType_Click();
    void cboReportFirstProduct_Click();
    void cboReportSecondProduct_Click();
    // Redraws the chart for graph type 0 (invoices per day of this month),
    // 1 (invoices per month over a year) or 2 (two items' sales per month);
    // any other type draws nothing. A chart whose figures cannot be read is
    // emptied and says so in its title.
    void RefreshGraph(int GraphType);
    // Toggles the chart between its normal size and the whole panel, then
    // has the main window lay itself out again.
    void cmdExpand_Click();

    VbComboBox* cboGraphType = nullptr;
    VbComboBox* cboGraphStyle = nullptr;
    QWidget* picCompareProducts = nullptr;
    VbComboBox* cboReportFirstProduct = nullptr;
    VbComboBox* cboReportSecondProduct = nullptr;
    QPushButton* cmdExpand = nullptr;
    QChartView* c = nullptr;

    // The figures of the "Statistics" frame.
    QGroupBox* Frame2 = nullptr;
    QLabel* lblTotalResToday = nullptr;
    QLabel* lblMostResDate = nullptr;
    QLabel* lblLeastResDate = nullptr;
    QLabel* lblRecCust = nullptr;
    QLabel* lblMostPopMonth = nullptr;
    QLabel* lblLeastPopMonth = nullptr;
    QLabel* lblResThisMonth = nullptr;
    QLabel* lblResThisMonthYTD = nullptr;
    QLabel* lblTotRes = nullptr;
    QWidget* picRepThisWeek = nullptr;
    ControlArray<QLabel> lblGuestDOW; // 0 Monday .. 6 Sunday

private:
    void FillItemPickers();
    void SelectFirstItems();
    void ItemPicker_Click(VbComboBox* picker);
    static void ShowChoiceTip(VbComboBox* picker); // the chosen item's name, in full

    MainShell& m_main;
    VbComboList* m_items = nullptr; // the entries both item pickers show
};
