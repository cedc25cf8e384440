/*
 * Shows a grid of text cells in a table view, where storage row 0 holds the column titles drawn by
 * the horizontal header and storage rows 1 and up appear as model rows 0 and up. The model reports
 * only the published row and column counts, so while redraw is off the storage can grow, shrink or
 * fill without the view hearing of it; turning redraw back on resets the model, or refreshes only
 * the titles. Row, RowSel, Col and ColSel are kept in the grid and copied into the view by
 * syncSelection, with m_syncing stopping currentChanged from copying them back. Column widths are
 * stored in twips and applied to header sections in pixels. Mouse handlers and header signals turn
 * presses into Click and DblClick.
 */
#include "platform/widgets/FlexGrid.h"

#include "platform/core/Database.h"
#include "platform/core/VbConv.h"

#include "platform/widgets/CutText.h"
#include "platform/widgets/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <stdexcept>

namespace {

// The old grid's default row height (240 twips) and column width.
constexpr int kRowPixels = 16;
constexpr int kDefaultColumnPixels = 64;

// Maps an alignment to Qt flags: the first switch picks the vertical part and the second the
// horizontal one. flexAlignGeneral falls through to a number test with the current locale, so "
// 12.5 " is right-aligned and "abc" left-aligned, both centred vertically.
Qt::Alignment toQt(FlexAlignment a, const QString& text) {
    Qt::Alignment vertical;
    switch (a) {
    case flexAlignLeftTop:
    case flexAlignCenterTop:
    case flexAlignRightTop:
        vertical = Qt::AlignTop;
        break;
    case flexAlignLeftBottom:
    case flexAlignCenterBottom:
    case flexAlignRightBottom:
        vertical = Qt::AlignBottom;
        break;
    default:
        vertical = Qt::AlignVCenter;
        break;
    }
    switch (a) {
    case flexAlignLeftTop:
    case flexAlignLeftCenter:
    case flexAlignLeftBottom:
        return Qt::AlignLeft | vertical;
    case flexAlignCenterTop:
    case flexAlignCenterCenter:
    case flexAlignCenterBottom:
        return Qt::AlignHCenter | vertical;
    case flexAlignRightTop:
    case flexAlignRightCenter:
    case flexAlignRightBottom:
        return Qt::AlignRight | vertical;
    case flexAlignGeneral:
        break;
    }
    bool number = false;
    QLocale().toDouble(text.trimmed(), &number);
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Throws invalid_argument for any value outside the range flexAlignLeftTop to flexAlignGeneral.
void checkAlignment(int a) {
    if (a < flexAlignLeftTop || a > flexAlignGeneral)
        throw std::invalid_argument("Invalid alignment value");
}

} // namespace

// ---------------------------------------------------------------- model

FlexGridModel::FlexGridModel(FlexGrid* grid)
    : QAbstractTableModel(grid)
    , m_grid(grid) {}

// A flat table with no child items. The count is the published one, not m_rows, so the view only
// sees rows that have been announced to it.
int FlexGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_publishedRows;
}

int FlexGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_publishedCols;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // Model row 0 is storage row 1, because storage row 0 holds the titles.
    const int row = index.row() + 1;
    const int col = index.column();
    // Storage can be smaller than the published counts, for example between beginRemoveRows and
    // endRemoveRows or while redraw is off. Those cells read as empty.
    if (row >= m_grid->m_rows || col >= m_grid->m_cols)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_grid->m_cells.text(row, col);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_grid->qtAlignment(row, col));
    case Qt::ToolTipRole:
        // Asked for the cell under the mouse only: a list fills without it.
        return m_grid->cellTip(index);
    default:
        return {};
    }
}

namespace {

// A title as its column shows it: one wider than the column (a long
// price-list name) is cut at its end, whatever its alignment, rather than at
// both of the column's edges.
QString TitleShown(const FlexGrid& grid, int col) {
    // The room is the section width less the header margin on each side, clamped at 0.
    const QHeaderView* titles = grid.horizontalHeader();
    const int room = titles->sectionSize(col) -
                     2 * titles->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titles);
    return CutToFit(titles->fontMetrics(), grid.TextMatrix(0, col), std::max(0, room));
}

