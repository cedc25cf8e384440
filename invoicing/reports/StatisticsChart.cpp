#include "StatisticsChart.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

namespace {

void ClearChart(QChart& chart) {
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    chart.setTitle(QString());
    chart.legend()->hide();
}

// A line through the column's values: at each row's centre, or for steps
// level from one edge of the row to the other.
QLineSeries* NewLine(const QList<double>& values, bool steps) {
    auto* line = new QLineSeries;
    for (qsizetype r = 0; r < values.size(); ++r) {
        if (steps) {
            line->append(double(r) - 0.5, values[r]);
            line->append(double(r) + 0.5, values[r]);
        } else {
            line->append(double(r), values[r]);
        }
    }
    return line;
}

} // namespace

ChartStyle ChartStyleOf(int styleIndex) {
    switch (styleIndex) {
    case 2:
    case 3:
        return ChartStyle::Line;
    case 4:
    case 5:
        return ChartStyle::Area;
    case 6:
    case 7:
        return ChartStyle::Step;
    default:
        return ChartStyle::Bar;
    }
}

void DrawChart(QChart& chart, int styleIndex, const ChartTable& table,
               const QList<QColor>& colours) {
    ClearChart(chart);
    const ChartStyle style = ChartStyleOf(styleIndex);

    auto* rows = new QBarCategoryAxis;
    rows->append(table.rowLabels);
    chart.addAxis(rows, Qt::AlignBottom);
    double low = 0;
    double high = 0;
    for (const QList<double>& column : table.columns)
        for (double value : column) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    auto* values = new QValueAxis;
    values->setRange(low, std::max(high, low + 1));
    values->applyNiceNumbers();
    values->setLabelFormat(QStringLiteral("%.0f"));
    chart.addAxis(values, Qt::AlignLeft);

    auto colourOf = [&colours](qsizetype column) {
        return column < colours.size() ? colours[column] : QColor();
    };
    auto attach = [&](QAbstractSeries* series) {
        chart.addSeries(series);
        series->attachAxis(rows);
        series->attachAxis(values);
    };

    if (style == ChartStyle::Bar) {
        auto* bars = new QBarSeries;
        for (qsizetype c = 0; c < table.columns.size(); ++c) {
            auto* set = new QBarSet(QString());
            for (double value : table.columns[c])
                set->append(value);
            if (colourOf(c).isValid())
                set->setColor(colourOf(c));
            bars->append(set);
        }
        attach(bars);
        return;
    }
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        QLineSeries* line = NewLine(table.columns[c], style == ChartStyle::Step);
        if (style == ChartStyle::Area) {
            auto* area = new QAreaSeries(line);
            line->setParent(area); // the area does not own its line
            if (colourOf(c).isValid()) {
                QColor fill = colourOf(c);
                fill.setAlpha(160); // the series behind shows through
                area->setColor(fill);
                area->setBorderColor(colourOf(c));
            }
            attach(area);
        } else {
            if (colourOf(c).isValid())
                line->setColor(colourOf(c));
            attach(line);
        }
    }
}

void ShowChartFailure(QChart& chart) {
    ClearChart(chart);
    chart.setTitle(QStringLiteral("The chart could not be drawn."));
}
