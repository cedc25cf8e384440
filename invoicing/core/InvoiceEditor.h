#pragma once

#include "invoicing/core/InvoiceStore.h"

#include <QDateTime>
#include <QtGlobal>
#include <functional>
#include <optional>

class Connection;

// The invoice being edited, without any window: which invoice and customer
// it is, and every stored change made to it (the invoice store's rules for
// this invoice). The invoice panel reads its controls into plain values,
// calls here and shows what comes back; other windows choose or drop the
// invoice through it. A write that finds the invoice's row gone writes
// nothing and says so (false or none); letting go of it is the caller's.
class InvoiceEditor {
public:
    // The invoice and its customer; -1 for none (a customer of -1 is
    // inserted by the next header save).
    qint32 InvoiceID() const { return m_invoiceId; }
    qint32 CustomerID() const { return m_customerId; }
    bool HasInvoice() const { return m_invoiceId != -1; }

    // Chooses the invoice the panel opens next (-1: a new one).
    void SetInvoice(qint32 invoiceId) { m_invoiceId = invoiceId; }
    // Chooses the customer the next header save writes (-1: a new one).
    void SetCustomer(qint32 customerId) { m_customerId = customerId; }
    // No invoice and no customer any more.
    void LetGo();

    // A new invoice submitted at `created`, numbered from the counter; it
    // becomes the current one, with no customer yet.
    NewInvoice CreateNew(const QDateTime& created);
    // The current invoice's stored header; its customer becomes the current
    // one. None when the invoice is gone.
    std::optional<StoredInvoiceHeader> Load();

    // Saves the header; a customer inserted for it becomes the current one.
    std::optional<HeaderSaved> SaveHeader(const InvoiceHeader& header);

    // Runs `change` on the current invoice in one transaction (ChangeInvoice).
    bool Change(const std::function<void(Connection&)>& change) const;
    LineAdd AddLine(qint32 itemId, qint32 quantity, double discount, bool warranty,
                    Currency price) const;
    bool ChangeLine(qint64 lineId, qint32 quantity, std::optional<Currency> price) const;
    bool DeleteLine(qint64 lineId) const;
    // Deletes the invoice, its lines' units back in stock; on success there
    // is no current invoice (the customer stays chosen).
    bool Cancel();

    // The totals of the stored lines as the panel shows them.
    InvoiceTotals Totals() const;

private:
    qint32 m_invoiceId = -1;
    qint32 m_customerId = -1;
};
