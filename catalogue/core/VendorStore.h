#pragma once

#include <QString>
#include <QtGlobal>

// The stored rules of a vendor, over plain values: the vendor dialog and the
// vendor panel gather what the user chose and ask here; their messages stay
// with them.

// One vendor as the Vendor Details dialog stores it: the twelve texts as typed.
struct VendorRecord {
    qint64 id = -1; // -1 for a new vendor
    QString businessName;
    QString contactName;
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString country;
    QString postCode;
    QString phone;
    QString fax;
    QString email;
    QString notes;
};

// Reads vendor `id`; false (record untouched) when there is no such row.
// Null columns read as empty texts.
bool LoadVendor(qint64 id, VendorRecord& vendor);

// Writes the vendor in one transaction: a new one (id -1) is added, an
// existing one has all twelve texts replaced. A failure throws DbError with
// nothing changed. Gives the vendor's id.
qint64 SaveVendor(const VendorRecord& vendor);

// How many items name the vendor as theirs.
qint64 VendorItemCount(qint64 vendorId);

// Deletes the vendor in one transaction unless an item names it (checked in
// the same transaction, so an item saved meanwhile still keeps its vendor).
// Returns false, with nothing deleted, when an item names it and for the
// "no vendor" row 1; true otherwise (also when the row was already gone).
bool DeleteVendor(qint64 vendorId);
