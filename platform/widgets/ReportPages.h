#pragma once

#include "platform/widgets/Report.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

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

// Letter (12240 x 15840 twips) when no printer is installed, else the default
// printer's paper.
QSizeF DefaultPageSizeTwips();

// The fields the layout's text boxes read from the rows it is laid out over.
ReportFieldsRead FieldsReadBy(const ReportLayout& layout);
// Lays the report out on pages. An empty size means DefaultPageSizeTwips().
ReportDocument LayoutReport(const ReportLayout& layout, const ReportData& data,
                            QSizeF pageSizeTwips = QSizeF());
// Draws one page; the painter's origin is the page's top-left corner.
void PaintReportPage(QPainter& painter, const ReportPage& page, double pixelsPerTwip);
bool SaveReportPdf(const ReportDocument& document, const QString& path);
bool PrintReport(const ReportDocument& document, QPrinter& printer);
