#pragma once

#include "platform/core/Variant.h"
#include "shared/PanelId.h"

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
// shows a message and none catches a failure: it reaches the caller.

// A field value as text: empty for Null, otherwise the ordinary text form
// (numbers and dates in the user's regional format, Booleans "True"/"False").
QString NullToString(const Variant& value);

// A date (or text that reads as one) as year-month-day without leading zeros
// (2004-3-5), the form written between "#" in Jet date literals; empty text
// for anything that is not a date.
QString FormatJetDate(const Variant& value);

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
// item data. Nothing is chosen.
void AddComboRows(VbComboBox& combo, const QString& sql, const QList<Variant>& params = {});

// A free name in `folder` (completed in place with a trailing "/" when it
// ends in neither "/" nor "\"): the folder, one to four upper-case hex digits
// (0 to FFFE) and `extension` as given (with its dot, or empty). The name is
// only tested, not reserved. Throws std::runtime_error when all 65,535 names
// are taken.
QString GetUniqueFileName(QString& folder, const QString& extension);

// True when a file or folder of that name exists; an empty path gives False.
bool FileExists(const QString& path);

// Forms a temporary file name: the folder (the temporary folder when empty),
// the first three characters of `prefix`, a hex number and ".tmp". With
// `uniqueNumber` 0 a free number is chosen and the file is created empty so
// the name stays reserved; otherwise the name is only formed. False when no
// name can be made (then `fileName` is empty).
bool CreateTempFileName(const QString& folder, const QString& prefix, quint16 uniqueNumber,
                        QString& fileName);

// The text up to its first NUL character.
QString StripNulls(const QString& text);

// "Jan" to "Dec" for 1 to 12; empty text otherwise.
QString MonthShortName(qint16 month);

// Number of days (28 to 31) of the month the date lies in.
int DaysInMonth(const QDate& date);
int DaysInMonth(const QDateTime& date);

// "Monday" 1 to "Sunday" 7, compared exactly; 0 for anything else.
qint16 WeekdayNumber(const Variant& dayName);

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

// Shows panel 0 to 6 of the main window (0 New Invoice, 1 Invoice History,
// 2 Customers, 3 Reports, 4 Inventory, 5 Vendors, 6 Item Groups), brings it
// to the front and hides the other six. Any other index, or no main window,
// changes nothing. Lists are not refreshed: each caller refreshes its own.
void ShowPanel(qint32 index);
inline void ShowPanel(PanelId panel) {
    ShowPanel(static_cast<qint32>(panel));
}

// Starts a move of the window as a press on its caption bar does: the
// window system moves it with the mouse until the button is released. False
// when the window system cannot (no native window, or an offscreen platform).
bool DragWindow(QWidget& window);

// Tests watch window moves being asked for: the observer, when set, hears of
// every DragWindow call before the move starts. An empty function removes it.
void SetDragWindowObserver(std::function<void(QWidget&)> observer);
