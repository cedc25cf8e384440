#pragma once

#include <QString>

// The twelve vendor text columns, in the order the vendor tests compare them.
inline const QString kVendorColumns =
    QStringLiteral("BusinessName, ContactName, Address1, Address2, City, State, Country, "
                   "PostCode, Phone, Fax, Email, Notes");
inline const QString kVendorRowQuery =
    QStringLiteral("SELECT ") + kVendorColumns + QStringLiteral(" FROM vendor WHERE ID = ?");
