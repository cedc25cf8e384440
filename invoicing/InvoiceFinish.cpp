// The four commands at the foot of the invoice panel that end work on the
// current invoice or print from it. Close and Complete use up the invoice's
// number (the counter moves on); Cancel gives it back by deleting the invoice.
// The editor tells the other windows of an invoice finished (InvoiceFinished).

#include "catalogue/core/TaxStore.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/core/InvoiceStore.h"
#include "invoicing/frmConfigInvoice.h"
#include "invoicing/reports/MainDataEnvironment.h"
#include "invoicing/reports/core/InvoicePrint.h"
#include "invoicing/reports/drepInvoice.h"
#include "invoicing/reports/drepPickingList.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Report.h"
#include "platform/widgets/ReportPreview.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"
#include "shared/modLocale.h"
#include "shared/modMain.h"

#include <QCheckBox>
#include <QDateTime>
#include <QImage>
#include <algorithm>

namespace {

// The control's font at another size, made the control's own; what the
// control did not set itself comes from the report font.
void SetFontSize(const ReportLayout& report, ReportControl& control, double points) {
    QFont font = control.ownFont ? control.font : control.font.resolve(report.font);
    font.setPointSizeF(points);
    control.SetFont(font);
}

} // namespace

void NewInvoicePanel::SetReportFieldFormat(ReportControl& textBox, const QString* format) {
    if (format)
        textBox.format = *format;
}

void NewInvoicePanel::cmdCloseInvoice_Click() {
    // A refused header keeps the panel open with what was typed.
    TellHeaderSave(SaveHeaderWith([this](const InvoiceHeader& header, const QString& postCodeName) {
        return m_invoice.Close(header, postCodeName);
    }));
}

void NewInvoicePanel::cmdCancelInvoice_Click() {
    if (MsgBox(QStringLiteral("Cancel invoice?"), vbYesNo + vbQuestion) != vbYes)
        return;
    Tell(m_invoice.Cancel());
}

void NewInvoicePanel::cmdCompleteInvoice_Click() {
    if (!TellHeaderSave(
            SaveHeaderWith([this](const InvoiceHeader& header, const QString& postCodeName) {
                return m_invoice.SaveForCompletion(header, postCodeName);
            })))
        return;
    if (MsgBox(QStringLiteral("Print Invoice?"), vbYesNo + vbQuestion) == vbYes)
        PrintInvoice();
    Tell(m_invoice.Complete());
}

