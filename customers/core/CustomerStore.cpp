/*
 * Reads, writes, counts and deletes rows of the Customer table on the shared connection.
 * kCustomerTexts pairs each text column with the CustomerRecord member that fills it, so the
 * update, the insert and the read walk the same twelve columns in one order; Discount and
 * PriceListID are handled apart. SaveCustomer checks text lengths before any write, then updates
 * or inserts inside its own transaction unless the connection already has one. DeleteCustomer
 * refuses while CustomerInvoiceCount finds an invoice for the customer.
 */
#include "CustomerStore.h"

#include "platform/core/Database.h"
#include "shared/core/Globals.h"
#include "shared/core/SharedProcedures.h"
#include "shared/core/TextLimits.h"

namespace {

// The customer row's text columns and the record's fields that fill them.
constexpr std::pair<const char*, QString CustomerRecord::*> kCustomerTexts[] = {
    {"FirstName", &CustomerRecord::firstName}, {"LastName", &CustomerRecord::lastName},
    {"Address1", &CustomerRecord::address1},   {"Address2", &CustomerRecord::address2},
    {"City", &CustomerRecord::city},           {"State", &CustomerRecord::state},
    {"PostCode", &CustomerRecord::postCode},   {"Country", &CustomerRecord::country},
    {"Phone", &CustomerRecord::phone},         {"Fax", &CustomerRecord::fax},
    {"Email", &CustomerRecord::email},         {"BusinessName", &CustomerRecord::businessName},
};

} // namespace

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
    // A transaction is opened here only when none is active. Otherwise the writes join the
    // caller's transaction, and committing or undoing it stays with the caller.
    std::optional<DbTransaction> transaction;
    if (!db.InTransaction())
        transaction.emplace(db);
    qint64 id = customer.id;
    // Any id other than -1 is updated by ID. An id with no row updates nothing and is returned
    // unchanged.
    if (id != -1) {
        QString sql = QStringLiteral("UPDATE Customer SET ");
        QList<Variant> values;
        // Builds "FirstName = ?, LastName = ?, … BusinessName = ?, " while pushing each value in
        // the same order, so placeholders and values stay paired. The trailing ", " is closed by
        // the Discount assignment that follows.
        for (const auto& [column, field] : kCustomerTexts) {
            sql += QString::fromLatin1(column) + QStringLiteral(" = ?, ");
            values << Variant(customer.*field);
        }
        sql += QStringLiteral("Discount = ?");
        values << customer.discount;
        // A nullopt leaves the stored PriceListID as it is. A contained Null variant writes Null.
        if (customer.priceListId) {
            sql += QStringLiteral(", PriceListID = ?");
            values << *customer.priceListId;
        }
        sql += QStringLiteral(" WHERE ID = ?");
        values << Variant(id);
        db.Execute(sql, values);
    } else {
        // SubmittedDate stays Null, and so does PriceListID when none is given:
        // price list 1 applies.
        TableRecordset rs = db.OpenTable(QStringLiteral("Customer"));
        rs.AddNew();
        for (const auto& [column, field] : kCustomerTexts)
            rs.SetField(QString::fromLatin1(column), Variant(customer.*field));
        rs.SetField(QStringLiteral("Discount"), customer.discount);
        if (customer.priceListId)
            rs.SetField(QStringLiteral("PriceListID"), *customer.priceListId);
        rs.Update();
        // The record came in with id -1, so the new row's id is read back from the recordset after
        // Update for the caller.
        id = rs.Fields(QStringLiteral("id")).toLong();
        rs.Close();
    }
    // Only a transaction opened here is committed. A caller's transaction stays open.
    if (transaction)
        transaction->Commit();
    return id;
}

std::optional<CustomerRecord> ReadCustomer(qint64 customerId) {
    const Recordset rs = DbConnection().OpenRecordset(
        QStringLiteral("SELECT ID, FirstName, LastName, Address1, Address2, City, State, "
                       "PostCode, Country, Phone, Fax, Email, SubmittedDate, BusinessName, "
                       "Discount, PriceListID FROM Customer WHERE ID = ?"),
        {Variant(customerId)});
    // No row for the id gives nullopt rather than a record of empty strings.
    if (rs.EOF())
        return std::nullopt;
    CustomerRecord customer;
    customer.id = customerId;
    for (const auto& [column, field] : kCustomerTexts)
        customer.*field = NullToString(rs.Fields(QString::fromLatin1(column)));
    customer.discount = rs.Fields("Discount");
    // PriceListID is kept as a contained variant even when Null. Saving a record read here
    // therefore writes its price list back rather than leaving the column alone.
    customer.priceListId = rs.Fields("PriceListID");
    return customer;
}

qint64 CustomerInvoiceCount(qint64 customerId) {
    const QString sql =
        QStringLiteral("SELECT count(*) FROM customer, invoice WHERE invoice.customerid = "
                       "customer.id AND customer.id = ? ");
    // count(*) over the join gives 0 both for a customer without invoices and for an id with no
    // customer row.
    return DbConnection().OpenRecordset(sql, {Variant(customerId)}).Fields(0).toLong();
}

bool DeleteCustomer(qint64 customerId) {
    Connection& db = DbConnection();
    // The transaction starts before the count, so the check and the DELETE run in one transaction.
    // On the false path it is never committed.
    DbTransaction transaction(db);
    if (CustomerInvoiceCount(customerId) > 0)
        return false;
    const QString sql = QStringLiteral("DELETE FROM customer WHERE id = ?");
    db.Execute(sql, {Variant(customerId)});
    transaction.Commit();
    return true;
}
