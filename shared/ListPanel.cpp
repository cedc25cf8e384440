/*
 * Builds the shared list-panel frame, writes a list grid's column titles and widths, and provides
 * the layout pass's copying steps. BuildListPanel creates each control in design order at fixed
 * twip positions, takes only the varying values from ListPanelDesign, and returns the pointers in
 * ListPanelParts. The layout pass later hands those same parts to FollowListTemplate, which copies
 * a template panel's geometry onto another panel. Each geometry change goes through its own Assign
 * (TryStep), so a refused value leaves that property as it was and the remaining steps still run.
 */
#include "shared/ListPanel.h"

#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbLine.h"
#include "shared/MainShell.h"

#include <QLabel>

ListPanelParts BuildListPanel(QWidget* panel, MainShell& main, const ListPanelDesign& design,
                              std::initializer_list<BarButton> buttons,
                              const std::function<void()>& beforeGrid) {
    ListPanelParts parts;
    parts.panel = panel;
    // The panel starts at the origin with the fixed design size 12275 by 6930 twips; the title is
    // given the same 12275 width.
    SetUpPanel(panel, QString::fromLatin1(design.panelName), 0, 0, 12275, 6930);
    parts.title = NewPanelTitle(panel, main.Label1, design.titleIndex,
                                QString::fromUtf8(design.title), 12275);
    // The default index of -1, or any negative index, skips the picture entirely.
    if (design.topIconIndex >= 0)
        NewArrayLabel(panel, main.picTopIcon, QStringLiteral("picTopIcon"), design.topIconIndex,
                      QString(), 180, 210, design.topIconWidth, 525);
    parts.instructions =
        NewInstructions(panel, QString::fromLatin1(design.instructionsName),
                        QString::fromUtf8(design.instructions), 780, 390, 11545, 495);
    NewGuideShape(panel, main.Shape1, design.shapeIndex, design.shapeLeft, design.shapeTop,
                  design.shapeWidth, design.shapeHeight);
    // Runs at this point so that the panel's own controls are created after the guide shape and
    // before the grid, in design order.
    if (beforeGrid)
        beforeGrid();
    parts.grid =
        NewGrid(panel, QString::fromLatin1(design.gridName), 360, design.gridTop, 11675, 4415);
    parts.line = NewLine(panel, QString::fromLatin1(design.lineName), 240, 6165, 12025, 6165);
    parts.buttonBar =
        NewButtonBar(panel, QString::fromLatin1(design.barName), 6040, 6245, 5985, 435, buttons);
    parts.stretchColumn = design.stretchColumn;
    return parts;
}

void WriteGridHeaders(FlexGrid& grid, std::initializer_list<ColumnHeader> columns, int spareColumn,
                      int spareMargin) {
    // The column count becomes exactly the number of headers given, so any columns past them are
    // dropped.
    grid.setCols(static_cast<int>(columns.size()));
    int col = 0;
    for (const ColumnHeader& column : columns) {
        grid.setTextMatrix(0, col, QString::fromUtf8(column.title));
        grid.setCellAlignment(0, col, column.alignment);
        grid.setColWidth(col, column.width);
        ++col;
    }
    // The widths are summed only after the new widths are written. For example, an 11675-twip grid
    // with columns totalling 10000 and a margin of 300 grows the spare column by 1375; a grid no
    // wider than the sum leaves every width alone.
    int sum = 0;
    for (int c = 0; c < grid.Cols(); ++c)
        sum += grid.ColWidth(c);
    const int gridWidth = Width(&grid);
    if (gridWidth > sum)
        grid.setColWidth(spareColumn, grid.ColWidth(spareColumn) + gridWidth - sum - spareMargin);
}

void CopyBox(QWidget* to, const QWidget* from) {
    Assign([&] { SetLeft(to, Left(from)); });
    Assign([&] { SetTop(to, Top(from)); });
    Assign([&] { SetWidth(to, Width(from)); });
    Assign([&] { SetHeight(to, Height(from)); });
}

void CopyLine(VbLine* to, const VbLine* from) {
    Assign([&] { to->setX1(from->X1()); });
    Assign([&] { to->setX2(from->X2()); });
    Assign([&] { to->setY1(from->Y1()); });
    Assign([&] { to->setY2(from->Y2()); });
}

void StretchColumn(FlexGrid* grid, int stretch, int margin) {
    Assign([&] {
        int others = 0;
        for (int c = 0; c < grid->Cols(); ++c)
            if (c != stretch)
                others += grid->ColWidth(c);
        // For example, a width of 11675 with the other columns at 9000 and a margin of 400 gives
        // 2275. The whole computation is one Assign, so a failure anywhere in it skips only this
        // column.
        const int room = Width(grid) - others - margin;
        if (room > 0)
            grid->setColWidth(stretch, room);
    });
}

void FollowListTemplate(const ListPanelParts& to, const ListPanelParts& from,
                        const QLabel* titleTemplate, bool gridBelowFilter) {
    // The panel takes the template's top, left and width; its height is not copied.
    Assign([&] { SetTop(to.panel, Top(from.panel)); });
    Assign([&] { SetLeft(to.panel, Left(from.panel)); });
    Assign([&] { SetWidth(to.panel, Width(from.panel)); });
    Assign([&] { SetWidth(to.title, Width(titleTemplate)); });
    Assign([&] { SetTop(to.title, Top(titleTemplate)); });
    if (gridBelowFilter) {
        // With a filter box above it, the grid keeps the template's left, width and height but
        // sits 350 twips lower.
        Assign([&] { SetTop(to.grid, Top(from.grid) + 350); });
        Assign([&] { SetLeft(to.grid, Left(from.grid)); });
        Assign([&] { SetWidth(to.grid, Width(from.grid)); });
        Assign([&] { SetHeight(to.grid, Height(from.grid)); });
    } else {
        CopyBox(to.grid, from.grid);
    }
    // The instructions take the template's left, width and top only; their height stays as built.
    Assign([&] { SetLeft(to.instructions, Left(from.instructions)); });
    Assign([&] { SetWidth(to.instructions, Width(from.instructions)); });
    Assign([&] { SetTop(to.instructions, Top(from.instructions)); });
    CopyBox(to.buttonBar, from.buttonBar);
    CopyLine(to.line, from.line);
}
