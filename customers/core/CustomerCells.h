#pragma once

#include <QString>

// How a customer's name and address read in the customer lists. Null
// columns come in as empty texts.

// First name; a blank when there is a first name; last name; and, when there
// is a business name, a blank when there is a last name, then the business
// name in brackets: "John Smith (Acme)", "(Acme)", "John " (the blank stays).
QString CustomerNameCell(const QString& firstName, const QString& lastName,
                         const QString& businessName);

// The first address line, then ", " and the second one when there is one.
QString CustomerAddressCell(const QString& address1, const QString& address2);