void NewInvoicePanel::PrintInvoice() {
    const qint32 invoiceId = m_invoice.InvoiceID();
    const InvoicePrint print = ReadInvoicePrint(invoiceId, CurrentSecondTax());
    DataEnvironment& source = MainDataEnvironment();
    // The rows are read afresh for this invoice when the report is shown.
    if (source.rsrepInvoice.IsOpen())
        source.rsrepInvoice.Close();

    // Every print starts from the designed layout, so nothing set for an
    // earlier invoice (a warranty title, hidden columns) carries over.
    ReportLayout report = drepInvoice();

    if (chkWarrantyInvoice->isChecked())
        report.Section(QStringLiteral("ReportHeader")).Control(QStringLiteral("Label6")).caption =
            QStringLiteral("Warranty Invoice");

    source.repInvoice.Parameters(QStringLiteral("prmInvID")).Value = Variant(invoiceId);

    ReportSection& header = report.Section(QStringLiteral("repInvoice_Header"));
    ReportSection& detail = report.Section(QStringLiteral("cmInvoiceLine_Detail"));
    ReportSection& footer = report.Section(QStringLiteral("repInvoice_Footer"));

    header.Control(QStringLiteral("lblName")).caption = print.customerName;

    header.Control(QStringLiteral("lblDate")).caption =
        FormatPicture(QDateTime(QDate::currentDate(), QTime(0, 0)),
                      GetLocaleInfoText(GetUserDefaultLCID(), LOCALE_SSHORTDATE));

    const double fontSize = ReadInvoiceFontSize();
    SetFontSize(report,
                report.Section(QStringLiteral("ReportHeader")).Control(QStringLiteral("Label6")),
                fontSize);
    SetFontSize(report, header.Control(QStringLiteral("lblDate")), fontSize);

    const QString money = QStringLiteral("Currency");
    SetReportFieldFormat(detail.Control(QStringLiteral("txtAmount")), &money);
    SetReportFieldFormat(detail.Control(QStringLiteral("txttaxsubtotal")), &money);
    SetReportFieldFormat(footer.Control(QStringLiteral("Text1")), &money);
    SetReportFieldFormat(footer.Control(QStringLiteral("Text2")), &money);
    // The second tax prints the stored amount in the user's currency format too.
    SetReportFieldFormat(footer.Control(QStringLiteral("txtTotal2ndTax")), &money);

    if (print.seller) {
        ReportControl& address = header.Control(QStringLiteral("lblBusinessAddress"));
        address.caption = print.seller->address;

        // Without a logo file the address takes the logo's place at the left
        // edge. A named logo that cannot be read is left out silently and the
        // address keeps its usual place.
        if (print.seller->logoFile.isEmpty()) {
            address.left = 0;
        } else {
            QImage logo;
            if (logo.load(print.seller->logoFile))
                header.Control(QStringLiteral("imgLogo")).picture = logo;
        }
    }

    const bool hideTax = ReadInvoiceStyleFlag(QString::fromLatin1(kHideTaxOnInvoiceKey));
    for (ReportControl* taxControl :
         {&header.Control(QStringLiteral("Label7")),
          &detail.Control(QStringLiteral("txtTaxRatePercentage")),
          &detail.Control(QStringLiteral("txtTaxRateName")),
          &footer.Control(QStringLiteral("Label12")), &footer.Control(QStringLiteral("Text1"))})
        taxControl->visible = !hideTax;

    if (ReadInvoiceStyleFlag(QString::fromLatin1(kHideOurPriceOnInvoiceKey))) {
        header.Control(QStringLiteral("Label9")).visible = false;
        detail.Control(QStringLiteral("txtAmount")).visible = false;
    }

    ReportControl& secondTaxName = footer.Control(QStringLiteral("TaxName2"));
    if (print.showSecondTax)
        secondTaxName.caption = print.secondTaxName;
    secondTaxName.visible = print.showSecondTax;
    footer.Control(QStringLiteral("txtTotal2ndTax")).visible = print.showSecondTax;

    // The lines print the sub-totals the panel shows; the order total is the
    // figure the panel's total showed.
    ReportData data = source.rsrepInvoice.Data();
    for (ReportGroup& invoice : data.groups) {
        for (ReportRow& line : invoice.children)
            line.Set(QStringLiteral("taxsubtotal"),
                     Variant(ShownLineSubTotal(line.Field(QStringLiteral("Quantity")),
                                               line.Field(QStringLiteral("Amount")),
                                               line.Field(QStringLiteral("TaxRatePercentage")))));
        invoice.parent.Set(QStringLiteral("Total2ndTax"), Variant(print.secondTax));
    }
    footer.Control(QStringLiteral("GrandTotal")).caption =
        FormatCurrency(Variant(print.grandTotal));

    ShowReportPreview(LayoutReport(report, data));
}

void NewInvoicePanel::cmdPrintPickingList_Click() {
    if (!UpdateInvoiceEdit())
        return;
    DataEnvironment& source = MainDataEnvironment();
    if (source.rsrepPickingList.IsOpen())
        source.rsrepPickingList.Close();
    source.repPickingList.Parameters(QStringLiteral("paramInvoiceID")).Value =
        Variant(m_invoice.InvoiceID());
    ShowDataReport(drepPickingList(), QString::fromLatin1(drepPickingListDataMember));
}