// Set while a title is drawn: the title row then gives the title as shown.
// Measured for a column's width, it gives the whole title.
bool g_drawingTitle = false;

// Raises g_drawingTitle only while a section paints. headerData then hands the painter the cut
// title, while section sizing still measures the whole one.
class TitleRow : public QHeaderView {
public:
    explicit TitleRow(QWidget* parent)
        : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override {
        g_drawingTitle = true;
        QHeaderView::paintSection(painter, rect, section);
        g_drawingTitle = false;
    }
};

} // namespace

// Draws each cell's text whole, or cut at its end with "..." where its cell is
// too narrow; the grid names a cut text whole in the cell's tooltip.
class FlexGridCellPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The text of the cell at `index` as drawn in `option.rect`.
    QString Shown(const QStyleOptionViewItem& cell, const QModelIndex& index) const {
        // Works on a copy, filled from the model in the same way paint fills it, so the result
        // matches what is drawn.
        QStyleOptionViewItem option = cell;
        initStyleOption(&option, index);
        return cut(option);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& cell,
               const QModelIndex& index) const override {
        QStyleOptionViewItem option = cell;
        initStyleOption(&option, index);
        // The text is cut here, and eliding is turned off so the style does not cut it a second
        // time in its own way.
        option.text = cut(option);
        option.textElideMode = Qt::ElideNone;
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &option, painter, view);
    }

private:
    // The room is the style's text rectangle less one focus margin plus a pixel on each side. For
    // example, a 60-pixel text rectangle with a 2-pixel focus margin leaves 60 - 2*3 = 54 pixels
    // for the text.
    static QString cut(const QStyleOptionViewItem& option) {
        const QWidget* view = option.widget;
        const QStyle* style = view ? view->style() : QApplication::style();
        // The style draws a cell's text inside a margin either side.
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        return CutToFit(option.fontMetrics, option.text, text.width() - 2 * margin);
    }
};

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only titles are answered: the vertical header is hidden, and column counts are checked
    // against storage.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_grid->m_cols)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Painting gets the cut title, and any other use, such as sizing, gets the whole one.
        return g_drawingTitle ? TitleShown(*m_grid, section) : m_grid->m_cells.text(0, section);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_grid->qtAlignment(0, section));
    case Qt::ToolTipRole: {
        // A title cut to its column shows whole as its tooltip.
        QString text = m_grid->m_cells.text(0, section);
        if (TitleShown(*m_grid, section) != text)
            return text;
        return {};
    }
    default:
        return {};
    }
}

// ----------------------------------------------------------------- grid

FlexGrid::FlexGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new FlexGridModel(this)) {
    // The grid starts as 2 by 2: one title row and one data row over two columns, so one model row
    // is published.
    resizeStorage(2, 2);
    m_model->m_publishedRows = m_rows - 1;
    m_model->m_publishedCols = m_cols;
    // The title header is installed before the model so that it is the one attached to the model.
    setHorizontalHeader(new TitleRow(this));
    setModel(m_model);
    m_cellPainter = new FlexGridCellPainter(this);
    setItemDelegate(m_cellPainter);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false); // Tab leaves the grid, as it did
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // With per-item scrolling the vertical scrollbar value counts rows, which TopRow and
    // applyTopRow rely on: value 0 shows row 1 at the top.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // The selection stays visible when the grid does not have the focus.
    QPalette pal = palette();
    // The active highlight colours are copied to the inactive group.
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    // Rows have a fixed default height, which RowIsVisible uses to count the rows on screen.
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(kRowPixels);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView* titles = horizontalHeader();
    // A minimum of 0 lets a column width of 0 hide a column.
    titles->setMinimumSectionSize(0);
    titles->setDefaultSectionSize(kDefaultColumnPixels);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setStretchLastSection(false);
    titles->setHighlightSections(false);
    titles->setSectionsClickable(true);
    titles->setSortIndicatorShown(false);

    // A title press records row 0 as the mouse cell and clears any swallow left over, so a later
    // single click on a title raises Click.
    connect(titles, &QHeaderView::sectionPressed, this, [this](int section) {
        m_mouseRow = 0;
        m_mouseCol = section;
        m_swallowRelease = false;
        if (focusPolicy() & Qt::ClickFocus)
            setFocus(Qt::MouseFocusReason);
    });
    // The click that Qt reports after a title double-click is swallowed once, so a double-click
    // raises only DblClick.
    connect(titles, &QHeaderView::sectionClicked, this, [this](int) {
        if (m_swallowRelease) {
            m_swallowRelease = false;
            return;
        }
        emit Click();
    });
    connect(titles, &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        m_mouseRow = 0;
        m_mouseCol = section;
        m_swallowRelease = true;
        emit DblClick();
    });
}

