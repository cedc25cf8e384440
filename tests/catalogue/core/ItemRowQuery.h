#pragma once

// The item columns a save writes, in the order the item tests compare them.
inline const char* const kItemRowQuery =
    "SELECT Number, Name, Description, Barcode, LocationID, SubCategoryID, VendorID, TaxRateID, "
    "NoInStock, ReorderLevel, MinStockLevel, WarrantyReturns FROM item WHERE id = ?";
