#include "HelpMenu.h"

void mnuHelpContents_Click() {}

void mnuHelpIndex_Click() {}

void mnuHelpSearch_Click() {}

void mnuHelpOnlineSupport_Click() {}

void mnuHelpSendFeedback_Click() {}

void mnuCustomReports_Click() {}

void mnuAbout_Click() {}
