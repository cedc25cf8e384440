/*
 * Joins a customer's name and address into list cells, either as QStrings or, when every piece is
 * ASCII, as UTF-8 bytes appended to a reused buffer.
 */
#include "CustomerCells.h"

#include <cstring>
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

// Any byte of 0x80 or above is part of a multi-byte UTF-8 character.
bool AsciiOnly(std::initializer_list<QByteArrayView> texts) {
    for (const QByteArrayView text : texts)
        for (const char c : text)
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
    return true;
}

// Appends the pieces with one resize of `out`: a list joins these for every
// row, where an append per piece costs more than the copying.
void AppendPieces(QByteArray& out, std::initializer_list<QByteArrayView> pieces) {
    // The sizes are summed first so that `out` is resized only once.
    qsizetype total = 0;
    for (const QByteArrayView piece : pieces)
        total += piece.size();
    qsizetype at = out.size();
    out.resize(at + total);
    char* to = out.data();
    for (const QByteArrayView piece : pieces) {
        // Empty pieces are skipped, as their data pointer may be null.
        if (!piece.isEmpty())
            std::memcpy(to + at, piece.data(), size_t(piece.size()));
        at += piece.size();
    }
}

} // namespace

bool AppendCustomerNameCell(QByteArray& out, QByteArrayView firstName, QByteArrayView lastName,
                            QByteArrayView businessName) {
    if (!AsciiOnly({firstName, lastName, businessName}))
        return false;
    const QByteArrayView none;
    const bool business = !businessName.isEmpty();
    // Absent pieces are empty views and add nothing: John, Smith and Acme give the seven pieces of
    // "John Smith (Acme)", 17 bytes.
    AppendPieces(out, {firstName, firstName.isEmpty() ? none : " ", lastName,
                       business && !lastName.isEmpty() ? " " : none, business ? "(" : none,
                       businessName, business ? ")" : none});
    return true;
}

bool AppendCustomerAddressCell(QByteArray& out, QByteArrayView address1, QByteArrayView address2) {
    // Checked before anything is appended, so `out` stays as it was on false.
    if (!AsciiOnly({address1, address2}))
        return false;
    AppendPieces(out, {address1, address2.isEmpty() ? QByteArrayView() : ", ", address2});
    return true;
}
