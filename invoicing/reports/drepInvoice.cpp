/*
 * Lays out the invoice report as one fixed design: a centred title, a group header with logo,
 * seller block, customer address, invoice number, dates and column headings, one detail row per
 * invoice line, and a group footer with the tax totals and order total. Text boxes given the
 * `line` command read their fields from each invoice line. Those given an empty command are bound
 * to the invoice itself, so they print once per invoice.
 */
#include "drepInvoice.h"

#include "ReportDesign.h"

using namespace ReportDesign;

// Nothing is set up here beyond the design: the print set-up of the invoice
// panel fills in the names, dates, logo, formats and totals before showing.
ReportLayout drepInvoice() {
    // Returned by value, so each call gives a fresh layout that callers may change.
    ReportLayout layout;
    // The width 8520 matches the full-width rules Line1 and Line2 and, within 15, the 8505-wide
    // title.
    StartLayout(layout, QStringLiteral("drepInvoice"), QStringLiteral("Invoice"), 8520);
    // The detail command; passing it to a text box binds that box to the current invoice line
    // rather than to the invoice.
    const QString line = QStringLiteral("cmInvoiceLine");
    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment centre = Qt::AlignHCenter;

    {
        // The title section is exactly as high as its title label (345), so the label fills it.
        ReportSection& s =
            layout.AddSection(QStringLiteral("ReportHeader"), ReportSectionKind::ReportHeader, 345);
        Label(s, QStringLiteral("Label6"), QStringLiteral("Invoice"), 0, 0, 8505, 345, centre)
            .SetFont(Arial(9.75, true));
    }
    // An empty page header that still reserves 270 at the top of every page.
    layout.AddSection(QStringLiteral("PageHeader"), ReportSectionKind::PageHeader, 270);
    {
        // Seller on the left, customer on the right, then number, dates and headings.
        ReportSection& s = layout.AddSection(QStringLiteral("repInvoice_Header"),
                                             ReportSectionKind::GroupHeader, 3225);
        // The logo sits at the far left, beside the seller's block, which starts at 1890.
        Image(s, QStringLiteral("imgLogo"), 270, 150, 1530, 1770);
        // The seller's block and the customer's name are names, fitted to their boxes.
        Label(s, QStringLiteral("lblBusinessAddress"), QString(), 1890, 135, 2025, 1815).fitToBox =
            true;
        Label(s, QStringLiteral("lblName"), QString(), 5430, 225, 2955).fitToBox = true;
        // The customer block runs down the right half from 5430, one row roughly every 250; City,
        // State and PostCode share the 1230 row.
        TextBox(s, QStringLiteral("txtBusinessName"), QString(), QStringLiteral("BusinessName"),
                5430, 480, 2955);
        TextBox(s, QStringLiteral("txtAddress1"), QString(), QStringLiteral("Address1"), 5430, 720,
                2955);
        TextBox(s, QStringLiteral("txtAddress2"), QString(), QStringLiteral("Address2"), 5430, 975,
                2940);
        TextBox(s, QStringLiteral("txtCity"), QString(), QStringLiteral("City"), 5430, 1230, 1440);
        TextBox(s, QStringLiteral("txtState"), QString(), QStringLiteral("State"), 6825, 1230, 870);
        TextBox(s, QStringLiteral("txtPostCode"), QString(), QStringLiteral("PostCode"), 7725, 1230,
                765);
        TextBox(s, QStringLiteral("txtCountry"), QString(), QStringLiteral("Country"), 5430, 1490,
                1440);
        TextBox(s, QStringLiteral("txtPhone"), QString(), QStringLiteral("Phone"), 5430, 1740,
                1440);
        // Fax sits beside Phone on the same 1740 row.
        TextBox(s, QStringLiteral("txtFax"), QString(), QStringLiteral("Fax"), 7005, 1740, 1440);
        Label(s, QStringLiteral("Label2"), QStringLiteral("Invoice / Receipt for"), 300, 2205, 1980,
              300)
            .SetFont(Arial(9, true));
        // The invoice number's caption and its box share the 2280 row on the right.
        Label(s, QStringLiteral("Label5"), QStringLiteral("Invoice Number:"), 6195, 2280, 1290);
        // The number is stored as text; it prints whole however long.
        TextBox(s, QStringLiteral("txtInvoiceNo"), QString(), QStringLiteral("InvoiceNo"), 7545,
                2280, 810, 240, right)
            .keepWhole = true;
        Label(s, QStringLiteral("Label10"), QStringLiteral("Your order of"), 300, 2520, 1095, 300);
        // Format "d/MM/yyyy" gives the day without a leading zero but the month with one: day 5 of
        // month 3 prints as "5/03/" followed by the year.
        TextBox(s, QStringLiteral("txtInvoiceSubmittedDate"), QString(),
                QStringLiteral("Invoice.SubmittedDate"), 1410, 2520, 1440, 240, Qt::AlignLeft,
                QStringLiteral("d/MM/yyyy"));
        Label(s, QStringLiteral("lblDate"), QString(), 6195, 2565, 2145);
        // Line1 at 2850 and Line2 at 3195 frame the row of column headings at 2910–2925.
        HorizontalLine(s, QStringLiteral("Line1"), 0, 2850, 8520);
        Label(s, QStringLiteral("Label4"), QStringLiteral("Quantity"), 15, 2910, 690);
        Label(s, QStringLiteral("Label8"), QStringLiteral("Ref."), 750, 2910, 705);
        Label(s, QStringLiteral("Label3"), QStringLiteral("Item"), 1550, 2910, 1290);
        // Each heading sits over its detail column: "Our Price" at 4500 right-aligned like Amount,
        // "Tax" at 5600 over the rate percentage.
        Label(s, QStringLiteral("Label9"), QStringLiteral("Our Price"), 4500, 2925, 990, 240,
              right);
        Label(s, QStringLiteral("Label7"), QStringLiteral("Tax"), 5600, 2925, 495);
        // "Total Price" spans 7215–8385, centred over the line's tax subtotal at 7395.
        Label(s, QStringLiteral("Label11"), QStringLiteral("Total Price"), 7215, 2925, 1170, 240,
              centre);
        HorizontalLine(s, QStringLiteral("Line2"), 0, 3195, 8520);
    }
    {
        // One 333-high row per invoice line; every box starts 45 down.
        ReportSection& s = layout.AddSection(QStringLiteral("cmInvoiceLine_Detail"),
                                             ReportSectionKind::Detail, 333);
        TextBox(s, QStringLiteral("txtQuantity"), line, QStringLiteral("Quantity"), 30, 45, 720);
        TextBox(s, QStringLiteral("Text3"), line, QStringLiteral("Number"), 810, 45, 735);
        TextBox(s, QStringLiteral("txtName"), line, QStringLiteral("Name"), 1550, 45, 2980);
        // Right-aligned at the same left and width as the "Our Price" heading.
        TextBox(s, QStringLiteral("txtAmount"), line, QStringLiteral("Amount"), 4500, 45, 990, 240,
                right);
        // At least two integer digits and one decimal: 7.5 prints as 07.5%.
        TextBox(s, QStringLiteral("txtTaxRatePercentage"), line,
                QStringLiteral("TaxRatePercentage"), 5600, 45, 765, 240, Qt::AlignLeft,
                QStringLiteral("00.0\"%\""));
        // The tax rate's name prints just right of its percentage.
        TextBox(s, QStringLiteral("txtTaxRateName"), line, QStringLiteral("TaxRateName"), 6400, 45,
                840);
        // The line's subtotal, right-aligned under "Total Price".
        TextBox(s, QStringLiteral("txttaxsubtotal"), line, QStringLiteral("taxsubtotal"), 7395, 45,
                735, 240, right);
    }
    {
        // Three total rows, at 45, 345 and 615, each a right-aligned caption ending at 7170 and a
        // value at 7215.
        ReportSection& s = layout.AddSection(QStringLiteral("repInvoice_Footer"),
                                             ReportSectionKind::GroupFooter, 885);
        Label(s, QStringLiteral("Label12"), QStringLiteral("Tax Total"), 5505, 45, 1665, 240,
              right);
        // Bound to the invoice, not the line, so the aggregate prints once under "Tax Total".
        TextBox(s, QStringLiteral("Text1"), QString(), QStringLiteral("Aggregate2"), 7215, 45, 915,
                270, right);
        Label(s, QStringLiteral("TaxName2"), QStringLiteral("2nd Tax Total"), 5505, 345, 1665, 240,
              right);
        // "$" then thousands groups and two decimals: 1234.5 prints as "$1,234.50".
        TextBox(s, QStringLiteral("txtTotal2ndTax"), QString(), QStringLiteral("Total2ndTax"), 7215,
                345, 915, 240, right, QStringLiteral("\"$\"#,##0.00"));
        Label(s, QStringLiteral("Label1"), QStringLiteral("Order Total (including tax)"), 5250, 615,
              1920, 240, right);
        // The printed order total is GrandTotal's caption, lying over this hidden aggregate.
        TextBox(s, QStringLiteral("Text2"), QString(), QStringLiteral("Aggregate1"), 7215, 615, 915,
                270, right)
            .visible = false;
        Label(s, QStringLiteral("GrandTotal"), QStringLiteral("GrandTotal"), 7215, 630, 915, 240,
              right);
    }
    // Page and report footers hold no controls; they only reserve 360 each.
    layout.AddSection(QStringLiteral("PageFooter"), ReportSectionKind::PageFooter, 360);
    layout.AddSection(QStringLiteral("ReportFooter"), ReportSectionKind::ReportFooter, 360);
    return layout;
}
