#include "EditMenu.h"

#include "app/frmMain.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/Printing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPrinter>
#include <QTimer>

namespace {

// Hands a key to whichever control has the focus once the menu has closed
// and the handler has returned, as if it had been typed there; what the key
// does is that control's business.
void SendKeys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTimer::singleShot(0, qApp, [key, modifiers] {
        QPointer<QWidget> focus = QApplication::focusWidget();
        if (focus.isNull())
            return;
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(focus, &press);
        if (focus.isNull())
            return;
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(focus, &release);
    });
}

} // namespace

void ShowPageSetupDialog(QWidget* owner) {
    // Always from the default printer, not the one chosen last time.
    const QString defaultPrinter = DefaultPrinterName();
    if (defaultPrinter.isEmpty())
        return;
    const std::optional<PageSetupResult> chosen = ShowPageSetup(owner, defaultPrinter);
    if (!chosen)
        return;
    PrinterChoice& printer = AppPrinter();
    if (InstalledPrinterNames().contains(chosen->printerName))
        printer.printerName = chosen->printerName;
    // Also when no installed printer matched: then the settings go to the
    // printer already chosen.
    printer.pageSize = chosen->pageSize;
    printer.paperSource = chosen->paperSource;
    printer.orientation = chosen->orientation;
}

void frmMain::DoPageSetup() {
    ShowPageSetupDialog(this);
}

void frmMain::DoPrint() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    ApplyPrinterChoice(AppPrinter(), printer);
    if (!ShowPrintDialog(&printer, this))
        return;
    // Whatever goes wrong while printing (no printer, say) leaves nothing
    // printed and is not reported.
    PrintPicture(printer, ClientArea->grab());
}

void mnuFilePageSetup_Click() {
    MainForm()->DoPageSetup();
}

void mnuFilePrint_Click() {
    MainForm()->DoPrint();
}

void mnuEditUndo_Click() {
    SendKeys(Qt::Key_Z, Qt::ControlModifier);
}

void mnuEditCut_Click() {
    SendKeys(Qt::Key_X, Qt::ControlModifier);
}

void mnuEditCopy_Click() {
    SendKeys(Qt::Key_C, Qt::ControlModifier);
}

void mnuEditPaste_Click() {
    SendKeys(Qt::Key_V, Qt::ControlModifier);
}

void mnuEditClear_Click() {
    SendKeys(Qt::Key_Delete, Qt::NoModifier);
}

void mnuEditSelectAll_Click() {
    SendKeys(Qt::Key_A, Qt::ControlModifier);
}
