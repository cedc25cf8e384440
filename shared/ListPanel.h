#pragma once

#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"

#include <QString>
#include <functional>
#include <initializer_list>

class MainShell;
class QLabel;
class QWidget;
class VbLine;

// The frame the five list panels of the main window share: a title, the
// instructions, an invisible guide shape, the list grid, a line and a bar of
// buttons below it. Each panel states only where it differs.
struct ListPanelDesign {
    const char* panelName;
    int titleIndex; // element of the window's Label1 array
    const char* title;
    int topIconIndex = -1; // element of picTopIcon; -1 when the panel has no picture
    int topIconWidth = 555;
    const char* instructionsName;
    const char* instructions;
    int shapeIndex; // element of the window's Shape1 array
    int shapeLeft = 150;
    int shapeTop = 990;
    int shapeWidth = 12025;
    int shapeHeight = 5940;
    const char* gridName;
    int gridTop = 1080; // 1430 when a filter box stands above the grid
    const char* lineName;
    const char* barName;
    int stretchColumn; // the grid column that takes the spare width
};

// The parts of a built list panel, as its handlers and the layout pass use them.
struct ListPanelParts {
    QWidget* panel = nullptr;
    QLabel* title = nullptr;
    QLabel* instructions = nullptr;
    FlexGrid* grid = nullptr;
    VbLine* line = nullptr;
    QWidget* buttonBar = nullptr;
    int stretchColumn = 0;
};

// Builds the frame on `panel` in design order; `beforeGrid`, when given, adds
// the panel's own controls that come between the guide shape and the grid.
ListPanelParts BuildListPanel(QWidget* panel, MainShell& main, const ListPanelDesign& design,
                              std::initializer_list<BarButton> buttons,
                              const std::function<void()>& beforeGrid = {});

// One column of a list grid as the load step starts it.
struct ColumnHeader {
    const char* title;
    FlexAlignment alignment; // of the title cell
    int width;               // twips
};

// Title cells: centred titles sit at the top, left and right ones in the middle.
constexpr FlexAlignment kTitleCentre = flexAlignCenterTop;
constexpr FlexAlignment kTitleLeft = flexAlignLeftCenter;
constexpr FlexAlignment kTitleRight = flexAlignRightCenter;

// Writes the titles, alignments and widths, then hands the width the columns
// leave free to the spare column, less `spareMargin`.
void WriteGridHeaders(FlexGrid& grid, std::initializer_list<ColumnHeader> columns, int spareColumn,
                      int spareMargin);

// The layout pass's step for the list panels that follow the customer list:
// `to` takes the template's place and size, its title the place of
// `titleTemplate`, its grid the template grid's box (moved 350 twips down when
// `gridBelowFilter`: a filter box stands above it), its instructions, button
// bar and line those of the template. Every assignment stands alone: one the
// control refuses keeps the old value and the step goes on.
void FollowListTemplate(const ListPanelParts& to, const ListPanelParts& from,
                        const QLabel* titleTemplate, bool gridBelowFilter);

// One assignment of the layout pass. Each stands alone: one the control
// refuses (a negative size in a window smaller than the formulas allow) keeps
// the old value and the pass goes on.
template <class F> void Assign(F&& assignment) {
    TryStep(std::forward<F>(assignment));
}

// The layout pass's rules, each assignment standing alone.
void CopyBox(QWidget* to, const QWidget* from);
void CopyLine(VbLine* to, const VbLine* from);
// The stretch column takes whatever room the other columns leave, less the
// margin; when they leave none it keeps its width.
void StretchColumn(FlexGrid* grid, int stretch, int margin);
