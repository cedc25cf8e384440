#pragma once

#include "platform/core/Variant.h"
#include "platform/widgets/FlexGrid.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <initializer_list>
#include <vector>

class DbReader;

// How every list panel of the main window rebuilds its grid and sorts it by a
// title click. A panel names its statement, its columns and what a record
// writes; the steps themselves live here once.

// The statement of one list.
struct ListQuery {
    // The fixed SELECT text, ending in a blank; it may carry "?" marks.
    QString select;
    // The whole clause used while the grid's tag is empty ("ORDER BY item.name").
    QString defaultOrder;
    // Values of the SELECT's "?" marks, in order.
    QList<Variant> params;
    // The field whose value becomes each row's data.
    QString idField = QStringLiteral("id");
};

// Whether a record becomes a row; an empty filter takes every record.
using ListRowFilter = std::function<bool(const DbReader& record)>;
// Writes the cells of data row `row` from the record.
using ListCellWriter = std::function<void(const DbReader& record, FlexGrid& grid, int row)>;

// The statement a refresh runs: the SELECT text, then "ORDER BY " and the
// grid's tag when the tag is not empty, else the default order clause.
QString ListStatement(const FlexGrid& grid, const ListQuery& query);

// The row to select once `rowCount` rows (title row included) are in the
// grid: a row at or past the end becomes the last row (the title row 0 of an
// empty list); 0 stays 0; a negative row counts as 0.
int ClampSelectRow(int selectRow, int rowCount);

// Rebuilds a list grid:
//  1. drawing off, the grid cut back to its title row;
//  2. the statement built (ListStatement);
//  3. for each record in the order returned that passes the filter, one row
//     appended, its cells written by writeCells, its row data the record's id;
//     each data column is aligned as `alignments` says (columns past its end
//     keep their alignment);
//  4. SelectRow becomes the row of the last record whose id equals SelectID;
//  5. SelectRow clamped (ClampSelectRow), made the current row with column 0
//     current and the selection reaching the last column;
//  6. drawing on again, also when a step fails (the failure then reaches the
//     caller).
// Returns the number of data rows.
int RefreshList(FlexGrid& grid, const ListQuery& query,
                const std::vector<FlexAlignment>& alignments, const ListRowFilter& filter,
                const ListCellWriter& writeCells, int& SelectRow, qint64 SelectID);
// The same for a list that takes every record and shows fields of it as
// they are: each row's cells are the record's `cells` from column 0 on, as
// FlexGrid::setRowTexts writes them.
int RefreshList(FlexGrid& grid, const ListQuery& query,
                const std::vector<FlexAlignment>& alignments,
                std::initializer_list<RecordCell> cells, int& SelectRow, qint64 SelectID);

// A list drawn from rows its caller holds rather than from a statement: row
// i of `ids` becomes data row i + 1, with `ids[i]` as its row data and its
// cells written by writeRow(i, grid, row).
using ListRowWriter = std::function<void(size_t index, FlexGrid& grid, int row)>;

// Rebuilds a list grid from held rows, as RefreshList does from its
// statement's records (steps 1 and 3-6; the alignments come first).
int RefreshListRows(FlexGrid& grid, const std::vector<qint64>& ids,
                    const std::vector<FlexAlignment>& alignments, const ListRowWriter& writeRow,
                    int& SelectRow, qint64 SelectID);

// Brings a list grid that is drawn up to date with held rows in place: the
// grid ends exactly as RefreshListRows leaves it, but a row whose id is still
// there is rewritten cell by cell (the view hears of the cells that changed
// only) and rows are inserted or removed where ids came or went, with no
// reset of the whole grid. For short lists redrawn after each small change
// (an invoice's lines after a scan). writeRow must write every cell of its
// row. With more than a few rows to insert or remove, or drawing off, it
// refills as RefreshListRows does. `stillShown`, when given, is asked of each
// row kept from before (never of a row inserted now): true when the row
// already shows what writeRow would write for held row `index`, so that it
// is left as it is.
using ListRowStillShown = std::function<bool(size_t index, int row)>;
int UpdateListRowsInPlace(FlexGrid& grid, const std::vector<qint64>& ids,
                          const std::vector<FlexAlignment>& alignments,
                          const ListRowWriter& writeRow, int& SelectRow, qint64 SelectID,
                          const ListRowStillShown& stillShown = {});

// A list's own refresh procedure, as the title click calls it.
using ListRefresh = std::function<void(int& SelectRow, qint64 SelectID)>;

// The title-click step of a grid's Click: only a click on the title row
// (MouseRow 0) on one of the columns acts. It stores the column's sort
// expression (empty text for the default order) in the grid's tag and calls
// refresh with the grid's current row and 0. Returns whether it acted.
bool SortByClickedTitle(FlexGrid& grid, const QStringList& sortExpressions,
                        const ListRefresh& refresh);

// Whether the double-click just seen was on a data row (not the title row),
// the case in which a list's DblClick does what its View/Edit button does.
bool DblClickOnDataRow(const FlexGrid& grid);

// The words of a delete that the record's uses can refuse.
struct GuardedDeleteTexts {
    // Asked Yes/No before anything is deleted ("Delete vendor?").
    QString question;
    // Said when a use keeps the record.
    QString inUse;
    // The title of that message and of a failure's.
    QString inUseTitle;
    // The first line of a failure's message, the database's text below it.
    QString failed;
};

// The Delete step the customer and vendor lists share: when inUse() says a
// use keeps the record, texts.inUse is shown and nothing is asked; else, on
// Yes to texts.question, remove() runs. remove() returns false when a use
// appeared while the question was open (texts.inUse again) and may throw
// DbError (texts.failed). True only when the record was deleted.
bool AskAndDeleteGuarded(const GuardedDeleteTexts& texts, const std::function<bool()>& inUse,
                         const std::function<bool()>& remove);
