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
#include <memory>
#include <optional>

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
            // breaks but never wraps and is not fitted to its box, so a caption a
            // little wider than its box in this font still reads whole. Nor is an
            // amount or a count: one cut at its box would print a wrong figure.
            // Any other text is fitted to its room (FitTextsToTheirRoom).
            item.wrap = control.canGrow;
            item.clip = label ? control.fitToBox : !control.keepWhole && !value.isNumber();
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
    const TextAdvance advance = [](const PageItem& item, const QString& line) {
        return QFontMetricsF(TwipsFont(item.font)).horizontalAdvance(line);
    };
    MakeRoomForRunningTexts(block.items, advance);
    FitTextsToTheirRoom(block.items, advance);
    return block;
}

// The height a section instance takes: as designed, unless it holds a text
// that may grow; only then are its items made, to be measured.
double SectionHeight(const ReportLayout& layout, const ReportSection& section, const Rows& rows,
                     bool hierarchical) {
    const bool mayGrow = std::any_of(
        section.controls.cbegin(), section.controls.cend(),
        [](const ReportControl& control) { return control.visible && control.canGrow; });
    return mayGrow ? RenderSection(layout, section, rows, hierarchical).height : section.height;
}

QList<const ReportSection*> SectionsOf(const ReportLayout& layout, ReportSectionKind kind) {
    QList<const ReportSection*> found;
    for (const ReportSection& section : layout.sections)
        if (section.kind == kind && section.visible)
            found.append(&section);
    return found;
}

// The report's section instances in print order over its rows, each one a
// step: a flat report's rows, or each group's header, lines and footer, then
// the report footer. The report header and the page headers and footers are
// no steps; they come with the pages.
class ReportFlow {
public:
    ReportFlow(const ReportLayout& layout, const ReportData& data)
        : m_layout(layout)
        , m_data(data) {
        for (int kind = 0; kind <= int(ReportSectionKind::ReportFooter); ++kind)
            m_sections[kind] = SectionsOf(layout, ReportSectionKind(kind));
        if (data.hierarchical) {
            int step = 0;
            m_groupStarts.reserve(data.groups.size());
            for (const ReportGroup& group : data.groups) {
                m_groupStarts.append(step);
                step += int(group.children.size()) + 2;
            }
            m_steps = step + 1;
            if (!data.groups.isEmpty()) {
                m_first.parent = &data.groups.first().parent;
                m_last.parent = &data.groups.last().parent;
            }
        } else {
            m_steps = int(data.rows.size()) + 1;
            if (!data.rows.isEmpty()) {
                m_first.parent = &data.rows.first();
                m_last.parent = &data.rows.last();
            }
        }
    }

    const ReportLayout& Layout() const { return m_layout; }
    bool Hierarchical() const { return m_data.hierarchical; }
    int Steps() const { return m_steps; }
    // The rows the report header and the first page header read.
    const Rows& First() const { return m_first; }
    const QList<const ReportSection*>& Sections(ReportSectionKind kind) const {
        return m_sections[int(kind)];
    }

    // The kind of the step's sections and the rows they read.
    ReportSectionKind Kind(int step, Rows* rows) const {
        if (step == m_steps - 1) {
            *rows = m_last;
            return ReportSectionKind::ReportFooter;
        }
        if (!m_data.hierarchical) {
            *rows = Rows{&m_data.rows[step], nullptr};
            return ReportSectionKind::Detail;
        }
        const int group = int(std::upper_bound(m_groupStarts.cbegin(), m_groupStarts.cend(), step) -
                              m_groupStarts.cbegin()) -
                          1;
        const ReportGroup& g = m_data.groups[group];
        const int line = step - m_groupStarts[group];
        if (line == 0) {
            *rows = Rows{&g.parent, nullptr};
            return ReportSectionKind::GroupHeader;
        }
        if (line <= g.children.size()) {
            *rows = Rows{&g.parent, &g.children[line - 1]};
            return ReportSectionKind::Detail;
        }
        // Child fields in the footer show the group's last line.
        *rows = Rows{&g.parent, g.children.isEmpty() ? nullptr : &g.children.last()};
        return ReportSectionKind::GroupFooter;
    }

private:
    const ReportLayout& m_layout;
    const ReportData& m_data;
    QList<const ReportSection*> m_sections[int(ReportSectionKind::ReportFooter) + 1];
    QList<int> m_groupStarts;
    int m_steps = 0;
    Rows m_first, m_last;
};

