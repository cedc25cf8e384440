/*
 * Checks five report layouts two ways: their designed shape (caption, width, margins, font,
 * sections in print order, and each control's position, binding, format, alignment, font and
 * visibility), and what they print when laid out over data. Build turns a report name into a
 * freshly built layout, so the table-driven cases can loop over names. kControls is the one table
 * of expected controls, and its per-report row count also caps how many controls each layout may
 * hold. The print tests lay a layout over hand-built ReportData or over database rows and inspect
 * the text and rectangles of the resulting pages. The database tests either reset the main data
 * environment or set its command parameters before OpenConnection.
 */
#include "RenderedPage.h"
#include "ReportFixture.h"

#include "invoicing/reports/MainDataEnvironment.h"
#include "invoicing/reports/drepFilterReorder.h"
#include "invoicing/reports/drepInvoice.h"
#include "invoicing/reports/drepPickingList.h"
#include "invoicing/reports/drepReorder.h"
#include "invoicing/reports/drepStockLevel.h"
#include "platform/core/Currency.h"
#include "platform/widgets/ReportPages.h"

#include <QImage>
#include <QMap>
#include <QStringList>
#include <functional>
#include <ostream>

// Google Test looks up a PrintTo overload to show values in failure messages, so QString
// comparisons print as quoted text instead of raw bytes.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using Kind = ReportControlKind;
using SectionKind = ReportSectionKind;
// The page size handed to every layout call in these tests. After the 1440 left and right margins
// checked below it leaves 12240 - 2*1440 = 9360 across, which is more than the widest report width
// of 8520.
const QSizeF kLetter(12240, 15840);

// Builds a fresh layout on each call, so a test may change or inspect the result without affecting
// later calls.
ReportLayout Build(const QString& report) {
    // Built once, on first use. The keys must match the names in kReports and in the test tables,
    // because lookups are by exact string.
    static const QMap<QString, std::function<ReportLayout()>> builders = {
        {QStringLiteral("drepInvoice"), drepInvoice},
        {QStringLiteral("drepPickingList"), drepPickingList},
        {QStringLiteral("drepReorder"), drepReorder},
        {QStringLiteral("drepStockLevel"), drepStockLevel},
        {QStringLiteral("drepFilterReorder"), drepFilterReorder},
    };
    // For a name not in the map, value() returns an empty std::function, and calling that throws
    // std::bad_function_call, so a misspelt report name fails loudly.
    return builders.value(report)();
}

// The reports the control-count check walks. A report left out here would escape the "nothing
// beyond the listed controls" check.
const QStringList kReports = {"drepInvoice", "drepPickingList", "drepReorder", "drepStockLevel",
                              "drepFilterReorder"};