// The per-column arrays change only when the column count does. New columns get width -1 (the
// default) and General alignment, and removed columns drop their settings.
void FlexGrid::resizeStorage(int rows, int cols) {
    m_cells.resize(rows, cols);
    if (cols != m_cols) {
        m_colTwips.resize(std::size_t(cols), -1);
        m_colAlignment.resize(std::size_t(cols), flexAlignGeneral);
    }
    m_rows = rows;
    m_cols = cols;
}

void FlexGrid::outOfRange(const char* what, int index) {
    throw std::out_of_range("Subscript out of range: " + std::string(what) + " " +
                            std::to_string(index));
}

void FlexGrid::setRows(int rows) {
    // A row count below FixedRows throws.
    if (rows < FixedRows())
        throw std::invalid_argument("Invalid Rows value");
    if (rows == m_rows)
        return;
    // With redraw on, the Qt order is kept: when growing, storage is grown before the rows are
    // announced, and data() still stops at the published count. When shrinking, removal is
    // announced before storage shrinks. For example, going from 5 to 8 rows inserts model rows 4
    // to 6, and going from 8 to 3 removes model rows 2 to 6.
    if (m_redraw) {
        m_syncing = true;
        const int oldData = m_model->m_publishedRows;
        const int newData = rows - 1;
        if (newData > oldData) {
            resizeStorage(rows, m_cols);
            m_model->beginInsertRows(QModelIndex(), oldData, newData - 1);
            m_model->m_publishedRows = newData;
            m_model->endInsertRows();
        } else {
            m_model->beginRemoveRows(QModelIndex(), newData, oldData - 1);
            resizeStorage(rows, m_cols);
            m_model->m_publishedRows = newData;
            m_model->endRemoveRows();
        }
        m_syncing = false;
    } else {
        resizeStorage(rows, m_cols);
        m_dirty = true;
    }
    // Row and RowSel are clamped to the last row. With only the title row left they become 0, and
    // syncSelection then clears the view's selection.
    m_row = std::min(m_row, m_rows - 1);
    m_rowSel = std::min(m_rowSel, m_rows - 1);
    // A top row not yet applied is moved to the last row, but never below 1.
    if (m_pendingTopRow >= m_rows)
        m_pendingTopRow = std::max(1, m_rows - 1);
    syncSelection();
}

void FlexGrid::setCols(int cols) {
    // At least one column is required.
    if (cols < 1)
        throw std::invalid_argument("Invalid Cols value");
    if (cols == m_cols)
        return;
    if (m_redraw) {
        m_syncing = true;
        const int oldCols = m_model->m_publishedCols;
        if (cols > oldCols) {
            resizeStorage(m_rows, cols);
            m_model->beginInsertColumns(QModelIndex(), oldCols, cols - 1);
            m_model->m_publishedCols = cols;
            m_model->endInsertColumns();
        } else {
            m_model->beginRemoveColumns(QModelIndex(), cols, oldCols - 1);
            resizeStorage(m_rows, cols);
            m_model->m_publishedCols = cols;
            m_model->endRemoveColumns();
        }
        // Inserted header sections start at the default size, so the stored twips widths are
        // applied again.
        applyColumnWidths();
        m_syncing = false;
    } else {
        resizeStorage(m_rows, cols);
        m_dirty = true;
    }
    m_col = std::min(m_col, m_cols - 1);
    m_colSel = std::min(m_colSel, m_cols - 1);
    syncSelection();
}

