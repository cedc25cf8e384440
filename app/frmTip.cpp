/*
 * Implements the tip-of-the-day dialog and its settings helpers. The constructor lays out the
 * controls in twips and then runs Form_Load, which ticks the check box, reads the number of the
 * tip shown last and loads the tips file. LoadTips fills m_tips through SplitTipLines and calls
 * DoNextTip, which advances the number with wrap-around, stores it and shows that tip. Next Tip
 * repeats that step, the check box stores 1 or 0, and OK unloads the dialog.
 */
#include "frmTip.h"

#include "app/frmMain.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Settings.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/Twips.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <limits>

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kShowTipsKey = QStringLiteral("Show Tips at Startup");
const QString kCurrentTipKey = QStringLiteral("Current Tip");

// A whole number stored under the program's own name, or `fallback` when the
// key is missing or holds no number that fits.
qint64 ReadWholeNumber(const QString& key, qint64 fallback) {
    // The fallback is also the default text passed to GetSetting, so a missing key comes back as
    // that number. Text that IsNumeric rejects, a number outside the 32-bit range such as
    // 3000000000, or a TypeMismatch from CLng all give the fallback.
    const QString text = GetSetting(AppEXEName(), kOptions, key, QString::number(fallback));
    if (!IsNumeric(Variant(text)))
        return fallback;
    try {
        const qint64 value = CLng(Variant(text));
        if (value < std::numeric_limits<qint32>::min() ||
            value > std::numeric_limits<qint32>::max())
            return fallback;
        return value;
    } catch (const TypeMismatch&) {
        return fallback;
    }
}

// Shown in the tip area in place of a tip when the tips file cannot be loaded; the doubled CR LF
// leaves an empty line between its two sentences.
QString MissingFileText() {
    const QString name = QString::fromUtf8(kTipsFileName);
    return QStringLiteral("That the ") + name + QStringLiteral(" file was not found? ") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("Create a text file named ") + name +
           QStringLiteral(" using NotePad with 1 tip per line. ") +
           QStringLiteral("Then place it in the same directory as the application. ");
}

// The small bulb in the strip beside the tip.
QPixmap BulbPicture() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 96, 0), 1.5));
    painter.setBrush(QColor(255, 236, 110));
    painter.drawEllipse(QRectF(7, 2, 18, 18));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 150, 150));
    painter.drawRect(QRectF(11, 20, 10, 7));
    painter.setPen(QPen(QColor(90, 90, 90), 1));
    painter.drawLine(QPointF(11, 22.5), QPointF(21, 22.5));
    painter.drawLine(QPointF(11, 25), QPointF(21, 25));
    painter.setBrush(QColor(90, 90, 90));
    painter.drawEllipse(QRectF(13.5, 27, 5, 3));
    return picture;
}

} // namespace

bool ShowTipsAtStartup() {
    // Any stored number but 0 counts as on, so 2 or -1 also show tips; a missing or unreadable key
    // reads as 1.
    return ReadWholeNumber(kShowTipsKey, 1) != 0;
}

QStringList SplitTipLines(const QString& text) {
    QStringList lines;
    QString line;
    bool open = false; // characters (or nothing yet) after the last line end
    // Traced: a, CR LF, b, LF, LF, c gives a, b, an empty tip and c; "a" followed by LF gives only
    // a; an empty text gives no lines; a lone LF gives one empty line.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << line;
            line.clear();
            open = false;
            // A CR directly followed by LF is one line end: the LF is skipped so that it does not
            // close a second, empty line.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open)
        lines << line;
    return lines;
}

