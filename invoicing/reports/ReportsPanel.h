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
