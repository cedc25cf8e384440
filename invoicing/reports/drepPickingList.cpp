/*
 * Lays out the picking list: a centred title, a group header of five column headings, one detail
 * row per picking line with quantity, name, warehouse and location read from the "cmdPickingLine"
 * command, and the invoice number read from the invoice, then three empty footers.
 */
#include "drepPickingList.h"

#include "ReportDesign.h"

using namespace ReportDesign;

ReportLayout drepPickingList() {
    ReportLayout layout;
    // The 8520 width matches the invoice report, so both print across the same page.
    StartLayout(layout, QStringLiteral("drepPickingList"), QStringLiteral("Picking List"), 8520);
    const QString line = QStringLiteral("cmdPickingLine");

    {
        ReportSection& s =
            layout.AddSection(QStringLiteral("ReportHeader"), ReportSectionKind::ReportHeader, 345);
        Label(s, QStringLiteral("Label6"), QStringLiteral("Picking List"), 0, 0, 8505, 345,
              Qt::AlignHCenter)
            .SetFont(Arial(9.75, true));
    }
    layout.AddSection(QStringLiteral("PageHeader"), ReportSectionKind::PageHeader, 360);
    {
        // The headings use the report font.
        ReportSection& s = layout.AddSection(QStringLiteral("repPickingList_Header"),
                                             ReportSectionKind::GroupHeader, 240);
        // Heading lefts match the detail boxes below (0, 1125, 3405, 4980), except "Invoice No:"
        // at 7065 over a box at 7080.
        Label(s, QStringLiteral("Label2"), QStringLiteral("Quantity"), 0, 0, 1125);
        Label(s, QStringLiteral("Label3"), QStringLiteral("Name"), 1125, 0, 1290);
        Label(s, QStringLiteral("Label5"), QStringLiteral("Warehouse:"), 3405, 0, 1290);
        Label(s, QStringLiteral("Label4"), QStringLiteral("Location:"), 4980, 0, 1290);
        Label(s, QStringLiteral("Label1"), QStringLiteral("Invoice No:"), 7065, 0, 1290);
    }
    {
        ReportSection& s = layout.AddSection(QStringLiteral("cmdPickingLine_Detail"),
                                             ReportSectionKind::Detail, 255);
        // The quantity box is 570 wide, leaving the rest of its 1125 column empty.
        TextBox(s, QStringLiteral("txtQuantity"), line, QStringLiteral("Quantity"), 0, 0, 570);
        TextBox(s, QStringLiteral("txtName"), line, QStringLiteral("Name"), 1125, 0, 2280);
        TextBox(s, QStringLiteral("Text1"), line, QStringLiteral("WarehouseName"), 3405, 0, 1230);
        TextBox(s, QStringLiteral("txtLocationName"), line, QStringLiteral("LocationName"), 4980, 0,
                1830);
        // Bound to the invoice itself, so every line repeats the invoice number.
        TextBox(s, QStringLiteral("txtInvoiceID"), QString(), QStringLiteral("InvoiceNo"), 7080, 0,
                1440)
            .keepWhole = true;
    }
    // An empty group footer that leaves a 360 gap after each invoice's lines.
    layout.AddSection(QStringLiteral("repPickingList_Footer"), ReportSectionKind::GroupFooter, 360);
    layout.AddSection(QStringLiteral("PageFooter"), ReportSectionKind::PageFooter, 360);
    layout.AddSection(QStringLiteral("ReportFooter"), ReportSectionKind::ReportFooter, 360);
    return layout;
}
