#include "app/Startup.h"

#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "app/frmTip.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Settings.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Modal.h"
#include "shared/modMain.h"

#include <QApplication>

namespace {

const QString kConfig = QStringLiteral("Config");
const QString kFirstRunKey = QStringLiteral("FirstRun");

// "FirstRun" as a Boolean; anything the program never writes counts as True.
bool ReadFirstRun() {
    const QString text =
        GetSetting(kSettingsAppName, kConfig, kFirstRunKey, QStringLiteral("True"));
    try {
        return CBool(Variant(text));
    } catch (const TypeMismatch&) {
        return true;
    }
}

} // namespace

bool Main() {
    auto* main = new frmMain();

    // The splash window's timers load the main window while it is up.
    {
        frmSplash splash;
        ShowModal(&splash);
    }

    // Closed before its first load tick: the window loads here instead.
    main->Load();
    if (main->LoadFailed())
        return false;
    main->show();

    if (ShowTipsAtStartup()) {
        frmTip tip(main);
        ShowModal(&tip);
    }

    // Stored before acting on it, so the prompts come at most once per user. A
    // settings store that cannot be written brings them back next time; it
    // never ends this start.
    const bool firstRun = ReadFirstRun();
    TryStep([] { SaveSetting(kSettingsAppName, kConfig, kFirstRunKey, QStringLiteral("False")); });
    if (firstRun)
        main->FirstRun();

    LoadGridColumnWidths(*main->gcust());
    LoadGridColumnWidths(*main->gInvoices());
    LoadGridColumnWidths(*main->gInventory());
    LoadGridColumnWidths(*main->gNewInvoice());
    LoadGridColumnWidths(*main->gVendors());
    LoadGridColumnWidths(*main->gItemGroups());
    return true;
}

int RunProgram() {
    int status = kStartFailedStatus;
    if (Main())
        status = QApplication::exec();
    delete MainForm();
    return status;
}
