#include "Globals.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Database.h"

Connection& DbConnection() {
    static Connection connection;
    return connection;
}

// A Null column read at start-up leaves these as they are, so they start at
// the language defaults rather than at the no-row defaults.
bool SecondaryTaxEnable = false;
QString SecondaryTaxName;
double SecondaryTaxPercentage = 0;

bool WizardShowWelcome = true;
bool MailWizardShowWelcome = true;
bool WebWizardShowWelcome = true;

QString HelpFile() {
    return AppPath() + QStringLiteral("/qhelp.hlp");
}

void ResetGlobals() {
    SecondaryTaxEnable = false;
    SecondaryTaxName.clear();
    SecondaryTaxPercentage = 0;
    WizardShowWelcome = true;
    MailWizardShowWelcome = true;
    WebWizardShowWelcome = true;
}
