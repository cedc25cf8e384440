#include "CustomerStore.h"

#include "platform/core/Database.h"
#include "shared/core/Globals.h"

qint64 SaveCustomer(const CustomerRecord& customer) {
    Connection& db = DbConnection();
    DbTransaction transaction(db);
    qint64 id = customer.id;
    if (id != -1) {
        const QString sql = QStringLiteral(
            "UPDATE Customer SET FirstName = ?, LastName = ?, Address1 = ?, Address2 = ?, "
            "City = ?, State = ?, PostCode = ?, Country = ?, Phone = ?, Email = ?, Fax = ?, "
            "Discount = ?, BusinessName = ? WHERE ID = ?;");
        db.Execute(sql, {customer.firstName, customer.lastName, customer.address1,
                         customer.address2, customer.city, customer.state, customer.postCode,
                         customer.country, customer.phone, customer.email, customer.fax,
                         Variant(customer.discount), customer.businessName, Variant(id)});
    } else {
        // PriceListID and SubmittedDate stay Null: price list 1 applies.
        TableRecordset rs = db.OpenTable(QStringLiteral("Customer"));
        rs.AddNew();
        rs.SetField(QStringLiteral("FirstName"), customer.firstName);
        rs.SetField(QStringLiteral("LastName"), customer.lastName);
        rs.SetField(QStringLiteral("Address1"), customer.address1);
        rs.SetField(QStringLiteral("Address2"), customer.address2);
        rs.SetField(QStringLiteral("City"), customer.city);
        rs.SetField(QStringLiteral("State"), customer.state);
        rs.SetField(QStringLiteral("PostCode"), customer.postCode);
        rs.SetField(QStringLiteral("Country"), customer.country);
        rs.SetField(QStringLiteral("Phone"), customer.phone);
        rs.SetField(QStringLiteral("Email"), customer.email);
        rs.SetField(QStringLiteral("BusinessName"), customer.businessName);
        rs.SetField(QStringLiteral("Fax"), customer.fax);
        rs.SetField(QStringLiteral("Discount"), Variant(customer.discount));
        rs.Update();
        id = rs.Fields(QStringLiteral("id")).toLong();
        rs.Close();
    }
    transaction.Commit();
    return id;
}

qint64 CustomerInvoiceCount(qint64 customerId) {
    const QString sql =
        QStringLiteral("SELECT count(*) FROM customer, invoice WHERE invoice.customerid = "
                       "customer.id AND customer.id = ? ");
    return DbConnection().OpenRecordset(sql, {Variant(customerId)}).Fields(0).toLong();
}

bool DeleteCustomer(qint64 customerId) {
    Connection& db = DbConnection();
    DbTransaction transaction(db);
    if (CustomerInvoiceCount(customerId) > 0)
        return false;
    const QString sql = QStringLiteral("DELETE FROM customer WHERE id = ?");
    db.Execute(sql, {Variant(customerId)});
    transaction.Commit();
    return true;
}
