/*
 * Builds report layouts and row data for a stock level report, a reorder report, an invoice and a
 * layout whose sections grow, lays each out on a letter page, and hashes the rendered pixels of
 * every page. Cases() pairs each layout and its data with the list of hashes expected, page by
 * page. HashesOf walks a laid-out ReportDocument, and PageHash renders one page to an image and
 * hashes it. The second test reaches the same pages through PagedReport, asking for them from last
 * to first, and must get the same hashes as the report laid out at once.
 */
#include "RenderedPage.h"

#include "invoicing/reports/ReportDesign.h"
#include "invoicing/reports/drepInvoice.h"
#include "invoicing/reports/drepReorder.h"
#include "invoicing/reports/drepStockLevel.h"
#include "platform/core/Currency.h"
#include "platform/widgets/ReportPages.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// Every page of a few reports drawn as the preview, the printer and the PDF
// draw it, each page's pixels reduced to a hash and compared with the hashes
// the pages were drawn with when these were taken. A page that moves, breaks
// or prints a single pixel otherwise fails here. On a failure the hashes
// drawn now are printed, to be taken over only when a change of the drawn
// pages is meant.

namespace {

// Letter paper in twips at 1440 to the inch: 8.5 × 1440 = 12240 wide and 11 × 1440 = 15840 high,
// so 1224 by 1584 at kPixelsPerTwip.
const QSizeF kLetter(12240, 15840);
// Coarse enough to keep the test quick, fine enough that a text moved by a
// few twips changes the pixels.
constexpr double kPixelsPerTwip = 0.1;

// Renders the whole page area, from the origin to pageSize, so margins drawn blank still count
// toward the hash.
QString PageHash(const ReportPage& page, QSizeF pageSize) {
    const QImage image = RenderPageArea(page, QRectF(QPointF(0, 0), pageSize), kPixelsPerTwip);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Only width × 4 bytes of each scanline are fed in, so any padding after a row's last pixel
    // stays out of the hash; each pixel is read as four bytes.
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)),
                                    image.width() * 4));
    // Keeps the first 16 hex digits (64 bits) of the SHA-1, the form the lists in Cases() hold.
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// One shared name list serves every row built from it, so all rows of a table see the same field
// order.
std::shared_ptr<const ReportFieldNames> Names(const QStringList& names) {
    return std::make_shared<const ReportFieldNames>(names);
}

// Names of varied length, some wider than their box.
QString ItemName(int i) {
    // Scatters numbers over 0–999 and pads them to four digits: i = 1 gives "Stock item 0919", and
    // i = 2 gives 15838 % 1000 = 838, so "Stock item 0838".
    QString name = QStringLiteral("Stock item %1").arg((i * 7919) % 1000, 4, 10, QChar(u'0'));
    // Every seventh item (7, 14, …) gets a suffix longer than its column.
    if (i % 7 == 0)
        name += QStringLiteral(" with a name far too long for its column");
    return name;
}

ReportData StockRows(int count, bool reorderNumber) {
    // The first field is named item.number when reorderNumber is set and Number otherwise; the
    // other four names are the same for both reports.
    const auto names =
        Names({reorderNumber ? QStringLiteral("item.number") : QStringLiteral("Number"),
               QStringLiteral("Name"), QStringLiteral("NoInStock"), QStringLiteral("MinStockLevel"),
               QStringLiteral("BusinessName")});
    ReportData data;
    // Row i holds number 1000 + i, stock i % 120, a minimum level of 10, 30 or 50 from (i % 3) ×
    // 20 + 10 (Null on every eleventh row), and one of 17 vendors; i = 11 gives stock 11 and a
    // Null minimum.
    for (int i = 1; i <= count; ++i)
        data.rows << ReportRow(names, {Variant(QString::number(1000 + i)), Variant(ItemName(i)),
                                       Variant(i % 120),
                                       i % 11 == 0 ? Variant::Null() : Variant((i % 3) * 20 + 10),
                                       Variant(QStringLiteral("Vendor %1").arg(i % 17))});
    return data;
}

