#include "CustomerGlobals.h"

// -1 until an opener says otherwise: no customer to edit, none chosen.
qint32 EditCustomerID = -1;
qint32 SelectedCustomerID = -1;
qint16 SummaryBookingID = 0;
qint16 BookingSummaryAction = 0;
qint16 ConfirmationBookingID = 0;
