/*
 * Loads, saves, counts and deletes vendor rows. Texts gives the twelve text values in one fixed
 * order, which both the UPDATE and the INSERT in SaveVendor bind to, and LoadVendor reads the same
 * columns back in that order. SaveVendor checks lengths before it opens its transaction.
 * DeleteVendor refuses row 1 and any vendor that an item still names.
 */
#include "VendorStore.h"

#include "platform/core/Database.h"
#include "shared/core/Globals.h"
#include "shared/core/SharedProcedures.h"
#include "shared/core/TextLimits.h"

namespace {

// The twelve text columns in the order of the statements below.
QList<Variant> Texts(const VendorRecord& v) {
    // This order must match the placeholders of both statements in SaveVendor; the UPDATE appends
    // the id after these twelve values.
    return {v.businessName, v.contactName, v.address1, v.address2, v.city,  v.state,
            v.country,      v.postCode,    v.phone,    v.fax,      v.email, v.notes};
}

} // namespace

bool LoadVendor(qint64 id, VendorRecord& vendor) {
    const QString sql =
        QStringLiteral("SELECT ID, BusinessName, ContactName, Address1, Address2, City, "
                       "State, Country, PostCode, Phone, Fax, Email, Notes FROM Vendor "
                       "WHERE ID = ?");
    const Recordset rs = DbConnection().OpenRecordset(sql, {Variant(id)});
    if (rs.EOF())
        return false;
    QString* const texts[] = {&vendor.businessName, &vendor.contactName, &vendor.address1,
                              &vendor.address2,     &vendor.city,        &vendor.state,
                              &vendor.country,      &vendor.postCode,    &vendor.phone,
                              &vendor.fax,          &vendor.email,       &vendor.notes};
    // Field 0 is ID, so the texts start at field 1; a Null column becomes an empty text.
    int field = 1;
    for (QString* text : texts)
        *text = NullToString(rs.Fields(field++));
    // The id and texts are written only when the row is found; when the function returns false the
    // vendor passed in is untouched.
    vendor.id = id;
    return true;
}

qint64 SaveVendor(const VendorRecord& vendor) {
    Connection& db = DbConnection();
    // Named as the vendor dialog names its boxes, in their order.
    CheckTextLimits(
        db, QStringLiteral("Vendor"),
        {{QStringLiteral("BusinessName"), QStringLiteral("Business Name"), vendor.businessName},
         {QStringLiteral("ContactName"), QStringLiteral("Contact Name"), vendor.contactName},
         {QStringLiteral("Address1"), QStringLiteral("Address (first line)"), vendor.address1},
         {QStringLiteral("Address2"), QStringLiteral("Address (second line)"), vendor.address2},
         {QStringLiteral("City"), QStringLiteral("City"), vendor.city},
         {QStringLiteral("State"), QStringLiteral("State"), vendor.state},
         {QStringLiteral("Country"), QStringLiteral("Country"), vendor.country},
         {QStringLiteral("PostCode"), QStringLiteral("Zip/Post Code"), vendor.postCode},
         {QStringLiteral("Phone"), QStringLiteral("Phone"), vendor.phone},
         {QStringLiteral("Fax"), QStringLiteral("Fax"), vendor.fax},
         {QStringLiteral("Email"), QStringLiteral("Email"), vendor.email}});
    DbTransaction transaction(db);
    QList<Variant> params = Texts(vendor);
    qint64 id = vendor.id;
    if (id != -1) {
        const QString sql = QStringLiteral(
            "UPDATE Vendor SET BusinessName = ?, ContactName = ?, Address1 = ?, Address2 = ?, "
            "City = ?, State = ?, Country = ?, PostCode = ?, Phone = ?, Fax = ?, Email = ?, "
            "Notes = ? WHERE ID = ?");
        params << Variant(id);
        db.Execute(sql, params);
    } else {
        const QString sql = QStringLiteral(
            "INSERT INTO Vendor (BusinessName, ContactName, Address1, Address2, City, State, "
            "Country, PostCode, Phone, Fax, Email, Notes) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        db.Execute(sql, params);
        // The new id comes from LastInsertId right after the INSERT, before Commit.
        id = db.LastInsertId();
    }
    transaction.Commit();
    return id;
}

qint64 VendorItemCount(qint64 vendorId) {
    const Recordset items = DbConnection().OpenRecordset(
        QStringLiteral("SELECT count(*) FROM item WHERE item.vendorid = ? "), {Variant(vendorId)});
    // count(*) gives one row even when no item matches, so Fields(0) is read without an EOF check.
    return items.Fields(0).toLong();
}

bool DeleteVendor(qint64 vendorId) {
    Connection& db = DbConnection();
    DbTransaction transaction(db);
    // The check runs inside the transaction that deletes, and returning false here leaves without
    // Commit, so nothing is written; row 1 is refused however many items it has.
    if (vendorId == 1 || VendorItemCount(vendorId) > 0)
        return false;
    db.Execute(QStringLiteral("DELETE FROM vendor WHERE id = ?"), {Variant(vendorId)});
    transaction.Commit();
    return true;
}
