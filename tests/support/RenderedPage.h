#pragma once

#include "platform/widgets/ReportPages.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

// What a report page looks like once really drawn, for tests that must see
// the ink rather than the page model.

// The part of the page inside `areaTwips`, drawn on white by the painter the
// preview, the printer and the PDF share, at `pixelsPerTwip`.
QImage RenderPageArea(const ReportPage& page, const QRectF& areaTwips, double pixelsPerTwip);

// The dark pixels' bounding box, or an empty rect when there are none.
QRect InkBounds(const QImage& image);

// Where ink falls inside `areaTwips` once the page is drawn at a quarter of a
// pixel per twip, in page twips; empty when nothing is drawn there.
QRectF DrawnInk(const ReportPage& page, const QRectF& areaTwips);
// How far DrawnInk may stray from the true edges: three of its pixels.
inline constexpr double kInkSlackTwips = 12;

// Where the ink of a text item lies on the page (twips) when it is drawn whole
// in `family` at the item's size and weight, aligned in its box as the item says.
QRectF ExpectedInk(const PageItem& item, const QString& family);

// The fonts a PDF embeds, by their PostScript names without the subset tag
// ("LiberationSans-Bold"), each once.
QStringList PdfFontNames(const QByteArray& pdf);

// A word of a PDF's text as poppler's pdftotext reads it, where its glyphs lie
// on the page (points).
struct PdfWord {
    int page = 0; // from 0
    QString text;
    QRectF box;
};

// The words of every page of the PDF at `path` (pdftotext -bbox); none when
// pdftotext fails. `pdftotextFound` says whether the program is there.
QList<PdfWord> PdfWords(const QString& path, bool* pdftotextFound = nullptr);
