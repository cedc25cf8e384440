/*
 * Shows one booking read-only. buildForm lays out the notes, dates, contact block, an e-mail link,
 * the party line and ten caption/value rows. Form_Load then fills them once from
 * ReadBookingSummary. The three buttons record a choice in m_action and unload, and only Cancel
 * Booking asks first. Nothing here writes the booking: the opener reads the choice and the night
 * count afterwards.
 */
#include "frmBookingSummary.h"

#include "BookingViews.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Shell.h"
#include "platform/widgets/Twips.h"
#include "shared/core/Globals.h"

#include <QColor>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <limits>

namespace {

// All positions and sizes are in twips and go through the Twips helpers.
constexpr int kClientWidth = 7155;
// The buttons sit in a row under the values.
constexpr int kButtonTop = 5460;
// 5460 + 375 + 120 = 5955: the button row's bottom plus a margin below it.
constexpr int kClientHeight = kButtonTop + 375 + 120;

constexpr int kCaptionLeft = 480;
constexpr int kValueLeft = 1860;
// Value rows step by 240 twips. The steps widen to 360 after Total Payable and to 300 after Amount
// Payed, which sets the payment rows apart.
constexpr int kValueTops[10] = {2700, 2940, 3180, 3420, 3660, 4020, 4320, 4560, 4800, 5040};
// The first six values are amounts, right-aligned.
constexpr int kAmounts = 6;

} // namespace

frmBookingSummary::frmBookingSummary(QWidget* parent, qint32 bookingId)
    : VbDialog(parent)
    , m_bookingId(bookingId) {
    setObjectName(QStringLiteral("frmBookingSummary"));
    setWindowTitle(QStringLiteral("Reservation Summary"));
    setFont(DesignFont());
    // The controls must exist before Form_Load writes into them.
    buildForm();
    Form_Load();
}

void frmBookingSummary::buildForm() {
    SetWidth(this, kClientWidth);
    SetHeight(this, kClientHeight);

    Label1 =
        NewLabel(this, QStringLiteral("Label1"), QStringLiteral("Notes:"), 4710, 90, 1215, 195);
    txtBookingNotes = new QPlainTextEdit(this);
    txtBookingNotes->setObjectName(QStringLiteral("txtBookingNotes"));
    Move(txtBookingNotes, 4680, 300, 2295, 2565);
    txtBookingNotes->setToolTip(QStringLiteral("Notes for this booking."));
    txtBookingNotes->setTabChangesFocus(true);
    txtBookingNotes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtBookingNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The summary writes nothing back, so the notes are not open to typing.
    txtBookingNotes->setReadOnly(true);
    // Label1's mnemonic moves focus to the read-only notes, which can still be scrolled and
    // copied.
    Label1->setBuddy(txtBookingNotes);

    lblConfirmDates =
        NewLabel(this, QStringLiteral("lblConfirmDates"), QString(), 180, 660, 4935, 255);
    lblConfirmContact =
        NewLabel(this, QStringLiteral("lblConfirmContact"), QString(), 180, 1020, 4935, 1005);
    lblConfirmContact->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblEmail =
        NewLabel(this, QStringLiteral("lblEmail"), QStringLiteral("Email"), 180, 2040, 495, 255);
    MakeLink(lblEmail, QColor(0, 0, 255), false, [this] { lblEmail_Click(); });
    lblConfirmAdultsChildren =
        NewLabel(this, QStringLiteral("lblConfirmAdultsChildren"), QString(), 180, 2340, 4995, 255);

    const char* const captions[10] = {
        "Cost per night:", "Other Charges:",     "Sub Total:",      "Sales Tax:",
        "Total Payable:",  "Amount Payed:",      "Payment Method:", "Credit Card Type:",
        "Credit Card No:", "Credit Card Expiry:"};
    // Each caption spans 1860 − 480 − 60 = 1320 twips, ending 60 before its value. Only the fourth
    // caption (Sales Tax) is named and kept, as lblSalesTaxName.
    for (int i = 0; i < 10; ++i) {
        QLabel* caption = NewLabel(this, i == 3 ? QStringLiteral("lblSalesTaxName") : QString(),
                                   QString::fromLatin1(captions[i]), kCaptionLeft, kValueTops[i],
                                   kValueLeft - kCaptionLeft - 60, 255);
        if (i == 3)
            lblSalesTaxName = caption;
        // Value i becomes lblConfirm(i). Amounts are 1335 wide, ending at 3195. The four payment
        // values are 2655 wide.
        QLabel* value = NewArrayLabel(this, lblConfirm, QStringLiteral("lblConfirm"), i, QString(),
                                      kValueLeft, kValueTops[i], i < kAmounts ? 1335 : 2655, 255);
        if (i < kAmounts)
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    cmdEdit = NewButton(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit Booking"), 300,
                        kButtonTop, 1515, 375);
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel Booking"),
                          1950, kButtonTop, 1515, 375);
    cmdClose = NewButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"), 5400,
                         kButtonTop, 1515, 375);
    SetCancelButton(cmdClose);

    ConnectHandler(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    ConnectHandler(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmBookingSummary::Form_Load() {
    // A read that throws is not caught here and passes to the constructor's caller.
    const std::optional<BookingSummary> summary = ReadBookingSummary(DbConnection(), m_bookingId);
    // A booking that does not exist leaves every control as designed.
    if (!summary)
        return;
    txtBookingNotes->setPlainText(summary->notes);
    // The day count is clamped into qint16; for example, 40000 gives 32767. It is set only when
    // the booking exists, so Nights() stays empty otherwise.
    m_nights = qint16(std::clamp(summary->nights, int(std::numeric_limits<qint16>::min()),
                                 int(std::numeric_limits<qint16>::max())));
    lblConfirmDates->setText(summary->dates);
    lblConfirmAdultsChildren->setText(summary->adultsChildren);
    // values[i] goes to lblConfirm(i), matching the caption order built in buildForm.
    for (int i = 0; i < int(summary->values.size()); ++i)
        lblConfirm(i)->setText(summary->values[std::size_t(i)]);
    // Without a contact, the block stays empty and m_email stays empty.
    if (summary->contact) {
        lblConfirmContact->setText(summary->contact->block);
        m_email = summary->contact->email;
    }
}

void frmBookingSummary::cmdEdit_Click() {
    m_action = 1;
    Unload();
}

void frmBookingSummary::cmdCancel_Click() {
    // Answering No leaves the dialog open and m_action untouched.
    if (MsgBox(QStringLiteral("Are you sure you want to cancel this booking?"),
               vbYesNo | vbQuestion) != vbYes)
        return;
    m_action = 2;
    Unload();
}

void frmBookingSummary::cmdClose_Click() {
    m_action = -1;
    Unload();
}

// Returning true lets the close box unload. m_action keeps whatever a button set, which is empty
// if none was pressed.
bool frmBookingSummary::QueryUnload() {
    // The close box closes without a choice.
    return true;
}

void frmBookingSummary::lblEmail_Click() {
    // Unchecked: without a customer the link gives "mailto:" alone.
    ShellOpen(BuildMailto(m_email));
}
