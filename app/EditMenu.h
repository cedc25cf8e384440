#pragma once

class QWidget;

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

// The page set-up dialog over `owner`, opened on the system's default
// printer each time. On OK the printer object becomes the installed printer
// of the name chosen (or stays as it is when none has that name) and takes
// the paper size, paper source and orientation chosen. Cancel, or no default
// printer, leaves it as it was.
void ShowPageSetupDialog(QWidget* owner);
