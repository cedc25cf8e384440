/*
 * Tests the report engine and the windows built on it. LayoutReport takes a ReportLayout (named
 * sections of controls, sized in twips) and ReportData (flat rows, or parent groups with child
 * rows) and lays them out as ReportDocument pages of positioned PageItems. PaintReportPage,
 * SaveReportPdf, PrintReport and the preview window then draw those items. The helpers build small
 * layouts whose positions the tests check by twip arithmetic on a Letter page with 1440 twip
 * margins. ReportRowTable stores rows that ReportRow reads by index.
 */
#include "platform/core/Currency.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/Report.h"
#include "platform/widgets/ReportPages.h"
#include "platform/widgets/ReportPreview.h"
#include "platform/widgets/ReportTextRoom.h"
#include "tests/support/RenderedPage.h"
#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Letter paper in twips, 1440 to the inch: 8.5 × 1440 = 12240 wide, 11 × 1440 = 15840 high.
const QSizeF Letter(12240, 15840);

// Positions are relative to the section's top left corner; the printed item is offset by the page
// margins (a left of 100 prints at 1540).
ReportControl Placed(const QString& name, ReportControlKind kind, int left, int top, int width,
                     int height) {
    ReportControl c;
    c.name = name;
    c.kind = kind;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    return c;
}

ReportControl Label(const QString& name, const QString& caption, int left = 0, int top = 0,
                    int width = 1000, int height = 240) {
    ReportControl c = Placed(name, ReportControlKind::Label, left, top, width, height);
    c.caption = caption;
    return c;
}

// A text box is always 240 high. An empty member reads the current row; naming the report's own
// command reads the parent row.
ReportControl TextBox(const QString& name, const QString& field, const QString& member = {},
                      int left = 0, int top = 0, int width = 1000) {
    ReportControl c = Placed(name, ReportControlKind::TextBox, left, top, width, 240);
    c.dataField = field;
    c.dataMember = member;
    return c;
}

// Sets the fields in the order given.
ReportRow Row(std::initializer_list<std::pair<QString, Variant>> fields) {
    ReportRow row;
    for (const auto& [name, value] : fields)
        row.Set(name, value);
    return row;
}

// A list report: title once, a heading on every page, one line per row, a
// footer at the foot of every page and a closing line at the end.
ReportLayout ListLayout() {
    ReportLayout layout;
    layout.name = QStringLiteral("drepList");
    layout.caption = QStringLiteral("List Report");
    layout.dataMember = QStringLiteral("repList");
    // 9360 is the Letter width less two 1440 margins: 12240 - 2880.
    layout.reportWidth = 9360;
    layout.AddSection(QStringLiteral("ReportHeader"), ReportSectionKind::ReportHeader, 500)
        .controls.append(Label(QStringLiteral("lblTitle"), QStringLiteral("List Report")));
    layout.AddSection(QStringLiteral("PageHeader"), ReportSectionKind::PageHeader, 300)
        .controls.append(Label(QStringLiteral("lblHeading"), QStringLiteral("Name")));
    layout.AddSection(QStringLiteral("Detail"), ReportSectionKind::Detail, 1000)
        .controls.append(TextBox(QStringLiteral("txtName"), QStringLiteral("Name"), {}, 100, 50));
    layout.AddSection(QStringLiteral("PageFooter"), ReportSectionKind::PageFooter, 400)
        .controls.append(Label(QStringLiteral("lblFoot"), QStringLiteral("Foot"), 0, 20));
    layout.AddSection(QStringLiteral("ReportFooter"), ReportSectionKind::ReportFooter, 300)
        .controls.append(Label(QStringLiteral("lblEnd"), QStringLiteral("End")));
    return layout;
}

// Rows "Item 1" to "Item count"; a count of 0 gives no rows at all.
ReportData ListData(int count) {
    ReportData data;
    for (int i = 1; i <= count; ++i)
        data.rows.append(Row({{QStringLiteral("Name"), QStringLiteral("Item %1").arg(i)}}));
    return data;
}

// An invoice-like report: one group per invoice, one detail per line.
ReportLayout GroupLayout() {
    ReportLayout layout;
    layout.caption = QStringLiteral("Invoice");
    layout.dataMember = QStringLiteral("repInv");
    layout.AddSection(QStringLiteral("ReportHeader"), ReportSectionKind::ReportHeader, 345);
    layout.AddSection(QStringLiteral("PageHeader"), ReportSectionKind::PageHeader, 270);
    layout.AddSection(QStringLiteral("repInv_Header"), ReportSectionKind::GroupHeader, 600)
        .controls.append(TextBox(QStringLiteral("txtInvoiceNo"), QStringLiteral("InvoiceNo")));
    ReportSection& detail =
        layout.AddSection(QStringLiteral("cmLine_Detail"), ReportSectionKind::Detail, 333);
    detail.controls.append(
        TextBox(QStringLiteral("txtName"), QStringLiteral("Name"), QStringLiteral("cmLine")));
    // Naming the report's own command reads the parent row on every line.
    detail.controls.append(TextBox(QStringLiteral("txtLineInvoiceNo"), QStringLiteral("InvoiceNo"),
                                   QStringLiteral("repInv"), 5000));
    layout.AddSection(QStringLiteral("repInv_Footer"), ReportSectionKind::GroupFooter, 885)
        .controls.append(TextBox(QStringLiteral("txtTotal"), QStringLiteral("Total")));
    layout.AddSection(QStringLiteral("PageFooter"), ReportSectionKind::PageFooter, 360);
    layout.AddSection(QStringLiteral("ReportFooter"), ReportSectionKind::ReportFooter, 360);
    return layout;
}

// Two groups: invoice 41 with three lines and a total of 30, and invoice 42 with no lines and a
// total of 0.
ReportData GroupData() {
    ReportData data;
    data.hierarchical = true;
    ReportGroup first;
    first.parent = Row({{QStringLiteral("InvoiceNo"), 41}, {QStringLiteral("Total"), 30}});
    for (const char* name : {"Bolt", "Nut", "Washer"})
        first.children.append(
            Row({{QStringLiteral("Name"), name}, {QStringLiteral("InvoiceID"), 1}}));
    ReportGroup empty;
    empty.parent = Row({{QStringLiteral("InvoiceNo"), 42}, {QStringLiteral("Total"), 0}});
    data.groups = {first, empty};
    return data;
}

// The items of a page from top to bottom, as "control:text".
QStringList Sequence(const ReportPage& page) {
    QList<PageItem> items = page.items;
    // A stable sort keeps items that share a top, such as the name and invoice number on one line,
    // in the order the page holds them.
    std::stable_sort(items.begin(), items.end(), [](const PageItem& a, const PageItem& b) {
        return a.rect.top() < b.rect.top();
    });
    QStringList out;
    for (const PageItem& item : items)
        out << item.control + u':' + item.text;
    return out;
}

// A report of one detail section holding the given control, over one row.
ReportDocument OneControl(const ReportControl& control, const ReportRow& row,
                          int sectionHeight = 240) {
    ReportLayout layout;
    layout.AddSection(QStringLiteral("Detail"), ReportSectionKind::Detail, sectionHeight)
        .controls.append(control);
    ReportData data;
    data.rows.append(row);
    return LayoutReport(layout, data, Letter);
}

QString FirstText(const ReportDocument& doc, const QString& control) {
    QStringList texts = doc.Texts(control);
    // The marker tells a control that printed nothing apart from one that printed empty text.
    return texts.isEmpty() ? QStringLiteral("(not printed)") : texts.first();
}

} // namespace

