#include "platform/widgets/ReportPages.h"

#include "platform/core/VbConv.h"
#include "platform/widgets/ReportTextRoom.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <exception>

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double TwipsPerPoint = 20.0;
const QSizeF LetterTwips(12240, 15840);

// A font sized in twips: painted under a painter scaled to twips and measured
// with QFontMetricsF, it gives the same lengths on every device.
QFont TwipsFont(const QFont& font) {
    QFont twips(font);
    double points = font.pointSizeF();
    if (points <= 0)
        points = font.pixelSize() * 0.75; // a pixel size set at 96 dpi
    twips.setPixelSize(std::max(1, qRound(points * TwipsPerPoint)));
    twips.setHintingPreference(QFont::PreferNoHinting);
    // A font resolved from the report font may carry no mark of what it sets;
    // the painter would then take its own default face in place of the
    // family. Every property is meant as it stands.
    twips.setResolveMask(QFont::AllPropertiesResolved);
    return twips;
}

int TextFlags(const PageItem& item) {
    int flags = int(item.alignment & Qt::AlignHorizontal_Mask);
    if (flags == 0)
        flags = Qt::AlignLeft;
    flags |= Qt::AlignTop;
    // Without this the painter cuts text that runs over its box.
    if (!item.clip)
        flags |= Qt::TextDontClip;
    if (item.wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// The height the text needs when wrapped to the item's width.
double WrappedHeight(const PageItem& item) {
    QFontMetricsF metrics(TwipsFont(item.font));
    QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, item.rect.width(), 1e7), TextFlags(item), item.text);
    return bounds.height();
}

QFont EffectiveFont(const ReportControl& control, const QFont& reportFont) {
    return control.ownFont ? control.font : control.font.resolve(reportFont);
}

// The rows a section instance reads: parent (or the flat row) and child line.
struct Rows {
    const ReportRow* parent = nullptr;
    const ReportRow* child = nullptr;
};

// A text box's text: its field through Format(), or as it comes (CStr) when
// it has no format. A value that cannot be shown prints nothing.
QString TextBoxText(const ReportControl& control, const Variant& value) {
    if (value.isNull() && control.format.isEmpty())
        return QString();
    try {
        return control.format.isEmpty() ? CStr(value) : Format(value, control.format);
    } catch (const std::exception&) {
    }
    try {
        return value.isNull() ? QString() : CStr(value);
    } catch (const std::exception&) {
        return QString();
    }
}

// Whether a text box of a shaped report reads the parent row: bound to no
// command or to the report's own; any other names the child rows.
bool ReadsOwnRows(const ReportLayout& layout, const ReportControl& control) {
    return control.dataMember.isEmpty() ||
           control.dataMember.compare(layout.dataMember, Qt::CaseInsensitive) == 0;
}

Variant BoundValue(const ReportLayout& layout, const ReportControl& control, const Rows& rows,
                   bool hierarchical) {
    const ReportRow* row = rows.parent;
    if (hierarchical)
        row = ReadsOwnRows(layout, control) ? rows.parent : rows.child;
    return row ? row->Field(control.dataField) : Variant();
}

// A section instance laid out at its own origin.
struct Block {
    QList<PageItem> items;
    double height = 0;
};

Block RenderSection(const ReportLayout& layout, const ReportSection& section, const Rows& rows,
                    bool hierarchical) {
    Block block;
    block.height = section.height;
    for (const ReportControl& control : section.controls) {
        if (!control.visible)
            continue;
        PageItem item;
        item.control = control.name;
        item.section = section.name;
        item.rect = QRectF(control.left, control.top, control.width, control.height);
        switch (control.kind) {
        case ReportControlKind::Label:
        case ReportControlKind::TextBox: {
            item.kind = PageItem::Text;
            item.font = EffectiveFont(control, layout.font);
            item.alignment = control.alignment;
            const bool label = control.kind == ReportControlKind::Label;
            const Variant value =
                label ? Variant() : BoundValue(layout, control, rows, hierarchical);
            QString text = label ? control.caption : TextBoxText(control, value);
            item.text = text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                            .replace(QChar('\r'), QChar('\n'));
            // Text boxes wrap only when they may grow. A label keeps its line
            // breaks but never wraps and is not clipped, so a caption a little
            // wider than its box in this font still reads whole. Nor is an
            // amount or a count: one cut at its box would print a wrong figure.
            item.wrap = control.canGrow;
            item.clip = !label && !control.keepWhole && !value.isNumber();
            if (control.canGrow) {
                double needed = WrappedHeight(item);
                if (needed > item.rect.height()) {
                    double below = std::max(0, section.height - control.top - control.height);
                    item.rect.setHeight(needed);
                    block.height = std::max(block.height, item.rect.bottom() + below);
                }
            }
            break;
        }
        case ReportControlKind::Image: {
            if (control.picture.isNull() || control.width <= 0 || control.height <= 0)
                continue;
            // Scaled to fit the box, keeping its proportions, centred.
            QSizeF size = QSizeF(control.picture.size())
                              .scaled(QSizeF(control.width, control.height), Qt::KeepAspectRatio);
            item.kind = PageItem::Image;
            item.image = control.picture;
            item.rect = QRectF(control.left + (control.width - size.width()) / 2,
                               control.top + (control.height - size.height()) / 2, size.width(),
                               size.height());
            break;
        }
        case ReportControlKind::Line:
            item.kind = PageItem::Line;
            item.penWidth = control.borderWidth;
            item.rect = QRectF(QPointF(control.left, control.top),
                               QPointF(control.left + control.width, control.top + control.height));
            break;
        case ReportControlKind::Shape:
            item.kind = PageItem::Rect;
            item.penWidth = control.borderWidth;
            break;
        }
        block.items.append(item);
    }
    MakeRoomForRunningTexts(block.items, [](const PageItem& item, const QString& line) {
        return QFontMetricsF(TwipsFont(item.font)).horizontalAdvance(line);
    });
    return block;
}

