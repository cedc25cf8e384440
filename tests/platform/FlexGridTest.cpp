#include "platform/widgets/FlexGrid.h"
#include "platform/core/Database.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/Twips.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <sqlite3.h>
#include <stdexcept>
#include <unordered_map>

namespace {

// A shown grid of a few data rows for the mouse tests.
class ShownGrid : public ::testing::Test {
protected:
    void SetUp() override {
        grid.setCols(3);
        grid.setRows(6);
        for (int r = 0; r < grid.Rows(); ++r)
            for (int c = 0; c < grid.Cols(); ++c)
                grid.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
        for (int c = 0; c < grid.Cols(); ++c)
            grid.setColWidth(c, 1200);
        grid.resize(400, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QPoint cellCenter(int row, int col) const {
        return grid.visualRect(grid.gridModel()->index(row - 1, col)).center();
    }
    QPoint titleCenter(int col) const {
        const QHeaderView* titles = grid.horizontalHeader();
        return {titles->sectionViewportPosition(col) + titles->sectionSize(col) / 2,
                titles->height() / 2};
    }

    FlexGrid grid;
};

// What the window system delivers for a double-click: press, release,
// double-click, release (QTest::mouseDClick alone sends only the third).
void doubleClick(QWidget* widget, QPoint pos) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

} // namespace

TEST(FlexGrid, CellsAndRowDataRoundTripAndSurviveResizing) {
    FlexGrid grid;
    grid.setCols(4);
    grid.setRows(3);
    grid.setTextMatrix(0, 3, "Phone");
    grid.setTextMatrix(2, 1, "Main Street");
    grid.setRowData(2, 4'000'000'000LL);
    EXPECT_EQ(grid.TextMatrix(0, 3), "Phone");
    EXPECT_EQ(grid.TextMatrix(2, 1), "Main Street");
    EXPECT_EQ(grid.TextMatrix(1, 1), "");
    EXPECT_EQ(grid.RowData(2), 4'000'000'000LL);
    EXPECT_EQ(grid.RowData(0), 0);

    // More rows keep the old cells; fewer columns keep the ones that remain.
    grid.setRows(5);
    EXPECT_EQ(grid.TextMatrix(2, 1), "Main Street");
    EXPECT_EQ(grid.RowData(4), 0);
    grid.setCols(2);
    EXPECT_EQ(grid.TextMatrix(2, 1), "Main Street");
    grid.setCols(4);
    EXPECT_EQ(grid.TextMatrix(0, 3), "") << "a dropped column comes back empty";

    // Cut back to the title row, the way every refresh starts.
    grid.setRows(1);
    EXPECT_EQ(grid.Rows(), 1);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.gridModel()->rowCount(), 0);
    grid.setRows(2);
    EXPECT_EQ(grid.TextMatrix(1, 1), "") << "a row added again starts empty";
    EXPECT_EQ(grid.RowData(1), 0);
}

TEST(FlexGrid, OutOfRangeAccessThrows) {
    FlexGrid grid;
    grid.setCols(2);
    grid.setRows(2);
    EXPECT_THROW(grid.TextMatrix(2, 0), std::out_of_range);
    EXPECT_THROW(grid.setTextMatrix(0, 2, "x"), std::out_of_range);
    EXPECT_THROW(grid.RowData(-1), std::out_of_range);
    EXPECT_THROW(grid.setRow(2), std::out_of_range);
    EXPECT_THROW(grid.ColWidth(2), std::out_of_range);
    EXPECT_THROW(grid.setRows(0), std::invalid_argument);
    EXPECT_THROW(grid.setCols(0), std::invalid_argument);
    EXPECT_THROW(grid.setColWidth(0, -2), std::invalid_argument);
}

TEST(FlexGrid, ColumnWidthsInTwipsReadBackUnchanged) {
    FlexGrid grid;
    const int widths[] = {800, 2400, 1601, 7, 0, 2707};
    grid.setCols(6);
    for (int c = 0; c < 6; ++c)
        grid.setColWidth(c, widths[c]);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(grid.ColWidth(c), widths[c]) << c;
        EXPECT_EQ(grid.horizontalHeader()->sectionSize(c), TwipsToPixels(widths[c])) << c;
    }

    // A width the user dragged reads back from the pixels.
    grid.horizontalHeader()->resizeSection(1, 100);
    EXPECT_EQ(grid.ColWidth(1), 1500);

    // Widths, set or dragged, survive a refill with drawing off.
    grid.setRedraw(false);
    grid.setRows(50);
    grid.setColWidth(2, 1234);
    grid.setRedraw(true);
    EXPECT_EQ(grid.ColWidth(0), 800);
    EXPECT_EQ(grid.ColWidth(1), 1500);
    EXPECT_EQ(grid.ColWidth(2), 1234);
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(2), TwipsToPixels(1234));

    // Columns added while drawing is off get their widths once it is on.
    grid.setRedraw(false);
    grid.setCols(8);
    grid.setColWidth(7, 3000);
    EXPECT_EQ(grid.ColWidth(7), 3000);
    grid.setRedraw(true);
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(7), 200);
}

