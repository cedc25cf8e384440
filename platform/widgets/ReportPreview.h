#pragma once

#include "platform/widgets/ReportPages.h"

#include <QList>
#include <functional>

class QPrinter;
class QWidget;

// Opens a modeless preview window for the report: page navigation, zoom,
// Print (through the print dialog) and Save as PDF; each page is laid out as
// it is shown or printed. Returns the window (it deletes itself when closed),
// or nullptr while a PreviewScript records.
QWidget* ShowReportPreview(const PagedReport& report);

// RAII: while alive, ShowReportPreview records the documents, every page laid
// out, instead of showing.
class PreviewScript {
public:
    PreviewScript();
    ~PreviewScript();
    PreviewScript(const PreviewScript&) = delete;
    PreviewScript& operator=(const PreviewScript&) = delete;

    const QList<ReportDocument>& Shown() const { return m_shown; }
    void Record(const ReportDocument& document) { m_shown.append(document); }

private:
    QList<ReportDocument> m_shown;
    PreviewScript* m_previous = nullptr;
};

// Called on the printer after the print dialog was confirmed and before the
// pages go out; tests send the output to a file. Returns the previous one.
using PreviewPrinterSetup = std::function<void(QPrinter&)>;
PreviewPrinterSetup SetPreviewPrinterSetup(PreviewPrinterSetup setup);
