#pragma once

#include "platform/core/Variant.h"
#include "shared/PanelId.h"
#include "shared/core/SharedProcedures.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

class FlexGrid;
class QWidget;
class VbComboBox;

// Shared procedures every window calls. None keeps state between calls, none
// shows a message and none catches a failure: it reaches the caller. The ones
// that need no widgets live in shared/core/SharedProcedures.h, included here.

// Selects the first entry whose text equals `text` exactly (case counts),
// raising the combo box's Click as a user's choice does. No match, or an
// empty box: the selection stays as it was.
void SelectComboByText(VbComboBox& combo, const QString& text);

// Selects the first entry whose item data equals the number in `text`. A
// text that is not a number throws TypeMismatch when the box has entries.
void SelectComboByItemData(VbComboBox& combo, const QString& text);
void SelectComboByItemData(VbComboBox& combo, qint64 itemData);

// Appends one entry per row of `sql` on the process connection: the row's
// second column as the text (empty for Null), its first, a record id, as the
// item data. The rows are read once and the box filled with them in one step
// (FillComboBox), no insert or signal per entry. The choice is left as it was.
void AddComboRows(VbComboBox& combo, const QString& sql, const QList<Variant>& params = {});

// Sizes a grid column to its widest cell, title row included, measured with
// the window's font, plus 100 twips. Widths are 16-bit: when the widest text
// plus 100 would reach 32,768 twips it throws TypeMismatch ("Overflow") and
// leaves the column unchanged.
void AutoFitGridColumn(qint16 column, FlexGrid& grid, QWidget& window);

// Column widths of a list grid kept between runs in section "Config" of the
// settings store under the grid's objectName, "ColWidth" and the column index.
// Loading applies only stored whole numbers greater than 0.
void SaveGridColumnWidths(FlexGrid& grid);
void LoadGridColumnWidths(FlexGrid& grid);

// Shows a panel of the main window, brings it to the front and hides the
// other six, once the panel shown lets itself be left (MainShell::LeavePanel).
// A value that names no panel, or no main window, changes nothing. Lists are
// not refreshed: each caller refreshes its own, once the panel is shown.
// False when the switch did not happen.
bool ShowPanel(PanelId panel);

// Starts a move of the window as a press on its caption bar does: the
// window system moves it with the mouse until the button is released. False
// when the window system cannot (no native window, or an offscreen platform).
bool DragWindow(QWidget& window);

// Tests watch window moves being asked for: the observer, when set, hears of
// every DragWindow call before the move starts. An empty function removes it.
void SetDragWindowObserver(std::function<void(QWidget&)> observer);