// Titles written while drawing is off (a list's columns laid out again) are
// published without a reset: the rows, the current row and the selection stay.
TEST(FlexGrid, TitlesAloneWrittenWhileDrawingIsOffNeedNoReset) {
    FlexGrid grid;
    grid.setCols(2);
    grid.setRows(4);
    grid.setTextMatrix(2, 1, "kept");
    grid.setRow(2);
    const FlexGridModel* model = grid.gridModel();
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy titles(model, &QAbstractItemModel::headerDataChanged);
    {
        RedrawOff off(grid);
        grid.setTextMatrix(0, 1, "Price");
        grid.setCellAlignment(0, 1, flexAlignCenterTop);
        grid.setColWidth(1, 1500);
        EXPECT_EQ(titles.count(), 0);
    }
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Price");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignHCenter | Qt::AlignTop);
    EXPECT_EQ(model->data(model->index(1, 1), Qt::DisplayRole).toString(), "kept");
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(1, QModelIndex()));
    // A data row written as well still resets once.
    {
        RedrawOff off(grid);
        grid.setTextMatrix(0, 0, "Item");
        grid.setTextMatrix(3, 0, "new");
    }
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model->data(model->index(2, 0), Qt::DisplayRole).toString(), "new");
}

TEST(FlexGrid, RedrawOffSendsNoModelSignalsThenOneReset) {
    FlexGrid grid;
    grid.setCols(3);
    const FlexGridModel* model = grid.gridModel();
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy titles(model, &QAbstractItemModel::headerDataChanged);
    QSignalSpy columns(model, &QAbstractItemModel::columnsInserted);

    grid.setRedraw(false);
    EXPECT_FALSE(grid.Redraw());
    grid.setRows(1);
    grid.setCols(4);
    grid.setTextMatrix(0, 0, "Name");
    for (int r = 1; r <= 500; ++r) {
        grid.AddItem(QStringLiteral("Customer %1\tAddress").arg(r));
        grid.setRowData(r, r * 10);
        grid.setCellAlignment(r, 0, flexAlignLeftCenter);
    }
    grid.setRow(3);
    grid.setColSel(3);
    EXPECT_EQ(reset.count() + inserted.count() + removed.count() + changed.count() +
                  titles.count() + columns.count(),
              0);
    EXPECT_EQ(model->rowCount(), 1) << "the view still sees what it was last told";

    grid.setRedraw(true);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(inserted.count() + removed.count() + changed.count() + columns.count(), 0);
    EXPECT_EQ(model->rowCount(), 500);
    EXPECT_EQ(model->columnCount(), 4);
    EXPECT_EQ(model->data(model->index(499, 0), Qt::DisplayRole).toString(), "Customer 500");
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(2, QModelIndex()));

    // With drawing on, each change is announced on its own.
    grid.setTextMatrix(5, 1, "Elm Road");
    EXPECT_EQ(changed.count(), 1);
    grid.setTextMatrix(0, 1, "Address");
    EXPECT_EQ(titles.count(), 1);
    grid.setRows(10);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(reset.count(), 1);
    // Switching off and on again without a change publishes nothing.
    grid.setRedraw(false);
    grid.setRedraw(true);
    EXPECT_EQ(reset.count(), 1);
}

TEST(FlexGrid, SelectsWholeRowsAsThePanelsDo) {
    FlexGrid grid;
    grid.setCols(4);
    grid.setRows(8);
    QItemSelectionModel* selection = grid.selectionModel();

    grid.setRow(3);
    grid.setCol(0);
    grid.setColSel(3);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.RowSel(), 3);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.ColSel(), 3);
    EXPECT_EQ(selection->currentIndex().row(), 2);
    EXPECT_TRUE(selection->isRowSelected(2, QModelIndex()));
    EXPECT_EQ(selection->selectedIndexes().size(), 4);

    // Setting Row collapses the selection onto it; RowSel extends it.
    grid.setRow(5);
    EXPECT_EQ(grid.RowSel(), 5);
    EXPECT_FALSE(selection->isRowSelected(2, QModelIndex()));
    grid.setRowSel(7);
    EXPECT_TRUE(selection->isRowSelected(4, QModelIndex()));
    EXPECT_TRUE(selection->isRowSelected(6, QModelIndex()));
    EXPECT_FALSE(selection->isRowSelected(3, QModelIndex()));

    // The title row current: nothing is highlighted.
    grid.setRow(0);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_FALSE(selection->hasSelection());
    EXPECT_FALSE(selection->currentIndex().isValid());

    // Cutting the rows back moves the current row onto the last one left.
    grid.setRow(7);
    grid.setRows(4);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_TRUE(selection->isRowSelected(2, QModelIndex()));
}

