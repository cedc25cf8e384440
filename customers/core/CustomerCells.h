#pragma once

#include <QByteArray>
#include <QByteArrayView>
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

// The same cells made of the columns' UTF-8 bytes, appended to `out`, for a
// list that fills its rows without a QString per field: false (and `out`
// as it was) when a text is not ASCII only, as bytes joined then might read
// otherwise than the texts joined; the cell must then be made as above.
bool AppendCustomerNameCell(QByteArray& out, QByteArrayView firstName, QByteArrayView lastName,
                            QByteArrayView businessName);
bool AppendCustomerAddressCell(QByteArray& out, QByteArrayView address1, QByteArrayView address2);
