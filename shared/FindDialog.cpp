#include "FindDialog.h"

#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"

#include <QFrame>
#include <QLabel>

namespace {

constexpr int kSeparatorHeight = 30;
// The design's window heights count the title bar and the borders, about 300
// twips, which a client area here does not: a window "300 twips taller than
// the separator's top" has its client area end at the separator, and a grid
// reaching "600 twips short of the window's bottom" ends 300 short of the
// client area's.
constexpr int kTitleAndBorders = 300;

QFrame* NewSeparator(QWidget* parent, const QString& name, int top) {
    auto* rule = new QFrame(parent);
    rule->setObjectName(name);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    Move(rule, 0, top, Width(parent), kSeparatorHeight);
    return rule;
}

} // namespace

FindDialog::FindDialog(QWidget* parent)
    : VbDialog(parent) {
    // A sizable border: the user may make the result list larger.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
}

void FindDialog::SetFrame(FlexGrid* results, QWidget* buttons, int sepTop, int sep2Top,
                          QLabel* caption, QLabel* count) {
    m_results = results;
    picBut = buttons;
    picSep = NewSeparator(this, QStringLiteral("picSep"), sepTop);
    picSep2 = NewSeparator(this, QStringLiteral("picSep2"), sep2Top);
    Label1 = caption;
    lblTotalCustomers = count;
}

void FindDialog::Collapse() {
    SetHeight(this, Top(picSep) + 300 - kTitleAndBorders);
    Form_Resize();
}

void FindDialog::Grow() {
    SetHeight(this, Top(picSep2) + 300 - kTitleAndBorders);
    Form_Resize();
}

void FindDialog::SelectFirstRow() {
    // No row 1 (no search yet, or nothing found) is no failure: nothing to select.
    if (m_results->Rows() < 2)
        return;
    TryStep([this] {
        m_results->setRow(1);
        m_results->setCol(0);
        m_results->setColSel(m_results->Cols() - 1);
    });
}

void FindDialog::Form_Resize() {
    if (!m_results)
        return; // still being built
    FlexGrid* const grid = m_results;
    TryStep([this] { DoResize(); });
    TryStep([this] { SetLeft(picBut, Width(this) - Width(picBut) - 100); });
    // A size below zero keeps the grid's size as it was, as the failed step
    // would: no failure, since the collapsed dialog's grid always lies below
    // its client area, and the user may make the dialog that small.
    const int width = Width(this) - Left(grid) - Width(picBut) - 100;
    if (width >= 0)
        TryStep([&] { SetWidth(grid, width); });
    const int height = Height(this) - Top(grid) - (600 - kTitleAndBorders);
    if (height >= 0)
        TryStep([&] { SetHeight(grid, height); });
    TryStep([&] { SetTop(lblTotalCustomers, Top(grid) + Height(grid) + 10); });
    TryStep([&] { SetTop(Label1, Top(grid) + Height(grid) + 10); });
    SelectFirstRow();
}

void FindDialog::resizeEvent(QResizeEvent* event) {
    VbDialog::resizeEvent(event);
    Form_Resize();
}

void FindDialog::showEvent(QShowEvent* event) {
    VbDialog::showEvent(event);
    // VbDialog fixes the border at the opening size; this one stays sizable.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}
