#pragma once

#include "platform/widgets/ControlArray.h"
#include "shared/PanelId.h"

#include <QtGlobal>

class FormEvents;
class QFrame;
class QLabel;
class QWidget;

// What the panels and dialogs need of the main window, without knowing the
// window itself: the main window implements it and registers itself when it
// is made, so the subsystems never reach up into the shell.
class MainShell {
public:
    virtual ~MainShell();

    // The window: the owner of the dialogs a panel opens.
    virtual QWidget* Window() = 0;
    // The window's focus and key rules (default button, LostFocus handlers).
    virtual FormEvents& Events() = 0;
    // Panels 0 to 6 as ShowPanel numbers them; null for any other index.
    virtual QWidget* Panel(int index) const = 0;
    QWidget* Panel(PanelId panel) const { return Panel(static_cast<int>(panel)); }
    // Brings the invoice panel's second-tax caption and amount label up to
    // date from the process-wide secondary-tax values: shown when the tax is
    // enabled, hidden otherwise, the caption the tax's name followed by ":".
    // Each of the three changes is skipped on its own when it fails.
    virtual void ShowSecondTax() = 0;
    // The window's layout pass, as after a change of its size: fits the
    // panels and their contents to the client area again.
    virtual void Form_Resize() = 0;

    // Control arrays that lie on the main window; each panel adds its own
    // elements as it builds itself.
    ControlArray<QLabel> Label1;
    ControlArray<QLabel> lblLabels;
    ControlArray<QLabel> lblPostCode;
    ControlArray<QLabel> Label6;
    ControlArray<QFrame> Shape1;
    ControlArray<QLabel> picTopIcon;
};

// The registered main window (null before one is made and after it goes).
MainShell* TheMainShell();
// Registers the main window; null removes the registration.
void RegisterMainShell(MainShell* shell);
