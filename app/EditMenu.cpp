#include "EditMenu.h"

void mnuFilePageSetup_Click() {}

void mnuFilePrint_Click() {}

void mnuEditUndo_Click() {}

void mnuEditCut_Click() {}

void mnuEditCopy_Click() {}

void mnuEditPaste_Click() {}

void mnuEditClear_Click() {}

void mnuEditSelectAll_Click() {}