class ReportEngineTest : public PinnedLocaleTest {};

TEST_F(ReportEngineTest, LongListRepeatsPageHeaderAndFooterOnEveryPage) {
    ReportDocument doc = LayoutReport(ListLayout(), ListData(30), Letter);
    // Body runs from the top margin (1440) to the page footer (15840-1440-400 = 14000).
    // Page 1: title 500 + heading 300 leave room for 11 lines; later pages 12.
    ASSERT_EQ(doc.pages.size(), 3);
    EXPECT_EQ(doc.caption, QStringLiteral("List Report"));
    EXPECT_EQ(doc.pageSize, Letter);
    const QList<int> linesPerPage = {11, 12, 7};
    for (int p = 0; p < 3; ++p) {
        const ReportPage& page = doc.pages[p];
        SCOPED_TRACE(p + 1);
        EXPECT_EQ(page.Find(QStringLiteral("txtName")).size(), linesPerPage[p]);
        ASSERT_EQ(page.Find(QStringLiteral("lblHeading")).size(), 1);
        ASSERT_EQ(page.Find(QStringLiteral("lblFoot")).size(), 1);
        // Left margin 1440; top 14000 + 20, the label's own offset in the footer.
        EXPECT_EQ(page.Find(QStringLiteral("lblFoot"))[0].rect, QRectF(1440, 14020, 1000, 240));
        EXPECT_EQ(page.Find(QStringLiteral("lblTitle")).size(), p == 0 ? 1 : 0);
        EXPECT_EQ(page.Find(QStringLiteral("lblEnd")).size(), p == 2 ? 1 : 0);
    }
    // The title comes above the heading on the first page.
    EXPECT_EQ(doc.pages[0].Find(QStringLiteral("lblTitle"))[0].rect.top(), 1440);
    EXPECT_EQ(doc.pages[0].Find(QStringLiteral("lblHeading"))[0].rect.top(), 1940);
    // 1440 + 500 + 300 = 2240 plus the box's top of 50 gives 2290, and its left of 100 gives 1540.
    EXPECT_EQ(doc.pages[0].Find(QStringLiteral("txtName"))[0].rect, QRectF(1540, 2290, 1000, 240));
    // Later pages start with the heading, the lines right below it.
    EXPECT_EQ(doc.pages[1].Find(QStringLiteral("lblHeading"))[0].rect.top(), 1440);
    // 1440 + 300 for the heading + 50 = 1790.
    EXPECT_EQ(doc.pages[1].Find(QStringLiteral("txtName"))[0].rect.top(), 1790);
    // Page 1 held items 1 to 11, so page 2 begins at item 12.
    EXPECT_EQ(doc.pages[1].Texts(QStringLiteral("txtName")).first(), QStringLiteral("Item 12"));
    // The rows come in order, each once.
    QStringList all = doc.Texts(QStringLiteral("txtName"));
    ASSERT_EQ(all.size(), 30);
    EXPECT_EQ(all.last(), QStringLiteral("Item 30"));
    // The closing section follows the last line.
    EXPECT_EQ(doc.pages[2].Find(QStringLiteral("lblEnd"))[0].rect.top(), 1440 + 300 + 7 * 1000);
}

// A section whose bottom lands exactly on the body's bottom stays on the page. Only the 13th row
// opens page 2, which here has no page header.
TEST_F(ReportEngineTest, SectionThatFitsExactlyStaysAndTheNextOneBreaks) {
    ReportLayout layout;
    layout.AddSection(QStringLiteral("Detail"), ReportSectionKind::Detail, 1080)
        .controls.append(TextBox(QStringLiteral("txtName"), QStringLiteral("Name")));
    // 15840 - 2 * 1440 = 12960 = 12 lines of 1080 exactly.
    for (int rows : {12, 13}) {
        SCOPED_TRACE(rows);
        ReportDocument doc = LayoutReport(layout, ListData(rows), Letter);
        ASSERT_EQ(doc.pages.size(), rows == 12 ? 1 : 2);
        EXPECT_EQ(doc.pages[0].Find(QStringLiteral("txtName")).size(), 12);
    }
}

// With no rows, report header, page header, report footer and page footer still print, and the
// report footer comes before the page footer.
TEST_F(ReportEngineTest, EmptyReportStillPrintsOnePageWithItsFixedSections) {
    ReportDocument doc = LayoutReport(ListLayout(), ReportData(), Letter);
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_EQ(Sequence(doc.pages[0]), QStringList({"lblTitle:List Report", "lblHeading:Name",
                                                   "lblEnd:End", "lblFoot:Foot"}));
}

// Each parent gets its group header, one detail per child and its group footer. The detail's
// txtLineInvoiceNo names "repInv" and so prints the parent's 41 on every line.
TEST_F(ReportEngineTest, GroupHeaderAndFooterFrameEachParentsLines) {
    ReportDocument doc = LayoutReport(GroupLayout(), GroupData(), Letter);
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_EQ(
        Sequence(doc.pages[0]),
        QStringList({"txtInvoiceNo:41", "txtName:Bolt", "txtLineInvoiceNo:41", "txtName:Nut",
                     "txtLineInvoiceNo:41", "txtName:Washer", "txtLineInvoiceNo:41", "txtTotal:30",
                     // A parent without lines still gets its header and footer.
                     "txtInvoiceNo:42", "txtTotal:0"}));
    // Empty sections take their height: report header 345 + page header 270.
    const double groupTop = 1440 + 345 + 270;
    EXPECT_EQ(doc.pages[0].Find(QStringLiteral("txtInvoiceNo"))[0].rect.top(), groupTop);
    // Third line: 2055 + 600 for the header + 2 × 333 = 3321.
    EXPECT_EQ(doc.pages[0].Find(QStringLiteral("txtName"))[2].rect.top(), groupTop + 600 + 2 * 333);
    // Second header after three lines and a footer: 2055 + 600 + 999 + 885 = 4539.
    EXPECT_EQ(doc.pages[0].Find(QStringLiteral("txtInvoiceNo"))[1].rect.top(),
              groupTop + 600 + 3 * 333 + 885);
}

// Hidden controls print nothing and hidden sections take no height. GrandTotal sits in the group
// footer, so it prints once per group: twice.
TEST_F(ReportEngineTest, InvisibleControlsAndSectionsPrintNothingAndTakeNoRoom) {
    ReportLayout layout = GroupLayout();
    ReportSection& footer = layout.Section(QStringLiteral("repInv_Footer"));
    ReportControl hidden = TextBox(QStringLiteral("Text2"), QStringLiteral("Total"), {}, 7215, 615);
    hidden.visible = false;
    footer.controls.append(hidden);
    footer.controls.append(
        Label(QStringLiteral("GrandTotal"), QStringLiteral("$33.00"), 7215, 630, 915));
    layout.Section(QStringLiteral("PageHeader")).visible = false;

    ReportDocument doc = LayoutReport(layout, GroupData(), Letter);
    EXPECT_TRUE(doc.pages[0].Find(QStringLiteral("Text2")).isEmpty());
    EXPECT_EQ(doc.Texts(QStringLiteral("GrandTotal")), QStringList({"$33.00", "$33.00"}));
    // Without the page header the group starts right under the report header.
    EXPECT_EQ(doc.pages[0].Find(QStringLiteral("txtInvoiceNo"))[0].rect.top(), 1440 + 345);

    // Hiding one control leaves its section in place: the invoice number on each line still prints
    // three times.
    layout.Control(QStringLiteral("txtName")).visible = false;
    doc = LayoutReport(layout, GroupData(), Letter);
    EXPECT_TRUE(doc.pages[0].Find(QStringLiteral("txtName")).isEmpty());
    EXPECT_EQ(doc.pages[0].Find(QStringLiteral("txtLineInvoiceNo")).size(), 3);
}

