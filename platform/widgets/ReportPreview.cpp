/*
 * Shows a laid-out report in its own top-level window, one page at a time, or hands it to the
 * innermost PreviewScript instead. PageView asks PagedReport::Page for only the page on show and
 * keeps that layout until the page changes. ReportPreviewWindow routes its buttons, keys and zoom
 * box to GoTo and ApplyZoom, and prints or saves PDF through PrintReport and SaveReportPdf.
 * PreviewScript objects form a stack through g_script, and SetPreviewPrinterSetup installs a hook
 * that runs on the printer after the print dialog.
 */
#include "platform/widgets/ReportPreview.h"

#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The innermost live PreviewScript. Each constructor pushes itself and each destructor restores
// the one before, so scripts must end in reverse order of their creation.
PreviewScript* g_script = nullptr;
// Empty unless set through SetPreviewPrinterSetup; Print calls it only when it holds a target.
PreviewPrinterSetup g_printerSetup;

constexpr double TwipsPerInch = 1440.0;
constexpr int PageGap = 12; // pixels of grey around the page

// The page drawn on white paper at the current zoom, laid out when it is
// first drawn and kept while it is shown.
class PageView : public QWidget {
public:
    PageView(const PagedReport& report, QWidget* parent)
        : QWidget(parent)
        , m_report(report) {
        setObjectName(QStringLiteral("pageView"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    int Page() const { return m_page; }
    double Scale() const { return m_pixelsPerTwip; }

    // Only a real change of page drops the cached layout, so the next paint lays the new page out;
    // the "page" property counts from one.
    void SetPage(int page) {
        if (page != m_page)
            m_laidOut.reset();
        m_page = page;
        setProperty("page", page + 1);
        update();
    }

    // The widget is fixed to the paper plus a gap on every side, and the scroll area scrolls over
    // that size. For example, Letter's 12240 twips at 1/15 pixel per twip give 816 pixels, so the
    // widget is 840 wide.
    void SetScale(double pixelsPerTwip) {
        m_pixelsPerTwip = pixelsPerTwip;
        QSizeF size = m_report.PageSize() * pixelsPerTwip;
        setFixedSize(int(size.width()) + 2 * PageGap, int(size.height()) + 2 * PageGap);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        QRectF paper(PageGap, PageGap, m_report.PageSize().width() * m_pixelsPerTwip,
                     m_report.PageSize().height() * m_pixelsPerTwip);
        painter.fillRect(paper.translated(3, 3), Qt::black);
        painter.fillRect(paper, Qt::white);
        // With no page to show, for example a report of zero pages, the blank paper is all that is
        // drawn.
        if (m_page < 0 || m_page >= m_report.PageCount())
            return;
        if (!m_laidOut)
            m_laidOut = m_report.Page(m_page);
        painter.translate(paper.topLeft());
        PaintReportPage(painter, *m_laidOut, m_pixelsPerTwip);
    }

private:
    const PagedReport& m_report;
    std::optional<ReportPage> m_laidOut;
    int m_page = 0;
    // 1440 twips per inch at 96 pixels per inch is 1/15 pixel per twip, which is 100% on a 96 dpi
    // screen.
    double m_pixelsPerTwip = 1.0 / 15;
};

// A preview's pages, and the rows it may hold alone, come and go in many
// small pieces of memory, which the C library would keep for itself: once a
// preview is gone, what is free is given back to the system.
void GiveBackFreeMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// The preview window: the user reads the report page by page, prints it or
// saves it as PDF, and may go on working in the main window meanwhile.
class ReportPreviewWindow : public QWidget {
public:
    // Posted with a zero delay so the trim runs from the event loop, after this destructor and the
    // deletion of the child widgets have freed their memory; nothing is posted once the
    // application object is gone.
    ~ReportPreviewWindow() override {
        // After the window and all it holds are gone.
        if (QCoreApplication::instance())
            QTimer::singleShot(0, QCoreApplication::instance(), &GiveBackFreeMemory);
    }

    explicit ReportPreviewWindow(const PagedReport& report)
        : QWidget(nullptr, Qt::Window)
        , m_report(report) {
        setObjectName(QStringLiteral("ReportPreview"));
        // Closing deletes the window, and with it the window's copy of the report and the cached
        // page.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(report.Caption());

        auto* bar = new QHBoxLayout;
        m_first = AddButton(bar, QStringLiteral("cmdFirstPage"), QStringLiteral("|<"));
        m_previous = AddButton(bar, QStringLiteral("cmdPreviousPage"), QStringLiteral("<"));
        m_pageLabel = new QLabel(this);
        m_pageLabel->setObjectName(QStringLiteral("lblPage"));
        m_pageLabel->setAlignment(Qt::AlignCenter);
        m_pageLabel->setMinimumWidth(90);
        bar->addWidget(m_pageLabel);
        m_next = AddButton(bar, QStringLiteral("cmdNextPage"), QStringLiteral(">"));
        m_last = AddButton(bar, QStringLiteral("cmdLastPage"), QStringLiteral(">|"));

        m_zoom = new QComboBox(this);
        m_zoom->setObjectName(QStringLiteral("cboZoom"));
        // Each item's data is the zoom mode ApplyZoom reads: 0 fits the width, -1 fits the whole
        // page, and a positive number is a percentage.
        m_zoom->addItem(QStringLiteral("Fit Width"), 0);
        m_zoom->addItem(QStringLiteral("Whole Page"), -1);
        for (int percent : {200, 150, 100, 75, 50, 25})
            m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
        bar->addWidget(m_zoom);

        QPushButton* print =
            AddButton(bar, QStringLiteral("cmdPrint"), QStringLiteral("&Print..."));
        QPushButton* pdf =
            AddButton(bar, QStringLiteral("cmdSavePdf"), QStringLiteral("Save as P&DF..."));
        QPushButton* close = AddButton(bar, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
        bar->addStretch(1);

        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("scrPage"));
        m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_scroll->setBackgroundRole(QPalette::Dark);
        // A scroll bar that came and went with the zoom would change the
        // width the page is fitted to, and so the zoom again.
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The fitted zooms follow the room the page really has, whenever
        // the window gets its size: at first showing, from a window manager
        // later on, when resized or maximised.
        m_scroll->viewport()->installEventFilter(this);
        m_view = new PageView(m_report, m_scroll);
        m_scroll->setWidget(m_view);

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(bar);
        layout->addWidget(m_scroll, 1);

        connect(m_first, &QPushButton::clicked, this, [this] { GoTo(0); });
        connect(m_previous, &QPushButton::clicked, this, [this] { GoTo(m_view->Page() - 1); });
        connect(m_next, &QPushButton::clicked, this, [this] { GoTo(m_view->Page() + 1); });
        connect(m_last, &QPushButton::clicked, this, [this] { GoTo(m_report.PageCount() - 1); });
        connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { ApplyZoom(); });
        connect(print, &QPushButton::clicked, this, [this] { Print(); });
        connect(pdf, &QPushButton::clicked, this, [this] { SavePdf(); });
        connect(close, &QPushButton::clicked, this, &QWidget::close);

        resize(820, 900);
        // These first calls use the viewport's size from before the window is shown; the resize
        // filter applies the zoom again once the real size is known.
        GoTo(0);
        ApplyZoom();
    }

protected:
    // Resizes are only observed, never consumed, so the viewport still handles them itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
            ApplyZoom();
        return QWidget::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_PageDown:
            GoTo(m_view->Page() + 1);
            break;
        case Qt::Key_PageUp:
            GoTo(m_view->Page() - 1);
            break;
        case Qt::Key_Home:
            GoTo(0);
            break;
        case Qt::Key_End:
            GoTo(m_report.PageCount() - 1);
            break;
        case Qt::Key_Escape:
            close();
            break;
        default:
            QWidget::keyPressEvent(event);
        }
    }

private:
    QPushButton* AddButton(QHBoxLayout* bar, const QString& name, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        bar->addWidget(button);
        return button;
    }

