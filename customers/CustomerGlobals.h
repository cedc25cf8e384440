#pragma once

#include <QtGlobal>

// Hand-over values of the customer dialogs: the opener presets them, shows
// the dialog modally and reads them once it has closed.

// The customer the Customer Details dialog shows; -1 for a new customer. The
// dialog reads it and never changes it, so after it closes the opener still
// knows which customer was edited.
extern qint32 EditCustomerID;

// The customer chosen in the invoice panel's customer search; -1 when the
// dialog was left without a choice.
extern qint32 SelectedCustomerID;

// The booking the Reservation Summary shows; set by its opener.
extern qint16 SummaryBookingID;
// What the user chose in the Reservation Summary: 1 edit the booking, 2 cancel
// it, -1 closed. The close box leaves it as it was.
extern qint16 BookingSummaryAction;
// The booking ShowBookingConfirmation writes; 0 for none.
extern qint16 ConfirmationBookingID;
