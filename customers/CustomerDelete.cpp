/*
 * Deletes a customer through the shared guarded-delete flow, with the customer's texts, an invoice
 * count as the refusal test and the store's delete as the action.
 */
#include "CustomerDelete.h"

#include "customers/core/CustomerStore.h"
#include "shared/ListConventions.h"

bool AskAndDeleteCustomer(qint64 customerId) {
    return AskAndDeleteGuarded(
        {QStringLiteral("Delete customer?"),
         QStringLiteral("This customer has existing invoices and cannot be deleted. To delete "
                        "this customer first delete all their invoices."),
         QStringLiteral("Cannot delete customer."),
         QStringLiteral("The customer could not be deleted; nothing was changed.")},
        [customerId] { return CustomerInvoiceCount(customerId) > 0; },
        // An invoice given this customer while the question was open keeps it.
        [customerId] { return DeleteCustomer(customerId); });
}