    // The upper bound max(0, count - 1) keeps the clamp range valid with no pages: page 0 is
    // shown, the label reads "Page 1 of 0", and every navigation button is disabled. With 5 pages,
    // GoTo(7) shows the fifth page and disables Next and Last.
    void GoTo(int page) {
        const int count = m_report.PageCount();
        page = std::clamp(page, 0, std::max(0, count - 1));
        m_view->SetPage(page);
        m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(page + 1).arg(count));
        m_first->setEnabled(page > 0);
        m_previous->setEnabled(page > 0);
        m_next->setEnabled(page + 1 < count);
        m_last->setEnabled(page + 1 < count);
        // Each newly shown page starts scrolled to its top.
        m_scroll->verticalScrollBar()->setValue(0);
    }

    void ApplyZoom() {
        const int mode = m_zoom->currentData().toInt();
        const QSizeF page = m_report.PageSize();
        // The room is the viewport less the gap on both sides and a further 4 pixels.
        const QSize room = m_scroll->viewport()->size() - QSize(2 * PageGap + 4, 2 * PageGap + 4);
        double scale;
        // At 100% on a 96 dpi screen the scale is 96 / 1440 = 1/15. Fitting the width of a
        // 776-pixel room to a 12240-twip page gives about 0.063. Whole Page takes the smaller of
        // the width and height ratios, and a page of zero height falls back to fitting the width
        // so nothing is divided by zero. The max(1, ...) terms keep the scale above zero in a tiny
        // window.
        if (mode > 0)
            scale = mode / 100.0 * logicalDpiX() / TwipsPerInch;
        else if (mode == 0 || page.height() <= 0)
            scale = std::max(1, room.width()) / std::max(1.0, page.width());
        else
            scale = std::min(std::max(1, room.width()) / std::max(1.0, page.width()),
                             std::max(1, room.height()) / page.height());
        m_view->SetScale(scale);
    }

    void Print() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(m_report.Caption());
        // The dialog opens on the report's own paper, and the range 1 to PageCount comes into play
        // only when the user picks a page range, since PrintReport reads the range only then.
        printer.setPageSize(QPageSize(m_report.PageSize() / TwipsPerInch, QPageSize::Inch));
        if (m_report.PageCount() > 0)
            printer.setFromTo(1, m_report.PageCount());
        if (!ShowPrintDialog(&printer, this))
            return;
        // Run after the dialog, so the hook's settings override what the user chose there.
        if (g_printerSetup)
            g_printerSetup(printer);
        if (!PrintReport(m_report, printer))
            MsgBox(QStringLiteral("The report could not be printed."), vbExclamation);
    }

    void SavePdf() {
        QString path = GetSaveFileName(this, QStringLiteral("Save as PDF"), QString(),
                                       QStringLiteral("PDF Files (*.pdf)|*.pdf"));
        if (path.isEmpty())
            return;
        if (!SaveReportPdf(m_report, path))
            MsgBox(QStringLiteral("The file \"%1\" could not be written.").arg(path),
                   vbExclamation);
    }

    PagedReport m_report;
    QPushButton *m_first, *m_previous, *m_next, *m_last;
    QLabel* m_pageLabel;
    QComboBox* m_zoom;
    QScrollArea* m_scroll;
    PageView* m_view;
};

} // namespace

// While a script is active, the whole report is laid out through Document() and recorded, and no
// window is made, hence nullptr. Otherwise the window deletes itself when closed, so the caller
// must not keep the returned pointer past that.
QWidget* ShowReportPreview(const PagedReport& report) {
    if (g_script) {
        g_script->Record(report.Document());
        return nullptr;
    }
    auto* window = new ReportPreviewWindow(report);
    window->show();
    window->raise();
    return window;
}

PreviewScript::PreviewScript()
    : m_previous(g_script) {
    g_script = this;
}

PreviewScript::~PreviewScript() {
    g_script = m_previous;
}

// Returns the hook it replaces so the caller can put it back later.
PreviewPrinterSetup SetPreviewPrinterSetup(PreviewPrinterSetup setup) {
    PreviewPrinterSetup previous = std::move(g_printerSetup);
    g_printerSetup = std::move(setup);
    return previous;
}
