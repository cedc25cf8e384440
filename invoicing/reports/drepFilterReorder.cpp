/*
 * Builds the filtered reorder report's layout from a stock-report design, through the same builder
 * as the reorder and stock level reports.
 */
#include "drepFilterReorder.h"

#include "ReportDesign.h"

// Only the section names, heights and the five column positions and widths set this report apart;
// each field starts at its heading's left, while the field widths differ from the heading widths.
ReportLayout drepFilterReorder() {
    // Same roles as the other stock reports, under the designer's default section names.
    ReportDesign::StockReportDesign d{
        .name = QStringLiteral("drepFilterReorder"),
        .caption = QStringLiteral("Filtered Reorder Report"),
        .reportHeader = QStringLiteral("Section4"),
        .pageHeader = QStringLiteral("Section2"),
        .detail = QStringLiteral("Section1"),
        .pageFooter = QStringLiteral("Section3"),
        .reportFooter = QStringLiteral("Section5"),
        .reportHeaderHeight = 360,
        .titleTop = 0,
        .pageHeaderHeight = 382,
        .headingTop = 142,
        .detailHeight = 259,
        .detailTop = 15,
        .numberField = QStringLiteral("Number"),
        .headingLeft = {135, 1136, 3829, 5387, 6946},
        .headingWidth = {1215, 1290, 1290, 1487, 1290},
        .fieldLeft = {135, 1136, 3829, 5387, 6946},
        .fieldWidth = {1320, 2640, 1440, 1440, 1440},
    };
    return ReportDesign::BuildStockReport(d);
}
