/*
 * Builds the About box in its constructor from labels, two pictures, a line and two buttons placed
 * in twips, then lets Form_Load choose which of the two same-placed pictures shows. The icon and
 * the address label both open the address the label shows. The System Info button looks for a
 * known system information program and says so when none starts. OK closes the box through Unload.
 */
#include "frmAbout.h"

#include "WebAddresses.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Shell.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbLine.h"
#include "shared/modDetectWindows.h"

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

// The designed client size, in the same twips as every control's position; the separator line
// spans the full width.
constexpr int kClientWidth = 6420;
constexpr int kClientHeight = 5670;

QLabel* TitleLabel(QWidget* parent, const char* name, const char* caption, double points, int left,
                   int top, int width, int height) {
    // Bold Arial at the given point size, such as 15.75 for the product name, replacing the
    // dialog's own font on this label.
    QLabel* label = NewLabel(parent, QString::fromLatin1(name), QString::fromUtf8(caption), left,
                             top, width, height);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A picture of the program's artwork, fitted into its box without distortion.
// The artwork is painted larger than the box, so it is only ever scaled down,
// to the box's pixels on the screen's density, and stays sharp.
QLabel* Picture(QWidget* parent, const char* name, const char* resource, int left, int top,
                int width, int height) {
    QLabel* picture =
        NewLabel(parent, QString::fromLatin1(name), QString(), left, top, width, height);
    picture->setAlignment(Qt::AlignCenter);
    // The pixmap is scaled to the box's device pixels and then marked with the same ratio, so it
    // fills the box's logical size: at a density of 2 a box 95 pixels wide gets a 190-pixel pixmap
    // shown 95 pixels wide.
    const qreal density = parent->devicePixelRatioF();
    QPixmap fitted = QPixmap(QString::fromLatin1(resource))
                         .scaled(QSize(TwipsToPixels(width), TwipsToPixels(height)) * density,
                                 Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(density);
    picture->setPixmap(fitted);
    return picture;
}

} // namespace

frmAbout::frmAbout(QWidget* parent)
    : VbDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setFont(DesignFont());
    SetWidth(this, kClientWidth);
    SetHeight(this, kClientHeight);

    // Built in tab order: the two buttons take the focus, OK first.
    cmdOk = NewButton(this, QStringLiteral("cmdOk"), QStringLiteral("OK"), 4905, 4575, 1260, 345);
    cmdSysInfo = NewButton(this, QStringLiteral("cmdSysInfo"), QStringLiteral("&System Info..."),
                           4920, 5025, 1245, 345);

    lblCompanyProduct =
        TitleLabel(this, "lblCompanyProduct", "Velmora", 11.25, 2520, 210, 1455, 285);
    lblProductName = TitleLabel(this, "lblProductName", "Inventory", 15.75, 2520, 480, 1455, 375);
    Label1 = NewLabel(this, QStringLiteral("Label1"), QStringLiteral("v1.12"), 3990, 600, 885, 255);
    // Both looks share one box; Form_Load shows exactly one of them.
    Picture5 = Picture(this, "Picture5", ":/artwork/about_xp.png", 2760, 810, 1425, 1620);
    Picture2 = Picture(this, "Picture2", ":/artwork/about_classic.png", 2760, 810, 1425, 1620);
    lblDescription =
        NewLabel(this, QStringLiteral("lblDescription"),
                 QStringLiteral("The fully flexible and easy to use inventory management system."),
                 60, 2430, 6285, 270);
    lblDescription->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Line1 = NewLine(this, QStringLiteral("Line1"), 0, 3870, kClientWidth, 3870);

    Picture4 = Picture(this, "Picture4", ":/artwork/app_icon_256.png", 480, 4110, 855, 1050);
    MakeLink(Picture4, Picture4->palette().color(QPalette::WindowText), false,
             [this] { OpenMakerSite(); });
    // The icon keeps the link's click but goes back to the cursor its parent gives it.
    Picture4->unsetCursor();
    // The label shows exactly the address a click opens.
    Label2 = NewLabel(this, QStringLiteral("Label2"), MakerSiteUrl(), 0, 5250, 1935, 255);
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    MakeLink(Label2, Label2->palette().color(QPalette::WindowText), false,
             [this] { OpenMakerSite(); });

    SetDefaultButton(cmdOk);
    SetCancelButton(cmdOk);
    cmdOk->setFocus();

    ConnectHandler(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ConnectHandler(cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(); });

    // Runs last because it shows and hides Picture5 and Picture2, which must exist by then.
    Form_Load();
}

void frmAbout::Form_Load() {
    const bool xp = IsWindowsXP();
    Picture5->setVisible(xp);
    Picture2->setVisible(!xp);
}

void frmAbout::cmdOk_Click() {
    Unload();
}

void frmAbout::OpenMakerSite() {
    // Opens the label's text rather than reading the setting again, so a setting changed while the
    // box is open cannot change what a click opens.
    ShellOpen(Label2->text());
}

void frmAbout::StartSysInfo() {
    const QString program = FindSystemInfoTool();
    // An empty path means no known program was found; that case and a failed start give the same
    // message.
    if (program.isEmpty() || !StartProgram(program))
        MsgBox(QString::fromLatin1(kSysInfoUnavailable), vbOKOnly);
}
