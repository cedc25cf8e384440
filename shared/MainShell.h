#pragma once

#include "platform/widgets/ControlArray.h"
#include "shared/PanelId.h"
#include "shared/core/SecondTax.h"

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
    // The panel; null for a value that names none.
    virtual QWidget* Panel(PanelId panel) const = 0;
    // Brings the invoice panel's second-tax caption and amount label up to
    // date with the secondary tax `tax`: shown when the tax is enabled,
    // hidden otherwise, the caption the tax's name followed by ":". Each of
    // the three changes is skipped on its own when it fails.
    virtual void ShowSecondTax(const SecondTax& tax) = 0;
    // The window's layout pass, as after a change of its size: fits the
    // panels and their contents to the client area again.
    virtual void Form_Resize() = 0;
    // Asked before the panel shown is left for another (ShowPanel): false
    // keeps it shown (the panel told the user why). A window whose panels
    // hold nothing unsaved lets every one go.
    virtual bool LeavePanel(PanelId /*shown*/) { return true; }

    // The captions and frames of the control arrays below that panels set
    // after building them, by what they are; each throws as the array does
    // when its element was never built.
    // A panel's title across its top.
    QLabel* PanelTitle(PanelId panel) const;
    // The invisible frame a list panel's contents are fitted to.
    QFrame* GuideShape(PanelId panel) const;
    // The invoice panel's captions of its total, its second tax and its post code box.
    QLabel* TotalCaption() const { return lblLabels(14); }
    QLabel* SecondTaxCaption() const { return lblLabels(26); }
    QLabel* PostCodeCaption() const { return lblPostCode(0); }
    // The quick statistics' caption of weekday `day` of this week (0 Monday .. 6 Sunday).
    QLabel* WeekdayCaption(int day) const { return lblLabels(52 + day); }

    // Control arrays that lie on the main window; each panel adds its own
    // elements, by their design numbers, as it builds itself.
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