// The format drives the output. Currency shows negatives in brackets, a numeric string takes a
// number format, an empty format prints the value as it is, and Null prints empty even with a
// format.
TEST_F(ReportEngineTest, TextBoxesShowTheirFieldThroughTheirFormat) {
    struct Case {
        Variant value;
        QString format;
        QString expected;
    };
    const Case cases[] = {
        {Currency::fromDouble(1234.5), "Currency", "$1,234.50"},
        {Currency::fromDouble(-3), "Currency", "($3.00)"},
        {2.345, "0.00", "2.35"},
        {7, "0.00", "7.00"},
        {7.5, R"(00.0"%")", "07.5%"},
        {10, R"(00.0"%")", "10.0%"},
        {QStringLiteral("12.5"), R"("$"#,##0.00)", "$12.50"},
        {MakeDate(2004, 3, 5), "d/MM/yyyy", "5/03/2004"},
        {42, "", "42"},
        {2.5, "", "2.5"},
        {QStringLiteral("Bolt 6mm"), "", "Bolt 6mm"},
        {Variant::Null(), "", ""},
        {Variant::Null(), "0.00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.toStdString() + " -> " + c.expected.toStdString());
        ReportControl box = TextBox(QStringLiteral("txtValue"), QStringLiteral("value"));
        box.format = c.format;
        // Field names match in any letter case.
        ReportDocument doc = OneControl(box, Row({{QStringLiteral("Value"), c.value}}));
        EXPECT_EQ(FirstText(doc, QStringLiteral("txtValue")), c.expected);
    }
    // A field the row does not have prints as empty text.
    ReportDocument doc = OneControl(TextBox(QStringLiteral("txtMissing"), QStringLiteral("Nope")),
                                    Row({{QStringLiteral("Value"), 1}}));
    EXPECT_EQ(FirstText(doc, QStringLiteral("txtMissing")), QString());
}

TEST_F(ReportEngineTest, CanGrowTextWrapsAndPushesTheNextSectionDown) {
    const QString longText =
        QStringLiteral("A rather long description of an item that cannot possibly fit on one line");
    ReportLayout layout;
    ReportSection& detail =
        layout.AddSection(QStringLiteral("Detail"), ReportSectionKind::Detail, 300);
    detail.controls.append(
        TextBox(QStringLiteral("txtName"), QStringLiteral("Name"), {}, 0, 30, 1500));
    ReportData data;
    data.rows = {Row({{QStringLiteral("Name"), longText}}), Row({{QStringLiteral("Name"), "Nut"}})};

    // Fixed: the text is clipped to its box and the lines are 300 apart.
    ReportDocument fixed = LayoutReport(layout, data, Letter);
    QList<PageItem> items = fixed.pages[0].Find(QStringLiteral("txtName"));
    ASSERT_EQ(items.size(), 2);
    EXPECT_FALSE(items[0].wrap);
    EXPECT_EQ(items[0].rect.height(), 240);
    // Fixed: the section is 300 high, so the second line starts exactly 300 below the first.
    EXPECT_EQ(items[1].rect.top(), items[0].rect.top() + 300);

    // canGrow makes the box wrap its text and grow, and the section grows by the same amount.
    layout.Control(QStringLiteral("txtName")).canGrow = true;
    ReportDocument grown = LayoutReport(layout, data, Letter);
    items = grown.pages[0].Find(QStringLiteral("txtName"));
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0].wrap);
    EXPECT_EQ(items[0].text, longText);
    // Several lines of an 8.25 pt font (165 twips each, a little more with leading).
    EXPECT_GT(items[0].rect.height(), 3 * 165);
    // The next line keeps the 30 twips that were below the text box.
    EXPECT_EQ(items[1].rect.top(), items[0].rect.bottom() + 30 + 30);
    // A short text does not grow.
    EXPECT_EQ(items[1].rect.height(), 240);
}

TEST_F(ReportEngineTest, ControlsTakeTheReportFontUnlessTheyHaveTheirOwn) {
    ReportLayout layout = ListLayout();
    ReportControl& title = layout.Control(QStringLiteral("lblTitle"));
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    title.font = bold;
    // Only the size set at run time: family and weight stay the report's.
    layout.Control(QStringLiteral("lblHeading")).font.setPointSizeF(12);

    ReportDocument doc = LayoutReport(layout, ListData(1), Letter);
    QFont titleFont = doc.pages[0].Find(QStringLiteral("lblTitle"))[0].font;
    EXPECT_EQ(titleFont.family(), QStringLiteral("Arial"));
    EXPECT_EQ(titleFont.pointSizeF(), 9.75);
    EXPECT_TRUE(titleFont.bold());
    QFont headingFont = doc.pages[0].Find(QStringLiteral("lblHeading"))[0].font;
    EXPECT_EQ(headingFont.family(), QStringLiteral("Arial"));
    EXPECT_EQ(headingFont.pointSizeF(), 12);
    EXPECT_FALSE(headingFont.bold());
    // A control with no font of its own takes the report font unchanged.
    QFont lineFont = doc.pages[0].Find(QStringLiteral("txtName"))[0].font;
    EXPECT_EQ(lineFont.family(), QStringLiteral("Arial"));
    EXPECT_EQ(lineFont.pointSizeF(), 8.25);
}

TEST_F(ReportEngineTest, LabelsKeepTheirLineBreaksAndAlignment) {
    ReportControl address = Label(QStringLiteral("lblBusinessAddress"),
                                  QStringLiteral("Velmora Tools\r\n1 High St\r\nPhone: 555\r\n"),
                                  1890, 135, 2025, 1815);
    address.alignment = Qt::AlignRight;
    ReportDocument doc = OneControl(address, ReportRow(), 2000);
    PageItem item = doc.pages[0].Find(QStringLiteral("lblBusinessAddress"))[0];
    // CRLF becomes "\n" and the trailing break is kept.
    EXPECT_EQ(item.text, QStringLiteral("Velmora Tools\n1 High St\nPhone: 555\n"));
    EXPECT_EQ(item.alignment, Qt::AlignRight);
    // Left 1440 + 1890, top 1440 + 135; width and height as designed.
    EXPECT_EQ(item.rect, QRectF(1440 + 1890, 1440 + 135, 2025, 1815));
}

