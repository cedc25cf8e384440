#pragma once

#include "customers/core/CustomerStore.h"
#include "invoicing/reports/core/InvoiceFigures.h"
#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class Connection;
class DbReader;

// The stored rules of an invoice and its lines, over plain values: the invoice
// panels read their controls and ask here; the questions, the messages and the
// refreshes stay with them. Every change is one transaction, or joins the one
// the caller holds. A failure throws (DbError, or TypeMismatch "Overflow" when
// an amount would go beyond the money range) with the own transaction undone;
// a caller's transaction is the caller's to undo.

// Whether the invoice's row is there.
bool InvoiceExists(qint64 invoiceId);

// Runs `change` in one transaction (the caller's when it holds one) once it is
// sure, inside that transaction, that the invoice's row is still there. False,
// with nothing written, when the row is gone.
bool ChangeInvoice(qint64 invoiceId, const std::function<void(Connection&)>& change);

// The last number an invoice can take: closing or completing it moves the
// counter one past it, which must still fit the counter's 32-bit column.
constexpr qint64 kLastInvoiceNo = 2147483646;

// Why no new invoice was made.
enum class NumberRefusal {
    None,
    CounterNotSet, // the counter holds Null or a negative number
    NumbersUsedUp, // every number from the counter up to kLastInvoiceNo is taken
    CounterAtEnd,  // the counter is past kLastInvoiceNo (lower numbers may be free)
};

// A new invoice row: its id and the number it carries ("00042"); or, with an
// id of -1, why none was made.
struct NewInvoice {
    qint32 id = -1;
    QString number;
    NumberRefusal refused = NumberRefusal::None;
};

// Writes a new invoice submitted at `created`, numbered with the first number
// from the counter on that no invoice carries yet (a stored "42" counts as
// 42). The counter is moved to that number when it had to skip; it moves past
// it only when the invoice is closed or completed (AdvanceInvoiceCounter). One
// transaction: without the counter's row nothing is written (it throws); a
// counter without a usable number, or no free number up to kLastInvoiceNo,
// writes nothing and says why.
NewInvoice CreateInvoice(const QDateTime& created);

// What New Invoice tells the user when it made no invoice for `refused`.
QString NumberRefusalMessage(NumberRefusal refused);

// Uses up the counter's number; runs in the caller's transaction, if any. A
// counter already past kLastInvoiceNo stays where it is.
void AdvanceInvoiceCounter();

// Whether an invoice other than `invoiceId` carries `number`: the same text
// (letter case aside, as the program compares text) or, for digits only, the
// same value, as new invoices count their numbers ("1" is taken by "00001").
bool InvoiceNoTaken(qint64 invoiceId, const QString& number);

// What became of an add of an item to an invoice. Anything but Added wrote
// nothing.
enum class LineAdd { Added, NotEnoughStock, ItemNotFound, NoTaxRate, InvoiceGone };

// Adds `quantity` units of the item to the invoice, taking them from stock.
// Refused when the item has fewer units in stock. An item already on the
// invoice has its line's quantity raised (the line keeps its price);
// otherwise a new line copies the item's number, name, description and tax
// rate and is charged `price` less `discount` percent (nothing for a
// warranty). Throws "Overflow" when a line or the invoice's total would go
// beyond the money range.
LineAdd AddLine(qint64 invoiceId, qint32 itemId, qint32 quantity, double discount, bool warranty,
                Currency price);

// The item's price on the price list as stored; Null without a price there.
Variant ItemListPrice(qint64 itemId, qint64 priceListId);

// Whether the item has `quantity` units in stock to add (an item without a
// count, or not found, is not refused here: AddLine decides).
bool EnoughInStock(qint64 itemId, qint64 quantity);

// What the user is told when an item has too few units in stock to add.
QString NotEnoughStockMessage();

// The price a scanned item is charged: its price on the price list (nothing
// without a list or a price there), as the screens show it (8.991 becomes
// 8.99 with two currency decimals).
Currency ScannedItemPrice(qint32 itemId, std::optional<qint64> priceListId);

// The invoice's lines in the order the database keeps them (no ORDER BY),
// one row each: id, quantity, number, name, amount, tax rate name, tax rate
// percentage.
DbReader ReadInvoiceLines(qint64 invoiceId);

// The price lists as the invoice's price-list box lists them, by name in the
// user's collation: id and name.
std::vector<std::pair<qint64, QString>> ReadPriceLists();

// Sets a line of the invoice to `quantity` and, when given, `price`; the
// item's stock follows by the difference, unchecked (it may go below zero).
// A line that is gone is left so. False when the invoice is gone.
bool ChangeLine(qint64 invoiceId, qint64 lineId, qint32 quantity, std::optional<Currency> price);

// Deletes a line of the invoice, giving its stored units back to stock.
// False when the invoice is gone.
bool DeleteLine(qint64 invoiceId, qint64 lineId);

// Stores the second-tax figure of the invoice as the text shown (Total2ndTax,
// as the header save stores it). Runs in the caller's transaction, if any.
void StoreSecondTaxText(qint64 invoiceId, const QString& text);

// Deletes the invoice with its lines, each giving its stored units back to
// stock. False when the invoice is gone.
bool CancelInvoice(qint64 invoiceId);

// Deletes the invoice and its lines, the stock kept as it is: the goods have
// left. Always its own transaction.
void DeleteInvoice(qint64 invoiceId);

// The header of an invoice: its customer and the invoice row's own fields.
struct InvoiceHeader {
    CustomerRecord customer; // its price list always given; its id is not read

    QString invoiceNo;
    QString paymentMethod;
    bool paid = false;
    bool warranty = false;
    Variant submittedDate;
    Variant shippedDate; // Null when not shipped
    QString notes;
    // Stored as Total2ndTax: the text the panel's second-tax figure shows
    // (formatted money, or empty while the amounts are too large to show).
    QString secondTaxText;
    bool operator==(const InvoiceHeader&) const = default;
};

// What a header save wrote.
struct HeaderSaved {
    qint32 customerId = -1;
    // The number the invoice carries after the save, and the one asked for
    // when another invoice already carries that (the invoice kept its own).
    QString number;
    std::optional<QString> refusedNumber;
};

// Writes the header of the invoice: saves its customer (SaveCustomer: inserted
// when `customerId` is -1, updated otherwise), then rewrites the invoice row. A number
// another invoice carries is refused and the invoice keeps its stored one,
// while the rest is saved. One transaction (or the caller's); nothing when
// the invoice's row is gone.
std::optional<HeaderSaved> SaveInvoiceHeader(qint64 invoiceId, qint32 customerId,
                                             const InvoiceHeader& header);

// An invoice's header as stored, with its customer's id (-1 for none) and
// details (none when that row is missing). None when the invoice is gone.
struct StoredInvoiceHeader {
    qint32 customerId = -1;
    std::optional<CustomerRecord> customer;
    InvoiceHeader header; // header.customer holds the details when found
};
std::optional<StoredInvoiceHeader> ReadInvoiceHeader(qint64 invoiceId);
