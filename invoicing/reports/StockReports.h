#pragma once

#include "platform/widgets/Report.h"

#include <QString>
#include <QtGlobal>

// How the filtered reorder report narrows the reorder list.
enum ReorderFilter : qint16 {
    ReorderFilterNone = 0,
    ReorderFilterVendor = 1,
    ReorderFilterItem = 2,
    ReorderFilterLocation = 3,
};

// The two reorder reports run across the printer's page: 720-twip side
// margins and the page's width less 1441 twips between them (the default
// page size when no printer is installed).
void SpanPrinterPage(ReportLayout& report);

// The command text of the filtered reorder report. The chosen vendor, item or
// location goes in as the command's bound parameter prmVendorID, never as
// text; the sort field becomes one of two fixed columns ("Number" the item
// number, anything else the item name). An unknown mode filters nothing.
QString FilteredReorderCommandText(qint16 mode, const QString& sortField);

// Reports > "&Reorder Report": the items below their reorder level, read
// afresh, across the printer's page.
void ShowReorderReport();
// Reports > "&Stock Level Report": every item, read afresh, as designed.
void ShowStockLevelReport();
// The filtered reorder report for a filter chosen in its dialog: `filterId`
// is the chosen vendor's, item's or location's id as text ("-1" for none).
// Its rows are read for this showing only.
void ShowFilteredReorderReport(qint16 mode, const QString& filterId, const QString& sortField);
