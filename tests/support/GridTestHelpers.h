#pragma once

#include "platform/core/Currency.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/VbComboBox.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

// Reading and clicking grids, lists and buttons as a user does, shared by the UI tests.

// One column of the data rows (the title row left out), top to bottom.
inline QStringList GridColumn(const FlexGrid& grid, int col) {
    QStringList texts;
    for (int r = 1; r < grid.Rows(); ++r)
        texts << grid.TextMatrix(r, col);
    return texts;
}

// Every cell of one row, left to right.
inline QStringList GridRow(const FlexGrid& grid, int row) {
    QStringList texts;
    for (int c = 0; c < grid.Cols(); ++c)
        texts << grid.TextMatrix(row, c);
    return texts;
}

// The centre of a data cell (row 1 is the first data row) in viewport coordinates.
inline QPoint GridCellCenter(FlexGrid& grid, int row, int col) {
    return grid.visualRect(grid.gridModel()->index(row - 1, col)).center();
}

// The centre of a column title in the title bar's viewport.
inline QPoint GridTitleCenter(FlexGrid& grid, int col) {
    const QHeaderView* titles = grid.horizontalHeader();
    return {titles->sectionViewportPosition(col) + titles->sectionSize(col) / 2,
            titles->height() / 2};
}

inline void ClickGridTitle(FlexGrid& grid, int col) {
    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      GridTitleCenter(grid, col));
}

// A click on a data row's cell (the second by default); the row becomes the current one.
inline void ClickGridRow(FlexGrid& grid, int row, int col = 1) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, GridCellCenter(grid, row, col));
    ASSERT_EQ(grid.Row(), row);
}

// What the window system delivers for a double-click.
inline void DoubleClick(QWidget* widget, QPoint pos) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

inline void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// The entries of a combo box's list, in order.
inline QStringList Entries(const VbComboBox& combo) {
    QStringList entries;
    for (int i = 0; i < combo.ListCount(); ++i)
        entries << combo.List(i);
    return entries;
}

// An amount from its invariant text ("9.99").
inline Currency Money(const char* text) {
    Currency c;
    EXPECT_TRUE(Currency::fromInvariantText(QString::fromUtf8(text), &c)) << text;
    return c;
}
