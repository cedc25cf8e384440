#pragma once

#include "platform/widgets/ControlArray.h"

#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QString>
#include <QWidget>
#include <QtGlobal>

class FlexGrid;
class QLabel;
class QPushButton;
class QScrollBar;

// The booking calendar: slips across (row 0 holds their names), days down,
// a colour key "Booked" / "Available", a date scroll bar that moves the
// start date one day at a time, a scroll bar over the slips and a small box
// that names the slip under the mouse. It touches no table and no
// process-wide value; what fills the grid is up to its host, which writes the
// grid's cells and the cell values that CalendarClick reports.
//
// Controls keep their control names as objectNames; Label1 and Picture1 are
// control arrays (their index in the "Index" property).
class Calendar : public QWidget {
    Q_OBJECT
public:
    explicit Calendar(QWidget* parent = nullptr);

    // Redraws the grid from the host's data; the control itself draws nothing.
    void Refresh();
    // Start date now, the date scroll bar in the middle of its range, the slip
    // scroll bar at its start.
    void Setup();
    // A date as "dd-mmm-yyyy" (07-Mar-2026).
    static QString KxFormatSQLDate(const QDateTime& date);

    QDateTime StartDate() const { return m_startDate; }
    // Day rows that fit the grid, from the last resize (0 before the first).
    qint16 VisibleRows() const { return m_visibleRows; }

    // The value a double-click on a data cell reports; 0 where the host set none.
    qint16 CellValue(int row, int col) const { return m_cellValues.value({row, col}, 0); }
    void SetCellValue(int row, int col, qint16 value) { m_cellValues.insert({row, col}, value); }

    // Handlers.
    void Command1_Click();
    void HScroll_Change();
    void ScrollDate_Change();
    void g_DblClick();
    // The mouse at (x, y) twips in the grid's own coordinates.
    void g_MouseMove(int x, int y);
    void HideTooltip(); // the mouse moved over Label1, picBack or the background
    void UserControl_Resize();

    QWidget* picBack = nullptr;
    FlexGrid* g = nullptr;
    QScrollBar* ScrollDate = nullptr;
    QScrollBar* HScroll = nullptr;
    ControlArray<QLabel> Label1; // (0) "Slips", (1) "Booked", (2) "Available"
    QPushButton* Command1 = nullptr;
    QWidget* picKey = nullptr;
    ControlArray<QWidget> Picture1; // (0) the yellow square, (1) the white one
    QWidget* picTooltip = nullptr;
    QLabel* lblTooltip = nullptr;

signals:
    // A double-click on a data cell: its cell value, which a handler may change.
    void CalendarClick(qint16& cellValue);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();

    QDateTime m_startDate;
    qint16 m_visibleRows = 0;
    qint16 m_lastDateScroll = 0;
    QHash<QPair<int, int>, qint16> m_cellValues;
};
