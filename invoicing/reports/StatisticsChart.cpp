#include "StatisticsChart.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <initializer_list>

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

// The row labels stand under their rows, each one whole: as many as the
// width holds side by side, every k-th row from the first one that has room
// to its left. The axis gives each label an equal share of its width less a
// padding on either side, so that share must hold the widest label.
void LabelRows(QCategoryAxis& rows, double width) {
    const QStringList labels = rows.property(kRowLabelsProperty).toStringList();
    const qsizetype count = labels.size();
    if (count == 0 || width <= 0)
        return;
    constexpr double kPadding = 6; // a little more than the axis's own
    const QFontMetricsF metrics(rows.labelsFont());
    double widest = 0;
    for (const QString& label : labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    const double share = widest + 2 * kPadding;
    // The axis also counts its start among the labels it shares the width with.
    const qsizetype room = std::max<qsizetype>(1, qsizetype(width / share) - 1);
    const qsizetype step = (count + room - 1) / room;
    const double slot = width / double(count);
    const qsizetype first =
        std::min<qsizetype>(count - 1, qsizetype(std::ceil(widest / 2 / slot - 0.5)));
    const QString layout = QStringLiteral("%1/%2").arg(first).arg(step);
    if (rows.property("labelLayout").toString() == layout)
        return;
    rows.setProperty("labelLayout", layout);
    for (const QString& shown : rows.categoriesLabels())
        rows.remove(shown);
    // A label running past either end of the axis would not be shown.
    const auto roomOnTheRight = [&](qsizetype r) {
        return r == first || (double(count - r) - 0.5) * slot >= widest / 2;
    };
    for (qsizetype r = first; r < count && roomOnTheRight(r); r += step)
        rows.append(labels[r], double(r));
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

    auto* rows = new QCategoryAxis;
    rows->setProperty(kRowLabelsProperty, table.rowLabels);
    rows->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    rows->setRange(-0.5, double(table.rowLabels.size()) - 0.5);
    rows->setStartValue(-0.5);
    chart.addAxis(rows, Qt::AlignBottom);
    QObject::connect(&chart, &QChart::plotAreaChanged, rows,
                     [rows](const QRectF& plot) { LabelRows(*rows, plot.width()); });
    LabelRows(*rows, chart.plotArea().width());
    double low = 0;
    double high = 0;
    for (const QList<double>& column : table.columns)
        for (double value : column) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    // The charts count things: ticks stand at whole numbers only, each number
    // once, at most kMaxTicks of them, spaced 1, 2 or 5 times a power of ten.
    constexpr double kMaxTicks = 6;
    double step = 1;
    for (double power = 1;; power *= 10) {
        const auto steps = {power, 2 * power, 5 * power};
        const auto fits = std::find_if(steps.begin(), steps.end(), [&](double candidate) {
            return std::ceil(high / candidate) - std::floor(low / candidate) + 1 <= kMaxTicks;
        });
        if (fits != steps.end()) {
            step = *fits;
            break;
        }
    }
    const double bottom = std::floor(low / step) * step;
    const double top = std::max(std::ceil(high / step) * step, bottom + step);
    auto* values = new QValueAxis;
    values->setRange(bottom, top);
    values->setTickCount(int(std::lround((top - bottom) / step)) + 1);
    values->setMinorTickCount(0);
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
