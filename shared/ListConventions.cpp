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

int RefreshList(FlexGrid& grid, const ListQuery& query,
                const std::vector<FlexAlignment>& alignments, const ListRowFilter& filter,
                const ListCellWriter& writeCells, int& SelectRow, qint64 SelectID) {
    RedrawOff redrawOff(grid);
    grid.setRows(1);
    const int columns = std::min(int(alignments.size()), grid.Cols());
    for (int c = 0; c < columns; ++c)
        grid.setColAlignment(c, alignments[size_t(c)]);

    const QString sql = ListStatement(grid, query);
    DbReader record = DbConnection().OpenReader(sql, query.params);
    const int idIndex = record.FieldIndex(query.idField);
    if (idIndex < 0)
        throw DbError(SQLITE_ERROR,
                      QStringLiteral("The list's statement has no field %1.").arg(query.idField),
                      sql);

    // The grid grows by doubling, not a row at a time, and is cut to the rows
    // filled at the end (also when a row fails half-way, as before).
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

    SelectRow = ClampSelectRow(SelectRow, grid.Rows());
    grid.setRow(SelectRow);
    grid.setCol(0);
    grid.setColSel(grid.Cols() - 1);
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
