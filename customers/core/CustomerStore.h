#pragma once

#include <QString>
#include <QtGlobal>

// The stored rule of a customer, over plain values: the Customer Details
// dialog gathers what was typed and asks here; its messages stay with it.

// One customer as the Customer Details dialog stores it.
struct CustomerRecord {
    qint64 id = -1; // -1 for a new customer
    QString firstName;
    QString lastName;
    QString businessName;
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString postCode;
    QString country;
    QString phone;
    QString email;
    QString fax;
    double discount = 0;
};

// Writes the customer in one transaction: a new one (id -1) is added with no
// price list and no submitted date, an existing one updated leaving both as
// they are. A failure throws DbError with nothing changed. Gives the
// customer's id.
qint64 SaveCustomer(const CustomerRecord& customer);

// How many invoices name the customer as theirs.
qint64 CustomerInvoiceCount(qint64 customerId);

// Deletes the customer in one transaction unless an invoice names it (checked
// in the same transaction, so an invoice saved meanwhile keeps its customer).
// Returns false, with nothing deleted, when an invoice names it; true
// otherwise (also when the row was already gone).
bool DeleteCustomer(qint64 customerId);
