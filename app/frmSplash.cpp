/*
 * Shows a frameless splash dialog whose picture and text colour are chosen by IsWindowsXP().
 * Showing it starts two timers: each Timer2 tick asks the main form to load, and Timer1, any
 * non-modifier key or a left click inside Frame1 asks to close. RequestUnload, m_loading and
 * m_unloadPending hold a close request that arrives during a load until Load() returns. A failed
 * load closes the splash at once, and hiding the window stops both timers.
 */
#include "frmSplash.h"

#include "app/frmMain.h"
#include "platform/core/AppInfo.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/Twips.h"
#include "shared/modDetectWindows.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QTimer>

namespace {

// Design size of the window in twips: the pictures' own size, 480 x 300 pixels.
constexpr int kWidth = 7200;
constexpr int kHeight = 4500;
// The texts stand right of the pictures' emblem.
constexpr int kTextLeft = 2610;
constexpr int kTextWidth = 4300;

QLabel* MakePicture(QWidget* parent, const char* name, const char* resource) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(QString::fromUtf8(name));
    picture->setPixmap(QPixmap(QString::fromUtf8(resource)));
    picture->setScaledContents(true);
    Move(picture, 0, 0, kWidth, kHeight);
    return picture;
}

// Labels take plain text, so a caption such as a web address is never read as markup; left, top,
// width and height are in twips, like the window's constants.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int pointSize,
                  bool bold, int left, int top, int width, int height) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The labels lie on the picture; clicks on them count as clicks on the frame.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    Move(label, left, top, width, height);
    return label;
}

bool IsModifierOnly(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

} // namespace

frmSplash::frmSplash(QWidget* parent)
    : VbDialog(parent) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QString::fromUtf8(kProductName));
    setFocusPolicy(Qt::StrongFocus);
    SetWidth(this, kWidth);
    SetHeight(this, kHeight);

    Picture5 = MakePicture(this, "Picture5", ":/artwork/splash_xp.png");
    Picture2 = MakePicture(this, "Picture2", ":/artwork/splash_classic.png");

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Plain);
    // Inset 90 twips on each side, so the frame is 7020 by 4320 twips and the pictures' edges show
    // around it.
    Move(Frame1, 90, 90, kWidth - 180, kHeight - 180);

    // The labels are children of Frame1, so their positions count from the frame's corner: Label2
    // at kHeight - 780 = 3720 ends 300 twips lower at 4020, inside the frame's 4320.
    lblCompanyProduct = MakeLabel(Frame1, "lblCompanyProduct", QStringLiteral("Velmora"), 18, true,
                                  kTextLeft, 960, kTextWidth, 480);
    lblProductName = MakeLabel(Frame1, "lblProductName", QStringLiteral("Inventory"), 32, true,
                               kTextLeft, 1410, kTextWidth, 900);
    lblPlatform = MakeLabel(Frame1, "lblPlatform", QStringLiteral("98/2000/XP"), 14, true,
                            kTextLeft, 2400, kTextWidth, 390);
    Label1 = MakeLabel(Frame1, "Label1", QStringLiteral("v1.12"), 12, true, kTextLeft, 2820,
                       kTextWidth, 330);
    Label2 = MakeLabel(Frame1, "Label2", ProductSiteUrl(), 9, false, kTextLeft, kHeight - 780,
                       kTextWidth, 300);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1500);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(200);
    ConnectHandler(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    ConnectHandler(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });

    // Installed after the base's key handling, so every key reaches us first.
    installEventFilter(this);
    // Frame1 gets the filter too, for its mouse releases; clicks on the labels reach it because
    // the labels let mouse events through to the widget beneath, their parent.
    Frame1->installEventFilter(this);

    // Called last because Form_Load sets the palette of every label and of the frame, and the
    // visibility of both pictures, so all of them must exist by then.
    Form_Load();
}

void frmSplash::Form_Load() {
    const bool xp = IsWindowsXP();
    Picture5->setVisible(xp);
    Picture2->setVisible(!xp);
    // Light lettering on the dark XP picture, dark on the classic silver.
    const QColor text = xp ? QColor(Qt::white) : QColor(Qt::black);
    for (QLabel* label : {lblCompanyProduct, lblProductName, lblPlatform, Label1, Label2}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, text);
        label->setPalette(palette);
    }
    QPalette framePalette = Frame1->palette();
    framePalette.setColor(QPalette::WindowText, text);
    Frame1->setPalette(framePalette);
}

void frmSplash::showEvent(QShowEvent* event) {
    VbDialog::showEvent(event);
    // The timers count from the moment the window appears.
    if (!m_started) {
        m_started = true;
        Timer1->start();
        Timer2->start();
    }
}

void frmSplash::hideEvent(QHideEvent* event) {
    // An unloaded splash window has no timers left to tick.
    Timer1->stop();
    Timer2->stop();
    VbDialog::hideEvent(event);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::KeyPress) {
        // A modifier key alone is passed on unhandled, so pressing Shift or Ctrl does not close
        // the splash; any other key closes it and is consumed.
        if (IsModifierOnly(static_cast<QKeyEvent*>(event)->key()))
            return false;
        RunHandler([this] { Form_KeyPress(); });
        return true;
    }
    // Every mouse release on the frame is consumed, but only a left-button release still inside
    // the frame's rectangle counts as a click, so dragging off the frame before releasing does not
    // close.
    if (watched == Frame1 && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            Frame1->rect().contains(mouse->position().toPoint()))
            RunHandler([this] { Frame1_Click(); });
        return true;
    }
    return VbDialog::eventFilter(watched, event);
}

void frmSplash::Form_KeyPress() {
    RequestUnload();
}

void frmSplash::Frame1_Click() {
    RequestUnload();
}

void frmSplash::Timer1_Timer() {
    RequestUnload();
}

void frmSplash::Timer2_Timer() {
    frmMain* main = MainForm();
    // m_loading turns away a tick that arrives while Load() is still running, and without a main
    // form there is nothing to load yet.
    if (!main || m_loading)
        return;
    // Loading a loaded window does nothing, so later ticks are harmless.
    m_loading = true;
    bool loaded = false;
    try {
        loaded = main->Load();
    } catch (...) {
        m_loading = false;
        throw;
    }
    m_loading = false;
    // A failed load ends the program: the splash goes at once.
    if (!loaded || m_unloadPending)
        Unload();
}

void frmSplash::RequestUnload() {
    if (m_loading)
        m_unloadPending = true;
    else
        Unload();
}
