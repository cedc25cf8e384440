/*
 * Runs the invoice search. The constructor lays out the controls and runs Form_Load, which sets
 * both dates to today and starts the dialog collapsed with an empty list. cmdOk_Click builds one
 * statement from kSelect plus a bound condition for each date that is filled in. It fills gres
 * with the matches, shows their count and grows the dialog. A double click on a data row, or
 * "View/Edit Invoice", stores that row's id in m_found and closes as Accepted. Close and the close
 * box close as Rejected and leave m_found empty.
 */
#include "frmFindInvoice.h"

#include "platform/core/Database.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/HourglassCursor.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/NullableDatePicker.h"
#include "platform/widgets/Twips.h"
#include "shared/ListConventions.h"
#include "shared/ListPanel.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kClientWidth = 8700;
// The criteria end at picSep, the result list at picSep2.
constexpr int kSepTop = 1560;
constexpr int kSep2Top = 3720;
// The list starts 90 twips below the criteria separator, at 1650. The "View/Edit Invoice" button
// is placed against this same value so that it lines up with the list.
constexpr int kGridTop = kSepTop + 90;

constexpr int kButtonWidth = 1575;
constexpr int kButtonHeight = 375;

// Columns of the search's statement, in the order it selects them.
enum InvoiceField { fId, fBusinessName, fSubmitted, fFirstName, fLastName };

// The WHERE clause is left open and ends in a space, so cmdOk_Click can append "AND ..."
// conditions directly. The order of the selected columns must stay in step with InvoiceField.
const QString kSelect = QStringLiteral(
    "SELECT invoice.id, businessname, invoice.SubmittedDate as isubmitteddate, firstname, "
    "lastname FROM invoice, customer WHERE invoice.customerid = customer.id ");

// A day runs from 12:00 AM to 11:59 PM: an invoice in the last minute of the
// to-date is outside the range.
const QTime kDayStart(0, 0);
const QTime kDayEnd(23, 59);

} // namespace

frmFindInvoice::frmFindInvoice(QWidget* parent)
    : FindDialog(parent) {
    setObjectName(QStringLiteral("frmFindInvoice"));
    setWindowTitle(QStringLiteral("Find Invoice"));
    setFont(DesignFont());
    buildForm();
    Form_Load();
}

