/*
 * Tests the list helpers that fill a FlexGrid from a statement or from rows already read, and the
 * sorting and double-click rules that go with them. RefreshList runs the select, ordered by the
 * grid's Tag when it is set and by the default order otherwise. It hands each record that passes
 * the filter to a writer, keeps the record's id as row data and settles the selected row. Row 0
 * holds the titles, so the nth record lands on row n and Rows() is the record count plus one.
 * UpdateListRowsInPlace and RefreshListRows work from ids already read and must end exactly as a
 * refill from the statement does.
 */
#include "AppFixture.h"

#include "platform/core/Database.h"
#include "platform/widgets/FlexGrid.h"
#include "shared/ListConventions.h"
#include "shared/core/Globals.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

namespace {

// The trailing space lets an order or WHERE clause be appended directly: kSelect + kDefaultOrder
// reads "SELECT id, name, qty FROM scratch ORDER BY name".
const QString kSelect = QStringLiteral("SELECT id, name, qty FROM scratch ");
const QString kDefaultOrder = QStringLiteral("ORDER BY name");

class ListConventionsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase().Execute(QStringLiteral("CREATE TABLE scratch (id INTEGER, name TEXT, qty "
                                              "INTEGER)"));
        // Three columns and a single title row before any refresh.
        grid.setCols(3);
        grid.setRows(1);
    }

    // Records named a, b, c ... in that order, with the given ids.
    void AddRecords(const QList<int>& ids) {
        // Names follow insertion order while ids do not: ids {4, 9, 6, 2} become a, b, c, d with
        // quantities 40, 90, 60, 20. The default name order therefore keeps insertion order.
        char name = 'a';
        for (int id : ids) {
            DbConnection().Execute(QStringLiteral("INSERT INTO scratch VALUES (?, ?, ?)"),
                                   {Variant(id), Variant(QString(QChar(name))), Variant(id * 10)});
            ++name;
        }
    }

    // Fills the grid with the name in column 0 and the quantity in column 1, aligns only those two
    // columns and reads ids from "id". It returns RefreshList's row count; selectRow is both the
    // row asked for and the row chosen.
    int Refresh(int& selectRow, qint64 selectId, const ListRowFilter& filter = {},
                const QList<Variant>& params = {}, const QString& select = kSelect) {
        const ListQuery query{select, kDefaultOrder, params, QStringLiteral("id")};
        return RefreshList(
            grid, query, {flexAlignLeftCenter, flexAlignRightCenter}, filter,
            [](const DbReader& record, FlexGrid& g, int row) {
                g.setTextMatrix(row, 0, record.Text(1));
                g.setTextMatrix(row, 1, record.Text(2));
            },
            selectRow, selectId);
    }

    // The records as held rows, in the list's order: their ids, and what
    // each row shows (name, quantity).
    struct HeldRows {
        std::vector<qint64> ids;
        QList<QStringList> cells;
    };
    // Reads the records in the same order the list uses, so the index of each held row matches the
    // list position a refill would give it.
    static HeldRows Held() {
        HeldRows held;
        DbReader record = DbConnection().OpenReader(kSelect + kDefaultOrder);
        while (record.Read()) {
            held.ids.push_back(record.Long(0));
            held.cells.append({record.Text(1), record.Text(2)});
        }
        return held;
    }

    QStringList Names() const {
        QStringList names;
        // Starts at row 1 to skip the titles.
        for (int r = 1; r < grid.Rows(); ++r)
            names << grid.TextMatrix(r, 0);
        return names;
    }

    FlexGrid grid;
};

} // namespace