frmTip::frmTip(QWidget* parent)
    : VbDialog(parent) {
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    QFont dialogFont(QStringLiteral("MS Sans Serif"));
    dialogFont.setPointSizeF(8.25);
    setFont(dialogFont);
    SetWidth(this, 5370);
    SetHeight(this, 3435);

    // Created in tab order: OK, Next Tip, the check box.
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    Move(cmdOk, 3990, 3000, 1215, 375);
    cmdNextTip = new QPushButton(QStringLiteral("&Next Tip"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    Move(cmdNextTip, 2550, 3000, 1215, 375);
    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    Move(chkLoadTipsAtStartup, 150, 3030, 2055, 315);
    setTabOrder(cmdOk, cmdNextTip);
    setTabOrder(cmdNextTip, chkLoadTipsAtStartup);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("fraTip"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    Move(panel, 150, 150, 5055, 2805);

    auto* strip = new QLabel(panel);
    strip->setObjectName(QStringLiteral("picStrip"));
    strip->setAutoFillBackground(true);
    QPalette grey = strip->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    strip->setPalette(grey);
    strip->setPixmap(BulbPicture());
    strip->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    strip->setContentsMargins(0, 12, 0, 0);
    Move(strip, 30, 30, 720, 2745);

    auto* heading = new QLabel(QStringLiteral("Did you know..."), panel);
    heading->setObjectName(QStringLiteral("lblTipHeading"));
    QFont headingFont(QStringLiteral("Times New Roman"));
    headingFont.setPointSizeF(14.25);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    Move(heading, 900, 180, 3975, 420);

    auto* rule = new QFrame(panel);
    rule->setObjectName(QStringLiteral("linTipRule"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    Move(rule, 750, 660, 4275, 30);

    lblTipText = new QLabel(panel);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setTextFormat(Qt::PlainText);
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTipText->setAutoFillBackground(true);
    lblTipText->setPalette(white);
    Move(lblTipText, 900, 780, 3975, 1815);

    // OK is registered as both the default and the cancel button; no other button closes the
    // dialog.
    SetDefaultButton(cmdOk);
    SetCancelButton(cmdOk);
    cmdOk->setFocus();

    ConnectHandler(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ConnectHandler(cmdNextTip, &QPushButton::clicked, this, [this] { cmdNextTip_Click(); });
    // clicked, not toggled: setting the box on opening must not store anything.
    ConnectHandler(chkLoadTipsAtStartup, &QCheckBox::clicked, this,
                   [this] { chkLoadTipsAtStartup_Click(); });

    Form_Load();
}

void frmTip::Form_Load() {
    chkLoadTipsAtStartup->setChecked(ShowTipsAtStartup());

    // The tip shown last; a number below 0 could name no tip at all.
    const qint64 stored = ReadWholeNumber(kCurrentTipKey, 1);
    // A stored 0 is kept and any negative becomes 1, and the next step starts from it: 0 shows tip
    // 1, -5 shows tip 2, and a stored 3 in a five-tip file shows tip 4.
    m_currentTip = stored < 0 ? 1 : static_cast<int>(stored);

    // The list is cleared first because LoadTips appends. When the file is missing, the number
    // stays as read, nothing is stored and the missing-file text is shown.
    m_tips.clear();
    if (!LoadTips(AppPath() + u'/' + QString::fromUtf8(kTipsFileName)))
        lblTipText->setText(MissingFileText());
}

bool frmTip::LoadTips(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Decoded with the system's local 8-bit encoding. An empty file adds no tips; DoNextTip then
    // stores 1, and DisplayCurrentTip leaves the label empty.
    m_tips << SplitTipLines(QString::fromLocal8Bit(file.readAll()));
    file.close();
    DoNextTip();
    return true;
}

void frmTip::DoNextTip() {
    // Counted in 64 bits so the step past the largest number still wraps.
    qint64 next = qint64(m_currentTip) + 1;
    // With five tips a current 5 gives 6, past the end, so it wraps to 1; with no tips every step
    // gives 1.
    if (next > m_tips.size())
        next = 1;
    m_currentTip = static_cast<int>(next);
    // The tips are a courtesy: a settings store that cannot be written only
    // means the same tip comes again next time.
    TryStep([&] {
        SaveSetting(AppEXEName(), kOptions, kCurrentTipKey, QString::number(m_currentTip));
    });
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip() {
    // m_currentTip is 1-based, so tip 1 is m_tips.at(0); any number outside 1 to the tip count
    // leaves the label as it is.
    if (m_tips.isEmpty() || m_currentTip < 1 || m_currentTip > m_tips.size())
        return;
    lblTipText->setText(m_tips.at(m_currentTip - 1));
}

void frmTip::cmdNextTip_Click() {
    DoNextTip();
}

void frmTip::chkLoadTipsAtStartup_Click() {
    TryStep([&] {
        // Stored as 1 or 0, which ShowTipsAtStartup reads back as on or off.
        SaveSetting(AppEXEName(), kOptions, kShowTipsKey,
                    chkLoadTipsAtStartup->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void frmTip::cmdOk_Click() {
    Unload();
}

void mnuHelpTipOfTheDay_Click() {
    // The dialog lives on this function's stack, parented to the main form, and is destroyed when
    // the function returns after ShowModal.
    frmTip tip(MainForm());
    ShowModal(&tip);
}