TEST(FlexGrid, AlignmentsOfTitlesColumnsAndCells) {
    FlexGrid grid;
    grid.setCols(3);
    grid.setRows(3);
    const FlexGridModel* model = grid.gridModel();
    const auto titleAlignment = [&](int c) {
        return model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    const auto cellAlignment = [&](int r, int c) {
        return model->data(model->index(r - 1, c), Qt::TextAlignmentRole).value<Qt::Alignment>();
    };

    struct Case {
        FlexAlignment flex;
        Qt::Alignment qt;
    } cases[] = {
        {flexAlignCenterTop, Qt::AlignHCenter | Qt::AlignTop},
        {flexAlignLeftCenter, Qt::AlignLeft | Qt::AlignVCenter},
        {flexAlignRightCenter, Qt::AlignRight | Qt::AlignVCenter},
        {flexAlignCenterCenter, Qt::AlignHCenter | Qt::AlignVCenter},
        {flexAlignRightBottom, Qt::AlignRight | Qt::AlignBottom},
    };
    for (const Case& c : cases) {
        grid.setTextMatrix(0, 1, "Business Name");
        grid.setCellAlignment(0, 1, c.flex);
        EXPECT_EQ(grid.CellAlignment(0, 1), c.flex);
        EXPECT_EQ(titleAlignment(1), c.qt) << int(c.flex);
    }

    // A column's alignment applies to its data cells, not to its title; a
    // cell's own alignment wins.
    grid.setColAlignment(2, flexAlignRightCenter);
    EXPECT_EQ(cellAlignment(1, 2), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(grid.CellAlignment(0, 2), flexAlignGeneral);
    grid.setCellAlignment(2, 2, flexAlignLeftCenter);
    EXPECT_EQ(cellAlignment(2, 2), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(cellAlignment(1, 2), Qt::AlignRight | Qt::AlignVCenter);

    // General: numbers to the right, text to the left.
    grid.setTextMatrix(1, 0, "42");
    grid.setTextMatrix(2, 0, "Widget");
    EXPECT_EQ(cellAlignment(1, 0), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(cellAlignment(2, 0), Qt::AlignLeft | Qt::AlignVCenter);

    EXPECT_THROW(grid.setColAlignment(0, static_cast<FlexAlignment>(12)), std::invalid_argument);
}

TEST(FlexGrid, AddItemAndRemoveItem) {
    FlexGrid grid;
    grid.setCols(3);
    grid.setRows(1);
    grid.AddItem("1\tWidget\t9.99");
    grid.AddItem("2\tGadget"); // fewer parts than columns
    grid.AddItem("0\tFirst\tx\textra part ignored", 1);
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(1, 1), "First");
    EXPECT_EQ(grid.TextMatrix(2, 2), "9.99");
    EXPECT_EQ(grid.TextMatrix(3, 1), "Gadget");
    EXPECT_EQ(grid.TextMatrix(3, 2), "");

    grid.setRowData(3, 77);
    grid.setRow(3);
    grid.RemoveItem(1);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(1, 1), "Widget");
    EXPECT_EQ(grid.Row(), 2) << "the current row follows its line";
    EXPECT_EQ(grid.RowData(grid.Row()), 77);
    EXPECT_THROW(grid.RemoveItem(0), std::out_of_range);
    EXPECT_THROW(grid.AddItem("x", 0), std::out_of_range);
}

namespace {

// What the grid should hold, kept beside it as plain vectors.
struct ExpectedCells {
    std::vector<std::vector<QString>> texts; // [row][col]
    std::vector<qint64> data;
    std::vector<std::vector<FlexAlignment>> alignments;
};

// An empty database for cells written from a record.
struct ScratchDb {
    ScratchDb() {
        sqlite3* raw = nullptr;
        sqlite3_open(dir.filePath(QStringLiteral("scratch.mdb")).toUtf8().constData(), &raw);
        sqlite3_exec(raw, "CREATE TABLE t (id INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
        db.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                dir.filePath(QStringLiteral("scratch.mdb")));
    }
    QTemporaryDir dir;
    Connection db;
};

// Every cell written is made distinct, so a cell that moved shows. With a
// database, every other cell is written from a record (packed while drawing
// is off), so both kinds of cell move through the same steps.
void writeDistinct(FlexGrid& grid, ExpectedCells& expected, int from, int to, int mark,
                   Connection* db = nullptr) {
    for (int r = from; r < to; ++r) {
        for (int c = 0; c < grid.Cols(); ++c) {
            const QString text = QStringLiteral("m%1r%2c%3").arg(mark).arg(r).arg(c);
            if (db && (r + c) % 2 == 0) {
                DbReader record = db->OpenReader(QStringLiteral("SELECT ?"), {Variant(text)});
                record.Read();
                grid.setTextMatrix(r, c, record, 0);
            } else {
                grid.setTextMatrix(r, c, text);
            }
            expected.texts[size_t(r)][size_t(c)] = text;
        }
        const auto alignment = FlexAlignment(1 + (r + mark) % 8); // 0 means none here
        grid.setCellAlignment(r, r % grid.Cols(), alignment);
        expected.alignments[size_t(r)][size_t(r % grid.Cols())] = alignment;
        grid.setRowData(r, qint64(mark) * 1'000'000 + r);
        expected.data[size_t(r)] = qint64(mark) * 1'000'000 + r;
    }
}

void resizeExpected(ExpectedCells& expected, int rows, int cols) {
    expected.texts.resize(size_t(rows));
    expected.alignments.resize(size_t(rows));
    expected.data.resize(size_t(rows), 0);
    for (auto& row : expected.texts)
        row.resize(size_t(cols));
    for (auto& row : expected.alignments)
        row.resize(size_t(cols), flexAlignLeftTop);
}

void expectCells(const FlexGrid& grid, const ExpectedCells& expected, const std::string& step) {
    ASSERT_EQ(grid.Rows(), int(expected.texts.size())) << step;
    for (int r = 0; r < grid.Rows(); ++r) {
        ASSERT_EQ(grid.RowData(r), expected.data[size_t(r)]) << step << ", row " << r;
        for (int c = 0; c < grid.Cols(); ++c) {
            ASSERT_EQ(grid.TextMatrix(r, c), expected.texts[size_t(r)][size_t(c)])
                << step << ", row " << r << " col " << c;
            // A cell never given its own alignment follows its column's
            // (flexAlignGeneral for the title row, set below for the rest).
            const FlexAlignment own = expected.alignments[size_t(r)][size_t(c)];
            const FlexAlignment shown =
                own != flexAlignLeftTop ? own : (r == 0 ? flexAlignGeneral : flexAlignRightBottom);
            ASSERT_EQ(grid.CellAlignment(r, c), shown) << step << ", row " << r << " col " << c;
        }
    }
    // Each row's data is found where it first stands below the titles (only
    // 0 stands twice): rows on and beside the blocks' edges, every 37th, and
    // each run of empty rows from its start.
    constexpr int B = FlexGridCells::kBlockRows;
    std::unordered_map<qint64, int> first;
    for (int r = grid.Rows() - 1; r >= 1; --r)
        first[expected.data[size_t(r)]] = r;
    for (int r = 1; r < grid.Rows(); ++r) {
        const qint64 data = expected.data[size_t(r)];
        if (r % 37 == 0 || r % B <= 1 || r % B == B - 1) {
            ASSERT_EQ(grid.FindRowData(data), first[data]) << step << ", row " << r;
            if (data != 0) {
                ASSERT_EQ(grid.FindRowData(data, r + 1), -1) << step << ", after row " << r;
            }
        }
        if (data == 0 && (r == 1 || expected.data[size_t(r - 1)] != 0)) {
            ASSERT_EQ(grid.FindRowData(0, r), r) << step << ", empty row " << r;
        }
    }
    ASSERT_EQ(grid.FindRowData(-7), -1) << step << ", data no row has";
    ASSERT_EQ(grid.FindRowData(0, grid.Rows()), -1) << step << ", from past the end";
}

} // namespace

// The cells are kept in blocks of rows; every change of shape must keep each
// cell, row data and own alignment where it belongs, on and around the
// blocks' edges, with drawing on and off. Extend adds rows and writes
// nothing into them, so whole blocks of empty rows take part too.
TEST(FlexGrid, ReshapingKeepsEveryCellAcrossBlockEdges) {
    constexpr int B = FlexGridCells::kBlockRows;
    enum Kind { Grow, Extend, Shrink, Insert, Remove, Cols };
    struct Step {
        Kind kind;
        int value;
    };
    const std::vector<Step> steps = {
        {Grow, B},       {Grow, B + 1},       {Grow, 3 * B + 5},   {Insert, B},
        {Insert, B - 1}, {Insert, 1},         {Remove, B},         {Remove, 2 * B},
        {Remove, 1},     {Cols, 5},           {Remove, B + 1},     {Insert, 3 * B + 4},
        {Cols, 2},       {Shrink, B + 1},     {Grow, 2 * B},       {Shrink, B},
        {Insert, B},     {Remove, B},         {Shrink, B - 1},     {Grow, B + 2},
        {Shrink, 1},     {Grow, 2 * B + 3},   {Insert, 2 * B + 3}, {Extend, 6 * B + 7},
        {Insert, 5 * B}, {Remove, 2 * B + 2}, {Insert, 3 * B},     {Cols, 4},
        {Remove, 6 * B}, {Shrink, 5 * B + 3}, {Grow, 6 * B + 1},   {Extend, 8 * B},
        {Remove, 5 * B}, {Shrink, 4 * B},     {Grow, 5 * B}};

    ScratchDb scratch;
    for (const bool drawing : {true, false}) {
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(1);
        for (int c = 0; c < 3; ++c)
            grid.setColAlignment(c, flexAlignRightBottom);
        grid.setRedraw(drawing);
        ExpectedCells expected;
        resizeExpected(expected, 1, 3);
        writeDistinct(grid, expected, 0, 1, 0);
        int mark = 1;
        for (const Step& step : steps) {
            const std::string name =
                (drawing ? "drawing on, step " : "drawing off, step ") + std::to_string(mark);
            const int rows = grid.Rows();
            switch (step.kind) {
            case Grow:
            case Extend:
            case Shrink:
                grid.setRows(step.value);
                resizeExpected(expected, step.value, grid.Cols());
                // Rows added (again) start empty; fill them to see them later.
                if (step.kind == Grow) {
                    expectCells(grid, expected, name + " (before writing)");
                    writeDistinct(grid, expected, rows, step.value, mark, &scratch.db);
                }
                break;
            case Insert:
                grid.AddItem(QStringLiteral("new\tline"), step.value);
                expected.texts.insert(expected.texts.begin() + step.value,
                                      std::vector<QString>(size_t(grid.Cols())));
                expected.texts[size_t(step.value)][0] = QStringLiteral("new");
                expected.texts[size_t(step.value)][1] = QStringLiteral("line");
                expected.alignments.insert(
                    expected.alignments.begin() + step.value,
                    std::vector<FlexAlignment>(size_t(grid.Cols()), flexAlignLeftTop));
                expected.data.insert(expected.data.begin() + step.value, 0);
                break;
            case Remove:
                grid.RemoveItem(step.value);
                expected.texts.erase(expected.texts.begin() + step.value);
                expected.alignments.erase(expected.alignments.begin() + step.value);
                expected.data.erase(expected.data.begin() + step.value);
                break;
            case Cols:
                grid.setCols(step.value);
                for (int c = 0; c < step.value; ++c)
                    grid.setColAlignment(c, flexAlignRightBottom);
                resizeExpected(expected, rows, step.value);
                break;
            }
            expectCells(grid, expected, name);
            ++mark;
        }
        grid.setRedraw(true);
        EXPECT_EQ(grid.gridModel()->rowCount(), grid.Rows() - 1);
        EXPECT_EQ(grid.gridModel()->data(grid.gridModel()->index(2 * B + 2, 1), Qt::DisplayRole),
                  expected.texts[2 * B + 3][1]);
    }
}

// The blocks a grid gives up are used again by the next grid: its rows start
// empty all the same (no text, no own alignment, no data), whichever kind of
// cell was there before.
TEST(FlexGrid, AGridMadeAfterAnotherStartsEmpty) {
    constexpr int B = FlexGridCells::kBlockRows;
    ScratchDb scratch;
    for (const bool drawing : {true, false}) {
        {
            FlexGrid used;
            used.setCols(3);
            used.setRows(3 * B);
            used.setRedraw(drawing);
            ExpectedCells ignored;
            resizeExpected(ignored, 3 * B, 3);
            writeDistinct(used, ignored, 1, 3 * B, 1, &scratch.db);
        }
        FlexGrid grid;
        grid.setCols(3);
        grid.setRows(3 * B);
        grid.setRedraw(drawing);
        for (int c = 0; c < 3; ++c)
            grid.setColAlignment(c, flexAlignRightBottom);
        // One cell per block makes the block.
        for (int block = 0; block < 3; ++block)
            grid.setTextMatrix(block * B + 1, 1, QStringLiteral("only"));
        for (int r = 1; r < 3 * B; ++r) {
            ASSERT_EQ(grid.RowData(r), 0) << drawing << " row " << r;
            for (int c = 0; c < 3; ++c) {
                const bool written = r % B == 1 && c == 1;
                const QString text = grid.TextMatrix(r, c);
                ASSERT_EQ(text, written ? QStringLiteral("only") : QString())
                    << drawing << " row " << r << " col " << c;
                ASSERT_EQ(text.isNull(), !written) << drawing << " row " << r << " col " << c;
                ASSERT_EQ(grid.CellAlignment(r, c), flexAlignRightBottom)
                    << drawing << " row " << r << " col " << c;
            }
        }
    }
}

// A cell written from a record shows what the record's Text gives, null
// and empty apart, whether drawing is on or off, and keeps it when its row
// moves to another block or the grid is cut and filled again.
TEST(FlexGrid, CellsFromARecordShowTheRecordsText) {
    ScratchDb scratch;
    DbReader record = scratch.db.OpenReader(QStringLiteral(
        "SELECT NULL, '', 'Stock item 000123', 'Cr\u00e8me br\u00fbl\u00e9e \u20ac', "
        "0, -9223372036854775807, 12.75, 'a\tb', x'41FF42', CAST(x'41FF42' AS TEXT), "
        "CAST(x'410042' AS TEXT)"));
    ASSERT_TRUE(record.Read());
    const int fields = 11;
    constexpr int B = FlexGridCells::kBlockRows;
    for (const bool drawing : {true, false}) {
        FlexGrid grid;
        grid.setCols(fields);
        grid.setRows(B + 2);
        grid.setRedraw(drawing);
        for (int row : {1, B - 1})
            for (int c = 0; c < fields; ++c)
                grid.setTextMatrix(row, c, record, c);
        // A whole row in one step writes the same cells.
        grid.setRowTexts(B + 1, record, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
        EXPECT_THROW(grid.setRowTexts(B + 1, record, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}),
                     std::out_of_range);
        grid.AddItem(QStringLiteral("moved"), 1); // rows B-1 and B+1 cross block edges
        grid.RemoveItem(B + 1);
        for (int row : {2, B, B + 1}) {
            for (int c = 0; c < fields; ++c) {
                const QString shown = grid.TextMatrix(row, c);
                EXPECT_EQ(shown, record.Text(c)) << drawing << " row " << row << " col " << c;
                EXPECT_EQ(shown.isNull(), record.Text(c).isNull()) << drawing << " col " << c;
            }
        }
        grid.setRows(3);
        grid.setRows(B + 2);
        for (int c = fields - 1; c >= 0; --c)
            grid.setTextMatrix(B - 1, c, record, c);
        for (int c = 0; c < fields; ++c)
            EXPECT_EQ(grid.TextMatrix(2, c), record.Text(c)) << drawing << " col " << c;
        EXPECT_TRUE(grid.TextMatrix(B, 1).isNull()) << drawing;

        // A block whose only text from a record is empty still shows it empty, not null.
        FlexGrid alone;
        alone.setRows(2);
        alone.setRedraw(drawing);
        alone.setTextMatrix(1, 0, record, 1);
        EXPECT_EQ(alone.TextMatrix(1, 0), QString()) << drawing;
        EXPECT_FALSE(alone.TextMatrix(1, 0).isNull()) << drawing;
        // A Null written over a cell's text leaves the cell null.
        alone.setTextMatrix(1, 0, record, 2);
        alone.setTextMatrix(1, 0, record, 0);
        EXPECT_TRUE(alone.TextMatrix(1, 0).isNull()) << drawing;
    }
}

// Cells joined from two fields, or showing a date field's short date, read as
// the texts the record gives for them (Text, a blank, Text; Format of Fields
// with "Short Date"), drawing on or off: days met again, a time or a day not
// valid, missing values, broken UTF-8, and the locale changed between rows.
TEST(FlexGrid, JoinedAndShortDateCellsReadAsTheRecordsTexts) {
    const LocaleProfile saved = CurrentLocale();
    ScratchDb scratch;
    scratch.db.Execute(
        QStringLiteral("CREATE TABLE p (k INTEGER, n INTEGER, first TEXT, last TEXT, "
                       "stamp DATETIME)"));
    const struct {
        const char* values; // n, first, last, stamp
        bool german;
    } rows[] = {
        {"7, 'Ann', 'Lee', '2024-06-01 09:00:00'", false},
        {"8, 'Bob', NULL, '2024-06-01 17:30:05'", false},
        {"NULL, NULL, 'Ray', '2024-06-01 25:00:00'", false},
        {"9, 'Cy', 'Lee', '2024-06-01 08:00'", true},
        {"10, 'Zoë', 'Lee', '2024-06-02'", true},
        {"11, CAST(x'41C3' AS TEXT), 'Lee', '2024-02-30 10:00:00'", true},
        {"12, 'Ann', '', NULL", false},
        {"13, '', 'Lee', 'not a date'", false},
        {"14, 'Di', 'Lee', '2024-06-02 23:59:59'", false},
    };
    const int count = int(std::size(rows));
    for (int i = 0; i < count; ++i)
        scratch.db.Execute(QStringLiteral("INSERT INTO p VALUES (%1, %2)")
                               .arg(i)
                               .arg(QString::fromUtf8(rows[i].values)));
    for (const bool drawing : {true, false}) {
        FlexGrid grid;
        grid.setCols(4);
        grid.setRows(count + 1);
        grid.setRedraw(drawing);
        std::vector<std::vector<QString>> expected;
        DbReader record =
            scratch.db.OpenReader(QStringLiteral("SELECT n, first, last, stamp FROM p ORDER BY k"));
        for (int r = 1; record.Read(); ++r) {
            SetCurrentLocale(rows[r - 1].german ? LocaleProfile::GermanGermany()
                                                : LocaleProfile::EnglishUS());
            grid.setRowTexts(
                r, record,
                {RecordCell::Joined(1, 2), RecordCell::Joined(0, 1), RecordCell::ShortDate(3), 3});
            expected.push_back(
                {record.Text(1) + u' ' + record.Text(2), record.Text(0) + u' ' + record.Text(1),
                 Format(record.Fields(3), QStringLiteral("Short Date")), record.Text(3)});
        }
        SetCurrentLocale(saved);
        grid.setRedraw(true);
        ASSERT_EQ(int(expected.size()), count);
        EXPECT_EQ(expected[3][2], "01.06.2024");
        for (int r = 1; r <= count; ++r) {
            for (int c = 0; c < 4; ++c) {
                const QString& want = expected[size_t(r - 1)][size_t(c)];
                EXPECT_EQ(grid.TextMatrix(r, c), want) << drawing << " row " << r << " col " << c;
                EXPECT_EQ(grid.TextMatrix(r, c).isNull(), want.isNull())
                    << drawing << " row " << r << " col " << c;
            }
        }
    }
}

// Packed texts are copied a word at a time, the last words overlapping: every
// length up to past three words reads back whole, and two texts are joined
// only when both are ASCII, wherever a byte of 0x80 or more stands.
TEST(FlexGridCells, PackedTextsOfEveryLengthReadBackAndJoinOnlyWhenAscii) {
    FlexGridCells cells;
    cells.resize(3, 2);
    for (int n = 0; n <= 27; ++n) {
        QByteArray text(n, 'a');
        for (int i = 0; i < n; ++i)
            text[i] = char('a' + i % 26);
        cells.setUtf8(1, 0, text);
        EXPECT_EQ(cells.text(1, 0), QString::fromLatin1(text)) << n;
        const QByteArray other = text.left(n / 2);
        ASSERT_TRUE(cells.setAsciiJoined(cells.place(2, 1), text, other)) << n;
        EXPECT_EQ(cells.text(2, 1), QString::fromLatin1(text + ' ' + other)) << n;
        for (int high = 0; high < n; ++high) {
            QByteArray marked = text;
            marked[high] = char(0x80 + high);
            cells.setUtf8(1, 0, marked);
            EXPECT_EQ(cells.text(1, 0), QString::fromUtf8(marked)) << n << " at " << high;
            EXPECT_FALSE(cells.setAsciiJoined(cells.place(2, 1), marked, other))
                << n << " at " << high;
            EXPECT_FALSE(cells.setAsciiJoined(cells.place(2, 1), other, marked))
                << n << " at " << high;
        }
    }
}

// A list being filled (drawing off) keeps texts of ASCII only packed and the
// rest as they are: every text reads back exactly, null and empty apart, also
// after a rewrite, after its row moves to another block and once drawn.
TEST(FlexGrid, TextsWrittenWhileDrawingIsOffReadBackExactly) {
    const std::vector<QString> texts = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("Widget 12.50"),
        QString::fromLatin1("a\0b", 3),
        QString(QChar(0x7F)),
        QString(QChar(0x80)),
        QStringLiteral("Cr\u00e8me br\u00fbl\u00e9e \u20ac"),
        QStringLiteral("ab\u00e9"),                   // shorter than the text it replaces
        QString(QChar(0xD800)) + QStringLiteral("x"), // a lone surrogate
        QString(300, QChar(u'x')),
    };
    const int cols = int(texts.size());
    constexpr int B = FlexGridCells::kBlockRows;
    for (const bool drawing : {true, false}) {
        FlexGrid grid;
        grid.setCols(cols);
        grid.setRows(B + 2);
        grid.setRedraw(drawing);
        for (const int row : {B - 1, B}) {
            for (int c = 0; c < cols; ++c) {
                grid.setTextMatrix(row, c, QStringLiteral("first"));
                grid.setTextMatrix(row, c, texts[size_t(c)]);
            }
        }
        const auto expectRow = [&](int row, const char* step) {
            for (int c = 0; c < cols; ++c) {
                const QString shown = grid.TextMatrix(row, c);
                EXPECT_EQ(shown, texts[size_t(c)]) << drawing << " " << step << " col " << c;
                EXPECT_EQ(shown.isNull(), texts[size_t(c)].isNull())
                    << drawing << " " << step << " col " << c;
            }
        };
        expectRow(B - 1, "written");
        expectRow(B, "written");
        grid.AddItem(QStringLiteral("moved"), 1); // rows B-1 and B move across the block edge
        expectRow(B, "moved");
        expectRow(B + 1, "moved");
        grid.setRedraw(true);
        for (int c = 0; c < cols; ++c)
            EXPECT_EQ(grid.gridModel()->data(grid.gridModel()->index(B, c), Qt::DisplayRole),
                      QVariant(texts[size_t(c)]))
                << drawing << " drawn col " << c;
    }
}

// With drawing on, a cell written with the text it already shows tells the
// view nothing; any other text (also null against empty) is announced.
TEST(FlexGrid, RewritingTheSameTextSignalsNothing) {
    FlexGrid grid;
    grid.setCols(2);
    grid.setRows(3);
    grid.setTextMatrix(1, 1, QStringLiteral("Widget"));
    QSignalSpy changed(grid.gridModel(), &QAbstractItemModel::dataChanged);
    grid.setTextMatrix(1, 1, QStringLiteral("Widget"));
    grid.setTextMatrix(2, 0, QString());
    EXPECT_EQ(changed.count(), 0);
    grid.setTextMatrix(2, 0, QStringLiteral(""));
    grid.setTextMatrix(1, 1, QStringLiteral("Gadget"));
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1).at(0).value<QModelIndex>(), grid.gridModel()->index(0, 1));
    EXPECT_EQ(grid.TextMatrix(1, 1), "Gadget");
}

