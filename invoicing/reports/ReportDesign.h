/*
 * Builds report layouts out of short calls. Arial makes the fonts. Place appends a positioned
 * control to a section and returns the stored copy, so Label and TextBox can fill in the caption,
 * binding, format and alignment. StartLayout sets the name, caption, width, margins and default
 * font. BuildStockReport combines these into the single layout shared by the stock reports, taking
 * from a StockReportDesign only what differs between them: section names, section heights, row
 * tops, the number field and the five column positions.
 */
#pragma once

#include "platform/widgets/Report.h"

#include <QFont>
#include <QString>

// Small helpers that keep the report layouts readable as tables of controls.
namespace ReportDesign {

// setPointSizeF keeps fractional sizes such as the 8.25 and 9.75 used by the layouts.
inline QFont Arial(double points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Appends a control of the given kind and place; the callers fill in the rest.
inline ReportControl& Place(ReportSection& section, const QString& name, ReportControlKind kind,
                            int left, int top, int width, int height) {
    // The returned reference points into section.controls and is valid only until that list
    // changes again, so callers chain their setters (such as SetFont) at once rather than keep it
    // across another Place.
    ReportControl control;
    control.name = name;
    control.kind = kind;
    control.left = left;
    control.top = top;
    control.width = width;
    control.height = height;
    section.controls.append(control);
    return section.controls.last();
}

// Labels default to one 240-high row, left-aligned.
inline ReportControl& Label(ReportSection& section, const QString& name, const QString& caption,
                            int left, int top, int width, int height = 240,
                            Qt::Alignment alignment = Qt::AlignLeft) {
    ReportControl& control =
        Place(section, name, ReportControlKind::Label, left, top, width, height);
    control.caption = caption;
    control.alignment = alignment;
    return control;
}

// dataMember "" binds to the report's own command (the parent row of a shaped one).
inline ReportControl& TextBox(ReportSection& section, const QString& name,
                              const QString& dataMember, const QString& dataField, int left,
                              int top, int width, int height = 240,
                              Qt::Alignment alignment = Qt::AlignLeft,
                              const QString& format = QString()) {
    ReportControl& control =
        Place(section, name, ReportControlKind::TextBox, left, top, width, height);
    control.dataMember = dataMember;
    control.dataField = dataField;
    control.format = format;
    control.alignment = alignment;
    return control;
}

inline ReportControl& Image(ReportSection& section, const QString& name, int left, int top,
                            int width, int height) {
    // Only the place is set; the picture is left to the caller.
    return Place(section, name, ReportControlKind::Image, left, top, width, height);
}

// A horizontal rule.
inline ReportControl& HorizontalLine(ReportSection& section, const QString& name, int left, int top,
                                     int width) {
    // A height of 0 makes the control a horizontal segment of the given width.
    return Place(section, name, ReportControlKind::Line, left, top, width, 0);
}

inline void StartLayout(ReportLayout& layout, const QString& name, const QString& caption,
                        int reportWidth) {
    layout.name = name;
    layout.caption = caption;
    layout.reportWidth = reportWidth;
    // All four margins are 1440, whatever the report; the default font is regular 8.25-point
    // Arial.
    layout.leftMargin = layout.rightMargin = layout.topMargin = layout.bottomMargin = 1440;
    layout.font = Arial(8.25, false);
}

// The one layout of the three stock reports; the fields that differ between them.
struct StockReportDesign {
    // The five-entry arrays have no defaults, so every design must fill all five entries of each.
    QString name, caption;
    // Section names: the usual ones unless a layout kept the designer's defaults.
    QString reportHeader = QStringLiteral("ReportHeader");
    QString pageHeader = QStringLiteral("PageHeader");
    // The detail section has no default name, so each design must give one.
    QString detail;
    QString pageFooter = QStringLiteral("PageFooter");
    QString reportFooter = QStringLiteral("ReportFooter");
    int reportHeaderHeight = 0, titleTop = 0;
    int pageHeaderHeight = 0, headingTop = 0;
    int detailHeight = 0, detailTop = 0;
    QString numberField;
    // Left and width of the five columns for headings and for text boxes:
    // number, name, in stock, minimum stock level, vendor.
    int headingLeft[5], headingWidth[5];
    int fieldLeft[5], fieldWidth[5];
};

inline ReportLayout BuildStockReport(const StockReportDesign& d) {
    ReportLayout layout;
    // The report width 8490 is also the title label's width, so the centred title spans the whole
    // report.
    StartLayout(layout, d.name, d.caption, 8490);

    ReportSection& header =
        layout.AddSection(d.reportHeader, ReportSectionKind::ReportHeader, d.reportHeaderHeight);
    // The title repeats the layout caption in bold 9.75-point Arial.
    Label(header, QStringLiteral("Label4"), d.caption, 0, d.titleTop, 8490, 345, Qt::AlignHCenter)
        .SetFont(Arial(9.75, true));

    ReportSection& headings =
        layout.AddSection(d.pageHeader, ReportSectionKind::PageHeader, d.pageHeaderHeight);
    // Index i ties together a heading's control name, its caption and entry i of headingLeft and
    // headingWidth; for example, index 2 is "Label2", "No In Stock".
    const char* headingNames[5] = {"Label6", "Label1", "Label2", "Label3", "Label5"};
    const char* headingCaptions[5] = {"Number", "Name", "No In Stock", "Min Stock Level", "Vendor"};
    for (int i = 0; i < 5; ++i)
        Label(headings, QString::fromLatin1(headingNames[i]),
              QString::fromLatin1(headingCaptions[i]), d.headingLeft[i], d.headingTop,
              d.headingWidth[i])
            .SetFont(Arial(8.25, true));

    ReportSection& detail = layout.AddSection(d.detail, ReportSectionKind::Detail, d.detailHeight);
    const char* fieldNames[5] = {"Text1", "txtName", "txtNoInStock", "txtMinStockLevel",
                                 "txtBusinessName"};
    // Only the number column's field comes from the design; the other four are fixed. The empty
    // dataMember binds each box to the report's own command.
    const QString fields[5] = {d.numberField, QStringLiteral("Name"), QStringLiteral("NoInStock"),
                               QStringLiteral("MinStockLevel"), QStringLiteral("BusinessName")};
    for (int i = 0; i < 5; ++i)
        TextBox(detail, QString::fromLatin1(fieldNames[i]), QString(), fields[i], d.fieldLeft[i],
                d.detailTop, d.fieldWidth[i]);

    // Both footers are 360 high and hold no controls.
    layout.AddSection(d.pageFooter, ReportSectionKind::PageFooter, 360);
    layout.AddSection(d.reportFooter, ReportSectionKind::ReportFooter, 360);
    return layout;
}

} // namespace ReportDesign
