#pragma once

#include "invoicing/reports/core/QuickStatistics.h"

#include <QColor>
#include <QList>

class QChart;

// The eight chart styles in the order of the Graph Style list: 3D bar, 2D bar,
// 3D line, 2D line, 3D area, 2D area, 3D step, 2D step. Each 3D style is
// drawn as its flat counterpart with the same data.
enum class ChartStyle { Bar, Line, Area, Step };
ChartStyle ChartStyleOf(int styleIndex); // anything outside 0 .. 7 draws bars

// Replaces what the chart shows by the table in that style: one series per
// column, in the colour given for it (the theme's colour when none is given),
// the row labels along the bottom axis (as many, whole, as its width holds)
// and the counts up the side at whole numbers. Lines put
// a point on each row; steps run level across a row's whole width, two
// points per row.
void DrawChart(QChart& chart, int styleIndex, const ChartTable& table,
               const QList<QColor>& colours = {});

// The property of the chart's bottom axis that holds every row label; the axis
// itself shows as many of them, whole, as its width holds.
inline constexpr char kRowLabelsProperty[] = "rowLabels";

// Empties the chart and says in its title that it could not be drawn.
void ShowChartFailure(QChart& chart);