QString FlexGrid::TextMatrix(int row, int col) const {
    checkCell(row, col);
    return m_cells.text(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    setTextMatrix(row, col, QString(text));
}

// checkCell throws out_of_range for a cell outside the grid.
void FlexGrid::setTextMatrix(int row, int col, QString&& text) {
    checkCell(row, col);
    if (m_redraw) {
        const QString cell = m_cells.text(row, col);
        // An unchanged text is skipped so no signal is sent. Nullness is compared as well, because
        // QString equality treats a null text and an empty one as equal, while the cell keeps them
        // apart.
        if (cell == text && cell.isNull() == text.isNull())
            return;
        m_cells.setText(row, col, std::move(text));
    } else {
        // A list being filled: its texts are kept packed where they can be.
        m_cells.setTextPacked(row, col, std::move(text));
    }
    cellWritten(row, col);
}

namespace {

// The cell's text as a QString, the way each kind of cell reads it.
QString RecordCellText(const DbReader& record, const RecordCell& cell) {
    // Joined puts the two fields together with one space between them. ShortDate formats the first
    // field.
    switch (cell.kind) {
    case RecordCell::Kind::Joined:
        return record.Text(cell.field) + u' ' + record.Text(cell.second);
    case RecordCell::Kind::ShortDate:
        // A null text for Null, which the cell keeps.
        return Format(record.Fields(cell.field), QStringLiteral("Short Date"));
    case RecordCell::Kind::Text:
        break;
    }
    return record.Text(cell.field);
}

} // namespace

// With redraw on, the text is built as a QString and goes through the normal setter and its
// signals. Otherwise it is stored straight from the record and the whole grid is marked dirty,
// which also covers a title row.
void FlexGrid::setTextMatrix(int row, int col, const DbReader& record, RecordCell cell) {
    if (m_redraw) {
        setTextMatrix(row, col, RecordCellText(record, cell));
        return;
    }
    checkCell(row, col);
    storeCell(m_cells.place(row, col), row, col, record, cell);
    m_dirty = true;
}

void FlexGrid::setRowTexts(int row, const DbReader& record,
                           std::initializer_list<RecordCell> cells) {
    int col = 0;
    if (m_redraw) {
        for (const RecordCell& cell : cells)
            setTextMatrix(row, col++, RecordCellText(record, cell));
        return;
    }
    // Checking the last column checks the row and the whole run of columns from 0 at once.
    checkCell(row, int(cells.size()) - 1);
    FlexGridCells::Place place = m_cells.place(row, 0);
    for (const RecordCell& cell : cells) {
        storeCell(place, row, col++, record, cell);
        // The place is moved on by one cell for the next column.
        ++place.at;
    }
    m_dirty = true;
}

void FlexGrid::setTextMatrixUtf8(int row, int col, QByteArrayView utf8) {
    if (m_redraw) {
        setTextMatrix(row, col, QString::fromUtf8(utf8));
        return;
    }
    checkCell(row, col);
    m_cells.setUtf8(m_cells.place(row, col), utf8);
    m_dirty = true;
}

// Stores the record's bytes directly when the reader gives them as UTF-8 or Null. Any other case,
// or a join that setAsciiJoined refuses, falls back to the QString built by RecordCellText.
inline void FlexGrid::storeCell(FlexGridCells::Place place, int row, int col,
                                const DbReader& record, const RecordCell& cell) {
    DbReader::Digits digits;
    switch (cell.kind) {
    case RecordCell::Kind::Text: {
        const DbReader::TextBytes bytes = record.TextAsBytes(cell.field, digits);
        if (bytes.kind == DbReader::TextBytes::Utf8) {
            m_cells.setUtf8(place, bytes.utf8);
            return;
        }
        if (bytes.kind == DbReader::TextBytes::Null) {
            m_cells.setNull(place);
            return;
        }
        break;
    }
    case RecordCell::Kind::Joined: {
        DbReader::Digits secondDigits;
        const DbReader::TextBytes first = record.TextAsBytes(cell.field, digits);
        const DbReader::TextBytes second = record.TextAsBytes(cell.second, secondDigits);
        // Null joins as empty text.
        if (first.kind != DbReader::TextBytes::Other && second.kind != DbReader::TextBytes::Other &&
            m_cells.setAsciiJoined(place, first.utf8, second.utf8))
            return;
        break;
    }
    case RecordCell::Kind::ShortDate: {
        const DbReader::TextBytes bytes = record.ShortDateAsBytes(cell.field);
        if (bytes.kind == DbReader::TextBytes::Utf8) {
            m_cells.setUtf8(place, bytes.utf8);
            return;
        }
        break;
    }
    }
    m_cells.setTextPacked(row, col, RecordCellText(record, cell));
}

// With redraw off, a title write marks only the titles as dirty, and any other write marks the
// data. With redraw on, the view is told about just that header section or that one cell.
void FlexGrid::cellWritten(int row, int col) {
    if (!m_redraw) {
        (row == 0 ? m_titlesDirty : m_dirty) = true;
    } else if (row == 0) {
        emit m_model->headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex index = m_model->index(row - 1, col);
        emit m_model->dataChanged(index, index, {Qt::DisplayRole, Qt::TextAlignmentRole});
    }
}

qint64 FlexGrid::RowData(int row) const {
    checkRow(row);
    return m_cells.rowData(row);
}

// Passes straight to the cell storage, without the row check the other RowData calls make.
int FlexGrid::FindRowData(qint64 value, int fromRow) const {
    return m_cells.findRowData(value, fromRow);
}

void FlexGrid::setRowData(int row, qint64 value) {
    checkRow(row);
    m_cells.setRowData(row, value);
}

int FlexGrid::defaultColumnPixels() const {
    return horizontalHeader()->defaultSectionSize();
}

// A stored twips width is returned unchanged while the header still shows its pixel conversion, so
// a value the caller set reads back exactly. Once the user drags the column, the dragged pixels
// are converted instead.
int FlexGrid::ColWidth(int col) const {
    checkCol(col);
    const QHeaderView* titles = horizontalHeader();
    // While redraw is off, a newly added column may have no header section yet; that gives -1
    // here, and the stored or default width is used.
    const int pixels = col < titles->count() ? titles->sectionSize(col) : -1;
    const int twips = m_colTwips[std::size_t(col)];
    if (twips >= 0) {
        if (pixels < 0 || TwipsToPixels(twips) == pixels)
            return twips;
        return PixelsToTwips(pixels);
    }
    return PixelsToTwips(pixels >= 0 ? pixels : defaultColumnPixels());
}

void FlexGrid::setColWidth(int col, int twips) {
    checkCol(col);
    // -1 means the default width, and anything below -1 throws.
    if (twips < -1)
        throw std::invalid_argument("Invalid ColWidth value");
    m_colTwips[std::size_t(col)] = twips;
    // A column without a section keeps only its twips, which applyColumnWidths applies once the
    // section exists.
    if (col < horizontalHeader()->count())
        horizontalHeader()->resizeSection(col,
                                          twips < 0 ? defaultColumnPixels() : TwipsToPixels(twips));
}

// Only ever widens a column. The needed width is the text's advance plus a margin on each side
// plus one pixel for the grid line, and 15 twips are added as slack.
void FlexGrid::WidenColumnToText(int col, const QString& text) {
    checkCol(col);
    if (text.isEmpty())
        return;
    const int wide = fontMetrics().horizontalAdvance(text);
    // A cell draws its text inside a margin either side, left of the grid line.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int needed = wide + 2 * margin + (showGrid() ? 1 : 0);
    if (needed > TwipsToPixels(ColWidth(col)))
        setColWidth(col, PixelsToTwips(needed) + 15);
}

void FlexGrid::applyColumnWidths() {
    QHeaderView* titles = horizontalHeader();
    // The header may hold fewer sections than storage has columns, for example while redraw is
    // off.
    const int count = std::min(titles->count(), m_cols);
    for (int c = 0; c < count; ++c) {
        const int twips = m_colTwips[std::size_t(c)];
        titles->resizeSection(c, twips < 0 ? defaultColumnPixels() : TwipsToPixels(twips));
    }
}

// Widths the user dragged live only in the header; keep them before a model
// reset re-creates the header's sections.
void FlexGrid::rememberColumnWidths() {
    const QHeaderView* titles = horizontalHeader();
    const int count = std::min(titles->count(), m_cols);
    for (int c = 0; c < count; ++c) {
        const int pixels = titles->sectionSize(c);
        int& twips = m_colTwips[std::size_t(c)];
        const bool changed =
            twips < 0 ? pixels != defaultColumnPixels() : TwipsToPixels(twips) != pixels;
        if (changed)
            twips = PixelsToTwips(pixels);
    }
}

FlexAlignment FlexGrid::ColAlignment(int col) const {
    checkCol(col);
    return static_cast<FlexAlignment>(m_colAlignment[std::size_t(col)]);
}

// An unchanged alignment is skipped only with redraw on. With redraw off, any call marks the grid
// dirty.
void FlexGrid::setColAlignment(int col, FlexAlignment alignment) {
    checkCol(col);
    checkAlignment(alignment);
    if (m_redraw && m_colAlignment[std::size_t(col)] == alignment)
        return;
    m_colAlignment[std::size_t(col)] = static_cast<quint8>(alignment);
    if (!m_redraw) {
        m_dirty = true;
    } else if (m_model->m_publishedRows > 0) {
        // Only data rows are refreshed: titles never take the column alignment.
        emit m_model->dataChanged(m_model->index(0, col),
                                  m_model->index(m_model->m_publishedRows - 1, col),
                                  {Qt::TextAlignmentRole});
    }
}

// A cell's own alignment wins. Otherwise titles are General and data cells take their column's
// alignment.
FlexAlignment FlexGrid::CellAlignment(int row, int col) const {
    checkCell(row, col);
    const quint8 own = m_cells.alignment(row, col);
    if (own != kNoAlignment)
        return static_cast<FlexAlignment>(own);
    return row == 0 ? flexAlignGeneral : static_cast<FlexAlignment>(m_colAlignment[col]);
}

void FlexGrid::setCellAlignment(int row, int col, FlexAlignment alignment) {
    checkCell(row, col);
    checkAlignment(alignment);
    m_cells.setAlignment(row, col, static_cast<quint8>(alignment));
    if (!m_redraw) {
        (row == 0 ? m_titlesDirty : m_dirty) = true;
    } else if (row == 0) {
        emit m_model->headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex index = m_model->index(row - 1, col);
        emit m_model->dataChanged(index, index, {Qt::TextAlignmentRole});
    }
}

Qt::Alignment FlexGrid::qtAlignment(int row, int col) const {
    return toQt(CellAlignment(row, col), m_cells.text(row, col));
}

// Setting Row or Col also moves the selection's other end, so the selection collapses to that row.
// setRowSel and setColSel move only the other end.
void FlexGrid::setRow(int row) {
    checkRow(row);
    m_row = m_rowSel = row;
    syncSelection();
}

void FlexGrid::setCol(int col) {
    checkCol(col);
    m_col = m_colSel = col;
    syncSelection();
}

void FlexGrid::setRowSel(int row) {
    checkRow(row);
    m_rowSel = row;
    syncSelection();
}

void FlexGrid::setColSel(int col) {
    checkCol(col);
    m_colSel = col;
    syncSelection();
}

// Mirrors Row/RowSel into the view. Programmatic selection does not scroll:
// callers scroll with TopRow, as they had to with the old grid.
void FlexGrid::syncSelection() {
    // Does nothing while redraw is off; setRedraw calls it again when redraw comes back on.
    QItemSelectionModel* selection = selectionModel();
    if (!m_redraw || !selection)
        return;
    m_syncing = true;
    const bool scrolls = hasAutoScroll();
    // Auto-scroll is turned off while the current index changes, so setting the selection does not
    // scroll the view.
    setAutoScroll(false);
    // Whole rows from Row to RowSel are selected across all columns. For example, Row 5 and RowSel
    // 2 select model rows 1 to 4, that is grid rows 2 to 5, with the current index on Row at
    // column m_col clamped into range.
    if (m_row >= 1 && m_row < m_rows && m_row <= m_model->m_publishedRows) {
        const int col = std::clamp(m_col, 0, m_cols - 1);
        selection->setCurrentIndex(m_model->index(m_row - 1, col), QItemSelectionModel::NoUpdate);
        const int other = std::clamp(m_rowSel, 1, m_rows - 1);
        const int first = std::min(m_row, other);
        const int last = std::max(m_row, other);
        selection->select(
            QItemSelection(m_model->index(first - 1, 0), m_model->index(last - 1, m_cols - 1)),
            QItemSelectionModel::ClearAndSelect);
    } else {
        selection->clearSelection();
        selection->clearCurrentIndex();
    }
    setAutoScroll(scrolls);
    m_syncing = false;
}

// A current-index change made by the user moves Row and Col and collapses RowSel and ColSel onto
// them. Changes this code makes itself are ignored through m_syncing.
void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid())
        return;
    m_row = m_rowSel = current.row() + 1;
    m_col = m_colSel = current.column();
}

