#include "CustomerStore.h"

#include "platform/core/Database.h"
#include "shared/core/Globals.h"
#include "shared/core/TextLimits.h"

qint64 SaveCustomer(const CustomerRecord& customer) {
    Connection& db = DbConnection();
    // Named as Customer Details names its boxes, in their order.
    CheckTextLimits(
        db, QStringLiteral("Customer"),
        {{QStringLiteral("FirstName"), QStringLiteral("First Name"), customer.firstName},
         {QStringLiteral("LastName"), QStringLiteral("Last Name"), customer.lastName},
         {QStringLiteral("BusinessName"), QStringLiteral("Business Name"), customer.businessName},
         {QStringLiteral("Address1"), QStringLiteral("Address (first line)"), customer.address1},
         {QStringLiteral("Address2"), QStringLiteral("Address (second line)"), customer.address2},
         {QStringLiteral("City"), QStringLiteral("City"), customer.city},
         {QStringLiteral("State"), QStringLiteral("State"), customer.state},
         {QStringLiteral("Country"), QStringLiteral("Country"), customer.country},
         {QStringLiteral("PostCode"), QStringLiteral("Zip/Post Code"), customer.postCode},
         {QStringLiteral("Phone"), QStringLiteral("Phone"), customer.phone},
         {QStringLiteral("Email"), QStringLiteral("Email"), customer.email},
         {QStringLiteral("Fax"), QStringLiteral("Fax"), customer.fax}});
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
