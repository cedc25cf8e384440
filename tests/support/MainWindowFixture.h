#pragma once

#include "ControlByName.h"
#include "ReportFixture.h"

#include "app/frmMain.h"
#include "invoicing/NewInvoicePanel.h"

#include <memory>

// A program-level test around the main window. The window is made by the
// test (or its SetUp) through one of the starts below, and goes before the
// application folder does.
class MainWindowFixture : public ReportFixture {
protected:
    void TearDown() override;

    // Made and loaded, not shown.
    void LoadMain();
    // Loaded, shown and active, so that focus moves are real ones.
    void ShowMainActive();
    // Loaded and shown (on screen, not necessarily active).
    void ShowMainExposed();

    NewInvoicePanel& P() { return *m_main->picNewInvoice; }
    // A control of the invoice panel, by its objectName.
    template <class T = QWidget> T* Ctl(const char* name) { return Child<T>(&P(), name); }
    // "New Invoice" from the menu.
    void NewInvoice();

    // Rows written by the tests themselves.
    qint32 AddTaxRate(const QString& name, double percentage);
    void AddPrice(qint64 item, qint64 priceList, const Variant& price);
    long Stock(qint64 item);
    long Count(const QString& sql, const QList<Variant>& params = {});
    qint64 Counter(); // the next invoice number

    // Answer the invoice panel's line dialogs as the user does. Add Order
    // Item: the item's row, the quantity and unit price typed, "Add Item to
    // Invoice". Add Group Items: the group's row, "Add Items to Invoice".
    static void ChooseOrderItem(QDialog* dialog, qint64 item, const QString& quantity,
                                const QString& price);
    static void ChooseGroup(QDialog* dialog, qint64 group);

    // DDL the program never runs itself, straight through SQLite.
    static void RunRaw(const char* sql);

    std::unique_ptr<frmMain> m_main;
};

// The main window loaded, shown and active with the invoice counter at 41,
// the report data environment fresh before and after: where invoices are
// completed, closed and printed.
class InvoiceAt41Fixture : public MainWindowFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A line of `quantity` on the current invoice at `price` ("2.5") a unit, no discount.
    void AddLineAt(qint32 item, int quantity, const char* price);
};