// Where a page starts: the step and the section of it placed first below the
// page headers. Step -1 is the report's beginning, its report header.
struct PageStart {
    int step = -1;
    int section = 0;
    bool operator<(const PageStart& other) const {
        return step != other.step ? step < other.step : section < other.section;
    }
};

double FooterTop(const ReportFlow& flow, QSizeF pageSize) {
    double footers = 0;
    for (const ReportSection* footer : flow.Sections(ReportSectionKind::PageFooter))
        footers += footer->height;
    return pageSize.height() - flow.Layout().bottomMargin - footers;
}

// Measures the section instances down the pages, breaking to a new page (with
// its page header and footer) when one does not fit, and gives where each
// page starts.
QList<PageStart> FindPageStarts(const ReportFlow& flow, QSizeF pageSize) {
    const ReportLayout& layout = flow.Layout();
    const bool hierarchical = flow.Hierarchical();
    const double footerTop = FooterTop(flow, pageSize);
    auto pageHeaders = [&](const Rows& rows) {
        double height = 0;
        for (const ReportSection* header : flow.Sections(ReportSectionKind::PageHeader))
            height += SectionHeight(layout, *header, rows, hierarchical);
        return height;
    };
    QList<PageStart> starts{PageStart()};
    double y = layout.topMargin;
    bool bodyOnPage = false;
    for (const ReportSection* header : flow.Sections(ReportSectionKind::ReportHeader)) {
        const double height = SectionHeight(layout, *header, flow.First(), hierarchical);
        y += height;
        bodyOnPage = bodyOnPage || height > 0;
    }
    y += pageHeaders(flow.First());
    Rows rows;
    for (int step = 0; step < flow.Steps(); ++step) {
        const QList<const ReportSection*>& sections = flow.Sections(flow.Kind(step, &rows));
        for (int s = 0; s < sections.size(); ++s) {
            const double height = SectionHeight(layout, *sections[s], rows, hierarchical);
            if (bodyOnPage && y + height > footerTop) {
                starts.append(PageStart{step, s});
                y = layout.topMargin + pageHeaders(rows);
            }
            y += height;
            bodyOnPage = true;
        }
    }
    return starts;
}

// Lays out the page that runs from `from` to `to` (the next page's start).
ReportPage LayOutPage(const ReportFlow& flow, QSizeF pageSize, PageStart from, PageStart to) {
    const ReportLayout& layout = flow.Layout();
    const bool hierarchical = flow.Hierarchical();
    ReportPage page;
    double y = layout.topMargin;
    auto placeAt = [&](const Block& block, double top) {
        for (PageItem item : block.items) {
            item.rect.translate(layout.leftMargin, top);
            page.items.append(item);
        }
    };
    auto place = [&](const ReportSection& section, const Rows& rows) {
        const Block block = RenderSection(layout, section, rows, hierarchical);
        placeAt(block, y);
        y += block.height;
    };
    Rows rows = flow.First();
    if (from.step < 0) {
        for (const ReportSection* header : flow.Sections(ReportSectionKind::ReportHeader))
            place(*header, rows);
        from = PageStart{0, 0};
    } else {
        flow.Kind(from.step, &rows);
    }
    for (const ReportSection* header : flow.Sections(ReportSectionKind::PageHeader))
        place(*header, rows);
    // The page footer reads the rows of the last section placed on the page.
    Rows last = rows;
    for (int step = from.step; step < flow.Steps() && PageStart{step, 0} < to; ++step) {
        const QList<const ReportSection*>& sections = flow.Sections(flow.Kind(step, &rows));
        for (int s = step == from.step ? from.section : 0;
             s < sections.size() && PageStart{step, s} < to; ++s) {
            place(*sections[s], rows);
            last = rows;
        }
    }
    double footerY = FooterTop(flow, pageSize);
    for (const ReportSection* footer : flow.Sections(ReportSectionKind::PageFooter)) {
        placeAt(RenderSection(layout, *footer, last, hierarchical), footerY);
        footerY += footer->height;
    }
    return page;
}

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