// Built in tab order: the two dates, the buttons, the result list.
void frmFindInvoice::buildForm() {
    SetWidth(this, kClientWidth);
    // The form's height ends at the result separator, so the form is sized for the results area as
    // well as the criteria.
    SetHeight(this, kSep2Top);

    dtFromDate = new NullableDatePicker(this);
    dtFromDate->setObjectName(QStringLiteral("dtFromDate"));
    dtFromDate->ShowShortDates();
    Move(dtFromDate, 1320, 240, 2400, 315);
    NewArrayLabel(this, lblLabels, QStringLiteral("lblLabels"), 0, QStringLiteral("From Date:"),
                  120, 270, 1140, 255, dtFromDate);
    dtToDate = new NullableDatePicker(this);
    dtToDate->setObjectName(QStringLiteral("dtToDate"));
    dtToDate->ShowShortDates();
    Move(dtToDate, 1320, 720, 2400, 315);
    NewArrayLabel(this, lblLabels, QStringLiteral("lblLabels"), 1, QStringLiteral("To Date:"), 120,
                  750, 1140, 255, dtToDate);

    // The box sits 100 twips from the right edge, at 8700 - 1575 - 100 = 7025, and is 1650 + 375 -
    // 120 = 1905 twips tall. This is enough for a button whose top is level with the list.
    QWidget* buttons = NewBox(this, QStringLiteral("picBut"), kClientWidth - kButtonWidth - 100,
                              120, kButtonWidth, kGridTop + kButtonHeight - 120);
    cmdOk = NewButton(buttons, QStringLiteral("cmdOk"), QStringLiteral("&Start Search"), 0, 0,
                      kButtonWidth, kButtonHeight);
    cmdCancel = NewButton(buttons, QStringLiteral("cmdCancel"), QStringLiteral("&Close"), 0, 480,
                          kButtonWidth, kButtonHeight);
    // Inside the box, which starts at 120, a top of 1650 - 120 = 1530 puts this button at 1650,
    // the same height as the top of gres.
    cmdEditCustomer =
        NewButton(buttons, QStringLiteral("cmdEditCustomer"), QStringLiteral("View/Edit Invoice"),
                  0, kGridTop - 120, kButtonWidth, kButtonHeight);
    SetDefaultButton(cmdOk);

    // The list is 8700 - 120 - 1575 - 200 = 6805 twips wide and 3720 - 1650 - 300 = 1770 twips
    // tall, so it stays clear of the button box and the lower separator.
    gres = NewGrid(this, QStringLiteral("gres"), 120, kGridTop,
                   kClientWidth - 120 - kButtonWidth - 200, kSep2Top - kGridTop - 300);
    QLabel* caption = NewLabel(this, QStringLiteral("Label1"), QStringLiteral("Total matches:"),
                               120, 0, 1215, 255);
    QLabel* count =
        NewLabel(this, QStringLiteral("lblTotalCustomers"), QString(), 1395, 0, 1215, 255);
    SetFrame(gres, buttons, kSepTop, kSep2Top, caption, count);

    ConnectHandler(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    ConnectHandler(cmdEditCustomer, &QPushButton::clicked, this,
                   [this] { cmdEditCustomer_Click(); });
    ConnectHandler(gres, &FlexGrid::DblClick, this, [this] { gres_DblClick(); });
}

void frmFindInvoice::Form_Load() {
    // Both dates start at midnight today, so an immediate search lists today's invoices.
    const QDateTime today(QDate::currentDate(), kDayStart);
    dtFromDate->setValue(Variant(today));
    dtToDate->setValue(Variant(today));
    DoResize();
    // Only the header row is left, so no data row exists until a search fills the list.
    gres->setRows(1);
    Collapse();
}

void frmFindInvoice::DoResize() {
    RedrawOff redrawOff(*gres);
    gres->setCols(4);
    // The fourth column keeps whatever width it has; the first takes the spare.
    WriteGridHeaders(*gres,
                     {{"Contact Name", kTitleCentre, 2400},
                      {"Business Name", kTitleCentre, 1600},
                      {"Invoice Date", kTitleCentre, 1600},
                      {"", kTitleCentre, gres->ColWidth(3)}},
                     0, 100);
}

void frmFindInvoice::cmdOk_Click() {
    const Variant from = dtFromDate->Value();
    const Variant to = dtToDate->Value();
    // Only when both pickers are empty does the search stop here. One empty date is accepted and
    // leaves that side of the range open.
    if (from.isNull() && to.isNull()) {
        MsgBox(QStringLiteral("No criteria to search by has been entered. Please enter some "
                              "details and try again."),
               vbCritical | vbOKOnly);
        return;
    }

    {
        HourglassCursor hourglass;
        // An empty date leaves its side of the range open.
        ListQuery query;
        query.select = kSelect;
        if (!from.isNull()) {
            query.select += QStringLiteral("AND invoice.SubmittedDate >= ? ");
            // The parameters must be added in the same order as the "?" marks in the statement.
            // For a range of 3 to 5 March this gives SubmittedDate >= 3 March 00:00 and <= 5 March
            // 23:59.
            query.params << Variant(MakeDate(from.toDate().date(), kDayStart));
        }
        if (!to.isNull()) {
            query.select += QStringLiteral("AND invoice.SubmittedDate <= ? ");
            query.params << Variant(MakeDate(to.toDate().date(), kDayEnd));
        }
        query.defaultOrder = QStringLiteral("ORDER BY invoice.SubmittedDate");

        // Results are written from row 1 down, below the header in row 0.
        int row = 1;
        const int found =
            RefreshList(*gres, query, {flexAlignGeneral, flexAlignLeftCenter, flexAlignLeftCenter},
                        {RecordCell::Joined(fFirstName, fLastName), fBusinessName,
                         RecordCell::ShortDate(fSubmitted)},
                        row, 0);
        // The count shown is the number of rows RefreshList wrote, not a separate count from the
        // database.
        lblTotalCustomers->setText(QString::number(found));
    }
    // Grow runs after the hourglass scope has ended, so the cursor is restored before the dialog
    // changes size.
    Grow();
    SelectFirstRow();
}

void frmFindInvoice::cmdEditCustomer_Click() {
    // A row id of 0 means the current row holds no invoice, such as the header row of an empty
    // list.
    const qint64 id = gres->RowData(gres->Row());
    if (id == 0) {
        MsgBox(QStringLiteral("No reservation has been selected. Select a reservation to to view "
                              "or edit and try again."),
               vbCritical | vbOKOnly);
        return;
    }
    // m_found is set before the result and the Unload call, so the opener can read FoundInvoice()
    // as soon as the modal call returns.
    m_found = qint32(id);
    setResult(QDialog::Accepted);
    Unload();
}

void frmFindInvoice::gres_DblClick() {
    // Only a double click on a data row counts as a choice. A double click on the header does
    // nothing.
    if (DblClickOnDataRow(*gres))
        cmdEditCustomer_Click();
}

void frmFindInvoice::cmdCancel_Click() {
    setResult(QDialog::Rejected);
    Unload();
}

bool frmFindInvoice::QueryUnload() {
    // Closing through the close box follows the Close path, so the dialog closes as Rejected and
    // hands no invoice over.
    cmdCancel_Click();
    return true;
}
