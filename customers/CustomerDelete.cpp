#include "CustomerDelete.h"

#include "platform/core/Database.h"
#include "platform/widgets/MsgBox.h"
#include "shared/Globals.h"

bool CustomerHasInvoices(qint64 customerId) {
    SQLText = QStringLiteral("SELECT count(*) FROM customer, invoice WHERE invoice.customerid = "
                             "customer.id AND customer.id = ?");
    const Recordset count = DbConnection().OpenRecordset(SQLText, {Variant(customerId)});
    return count.Fields(0).toLong() > 0;
}

bool AskAndDeleteCustomer(qint64 customerId) {
    if (CustomerHasInvoices(customerId)) {
        MsgBox(QStringLiteral("This customer has existing invoices and cannot be deleted. To "
                              "delete this customer first delete all their invoices."),
               vbCritical | vbOKOnly, QStringLiteral("Cannot delete customer."));
        return false;
    }
    if (MsgBox(QStringLiteral("Delete customer?"), vbQuestion | vbYesNo) == vbNo)
        return false;
    SQLText = QStringLiteral("DELETE FROM customer WHERE id = ?");
    DbConnection().Execute(SQLText, {Variant(customerId)});
    return true;
}