// A top row not yet applied is reported as given. Otherwise the scrollbar value plus 1 is
// returned, clamped to the range from 1 to the last row.
int FlexGrid::TopRow() const {
    if (m_pendingTopRow > 0)
        return m_pendingTopRow;
    return std::max(1, std::min(verticalScrollBar()->value() + 1, m_rows - 1));
}

void FlexGrid::setTopRow(int row) {
    // The row must be a data row; row 0 or a row past the end throws.
    if (row < 1 || row >= m_rows)
        throw std::out_of_range("Invalid TopRow value");
    m_pendingTopRow = row;
    applyTopRow();
}

// Waits while redraw is off. The pending value is cleared first, and the delayed layout is run so
// the scroll range includes the current rows; otherwise setValue would be clamped to an old
// maximum.
void FlexGrid::applyTopRow() {
    if (!m_redraw || m_pendingTopRow == 0)
        return;
    const int row = m_pendingTopRow;
    m_pendingTopRow = 0;
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(row - 1);
}

// Applies a pending top row whenever the view lays itself out again.
void FlexGrid::updateGeometries() {
    QTableView::updateGeometries();
    applyTopRow();
}

// Counts only whole rows at the default height. For example, a 100-pixel viewport with 16-pixel
// rows holds 6 rows, so with TopRow at 10, rows 10 to 15 are visible. The title row always counts
// as visible.
bool FlexGrid::RowIsVisible(int row) const {
    checkRow(row);
    if (row == 0)
        return true;
    const int rowPixels = std::max(1, verticalHeader()->defaultSectionSize());
    const int wholeRows = std::max(1, viewport()->height() / rowPixels);
    const int top = TopRow();
    return row >= top && row < top + wholeRows;
}

