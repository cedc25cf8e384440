#include "ListConventions.h"

#include "platform/core/Database.h"
#include "platform/widgets/MsgBox.h"
#include "shared/core/Globals.h"

#include <algorithm>
#include <optional>
#include <sqlite3.h>

QString ListStatement(const FlexGrid& grid, const ListQuery& query) {
    const QString tag = grid.Tag();
    if (tag.isEmpty())
        return query.select + query.defaultOrder;
    return query.select + QStringLiteral("ORDER BY ") + tag;
}

int ClampSelectRow(int selectRow, int rowCount) {
    if (selectRow >= rowCount)
        selectRow = rowCount - 1;
    return std::max(selectRow, 0);
}

namespace {

// Each data column aligned as `alignments` says; columns past its end keep theirs.
void AlignColumns(FlexGrid& grid, const std::vector<FlexAlignment>& alignments) {
    const int columns = std::min(int(alignments.size()), grid.Cols());
    for (int c = 0; c < columns; ++c)
        grid.setColAlignment(c, alignments[size_t(c)]);
}

// Steps 1-2 of a refresh after the grid is cut or kept: the column
// alignments, the statement and the index of the id field.
DbReader OpenList(FlexGrid& grid, const ListQuery& query,
                  const std::vector<FlexAlignment>& alignments, int& idIndex) {
    AlignColumns(grid, alignments);
    const QString sql = ListStatement(grid, query);
    DbReader record = DbConnection().OpenReader(sql, query.params);
    idIndex = record.FieldIndex(query.idField);
    if (idIndex < 0)
        throw DbError(SQLITE_ERROR,
                      QStringLiteral("The list's statement has no field %1.").arg(query.idField),
                      sql);
    return record;
}

// Step 5: the row to select, column 0 current, the selection to the last column.
void SelectListRow(FlexGrid& grid, int& SelectRow) {
    SelectRow = ClampSelectRow(SelectRow, grid.Rows());
    grid.setRow(SelectRow);
    grid.setCol(0);
    grid.setColSel(grid.Cols() - 1);
}

// Steps 3-5 of a refill of a grid cut to its title row: `next` moves to the
// next row and gives its id (none after the last), `write` writes the cells
// of the row it moved to. Both are called straight, not through a
// std::function: a list fills 100,000 rows through them.
template <typename Next, typename Write>
int FillRows(FlexGrid& grid, const Next& next, const Write& write, int& SelectRow,
             qint64 SelectID) {
    // The grid grows by doubling, not a row at a time (rows added ahead cost
    // little: its cells are kept in blocks made when first written), and is
    // cut to the rows filled at the end, also when a row fails half-way.
    int row = 0;
    try {
        while (const std::optional<qint64> id = next()) {
            ++row;
            if (row >= grid.Rows())
                grid.setRows(std::max(row + 1, 2 * grid.Rows()));
            write(grid, row);
            grid.setRowData(row, *id);
            if (*id == SelectID)
                SelectRow = row;
        }
    } catch (...) {
        grid.setRows(row + 1);
        throw;
    }
    grid.setRows(row + 1);
    SelectListRow(grid, SelectRow);
    return row;
}

// Rows an in-place update may insert or remove before a refill is cheaper.
constexpr int kInPlaceRowEdits = 8;

} // namespace

namespace {

// Steps 1-6 of RefreshList, with the writer of a row's cells called straight.
template <typename Write>
int RefreshFromStatement(FlexGrid& grid, const ListQuery& query,
                         const std::vector<FlexAlignment>& alignments, const ListRowFilter& filter,
                         const Write& writeCells, int& SelectRow, qint64 SelectID) {
    RedrawOff redrawOff(grid);
    grid.setRows(1);
    int idIndex = -1;
    DbReader record = OpenList(grid, query, alignments, idIndex);
    return FillRows(
        grid,
        [&]() -> std::optional<qint64> {
            while (record.Read())
                if (!filter || filter(record))
                    return record.Long(idIndex);
            return std::nullopt;
        },
        [&](FlexGrid& g, int row) { writeCells(record, g, row); }, SelectRow, SelectID);
}

} // namespace

int RefreshList(FlexGrid& grid, const ListQuery& query,
                const std::vector<FlexAlignment>& alignments, const ListRowFilter& filter,
                const ListCellWriter& writeCells, int& SelectRow, qint64 SelectID) {
    return RefreshFromStatement(grid, query, alignments, filter, writeCells, SelectRow, SelectID);
}

