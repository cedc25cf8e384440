/*
 * Builds the booking calendar's form in twips: a background box holding the grid of slips by days,
 * two scroll bars, a slips title, a button, a colour-key box and a slip-name box laid over the
 * grid. The event filter catches mouse moves over the grid and its header, turns them into twips
 * in grid coordinates and passes them to g_MouseMove, which names the slip title under the mouse;
 * moves elsewhere hide the box. ScrollDate_Change judges direction against the value Setup
 * records. Resizing re-lays the parts in a fixed order, each step reading sizes the earlier ones
 * set.
 */
#include "Calendar.h"

#include "platform/core/VbConv.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <stdexcept>

namespace {

// Design size of the control in twips; the grid, key and button sit at fixed offsets from it.
constexpr int kDesignWidth = 7305;
constexpr int kDesignHeight = 5820;
constexpr int kScrollBarSize = 255;
// The key box sits in the bottom-right corner, at 7305 - 2535 = 4770 across and 5820 - 375 = 5445
// down.
constexpr int kKeyWidth = 2535;
constexpr int kKeyHeight = 375;

// One square of the colour key.
QWidget* NewKeySquare(QWidget* parent, ControlArray<QWidget>& array, int index, int left,
                      const QColor& colour) {
    auto* square = new QFrame(parent);
    square->setObjectName(QStringLiteral("Picture1"));
    square->setFrameShape(QFrame::Box);
    QPalette pal = square->palette();
    pal.setColor(QPalette::Window, colour);
    square->setPalette(pal);
    square->setAutoFillBackground(true);
    // A 255-twip square, 60 twips below the key box's top.
    Move(square, left, 60, 255, 255);
    // Tagged with its index and registered, so Picture1(index) finds it.
    SetArrayIndex(square, index);
    array.Add(index, square);
    return square;
}

} // namespace

Calendar::Calendar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Calendar"));
    setFont(DesignFont());
    buildForm();
}