QList<const ReportSection*> SectionsOf(const ReportLayout& layout, ReportSectionKind kind) {
    QList<const ReportSection*> found;
    for (const ReportSection& section : layout.sections)
        if (section.kind == kind && section.visible)
            found.append(&section);
    return found;
}

// Places section instances down the pages, breaking to a new page (with its
// page header and footer) when one does not fit.
class Paginator {
public:
    Paginator(const ReportLayout& layout, bool hierarchical, QSizeF pageSize,
              ReportDocument& document)
        : m_layout(layout)
        , m_hierarchical(hierarchical)
        , m_pageSize(pageSize)
        , m_document(document)
        , m_pageHeaders(SectionsOf(layout, ReportSectionKind::PageHeader))
        , m_pageFooters(SectionsOf(layout, ReportSectionKind::PageFooter)) {
        double footers = 0;
        for (const ReportSection* footer : m_pageFooters)
            footers += footer->height;
        m_footerTop = pageSize.height() - layout.bottomMargin - footers;
    }

    // The first page: the report header comes above the page header.
    void Begin(const QList<const ReportSection*>& reportHeaders, const Rows& rows) {
        StartPage();
        m_lastRows = rows;
        for (const ReportSection* header : reportHeaders) {
            Block block = RenderSection(m_layout, *header, rows, m_hierarchical);
            Place(block);
            m_bodyOnPage = m_bodyOnPage || block.height > 0;
        }
        PlacePageHeaders(rows);
    }

    void Emit(ReportSectionKind kind, const Rows& rows) {
        for (const ReportSection* section : SectionsOf(m_layout, kind)) {
            Block block = RenderSection(m_layout, *section, rows, m_hierarchical);
            if (m_bodyOnPage && m_y + block.height > m_footerTop) {
                EndPage();
                StartPage();
                PlacePageHeaders(rows);
            }
            Place(block);
            m_bodyOnPage = true;
            m_lastRows = rows;
        }
    }

    void Finish() { EndPage(); }

private:
    void StartPage() {
        m_page = ReportPage();
        m_y = m_layout.topMargin;
        m_bodyOnPage = false;
    }

    void PlacePageHeaders(const Rows& rows) {
        for (const ReportSection* header : m_pageHeaders)
            Place(RenderSection(m_layout, *header, rows, m_hierarchical));
    }

    void EndPage() {
        double y = m_footerTop;
        for (const ReportSection* footer : m_pageFooters) {
            Block block = RenderSection(m_layout, *footer, m_lastRows, m_hierarchical);
            PlaceAt(block, y);
            y += footer->height;
        }
        m_document.pages.append(m_page);
    }

    void Place(const Block& block) {
        PlaceAt(block, m_y);
        m_y += block.height;
    }

    void PlaceAt(const Block& block, double top) {
        for (PageItem item : block.items) {
            item.rect.translate(m_layout.leftMargin, top);
            m_page.items.append(item);
        }
    }

    const ReportLayout& m_layout;
    bool m_hierarchical;
    QSizeF m_pageSize;
    ReportDocument& m_document;
    QList<const ReportSection*> m_pageHeaders, m_pageFooters;
    double m_footerTop = 0;
    ReportPage m_page;
    double m_y = 0;
    bool m_bodyOnPage = false;
    Rows m_lastRows;
};

} // namespace

QList<PageItem> ReportPage::Find(const QString& controlName) const {
    QList<PageItem> found;
    for (const PageItem& item : items)
        if (item.control.compare(controlName, Qt::CaseInsensitive) == 0)
            found.append(item);
    return found;
}

