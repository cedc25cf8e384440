#pragma once

#include "platform/widgets/FlexGridCells.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QTableView>
#include <QtGlobal>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Cell alignments of the list grid, with the old control's numbers.
enum FlexAlignment : int {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9, // text left, numbers right, both vertically centred
};

class DbReader;
class FlexGrid;
class FlexGridCellPainter;

// What a list cell shows of a record (FlexGrid::setTextMatrix and
// setRowTexts): a field's Text (a plain field number), two fields' texts with
// a blank between ("first last"), or a date field as Format(..., "Short
// Date") shows it (empty for Null).
struct RecordCell {
    enum class Kind : quint8 { Text, Joined, ShortDate };
    RecordCell(int field) // NOLINT(google-explicit-constructor): a field's Text
        : field(field) {}
    static RecordCell Joined(int first, int second) {
        RecordCell cell(first);
        cell.kind = Kind::Joined;
        cell.second = second;
        return cell;
    }
    static RecordCell ShortDate(int field) {
        RecordCell cell(field);
        cell.kind = Kind::ShortDate;
        return cell;
    }
    int field;
    int second = -1;
    Kind kind = Kind::Text;
};

// The grid's cells (FlexGridCells) as a table model. Row 0 (the title row) is
// shown by the horizontal header; model row i is grid row i + 1. While the
// grid's drawing is switched off the model keeps announcing the dimensions it
// last published, so the view never sees rows it was not told about.
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(FlexGrid* grid);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    friend class FlexGrid;
    FlexGrid* m_grid;
    int m_publishedRows = 0; // data rows the view knows of
    int m_publishedCols = 0;
};

// The list grid. A cell's text too wide for its column is drawn cut at its
// end with "..." and named whole by the cell's tooltip, worked out only when
// the tooltip is asked for.
class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return m_rows; }
    void setRows(int rows); // at least FixedRows(); std::invalid_argument otherwise
    int Cols() const { return m_cols; }
    void setCols(int cols); // at least 1
    int FixedRows() const { return 1; }

    // Out-of-range rows or columns throw std::out_of_range.
    // With drawing on, writing the text a cell already shows signals nothing.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    void setTextMatrix(int row, int col, QString&& text);
    // The cell's text from the record, taken from the statement without a
    // QString per cell while drawing is off (a list being filled).
    void setTextMatrix(int row, int col, const DbReader& record, RecordCell cell);
    // setTextMatrix(row, c, record, cells[c]) for each column c from 0 on,
    // checked and noted once for the row.
    void setRowTexts(int row, const DbReader& record, std::initializer_list<RecordCell> cells);
    // The cell reads as QString::fromUtf8(utf8): a text a list made of its
    // record's bytes, kept as they are while drawing is off.
    void setTextMatrixUtf8(int row, int col, QByteArrayView utf8);
    qint64 RowData(int row) const;
    void setRowData(int row, qint64 value);
    // The first row from `fromRow` on whose RowData is `value`; -1 when none is.
    int FindRowData(qint64 value, int fromRow = 1) const;

    // Column widths in twips; -1 restores the default width.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // Widens the column, where it is too narrow, to show `text` whole in one
    // of its cells; it never narrows. A list calls it with each text it
    // writes, so that a row kept as it was costs nothing.
    void WidenColumnToText(int col, const QString& text);

    FlexAlignment ColAlignment(int col) const;
    void setColAlignment(int col, FlexAlignment alignment);
    // A cell's own alignment wins over its column's.
    FlexAlignment CellAlignment(int row, int col) const;
    void setCellAlignment(int row, int col, FlexAlignment alignment);

    // The current cell and the far corner of the selection. Setting Row or
    // Col collapses the selection onto the current cell; RowSel and ColSel
    // then extend it. Data rows of the selection are highlighted whole. Row 0
    // (the title row) is current when the grid has no data row.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);

    // First data row in view, and whether a row is (wholly) in view.
    int TopRow() const;
    void setTopRow(int row);
    bool RowIsVisible(int row) const;

    // Off: no model signals and no painting until switched on again, which
    // publishes all changes with one model reset (titles alone: one change
    // of the titles).
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // Row and column under the mouse at the last press or double-click; row 0
    // for the title row, -1 off the cells.
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    QString Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    // Appends (or inserts at index) a row whose cells are the tab-separated
    // parts of text; RemoveItem deletes a data row.
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int row);

    FlexGridModel* gridModel() const { return m_model; }

signals:
    void Click();    // a click on a cell, a title or the grid's empty area
    void DblClick(); // a double-click, after the Click of its first press

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;

private:
    friend class FlexGridModel;
    static constexpr quint8 kNoAlignment = FlexGridCells::kNoAlignment;

    void noteMouseCell(const QPoint& pos);
    void checkCell(int row, int col) const {
        checkRow(row);
        checkCol(col);
    }
    // Stores the cell's text from the record at `place` (row, col) without
    // checks or notice (drawing off). Inline in its two callers: a list
    // fills 100,000 rows of these.
    [[gnu::always_inline]] inline void storeCell(FlexGridCells::Place place, int row, int col,
                                                 const DbReader& record, const RecordCell& cell);
    // Inline: a list checks every row it fills; the throws stand apart.
    void checkRow(int row) const {
        if (row < 0 || row >= m_rows) [[unlikely]]
            outOfRange("row", row);
    }
    void checkCol(int col) const {
        if (col < 0 || col >= m_cols) [[unlikely]]
            outOfRange("column", col);
    }
    [[noreturn]] static void outOfRange(const char* what, int index);
    void resizeStorage(int rows, int cols);
    void cellWritten(int row, int col);
    int defaultColumnPixels() const;
    void applyColumnWidths();
    void rememberColumnWidths();
    void syncSelection();
    void applyTopRow();
    Qt::Alignment qtAlignment(int row, int col) const;
    // The whole text of a data cell drawn cut, as its tooltip; none for a
    // cell drawn whole.
    QVariant cellTip(const QModelIndex& index) const;

    FlexGridModel* m_model;
    FlexGridCellPainter* m_cellPainter;
    int m_rows = 0;
    int m_cols = 0;
    FlexGridCells m_cells;              // m_rows x m_cols
    std::vector<int> m_colTwips;        // -1: default width
    std::vector<quint8> m_colAlignment; // FlexAlignment per column

    int m_row = 1;
    int m_col = 0;
    int m_rowSel = 1;
    int m_colSel = 0;
    int m_pendingTopRow = 0; // 0: none
    bool m_redraw = true;
    bool m_dirty = false;       // rows or columns changed while drawing was off
    bool m_titlesDirty = false; // only titles (row 0) changed
    bool m_syncing = false;

    int m_mouseRow = -1;
    int m_mouseCol = -1;
    bool m_pressed = false;
    bool m_swallowRelease = false;

    QString m_tag;
};

// Switches a grid's drawing off while it fills and back on however the fill
// ends, so an error half-way never leaves the grid frozen.
class RedrawOff {
public:
    explicit RedrawOff(FlexGrid& grid)
        : m_grid(grid) {
        m_grid.setRedraw(false);
    }
    ~RedrawOff() { m_grid.setRedraw(true); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    FlexGrid& m_grid;
};
