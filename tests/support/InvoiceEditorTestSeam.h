#pragma once

#include "invoicing/core/InvoiceEditor.h"

// What only tests do to the invoice editor: choose its invoice (-1: none, so
// that New Invoice makes one) and its customer directly, as if an earlier
// action had left them so.
struct InvoiceEditorTestSeam {
    static void SetInvoice(InvoiceEditor& editor, qint32 invoiceId) {
        editor.m_invoiceId = invoiceId;
    }
    static void SetCustomer(InvoiceEditor& editor, qint32 customerId) {
        editor.m_customerId = customerId;
    }
};