void Calendar::buildForm() {
    SetWidth(this, kDesignWidth);
    SetHeight(this, kDesignHeight);
    setMouseTracking(true);

    // 5820 - 375 - 320 = 5125 twips high, leaving the strip below for the button and the key.
    picBack = NewBox(this, QStringLiteral("picBack"), 0, 0, kDesignWidth,
                     kDesignHeight - kKeyHeight - 320);
    picBack->setMouseTracking(true);
    // Watched so that a mouse move over the bare background hides the slip-name box.
    picBack->installEventFilter(this);

    g = NewGrid(picBack, QStringLiteral("g"), 30, 330, kDesignWidth - 30, 4500);
    // The control's own scroll bars move the days and the slips.
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setRows(2);
    g->setCols(2);
    // Mouse moves land on the grid's viewports rather than on the grid itself, so all three are
    // watched; eventFilter maps each point to grid coordinates.
    for (QWidget* watched :
         {static_cast<QWidget*>(g), g->viewport(), g->horizontalHeader()->viewport()}) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }

    ScrollDate = new QScrollBar(Qt::Vertical, this);
    ScrollDate->setObjectName(QStringLiteral("ScrollDate"));
    Move(ScrollDate, 30, 90, kScrollBarSize, 4740);
    // Change comes once a drag ends, not at every step of it.
    ScrollDate->setTracking(false);

    HScroll = new QScrollBar(Qt::Horizontal, this);
    HScroll->setObjectName(QStringLiteral("HScroll"));
    Move(HScroll, 1050, 4575, kDesignWidth - 1080, kScrollBarSize);
    // The full qint16 range; Setup leaves the maximum as set here.
    HScroll->setRange(0, 32767);
    HScroll->setTracking(false);

    // Index 0 of the label array, above the slip columns and starting where HScroll starts, at
    // 1050.
    QLabel* slips = NewArrayLabel(this, Label1, QStringLiteral("Label1"), 0,
                                  QStringLiteral("Slips"), 1050, 90, kDesignWidth - 1080, 195);
    slips->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    slips->setMouseTracking(true);
    slips->installEventFilter(this);

    Command1 = NewButton(this, QStringLiteral("Command1"), QStringLiteral("Command1"), 30,
                         kDesignHeight - 420, 1215, 375);

    picKey = NewBox(this, QStringLiteral("picKey"), kDesignWidth - kKeyWidth,
                    kDesignHeight - kKeyHeight, kKeyWidth, kKeyHeight);
    NewKeySquare(picKey, Picture1, 0, 60, QColor(255, 255, 0));
    NewArrayLabel(picKey, Label1, QStringLiteral("Label1"), 1, QStringLiteral("Booked"), 375, 90,
                  855, 195);
    NewKeySquare(picKey, Picture1, 1, 1290, QColor(255, 255, 255));
    NewArrayLabel(picKey, Label1, QStringLiteral("Label1"), 2, QStringLiteral("Available"), 1605,
                  90, 855, 195);
    // Watched so that moving over the key labels hides the slip-name box.
    for (int i : {1, 2}) {
        Label1(i)->setMouseTracking(true);
        Label1(i)->installEventFilter(this);
    }

    // The slip-name box lies over the grid, which goes on hearing the mouse
    // through it.
    picTooltip = NewBox(g, QStringLiteral("picTooltip"), 0, 0, 1000, 300);
    picTooltip->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetPanelLook(picTooltip);
    lblTooltip = NewLabel(picTooltip, QStringLiteral("lblTooltip"), QString(), 20, 20, 100, 195);
    QPalette tip = lblTooltip->palette();
    tip.setColor(QPalette::Window, QApplication::palette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipText));
    lblTooltip->setPalette(tip);
    lblTooltip->setAutoFillBackground(true);
    // Hidden until g_MouseMove finds a named slip title.
    picTooltip->hide();

    ConnectHandler(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    ConnectHandler(HScroll, &QScrollBar::valueChanged, this, [this] { HScroll_Change(); });
    // With tracking off, valueChanged waits for the drag to end; sliderMoved redraws during it.
    ConnectHandler(HScroll, &QScrollBar::sliderMoved, this, [this] { Refresh(); });
    ConnectHandler(ScrollDate, &QScrollBar::valueChanged, this, [this] { ScrollDate_Change(); });
    ConnectHandler(g, &FlexGrid::DblClick, this, [this] { g_DblClick(); });
}

void Calendar::Refresh() {}

void Calendar::Setup() {
    // Includes the time of day, not only the date.
    m_startDate = QDateTime::currentDateTime();
    {
        // Placing the bar is not a move of the user's: the start date stays today.
        const QSignalBlocker quiet(ScrollDate);
        ScrollDate->setRange(0, 32767);
        // 32767 / 2.0 = 16383.5, made whole by CInt.
        ScrollDate->setValue(CInt(Variant(ScrollDate->maximum() / 2.0)));
    }
    // ScrollDate_Change compares the next value with this one to tell the direction.
    m_lastDateScroll = qint16(ScrollDate->value());
    HScroll->setMinimum(0);
    // Not blocked: a bar that was elsewhere reports the change, which redraws.
    HScroll->setValue(0);
}

QString Calendar::KxFormatSQLDate(const QDateTime& date) {
    // The pattern is in Format's own codes, where mmm is the short month name.
    return Format(Variant(date), QStringLiteral("dd-mmm-yyyy"));
}

void Calendar::Command1_Click() {
    Refresh();
}

void Calendar::HScroll_Change() {
    Refresh();
}

void Calendar::ScrollDate_Change() {
    // One day per move, whichever way and however far the bar went.
    m_startDate = m_startDate.addDays(m_lastDateScroll < ScrollDate->value() ? 1 : -1);
    Refresh();
    // Recorded after the redraw, so the next move is judged against this position.
    m_lastDateScroll = qint16(ScrollDate->value());
}

