#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// The stored rule of a customer, over plain values: the one writer of the
// customer row. The Customer Details dialog and the invoice's header save
// gather what was typed and save it here; their messages stay with them.

// One customer row: the dialog's boxes, and for the invoice panel the price
// list the customer buys from.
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
    Variant discount = Variant(0.0); // a percentage; Null when the row has none
    // Null stands for price list 1. None leaves the column as it is (Null for
    // a new customer): the dialog has no price list.
    std::optional<Variant> priceListId;
    bool operator==(const CustomerRecord&) const = default;
};

// Writes the customer, in one transaction or in the one the caller holds: a
// new one (id -1) is added with no submitted date, an existing one updated
// leaving it as it is; the price list only when given. A failure throws
// DbError with nothing changed (a caller's transaction is the caller's to
// undo). Gives the customer's id.
qint64 SaveCustomer(const CustomerRecord& customer);

// The customer as stored, its price list included; none for an unknown id.
std::optional<CustomerRecord> ReadCustomer(qint64 customerId);

// How many invoices name the customer as theirs.
qint64 CustomerInvoiceCount(qint64 customerId);

// Deletes the customer in one transaction unless an invoice names it (checked
// in the same transaction, so an invoice saved meanwhile keeps its customer).
// Returns false, with nothing deleted, when an invoice names it; true
// otherwise (also when the row was already gone).
bool DeleteCustomer(qint64 customerId);
