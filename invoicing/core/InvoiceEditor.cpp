#include "InvoiceEditor.h"

void InvoiceEditor::LetGo() {
    m_invoiceId = -1;
    m_customerId = -1;
}

NewInvoice InvoiceEditor::CreateNew(const QDateTime& created) {
    m_customerId = -1;
    // Without the counter's row nothing is written and the invoice stays as it was.
    const NewInvoice invoice = CreateInvoice(created);
    m_invoiceId = invoice.id;
    return invoice;
}

std::optional<StoredInvoiceHeader> InvoiceEditor::Load() {
    std::optional<StoredInvoiceHeader> stored = ReadInvoiceHeader(m_invoiceId);
    if (stored)
        m_customerId = stored->customerId;
    return stored;
}

std::optional<HeaderSaved> InvoiceEditor::SaveHeader(const InvoiceHeader& header) {
    std::optional<HeaderSaved> saved = SaveInvoiceHeader(m_invoiceId, m_customerId, header);
    if (saved)
        m_customerId = saved->customerId;
    return saved;
}

bool InvoiceEditor::Change(const std::function<void(Connection&)>& change) const {
    return ChangeInvoice(m_invoiceId, change);
}

LineAdd InvoiceEditor::AddLine(qint32 itemId, qint32 quantity, double discount, bool warranty,
                               Currency price) const {
    return ::AddLine(m_invoiceId, itemId, quantity, discount, warranty, price);
}

bool InvoiceEditor::ChangeLine(qint64 lineId, qint32 quantity,
                               std::optional<Currency> price) const {
    return ::ChangeLine(m_invoiceId, lineId, quantity, price);
}

bool InvoiceEditor::DeleteLine(qint64 lineId) const {
    return ::DeleteLine(m_invoiceId, lineId);
}

bool InvoiceEditor::Cancel() {
    if (!CancelInvoice(m_invoiceId))
        return false;
    m_invoiceId = -1;
    return true;
}

InvoiceTotals InvoiceEditor::Totals() const {
    return StoredInvoiceTotals(m_invoiceId);
}
