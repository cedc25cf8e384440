#pragma once

#include <QtGlobal>

// Deleting a customer, as the customer list and the Find Customer dialog do
// it: a customer with invoices is refused ("Cannot delete customer."), any
// other is deleted once the user answers Yes to "Delete customer?".
// True when the customer was deleted; false when it was refused, the user
// said No or the database refused (nothing written).
bool AskAndDeleteCustomer(qint64 customerId);