// Turning redraw off first saves dragged widths, because the reset on turning it back on
// re-creates the header sections.
void FlexGrid::setRedraw(bool on) {
    if (on == m_redraw)
        return;
    if (!on) {
        rememberColumnWidths();
        m_redraw = false;
        setUpdatesEnabled(false);
        return;
    }
    m_redraw = true;
    // A dirty grid is published at its storage size by a model reset, after which the stored
    // widths are applied again. When only titles changed, the header is told about every column.
    if (m_dirty) {
        m_syncing = true;
        m_model->beginResetModel();
        m_model->m_publishedRows = m_rows - 1;
        m_model->m_publishedCols = m_cols;
        m_model->endResetModel();
        applyColumnWidths();
        m_syncing = false;
        m_dirty = false;
    } else if (m_titlesDirty && m_cols > 0) {
        // Only titles changed (a list's columns laid out again): the rows
        // the view holds stay as they are.
        emit m_model->headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
    }
    m_titlesDirty = false;
    setUpdatesEnabled(true);
    // Selection and top-row changes held back while redraw was off are applied now.
    syncSelection();
    applyTopRow();
}

void FlexGrid::AddItem(const QString& text, int index) {
    // An index of -1 appends. An index may be anything from FixedRows to m_rows, and anything else
    // throws.
    if (index == -1)
        index = m_rows;
    if (index < FixedRows() || index > m_rows)
        throw std::out_of_range("Invalid row index for AddItem");
    if (m_redraw) {
        m_syncing = true;
        m_model->beginInsertRows(QModelIndex(), index - 1, index - 1);
    }
    m_cells.insertRow(index);
    ++m_rows;
    // The text is split on tabs, one part per column from column 0. Parts beyond the last column
    // are dropped, and columns without a part keep what insertRow left in them.
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (int c = 0; c < m_cols && c < parts.size(); ++c)
        m_cells.setText(index, c, QString(parts[c]));
    if (m_redraw) {
        ++m_model->m_publishedRows;
        m_model->endInsertRows();
        m_syncing = false;
    } else {
        m_dirty = true;
    }
    // Row and RowSel at or after the inserted row move down one so they keep naming the same item.
    // For example, with 5 rows and an insert at 3, a Row of 3 becomes 4.
    if (m_row >= index && m_row < m_rows - 1)
        ++m_row;
    if (m_rowSel >= index && m_rowSel < m_rows - 1)
        ++m_rowSel;
    syncSelection();
}

