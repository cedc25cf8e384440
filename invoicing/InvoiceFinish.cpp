// The four commands at the foot of the invoice panel that end work on the
// current invoice or print from it. Close and Complete use up the invoice's
// number (the counter moves on); Cancel gives it back by deleting the invoice.

#include "invoicing/InvoiceHistoryPanel.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/core/InvoiceStore.h"
#include "invoicing/frmConfigInvoice.h"
#include "invoicing/reports/MainDataEnvironment.h"
#include "invoicing/reports/drepInvoice.h"
#include "invoicing/reports/drepPickingList.h"
#include "platform/core/Database.h"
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

// The stored second-tax text (the caption the panel showed when the header
// was saved) as an amount; missing or unreadable text counts as nothing.
Currency StoredSecondTax(const Variant& stored) {
    if (stored.isNull() || !IsNumeric(stored))
        return Currency();
    return CCur(stored);
}

} // namespace

QString NewInvoicePanel::GetS(const Variant& value) {
    if (value.isNull())
        return QStringLiteral("\r\n");
    const QString text = CStr(value);
    return text.isEmpty() ? QString() : text + QStringLiteral("\r\n");
}

void NewInvoicePanel::SetReportFieldFormat(ReportControl& textBox, const QString* format) {
    if (format)
        textBox.format = *format;
}

void NewInvoicePanel::cmdCloseInvoice_Click() {
    // The number is used up only by an invoice that exists and whose header
    // was saved; a refused header keeps the panel open with what was typed.
    bool saved = false;
    if (!ChangeCurrentInvoice([this, &saved](Connection&) {
            saved = UpdateInvoiceEdit();
            if (saved)
                AdvanceInvoiceCounter();
        }) ||
        !saved)
        return;
    CurrentInvoiceID = -1;
    CurrentCustomerID = -1;
    History->mnuListInvoices_Click();
}

void NewInvoicePanel::cmdCancelInvoice_Click() {
    if (MsgBox(QStringLiteral("Cancel invoice?"), vbYesNo + vbQuestion) != vbYes)
        return;

    // Each line gives back the units stored on it, whatever the grid shows.
    if (!WriteToCurrentInvoice([] { return CancelInvoice(CurrentInvoiceID); }))
        return;
    CurrentInvoiceID = -1;
    History->mnuListInvoices_Click();
}

void NewInvoicePanel::cmdCompleteInvoice_Click() {
    bool saved = false;
    if (!ChangeCurrentInvoice([this, &saved](Connection&) { saved = UpdateInvoiceEdit(); }) ||
        !saved)
        return;
    if (MsgBox(QStringLiteral("Print Invoice?"), vbYesNo + vbQuestion) == vbYes)
        PrintInvoice();
    // Asked again: the invoice may have gone while the question was open.
    if (!ChangeCurrentInvoice([](Connection&) { AdvanceInvoiceCounter(); }))
        return;
    CurrentInvoiceID = -1;
    CurrentCustomerID = -1;
    History->mnuListInvoices_Click();
}

void NewInvoicePanel::PrintInvoice() {
    Connection& db = DbConnection();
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

    source.repInvoice.Parameters(QStringLiteral("prmInvID")).Value = Variant(CurrentInvoiceID);

    ReportSection& header = report.Section(QStringLiteral("repInvoice_Header"));
    ReportSection& detail = report.Section(QStringLiteral("cmInvoiceLine_Detail"));
    ReportSection& footer = report.Section(QStringLiteral("repInvoice_Footer"));

    const Recordset customer =
        db.OpenRecordset(QStringLiteral("SELECT firstname, lastname FROM invoice, customer WHERE "
                                        "invoice.customerid = customer.id AND invoice.id = ?"),
                         {Variant(CurrentInvoiceID)});
    header.Control(QStringLiteral("lblName")).caption =
        customer.EOF() ? QString()
                       : NullToString(customer.Fields(0)) + QLatin1Char(' ') +
                             NullToString(customer.Fields(1));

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

    const Recordset seller = db.OpenRecordset(
        QStringLiteral("SELECT businessname, Address1, Address2, City, State, PostCode, "
                       "Country, Phone, Email, Logofilename FROM Settings"));
    if (!seller.EOF()) {
        ReportControl& address = header.Control(QStringLiteral("lblBusinessAddress"));
        QString block;
        for (const char* column :
             {"businessname", "Address1", "Address2", "City", "State", "PostCode", "Country"})
            block += GetS(seller.Fields(QString::fromLatin1(column)));
        block += GetS(Variant(QStringLiteral("Phone: ") + NullToString(seller.Fields("Phone"))));
        address.caption = block;

        // Without a logo file the address takes the logo's place at the left
        // edge. A named logo that cannot be read is left out silently and the
        // address keeps its usual place.
        const QString logoFile = NullToString(seller.Fields("Logofilename"));
        if (logoFile.isEmpty()) {
            address.left = 0;
        } else {
            QImage logo;
            if (logo.load(logoFile))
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

    const Recordset stored =
        db.OpenRecordset(QStringLiteral("SELECT total2ndTax FROM invoice WHERE id = ?"),
                         {Variant(CurrentInvoiceID)});
    const Currency secondTax = stored.EOF() ? Currency() : StoredSecondTax(stored.Fields(0));
    ReportControl& secondTaxName = footer.Control(QStringLiteral("TaxName2"));
    ReportControl& secondTaxAmount = footer.Control(QStringLiteral("txtTotal2ndTax"));
    if (SecondaryTaxEnable)
        secondTaxName.caption = SecondaryTaxName;
    secondTaxName.visible = SecondaryTaxEnable;
    secondTaxAmount.visible = SecondaryTaxEnable;

    // The lines print the sub-totals the panel shows, and the order total is
    // their sum plus the second tax: the figure the panel's total showed.
    ReportData data = source.rsrepInvoice.Data();
    Currency total;
    for (ReportGroup& invoice : data.groups) {
        for (ReportRow& line : invoice.children) {
            const Currency subTotal = ShownLineSubTotal(
                line.Field(QStringLiteral("Quantity")), line.Field(QStringLiteral("Amount")),
                line.Field(QStringLiteral("TaxRatePercentage")));
            line.Set(QStringLiteral("taxsubtotal"), Variant(subTotal));
            total += subTotal;
        }
        invoice.parent.Set(QStringLiteral("Total2ndTax"), Variant(secondTax));
    }
    if (SecondaryTaxEnable)
        total += secondTax;
    footer.Control(QStringLiteral("GrandTotal")).caption = FormatCurrency(Variant(total));

    ShowReportPreview(LayoutReport(report, data));
}

void NewInvoicePanel::cmdPrintPickingList_Click() {
    if (!UpdateInvoiceEdit())
        return;
    DataEnvironment& source = MainDataEnvironment();
    if (source.rsrepPickingList.IsOpen())
        source.rsrepPickingList.Close();
    source.repPickingList.Parameters(QStringLiteral("paramInvoiceID")).Value =
        Variant(CurrentInvoiceID);
    ShowDataReport(drepPickingList(), QString::fromLatin1(drepPickingListDataMember));
}
