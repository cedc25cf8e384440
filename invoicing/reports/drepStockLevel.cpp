/*
 * Builds the stock level report from a stock-report design, naming only the detail section and
 * leaving the other section names at the design's defaults.
 */
#include "drepStockLevel.h"

#include "ReportDesign.h"

ReportLayout drepStockLevel() {
    // Columns match the reorder report except a first column at 200 and 1290-wide headings
    // throughout.
    ReportDesign::StockReportDesign d{
        .name = QStringLiteral("drepStockLevel"),
        .caption = QStringLiteral("Stock Level Report"),
        .detail = QStringLiteral("repStockLevel_Detail"),
        .reportHeaderHeight = 375,
        .titleTop = 0,
        .pageHeaderHeight = 375,
        .headingTop = 135,
        .detailHeight = 273,
        .detailTop = 30,
        .numberField = QStringLiteral("Number"),
        .headingLeft = {200, 1464, 4179, 5500, 6900},
        .headingWidth = {1215, 1290, 1290, 1290, 1290},
        .fieldLeft = {200, 1464, 4209, 5500, 6900},
        .fieldWidth = {1320, 2640, 1440, 1440, 1440},
    };
    return ReportDesign::BuildStockReport(d);
}
