#include "ListConventions.h"

#include "platform/core/Database.h"
#include "platform/widgets/MsgBox.h"
#include "shared/core/Globals.h"

#include <algorithm>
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

// Steps 1-2 of a refresh after the grid is cut or kept: the column
// alignments, the statement and the index of the id field.
DbReader OpenList(FlexGrid& grid, const ListQuery& query,
                  const std::vector<FlexAlignment>& alignments, int& idIndex) {
    const int columns = std::min(int(alignments.size()), grid.Cols());
    for (int c = 0; c < columns; ++c)
        grid.setColAlignment(c, alignments[size_t(c)]);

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

// Rows an in-place update may insert or remove before a refill is cheaper.
constexpr int kInPlaceRowEdits = 8;

} // namespace

int RefreshList(FlexGrid& grid, const ListQuery& query,
                const std::vector<FlexAlignment>& alignments, const ListRowFilter& filter,
                const ListCellWriter& writeCells, int& SelectRow, qint64 SelectID) {
    RedrawOff redrawOff(grid);
    grid.setRows(1);
    int idIndex = -1;
    DbReader record = OpenList(grid, query, alignments, idIndex);

    // The grid grows by doubling, not a row at a time (rows added ahead cost
    // little: its cells are kept in blocks made when first written), and is
    // cut to the rows filled at the end, also when a row fails half-way.
    int row = 0;
    try {
        while (record.Read()) {
            if (filter && !filter(record))
                continue;
            ++row;
            if (row >= grid.Rows())
                grid.setRows(std::max(row + 1, 2 * grid.Rows()));
            writeCells(record, grid, row);
            const qint64 id = record.Long(idIndex);
            grid.setRowData(row, id);
            if (id == SelectID)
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

int UpdateListInPlace(FlexGrid& grid, const ListQuery& query,
                      const std::vector<FlexAlignment>& alignments, const ListRowFilter& filter,
                      const ListCellWriter& writeCells, int& SelectRow, qint64 SelectID,
                      const ListRowStillShown& stillShown) {
    if (!grid.Redraw())
        return RefreshList(grid, query, alignments, filter, writeCells, SelectRow, SelectID);
    const int requestedRow = SelectRow;
    int idIndex = -1;
    DbReader record = OpenList(grid, query, alignments, idIndex);

    // Too many rows to move, or a record that fails half-way: the refill
    // then decides what the grid shows, as it would have alone.
    const auto refill = [&] {
        record.Close();
        SelectRow = requestedRow;
        return RefreshList(grid, query, alignments, filter, writeCells, SelectRow, SelectID);
    };
    int row = 0;
    int edits = 0;
    try {
        while (record.Read()) {
            if (filter && !filter(record))
                continue;
            ++row;
            const qint64 id = record.Long(idIndex);
            bool kept = true;
            if (row >= grid.Rows() || grid.RowData(row) != id) {
                // The rows before this record's own row are gone; a record
                // not shown yet gets a new row here.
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
            if (!kept || !stillShown || !stillShown(record, row))
                writeCells(record, grid, row);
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
