/*
 * Holds process-wide state: a connection built on first call and reused afterward, the wizards'
 * welcome flags, which start true, and the help path.
 */
#include "Globals.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Database.h"

Connection& DbConnection() {
    static Connection connection;
    return connection;
}

bool WizardShowWelcome = true;
bool MailWizardShowWelcome = true;
bool WebWizardShowWelcome = true;

QString HelpFile() {
    return AppPath() + QStringLiteral("/qhelp.hlp");
}

void ResetGlobals() {
    WizardShowWelcome = true;
    MailWizardShowWelcome = true;
    WebWizardShowWelcome = true;
}