// What a PagedReport holds: its pages laid out, or its layout and rows with
// where each page starts.
struct PagedReport::State {
    QString caption;
    QSizeF pageSize;
    QList<ReportPage> pages;
    // Laid out as asked: the rows are shared with whoever read them.
    std::optional<ReportLayout> layout;
    ReportData data;
    std::unique_ptr<ReportFlow> flow;
    QList<PageStart> starts;
};

PagedReport::PagedReport(const ReportDocument& document) {
    auto state = std::make_shared<State>();
    state->caption = document.caption;
    state->pageSize = document.pageSize;
    state->pages = document.pages;
    m_state = std::move(state);
}

PagedReport::PagedReport(const ReportLayout& layout, const ReportData& data, QSizeF pageSizeTwips) {
    auto state = std::make_shared<State>();
    state->caption = layout.caption;
    state->pageSize = pageSizeTwips.isEmpty() ? DefaultPageSizeTwips() : pageSizeTwips;
    state->layout = layout;
    state->data = data;
    state->flow = std::make_unique<ReportFlow>(*state->layout, state->data);
    state->starts = FindPageStarts(*state->flow, state->pageSize);
    m_state = std::move(state);
}

const QString& PagedReport::Caption() const {
    return m_state->caption;
}

QSizeF PagedReport::PageSize() const {
    return m_state->pageSize;
}

int PagedReport::PageCount() const {
    return int(m_state->flow ? m_state->starts.size() : m_state->pages.size());
}

ReportPage PagedReport::Page(int index) const {
    const State& state = *m_state;
    if (!state.flow)
        return state.pages.value(index);
    if (index < 0 || index >= state.starts.size())
        return ReportPage();
    const PageStart to = index + 1 < state.starts.size() ? state.starts[index + 1]
                                                         : PageStart{state.flow->Steps(), 0};
    return LayOutPage(*state.flow, state.pageSize, state.starts[index], to);
}

ReportDocument PagedReport::Document() const {
    ReportDocument document;
    document.caption = Caption();
    document.pageSize = PageSize();
    if (!m_state->flow) {
        document.pages = m_state->pages;
        return document;
    }
    for (int i = 0; i < PageCount(); ++i)
        document.pages.append(Page(i));
    return document;
}

ReportDocument LayoutReport(const ReportLayout& layout, const ReportData& data,
                            QSizeF pageSizeTwips) {
    return PagedReport(layout, data, pageSizeTwips).Document();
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
            // A fitted text's letters may reach a little past the advance
            // they were measured by: none is cut, and the gap still shows.
            if (item.clip)
                painter.setClipRect(
                    item.rect.adjusted(-kPrintedTextGap / 3, 0, kPrintedTextGap / 3, 0),
                    Qt::IntersectClip);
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

bool SaveReportPdf(const PagedReport& report, const QString& path) {
    {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setTitle(report.Caption());
        writer.setPageSize(QPageSize(report.PageSize() / TwipsPerInch, QPageSize::Inch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        const double pixelsPerTwip = writer.resolution() / TwipsPerInch;
        for (int i = 0; i < report.PageCount(); ++i) {
            if (i > 0 && !writer.newPage())
                return false;
            PaintReportPage(painter, report.Page(i), pixelsPerTwip);
        }
        if (!painter.end())
            return false;
    }
    return QFileInfo(path).size() > 0;
}

bool PrintReport(const PagedReport& report, QPrinter& printer) {
    printer.setFullPage(true);
    printer.setDocName(report.Caption());
    int from = 1, to = report.PageCount();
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
        PaintReportPage(painter, report.Page(page - 1), pixelsPerTwip);
    }
    return painter.end();
}
