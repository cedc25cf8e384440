#pragma once

#include <QString>
#include <QtGlobal>

class Connection;

// Process-wide values shared by every window. They hold the language's
// starting values (0, False, empty) until the main window's load step gives
// them theirs; the secondary-tax values are read from the settings row there.

// The one database connection of the process, created on first use and
// opened by the main window's load step.
Connection& DbConnection();

// Copies of the secondary-tax columns of the settings row.
extern bool SecondaryTaxEnable;
extern QString SecondaryTaxName;
extern double SecondaryTaxPercentage;

// What the load step uses when the settings table has no row.
inline constexpr bool kDefaultSecondaryTaxEnable = false;
inline const char* const kDefaultSecondaryTaxName = "2nd Sales Tax";
inline constexpr double kDefaultSecondaryTaxPercentage = 10;

// Whether each wizard opens on its welcome page; set True at every start.
extern bool WizardShowWelcome;
extern bool MailWizardShowWelcome;
extern bool WebWizardShowWelcome;

// The application's help file: the application folder and "/qhelp.hlp".
// F1, the Help menu and the first-run prompt open it.
QString HelpFile();

// Puts every value above back to its starting value (the connection is left
// alone). For tests that simulate a fresh start.
void ResetGlobals();
