#include "platform/widgets/Printing.h"

#include "platform/widgets/Modal.h"
#include "platform/widgets/MsgBox.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPixmap>
#include <QPrinterInfo>

namespace {
PrinterScript* g_script = nullptr;
} // namespace

PrinterChoice& AppPrinter() {
    static PrinterChoice printer;
    return printer;
}

void ApplyPrinterChoice(const PrinterChoice& choice, QPrinter& printer) {
    // A new printer brings its own settings; the chosen ones go over them.
    if (!choice.printerName.isEmpty())
        printer.setPrinterName(choice.printerName);
    if (choice.pageSize)
        printer.setPageSize(*choice.pageSize);
    if (choice.paperSource)
        printer.setPaperSource(*choice.paperSource);
    if (choice.orientation)
        printer.setPageOrientation(*choice.orientation);
}

QStringList InstalledPrinterNames() {
    if (g_script)
        return g_script->m_installed;
    return QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinterName() {
    if (g_script)
        return g_script->m_default;
    return QPrinterInfo::defaultPrinterName();
}

std::optional<PageSetupResult> ShowPageSetup(QWidget* owner, const QString& printerName) {
    if (g_script) {
        g_script->m_openedOn << printerName;
        if (g_script->m_answers.isEmpty()) {
            ReportScriptFailure(
                QStringLiteral("Unexpected page set-up dialog on \"%1\"").arg(printerName));
            return std::nullopt;
        }
        return g_script->m_answers.takeFirst();
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    QPageSetupDialog dialog(&printer, owner);
    if (ShowModal(&dialog) != QDialog::Accepted)
        return std::nullopt;
    const QPageLayout layout = printer.pageLayout();
    return PageSetupResult{printer.printerName(), layout.pageSize(), printer.paperSource(),
                           layout.orientation()};
}

bool PrintPicture(QPrinter& printer, const QPixmap& picture) {
    if (g_script && !g_script->m_pdfPath.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(g_script->m_pdfPath);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // A picture of a window is mostly text and lines, which lossy
    // compression would smear.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    // The painter's origin is the printable area's top-left corner. The
    // picture keeps the size it has on screen, unless that is wider or taller
    // than the printable area: then it is made just small enough to fit it
    // whole, in its own proportions.
    const QSizeF onScreen = picture.deviceIndependentSize();
    QSizeF onPaper = onScreen * (printer.resolution() / double(picture.logicalDpiX()));
    const QSizeF printable(printer.width(), printer.height());
    if (onPaper.width() > printable.width() || onPaper.height() > printable.height())
        onPaper.scale(printable, Qt::KeepAspectRatio);
    painter.drawPixmap(QRectF(QPointF(0, 0), onPaper), picture, QRectF(picture.rect()));
    return painter.end();
}

PrinterScript::PrinterScript()
    : m_previous(g_script) {
    g_script = this;
}

PrinterScript::~PrinterScript() {
    g_script = m_previous;
    if (!m_answers.isEmpty())
        ReportScriptFailure(
            QStringLiteral("Page set-up answers never asked for: %1").arg(m_answers.size()));
}

void PrinterScript::SetPrinters(const QStringList& installed, const QString& defaultPrinter) {
    m_installed = installed;
    m_default = defaultPrinter;
}

void PrinterScript::AnswerPageSetup(const std::optional<PageSetupResult>& answer) {
    m_answers.append(answer);
}