// A small picture drawn here in code, filled white before the blue box and ellipse are drawn, for
// the invoice's logo control.
QImage Logo() {
    QImage logo(60, 80, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.fillRect(10, 10, 40, 30, Qt::darkBlue);
    painter.drawEllipse(5, 45, 50, 30);
    return logo;
}

// Two invoices: one of many lines that runs over three pages, one short.
ReportData InvoiceRows() {
    const auto parents =
        Names({QStringLiteral("BusinessName"), QStringLiteral("Address1"), QStringLiteral("City"),
               QStringLiteral("InvoiceNo"), QStringLiteral("Invoice.SubmittedDate"),
               QStringLiteral("Aggregate1"), QStringLiteral("Aggregate2"),
               QStringLiteral("Total2ndTax")});
    const auto lines =
        Names({QStringLiteral("Quantity"), QStringLiteral("Number"), QStringLiteral("Name"),
               QStringLiteral("Amount"), QStringLiteral("TaxRatePercentage"),
               QStringLiteral("TaxRateName"), QStringLiteral("taxsubtotal")});
    ReportData data;
    // Hierarchical data: each group pairs one parent row, the invoice head, with its child rows,
    // the invoice lines.
    data.hierarchical = true;
    for (int invoice = 0; invoice < 2; ++invoice) {
        ReportGroup group;
        group.parent =
            ReportRow(parents, {Variant(QStringLiteral("Customer %1 Pty Ltd").arg(invoice)),
                                Variant(QStringLiteral("%1 Long Road").arg(12 + invoice)),
                                Variant(QStringLiteral("Springfield")),
                                Variant(QStringLiteral("00004%1").arg(invoice)),
                                Variant(QDateTime(QDate(2024, 3, 5 + invoice), QTime(10, 30))),
                                Variant(Currency::fromDouble(1234.5 + invoice)),
                                Variant(Currency::fromDouble(112.25)), Variant(0.0)});
        // 110 lines for the first invoice, 3 for the second; together with the second invoice they
        // make the four pages hashed in Cases().
        const int count = invoice == 0 ? 110 : 3;
        // Line i has a quantity of 1–6, an amount of 9.95 + i, and alternates between 10 % GST
        // (even i) and 7.5 % VAT (odd i); its taxsubtotal is the amount × 1.1 whatever the rate.
        // For example, i = 1 gives quantity 2, amount 10.95, VAT and 12.045.
        for (int i = 1; i <= count; ++i)
            group.children << ReportRow(
                lines, {Variant(i % 6 + 1), Variant(QString::number(200 + i)), Variant(ItemName(i)),
                        Variant(Currency::fromDouble(9.95 + i)), Variant(i % 2 == 0 ? 10.0 : 7.5),
                        Variant(i % 2 == 0 ? QStringLiteral("GST") : QStringLiteral("VAT")),
                        Variant(Currency::fromDouble((9.95 + i) * 1.1))});
        data.groups << group;
    }
    return data;
}

ReportLayout InvoiceLayout() {
    // Starts from the invoice layout and overrides controls by name: a drawn logo, fixed captions,
    // and a currency format on three text boxes.
    ReportLayout layout = drepInvoice();
    layout.Control(QStringLiteral("imgLogo")).picture = Logo();
    layout.Control(QStringLiteral("lblBusinessAddress")).caption =
        QStringLiteral("Velmora Traders\r\n1 Main Street\r\nSpringfield");
    layout.Control(QStringLiteral("lblName")).caption = QStringLiteral("Ms Customer");
    layout.Control(QStringLiteral("lblDate")).caption = QStringLiteral("Printed 5/03/2024");
    layout.Control(QStringLiteral("GrandTotal")).caption = QStringLiteral("$1,234.50");
    // The quoted "$" is literal text printed before the number.
    layout.Control(QStringLiteral("txtAmount")).format = QStringLiteral("\"$\"#,##0.00");
    layout.Control(QStringLiteral("txttaxsubtotal")).format = QStringLiteral("\"$\"#,##0.00");
    layout.Control(QStringLiteral("Text1")).format = QStringLiteral("\"$\"#,##0.00");
    return layout;
}

// Every kind of section, with notes that wrap and grow their section so that
// the pages break at rows of varied height; the page header and footer read
// the rows too.
ReportLayout GrowingLayout() {
    using namespace ReportDesign;
    ReportLayout layout;
    // The report body is 8000 twips wide; every control below lies within that width.
    StartLayout(layout, QStringLiteral("grow"), QStringLiteral("Notes"), 8000);
    Label(layout.AddSection(QStringLiteral("ReportHeader"), ReportSectionKind::ReportHeader, 400),
          QStringLiteral("lblTitle"), QStringLiteral("Notes by group"), 0, 0, 8000, 345,
          Qt::AlignHCenter)
        .SetFont(Arial(12, true));
    ReportSection& pageHeader =
        layout.AddSection(QStringLiteral("PageHeader"), ReportSectionKind::PageHeader, 300);
    TextBox(pageHeader, QStringLiteral("txtHeaderGroup"), QString(), QStringLiteral("GroupName"), 0,
            0, 3000);
    HorizontalLine(pageHeader, QStringLiteral("lnHeader"), 0, 280, 8000);
    ReportSection& groupHeader =
        layout.AddSection(QStringLiteral("GroupHeader"), ReportSectionKind::GroupHeader, 360);
    TextBox(groupHeader, QStringLiteral("txtGroup"), QString(), QStringLiteral("GroupName"), 0, 60,
            4000)
        .SetFont(Arial(10, true));
    ReportSection& detail =
        layout.AddSection(QStringLiteral("Detail"), ReportSectionKind::Detail, 300);
    TextBox(detail, QStringLiteral("txtLine"), QStringLiteral("Lines"), QStringLiteral("Line"), 0,
            30, 600, 240, Qt::AlignRight);
    ReportControl& note = TextBox(detail, QStringLiteral("txtNote"), QStringLiteral("Lines"),
                                  QStringLiteral("Note"), 800, 30, 4200);
    // Only the note can grow, so a detail row is as tall as its wrapped note and the pages break
    // at rows of varied height.
    note.canGrow = true;
    TextBox(detail, QStringLiteral("txtWeight"), QStringLiteral("Lines"), QStringLiteral("Weight"),
            5200, 30, 1200, 240, Qt::AlignRight, QStringLiteral("#,##0.00"));
    ReportSection& groupFooter =
        layout.AddSection(QStringLiteral("GroupFooter"), ReportSectionKind::GroupFooter, 420);
    // A bordered shape behind the group footer's last line number.
    Place(groupFooter, QStringLiteral("shpTotal"), ReportControlKind::Shape, 5000, 40, 1500, 300)
        .borderWidth = 15;
    TextBox(groupFooter, QStringLiteral("txtLast"), QStringLiteral("Lines"), QStringLiteral("Line"),
            5200, 60, 1200, 240, Qt::AlignRight);
    ReportSection& pageFooter =
        layout.AddSection(QStringLiteral("PageFooter"), ReportSectionKind::PageFooter, 300);
    TextBox(pageFooter, QStringLiteral("txtFooterGroup"), QString(), QStringLiteral("GroupName"), 0,
            0, 3000);
    ReportSection& reportFooter =
        layout.AddSection(QStringLiteral("ReportFooter"), ReportSectionKind::ReportFooter, 300);
    Label(reportFooter, QStringLiteral("lblEnd"), QStringLiteral("End of the notes"), 0, 0, 3000);
    return layout;
}

// Four groups with 12 × g lines each (12, 24, 36 and 48, 120 in all), so later groups run over
// more pages.
ReportData GrowingRows() {
    const auto parents = Names({QStringLiteral("GroupName")});
    const auto lines =
        Names({QStringLiteral("Line"), QStringLiteral("Note"), QStringLiteral("Weight")});
    const QString words = QStringLiteral("a note that runs on over the width of its box ");
    ReportData data;
    data.hierarchical = true;
    for (int g = 1; g <= 4; ++g) {
        ReportGroup group;
        group.parent = ReportRow(parents, {Variant(QStringLiteral("Group %1").arg(g))});
        for (int i = 1; i <= 12 * g; ++i)
            group.children << ReportRow(
                lines, {Variant(i), Variant(words.repeated(i % 9)), Variant(i * 1.25)});
        data.groups << group;
    }
    return data;
}

struct Case {
    const char* name;
    ReportLayout layout;
    ReportData data;
    // The list's length is also the expected page count; a case with no rows still expects one
    // page.
    QStringList hashes; // one for each page, in order
};

QList<Case> Cases() {
    return {
        {"stock level, 130 rows",
         drepStockLevel(),
         StockRows(130, false),
         {"cbe279ecfe036e6d", "11069db0cc40e370", "a3f16b15663d62a8"}},
        {"stock level, no rows", drepStockLevel(), ReportData(), {"c855ab972da62e14"}},
        {"reorder, 47 rows",
         drepReorder(),
         StockRows(47, true),
         {"d40b57df151ebf00", "1929b743bbf9f3a3"}},
        {"invoice, 110 lines and 3",
         InvoiceLayout(),
         InvoiceRows(),
         {"610bbad83e37b678", "9398e2ffcbcf64c7", "ab8c971c74652dd5", "ea357584ea364b83"}},
        {"growing notes",
         GrowingLayout(),
         GrowingRows(),
         {"c15502eb1802fb9f", "414ef7976615a8e6", "b90b558d6fd71114", "d88731b05c04fea2",
          "bed1a1245fc4db75", "1a6d2106cf152710", "9dd74adf486824d0", "ca1c74d6d7708406"}},
    };
}

// Returns one hash for each page of the document, in page order.
QStringList HashesOf(const ReportDocument& document) {
    QStringList hashes;
    for (const ReportPage& page : document.pages)
        hashes << PageHash(page, document.pageSize);
    return hashes;
}

TEST(ReportPagesDrawnTest, EveryPageDrawsAsItDidWhenTheHashesWereTaken) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // LayoutReport lays the whole report out at once.
        const QStringList drawn = HashesOf(LayoutReport(c.layout, c.data, kLetter));
        // The whole list is compared, so a report that gains or loses a page fails too; the
        // message prints the hashes in the form Cases() holds them.
        EXPECT_TRUE(drawn == c.hashes)
            << "drawn now: {\"" << drawn.join(QStringLiteral("\", \"")).toStdString() << "\"}";
    }
}

// The preview lays each page out when it is shown, in whatever order the
// user leafs through them: each page draws as the whole report laid out at
// once draws it.
TEST(ReportPagesDrawnTest, PagesLaidOutOneAtATimeDrawTheSame) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const PagedReport report(c.layout, c.data, kLetter);
        // ASSERT ends the whole test, not only this case, when the page count differs.
        ASSERT_EQ(report.PageCount(), c.hashes.size());
        QStringList drawn;
        // Pages are asked for last to first and prepended, so drawn ends up in page order while
        // each page is laid out before any page ahead of it has been asked for.
        for (int i = report.PageCount() - 1; i >= 0; --i)
            drawn.prepend(PageHash(report.Page(i), report.PageSize()));
        EXPECT_TRUE(drawn == c.hashes)
            << "drawn now: {\"" << drawn.join(QStringLiteral("\", \"")).toStdString() << "\"}";
        // Asking for the page one past the last gives a page with no items.
        EXPECT_TRUE(report.Page(report.PageCount()).items.isEmpty());
    }
}

} // namespace
