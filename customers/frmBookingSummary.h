#pragma once

#include "platform/widgets/ControlArray.h"
#include "platform/widgets/VbDialog.h"

#include <QString>
#include <QtGlobal>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Reservation Summary": a read-only picture of one booking, filled once
// when it is built. Its buttons leave the user's choice in Action() (1 edit,
// 2 cancel, -1 closed) and close it; the close box leaves no choice. Nothing
// here writes a booking: the opener acts on the choice. Nights() gives the
// booking's day count.
//
// Controls keep their control names as objectNames; lblConfirm is a control
// array (its index in the "Index" property).
class frmBookingSummary : public VbDialog {
    Q_OBJECT
public:
    // Shows the booking `bookingId`.
    frmBookingSummary(QWidget* parent, qint32 bookingId);

    // The button the user left by: 1 edit, 2 cancel, -1 closed; nothing
    // before that or when the close box closed the dialog.
    std::optional<qint16> Action() const { return m_action; }
    // The booking's day count; nothing when there is no such booking.
    std::optional<qint16> Nights() const { return m_nights; }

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

    qint32 m_bookingId;
    std::optional<qint16> m_action;
    std::optional<qint16> m_nights;
    QString m_email; // the customer's address for lblEmail
};
