/*
 * The Help entries read the help file name from the main window at each click, an empty name when
 * there is none, and the web entries open addresses from the settings.
 */
#include "HelpMenu.h"

#include "WebAddresses.h"
#include "app/frmAbout.h"
#include "app/frmMain.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/Shell.h"

namespace {

// The help file as the main window's load step named it, read at each use.
QString AppHelp() {
    return MainForm() != nullptr ? MainForm()->AppHelpFile() : QString();
}

} // namespace

void mnuHelpContents_Click() {
    ShowHelp(AppHelp(), 1);
}

void mnuHelpIndex_Click() {
    ShowHelpCommand(AppHelp(), HelpCommand::Index);
}

void mnuHelpSearch_Click() {
    ShowHelpCommand(AppHelp(), HelpCommand::Search);
}

void mnuHelpOnlineSupport_Click() {
    ShellOpen(SupportSiteUrl());
}

void mnuHelpSendFeedback_Click() {
    ShellOpen(BuildMailto(FeedbackEmailAddress()));
}

void mnuCustomReports_Click() {
    ShellOpen(CustomReportsUrl());
}

void mnuAbout_Click() {
    // Owned by the main window and shown modally, the box lives on the stack and is gone once
    // ShowModal returns.
    frmAbout about(MainForm());
    ShowModal(&about);
}
