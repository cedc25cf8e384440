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

// Panel 3 of the main window: the quick statistics with their chart.
class ReportsPanel : public QWidget {
    Q_OBJECT
public:
    ReportsPanel(MainShell& main, QWidget* parent);

    // Menu Reports > "&Quick Statistics" (also the toolbar's "Reports").
    void mnuReportQuick_Click();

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
    void RefreshGraph(int GraphType);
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
    MainShell& m_main;
};
