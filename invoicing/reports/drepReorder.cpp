/*
 * Builds the reorder report from a stock-report design, naming only the detail section; the report
 * header, page header and footer section names stay at the design's defaults.
 */
#include "drepReorder.h"

#include "ReportDesign.h"

ReportLayout drepReorder() {
    // The third field starts at 4209, 30 right of its heading at 4179, and the fourth field is
    // only 900 wide.
    ReportDesign::StockReportDesign d{
        .name = QStringLiteral("drepReorder"),
        .caption = QStringLiteral("Reorder Report"),
        .detail = QStringLiteral("repReorder_Detail"),
        .reportHeaderHeight = 375,
        .titleTop = 30,
        .pageHeaderHeight = 360,
        .headingTop = 120,
        .detailHeight = 255,
        .detailTop = 15,
        // The command puts the item number first under the plain name "number".
        .numberField = QStringLiteral("number"),
        .headingLeft = {135, 1464, 4179, 5500, 6900},
        .headingWidth = {1215, 1290, 1290, 1400, 1290},
        .fieldLeft = {135, 1464, 4209, 5500, 6900},
        .fieldWidth = {1320, 2640, 1440, 900, 1440},
    };
    return ReportDesign::BuildStockReport(d);
}
