#pragma once

#include "platform/widgets/Report.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

class QPainter;
class QPrinter;

// The page model that one painter draws on screen, printer and PDF.
struct PageItem {
    enum Kind { Text, Image, Line, Rect } kind = Text;
    QRectF rect; // twips on the page; a Line runs from topLeft to bottomRight
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    QImage image;
    QString control;   // control name
    QString section;   // name of the section it came from
    bool wrap = false; // text wraps within rect (canGrow text)
    bool clip = true;  // text kept inside its box (labels may run over it)
    int penWidth = 0;  // lines and rectangles, twips
};

struct ReportPage {
    QList<PageItem> items;
    // The items drawn for a control, in page order (names in any letter case).
    QList<PageItem> Find(const QString& controlName) const;
    // The texts of a control's items on this page.
    QStringList Texts(const QString& controlName) const;
};

struct ReportDocument {
    QString caption;
    QSizeF pageSize; // twips
    QList<ReportPage> pages;
    // The texts of a control's items over all pages, in order.
    QStringList Texts(const QString& controlName) const;
};

// A report's pages, each laid out when it is asked for: where each page
// starts is found once, by a pass over the rows that measures the sections'
// heights without making their items, so a report of many rows holds its
// rows and one page's items at a time. The same pages, breaks and items as
// the whole report laid out at once (LayoutReport). Copies share one state;
// the rows are shared with whoever read them, never copied.
class PagedReport {
public:
    // The pages of a report already laid out.
    PagedReport(const ReportDocument& document);
    // An empty size means DefaultPageSizeTwips().
    PagedReport(const ReportLayout& layout, const ReportData& data,
                QSizeF pageSizeTwips = QSizeF());

    const QString& Caption() const;
    QSizeF PageSize() const; // twips
    int PageCount() const;
    // Laid out now; an empty page for an index out of range.
    ReportPage Page(int index) const;
    // Every page laid out.
    ReportDocument Document() const;

private:
    struct State;
    std::shared_ptr<const State> m_state;
};

// Letter (12240 x 15840 twips) when no printer is installed, else the default
// printer's paper.
QSizeF DefaultPageSizeTwips();

// The fields the layout's text boxes read from the rows it is laid out over.
ReportFieldsRead FieldsReadBy(const ReportLayout& layout);
// Lays the whole report out on pages. An empty size means DefaultPageSizeTwips().
ReportDocument LayoutReport(const ReportLayout& layout, const ReportData& data,
                            QSizeF pageSizeTwips = QSizeF());
// Draws one page; the painter's origin is the page's top-left corner.
void PaintReportPage(QPainter& painter, const ReportPage& page, double pixelsPerTwip);
// Both lay each page out as it goes.
bool SaveReportPdf(const PagedReport& report, const QString& path);
bool PrintReport(const PagedReport& report, QPrinter& printer);