void Calendar::g_DblClick() {
    // The cell under the mouse: a double-click on a title keeps the current
    // cell where it was, and titles and day names report nothing.
    const int row = g->MouseRow();
    const int col = g->MouseCol();
    if (row < 1 || col < 1)
        return;
    // operator[] adds a 0 entry for a cell the host never set, so a change a handler makes through
    // the reference is kept and CellValue returns it later.
    qint16& value = m_cellValues[{row, col}];
    emit CalendarClick(value);
}

void Calendar::g_MouseMove(int x, int y) {
    const QPoint at(TwipsToPixels(x), TwipsToPixels(y));
    const QHeaderView* titles = g->horizontalHeader();
    int col = -1;
    // Only a point on the title row finds a column; over the data area col stays -1 and the box
    // hides.
    if (titles->isVisible() && titles->geometry().contains(at))
        col = titles->logicalIndexAt(at.x() - titles->x());
    // Column 0 is the day column, and a column with no title names no slip.
    if (col < 1 || col >= g->Cols() || g->TextMatrix(0, col).isEmpty()) {
        picTooltip->hide();
        return;
    }
    Move(lblTooltip, 20, 20);
    lblTooltip->setText(QStringLiteral("Slip name ") + g->TextMatrix(0, col));
    lblTooltip->adjustSize();
    SetWidth(picTooltip, Width(lblTooltip) + 70);
    SetHeight(picTooltip, Height(lblTooltip) + 70);
    // Placed 800 twips left of the mouse: x = 2000 puts the box at 1200. It is 70 twips wider and
    // higher than its label.
    Move(picTooltip, x - 800, y);
    picTooltip->raise();
    picTooltip->show();
}

void Calendar::HideTooltip() {
    picTooltip->hide();
}

void Calendar::UserControl_Resize() {
    const int w = Width(this);
    const int h = Height(this);
    // Each step on its own: one that would give a negative size is left out.
    TryStep([&] { Move(picKey, w - Width(picKey), h - Height(picKey)); });
    TryStep([&] { SetWidth(picBack, w); });
    TryStep([&] { SetHeight(picBack, h - Height(picKey) - 320); });
    TryStep([&] { SetWidth(g, Width(picBack)); });
    TryStep([&] { SetHeight(g, Height(picBack) - Top(g) - Height(HScroll)); });
    // Rows of 600 twips: a 4200-twip grid gives 7.
    TryStep([&] { m_visibleRows = qint16(CInt(Variant(Height(g) / 600.0))); });
    // Needs the title row and a day row; with fewer the step is skipped. Otherwise the grid is
    // trimmed to whole 592-twip rows less the title row's height, so 7 rows give 4144 twips minus
    // it.
    TryStep([&] {
        if (g->Rows() < 2)
            throw std::out_of_range("Subscript out of range");
        SetHeight(g, m_visibleRows * 592 - PixelsToTwips(g->rowHeight(0)));
    });
    // The date bar and the slip bar then follow the grid's new height and width.
    TryStep([&] { SetHeight(ScrollDate, Height(g) - Top(ScrollDate) + 550); });
    TryStep([&] { SetTop(HScroll, Top(ScrollDate) + Height(ScrollDate) - Height(HScroll) + 20); });
    TryStep([&] { SetWidth(HScroll, Width(g) - Left(HScroll)); });
}

void Calendar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Runs through RunHandler, as the event filter's calls do.
    RunHandler([this] { UserControl_Resize(); });
}

void Calendar::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    // A move over the control's own background hides the box.
    HideTooltip();
}

bool Calendar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseMove)
        return QWidget::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (widget == g || g->isAncestorOf(widget)) {
        // The point in grid pixels, whichever watched widget got it, then converted to twips for
        // g_MouseMove.
        const QPoint at = widget->mapTo(g, static_cast<QMouseEvent*>(event)->position().toPoint());
        RunHandler([&] { g_MouseMove(PixelsToTwips(at.x()), PixelsToTwips(at.y())); });
    } else {
        HideTooltip();
    }
    // Returning false lets the watched widgets still receive every event.
    return false;
}