int RefreshList(FlexGrid& grid, const ListQuery& query,
                const std::vector<FlexAlignment>& alignments,
                std::initializer_list<RecordCell> cells, int& SelectRow, qint64 SelectID) {
    return RefreshFromStatement(
        grid, query, alignments, {},
        [cells](const DbReader& record, FlexGrid& g, int row) {
            g.setRowTexts(row, record, cells);
        },
        SelectRow, SelectID);
}

int RefreshListRows(FlexGrid& grid, const std::vector<qint64>& ids,
                    const std::vector<FlexAlignment>& alignments, const ListRowWriter& writeRow,
                    int& SelectRow, qint64 SelectID) {
    RedrawOff redrawOff(grid);
    grid.setRows(1);
    AlignColumns(grid, alignments);
    size_t next = 0;
    return FillRows(
        grid,
        [&]() -> std::optional<qint64> {
            if (next == ids.size())
                return std::nullopt;
            return ids[next++];
        },
        [&](FlexGrid& g, int row) { writeRow(next - 1, g, row); }, SelectRow, SelectID);
}

int UpdateListRowsInPlace(FlexGrid& grid, const std::vector<qint64>& ids,
                          const std::vector<FlexAlignment>& alignments,
                          const ListRowWriter& writeRow, int& SelectRow, qint64 SelectID,
                          const ListRowStillShown& stillShown) {
    // Too many rows to move, or a row that fails half-way: the refill then
    // decides what the grid shows, as it would have alone.
    const int requestedRow = SelectRow;
    const auto refill = [&] {
        SelectRow = requestedRow;
        return RefreshListRows(grid, ids, alignments, writeRow, SelectRow, SelectID);
    };
    if (!grid.Redraw())
        return refill();
    AlignColumns(grid, alignments);

    int row = 0;
    int edits = 0;
    try {
        for (size_t index = 0; index < ids.size(); ++index) {
            ++row;
            const qint64 id = ids[index];
            bool kept = true;
            if (row >= grid.Rows() || grid.RowData(row) != id) {
                // The rows before this id's own row are gone; an id not
                // shown yet gets a new row here.
                const int found = grid.FindRowData(id, row + 1);
                int shown = found < 0 ? grid.Rows() : found;
                if (shown < grid.Rows()) {
                    edits += shown - row;
                    if (edits > kInPlaceRowEdits)
                        break;
                    while (shown-- > row)
                        grid.RemoveItem(row);
                } else {
                    if (++edits > kInPlaceRowEdits)
                        break;
                    grid.AddItem(QString(), row);
                    grid.setRowData(row, id);
                    kept = false;
                }
            }
            if (!kept || !stillShown || !stillShown(index, row))
                writeRow(index, grid, row);
            if (id == SelectID)
                SelectRow = row;
        }
    } catch (...) {
        return refill();
    }
    edits += grid.Rows() - 1 - row;
    if (edits > kInPlaceRowEdits)
        return refill();
    while (grid.Rows() > row + 1)
        grid.RemoveItem(grid.Rows() - 1);
    SelectListRow(grid, SelectRow);
    return row;
}

bool SortByClickedTitle(FlexGrid& grid, const QStringList& sortExpressions,
                        const ListRefresh& refresh) {
    if (grid.MouseRow() != 0)
        return false;
    const int col = grid.MouseCol();
    if (col < 0 || col >= sortExpressions.size())
        return false;
    grid.setTag(sortExpressions.at(col));
    int row = grid.Row();
    refresh(row, 0);
    return true;
}

bool DblClickOnDataRow(const FlexGrid& grid) {
    return grid.MouseRow() != 0;
}

bool AskAndDeleteGuarded(const GuardedDeleteTexts& texts, const std::function<bool()>& inUse,
                         const std::function<bool()>& remove) {
    if (inUse()) {
        MsgBox(texts.inUse, vbCritical | vbOKOnly, texts.inUseTitle);
        return false;
    }
    if (MsgBox(texts.question, vbYesNo | vbQuestion) == vbNo)
        return false;

    try {
        if (!remove()) {
            MsgBox(texts.inUse, vbCritical | vbOKOnly, texts.inUseTitle);
            return false;
        }
    } catch (const DbError& error) {
        MsgBox(texts.failed + QStringLiteral("\n\n") + error.message(), vbCritical | vbOKOnly,
               texts.inUseTitle);
        return false;
    }
    return true;
}
