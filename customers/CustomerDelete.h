#pragma once

#include <QtGlobal>

// Deleting a customer, as the customer list and the Find Customer dialog do
// it: a customer with invoices is refused ("Cannot delete customer."), any
// other is deleted once the user answers Yes to "Delete customer?".

// Whether any invoice names the customer.
bool CustomerHasInvoices(qint64 customerId);

// The guard, the question and the delete. True when the customer was
// deleted; false when it was refused or the user said No (nothing written).
bool AskAndDeleteCustomer(qint64 customerId);
