#pragma once

#include "platform/widgets/VbDialog.h"

class FlexGrid;
class QFrame;
class QLabel;
class QWidget;

// The frame the two Find dialogs (customers, invoices) share: criteria at the
// top, a button column at the right edge, and below the criteria a result
// grid with its count. The dialog opens collapsed to the criteria and grows to
// show the results once a search has run. The user may resize it: every
// resize lays the controls out again.
//
// A dialog builds its own controls, then hands the frame's parts to SetFrame.
class FindDialog : public VbDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    // The grid's columns: titles and widths, the spare width to one column.
    virtual void DoResize() = 0;

    // The window's own layout step, run on every resize; each step that fails
    // is skipped and the next one runs.
    //  1. DoResize (so every resize sets the column widths back);
    //  2. the button column 100 twips inside the right edge;
    //  3. the grid reaching the button column, and 300 twips short of the
    //     client area's bottom edge (600 short of the window's); a width or
    //     height below zero (the collapsed dialog) leaves that size as it is;
    //  4. the count and its caption 10 twips below the grid;
    //  5. row 1 current, column 0 current, the selection to the last column
    //     (SelectFirstRow).
    void Form_Resize();

    QWidget* picBut = nullptr;           // the button column
    QFrame* picSep = nullptr;            // ends the criteria: the collapsed height
    QFrame* picSep2 = nullptr;           // ends the results: the grown height
    QLabel* Label1 = nullptr;            // the count's caption
    QLabel* lblTotalCustomers = nullptr; // the count

protected:
    // The separators are thin rules across the dialog at these tops (twips).
    void SetFrame(FlexGrid* results, QWidget* buttons, int sepTop, int sep2Top, QLabel* caption,
                  QLabel* count);

    // The heights: the client area ends at the top of picSep (criteria only)
    // or of picSep2 (with the results); with the title bar the window is 300
    // twips taller than the separator's top.
    void Collapse();
    void Grow();

    // Row 1 current with the whole row selected; skipped when there is no row 1.
    void SelectFirstRow();

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    FlexGrid* m_results = nullptr;
};
