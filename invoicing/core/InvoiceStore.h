#pragma once

#include "platform/core/Currency.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class Connection;
class Variant;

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

// A new invoice row: its id and the number it carries ("00042").
struct NewInvoice {
    qint32 id = -1;
    QString number;
};

// Writes a new invoice submitted at `created`, numbered with the first number
// from the counter on that no invoice carries yet (a stored "42" counts as
// 42). The counter is moved to that number when it had to skip; it moves past
// it only when the invoice is closed or completed (AdvanceInvoiceCounter). One
// transaction: without the counter's row nothing is written.
NewInvoice CreateInvoice(const QDateTime& created);

// Uses up the counter's number; runs in the caller's transaction, if any.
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

// Sets a line of the invoice to `quantity` and, when given, `price`; the
// item's stock follows by the difference, unchecked (it may go below zero).
// A line that is gone is left so. False when the invoice is gone.
bool ChangeLine(qint64 invoiceId, qint64 lineId, qint32 quantity, std::optional<Currency> price);

// Deletes a line of the invoice, giving its stored units back to stock.
// False when the invoice is gone.
bool DeleteLine(qint64 invoiceId, qint64 lineId);

// Deletes the invoice with its lines, each giving its stored units back to
// stock. False when the invoice is gone.
bool CancelInvoice(qint64 invoiceId);

// Deletes the invoice and its lines, the stock kept as it is: the goods have
// left. Always its own transaction.
void DeleteInvoice(qint64 invoiceId);

// A line's total: the unit price with the line's own tax (when it has one)
// brought to currency, times the quantity.
Currency LineSubTotal(std::int64_t quantity, Currency amount, const Variant& taxPercentage);

// A line's total as the line grid shows it: LineSubTotal rounded to the
// user's currency decimals (Null quantity and amount count as 0). The printed
// invoice prints and adds these figures.
Currency ShownLineSubTotal(const Variant& quantity, const Variant& amount,
                           const Variant& taxRatePercentage);

// The secondary tax on the total of the lines as shown, while it is switched on.
Currency SecondaryTax(Currency linesTotal);
