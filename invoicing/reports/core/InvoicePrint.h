#pragma once

#include "platform/core/Currency.h"
#include "shared/core/SecondTax.h"

#include <QString>
#include <QtGlobal>
#include <optional>

class Variant;

// What the printed invoice shows beside its rows, read without any window:
// the report fills its layout from this.
struct InvoicePrint {
    // "First Last" of the invoice's customer; empty without a customer row.
    QString customerName;
    // The seller block (name, address, country, then "Phone: ..."), one line
    // each, and the logo file named in the settings row; none without that row.
    struct Seller {
        QString address;
        QString logoFile;
    };
    std::optional<Seller> seller;
    // The second tax as stored with the invoice (the figure the panel showed
    // when the header was last saved); printed only while the tax is on.
    Currency secondTax;
    bool showSecondTax = false;
    QString secondTaxName;
    // The lines' sub-totals as the panel shows them, plus the second tax
    // while it is on: the figure the panel's total showed.
    Currency grandTotal;
};

// The printed invoice's figures for `invoiceId` under the secondary tax
// `tax`. The lines counted are those the report prints: an invoice whose
// customer row is missing prints none. Throws "Overflow" when the total goes
// beyond the money range.
InvoicePrint ReadInvoicePrint(qint64 invoiceId, const SecondTax& tax);

// One line of the seller block: empty text for the empty text, otherwise the
// value's text and a line end (Null gives the line end alone).
QString SellerLine(const Variant& value);
