#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPixmap;
class QWidget;

// The printer that the program's own printing goes to, the installed
// printers and the page set-up dialog. The printer stands as a set of
// choices rather than a live QPrinter: each printout makes its QPrinter
// from it, so a printer that has gone away costs nothing until then.

// The printer object: which printer and three of its settings. Unset parts
// are the printer's own (at start, the system's default printer as it is).
struct PrinterChoice {
    QString printerName; // empty: the system's default printer
    std::optional<QPageSize> pageSize;
    std::optional<QPrinter::PaperSource> paperSource;
    std::optional<QPageLayout::Orientation> orientation;
    bool operator==(const PrinterChoice& other) const = default;
};

// The one printer object of the process; it lasts until the program ends.
PrinterChoice& AppPrinter();
// Points a printer at the choice: the printer first, then its settings.
void ApplyPrinterChoice(const PrinterChoice& choice, QPrinter& printer);

// The installed printers' names in the system's order, and the default
// printer's name (empty when there is none).
QStringList InstalledPrinterNames();
QString DefaultPrinterName();

// What the page set-up dialog returns: the printer it ended on and its
// paper size, paper source and orientation.
struct PageSetupResult {
    QString printerName;
    QPageSize pageSize;
    QPrinter::PaperSource paperSource = QPrinter::Auto;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// Shows the page set-up dialog over `owner`, opened on the named printer's
// own settings; nothing when the user cancels.
std::optional<PageSetupResult> ShowPageSetup(QWidget* owner, const QString& printerName);

// Draws a picture on one page at the top-left corner of the printable area,
// at the size it has on screen (made just small enough to fit, in its own
// proportions, when it is wider or taller than that area), and ends the
// document. False when the
// printer cannot be drawn on (for example when no printer is installed).
bool PrintPicture(QPrinter& printer, const QPixmap& picture);

// Stands in for the printers while a test runs: the installed printers and
// the default one, the page set-up dialog's answers, and where printouts go.
// A page set-up without an answer left fails the test and is cancelled; the
// destructor fails the test for answers never asked for. Without PrintTo a
// printout goes to the printer as it is, which with no printer installed
// prints nothing.
class PrinterScript {
public:
    PrinterScript();
    ~PrinterScript();
    PrinterScript(const PrinterScript&) = delete;
    PrinterScript& operator=(const PrinterScript&) = delete;

    // The installed printers; the default is one of them, or empty for none.
    void SetPrinters(const QStringList& installed, const QString& defaultPrinter);
    // The next page set-up: the user's choice, or nothing to cancel.
    void AnswerPageSetup(const std::optional<PageSetupResult>& answer);
    // Printouts are written to this PDF file instead.
    void PrintTo(const QString& pdfPath) { m_pdfPath = pdfPath; }

    // The printer each page set-up dialog opened on, in order.
    const QStringList& PageSetupsOpenedOn() const { return m_openedOn; }

private:
    QStringList m_installed;
    QString m_default;
    QList<std::optional<PageSetupResult>> m_answers;
    QStringList m_openedOn;
    QString m_pdfPath;
    PrinterScript* m_previous = nullptr;

    friend QStringList InstalledPrinterNames();
    friend QString DefaultPrinterName();
    friend std::optional<PageSetupResult> ShowPageSetup(QWidget*, const QString&);
    friend bool PrintPicture(QPrinter&, const QPixmap&);
};
