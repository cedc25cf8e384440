// How long two things take a user to see in a small shop (the delivered
// database as it stands): the New Invoice page opened from the main window,
// and the print dialog after Print... in a report preview, beside the
// platform's own print dialog opened bare (a printer object and the dialog,
// nothing else) in the same run. Then the New Invoice page again in a big
// shop (100,000 invoices with their history, built once and kept in the
// temporary folder as the other benches keep it). Each time runs until the
// events the step posted have been handled and, for the dialogs, until the
// dialog is shown. Prints figures only.
//
// Run from the build folder after building:
//     QT_QPA_PLATFORM=offscreen bench/bench_open [path/to/db.mdb]
// The database defaults to bin/db.mdb (the delivered one, relative to the
// build folder); it is copied, never changed.

#include "BenchSupport.h"
#include "app/frmMain.h"
#include "invoicing/NewInvoicePanel.h"
#include "platform/core/Database.h"
#include "platform/widgets/ReportPages.h"
#include "platform/widgets/ReportPreview.h"
#include "shared/core/Globals.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 5;

// Runs `open`, which shows a modal dialog, and returns the milliseconds
// until that dialog is shown; the dialog is then cancelled.
double msUntilDialog(const std::function<void()>& open) {
    QElapsedTimer timer;
    double shown = -1;
    std::function<void()> watch = [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            dialog && dialog->isVisible()) {
            shown = msSince(timer);
            dialog->reject();
            return;
        }
        QTimer::singleShot(1, watch);
    };
    QTimer::singleShot(0, watch);
    timer.start();
    open();
    return shown;
}

// The New Invoice page, as the toolbar button opens it: a new invoice each
// time.
std::vector<double> NewInvoicePages(QApplication& app, frmMain& main) {
    std::vector<double> pages;
    for (int run = 0; run < kRuns; ++run) {
        main.picNewInvoice->Invoice().LetGo();
        QElapsedTimer timer;
        timer.start();
        main.picNewInvoice->mnuReservationAdd_Click();
        app.processEvents();
        pages.push_back(msSince(timer));
    }
    return pages;
}

} // namespace

int main(int argc, char** argv) {
    BenchProgram program(argc, argv);
    if (program.path.isEmpty())
        return 1;
    QApplication& app = program.app;
    int boxes = 0;
    CountMessageBoxes(boxes);

    // The delivered file as it came, for building the big shop from it.
    const QString delivered = program.path + QStringLiteral(".delivered");
    if (!QFile::copy(program.path, delivered))
        return 1;

    std::vector<double> pages, bigPages, prints, bare;
    {
        frmMain main;
        if (!main.Load())
            return 1;
        main.show();
        app.processEvents();
        pages = NewInvoicePages(app, main);

        // Print... in a preview of a one-page report.
        ReportDocument document;
        document.caption = QStringLiteral("Bench report");
        document.pageSize = QSizeF(12240, 15840);
        document.pages.append(ReportPage());
        for (int run = 0; run < kRuns; ++run) {
            QWidget* preview = ShowReportPreview(document);
            app.processEvents();
            auto* print = preview->findChild<QPushButton*>(QStringLiteral("cmdPrint"));
            prints.push_back(msUntilDialog([print] { print->click(); }));
            preview->close();
            app.processEvents();

            bare.push_back(msUntilDialog([] {
                QPrinter printer(QPrinter::HighResolution);
                QPrintDialog dialog(&printer);
                dialog.exec();
            }));
            app.processEvents();
        }
    }

    // The same page in a big shop: the file replaced while no window has it open.
    DbConnection().Close();
    for (const char* left : {"", "-wal", "-shm"})
        QFile::remove(program.path + QString::fromLatin1(left));
    if (!QFile::copy(delivered, program.path))
        return 1;
    FillHistoryShop(program.path);
    {
        frmMain main;
        if (!main.Load())
            return 1;
        main.show();
        app.processEvents();
        bigPages = NewInvoicePages(app, main);
    }

    std::printf("small shop, median of %d runs\n", kRuns);
    std::printf("  New Invoice page opened         %8.1f ms\n", percentile(pages, 0.5));
    std::printf("  Print... until its dialog       %8.1f ms  (first %.1f ms)\n",
                percentile(prints, 0.5), prints.front());
    std::printf("  bare printer + print dialog     %8.1f ms  (first %.1f ms)\n",
                percentile(bare, 0.5), bare.front());
    std::printf("big shop (%d invoices stamped through the day), median of %d runs\n",
                kHistoryShop.invoices, kRuns);
    std::printf("  New Invoice page opened         %8.1f ms\n", percentile(bigPages, 0.5));
    // The one a user meets: the first after the main window has loaded.
    std::printf("  first New Invoice page after start %5.1f ms\n", bigPages.front());
    std::printf("  messages shown                  %8d\n", boxes);
    return 0;
}
