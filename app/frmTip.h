#pragma once

#include "platform/widgets/VbDialog.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

// Name of the tips file in the application folder, one tip per line.
inline constexpr char kTipsFileName[] = "TipOfTheDay.txt";

// The two tip keys live in section "Options" under the program file's base
// name (AppEXEName), not under the application name of the other settings.
// "Show Tips at Startup" as a whole number, 1 when missing or not a number:
// true unless it is 0.
bool ShowTipsAtStartup();

// The lines of a tips file's text: a line ends at CR LF, a lone CR or a lone
// LF; the end of the text ends the last line, so a final line end adds no
// empty tip. Empty lines are tips of their own.
QStringList SplitTipLines(const QString& text);

// The tip-of-the-day dialog: shows the tip after the one shown last, steps
// through the tips file with Next Tip and keeps the start-up choice.
class frmTip : public VbDialog {
    Q_OBJECT
public:
    explicit frmTip(QWidget* parent = nullptr);

    // Appends the file's lines to the tip list and steps to the next tip.
    // False, and nothing changed, for an empty path or a missing file.
    bool LoadTips(const QString& path);
    // Shows the current tip; leaves the tip area alone while there is none.
    void DisplayCurrentTip();

    const QStringList& Tips() const { return m_tips; }
    int CurrentTip() const { return m_currentTip; }

    QLabel* lblTipText = nullptr;
    QCheckBox* chkLoadTipsAtStartup = nullptr;
    QPushButton* cmdNextTip = nullptr;
    QPushButton* cmdOk = nullptr;

private:
    void Form_Load();
    void DoNextTip();
    void cmdNextTip_Click();
    void chkLoadTipsAtStartup_Click();
    void cmdOk_Click();

    QStringList m_tips;
    int m_currentTip = 1; // 1-based number of the tip shown last
};

// Help > Tip of the Day: the dialog, modally.
void mnuHelpTipOfTheDay_Click();