TEST(FlexGrid, TopRowSetWhileDrawingIsOffScrollsOnceOn) {
    FlexGrid grid;
    grid.setCols(2);
    grid.setRows(101);
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_TRUE(grid.RowIsVisible(0));
    EXPECT_TRUE(grid.RowIsVisible(1));
    EXPECT_FALSE(grid.RowIsVisible(60));

    grid.setRedraw(false);
    grid.setRows(1);
    grid.setRows(101);
    grid.setRow(60);
    grid.setTopRow(60);
    EXPECT_EQ(grid.TopRow(), 60);
    grid.setRedraw(true);
    EXPECT_EQ(grid.TopRow(), 60);
    EXPECT_TRUE(grid.RowIsVisible(60));
    EXPECT_FALSE(grid.RowIsVisible(59));
    EXPECT_EQ(grid.rowAt(0), 59) << "the view shows row 60 at its top";

    // Setting the current row does not scroll by itself.
    grid.setRow(2);
    EXPECT_EQ(grid.TopRow(), 60);
    EXPECT_THROW(grid.setTopRow(0), std::out_of_range);
}

TEST_F(ShownGrid, ClickOnTitleReportsRowZeroAndKeepsTheSelection) {
    grid.setRow(4);
    QSignalSpy clicks(&grid, &FlexGrid::Click);
    int rowSeenByHandler = -2;
    int mouseRowSeenByHandler = -2;
    QObject::connect(&grid, &FlexGrid::Click, &grid, [&] {
        rowSeenByHandler = grid.Row();
        mouseRowSeenByHandler = grid.MouseRow();
    });

    QTest::mouseClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, titleCenter(2));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(mouseRowSeenByHandler, 0);
    EXPECT_EQ(grid.MouseCol(), 2);
    EXPECT_EQ(rowSeenByHandler, 4);
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(3, QModelIndex()));
}

