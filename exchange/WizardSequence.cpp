/*
 * Builds the page windows every wizard uses and runs the loop that shows them. Each page
 * constructor lays out its controls in twips. The page's buttons change the page or cancelled
 * variable through the references held in m_vars and then unload the window, which ends ShowModal
 * in RunWizard. The loop then makes the page for the new number, so a page never outlives one
 * showing. Drop-downs get their wheel filter when the page is shown, after the derived
 * constructors have added them.
 */
#include "WizardSequence.h"

#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/Twips.h"
#include "shared/MainShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

namespace {

// Page and button sizes are in twips; the button frame takes the bottom 720 twips of the 4920-high
// page.
constexpr int kPageWidth = 7440;
constexpr int kPageHeight = 4920;
constexpr int kFrameTop = 4200;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;

// The strip down the left of every page: a soft blue fall with nothing to read.
QPixmap SidePicture(int width, int height) {
    // The painter fills the whole rectangle, so none of the pixmap's uninitialised contents show.
    QPixmap picture(width, height);
    QPainter painter(&picture);
    QLinearGradient fall(0, 0, 0, height);
    fall.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    fall.setColorAt(1, QColor(0x9c, 0xc3, 0xe6));
    painter.fillRect(picture.rect(), fall);
    return picture;
}

} // namespace

WizardPageWindow::WizardPageWindow(QWidget* parent, WizardVariables vars, const QString& name,
                                   const QString& caption, const QString& message)
    : VbDialog(parent)
    , m_vars(vars) {
    setObjectName(name);
    setWindowTitle(caption);
    setFont(DesignFont());
    SetWidth(this, kPageWidth);
    SetHeight(this, kPageHeight);

    picWizard = NewLabel(this, QStringLiteral("picWizard"), QString(), 120, 120, 1800, 3960);
    // The picture is made at the label's size in pixels so it fills the 1800 by 3960 twip label
    // exactly.
    picWizard->setPixmap(SidePicture(TwipsToPixels(1800), TwipsToPixels(3960)));
    lblMessage = NewInstructions(this, QStringLiteral("lblMessage"), message, kContentLeft, 240,
                                 kContentWidth, 615);

    fraButtons = NewBox(this, QStringLiteral("fraButtons"), 0, kFrameTop, kPageWidth,
                        kPageHeight - kFrameTop);
    // Centres the buttons in the frame: (4920 - 4200 - 375) / 2 = 172 twips from its top.
    const int buttonTop = (kPageHeight - kFrameTop - kButtonHeight) / 2;
    const int right = kPageWidth - 120;
    // With right at 7320, Back starts at 3555 and Next at 4770, so the two touch, with a 120 twip
    // gap before Cancel at 6105.
    cmdBack = NewButton(fraButtons, QStringLiteral("cmdBack"), QStringLiteral("&Back"),
                        right - 3 * kButtonWidth - 120, buttonTop, kButtonWidth, kButtonHeight);
    cmdNext = NewButton(fraButtons, QStringLiteral("cmdNext"), QStringLiteral("&Next"),
                        right - 2 * kButtonWidth - 120, buttonTop, kButtonWidth, kButtonHeight);
    cmdCancel = NewButton(fraButtons, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                          right - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
    // Enter is Next on every page; Escape is left without a button on purpose.
    SetDefaultButton(cmdNext);

    ConnectHandler(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    ConnectHandler(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void WizardPageWindow::showEvent(QShowEvent* event) {
    // Done at show time rather than in the constructor because derived pages add their drop-downs
    // after the base constructor runs.
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        // Nor does the wheel take the focus to it.
        combo->setFocusPolicy(Qt::StrongFocus);
        combo->installEventFilter(this);
    }
    VbDialog::showEvent(event);
}

bool WizardPageWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox*>(watched) != nullptr) {
        // Ignored, the wheel passes to the drop-down's parent.
        event->ignore();
        // Returning true keeps the event from the drop-down itself.
        return true;
    }
    return VbDialog::eventFilter(watched, event);
}

void WizardPageWindow::ButtonsLastInTabOrder() {
    // Controls built after the frame would otherwise come after its buttons.
    fraButtons->raise();
    // The last focusable direct child other than the frame becomes the control before Back; a page
    // with none just chains the three buttons.
    QWidget* last = nullptr;
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == fraButtons || w->focusPolicy() == Qt::NoFocus)
            continue;
        last = w;
    }
    if (last != nullptr)
        setTabOrder(last, cmdBack);
    setTabOrder(cmdBack, cmdNext);
    setTabOrder(cmdNext, cmdCancel);
}

