#pragma once

#include "platform/widgets/FlexGrid.h"

#include <QElapsedTimer>
#include <QString>
#include <vector>

// How long a list refill of rows x cols cells takes the grid, with drawing
// switched off as the list panels do it: set the size, write every cell and
// every row's data, switch drawing on again. The texts are made beforehand so
// that only the grid is measured. Needs a QApplication.
inline double MeasureFlexGridFillMs(int rows, int cols) {
    std::vector<QString> texts;
    texts.reserve(1024);
    for (int i = 0; i < 1024; ++i)
        texts.push_back(QStringLiteral("Item %1").arg(i * 7919));

    FlexGrid grid;
    QElapsedTimer timer;
    timer.start();
    grid.setRedraw(false);
    grid.setCols(cols);
    grid.setRows(rows);
    std::size_t next = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            grid.setTextMatrix(r, c, texts[next]);
            next = (next + 1) & 1023;
        }
        grid.setRowData(r, r);
    }
    grid.setRedraw(true);
    return double(timer.nsecsElapsed()) / 1.0e6;
}