// A centred title wider than its column (a long price-list name) is drawn
// cut at its end, inside its column, not cut at both of the column's edges;
// its tooltip gives it whole. A title that fits has no tooltip.
TEST_F(ShownGrid, ATitleWiderThanItsColumnIsCutAtItsEndWithTheWholeAsTooltip) {
    const QString name = QStringLiteral("Gro\u00DFh\u00E4ndler Premium");
    grid.setTextMatrix(0, 1, name);
    grid.setCellAlignment(0, 1, flexAlignCenterCenter);
    grid.setColWidth(1, 900);
    QHeaderView* titles = grid.horizontalHeader();
    ASSERT_GT(titles->fontMetrics().horizontalAdvance(name), titles->sectionSize(1));

    // The title's ink, inside its section less the section's borders.
    const QImage drawn = titles->grab().toImage();
    const QRect inside =
        QRect(titles->sectionViewportPosition(1), 0, titles->sectionSize(1), titles->height())
            .adjusted(2, 2, -2, -2);
    QRect ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(drawn.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.left(), inside.left());
    EXPECT_LT(ink.right(), inside.right());

    const FlexGridModel* model = grid.gridModel();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), name);
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

TEST_F(ShownGrid, ClickOnCellMovesTheCurrentRowBeforeClick) {
    QSignalSpy clicks(&grid, &FlexGrid::Click);
    int rowSeenByHandler = -2;
    QObject::connect(&grid, &FlexGrid::Click, &grid, [&] { rowSeenByHandler = grid.Row(); });

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(3, 1));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(rowSeenByHandler, 3);
    EXPECT_EQ(grid.MouseRow(), 3);
    EXPECT_EQ(grid.MouseCol(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_TRUE(grid.selectionModel()->isRowSelected(2, QModelIndex()));
    EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 3) << "the whole row";

    // Below the last row: a click on the grid, but on no row.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      QPoint(10, grid.viewport()->height() - 3));
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(grid.MouseRow(), -1);
    EXPECT_EQ(grid.Row(), 3);
}