// A 2:1 picture fills the width of a 1530 box, so it is 765 high and moved down by (1770 - 765) /
// 2 = 502.5. A line of height 0 is a horizontal rule from its left to left + width.
TEST_F(ReportEngineTest, ImagesScaleIntoTheirBoxAndLinesKeepTheirEnds) {
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ReportControl image;
    image.name = QStringLiteral("imgLogo");
    image.kind = ReportControlKind::Image;
    image.left = 270;
    image.top = 150;
    image.width = 1530;
    image.height = 1770;
    image.picture = logo;
    ReportControl line;
    line.name = QStringLiteral("Line1");
    line.kind = ReportControlKind::Line;
    line.top = 2850;
    line.width = 8520;
    line.height = 0;
    ReportLayout layout;
    ReportSection& header =
        layout.AddSection(QStringLiteral("Header"), ReportSectionKind::ReportHeader, 3225);
    header.controls = {image, line};

    ReportDocument doc = LayoutReport(layout, ReportData(), Letter);
    QList<PageItem> pictures = doc.pages[0].Find(QStringLiteral("imgLogo"));
    ASSERT_EQ(pictures.size(), 1);
    // 2:1 picture in a 1530 x 1770 box: full width, half as high, centred vertically.
    EXPECT_EQ(pictures[0].kind, PageItem::Image);
    EXPECT_EQ(pictures[0].rect, QRectF(1440 + 270, 1440 + 150 + (1770 - 765) / 2.0, 1530, 765));
    QList<PageItem> rules = doc.pages[0].Find(QStringLiteral("Line1"));
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules[0].kind, PageItem::Line);
    EXPECT_EQ(rules[0].rect.topLeft(), QPointF(1440, 1440 + 2850));
    EXPECT_EQ(rules[0].rect.bottomRight(), QPointF(1440 + 8520, 1440 + 2850));

    // No picture: nothing printed.
    layout.Control(QStringLiteral("imgLogo")).picture = QImage();
    doc = LayoutReport(layout, ReportData(), Letter);
    EXPECT_TRUE(doc.pages[0].Find(QStringLiteral("imgLogo")).isEmpty());
}

