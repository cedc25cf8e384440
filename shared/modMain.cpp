#include "modMain.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <stdexcept>

namespace {

const QString kConfigSection = QStringLiteral("Config");

QString ColumnWidthKey(const FlexGrid& grid, int column) {
    return grid.objectName() + QStringLiteral("ColWidth") + QString::number(column);
}

} // namespace

void SelectComboByText(VbComboBox& combo, const QString& text) {
    const int count = combo.ListCount();
    for (int i = 0; i < count; ++i) {
        if (combo.List(i) == text) {
            combo.setListIndex(i);
            return;
        }
    }
}

void SelectComboByItemData(VbComboBox& combo, const QString& text) {
    const int count = combo.ListCount();
    if (count == 0)
        return;
    // The text is read as a number only when there is something to compare
    // it with, so an empty box never fails.
    const double wanted = Variant(text).toDouble();
    for (int i = 0; i < count; ++i) {
        if (static_cast<double>(combo.ItemData(i)) == wanted) {
            combo.setListIndex(i);
            return;
        }
    }
}

void SelectComboByItemData(VbComboBox& combo, qint64 itemData) {
    const int count = combo.ListCount();
    for (int i = 0; i < count; ++i) {
        if (combo.ItemData(i) == itemData) {
            combo.setListIndex(i);
            return;
        }
    }
}

void AddComboRows(VbComboBox& combo, const QString& sql, const QList<Variant>& params) {
    // The entries the box holds (a few fixed ones at most) stay ahead of the
    // rows; all go into the box in one step once the rows are read.
    VbComboList::Entries entries;
    const int held = combo.ListCount();
    for (int i = 0; i < held; ++i) {
        entries.texts += combo.List(i).toUtf8();
        entries.EndEntry(combo.ItemData(i));
    }
    // What was read goes in even when reading stops half-way, as entries
    // added one by one would have.
    try {
        // The texts go end to end through a plain pointer: a QByteArray's
        // own append per entry costs more than reading the row.
        ByteAppender texts(entries.texts);
        for (DbReader rs = DbConnection().OpenReader(sql, params); rs.Read();) {
            const qint64 id = rs.Long(0);
            rs.AppendUtf8Text(1, texts);
            entries.ends.append(texts.Size());
            entries.ids.append(id);
        }
    } catch (...) {
        FillComboBox(combo, std::move(entries));
        throw;
    }
    FillComboBox(combo, std::move(entries));
}

void AutoFitGridColumn(qint16 column, FlexGrid& grid, QWidget& window) {
    const QFontMetricsF metrics(window.font());
    qint64 widest = 0;
    const int rows = grid.Rows();
    for (int row = 0; row < rows; ++row) {
        // A cell of several lines is as wide as its widest line.
        const QStringList lines = grid.TextMatrix(row, column).split(u'\n');
        for (const QString& line : lines) {
            const qint64 twips = std::llround(metrics.horizontalAdvance(line) * TwipsPerPixel);
            widest = std::max(widest, twips);
        }
    }
    // Column widths are 16-bit: a wider text is an overflow for the caller to handle.
    if (widest + 100 > 32767)
        throw TypeMismatch(QStringLiteral("Overflow"));
    grid.setColWidth(column, static_cast<int>(widest + 100));
}

void SaveGridColumnWidths(FlexGrid& grid) {
    const int columns = grid.Cols();
    for (int i = 0; i < columns; ++i)
        SaveSetting(kSettingsAppName, kConfigSection, ColumnWidthKey(grid, i),
                    QString::number(grid.ColWidth(i)));
}

void LoadGridColumnWidths(FlexGrid& grid) {
    const int columns = grid.Cols();
    for (int i = 0; i < columns; ++i) {
        const QString stored = GetSetting(kSettingsAppName, kConfigSection, ColumnWidthKey(grid, i),
                                          QStringLiteral("-1"));
        // An edited value that is not a whole 32-bit number is ignored like a
        // missing one, so start-up always goes on.
        bool ok = false;
        const int width = stored.trimmed().toInt(&ok);
        if (ok && width > 0)
            grid.setColWidth(i, width);
    }
}

bool ShowPanel(PanelId panel) {
    MainShell* main = TheMainShell();
    if (main == nullptr ||
        std::find(kAllPanels.begin(), kAllPanels.end(), panel) == kAllPanels.end())
        return false;
    // The panel shown is left first; it may keep the user on it.
    for (const PanelId other : kAllPanels)
        if (other != panel && !main->Panel(other)->isHidden() && !main->LeavePanel(other))
            return false;
    QWidget* shown = main->Panel(panel);
    shown->show();
    shown->raise();
    for (const PanelId other : kAllPanels)
        if (other != panel)
            main->Panel(other)->hide();
    return true;
}

namespace {

std::function<void(QWidget&)>& DragWindowObserver() {
    static std::function<void(QWidget&)> observer;
    return observer;
}

} // namespace

bool DragWindow(QWidget& window) {
    if (DragWindowObserver())
        DragWindowObserver()(window);
    // The window system takes the mouse over for the move: let go of it first.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QWindow* handle = window.window()->windowHandle();
    return handle != nullptr && handle->startSystemMove();
}

void SetDragWindowObserver(std::function<void(QWidget&)> observer) {
    DragWindowObserver() = std::move(observer);
}