TEST_F(ShownGrid, DoubleClicksRaiseDblClickAfterOneClick) {
    QSignalSpy clicks(&grid, &FlexGrid::Click);
    QSignalSpy doubles(&grid, &FlexGrid::DblClick);

    doubleClick(grid.viewport(), cellCenter(2, 0));
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(grid.MouseRow(), 2);
    EXPECT_EQ(grid.Row(), 2);

    doubleClick(grid.horizontalHeader()->viewport(), titleCenter(0));
    EXPECT_EQ(doubles.count(), 2);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(grid.MouseRow(), 0);
    EXPECT_EQ(grid.Row(), 2);

    // A plain click afterwards is a Click again.
    const int before = clicks.count();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCenter(4, 0));
    EXPECT_EQ(clicks.count(), before + 1);
}

// A list of 100,000 rows filled with drawing off, as the list panels fill
// theirs: the view hears nothing of its 600,000 cells until one reset, and
// every cell reads back as written. How fast is bench_platform's figure.
TEST(FlexGrid, AHundredThousandRowsFilledWithDrawingOffReachTheViewInOneReset) {
    constexpr int kRows = 100'000;
    constexpr int kCols = 6;
    const auto text = [](int row, int col) {
        return QStringLiteral("Item %1").arg(row * kCols + col);
    };
    FlexGrid grid;
    const FlexGridModel* model = grid.gridModel();
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy titles(model, &QAbstractItemModel::headerDataChanged);

    grid.setRedraw(false);
    grid.setCols(kCols);
    grid.setRows(kRows);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c)
            grid.setTextMatrix(r, c, text(r, c));
        grid.setRowData(r, r);
    }
    EXPECT_EQ(reset.count() + inserted.count() + changed.count() + titles.count(), 0);
    grid.setRedraw(true);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(inserted.count() + changed.count(), 0);

    EXPECT_EQ(model->rowCount(), kRows - 1);
    for (int r : {0, 1, kRows / 2, kRows - 1}) {
        for (int c = 0; c < kCols; ++c)
            EXPECT_EQ(grid.TextMatrix(r, c), text(r, c)) << r << ' ' << c;
        EXPECT_EQ(grid.RowData(r), r);
    }
}