// Worked cases: with 3 records, row 9 or row 4 clamps to 3, row 0 stays on the titles and -1
// becomes 0. A found id overrides the row, and among ids {5, 7, 5} the later 5 on row 3 wins. An
// id that is not found leaves the row as it was.
TEST_F(ListConventionsTest, TheSelectedRowFollowsTheIdElseTheClampedRow) {
    const struct {
        const char* what;
        QList<int> ids;
        int selectRow;
        qint64 selectId;
        int expected;
    } cases[] = {
        {"first row", {1, 2, 3}, 1, 0, 1},
        {"row beyond the end", {1, 2, 3}, 9, 0, 3},
        {"row equal to the row count", {1, 2, 3}, 4, 0, 3},
        {"row 0 stays on the titles", {1, 2, 3}, 0, 0, 0},
        {"negative row", {1, 2}, -1, 0, 0},
        {"found id wins", {1, 2, 3}, 1, 3, 3},
        {"last of equal ids wins", {5, 7, 5}, 1, 5, 3},
        {"id not found keeps the row", {1, 2, 3}, 2, 42, 2},
        {"empty list", {}, 1, 0, 0},
        {"empty list, row 0", {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DbConnection().Execute(QStringLiteral("DELETE FROM scratch"));
        AddRecords(c.ids);
        int selectRow = c.selectRow;
        EXPECT_EQ(Refresh(selectRow, c.selectId), c.ids.size());
        EXPECT_EQ(selectRow, c.expected);
        EXPECT_EQ(grid.Rows(), c.ids.size() + 1);
        EXPECT_EQ(grid.Row(), c.expected);
        // After a refresh the whole row is selected, from column 0 to the last column (2), and
        // drawing is back on.
        EXPECT_EQ(grid.Col(), 0);
        EXPECT_EQ(grid.ColSel(), 2);
        EXPECT_TRUE(grid.Redraw());
    }
}

TEST_F(ListConventionsTest, RowsComeInTheStatementsOrderThroughTheFilterWithTheirIds) {
    AddRecords({4, 9, 6, 2});
    // Rows beyond the 4 records plus the title row are removed, leaving 5.
    grid.setRows(12); // leftovers of an earlier, longer list are cut away
    int row = 1;

    EXPECT_EQ(Refresh(row, 0), 4);
    EXPECT_EQ(Names(), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(grid.TextMatrix(2, 1), "90");
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(grid.RowData(r), QList<qint64>({4, 9, 6, 2}).at(r - 1));
    EXPECT_EQ(grid.CellAlignment(3, 0), flexAlignLeftCenter);
    EXPECT_EQ(grid.CellAlignment(3, 1), flexAlignRightCenter);
    EXPECT_EQ(grid.CellAlignment(3, 2), flexAlignGeneral); // no alignment given: left alone

    // The tag's expression replaces the default order.
    grid.setTag(QStringLiteral("qty"));
    EXPECT_EQ(Refresh(row, 0), 4);
    EXPECT_EQ(Names(), QStringList({"d", "a", "c", "b"}));

    // A filtered-out record takes no row, and its id selects nothing.
    row = 1;
    // The filter keeps even ids, so b (id 9) drops out and the list is d, a, c. Because id 9 is
    // not listed, the row stays at 1.
    EXPECT_EQ(Refresh(row, 9, [](const DbReader& r) { return r.Long(0) % 2 == 0; }), 3);
    EXPECT_EQ(Names(), QStringList({"d", "a", "c"}));
    EXPECT_EQ(row, 1);

    // Values of the statement's marks are bound.
    grid.setTag(QString());
    // An empty Tag returns to the default order. With id > 5 bound, only b (9) and c (6) remain.
    EXPECT_EQ(Refresh(row, 0, {}, {Variant(5)},
                      QStringLiteral("SELECT id, name, qty FROM scratch WHERE id > ? ")),
              2);
    EXPECT_EQ(Names(), QStringList({"b", "c"}));
}

// A list that hands RefreshList its cells fills, selects and counts its rows
// as one whose writer writes the same cells: empty, null and joined texts,
// whole numbers, its rows' ids and the row of the id asked for.
TEST_F(ListConventionsTest, CellsHandedToTheRefreshFillTheListAsTheirWriterDoes) {
    AddRecords({4, 9, 6, 2});
    DbConnection().Execute(QStringLiteral("UPDATE scratch SET name = NULL WHERE id = 9"));
    DbConnection().Execute(QStringLiteral("UPDATE scratch SET name = '' WHERE id = 6"));
    const ListQuery query{kSelect, kDefaultOrder, {}, QStringLiteral("id")};
    const std::vector<FlexAlignment> alignments = {flexAlignLeftCenter, flexAlignRightCenter};
    int writtenRow = 1;
    const int written = RefreshList(
        grid, query, alignments, {},
        [](const DbReader& record, FlexGrid& g, int row) {
            // Column 0 gets name and quantity joined, column 1 the quantity and column 2 the name,
            // so the writer and the handed cell list can be compared cell by cell.
            g.setRowTexts(row, record, {RecordCell::Joined(1, 2), 2, 1});
        },
        writtenRow, 6);
    FlexGrid handed;
    handed.setCols(3);
    // The 7 rows are cut back to the same count the written grid ends with.
    handed.setRows(7); // rows of an earlier list are cut away
    int handedRow = 1;
    EXPECT_EQ(
        RefreshList(handed, query, alignments, {RecordCell::Joined(1, 2), 2, 1}, handedRow, 6),
        written);
    EXPECT_EQ(handedRow, writtenRow);
    ASSERT_EQ(handed.Rows(), grid.Rows());
    EXPECT_EQ(handed.Row(), grid.Row());
    // NULL sorts first and joins as empty text; its own cell stays null.
    EXPECT_EQ(handed.TextMatrix(1, 0), " 90");
    EXPECT_TRUE(handed.TextMatrix(1, 2).isNull());
    // Record 6 has an empty name, which shows as empty text that is not null.
    EXPECT_EQ(handed.TextMatrix(2, 2), "");
    EXPECT_FALSE(handed.TextMatrix(2, 2).isNull());
    for (int r = 1; r < grid.Rows(); ++r) {
        EXPECT_EQ(handed.RowData(r), grid.RowData(r)) << r;
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(handed.TextMatrix(r, c), grid.TextMatrix(r, c)) << r << " " << c;
            EXPECT_EQ(handed.TextMatrix(r, c).isNull(), grid.TextMatrix(r, c).isNull())
                << r << " " << c;
        }
    }
}

TEST_F(ListConventionsTest, AFailingStatementReachesTheCallerWithDrawingBackOn) {
    AddRecords({1});
    // Ordering by a column that does not exist makes the statement fail with DbError. The grid is
    // left with only its title row and drawing back on.
    grid.setTag(QStringLiteral("nosuchcolumn"));
    int row = 1;
    EXPECT_THROW(Refresh(row, 0), DbError);
    EXPECT_TRUE(grid.Redraw());
    EXPECT_EQ(grid.Rows(), 1);
}

// A record whose cells fail ends the list at its row, with the rows before
// it as written; the grid is never left longer than the rows filled. A
// refill then shows every record.
TEST_F(ListConventionsTest, ARowFailingHalfWayEndsTheListThere) {
    // 300 records, so failures can fall at the first row, the second row or far down the list.
    constexpr int records = 300;
    // One transaction wraps the 300 inserts.
    DbConnection().Execute(QStringLiteral("BEGIN"));
    for (int id = 1; id <= records; ++id)
        DbConnection().Execute(QStringLiteral("INSERT INTO scratch VALUES (?, ?, ?)"),
                               {Variant(id),
                                Variant(QStringLiteral("n%1").arg(id, 3, 10, QLatin1Char('0'))),
                                Variant(id)});
    DbConnection().Execute(QStringLiteral("COMMIT"));
    const ListQuery query{kSelect, kDefaultOrder, {}, QStringLiteral("id")};
    for (int failing : {1, 2, 129, 257, 0}) {
        SCOPED_TRACE(failing);
        const auto write = [failing](const DbReader& record, FlexGrid& g, int row) {
            // Column 0 is written before the throw, so the failing row keeps its name but gets no
            // quantity.
            g.setTextMatrix(row, 0, record, 1);
            if (row == failing)
                throw std::runtime_error("cell failed");
            g.setTextMatrix(row, 1, record, 2);
        };
        int row = 1;
        if (failing > 0) {
            // The writer's exception reaches the caller unchanged.
            EXPECT_THROW(RefreshList(grid, query, {}, {}, write, row, 0), std::runtime_error);
        } else {
            EXPECT_EQ(RefreshList(grid, query, {}, {}, write, row, 0), records);
        }
        // The failing row stays in the list. A failure at row 129 leaves 130 rows: the title row
        // plus rows 1 to 129.
        const int filled = failing > 0 ? failing : records;
        EXPECT_TRUE(grid.Redraw());
        ASSERT_EQ(grid.Rows(), filled + 1);
        // The model counts data rows only, one fewer than Rows(), which includes the title row.
        EXPECT_EQ(grid.gridModel()->rowCount(), filled);
        for (int r = 1; r < filled; ++r) {
            ASSERT_EQ(grid.TextMatrix(r, 0), QStringLiteral("n%1").arg(r, 3, 10, QLatin1Char('0')));
            ASSERT_EQ(grid.TextMatrix(r, 1), QString::number(r));
            ASSERT_EQ(grid.RowData(r), r);
        }
        EXPECT_EQ(grid.TextMatrix(filled, 0),
                  QStringLiteral("n%1").arg(filled, 3, 10, QLatin1Char('0')));
    }
}

TEST_F(ListConventionsTest, OnlyATitleClickSortsAndItKeepsTheRowNumber) {
    AddRecords({1, 2, 3});
    int row = 1;
    Refresh(row, 0);
    for (int c = 0; c < 3; ++c)
        grid.setColWidth(c, 1200);
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // Sort expressions by column: an empty one means the default order, then qty and id.
    const QStringList expressions = {QString(), QStringLiteral("qty"), QStringLiteral("id")};
    QList<std::pair<int, qint64>> calls;
    // Records each refresh request instead of refilling, so the test sees the row and id the sort
    // passes on.
    const ListRefresh refresh = [&](int& selectRow, qint64 selectId) {
        calls << std::make_pair(selectRow, selectId);
    };
    const auto onClick = [&] { SortByClickedTitle(grid, expressions, refresh); };
    QObject::connect(&grid, &FlexGrid::Click, &grid, onClick);

    const QHeaderView* titles = grid.horizontalHeader();
    const auto titleCenter = [&](int col) {
        return QPoint(titles->sectionViewportPosition(col) + titles->sectionSize(col) / 2,
                      titles->height() / 2);
    };
    // Model row 1 is grid row 2, because the model holds no title row.
    const QPoint cell = grid.visualRect(grid.gridModel()->index(1, 1)).center(); // row 2

    // A click on a data cell only moves the current row to 2; it asks for no refresh and counts as
    // a double-click target.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_TRUE(DblClickOnDataRow(grid));

    // A title click on column 1 stores "qty" as the Tag and asks for a refresh with the current
    // row number 2 and id 0, keeping the row number rather than following the record.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, titleCenter(1));
    EXPECT_EQ(grid.Tag(), "qty");
    EXPECT_EQ(calls, (QList<std::pair<int, qint64>>{{2, 0}}));
    EXPECT_FALSE(DblClickOnDataRow(grid));

    // Column 0's empty expression clears the Tag and still asks for a refresh.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, titleCenter(0));
    EXPECT_EQ(grid.Tag(), "");
    EXPECT_EQ(calls.size(), 2);
}

// An update in place ends as a refill of the same list does, whatever came,
// went, moved or changed; a few rows are inserted or removed without a reset
// of the grid, more than that and the grid is refilled.
TEST_F(ListConventionsTest, AnUpdateInPlaceEndsAsARefillDoes) {
    const auto writeCells = [](const DbReader& record, FlexGrid& g, int row) {
        g.setTextMatrix(row, 0, record.Text(1));
        g.setTextMatrix(row, 1, record.Text(2));
        // Column 2 is written as null text in every row, so the in-place and refilled grids
        // compare the same.
        g.setTextMatrix(row, 2, QString());
    };
    // Snapshots every row, including the titles, with its row data and cells, plus the model's row
    // count and the selection, for a comparison in one check.
    const auto shown = [](const FlexGrid& g) {
        QStringList rows;
        for (int r = 0; r < g.Rows(); ++r)
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(g.RowData(r))
                        .arg(g.TextMatrix(r, 0), g.TextMatrix(r, 1), g.TextMatrix(r, 2));
        rows << QStringLiteral("model %1 row %2 col %3 colsel %4")
                    .arg(g.gridModel()->rowCount())
                    .arg(g.Row())
                    .arg(g.Col())
                    .arg(g.ColSel());
        return rows;
    };
    const struct {
        const char* what;
        // Each change runs on a list of a to f with ids 1 to 6.
        const char* change; // run on the list of records a..f (ids 1..6)
        int selectRow;
        qint64 selectId;
        bool refilled;
    } cases[] = {
        {"a text changed", "UPDATE scratch SET qty = 99 WHERE id = 3", 1, 0, false},
        {"a record gone mid-list", "DELETE FROM scratch WHERE id = 3", 1, 0, false},
        {"the last record gone", "DELETE FROM scratch WHERE id = 6", 6, 0, false},
        {"a new first record", "INSERT INTO scratch VALUES (9, '0', 1)", 1, 9, false},
        {"a new last record", "INSERT INTO scratch VALUES (9, 'z', 1)", 2, 0, false},
        {"a record moved", "UPDATE scratch SET name = 'bb' WHERE id = 1", 3, 1, false},
        {"two gone, one new",
         "DELETE FROM scratch WHERE id IN (2, 5); "
         "INSERT INTO scratch VALUES (7, 'cc', 5)",
         1, 0, false},
        {"every record gone", "DELETE FROM scratch", 1, 0, false},
        {"all new records", "UPDATE scratch SET id = id + 10", 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DbConnection().Execute(QStringLiteral("DELETE FROM scratch"));
        AddRecords({1, 2, 3, 4, 5, 6});
        const ListQuery query{kSelect, kDefaultOrder, {}, QStringLiteral("id")};
        const std::vector<FlexAlignment> alignments = {flexAlignLeftCenter, flexAlignRightCenter};
        int row = 1;
        RefreshList(grid, query, alignments, {}, writeCells, row, 0);
        // Moving the current row first shows that the in-place update chooses its row as a fresh
        // refill does, without regard to the old selection.
        grid.setRow(4);
        // A change may hold several statements separated by ';', and they run in order.
        for (const QString& statement : QString::fromUtf8(c.change).split(u';'))
            DbConnection().Execute(statement.trimmed());

        const HeldRows held = Held();
        // The index addresses the held rows, which are in the same order as the list.
        const auto writeRow = [&held](size_t index, FlexGrid& g, int row) {
            g.setTextMatrix(row, 0, held.cells[qsizetype(index)][0]);
            g.setTextMatrix(row, 1, held.cells[qsizetype(index)][1]);
            g.setTextMatrix(row, 2, QString());
        };
        // The reset count shows whether the grid was refilled (1) or changed row by row (0).
        QSignalSpy resets(grid.gridModel(), &QAbstractItemModel::modelReset);
        int inPlaceRow = c.selectRow;
        const int inPlaceCount =
            UpdateListRowsInPlace(grid, held.ids, alignments, writeRow, inPlaceRow, c.selectId);
        EXPECT_EQ(resets.count(), c.refilled ? 1 : 0);

        // A new grid refilled from the statement is the reference that the in-place result must
        // match.
        FlexGrid refilled;
        refilled.setCols(3);
        int refillRow = c.selectRow;
        EXPECT_EQ(RefreshList(refilled, query, alignments, {}, writeCells, refillRow, c.selectId),
                  inPlaceCount);
        EXPECT_EQ(inPlaceRow, refillRow);
        EXPECT_EQ(shown(grid), shown(refilled));

        // Held rows refilled end as the statement's records do.
        FlexGrid heldRefill;
        heldRefill.setCols(3);
        // This grid starts with 4 rows, so RefreshListRows must cut or add rows to match the
        // reference.
        heldRefill.setRows(4);
        int heldRow = c.selectRow;
        EXPECT_EQ(RefreshListRows(heldRefill, held.ids, alignments, writeRow, heldRow, c.selectId),
                  inPlaceCount);
        EXPECT_EQ(heldRow, refillRow);
        EXPECT_EQ(shown(heldRefill), shown(refilled));
    }
}

// The caller may leave a row kept from before as it is: it is asked of every
// kept row (after rows before it went) with that row's record, never of a row
// inserted now, which is always written. A row it keeps keeps its cells.
TEST_F(ListConventionsTest, AnUpdateInPlaceAsksWhetherAKeptRowStillShowsItsRecord) {
    const auto writeCells = [](const DbReader& record, FlexGrid& g, int row) {
        g.setTextMatrix(row, 0, record.Text(1));
        g.setTextMatrix(row, 1, record.Text(2));
    };
    AddRecords({1, 2, 3, 4});
    const ListQuery query{kSelect, kDefaultOrder, {}, QStringLiteral("id")};
    const std::vector<FlexAlignment> alignments = {flexAlignLeftCenter, flexAlignRightCenter};
    int row = 1;
    RefreshList(grid, query, alignments, {}, writeCells, row, 0);
    DbConnection().Execute(QStringLiteral("DELETE FROM scratch WHERE id = 1"));
    DbConnection().Execute(QStringLiteral("UPDATE scratch SET qty = qty + 1"));
    // The records are now b (qty 21), bb (70), c (31) and d (41). The list still shows a to d with
    // quantities 10, 20, 30 and 40.
    DbConnection().Execute(QStringLiteral("INSERT INTO scratch VALUES (7, 'bb', 70)"));

    const HeldRows held = Held();
    const auto writeRow = [&held](size_t index, FlexGrid& g, int at) {
        g.setTextMatrix(at, 0, held.cells[qsizetype(index)][0]);
        g.setTextMatrix(at, 1, held.cells[qsizetype(index)][1]);
    };
    QStringList asked;
    // The keep check gets the held index and the row the record sits on now. It keeps every row
    // except the one for c, so c must be written again.
    const auto keepAllButC = [&](size_t index, int at) {
        const QString name = held.cells[qsizetype(index)][0];
        asked << QStringLiteral("%1@%2").arg(name).arg(at);
        return name != u"c";
    };
    row = 1;
    EXPECT_EQ(UpdateListRowsInPlace(grid, held.ids, alignments, writeRow, row, 0, keepAllButC), 4);

    // a has gone and bb is inserted at row 2, so b is asked at row 1, c at row 3 and d at row 4.
    // bb, being new, is never asked.
    EXPECT_EQ(asked, (QStringList{"b@1", "c@3", "d@4"}));
    EXPECT_EQ(Names(), (QStringList{"b", "bb", "c", "d"}));
    QStringList quantities;
    for (int r = 1; r < grid.Rows(); ++r)
        quantities << grid.TextMatrix(r, 1);
    // b and d kept their old figures; bb is new, c was written again.
    EXPECT_EQ(quantities, (QStringList{"20", "70", "31", "40"}));
}