QStringList ReportPage::Texts(const QString& controlName) const {
    QStringList texts;
    for (const PageItem& item : Find(controlName))
        texts.append(item.text);
    return texts;
}

QStringList ReportDocument::Texts(const QString& controlName) const {
    QStringList texts;
    for (const ReportPage& page : pages)
        texts += page.Texts(controlName);
    return texts;
}

QSizeF DefaultPageSizeTwips() {
    QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull()) {
        QPageSize paper = printer.defaultPageSize();
        if (paper.isValid())
            return paper.size(QPageSize::Inch) * TwipsPerInch;
    }
    return LetterTwips;
}

ReportFieldsRead FieldsReadBy(const ReportLayout& layout) {
    ReportFieldsRead fields;
    for (const ReportSection& section : layout.sections)
        for (const ReportControl& control : section.controls)
            if (control.kind == ReportControlKind::TextBox && !control.dataField.isEmpty())
                (ReadsOwnRows(layout, control) ? fields.own : fields.child) << control.dataField;
    return fields;
}

ReportDocument LayoutReport(const ReportLayout& layout, const ReportData& data,
                            QSizeF pageSizeTwips) {
    ReportDocument document;
    document.caption = layout.caption;
    document.pageSize = pageSizeTwips.isEmpty() ? DefaultPageSizeTwips() : pageSizeTwips;

    Paginator pages(layout, data.hierarchical, document.pageSize, document);
    Rows first, last;
    if (data.hierarchical && !data.groups.isEmpty()) {
        first.parent = &data.groups.first().parent;
        last.parent = &data.groups.last().parent;
    } else if (!data.hierarchical && !data.rows.isEmpty()) {
        first.parent = &data.rows.first();
        last.parent = &data.rows.last();
    }

    pages.Begin(SectionsOf(layout, ReportSectionKind::ReportHeader), first);
    if (data.hierarchical) {
        for (const ReportGroup& group : data.groups) {
            pages.Emit(ReportSectionKind::GroupHeader, Rows{&group.parent, nullptr});
            for (const ReportRow& child : group.children)
                pages.Emit(ReportSectionKind::Detail, Rows{&group.parent, &child});
            // Child fields in the footer show the group's last line.
            const ReportRow* lastChild =
                group.children.isEmpty() ? nullptr : &group.children.last();
            pages.Emit(ReportSectionKind::GroupFooter, Rows{&group.parent, lastChild});
        }
    } else {
        for (const ReportRow& row : data.rows)
            pages.Emit(ReportSectionKind::Detail, Rows{&row, nullptr});
    }
    pages.Emit(ReportSectionKind::ReportFooter, last);
    pages.Finish();
    return document;
}

void PaintReportPage(QPainter& painter, const ReportPage& page, double pixelsPerTwip) {
    painter.save();
    painter.scale(pixelsPerTwip, pixelsPerTwip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageItem& item : page.items) {
        QPen pen(Qt::black);
        pen.setWidthF(item.penWidth); // 0 = a cosmetic hairline
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        switch (item.kind) {
        case PageItem::Text:
            if (item.text.isEmpty())
                break;
            painter.save();
            if (item.clip)
                painter.setClipRect(item.rect, Qt::IntersectClip);
            painter.setFont(TwipsFont(item.font));
            painter.drawText(item.rect, TextFlags(item), item.text);
            painter.restore();
            break;
        case PageItem::Image:
            painter.drawImage(item.rect, item.image);
            break;
        case PageItem::Line:
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case PageItem::Rect:
            painter.drawRect(item.rect);
            break;
        }
    }
    painter.restore();
}

bool SaveReportPdf(const ReportDocument& document, const QString& path) {
    {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setTitle(document.caption);
        writer.setPageSize(QPageSize(document.pageSize / TwipsPerInch, QPageSize::Inch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        const double pixelsPerTwip = writer.resolution() / TwipsPerInch;
        for (int i = 0; i < document.pages.size(); ++i) {
            if (i > 0 && !writer.newPage())
                return false;
            PaintReportPage(painter, document.pages[i], pixelsPerTwip);
        }
        if (!painter.end())
            return false;
    }
    return QFileInfo(path).size() > 0;
}

bool PrintReport(const ReportDocument& document, QPrinter& printer) {
    printer.setFullPage(true);
    printer.setDocName(document.caption);
    int from = 1, to = int(document.pages.size());
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(from, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    if (from > to)
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double pixelsPerTwip = printer.resolution() / TwipsPerInch;
    for (int page = from; page <= to; ++page) {
        if (page > from && !printer.newPage())
            return false;
        PaintReportPage(painter, document.pages[page - 1], pixelsPerTwip);
    }
    return painter.end();
}