QPushButton* WizardPageWindow::AddFileNameRow(QLineEdit*& txtName, const QString& caption,
                                              const QString& buttonName) {
    // The 3600 twip box leaves a 120 twip gap before the Browse button at 3720; the button's top
    // at 255 sits at the label's lower edge.
    txtName = NewTextBox(this, QStringLiteral("txtName"), kContentLeft, kContentTop + 300, 3600);
    NewLabel(this, QStringLiteral("lblName"), caption, kContentLeft, kContentTop, 3600, 255,
             txtName);
    return NewButton(this, buttonName, QStringLiteral("&Browse"), kContentLeft + 3720,
                     kContentTop + 255, 1215, 375);
}

void WizardPageWindow::cmdBack_Click() {
    // Back skips LeavePage, so nothing typed on this page reaches the working values.
    --m_vars.page;
    Unload();
}

void WizardPageWindow::cmdNext_Click() {
    // A false LeavePage leaves the page open and the page variable as it was.
    if (!LeavePage())
        return;
    ++m_vars.page;
    Unload();
}

void WizardPageWindow::cmdCancel_Click() {
    // Cancel skips LeavePage too; the loop sees the flag after the window unloads.
    m_vars.cancelled = true;
    Unload();
}

WizardWelcomeWindow::WizardWelcomeWindow(QWidget* parent, WizardVariables vars, const QString& name,
                                         const QString& caption, const QString& heading,
                                         const QString& message)
    : WizardPageWindow(parent, vars, name, caption) {
    Label2 =
        NewLabel(this, QStringLiteral("Label2"), heading, kContentLeft, 240, kContentWidth, 495);
    Label2->setFont(TitleFont());
    Label2->setWordWrap(true);
    lblWelcomeMessage = NewInstructions(this, QStringLiteral("lblWelcomeMessage"), message,
                                        kContentLeft, 960, kContentWidth, 855);
    Label1 = NewLabel(this, QStringLiteral("Label1"), QStringLiteral("To continue, click Next."),
                      kContentLeft, 2040, kContentWidth, 255);
    chkDisplayNext = NewCheckBox(this, QStringLiteral("chkDisplayNext"),
                                 QStringLiteral("Display this welcome screen at startup."),
                                 kContentLeft, 3600, kContentWidth, 255);
    // Checked on every construction, so it shows checked even after an earlier run cleared the
    // flag.
    chkDisplayNext->setChecked(true);
    // The welcome page is page 1, so Back there would set page 0 and the loop would ask the
    // factory for that page.
    cmdBack->setVisible(false);
    cmdBack->setEnabled(false);
    ButtonsLastInTabOrder();
}

bool WizardWelcomeWindow::LeavePage() {
    // The flag is only cleared here, never set back.
    if (!chkDisplayNext->isChecked())
        Vars().showWelcome = false;
    return true;
}

WizardFinishWindow::WizardFinishWindow(QWidget* parent, WizardVariables vars, const QString& name,
                                       const QString& message)
    : WizardPageWindow(parent, vars, name, QStringLiteral("Finished"), message) {
    // Finish still runs cmdNext_Click, so LeavePage and the page step to endPage happen as for
    // Next.
    cmdNext->setText(QStringLiteral("&Finish"));
}

bool RunWizard(WizardVariables vars, const WizardPageFactory& makePage) {
    vars.cancelled = false;
    // Starts the run: the welcome flag picks page 1 or 2.
    vars.page = vars.showWelcome ? 1 : 2;
    QWidget* owner = TheMainShell() != nullptr ? TheMainShell()->Window() : nullptr;
    while (!vars.cancelled && vars.page != vars.endPage) {
        // The unique_ptr destroys each page at the end of its iteration; the copied vars still
        // refer to the caller's variables.
        const std::unique_ptr<WizardPageWindow> page = makePage(vars.page, owner, vars);
        // A null page returns false without raising the cancelled flag.
        if (!page)
            return false;
        // Closing by the close box changes neither variable, so the same page is rebuilt and shown
        // again.
        ShowModal(page.get());
    }
    // True only when the page reached endPage with no cancel.
    return !vars.cancelled;
}