// Lays out the cell as the view would and asks the cell painter for its shown text. The whole text
// becomes the tooltip only when the two differ.
QVariant FlexGrid::cellTip(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    const QString whole = m_cells.text(index.row() + 1, index.column());
    if (m_cellPainter->Shown(option, index) == whole)
        return {};
    return whole;
}

void FlexGrid::RemoveItem(int row) {
    // Only rows from FixedRows to the last row can be removed; anything else throws.
    if (row < FixedRows() || row >= m_rows)
        throw std::out_of_range("Invalid row index for RemoveItem");
    if (m_redraw) {
        m_syncing = true;
        m_model->beginRemoveRows(QModelIndex(), row - 1, row - 1);
    }
    m_cells.removeRow(row);
    --m_rows;
    if (m_redraw) {
        --m_model->m_publishedRows;
        m_model->endRemoveRows();
        m_syncing = false;
    } else {
        m_dirty = true;
    }
    // Rows after the removed one move up. A Row that was the removed row now names the row that
    // followed it, or the last row if it was the last.
    if (m_row > row)
        --m_row;
    if (m_rowSel > row)
        --m_rowSel;
    m_row = std::min(m_row, m_rows - 1);
    m_rowSel = std::min(m_rowSel, m_rows - 1);
    syncSelection();
}

// Mouse bookkeeping for the data area (the title row is handled through the
// header's signals). Click follows the release of a press, after the view has
// moved the selection; a double-click raises DblClick without a second Click,
// as the old grid did.
void FlexGrid::noteMouseCell(const QPoint& pos) {
    // Converts a model row to a grid row, giving -1 below the last row. columnAt gives -1 past the
    // last column.
    const int row = rowAt(pos.y());
    m_mouseRow = row < 0 ? -1 : row + 1;
    m_mouseCol = columnAt(pos.x());
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    noteMouseCell(event->position().toPoint());
    // Only a left press arms Click, and a fresh press clears any swallow left from a double-click.
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_swallowRelease = false;
    }
    QTableView::mousePressEvent(event);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
    // The base handler runs first, so the selection has already moved when Click is raised. Click
    // also needs a left press inside the grid and a release inside the viewport.
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (m_swallowRelease) {
        m_swallowRelease = false;
        return;
    }
    if (viewport()->rect().contains(event->position().toPoint()))
        emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    noteMouseCell(event->position().toPoint());
    // The release that follows a double-click is armed and then swallowed, so no second Click is
    // raised.
    m_pressed = true;
    m_swallowRelease = true;
    emit DblClick();
}
