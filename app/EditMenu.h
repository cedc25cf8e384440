#pragma once

// The Edit menu (editing keys for the focused control) and the File menu's
// page setup and printing of the main window.
void mnuFilePageSetup_Click();
void mnuFilePrint_Click();
void mnuEditUndo_Click();
void mnuEditCut_Click();
void mnuEditCopy_Click();
void mnuEditPaste_Click();
void mnuEditClear_Click();
void mnuEditSelectAll_Click();