// Every report shares the same four 1440 margins and a plain Arial 8.25 font. Only the caption and
// the width differ: 8520 for the invoice and the picking list, 8490 for the three stock reports.
TEST(ReportLayoutsTest, ReportsCarryTheirCaptionWidthMarginsAndFont) {
    struct Case {
        const char* report;
        const char* caption;
        int width;
    };
    const Case cases[] = {
        {"drepInvoice", "Invoice", 8520},
        {"drepPickingList", "Picking List", 8520},
        {"drepReorder", "Reorder Report", 8490},
        {"drepStockLevel", "Stock Level Report", 8490},
        {"drepFilterReorder", "Filtered Reorder Report", 8490},
    };
    for (const Case& c : cases) {
        // Tags each failure with the report name, since the loop body is shared by all five cases.
        SCOPED_TRACE(c.report);
        const ReportLayout layout = Build(QString::fromLatin1(c.report));
        EXPECT_EQ(layout.name, QString::fromLatin1(c.report));
        EXPECT_EQ(layout.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(layout.reportWidth, c.width);
        EXPECT_EQ(layout.leftMargin, 1440);
        EXPECT_EQ(layout.rightMargin, 1440);
        EXPECT_EQ(layout.topMargin, 1440);
        EXPECT_EQ(layout.bottomMargin, 1440);
        EXPECT_EQ(layout.font.family(), QStringLiteral("Arial"));
        EXPECT_DOUBLE_EQ(layout.font.pointSizeF(), 8.25);
        EXPECT_FALSE(layout.font.bold());
    }
    // The data-member names are the command names the reports bind to. The filtered reorder
    // report's member is repFilteredReorder, not a name built from the report's own name.
    EXPECT_EQ(QString::fromLatin1(drepInvoiceDataMember), QStringLiteral("repInvoice"));
    EXPECT_EQ(QString::fromLatin1(drepPickingListDataMember), QStringLiteral("repPickingList"));
    EXPECT_EQ(QString::fromLatin1(drepReorderDataMember), QStringLiteral("repReorder"));
    EXPECT_EQ(QString::fromLatin1(drepStockLevelDataMember), QStringLiteral("repStockLevel"));
    EXPECT_EQ(QString::fromLatin1(drepFilterReorderDataMember),
              QStringLiteral("repFilteredReorder"));
}

// The section names, kinds and heights are compared as whole lists, so a section added, dropped or
// moved out of print order fails even if its own values are right.
TEST(ReportLayoutsTest, SectionsInPrintOrderWithTheirHeights) {
    struct Case {
        const char* report;
        QStringList names;
        QList<SectionKind> kinds;
        QList<int> heights;
    };
    // The invoice and the picking list print a group header and a group footer around their detail
    // rows. The three stock reports have no grouping.
    const QList<SectionKind> invoiceKinds = {SectionKind::ReportHeader, SectionKind::PageHeader,
                                             SectionKind::GroupHeader,  SectionKind::Detail,
                                             SectionKind::GroupFooter,  SectionKind::PageFooter,
                                             SectionKind::ReportFooter};
    const QList<SectionKind> stockKinds = {SectionKind::ReportHeader, SectionKind::PageHeader,
                                           SectionKind::Detail, SectionKind::PageFooter,
                                           SectionKind::ReportFooter};
    // drepFilterReorder's sections have generic names in the order 4, 2, 1, 3, 5. The test relies
    // on the kinds list, not the names, to pin that Section4 is the report header and Section1 is
    // the detail.
    const Case cases[] = {
        {"drepInvoice",
         {"ReportHeader", "PageHeader", "repInvoice_Header", "cmInvoiceLine_Detail",
          "repInvoice_Footer", "PageFooter", "ReportFooter"},
         invoiceKinds,
         {345, 270, 3225, 333, 885, 360, 360}},
        {"drepPickingList",
         {"ReportHeader", "PageHeader", "repPickingList_Header", "cmdPickingLine_Detail",
          "repPickingList_Footer", "PageFooter", "ReportFooter"},
         invoiceKinds,
         {345, 360, 240, 255, 360, 360, 360}},
        {"drepReorder",
         {"ReportHeader", "PageHeader", "repReorder_Detail", "PageFooter", "ReportFooter"},
         stockKinds,
         {375, 360, 255, 360, 360}},
        {"drepStockLevel",
         {"ReportHeader", "PageHeader", "repStockLevel_Detail", "PageFooter", "ReportFooter"},
         stockKinds,
         {375, 375, 273, 360, 360}},
        {"drepFilterReorder",
         {"Section4", "Section2", "Section1", "Section3", "Section5"},
         stockKinds,
         {360, 382, 259, 360, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const ReportLayout layout = Build(QString::fromLatin1(c.report));
        QStringList names;
        QList<SectionKind> kinds;
        QList<int> heights;
        for (const ReportSection& s : layout.sections) {
            names << s.name;
            kinds << s.kind;
            heights << s.height;
            // Every section of every report must be visible. No case lists a hidden section.
            EXPECT_TRUE(s.visible);
        }
        EXPECT_EQ(names, c.names);
        // Compared with == inside EXPECT_TRUE, so a mismatch reports only that the lists differ,
        // not their contents.
        EXPECT_TRUE(kinds == c.kinds);
        EXPECT_EQ(heights, c.heights);
    }
}

// One control as designed. text is the caption of a label or the field of a
// text box; fontSize 0 means the report font; member "" is the report's command.
struct Expected {
    // Names a key of Build, used both to build the layout and to count controls per report.
    const char* report;
    // The section name as the layout stores it, such as repInvoice_Header or the generic Section2
    // of the filtered report.
    const char* section;
    const char* name;
    // Decides how text is checked: for TextBox it must equal dataField with an empty caption, for
    // every other kind it must equal caption with an empty dataField.
    Kind kind;
    // Position and size inside the section, in the layout's own units. A Line has height 0, so it
    // is drawn as a horizontal rule.
    int left, top, width, height;
    const char* text;
    const char* member;
    // The display format string, empty for none. For example "d/MM/yyyy" turns 5 March 2004 into
    // "5/03/2004", as the invoice print test expects.
    const char* format;
    Qt::Alignment alignment;
    // A non-zero size means the control carries its own font (ownFont true), even when that size
    // matches the report's 8.25. The stock-report headings list 8.25 for exactly that reason.
    double fontSize;
    bool bold;
    // False only for the invoice's Text2, whose Aggregate1 value the print test shows never
    // reaches the page.
    bool visible;
};

// Short alignment names so each row of kControls fits on one line.
constexpr Qt::Alignment L = Qt::AlignLeft;
constexpr Qt::Alignment R = Qt::AlignRight;
constexpr Qt::Alignment C = Qt::AlignHCenter;
// Short kind names for the same reason. Img and Ln rows carry empty text, so their captions must
// be empty.
const Kind Lbl = Kind::Label, Txt = Kind::TextBox, Img = Kind::Image, Ln = Kind::Line;

// clang-format off
const Expected kControls[] = {
    // drepInvoice
    {"drepInvoice", "ReportHeader", "Label6", Lbl, 0, 0, 8505, 345, "Invoice", "", "", C, 9.75, true, true},
    {"drepInvoice", "repInvoice_Header", "imgLogo", Img, 270, 150, 1530, 1770, "", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "lblBusinessAddress", Lbl, 1890, 135, 2025, 1815, "", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "lblName", Lbl, 5430, 225, 2955, 240, "", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "txtBusinessName", Txt, 5430, 480, 2955, 240, "BusinessName", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "txtAddress1", Txt, 5430, 720, 2955, 240, "Address1", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "txtAddress2", Txt, 5430, 975, 2940, 240, "Address2", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "txtCity", Txt, 5430, 1230, 1440, 240, "City", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "txtState", Txt, 6825, 1230, 870, 240, "State", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "txtPostCode", Txt, 7725, 1230, 765, 240, "PostCode", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "txtCountry", Txt, 5430, 1490, 1440, 240, "Country", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "txtPhone", Txt, 5430, 1740, 1440, 240, "Phone", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "txtFax", Txt, 7005, 1740, 1440, 240, "Fax", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "Label2", Lbl, 300, 2205, 1980, 300, "Invoice / Receipt for", "", "", L, 9, true, true},
    {"drepInvoice", "repInvoice_Header", "Label5", Lbl, 6195, 2280, 1290, 240, "Invoice Number:", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "txtInvoiceNo", Txt, 7545, 2280, 810, 240, "InvoiceNo", "", "", R, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "Label10", Lbl, 300, 2520, 1095, 300, "Your order of", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "txtInvoiceSubmittedDate", Txt, 1410, 2520, 1440, 240, "Invoice.SubmittedDate", "", "d/MM/yyyy", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "lblDate", Lbl, 6195, 2565, 2145, 240, "", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "Line1", Ln, 0, 2850, 8520, 0, "", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "Label4", Lbl, 15, 2910, 690, 240, "Quantity", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "Label8", Lbl, 750, 2910, 705, 240, "Ref.", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "Label3", Lbl, 1550, 2910, 1290, 240, "Item", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "Label9", Lbl, 4500, 2925, 990, 240, "Our Price", "", "", R, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "Label7", Lbl, 5600, 2925, 495, 240, "Tax", "", "", L, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "Label11", Lbl, 7215, 2925, 1170, 240, "Total Price", "", "", C, 0, false, true},
    {"drepInvoice", "repInvoice_Header", "Line2", Ln, 0, 3195, 8520, 0, "", "", "", L, 0, false, true},
    {"drepInvoice", "cmInvoiceLine_Detail", "txtQuantity", Txt, 30, 45, 720, 240, "Quantity", "cmInvoiceLine", "", L, 0, false, true},
    {"drepInvoice", "cmInvoiceLine_Detail", "Text3", Txt, 810, 45, 735, 240, "Number", "cmInvoiceLine", "", L, 0, false, true},
    {"drepInvoice", "cmInvoiceLine_Detail", "txtName", Txt, 1550, 45, 2980, 240, "Name", "cmInvoiceLine", "", L, 0, false, true},
    {"drepInvoice", "cmInvoiceLine_Detail", "txtAmount", Txt, 4500, 45, 990, 240, "Amount", "cmInvoiceLine", "", R, 0, false, true},
    {"drepInvoice", "cmInvoiceLine_Detail", "txtTaxRatePercentage", Txt, 5600, 45, 765, 240, "TaxRatePercentage", "cmInvoiceLine", "00.0\"%\"", L, 0, false, true},
    {"drepInvoice", "cmInvoiceLine_Detail", "txtTaxRateName", Txt, 6400, 45, 840, 240, "TaxRateName", "cmInvoiceLine", "", L, 0, false, true},
    {"drepInvoice", "cmInvoiceLine_Detail", "txttaxsubtotal", Txt, 7395, 45, 735, 240, "taxsubtotal", "cmInvoiceLine", "", R, 0, false, true},
    {"drepInvoice", "repInvoice_Footer", "Label12", Lbl, 5505, 45, 1665, 240, "Tax Total", "", "", R, 0, false, true},
    {"drepInvoice", "repInvoice_Footer", "Text1", Txt, 7215, 45, 915, 270, "Aggregate2", "", "", R, 0, false, true},
    {"drepInvoice", "repInvoice_Footer", "TaxName2", Lbl, 5505, 345, 1665, 240, "2nd Tax Total", "", "", R, 0, false, true},
    {"drepInvoice", "repInvoice_Footer", "txtTotal2ndTax", Txt, 7215, 345, 915, 240, "Total2ndTax", "", "\"$\"#,##0.00", R, 0, false, true},
    {"drepInvoice", "repInvoice_Footer", "Label1", Lbl, 5250, 615, 1920, 240, "Order Total (including tax)", "", "", R, 0, false, true},
    {"drepInvoice", "repInvoice_Footer", "Text2", Txt, 7215, 615, 915, 270, "Aggregate1", "", "", R, 0, false, false},
    {"drepInvoice", "repInvoice_Footer", "GrandTotal", Lbl, 7215, 630, 915, 240, "GrandTotal", "", "", R, 0, false, true},
    // drepPickingList
    {"drepPickingList", "ReportHeader", "Label6", Lbl, 0, 0, 8505, 345, "Picking List", "", "", C, 9.75, true, true},
    {"drepPickingList", "repPickingList_Header", "Label2", Lbl, 0, 0, 1125, 240, "Quantity", "", "", L, 0, false, true},
    {"drepPickingList", "repPickingList_Header", "Label3", Lbl, 1125, 0, 1290, 240, "Name", "", "", L, 0, false, true},
    {"drepPickingList", "repPickingList_Header", "Label5", Lbl, 3405, 0, 1290, 240, "Warehouse:", "", "", L, 0, false, true},
    {"drepPickingList", "repPickingList_Header", "Label4", Lbl, 4980, 0, 1290, 240, "Location:", "", "", L, 0, false, true},
    {"drepPickingList", "repPickingList_Header", "Label1", Lbl, 7065, 0, 1290, 240, "Invoice No:", "", "", L, 0, false, true},
    {"drepPickingList", "cmdPickingLine_Detail", "txtQuantity", Txt, 0, 0, 570, 240, "Quantity", "cmdPickingLine", "", L, 0, false, true},
    {"drepPickingList", "cmdPickingLine_Detail", "txtName", Txt, 1125, 0, 2280, 240, "Name", "cmdPickingLine", "", L, 0, false, true},
    {"drepPickingList", "cmdPickingLine_Detail", "Text1", Txt, 3405, 0, 1230, 240, "WarehouseName", "cmdPickingLine", "", L, 0, false, true},
    {"drepPickingList", "cmdPickingLine_Detail", "txtLocationName", Txt, 4980, 0, 1830, 240, "LocationName", "cmdPickingLine", "", L, 0, false, true},
    {"drepPickingList", "cmdPickingLine_Detail", "txtInvoiceID", Txt, 7080, 0, 1440, 240, "InvoiceNo", "", "", L, 0, false, true},
    // drepReorder
    {"drepReorder", "ReportHeader", "Label4", Lbl, 0, 30, 8490, 345, "Reorder Report", "", "", C, 9.75, true, true},
    {"drepReorder", "PageHeader", "Label6", Lbl, 135, 120, 1215, 240, "Number", "", "", L, 8.25, true, true},
    {"drepReorder", "PageHeader", "Label1", Lbl, 1464, 120, 1290, 240, "Name", "", "", L, 8.25, true, true},
    {"drepReorder", "PageHeader", "Label2", Lbl, 4179, 120, 1290, 240, "No In Stock", "", "", L, 8.25, true, true},
    {"drepReorder", "PageHeader", "Label3", Lbl, 5500, 120, 1400, 240, "Min Stock Level", "", "", L, 8.25, true, true},
    {"drepReorder", "PageHeader", "Label5", Lbl, 6900, 120, 1290, 240, "Vendor", "", "", L, 8.25, true, true},
    {"drepReorder", "repReorder_Detail", "Text1", Txt, 135, 15, 1320, 240, "number", "", "", L, 0, false, true},
    {"drepReorder", "repReorder_Detail", "txtName", Txt, 1464, 15, 2640, 240, "Name", "", "", L, 0, false, true},
    {"drepReorder", "repReorder_Detail", "txtNoInStock", Txt, 4209, 15, 1440, 240, "NoInStock", "", "", L, 0, false, true},
    {"drepReorder", "repReorder_Detail", "txtMinStockLevel", Txt, 5500, 15, 900, 240, "MinStockLevel", "", "", L, 0, false, true},
    {"drepReorder", "repReorder_Detail", "txtBusinessName", Txt, 6900, 15, 1440, 240, "BusinessName", "", "", L, 0, false, true},
    // drepStockLevel
    {"drepStockLevel", "ReportHeader", "Label4", Lbl, 0, 0, 8490, 345, "Stock Level Report", "", "", C, 9.75, true, true},
    {"drepStockLevel", "PageHeader", "Label6", Lbl, 200, 135, 1215, 240, "Number", "", "", L, 8.25, true, true},
    {"drepStockLevel", "PageHeader", "Label1", Lbl, 1464, 135, 1290, 240, "Name", "", "", L, 8.25, true, true},
    {"drepStockLevel", "PageHeader", "Label2", Lbl, 4179, 135, 1290, 240, "No In Stock", "", "", L, 8.25, true, true},
    {"drepStockLevel", "PageHeader", "Label3", Lbl, 5500, 135, 1290, 240, "Min Stock Level", "", "", L, 8.25, true, true},
    {"drepStockLevel", "PageHeader", "Label5", Lbl, 6900, 135, 1290, 240, "Vendor", "", "", L, 8.25, true, true},
    {"drepStockLevel", "repStockLevel_Detail", "Text1", Txt, 200, 30, 1320, 240, "Number", "", "", L, 0, false, true},
    {"drepStockLevel", "repStockLevel_Detail", "txtName", Txt, 1464, 30, 2640, 240, "Name", "", "", L, 0, false, true},
    {"drepStockLevel", "repStockLevel_Detail", "txtNoInStock", Txt, 4209, 30, 1440, 240, "NoInStock", "", "", L, 0, false, true},
    {"drepStockLevel", "repStockLevel_Detail", "txtMinStockLevel", Txt, 5500, 30, 1440, 240, "MinStockLevel", "", "", L, 0, false, true},
    {"drepStockLevel", "repStockLevel_Detail", "txtBusinessName", Txt, 6900, 30, 1440, 240, "BusinessName", "", "", L, 0, false, true},
    // drepFilterReorder
    {"drepFilterReorder", "Section4", "Label4", Lbl, 0, 0, 8490, 345, "Filtered Reorder Report", "", "", C, 9.75, true, true},
    {"drepFilterReorder", "Section2", "Label6", Lbl, 135, 142, 1215, 240, "Number", "", "", L, 8.25, true, true},
    {"drepFilterReorder", "Section2", "Label1", Lbl, 1136, 142, 1290, 240, "Name", "", "", L, 8.25, true, true},
    {"drepFilterReorder", "Section2", "Label2", Lbl, 3829, 142, 1290, 240, "No In Stock", "", "", L, 8.25, true, true},
    {"drepFilterReorder", "Section2", "Label3", Lbl, 5387, 142, 1487, 240, "Min Stock Level", "", "", L, 8.25, true, true},
    {"drepFilterReorder", "Section2", "Label5", Lbl, 6946, 142, 1290, 240, "Vendor", "", "", L, 8.25, true, true},
    {"drepFilterReorder", "Section1", "Text1", Txt, 135, 15, 1320, 240, "Number", "", "", L, 0, false, true},
    {"drepFilterReorder", "Section1", "txtName", Txt, 1136, 15, 2640, 240, "Name", "", "", L, 0, false, true},
    {"drepFilterReorder", "Section1", "txtNoInStock", Txt, 3829, 15, 1440, 240, "NoInStock", "", "", L, 0, false, true},
    {"drepFilterReorder", "Section1", "txtMinStockLevel", Txt, 5387, 15, 1440, 240, "MinStockLevel", "", "", L, 0, false, true},
    {"drepFilterReorder", "Section1", "txtBusinessName", Txt, 6946, 15, 1440, 240, "BusinessName", "", "", L, 0, false, true},
};
// clang-format on

TEST(ReportLayoutsTest, EveryControlAsDesigned) {
    // Counts the rows seen per report, so the closing loop can confirm each layout holds no
    // controls beyond the table's rows.
    QMap<QString, int> listed;
    for (const Expected& e : kControls) {
        SCOPED_TRACE(std::string(e.report) + " " + e.section + " " + e.name);
        // Rebuilt for every row. That is wasteful, but it keeps each row independent of whatever
        // earlier rows did to a layout.
        const ReportLayout layout = Build(QString::fromLatin1(e.report));
        ++listed[QString::fromLatin1(e.report)];
        // Finds the control by section and name. A wrong section name and a missing control both
        // show up as a null result at the assertion below.
        const ReportControl* c = const_cast<ReportLayout&>(layout)
                                     .Section(QString::fromLatin1(e.section))
                                     .FindControl(QString::fromLatin1(e.name));
        // ASSERT stops this row, so the field checks below never dereference a null control.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name, QString::fromLatin1(e.name));
        EXPECT_TRUE(c->kind == e.kind);
        EXPECT_EQ(c->left, e.left);
        EXPECT_EQ(c->top, e.top);
        EXPECT_EQ(c->width, e.width);
        EXPECT_EQ(c->height, e.height);
        // Text boxes take their text from data and labels from a fixed caption, so exactly one of
        // dataField and caption may be set.
        if (e.kind == Kind::TextBox) {
            EXPECT_EQ(c->dataField, QString::fromUtf8(e.text));
            EXPECT_TRUE(c->caption.isEmpty());
        } else {
            EXPECT_EQ(c->caption, QString::fromUtf8(e.text));
            EXPECT_TRUE(c->dataField.isEmpty());
        }
        // An empty member means the control reads the report's own command. Only the invoice and
        // picking-list detail lines name their child command here.
        EXPECT_EQ(c->dataMember, QString::fromLatin1(e.member));
        EXPECT_EQ(c->format, QString::fromUtf8(e.format));
        EXPECT_EQ(c->alignment, e.alignment);
        EXPECT_EQ(c->visible, e.visible);
        // No control in these reports carries a picture, the logo image included, and none may
        // grow with its content.
        EXPECT_TRUE(c->picture.isNull());
        EXPECT_FALSE(c->canGrow);
        // Font details are compared only when the control has its own font. Otherwise it inherits
        // the report font checked in the first test.
        EXPECT_EQ(c->ownFont, e.fontSize != 0);
        if (e.fontSize != 0) {
            EXPECT_EQ(c->font.family(), QStringLiteral("Arial"));
            EXPECT_DOUBLE_EQ(c->font.pointSizeF(), e.fontSize);
            EXPECT_EQ(c->font.bold(), e.bold);
        }
    }
    // Nothing beyond the listed controls.
    for (const QString& report : kReports) {
        // Sums controls over all sections of a fresh layout. It must equal the kControls rows seen
        // for that report, so a control added without a table row fails here.
        int count = 0;
        for (const ReportSection& s : Build(report).sections)
            count += int(s.controls.size());
        EXPECT_EQ(count, listed.value(report)) << report.toStdString();
    }
}

// An invoice of the given lines with the fields the layout shows.
ReportData InvoiceData(const QList<double>& taxRates) {
    ReportData data;
    data.hierarchical = true;
    ReportGroup group;
    // The parent also holds a Customer.SubmittedDate with a different date, so the printed
    // "5/03/2004" shows that txtInvoiceSubmittedDate reads the qualified Invoice field and not the
    // other one.
    group.parent.Set(QStringLiteral("Invoice.SubmittedDate"), MakeDate(2004, 3, 5));
    group.parent.Set(QStringLiteral("Customer.SubmittedDate"), MakeDate(1999, 12, 31));
    group.parent.Set(QStringLiteral("InvoiceNo"), QStringLiteral("00041"));
    group.parent.Set(QStringLiteral("BusinessName"), QStringLiteral("Acme"));
    // These values exercise the footer formats. For example 1234.5 through "$"#,##0.00 prints
    // "$1,234.50".
    group.parent.Set(QStringLiteral("Total2ndTax"), 1234.5);
    group.parent.Set(QStringLiteral("Aggregate1"), 99.125);
    group.parent.Set(QStringLiteral("Aggregate2"), 1.5);
    int n = 0;
    for (double rate : taxRates) {
        ReportRow line;
        line.Set(QStringLiteral("Quantity"), qint64(2));
        line.Set(QStringLiteral("Name"), QStringLiteral("Line %1").arg(++n));
        line.Set(QStringLiteral("Amount"), Currency::fromWhole(3));
        line.Set(QStringLiteral("TaxRatePercentage"), rate);
        line.Set(QStringLiteral("taxsubtotal"), 6.0);
        group.children.append(line);
    }
    data.groups.append(group);
    return data;
}

// A test fixture with no members of its own beyond those ReportFixture provides.
class ReportPrintTest : public ReportFixture {};

TEST_F(ReportPrintTest, InvoicePrintsItsFormatsAndHidesTheAggregate) {
    // Three lines with rates 7.5, 10 and 0, so txtTaxRatePercentage shows the "00.0" pattern
    // padding to "07.5%", "10.0%" and "00.0%".
    const ReportDocument doc = LayoutReport(drepInvoice(), InvoiceData({7.5, 10, 0}), kLetter);
    EXPECT_EQ(doc.caption, QStringLiteral("Invoice"));
    EXPECT_EQ(
        doc.Texts(QStringLiteral("txtTaxRatePercentage")),
        (QStringList{QStringLiteral("07.5%"), QStringLiteral("10.0%"), QStringLiteral("00.0%")}));
    EXPECT_EQ(doc.Texts(QStringLiteral("txtInvoiceSubmittedDate")),
              QStringList{QStringLiteral("5/03/2004")});
    EXPECT_EQ(doc.Texts(QStringLiteral("txtTotal2ndTax")),
              QStringList{QStringLiteral("$1,234.50")});
    EXPECT_EQ(doc.Texts(QStringLiteral("txtInvoiceNo")), QStringList{QStringLiteral("00041")});
    EXPECT_EQ(doc.Texts(QStringLiteral("txtName")),
              (QStringList{QStringLiteral("Line 1"), QStringLiteral("Line 2"),
                           QStringLiteral("Line 3")}));
    // Text2 is designed invisible, so it yields no text at all, not even an empty string.
    EXPECT_TRUE(doc.Texts(QStringLiteral("Text2")).isEmpty()) << "Aggregate1 is never printed";
    // GrandTotal is a label, so it prints its fixed caption, the word "GrandTotal", and not a
    // computed total.
    EXPECT_EQ(doc.Texts(QStringLiteral("GrandTotal")), QStringList{QStringLiteral("GrandTotal")});
}

// 120 lines force the invoice over more than one page, yet the report header, group header and
// group footer each still print once.
TEST_F(ReportPrintTest, LongInvoiceRepeatsNothingButItsPageHeader) {
    const ReportDocument doc =
        LayoutReport(drepInvoice(), InvoiceData(QList<double>(120, 10)), kLetter);
    // Without a second page the once-only checks below would prove nothing.
    ASSERT_GT(doc.pages.size(), 1);
    EXPECT_EQ(doc.Texts(QStringLiteral("txtQuantity")).size(), 120);
    // Label6 is the report title, Label4 and Label11 are column headings in the group header, and
    // Label12 and GrandTotal sit in the group footer.
    for (const char* once : {"Label6", "Label4", "Label11", "Label12", "GrandTotal"})
        EXPECT_EQ(doc.Texts(QString::fromLatin1(once)).size(), 1) << once;
    // The group header lands on the first page and the footer totals on the last, so neither is
    // repeated at a page break.
    EXPECT_EQ(doc.pages.first().Find(QStringLiteral("Label4")).size(), 1);
    EXPECT_EQ(doc.pages.last().Find(QStringLiteral("GrandTotal")).size(), 1);
}

// txtInvoiceID binds InvoiceNo with an empty member, so it reads the parent's value. Each of the
// three lines therefore shows "00077", not the child's numeric InvoiceID of 12.
TEST_F(ReportPrintTest, PickingListPrintsTheInvoiceNumberOnEveryLine) {
    ReportData data;
    data.hierarchical = true;
    ReportGroup group;
    group.parent.Set(QStringLiteral("InvoiceNo"), QStringLiteral("00077"));
    group.parent.Set(QStringLiteral("ID"), qint64(12));
    for (const char* name : {"Bolt", "Nut", "Washer"}) {
        ReportRow line;
        line.Set(QStringLiteral("Quantity"), qint64(3));
        line.Set(QStringLiteral("Name"), QString::fromLatin1(name));
        line.Set(QStringLiteral("LocationName"), QStringLiteral("Shelf"));
        line.Set(QStringLiteral("WarehouseName"), QStringLiteral("North"));
        line.Set(QStringLiteral("InvoiceID"), qint64(12));
        group.children.append(line);
    }
    data.groups.append(group);
    const ReportDocument doc = LayoutReport(drepPickingList(), data, kLetter);
    EXPECT_EQ(doc.caption, QStringLiteral("Picking List"));
    EXPECT_EQ(
        doc.Texts(QStringLiteral("txtInvoiceID")),
        (QStringList{QStringLiteral("00077"), QStringLiteral("00077"), QStringLiteral("00077")}));
    EXPECT_EQ(
        doc.Texts(QStringLiteral("txtName")),
        (QStringList{QStringLiteral("Bolt"), QStringLiteral("Nut"), QStringLiteral("Washer")}));
    EXPECT_EQ(
        doc.Texts(QStringLiteral("Text1")),
        (QStringList{QStringLiteral("North"), QStringLiteral("North"), QStringLiteral("North")}));
    // "Invoice No:" is a group-header heading, so it prints once even though three lines follow.
    EXPECT_EQ(doc.Texts(QStringLiteral("Label1")), QStringList{QStringLiteral("Invoice No:")});
}

// The stock reports over many rows run to several pages, each opening with the headings.
TEST_F(ReportPrintTest, StockReportsRepeatTheirHeadingsOnEveryPage) {
    // The rows are flat, with no groups. Only the lowercase field "number" is set, though two of
    // the reports bind "Number".
    ReportData data;
    for (int i = 0; i < 150; ++i) {
        ReportRow row;
        // Pads to three digits, so row 7 gets "N007" and the last row "N149".
        row.Set(QStringLiteral("number"), QStringLiteral("N%1").arg(i, 3, 10, QChar(u'0')));
        row.Set(QStringLiteral("Name"), QStringLiteral("Item %1").arg(i));
        row.Set(QStringLiteral("NoInStock"), qint64(i));
        row.Set(QStringLiteral("MinStockLevel"), qint64(i + 1));
        row.Set(QStringLiteral("BusinessName"), QStringLiteral("Supply Co"));
        data.rows.append(row);
    }
    struct Case {
        const char* report;
        const char* title;
        // Differs per report, so the absolute heading position checks each report's own
        // page-header layout.
        int headingTop; // page header top of the headings
    };
    const Case cases[] = {{"drepReorder", "Reorder Report", 120},
                          {"drepStockLevel", "Stock Level Report", 135},
                          {"drepFilterReorder", "Filtered Reorder Report", 142}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const ReportDocument doc =
            LayoutReport(Build(QString::fromLatin1(c.report)), data, kLetter);
        // 150 rows must span at least three pages, so at least two later pages test the repeated
        // headings.
        ASSERT_GE(doc.pages.size(), 3);
        EXPECT_EQ(doc.caption, QString::fromLatin1(c.title));
        // The title sits in the report header, so it appears once in the whole document.
        EXPECT_EQ(doc.Texts(QStringLiteral("Label4")), QStringList{QString::fromLatin1(c.title)});
        // Every page, the first included, must carry the headings and at least one detail row.
        for (qsizetype p = 0; p < doc.pages.size(); ++p) {
            SCOPED_TRACE(p);
            const ReportPage& page = doc.pages[p];
            EXPECT_EQ(page.Texts(QStringLiteral("Label6")), QStringList{QStringLiteral("Number")});
            EXPECT_EQ(page.Texts(QStringLiteral("Label3")),
                      QStringList{QStringLiteral("Min Stock Level")});
            EXPECT_EQ(page.Texts(QStringLiteral("Label5")), QStringList{QStringLiteral("Vendor")});
            EXPECT_FALSE(page.Find(QStringLiteral("txtName")).isEmpty());
            if (p > 0) {
                // Page header first on later pages, at the top margin.
                const PageItem heading = page.Find(QStringLiteral("Label6")).first();
                // On later pages the page header starts right at the top margin. For drepReorder
                // that is 1440 + 120 = 1560. With no report header above it, the first page's
                // title appears only on page 0.
                EXPECT_DOUBLE_EQ(heading.rect.top(), 1440 + c.headingTop);
                EXPECT_TRUE(page.Find(QStringLiteral("Label4")).isEmpty());
            }
        }
        // Text1 binds "number" in drepReorder but "Number" in the other two reports, while the
        // rows hold only "number". Getting N000 to N149 from all three therefore requires field
        // lookup to ignore case.
        const QStringList numbers = doc.Texts(QStringLiteral("Text1"));
        ASSERT_EQ(numbers.size(), 150);
        EXPECT_EQ(numbers.first(), QStringLiteral("N000"));
        EXPECT_EQ(numbers.last(), QStringLiteral("N149"));
        // value(4) is the fifth row, whose MinStockLevel is 4 + 1 = 5. value() returns an empty
        // string if fewer rows exist, so a short result fails as a mismatch rather than crashing.
        EXPECT_EQ(doc.Texts(QStringLiteral("txtMinStockLevel")).value(4), QStringLiteral("5"));
    }
}

// From the database through the report's own command to the printed pages.
TEST_F(ReportPrintTest, StockLevelReportFromTheDatabase) {
    // Clears the shared data environment before the test, and again at its end, so this test's
    // connection and rows do not leak into others.
    ResetMainDataEnvironment();
    Connection& db = OpenDatabase();
    // A single vendor shared by every item, so every row's txtBusinessName is "Supply Co".
    const qint64 vendor =
        Insert(QStringLiteral("INSERT INTO vendor (BusinessName) VALUES ('Supply Co')"));
    {
        // The 120 inserts run in one transaction and become visible only after Commit.
        DbTransaction t(db);
        // Item i gets Number 1000 + i and the name "Item" followed by 119 - i padded to three
        // digits. Names therefore run opposite to insertion order: i = 0 gets "Item 119" and i =
        // 119 gets "Item 000".
        for (int i = 0; i < 120; ++i)
            db.Execute(QStringLiteral("INSERT INTO item (Number, Name, NoInStock, MinStockLevel, "
                                      "VendorID) VALUES (?, ?, ?, 4, ?)"),
                       {QString::number(1000 + i),
                        QStringLiteral("Item %1").arg(119 - i, 3, 10, QChar(u'0')), i, vendor});
        t.Commit();
    }
    const ReportDocument doc =
        LayoutDataReport(drepStockLevel(), QString::fromLatin1(drepStockLevelDataMember), kLetter);
    // 120 rows must overflow one page, so the check that every page carries the Name heading
    // covers a page break.
    ASSERT_GE(doc.pages.size(), 2);
    for (const ReportPage& page : doc.pages)
        EXPECT_EQ(page.Texts(QStringLiteral("Label1")), QStringList{QStringLiteral("Name")});
    const QStringList names = doc.Texts(QStringLiteral("txtName"));
    ASSERT_EQ(names.size(), 120);
    // The first printed row is "Item 000", which is the item inserted last (i = 119). Its Number
    // is 1000 + 119 = 1119 and its NoInStock is 119, so the expectations require the command to
    // return rows ordered by name.
    EXPECT_EQ(names.first(), QStringLiteral("Item 000"));
    EXPECT_EQ(doc.Texts(QStringLiteral("Text1")).first(), QStringLiteral("1119"));
    EXPECT_EQ(doc.Texts(QStringLiteral("txtBusinessName")).first(), QStringLiteral("Supply Co"));
    EXPECT_EQ(doc.Texts(QStringLiteral("txtNoInStock")).first(), QStringLiteral("119"));
    ResetMainDataEnvironment();
}

// Each report laid out from its own command reads just the fields it binds,
// and prints the very pages it prints over rows holding every field: the same
// items, drawn the same, and the same value in each field it reads (the
// invoice's sums among them).
TEST_F(ReportPrintTest, ReportsReadTheirBoundFieldsAndPrintTheSamePages) {
    // Sets up one warehouse, one shelf, one vendor, one customer and one invoice, so every
    // report's command has rows to return.
    Connection& db = OpenDatabase();
    const qint64 warehouse =
        Insert(QStringLiteral("INSERT INTO warehouse (name) VALUES ('North')"));
    const qint64 shelf =
        Insert(QStringLiteral("INSERT INTO location (name, warehouseid) VALUES ('Shelf 3', ?)"),
               {warehouse});
    // The long vendor name is wider than txtBusinessName's box, so the page comparison below
    // includes text that must be clipped.
    const qint64 vendor = Insert(QStringLiteral("INSERT INTO vendor (BusinessName, City) VALUES "
                                                "('Supply Co with a name too long for its box', "
                                                "'Springfield')"));
    const qint64 customer = Insert(QStringLiteral(
        "INSERT INTO customer (FirstName, BusinessName, Address1, City) VALUES ('Ann', "
        "'Acme', '1 High St', 'Shelbyville')"));
    const qint64 invoice = Insert(QStringLiteral("INSERT INTO invoice (InvoiceNo, CustomerID, "
                                                 "SubmittedDate, Total2ndTax) VALUES ('00077', ?, "
                                                 "'2004-03-05 00:00:00', '$1.50')"),
                                  {customer});
    {
        DbTransaction t(db);
        // 70 items with MinStockLevel i % 7 and a fixed ReorderLevel of 20. Every tenth item (0,
        // 10, ..., 60) also gets an invoice line, which gives the invoice and the picking list 7
        // lines.
        for (int i = 0; i < 70; ++i) {
            const qint64 item = Insert(
                QStringLiteral("INSERT INTO item (Number, Name, Description, NoInStock, "
                               "ReorderLevel, MinStockLevel, VendorID, LocationID) VALUES (?, ?, "
                               "'A part', ?, 20, ?, ?, ?)"),
                {QString::number(123456789 + i), QStringLiteral("Item %1").arg(69 - i), i, i % 7,
                 vendor, shelf});
            if (i % 10 == 0)
                Insert(QStringLiteral("INSERT INTO InvoiceLine (InvoiceID, ItemID, Quantity, "
                                      "Amount, Name, TaxRatePercentage) VALUES (?, ?, ?, 2.5, ?, "
                                      "10)"),
                       {invoice, item, i + 1, QStringLiteral("Line %1").arg(i)});
        }
        t.Commit();
    }
    DataEnvironment& source = MainDataEnvironment();
    // The parameters are set before OpenConnection, so the filtered reorder, picking list and
    // invoice commands select this vendor and this invoice.
    source.repFilteredReorder.Parameters(QStringLiteral("prmVendorID")).Value = Variant(vendor);
    source.repPickingList.Parameters(QStringLiteral("paramInvoiceID")).Value = Variant(invoice);
    source.repInvoice.Parameters(QStringLiteral("prmInvID")).Value = Variant(invoice);
    source.OpenConnection();

    struct Case {
        const char* report;
        const char* dataMember;
    };
    const Case cases[] = {{"drepStockLevel", drepStockLevelDataMember},
                          {"drepReorder", drepReorderDataMember},
                          {"drepFilterReorder", drepFilterReorderDataMember},
                          {"drepPickingList", drepPickingListDataMember},
                          {"drepInvoice", drepInvoiceDataMember}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const QString member = QString::fromLatin1(c.dataMember);
        const ReportLayout layout = Build(QString::fromLatin1(c.report));
        // every holds each column the command returns. read holds the rows the report itself loads
        // for its data member.
        const ReportData every = source.Commands(member).Execute(source.MainConn);
        const ReportData& read = DataReportRows(layout, member);

        // Just the fields read, with the values every field's rows hold.
        const ReportFieldsRead fields = FieldsReadBy(layout);
        int narrowFields = 0, wholeFields = 0;
        // Adds up field counts on both sides and checks that each bound field holds the same value
        // in the narrow row as in the full row.
        auto compare = [&](const ReportRow& narrow, const ReportRow& whole,
                           const QStringList& names) {
            narrowFields += narrow.FieldCount();
            wholeFields += whole.FieldCount();
            for (const QString& name : names)
                EXPECT_EQ(narrow.Field(name), whole.Field(name)) << name.toStdString();
        };
        // The row and group counts must match exactly before rows are paired up by index.
        ASSERT_EQ(read.rows.size(), every.rows.size());
        ASSERT_EQ(read.groups.size(), every.groups.size());
        // At least one of rows or groups must be non-empty, so the comparisons cannot pass on
        // empty data.
        ASSERT_FALSE(read.rows.isEmpty() && read.groups.isEmpty());
        for (qsizetype r = 0; r < read.rows.size(); ++r)
            compare(read.rows[r], every.rows[r], fields.own + fields.child);
        for (qsizetype g = 0; g < read.groups.size(); ++g) {
            // A group's parent row is checked only on the report's own fields, and its children
            // only on the child fields.
            compare(read.groups[g].parent, every.groups[g].parent, fields.own);
            ASSERT_EQ(read.groups[g].children.size(), every.groups[g].children.size());
            for (qsizetype r = 0; r < read.groups[g].children.size(); ++r)
                compare(read.groups[g].children[r], every.groups[g].children[r], fields.child);
        }
        // The narrowed rows must hold strictly fewer fields in total than the full rows. Otherwise
        // nothing was left out.
        EXPECT_LT(narrowFields, wholeFields);

        // The report laid out from its own data must match the layout over the full rows: the same
        // page count, and on each page the same items in the same order.
        const ReportDocument shown = LayoutDataReport(layout, member, kLetter);
        const ReportDocument expected = LayoutReport(layout, every, kLetter);
        ASSERT_EQ(shown.pages.size(), expected.pages.size());
        for (qsizetype p = 0; p < shown.pages.size(); ++p) {
            SCOPED_TRACE(p);
            const QList<PageItem>& items = shown.pages[p].items;
            const QList<PageItem>& expectedItems = expected.pages[p].items;
            ASSERT_EQ(items.size(), expectedItems.size());
            for (qsizetype i = 0; i < items.size(); ++i) {
                EXPECT_EQ(items[i].control, expectedItems[i].control);
                EXPECT_EQ(items[i].text, expectedItems[i].text);
                EXPECT_EQ(items[i].rect, expectedItems[i].rect);
                // The clip rectangle is compared too, so text cut off in a box, such as the long
                // vendor name, must be cut the same way.
                EXPECT_EQ(items[i].clip, expectedItems[i].clip);
            }
            const QRectF page(QPointF(0, 0), kLetter);
            // Beyond the item fields, each whole page is rendered over the full page rectangle and
            // the two renderings must be equal, so any difference in drawing also fails.
            EXPECT_EQ(RenderPageArea(shown.pages[p], page, 0.1),
                      RenderPageArea(expected.pages[p], page, 0.1));
        }
    }
}

} // namespace
