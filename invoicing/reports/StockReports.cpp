/*
 * Shows the three stock reports from the main data environment. The reorder and stock-level
 * reports requery their recordsets only when these are already open, then show their layouts. The
 * filtered reorder report closes its recordset, writes new command text and binds the chosen id as
 * its one parameter, shows the report, and closes the recordset again. Both reorder layouts are
 * widened to the default page through SpanPrinterPage.
 */
#include "StockReports.h"

#include "MainDataEnvironment.h"
#include "drepFilterReorder.h"
#include "drepReorder.h"
#include "drepStockLevel.h"
#include "platform/widgets/ReportPages.h"

namespace {

// 720 twips is half an inch on each side; the allowance below is twice this plus one twip.
constexpr int kReorderSideMargin = 720;
// Both margins and one twip to spare, so the report always fits the page.
constexpr int kReorderPageAllowance = 1441;

// The same name is spliced into the command text and used to look the parameter up, so the two
// always agree.
const QString kFilterParameter = QStringLiteral("prmVendorID");

} // namespace

void SpanPrinterPage(ReportLayout& report) {
    report.leftMargin = kReorderSideMargin;
    report.rightMargin = kReorderSideMargin;
    // For example, a page 12240 twips wide gives a report width of 12240 - 1441 = 10799 twips.
    report.reportWidth = qRound(DefaultPageSizeTwips().width()) - kReorderPageAllowance;
}

QString FilteredReorderCommandText(qint16 mode, const QString& sortField) {
    QString text = QStringLiteral("SELECT * FROM item, vendor WHERE item.vendorid = vendor.id AND "
                                  "item.noinstock < item.reorderlevel");
    // The command has one parameter; it carries whichever id the filter is on.
    switch (mode) {
    case ReorderFilterVendor:
        text += QStringLiteral(" AND vendor.id = ") + kFilterParameter;
        break;
    case ReorderFilterItem:
        text += QStringLiteral(" AND item.id = ") + kFilterParameter;
        break;
    case ReorderFilterLocation:
        text += QStringLiteral(" AND item.locationid = ") + kFilterParameter;
        break;
    // ReorderFilterNone and any other value add no condition, so every item below its reorder
    // level is listed.
    default:
        break;
    }
    // Case is ignored, so "number" also sorts by item number; an empty or unknown field sorts by
    // name.
    const bool byNumber = sortField.compare(QStringLiteral("Number"), Qt::CaseInsensitive) == 0;
    return text + (byNumber ? QStringLiteral(" ORDER BY item.Number COLLATE LOCALE")
                            : QStringLiteral(" ORDER BY item.Name COLLATE LOCALE"));
}

void ShowReorderReport() {
    DataEnvironment& source = MainDataEnvironment();
    // A closed recordset is not touched here; an open one is read again so the report shows
    // current rows.
    if (source.rsrepReorder.IsOpen())
        source.rsrepReorder.Requery();
    ReportLayout report = drepReorder();
    SpanPrinterPage(report);
    ShowDataReport(report, QString::fromLatin1(drepReorderDataMember));
}

void ShowStockLevelReport() {
    DataEnvironment& source = MainDataEnvironment();
    if (source.rsrepStockLevel.IsOpen())
        source.rsrepStockLevel.Requery();
    ShowDataReport(drepStockLevel(), QString::fromLatin1(drepStockLevelDataMember));
}

void ShowFilteredReorderReport(qint16 mode, const QString& filterId, const QString& sortField) {
    DataEnvironment& source = MainDataEnvironment();
    // Closed before the command text changes, so the new text and parameter are used when the
    // recordset is next opened.
    if (source.rsrepFilteredReorder.IsOpen())
        source.rsrepFilteredReorder.Close();
    ReportLayout report = drepFilterReorder();
    SpanPrinterPage(report);
    source.repFilteredReorder.CommandText = FilteredReorderCommandText(mode, sortField);
    // The id is bound as text, whatever the mode.
    source.repFilteredReorder.Parameters(kFilterParameter).Value = Variant(filterId);
    // Closed whatever happens, so that the next showing executes its own text.
    struct CloseAfter {
        ReportRecordset& rs;
        ~CloseAfter() {
            if (rs.IsOpen())
                rs.Close();
        }
    } closeAfter{source.rsrepFilteredReorder};
    ShowDataReport(report, QString::fromLatin1(drepFilterReorderDataMember));
}
