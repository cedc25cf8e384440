#pragma once

#include "platform/widgets/ControlArray.h"
#include "platform/widgets/VbDialog.h"

#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Reservation Summary": a read-only picture of booking SummaryBookingID,
// filled once when it is built. Its buttons leave the user's choice in
// BookingSummaryAction (1 edit, 2 cancel, -1 closed) and close it; the close
// box leaves BookingSummaryAction as it was. Nothing here writes a booking:
// the opener acts on the choice. BookingNights is left at the booking's day
// count.
//
// Controls keep their control names as objectNames; lblConfirm is a control
// array (its index in the "Index" property).
class frmBookingSummary : public VbDialog {
    Q_OBJECT
public:
    explicit frmBookingSummary(QWidget* parent = nullptr);

    // Handlers.
    void cmdEdit_Click();
    void cmdCancel_Click(); // asks first
    void cmdClose_Click();
    // Writes an e-mail to the booking's customer: an encoded "mailto:"
    // (BuildMailto) handed to the desktop; "mailto:" alone without a customer.
    void lblEmail_Click();

    QLabel* lblConfirmDates = nullptr;
    QLabel* lblConfirmContact = nullptr;
    QLabel* lblEmail = nullptr;
    QLabel* lblConfirmAdultsChildren = nullptr;
    ControlArray<QLabel> lblConfirm;
    QLabel* lblSalesTaxName = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* txtBookingNotes = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClose = nullptr; // cancel button (Esc)

protected:
    bool QueryUnload() override;

private:
    void buildForm();
    void Form_Load();

    QString m_email; // the customer's address for lblEmail
};
