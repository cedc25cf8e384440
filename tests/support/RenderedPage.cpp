/*
 * Helps tests check printed output. It renders an area of a report page and measures where the ink
 * lands, and predicts from font metrics where a text item's ink should be. It also reads font
 * names and word boxes back from a PDF. Areas are in twips: RenderPageArea scales them to pixels
 * and DrawnInk scales the ink box back, so DrawnInk and ExpectedInk give rectangles in the same
 * units to compare. PdfWords needs pdftotext on the search path, reports whether it was found, and
 * gives no words when it is absent or fails.
 */
#include "RenderedPage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

QImage RenderPageArea(const ReportPage& page, const QRectF& areaTwips, double pixelsPerTwip) {
    // E.g. a 2000 by 1000 twip area at 0.25 gives a 500 by 250 pixel image.
    const QSize size = (areaTwips.size() * pixelsPerTwip).toSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Shifts the area's top-left to pixel (0, 0); painting outside the image falls away.
    painter.translate(-areaTwips.topLeft() * pixelsPerTwip);
    PaintReportPage(painter, page, pixelsPerTwip);
    return image;
}

QRect InkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QRectF DrawnInk(const ReportPage& page, const QRectF& areaTwips) {
    // A quarter pixel per twip keeps images small; the ink box is then exact only to 4 twips. E.g.
    // ink starting at pixel 10 lies 40 twips past the area's left.
    constexpr double Scale = 0.25;
    const QRect ink = InkBounds(RenderPageArea(page, areaTwips, Scale));
    if (ink.isEmpty())
        return QRectF();
    return QRectF(areaTwips.left() + ink.left() / Scale, areaTwips.top() + ink.top() / Scale,
                  ink.width() / Scale, ink.height() / Scale);
}

QRectF ExpectedInk(const PageItem& item, const QString& family) {
    // Sized in twips, as the painter draws it.
    QFont font(family);
    // Points times 20 are twips, e.g. 10 pt gives a 200-unit pixel size.
    font.setPixelSize(qRound(item.font.pointSizeF() * 20));
    font.setBold(item.font.bold());
    font.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metrics(font);
    const double advance = metrics.horizontalAdvance(item.text);
    double start = item.rect.left();
    // E.g. a rect from 1000 to 3000 with a 500 advance: right-aligned starts at 2500, centred at
    // 1750.
    if (item.alignment & Qt::AlignRight)
        start = item.rect.right() - advance;
    else if (item.alignment & Qt::AlignHCenter)
        start = item.rect.center().x() - advance / 2;
    const QRectF ink = metrics.tightBoundingRect(item.text);
    // The tight box is relative to the baseline; its top is negative above it. So the ink's top is
    // the rect's top plus the ascent plus that offset.
    return QRectF(start + ink.left(), item.rect.top() + metrics.ascent() + ink.top(), ink.width(),
                  ink.height());
}

QStringList PdfFontNames(const QByteArray& pdf) {
    // The optional six capitals and "+" drop a subset tag, so one font embedded as several subsets
    // gives one name.
    static const QRegularExpression baseFont(
        QStringLiteral("/BaseFont\\s*/(?:[A-Z]{6}\\+)?([^\\s/>]+)"));
    QStringList names;
    // Latin-1 keeps each byte as one character, so binary streams in the file do not upset the
    // match.
    auto it = baseFont.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        // Names are kept in first-seen order, without duplicates.
        if (!names.contains(name))
            names << name;
    }
    return names;
}

QList<PdfWord> PdfWords(const QString& path, bool* pdftotextFound) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotextFound)
        *pdftotextFound = !program.isEmpty();
    QList<PdfWord> words;
    if (program.isEmpty())
        return words;
    QProcess process;
    process.start(program, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // Waits with no time limit. A failed run gives no words while still reporting pdftotext as
    // found.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return words;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral("<page\\b|<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" "
                       "xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    // Starts at -1 so the first page tag makes it 0.
    int page = -1;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A page tag captures no groups, so both are null only for it.
        if (m.captured(5).isNull() && m.captured(1).isNull()) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        // "&amp;" is replaced last, so "&amp;lt;" stays "&lt;" instead of becoming "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // The corners are taken as pdftotext writes them.
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append(PdfWord{page, text, QRectF(from, to)});
    }
    return words;
}
