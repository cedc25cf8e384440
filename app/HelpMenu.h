#pragma once

// The Help menu (help file, support site, feedback, about box) and the
// Reports menu's web page on custom reports.
void mnuHelpContents_Click();
void mnuHelpIndex_Click();
void mnuHelpSearch_Click();
void mnuHelpOnlineSupport_Click();
void mnuHelpSendFeedback_Click();
void mnuCustomReports_Click();
void mnuAbout_Click();