// At 1/15 pixel per twip the 1440 margin is 96 px, the 600 twip label 40 px high and 200 px wide,
// and the rule 1500 twips down lies at 96 + 100. The checks test for ink in the label's box and on
// the rule, and for none in the margin, to the right, or in the gap between 40 and 100 px.
TEST_F(ReportEngineTest, PainterDrawsItemsWhereTheirTwipsSay) {
    ReportLayout layout;
    ReportSection& header =
        layout.AddSection(QStringLiteral("Header"), ReportSectionKind::ReportHeader, 2000);
    QFont big(QStringLiteral("Arial"));
    big.setPointSizeF(20);
    ReportControl label = Label(QStringLiteral("lblBig"), QStringLiteral("WWWW"), 0, 0, 3000, 600);
    label.font = big;
    ReportControl rule;
    rule.name = QStringLiteral("Line1");
    rule.kind = ReportControlKind::Line;
    rule.top = 1500;
    rule.width = 3000;
    rule.height = 0;
    rule.borderWidth = 30;
    header.controls = {label, rule};
    ReportDocument doc = LayoutReport(layout, ReportData(), Letter);

    // 1/15 pixel per twip: the page is 816 x 1056 pixels, the margin 96.
    QImage image(816, 1056, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintReportPage(painter, doc.pages[0], 1.0 / 15);
    }
    auto darkIn = [&](const QRect& area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    EXPECT_GT(darkIn(QRect(96, 96, 200, 40)), 50);           // the label's box
    EXPECT_GT(darkIn(QRect(96, 96 + 100 - 2, 200, 5)), 150); // the rule at 1500 twips
    EXPECT_EQ(darkIn(QRect(0, 0, 816, 94)), 0);              // the top margin
    EXPECT_EQ(darkIn(QRect(96 + 210, 96, 500, 900)), 0);     // right of the controls
    EXPECT_EQ(darkIn(QRect(96, 96 + 45, 200, 50)), 0);       // between label and rule
}

// Each text drawn alone, as the painter really draws it: in the report font's
// face (Arial is Liberation Sans here), labels whole however narrow their box,
// text boxes (and labels of a name) cut after the whole characters that fit
// their box and marked so, unless they show a number (an amount, a count) or
// are kept whole: those run out of the box on the side away from their
// alignment, since a figure cut at its box reads as another figure.
TEST_F(ReportEngineTest, TextIsDrawnInTheReportFaceAndLabelsAndNumbersWhole) {
    // In each case the drawn ink must match the expected ink of the item's text in Liberation
    // Sans. Cut texts must also end in the cut mark, begin the original text and stay inside their
    // box. Uncut narrow texts must be wider than their box, which proves they ran out of it.
    const QString number = QStringLiteral("Invoice Number:");
    const QString total = QStringLiteral("Order Total (including tax)");
    const QString money = QStringLiteral("Currency");
    struct Case {
        const char* name;
        ReportControlKind kind;
        Variant value;
        QString format;
        int width;
        Qt::Alignment alignment;
        bool keepWhole;
        bool clipped;
    };
    const Case cases[] = {
        {"label as designed",
         ReportControlKind::Label,
         number,
         {},
         1290,
         Qt::AlignLeft,
         false,
         false},
        {"right label as designed",
         ReportControlKind::Label,
         total,
         {},
         1920,
         Qt::AlignRight,
         false,
         false},
        {"narrow label", ReportControlKind::Label, number, {}, 500, Qt::AlignLeft, false, false},
        {"narrow right label",
         ReportControlKind::Label,
         total,
         {},
         500,
         Qt::AlignRight,
         false,
         false},
        {"narrow centred label",
         ReportControlKind::Label,
         total,
         {},
         500,
         Qt::AlignHCenter,
         false,
         false},
        {"narrow label of a name",
         ReportControlKind::Label,
         number,
         {},
         500,
         Qt::AlignLeft,
         false,
         true},
        {"narrow text box",
         ReportControlKind::TextBox,
         number,
         {},
         500,
         Qt::AlignLeft,
         false,
         true},
        {"narrow right text box",
         ReportControlKind::TextBox,
         number,
         {},
         500,
         Qt::AlignRight,
         false,
         true},
        {"money in a narrow right box", ReportControlKind::TextBox,
         Variant(Currency::fromRaw(8999999100)), money, 735, Qt::AlignRight, false, false},
        {"money in a narrow left box", ReportControlKind::TextBox,
         Variant(Currency::fromRaw(8999999100)), money, 735, Qt::AlignLeft, false, false},
        {"a sum in a narrow centred box", ReportControlKind::TextBox, Variant(899999.91), money,
         500, Qt::AlignHCenter, false, false},
        {"a count in a narrow box",
         ReportControlKind::TextBox,
         Variant(1234567890),
         {},
         300,
         Qt::AlignLeft,
         false,
         false},
        {"a number held as text, kept whole",
         ReportControlKind::TextBox,
         Variant(QStringLiteral("2026000041")),
         {},
         300,
         Qt::AlignRight,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool label = c.kind == ReportControlKind::Label;
        ReportControl control =
            label ? Label(QStringLiteral("ctl"), c.value.toString(), 3000, 0, c.width)
                  : TextBox(QStringLiteral("ctl"), QStringLiteral("Value"), {}, 3000, 0, c.width);
        control.alignment = c.alignment;
        control.format = c.format;
        control.keepWhole = c.keepWhole;
        // Only the label cases marked clipped set fitToBox; the clipped text boxes are cut without
        // it.
        control.fitToBox = label && c.clipped;
        const ReportDocument doc = OneControl(control, Row({{QStringLiteral("Value"), c.value}}));
        // value(0) gives an empty item when none printed, so the next assertion fails cleanly
        // instead of indexing past the end.
        const PageItem item = doc.pages[0].Find(QStringLiteral("ctl")).value(0);
        ASSERT_FALSE(item.text.isEmpty());

        // The area reaches 2000 twips either side of the box, so ink that runs out of it is still
        // measured.
        const QRectF ink = DrawnInk(doc.pages[0], item.rect.adjusted(-2000, -100, 2000, 100));
        ASSERT_FALSE(ink.isEmpty());
        // Drawn whole, as its text reads: none of its letters cut.
        const QRectF whole = ExpectedInk(item, QStringLiteral("Liberation Sans"));
        EXPECT_NEAR(ink.left(), whole.left(), kInkSlackTwips);
        EXPECT_NEAR(ink.right(), whole.right(), kInkSlackTwips);
        if (c.clipped) {
            // Its whole characters that fit, marked as cut, inside its box.
            const QString mark = QString::fromUtf16(kCutTextMark);
            EXPECT_TRUE(item.text.endsWith(mark)) << item.text.toStdString();
            EXPECT_TRUE(c.value.toString().startsWith(item.text.chopped(mark.size())));
            // At least two whole characters must remain before the mark.
            EXPECT_GE(item.text.size(), mark.size() + 2);
            EXPECT_GE(ink.left(), item.rect.left() - kInkSlackTwips);
            EXPECT_LE(ink.right(), item.rect.right() + kInkSlackTwips);
        } else if (c.width < 1000) {
            // Every case but the designed labels is wider than its box.
            EXPECT_GT(whole.width(), item.rect.width() + 2 * kInkSlackTwips);
        }
    }
}

// A text that runs out of its box never meets the text beside it on its
// line: a caption moves aside (drawn smaller where the section's edge stops
// it), a text cut at its box is cut shorter, and the running text stays
// whole where it was.
TEST_F(ReportEngineTest, ATextRunningOutOfItsBoxKeepsAGapFromItsNeighbour) {
    const Variant wide(Currency::fromRaw(8999999999100)); // $899,999,999.91
    const QString money = QStringLiteral("Currency");
    struct Case {
        const char* name;
        ReportControl neighbour;
        Qt::Alignment runs; // the amount's alignment: right runs left, left runs right
        bool shrinks;       // the neighbour must be drawn smaller to clear it
    };
    // The amount box runs from 3000 to 3900. The right-aligned caption ends at 2950, so the
    // amount, running left, pushes it left.
    ReportControl rightCaption =
        Label(QStringLiteral("nb"), QStringLiteral("Tax Total"), 1500, 0, 1450);
    rightCaption.alignment = Qt::AlignRight;
    // Starting at 0 and ending at 2950, this caption cannot move left past the section's edge, so
    // it has to be drawn smaller.
    ReportControl edgeCaption =
        Label(QStringLiteral("nb"), QStringLiteral("Order Total, including every tax and charge"),
              0, 0, 2950);
    edgeCaption.alignment = Qt::AlignRight;
    const Case cases[] = {
        {"a caption before it moves left", rightCaption, Qt::AlignRight, false},
        {"a caption at the section's edge is drawn smaller", edgeCaption, Qt::AlignRight, true},
        {"a name cut at its box is cut shorter",
         TextBox(QStringLiteral("nb"), QStringLiteral("Name"), {}, 300, 0, 2650), Qt::AlignRight,
         false},
        {"a caption after it moves right",
         Label(QStringLiteral("nb"), QStringLiteral("Warehouse:"), 3950, 0, 1200), Qt::AlignLeft,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportLayout layout;
        ReportSection& section =
            layout.AddSection(QStringLiteral("Detail"), ReportSectionKind::Detail, 300);
        ReportControl amount =
            TextBox(QStringLiteral("amt"), QStringLiteral("Value"), {}, 3000, 0, 900);
        amount.alignment = c.runs;
        amount.format = money;
        section.controls = {c.neighbour, amount};
        ReportData data;
        data.rows.append(Row({{QStringLiteral("Value"), wide},
                              {QStringLiteral("Name"), QStringLiteral("Pump housing, cast iron, "
                                                                      "long pattern, spare")}}));
        const ReportDocument doc = LayoutReport(layout, data, Letter);
        const auto inkOf = [&](const char* control) {
            ReportPage alone;
            alone.items = doc.pages[0].Find(QString::fromLatin1(control));
            return DrawnInk(alone, QRectF(0, 0, Letter.width(), 2000));
        };
        const QRectF neighbour = inkOf("nb");
        const QRectF running = inkOf("amt");
        ASSERT_FALSE(neighbour.isEmpty());
        ASSERT_FALSE(running.isEmpty());
        const PageItem item = doc.pages[0].Find(QStringLiteral("amt")).value(0);
        // The amount whole, where its box and alignment put it.
        const QRectF whole = ExpectedInk(item, QStringLiteral("Liberation Sans"));
        EXPECT_NEAR(running.left(), whole.left(), kInkSlackTwips);
        EXPECT_NEAR(running.right(), whole.right(), kInkSlackTwips);
        EXPECT_EQ(item.rect, QRectF(layout.leftMargin + 3000, layout.topMargin, 900, 240));
        // A right-aligned amount runs left, so the gap is from the neighbour's right ink to the
        // amount's left ink; a left-aligned one is measured the other way.
        const double gap = c.runs & Qt::AlignRight ? running.left() - neighbour.right()
                                                   : neighbour.left() - running.right();
        EXPECT_GE(gap, kPrintedTextGap - kInkSlackTwips);
        const PageItem moved = doc.pages[0].Find(QStringLiteral("nb")).value(0);
        // Never into the margin.
        EXPECT_GE(neighbour.left(), layout.leftMargin - kInkSlackTwips);
        // The designed size is resolved against the report font, so a neighbour with no font of
        // its own compares against 8.25. Only the edge caption may come out smaller.
        EXPECT_EQ(moved.font.pointSizeF() < c.neighbour.font.resolve(layout.font).pointSizeF(),
                  c.shrinks);
        if (c.neighbour.kind == ReportControlKind::Label) {
            // A caption is still drawn whole.
            const QRectF caption = ExpectedInk(moved, QStringLiteral("Liberation Sans"));
            EXPECT_NEAR(neighbour.left(), caption.left(), kInkSlackTwips);
            EXPECT_NEAR(neighbour.right(), caption.right(), kInkSlackTwips);
        }
    }
}

// Two names whose boxes overlap or touch: the left one yields to what the
// right one draws, ending the printed gap before it, cut after a whole
// character and marked; beside a box that draws nothing, or where both fit,
// it keeps its box and its text.
TEST_F(ReportEngineTest, ANameBesideAnotherYieldsToWhatThatOneDraws) {
    // The city box spans 5430 to 6870. A state at 6825 overlaps it by 45 twips and one at 6870
    // touches it. An empty state prints nothing, so the city keeps its full box even though its
    // text is cut.
    const QString longCity = QStringLiteral("Wagga Wagga Riverina Region");
    struct Case {
        const char* name;
        QString city, state;
        int stateLeft;
        bool cut;    // the city is cut
        bool yields; // ... short of its box, clear of the state
    };
    const Case cases[] = {
        {"overlapping boxes", longCity, QStringLiteral("New South Wales"), 6825, true, true},
        {"touching boxes", longCity, QStringLiteral("NSW"), 6870, true, true},
        {"beside a box that draws nothing", longCity, QString(), 6825, true, false},
        {"both fit", QStringLiteral("Leeds"), QStringLiteral("WY"), 6825, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportLayout layout;
        layout.AddSection(QStringLiteral("Detail"), ReportSectionKind::Detail, 300).controls = {
            TextBox(QStringLiteral("txtCity"), QStringLiteral("City"), {}, 5430, 0, 1440),
            TextBox(QStringLiteral("txtState"), QStringLiteral("State"), {}, c.stateLeft, 0, 870)};
        ReportData data;
        data.rows.append(
            Row({{QStringLiteral("City"), c.city}, {QStringLiteral("State"), c.state}}));
        const ReportDocument doc = LayoutReport(layout, data, Letter);
        const PageItem city = doc.pages[0].Find(QStringLiteral("txtCity")).value(0);
        const QString mark = QString::fromUtf16(kCutTextMark);
        // 1440 + 5430 + 1440 = 8310.
        const double boxRight = layout.leftMargin + 5430 + 1440;
        if (c.cut) {
            EXPECT_TRUE(city.text.endsWith(mark)) << city.text.toStdString();
            EXPECT_TRUE(c.city.startsWith(city.text.chopped(mark.size())));
        } else {
            EXPECT_EQ(city.text, c.city);
        }
        const auto inkOf = [&](const char* control) {
            ReportPage alone;
            alone.items = doc.pages[0].Find(QString::fromLatin1(control));
            return DrawnInk(alone, QRectF(0, 0, Letter.width(), 2000));
        };
        const QRectF cityInk = inkOf("txtCity");
        // Drawn whole, as its text reads.
        const QRectF whole = ExpectedInk(city, QStringLiteral("Liberation Sans"));
        EXPECT_NEAR(cityInk.left(), whole.left(), kInkSlackTwips);
        EXPECT_NEAR(cityInk.right(), whole.right(), kInkSlackTwips);
        EXPECT_LE(cityInk.right(), boxRight + kInkSlackTwips);
        if (c.yields) {
            const QRectF stateInk = inkOf("txtState");
            ASSERT_FALSE(stateInk.isEmpty());
            // A yielding city box ends at least kPrintedTextGap before the state's ink, not just
            // before the state's box.
            EXPECT_LE(city.rect.right(), stateInk.left() - kPrintedTextGap + kInkSlackTwips);
            EXPECT_GE(stateInk.left() - cityInk.right(), kPrintedTextGap - 2 * kInkSlackTwips);
        } else if (c.state.isEmpty()) {
            // Beside a state that draws nothing, the box keeps its designed right edge.
            EXPECT_DOUBLE_EQ(city.rect.right(), boxRight);
        }
        EXPECT_DOUBLE_EQ(city.rect.left(), layout.leftMargin + 5430);
    }
}

// The PDF carries the faces the page was drawn in: the report font for every
// control without a font of its own, whether it was given one at run time or not.
TEST_F(ReportEngineTest, PdfAndPrinterEmbedTheReportFace) {
    ReportLayout layout = ListLayout(); // the report font: Arial 8.25
    // A title of its own, bold; a heading given only a size on top of the report font.
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    // The title gets its own bold face, and the heading a copy of the report font with only the
    // size changed. Both routes, SaveReportPdf and PrintReport, must embed exactly the regular and
    // bold Liberation Sans faces.
    layout.Control(QStringLiteral("lblTitle")).SetFont(bold);
    ReportControl& heading = layout.Control(QStringLiteral("lblHeading"));
    QFont sized = heading.font.resolve(layout.font);
    sized.setPointSizeF(12);
    heading.SetFont(sized);
    const ReportDocument doc = LayoutReport(layout, ListData(3), Letter);

    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    ASSERT_TRUE(SaveReportPdf(doc, saved));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    ASSERT_TRUE(PrintReport(doc, printer));
    for (const QString& path : {saved, printed}) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList fonts = PdfFontNames(file.readAll());
        fonts.sort();
        EXPECT_EQ(fonts, QStringList({"LiberationSans", "LiberationSans-Bold"}));
    }
}

TEST_F(ReportEngineTest, PdfIsWrittenWithEveryPage) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.pdf"));
    ReportDocument doc = LayoutReport(ListLayout(), ListData(30), Letter);
    ASSERT_TRUE(SaveReportPdf(doc, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Matching "/Type /Page" with its newline counts page objects and not the "/Type /Pages" tree
    // node: 3, as in the 30-row list test.
    EXPECT_EQ(bytes.count("/Type /Page\n"), 3);

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The text check runs only when pdftotext is installed; the page count above holds either way.
    if (!pdftotext.isEmpty()) {
        QProcess process;
        process.start(pdftotext, {path, QStringLiteral("-")});
        ASSERT_TRUE(process.waitForFinished(30000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QStringLiteral("Item 30"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("List Report")));
    }

    // A folder that does not exist makes SaveReportPdf return false.
    EXPECT_FALSE(SaveReportPdf(doc, dir.filePath(QStringLiteral("no/such/folder/x.pdf"))));
}

TEST_F(ReportEngineTest, PrintingHonoursThePrintersPageRange) {
    QTemporaryDir dir;
    ReportDocument doc = LayoutReport(ListLayout(), ListData(30), Letter);
    struct Case {
        bool range;
        int from, to, pages;
    };
    // With no range all 3 pages print; 2 to 2 prints one; 2 to 9 prints only pages 2 and 3, the
    // ones that exist.
    for (const Case& c : {Case{false, 0, 0, 3}, Case{true, 2, 2, 1}, Case{true, 2, 9, 2}}) {
        SCOPED_TRACE(c.pages);
        // The file name carries from and to, so each case writes its own file.
        const QString path = dir.filePath(QStringLiteral("print%1%2.pdf").arg(c.from).arg(c.to));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        if (c.range) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(c.from, c.to);
        }
        ASSERT_TRUE(PrintReport(doc, printer));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().count("/Type /Page\n"), c.pages);
    }
}

TEST_F(ReportEngineTest, PageSizeDefaultsToThePrintersPaperOrLetter) {
    const QSizeF size = DefaultPageSizeTwips();
    // With no default printer Letter is used; otherwise the printer's default paper in inches ×
    // 1440.
    if (QPrinterInfo::defaultPrinter().isNull())
        EXPECT_EQ(size, Letter);
    else
        EXPECT_EQ(size,
                  QPrinterInfo::defaultPrinter().defaultPageSize().size(QPageSize::Inch) * 1440.0);
    // LayoutReport without a size uses that same default; an explicit size is kept as given.
    EXPECT_EQ(LayoutReport(ListLayout(), ListData(1)).pageSize, size);
    EXPECT_EQ(LayoutReport(ListLayout(), ListData(1), QSizeF(11906, 16838)).pageSize,
              QSizeF(11906, 16838));
}

TEST_F(ReportEngineTest, SectionsControlsAndFieldsAreFoundByNameInAnyCase) {
    ReportLayout layout = GroupLayout();
    EXPECT_EQ(layout.font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(layout.font.pointSizeF(), 8.25);
    // Both lookups must return the same control object, whatever the letter case of the names.
    EXPECT_EQ(&layout.Control(QStringLiteral("TXTNAME")),
              &layout.Section(QStringLiteral("cmline_detail")).Control(QStringLiteral("txtName")));
    EXPECT_EQ(layout.FindControl(QStringLiteral("nothing")), nullptr);
    // FindControl returns nullptr for a missing name, while Control and Section throw
    // std::out_of_range. A section's Control searches only that section.
    EXPECT_THROW(layout.Control(QStringLiteral("nothing")), std::out_of_range);
    EXPECT_THROW(layout.Section(QStringLiteral("nothing")), std::out_of_range);
    EXPECT_THROW(layout.Section(QStringLiteral("PageHeader")).Control(QStringLiteral("txtName")),
                 std::out_of_range);

    ReportRow row = Row({{QStringLiteral("Invoice.SubmittedDate"), MakeDate(2004, 3, 5)}});
    EXPECT_EQ(row.Field(QStringLiteral("invoice.submitteddate")), Variant(MakeDate(2004, 3, 5)));
    // A field is matched on its whole dotted name, so the last part alone is not found and reads
    // as empty.
    EXPECT_TRUE(row.Field(QStringLiteral("SubmittedDate")).isEmpty());
    // Setting the same name in other letter case replaces the value instead of adding a field, so
    // the count stays 1, and the stored Null is told apart from a missing field.
    row.Set(QStringLiteral("INVOICE.SUBMITTEDDATE"), Variant::Null());
    EXPECT_EQ(row.FieldCount(), 1);
    EXPECT_TRUE(row.Field(QStringLiteral("Invoice.SubmittedDate")).isNull());
}

// Rows read into one table give back each value as it was read, of its own
// type; a row that is changed takes its values out and leaves its
// neighbours as they were.
TEST_F(ReportEngineTest, RowsOfATableGiveBackTheirValuesAsRead) {
    const QList<Variant> values = {Variant(),
                                   Variant::Null(),
                                   Variant(true),
                                   Variant(false),
                                   Variant(qint64(-9007199254740993LL)),
                                   Variant(-0.1),
                                   Variant(Currency::fromRaw(-123456789)),
                                   Variant(MakeDate(2004, 3, 5)),
                                   Variant(QString()),
                                   Variant(QStringLiteral("")),
                                   Variant(QString::fromUtf16(u"d\u00e9j\u00e0 \U0001F600 \xD800")),
                                   Variant(QStringLiteral("last")),
                                   Variant(QString::fromUtf16(u"d\u00e9j\u00e0 vu")),
                                   Variant(QString(1 << 21, QChar(u'x')))};
    // Two fields a row, so the values fall into seven rows.
    auto table = std::make_shared<ReportRowTable>(std::make_shared<const ReportFieldNames>(
        QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    for (const Variant& value : values)
        table->Append(value);
    // Squeeze is called once all values are appended and before any row is read.
    table->Squeeze();
    ASSERT_EQ(table->RowCount(), 7);
    const std::shared_ptr<const ReportRowTable> shared = table;
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        const ReportRow row(shared, i / 2);
        const Variant read =
            row.Field(i % 2 == 0 ? QStringLiteral("first") : QStringLiteral("SECOND"));
        EXPECT_EQ(read.type(), values[i].type());
        EXPECT_EQ(read, values[i]);
        if (read.type() == Variant::Type::String) {
            EXPECT_EQ(read.rawString().isNull(), values[i].rawString().isNull());
            EXPECT_EQ(read.rawString(), values[i].rawString());
        }
    }
    EXPECT_EQ(ReportRow(shared, 0).FieldCount(), 2);
    EXPECT_FALSE(ReportRow(shared, 0).Has(QStringLiteral("Third")));

    // Setting fields on this row changes only the row: another ReportRow over row 3 of the same
    // table still reads values[7].
    ReportRow changed(shared, 3);
    changed.Set(QStringLiteral("Second"), Variant(qint64(7)));
    changed.Set(QStringLiteral("Third"), Variant(QStringLiteral("added")));
    EXPECT_EQ(changed.FieldCount(), 3);
    EXPECT_EQ(changed.Field(QStringLiteral("First")), values[6]);
    EXPECT_EQ(changed.Field(QStringLiteral("Second")), Variant(qint64(7)));
    EXPECT_EQ(changed.Field(QStringLiteral("Third")), Variant(QStringLiteral("added")));
    EXPECT_EQ(ReportRow(shared, 3).Field(QStringLiteral("Second")), values[7]);
}

// Texts given as UTF-8 read back as the same texts given as QStrings (empty,
// ASCII, other letters, longer than a cell holds), beside other values.
TEST_F(ReportEngineTest, TextsAppendedAsUtf8ReadBackAsTheirStrings) {
    const QList<QString> texts = {QStringLiteral(""), QStringLiteral("Widget 10 mm"),
                                  QString::fromUtf16(u"d\u00e9j\u00e0 \U0001F600 vu"),
                                  QString(1 << 21, QChar(u'x'))};
    // Each pass appends a text and a number, so each pass is one row of the two-field table.
    auto table = std::make_shared<ReportRowTable>(std::make_shared<const ReportFieldNames>(
        QStringList{QStringLiteral("Text"), QStringLiteral("Number")}));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        table->AppendUtf8Text(texts[i].toUtf8());
        table->Append(Variant(qint64(i)));
    }
    const std::shared_ptr<const ReportRowTable> shared = table;
    ASSERT_EQ(shared->RowCount(), int(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        const Variant read = ReportRow(shared, int(i)).Field(QStringLiteral("Text"));
        ASSERT_EQ(read.type(), Variant::Type::String);
        // Even the empty UTF-8 text reads back as a non-null string.
        EXPECT_FALSE(read.rawString().isNull());
        EXPECT_EQ(read.rawString(), texts[i]);
        EXPECT_EQ(ReportRow(shared, int(i)).Field(QStringLiteral("Number")), Variant(qint64(i)));
    }
}

// The preview window: modeless, titled with the caption, page by page.
// The letters either side of the table's one-byte texts' last one print as
// read: "ÿ" (U+00FF) is held in a byte, "Ā" (U+0100) is not, and a text
// that mixes them is held as it comes.
TEST_F(ReportEngineTest, LettersAtTheEndOfOneByteTextsPrintAsRead) {
    // The texts go through the table, the layout and the PDF, and must read back the same at each
    // step.
    const QStringList texts = {QString::fromUtf16(u"\u00ff"), QString::fromUtf16(u"\u0100"),
                               QString::fromUtf16(u"Gr\u00fc\u00dfe \u00ff\u0100 Ende"),
                               QString::fromUtf16(u"\u0100\u00ff\u0101")};
    auto table = std::make_shared<ReportRowTable>(
        std::make_shared<const ReportFieldNames>(QStringList{QStringLiteral("Name")}));
    for (const QString& text : texts)
        table->Append(Variant(text));
    const std::shared_ptr<const ReportRowTable> shared = table;
    ReportData data;
    for (int i = 0; i < table->RowCount(); ++i)
        data.rows.append(ReportRow(shared, i));
    ReportLayout layout;
    layout.AddSection(QStringLiteral("Detail"), ReportSectionKind::Detail, 300)
        .controls.append(
            TextBox(QStringLiteral("txtName"), QStringLiteral("Name"), {}, 0, 0, 4000));
    const ReportDocument doc = LayoutReport(layout, data, Letter);
    EXPECT_EQ(doc.Texts(QStringLiteral("txtName")).join(u'|').toStdString(),
              texts.join(u'|').toStdString());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("letters.pdf"));
    ASSERT_TRUE(SaveReportPdf(doc, path));
    bool found = false;
    QStringList words;
    for (const PdfWord& word : PdfWords(path, &found))
        words << word.text;
    // Unlike the PDF page test, this one fails when pdftotext is missing instead of skipping the
    // text check.
    ASSERT_TRUE(found) << "pdftotext (poppler-utils, scripts/setup.sh) is needed";
    // Splitting into words and joining with spaces leaves texts that contain spaces unchanged, so
    // both sides compare as one string.
    EXPECT_EQ(words.join(u' ').toStdString(), texts.join(u' ').toStdString());
}

class ReportPreviewTest : public PinnedLocaleTest {
protected:
    // Deletes every top-level window named "ReportPreview", since the preview is modeless and
    // would otherwise outlive the test.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("ReportPreview"))
                delete w;
        PinnedLocaleTest::TearDown();
    }
    template <typename T> static T* Child(QWidget* window, const char* name) {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        // A missing child fails the test but still returns nullptr, so callers that go on to use
        // it must not be reached.
        if (!child)
            ADD_FAILURE() << "no control " << name;
        return child;
    }
    static QString PageText(QWidget* window) { return Child<QLabel>(window, "lblPage")->text(); }
};

TEST_F(ReportPreviewTest, OpensModelessWithTheCaptionAndTurnsPages) {
    QPointer<QWidget> window = ShowReportPreview(LayoutReport(ListLayout(), ListData(30), Letter));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("List Report"));
    EXPECT_EQ(PageText(window), QStringLiteral("Page 1 of 3"));
    QWidget* view = Child<QWidget>(window, "pageView");

    struct Step {
        const char* button;
        const char* expected;
    };
    const Step steps[] = {{"cmdNextPage", "Page 2 of 3"},
                          {"cmdNextPage", "Page 3 of 3"},
                          {"cmdPreviousPage", "Page 2 of 3"},
                          {"cmdLastPage", "Page 3 of 3"},
                          {"cmdFirstPage", "Page 1 of 3"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        QPushButton* button = Child<QPushButton>(window, step.button);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(PageText(window), QString::fromLatin1(step.expected));
        // mid(5, 1) reads the one digit after "Page ", which the view's "page" property must
        // match; this holds only while pages stay below 10.
        EXPECT_EQ(view->property("page").toInt(), PageText(window).mid(5, 1).toInt());
    }
    // At the first page there is no going back, at the last no going on.
    EXPECT_FALSE(Child<QPushButton>(window, "cmdPreviousPage")->isEnabled());
    QTest::mouseClick(Child<QPushButton>(window, "cmdLastPage"), Qt::LeftButton);
    EXPECT_FALSE(Child<QPushButton>(window, "cmdNextPage")->isEnabled());

    // Zoom: 200 % draws the page twice as wide as 100 %.
    QComboBox* zoom = Child<QComboBox>(window, "cboZoom");
    zoom->setCurrentText(QStringLiteral("100%"));
    const int normal = view->width();
    zoom->setCurrentText(QStringLiteral("200%"));
    // The view is the paper plus 12 px of grey on each side, 24 in all. At 100 % the paper is
    // 12240 twips × dpi / 1440, so 816 px at 96 dpi.
    EXPECT_NEAR(view->width() - 24, 2 * (normal - 24), 2);
    EXPECT_NEAR(normal - 24, 12240.0 * window->logicalDpiX() / 1440, 1);

    QTest::mouseClick(Child<QPushButton>(window, "cmdClose"), Qt::LeftButton);
    // Close deletes the window later, so posted deletes are processed before the QPointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ReportPreviewTest, SavesAsPdfAndPrintsThroughTheDialogs) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("saved.pdf"));
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    QWidget* window = ShowReportPreview(LayoutReport(ListLayout(), ListData(3), Letter));
    ASSERT_NE(window, nullptr);
    // The hook sends print output to a PDF file; the previous hook is kept and put back
    // afterwards.
    PreviewPrinterSetup previous = SetPreviewPrinterSetup([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
    });
    {
        FileDialogScript dialogs;
        // Answers are used in queue order: an empty save path cancels, the second save writes the
        // PDF, and the first print dialog is cancelled.
        dialogs.AnswerSave(QString()); // cancelled: nothing written
        dialogs.AnswerSave(pdf);
        dialogs.AnswerPrint(false); // cancelled: nothing printed
        QTest::mouseClick(Child<QPushButton>(window, "cmdSavePdf"), Qt::LeftButton);
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
        QTest::mouseClick(Child<QPushButton>(window, "cmdSavePdf"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(window, "cmdPrint"), Qt::LeftButton);
        // Three dialogs were shown even though two of them were cancelled.
        ASSERT_EQ(dialogs.Log().size(), 3);
        EXPECT_EQ(dialogs.Log()[0].kind, FileDialogRequest::Kind::Save);
        EXPECT_TRUE(QFile(pdf).size() > 0);
        EXPECT_FALSE(QFile::exists(printed));
        dialogs.AnswerPrint(true);
        QTest::mouseClick(Child<QPushButton>(window, "cmdPrint"), Qt::LeftButton);
    }
    SetPreviewPrinterSetup(previous);
    QFile file(printed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The print answered yes after the scope ended writes the three rows on one page.
    EXPECT_EQ(file.readAll().count("/Type /Page\n"), 1);
}

// On screen the page is drawn by the same painter: the label in a box too
// narrow for it shows whole, in the report font's face.
TEST_F(ReportPreviewTest, TheScreenShowsLabelsWholeInTheReportFace) {
    const ReportDocument doc = OneControl(
        Label(QStringLiteral("lblNumber"), QStringLiteral("Invoice Number:"), 3000, 0, 500),
        ReportRow());
    QWidget* window = ShowReportPreview(doc);
    ASSERT_NE(window, nullptr);
    QComboBox* zoom = Child<QComboBox>(window, "cboZoom");
    // The zoom entries carry their percentage as data, so 200 % is found by its value.
    zoom->setCurrentIndex(zoom->findData(200));
    QWidget* view = Child<QWidget>(window, "pageView");
    // Pixels per twip at 200 %: 2 × dpi / 1440.
    const double scale = 2.0 * view->logicalDpiX() / 1440;
    const QImage screen = view->grab().toImage();

    const PageItem item = doc.pages[0].Find(QStringLiteral("lblNumber")).value(0);
    const int gap = 12; // grey around the paper
    const QRectF area = item.rect.adjusted(-1500, -60, 1500, 60);
    const QRect pixels = QRectF(area.topLeft() * scale, area.size() * scale).toRect();
    // The grab includes the 12 px grey border, so the paper's coordinates are shifted by it before
    // cutting out the area.
    const QRect ink = InkBounds(screen.copy(pixels.translated(gap, gap)));
    ASSERT_FALSE(ink.isEmpty());
    const QRectF whole = ExpectedInk(item, QStringLiteral("Liberation Sans"));
    EXPECT_NEAR(pixels.left() + ink.left(), whole.left() * scale, 2);
    EXPECT_NEAR(pixels.left() + ink.right() + 1, whole.right() * scale, 2);
}

// While a PreviewScript lives, ShowReportPreview returns nullptr and records the document instead
// of opening a window; once it is gone a real window opens.
TEST_F(ReportPreviewTest, ScriptRecordsInsteadOfShowing) {
    {
        PreviewScript script;
        EXPECT_EQ(ShowReportPreview(LayoutReport(GroupLayout(), GroupData(), Letter)), nullptr);
        ASSERT_EQ(script.Shown().size(), 1);
        EXPECT_EQ(script.Shown()[0].caption, QStringLiteral("Invoice"));
        EXPECT_EQ(script.Shown()[0].Texts(QStringLiteral("txtName")),
                  QStringList({"Bolt", "Nut", "Washer"}));
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_NE(w->objectName(), QStringLiteral("ReportPreview"));
    }
    QWidget* window = ShowReportPreview(LayoutReport(GroupLayout(), GroupData(), Letter));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Invoice"));
}
