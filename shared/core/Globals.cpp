#include "Globals.h"

#include "platform/core/AppInfo.h"
#include "platform/core/Database.h"

Connection& DbConnection() {
    static Connection connection;
    return connection;
}

qint32 CurrentInvoiceID = -1;
qint32 CurrentCustomerID = -1;
qint32 CurrentItemID = -1;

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
    CurrentInvoiceID = -1;
    CurrentCustomerID = -1;
    CurrentItemID = -1;
    SecondaryTaxEnable = false;
    SecondaryTaxName.clear();
    SecondaryTaxPercentage = 0;
    WizardShowWelcome = true;
    MailWizardShowWelcome = true;
    WebWizardShowWelcome = true;
}
