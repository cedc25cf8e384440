#pragma once

#include <QString>
#include <functional>
#include <initializer_list>

class FlexGrid;
class QColor;
class QCheckBox;
class QFont;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class VbComboBox;
class VbLine;
template <class T> class ControlArray;

// Builders for the controls of a window laid out as designed: each control
// gets its parent, its control name as objectName and its design geometry
// in twips. Controls are created in the order they are built, which is also
// their tab order, so build them in the order they are read on screen.

// A panel in the designed font, drawn in the usual window colour over
// whatever its parent shows.
void SetPanelLook(QWidget* panel);
// Names a panel after its control, gives it the panel look and puts it at
// its design place.
void SetUpPanel(QWidget* panel, const QString& name, int left, int top, int width, int height);

// "MS Sans Serif" 8.25 pt, the font the screens were designed in, and its
// bold form for the panel titles.
QFont DesignFont();
QFont TitleFont();

// Lets a label, check box, option button or button show its whole caption at
// the program's fonts: where its design box is too narrow, the box grows the
// way the text is aligned without covering the next control on its row, and
// follows the window's later moves and resizes. The builders below do this
// for every caption they make; call it for captions made otherwise.
// Where even that leaves a label too narrow (a caption made from a name the
// user chose), its caption is drawn cut at its end with "...", and its
// tooltip and accessible name give the whole caption.
void FitCaption(QWidget* control);
// The room, in pixels, a grown caption leaves before the next control on its
// row; one whose whole text needs it comes as close as kLeastCaptionGap
// rather than be cut.
constexpr int kCaptionGap = 2;
constexpr int kLeastCaptionGap = 1;
// A one-line label's caption as drawn: whole, or cut at its end with "..."
// where its box is too narrow for it.
QString ShownCaption(const QLabel* label);

// Marks a control as element `index` of the control array it belongs to.
void SetArrayIndex(QWidget* control, int index);

// A label. With a buddy it names that control (its access key, if the
// caption has one, moves the focus there); an empty name leaves it unnamed.
QLabel* NewLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                 int width, int height, QWidget* buddy = nullptr);
// Makes a label look and act like a link: its text in `colour` (underlined
// when asked), the hand pointer, and `clicked` run as an event handler when
// the left button is released over it (a label has no Click of its own).
void MakeLink(QLabel* label, const QColor& colour, bool underlined, std::function<void()> clicked);
QLineEdit* NewTextBox(QWidget* parent, const QString& name, int left, int top, int width,
                      int height = 285);
VbComboBox* NewComboBox(QWidget* parent, const QString& name, int left, int top, int width,
                        int height = 315);
QPushButton* NewButton(QWidget* parent, const QString& name, const QString& caption, int left,
                       int top, int width, int height);
QCheckBox* NewCheckBox(QWidget* parent, const QString& name, const QString& caption, int left,
                       int top, int width, int height);
// A label that is element `index` of the control array `array`, whose
// elements all carry the control name `arrayName`.
QLabel* NewArrayLabel(QWidget* parent, ControlArray<QLabel>& array, const QString& arrayName,
                      int index, const QString& caption, int left, int top, int width, int height,
                      QWidget* buddy = nullptr);
// A panel's title: element `index` of the window's Label1 array, bold and
// centred across the top of a panel `width` twips wide.
QLabel* NewPanelTitle(QWidget* parent, ControlArray<QLabel>& label1, int index,
                      const QString& caption, int width);
// The instructions under a panel's title, wrapped over as many lines as
// their box holds.
QLabel* NewInstructions(QWidget* parent, const QString& name, const QString& caption, int left,
                        int top, int width, int height);
// A plain container used as a strip or button bar.
QWidget* NewBox(QWidget* parent, const QString& name, int left, int top, int width, int height);
FlexGrid* NewGrid(QWidget* parent, const QString& name, int left, int top, int width, int height);
// An invisible guide rectangle: element `index` of the window's Shape1 array.
QFrame* NewGuideShape(QWidget* parent, ControlArray<QFrame>& shape1, int index, int left, int top,
                      int width, int height);
VbLine* NewLine(QWidget* parent, const QString& name, int x1, int y1, int x2, int y2);

// The button bar of a list panel: a box of `width` x `height` holding
// buttons of 1815 x 405 twips left to right, the first at the left edge and
// the last at the right edge, centred in height.
struct BarButton {
    QPushButton*& button;
    const char* name;
    const char* caption;
};
QWidget* NewButtonBar(QWidget* parent, const QString& name, int left, int top, int width,
                      int height, std::initializer_list<BarButton> buttons);

constexpr int kBarButtonWidth = 1815;
constexpr int kBarButtonHeight = 405;
