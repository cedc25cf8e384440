// The first-run prompts: offered once per user, on the very first start.

#include "app/frmMain.h"
#include "exchange/ExchangeMenus.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Shell.h"
#include "shared/core/Globals.h"

namespace {
// Topic of the getting-started tutorial in the help file.
constexpr int kGettingStartedTopic = 3;
} // namespace

void frmMain::FirstRun() {
    const int answer = MsgBox(
        QStringLiteral("We've noticed that this is the first time you have launched Velmora "
                       "Inventory. You may find it useful to follow the getting started tutorial. "
                       "Would you like to view it now?"),
        vbYesNoCancel + vbQuestion);
    if (answer == vbYes) {
        // A missing help file is reported by the help viewer; the wizard follows regardless.
        ShowHelp(HelpFile(), kGettingStartedTopic);
        mnuConfigureWizard_Click();
        return;
    }
    if (MsgBox(QStringLiteral("Would you like to run the 'Configuration Wizard' now?"),
               vbYesNoCancel + vbQuestion) == vbYes)
        mnuConfigureWizard_Click();
}
