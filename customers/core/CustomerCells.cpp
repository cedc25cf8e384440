#include "CustomerCells.h"

QString CustomerNameCell(const QString& firstName, const QString& lastName,
                         const QString& businessName) {
    QString cell = firstName;
    if (!firstName.isEmpty())
        cell += u' ';
    cell += lastName;
    if (!businessName.isEmpty()) {
        if (!lastName.isEmpty())
            cell += u' ';
        cell += u'(' + businessName + u')';
    }
    return cell;
}

QString CustomerAddressCell(const QString& address1, const QString& address2) {
    if (address2.isEmpty())
        return address1;
    return address1 + QStringLiteral(", ") + address2;
}
