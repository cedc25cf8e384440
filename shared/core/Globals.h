#pragma once

#include <QString>
#include <QtGlobal>

class Connection;

// Process-wide values shared by every window.

// The one database connection of the process, created on first use and
// opened by the main window's load step.
Connection& DbConnection();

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
