#include "CustomerDelete.h"

#include "CustomerStore.h"
#include "platform/core/Database.h"
#include "platform/widgets/MsgBox.h"

bool AskAndDeleteCustomer(qint64 customerId) {
    const QString inUse =
        QStringLiteral("This customer has existing invoices and cannot be deleted. To delete "
                       "this customer first delete all their invoices.");
    const QString inUseTitle = QStringLiteral("Cannot delete customer.");
    if (CustomerInvoiceCount(customerId) > 0) {
        MsgBox(inUse, vbCritical | vbOKOnly, inUseTitle);
        return false;
    }
    if (MsgBox(QStringLiteral("Delete customer?"), vbYesNo | vbQuestion) == vbNo)
        return false;

    try {
        // An invoice given this customer while the question was open keeps it.
        if (!DeleteCustomer(customerId)) {
            MsgBox(inUse, vbCritical | vbOKOnly, inUseTitle);
            return false;
        }
    } catch (const DbError& error) {
        MsgBox(QStringLiteral("The customer could not be deleted; nothing was changed.\n\n") +
                   error.message(),
               vbCritical | vbOKOnly, inUseTitle);
        return false;
    }
    return true;
}
