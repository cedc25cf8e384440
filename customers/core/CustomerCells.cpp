#include "CustomerCells.h"

#include <initializer_list>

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

namespace {

bool AsciiOnly(std::initializer_list<QByteArrayView> texts) {
    for (const QByteArrayView text : texts)
        for (const char c : text)
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
    return true;
}

} // namespace

bool AppendCustomerNameCell(QByteArray& out, QByteArrayView firstName, QByteArrayView lastName,
                            QByteArrayView businessName) {
    if (!AsciiOnly({firstName, lastName, businessName}))
        return false;
    out += firstName;
    if (!firstName.isEmpty())
        out += ' ';
    out += lastName;
    if (!businessName.isEmpty()) {
        if (!lastName.isEmpty())
            out += ' ';
        out += '(';
        out += businessName;
        out += ')';
    }
    return true;
}

bool AppendCustomerAddressCell(QByteArray& out, QByteArrayView address1, QByteArrayView address2) {
    if (!AsciiOnly({address1, address2}))
        return false;
    out += address1;
    if (!address2.isEmpty()) {
        out += ", ";
        out += address2;
    }
    return true;
}
