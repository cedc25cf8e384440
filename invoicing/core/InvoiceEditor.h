#pragma once

#include "invoicing/core/InvoiceStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class Connection;

// What became of a change the user asked for. Anything but Written wrote
// nothing; the message is what to tell the user (empty: nothing to tell).
struct EditResult {
    enum class Outcome { Written, Refused, Gone };
    Outcome outcome = Outcome::Written;
    QString message;
    bool Written() const { return outcome == Outcome::Written; }
};

// The header fields whose text has a width, in the order they are checked.
enum class HeaderField {
    FirstName,
    LastName,
    BusinessName,
    Address1,
    Address2,
    City,
    State,
    PostCode,
    Country,
    Phone,
    Email,
    Fax,
    InvoiceNo,
};

// The header's texts that have a width, one row each, the one table of
// them: where the header holds it (a customer's text, or the invoice
// number), the name the user knows it by (the post code's is the caption
// the load step gives it), its column (of customer, or of invoice for the
// number), whose width the schema gives, and the invoice panel's box for it
// (its objectName and caption). The customer's texts come first, in the
// order the panel lays their boxes out.
struct HeaderTextField {
    HeaderField field;
    QString CustomerRecord::*customerText; // none: the invoice number
    const char* name;
    const char* column;
    const char* box;
    const char* caption;
};
const std::array<HeaderTextField, 13>& HeaderTextFields();
const HeaderTextField& HeaderTextOf(HeaderField field);
const QString& HeaderText(const InvoiceHeader& header, const HeaderTextField& text);
QString& HeaderText(InvoiceHeader& header, const HeaderTextField& text);

// What a header save did besides its outcome: the field refused for its
// length, or the number the invoice kept when the one typed was taken.
struct HeaderSaveResult : EditResult {
    std::optional<HeaderField> tooLong;
    std::optional<QString> keptNumber;
    // The discount as typed was refused (DiscountReading::refusal); nothing
    // written. Or it could not be read and was saved as 0.
    bool discountRefused = false;
    bool discountUnreadable = false;
};

// What an add of an item did: LineAdd says why nothing was added.
struct LineAddResult : EditResult {
    LineAdd added = LineAdd::Added;
    // The discount text given was refused (nothing added), or could not be
    // read and counted as 0.
    bool discountRefused = false;
    bool discountUnreadable = false;
};

// One member of an item group to add: its units at the price it has on the
// invoice's price list.
struct GroupMember {
    qint32 itemId = 0;
    qint32 quantity = 1;
    Currency price;
};

// What an add of an item group did: whether a member was short of stock (not
// added), and the messages of the members refused for their item, in order.
struct GroupAddResult : EditResult {
    bool shortOfStock = false;
    std::vector<QString> memberMessages;
};

// How the discount box reads: the number the header save stores and every
// line add uses; text the user's number format cannot read counts as 0 and
// is shown as "0". A number typed with its separators misplaced is not read
// as 0 but refused, with the message to show; nothing may be written then.
struct DiscountReading {
    double value = 0;
    bool readable = true;
    std::optional<QString> refusal;
};

// One line of the invoice as the line grid shows it: the stored quantity,
// number, name and tax rate as texts, the amount charged per unit, and the
// line's total as shown (LineSubTotal rounded to the user's currency
// decimals; none when it is beyond the money range).
struct InvoiceLine {
    qint64 id = 0;
    QString quantity;
    QString number;
    QString name;
    Currency amount;
    QString taxRateName;
    QString taxRatePercentage;
    std::optional<Currency> subTotal;
    bool operator==(const InvoiceLine&) const = default;
};

// The invoice being edited, without any window: which invoice and customer
// it is, and one call for each thing the user does to it. Each call says
// what happened (EditResult); the rules live here (the widths of the header's
// texts, the discount's reading, Close and Complete using up the number), the
// invoice panel only reads and writes its controls around them. It holds the
// invoice's lines and their totals, read again by each change of the lines,
// which the panel draws. Other windows open an invoice or say one was
// deleted through it, and it tells its views and the other windows through
// its signals (any number of listeners each).
class InvoiceEditor : public QObject {
    Q_OBJECT
    // Tests choose the invoice and customer directly (tests/support).
    friend struct InvoiceEditorTestSeam;

public:
    // The invoice and its customer; -1 for none (a customer of -1 is
    // inserted by the next header save).
    qint32 InvoiceID() const { return m_invoiceId; }
    qint32 CustomerID() const { return m_customerId; }
    bool HasInvoice() const { return m_invoiceId != -1; }

    // The view's handler of Leave: it stores what the user typed on the
    // invoice it shows. While the user may be kept there (`mayStay`), false
    // (a refusal, told) keeps the user on it as it stands; otherwise what
    // passes the checks is stored without a word (SavePassing). One view
    // holds what was typed, so there is one handler, which answers.
    void OnLeave(std::function<bool(bool mayStay)> leave) { m_onLeave = std::move(leave); }

signals:
    // Another window asked for the invoice to be shown (the current one, or
    // a new one without).
    void OpenAsked();
    // The invoice went away: no invoice stands behind the views any more.
    void InvoiceGone();
    // An invoice was finished (closed, completed or cancelled): the invoice
    // history shows itself again.
    void InvoiceFinished();

public:
    // --- What other windows ask -----------------------------------------------

    // Before the invoice is left, whatever asks (another invoice opened,
    // another panel shown, the program closed, the desktop session ended):
    // what was typed on it is stored through the header save's checks. False
    // when that save was refused (told once): the user stays on the invoice
    // with the text. A leave that cannot be held (`mayStay` false: a session
    // end that cannot wait) stores what passes the checks and goes.
    bool Leave(bool mayStay = true);

    // Opens this invoice for editing (View/Edit, Find Invoice), once what
    // was typed on the one shown is stored (OnLeave).
    void Open(qint32 invoiceId);
    // Opens the current invoice, or a new one when there is none ("New
    // Invoice" of the menu, the toolbar and the history), the same way.
    void OpenCurrentOrNew();
    // The invoice was deleted: when it is the current one, the editor lets
    // go of it and its customer and tells its view.
    void Deleted(qint32 invoiceId);

    // The customer's details as the panel draws them when the user picks
    // the customer (ShownCustomer of its row).
    static CustomerRecord CustomerToShow(qint32 customerId);
    // Customer Search's pick: the customer becomes the invoice's, and the
    // header as the panel now shows it (with the customer's details drawn)
    // is saved, as SaveHeader; a refused save keeps the customer chosen for
    // the next one. And Reset Customer: the next header save inserts a new
    // customer.
    HeaderSaveResult ChooseCustomer(qint32 customerId, const InvoiceHeader& header,
                                    const QString& postCodeName);
    void ResetCustomer() { m_customerId = -1; }
    // No invoice, no customer and no lines any more; the view is not told.
    void LetGo();

    // --- What the user does on the invoice panel --------------------------------

    // A new invoice submitted at `created` (NewInvoiceMoment), numbered from
    // the counter, paid by `paymentMethod`; it becomes the current one, with
    // no customer yet, and its header is held as it starts.
    NewInvoice CreateNew(const QDateTime& created, const QString& paymentMethod = QString());
    // The moment a new invoice made at `now` is stamped with: whole seconds,
    // as the database keeps it.
    static QDateTime NewInvoiceMoment(const QDateTime& now);
    // "New Invoice": whether it opens a new invoice (none is current) or the
    // current one again.
    bool OpensNew() const { return !HasInvoice(); }
    // The customer as the panel shows it: none gives empty texts; a missing
    // discount shows 0 and a missing price list chooses list 1, the default.
    static CustomerRecord ShownCustomer(const std::optional<CustomerRecord>& customer);
    // The current invoice's stored header; its customer becomes the current
    // one, and the header is held as the panel shows it (ShownCustomer).
    // Gone when the invoice's row is not there.
    EditResult Load(StoredInvoiceHeader* stored);

    // --- The header as the user sees it -------------------------------------------

    // The header the invoice shows: as stored (Load), as a new invoice starts
    // (CreateNew), as a customer picked shows it, or as the user changed it
    // since; what a save wrote is what it holds afterwards, the discount as
    // the save read it and the number the invoice kept. The view draws it and
    // hands it each change the user makes (Edit), so the two never differ.
    const InvoiceHeader& Header() const { return m_header; }
    void Edit(const std::function<void(InvoiceHeader&)>& change);
    // Whether the header holds a change of the user's that is not stored.
    bool HeaderTyped() const { return m_typed; }
    // The header held, as a save stores it: with the price list chosen for
    // the invoice and the second tax as shown from the lines.
    InvoiceHeader HeaderToSave() const;

    // The discount box's text as the header save and the line adds read it.
    static DiscountReading ReadDiscount(const QString& text);

    // Saves the header. A discount given as text (the box's) is read by
    // ReadDiscount: refused when typed with its separators misplaced, saved
    // as 0 when unreadable. Refused, with the field named by the user's name
    // for it (`postCodeName` for the post code), when a text is wider than
    // its column; a number another invoice carries is refused while the rest
    // is saved (keptNumber). Without a current invoice nothing is written and
    // nothing told. A customer inserted for it becomes the current one.
    HeaderSaveResult SaveHeader(const InvoiceHeader& header, const QString& postCodeName);
    // The header saved as far as it passes the checks, for a leave that
    // cannot wait for the user: a discount or a text refused keeps its stored
    // value while the rest is saved.
    HeaderSaveResult SavePassing(InvoiceHeader header, const QString& postCodeName);

    // Lines: an item added at `price` less `discount` percent (nothing for a
    // warranty); the item with this bar code at its price on the invoice's
    // price list, less the discount as the box's text reads (refused first
    // when typed with its separators misplaced; ItemNotFound, told, when no
    // item carries the code, the discount then not read further); a
    // line's quantity and, when given, its price; a line deleted, its units
    // back in stock. The lines are read again after each (but an add refused
    // or short of stock, which changed nothing), and the second tax that
    // follows from them is stored in the same transaction (SecondTaxText).
    LineAddResult AddItem(qint32 itemId, qint32 quantity, double discount, bool warranty,
                          Currency price);
    LineAddResult AddByBarcode(const QString& code, const QString& discountText, bool warranty);
    // Add Group Items: every member added as AddItem adds it, without a
    // discount or warranty, in one transaction: a member short of stock or
    // refused for its item is left out, and a group that would go beyond the
    // money range adds nothing.
    GroupAddResult AddGroup(const std::vector<GroupMember>& members);
    EditResult ChangeLine(qint64 lineId, qint32 quantity, std::optional<Currency> price);
    EditResult DeleteLine(qint64 lineId);

    // Close: the header saved and the number used up, together; the editor
    // then lets go of the invoice. Complete is the same in two steps, so that
    // the invoice can be printed between them: SaveForCompletion, then
    // Complete.
    HeaderSaveResult Close(const InvoiceHeader& header, const QString& postCodeName);
    HeaderSaveResult SaveForCompletion(const InvoiceHeader& header, const QString& postCodeName);
    EditResult Complete();
    // Deletes the invoice, its lines' units back in stock; there is no
    // current invoice afterwards (the customer stays chosen).
    EditResult Cancel();

    // The price list chosen for the invoice: it prices the lines added from
    // then on (scans and the item dialogs) and is stored with the next header
    // save, as the customer's (nothing is written now). -1 for no list
    // chosen. Kept also while no invoice is open, as the panel fills its box
    // before it opens one: whoever sets the panel's box tells the editor
    // first, so that the two never differ.
    EditResult ChangePriceList(qint64 priceListId);
    qint64 PriceListID() const { return m_priceListId; }

    // --- The lines and their totals ----------------------------------------------

    // The invoice's lines as last read, in the order the database keeps
    // them, and their totals as the panel shows them (InvoiceFigures'
    // TotalsOfLines over each line's total rounded as shown): none when an
    // amount is beyond the money range, so that no figure is shown wrapped
    // round. The panel draws them, and its header save (Close and Complete
    // too) stores the second tax as shown from them.
    const std::vector<InvoiceLine>& Lines() const { return m_lines; }
    const std::optional<InvoiceTotals>& Totals() const { return m_totals; }
    // The second-tax figure of Totals() as the panel shows it and the
    // invoice stores it: formatted money, or empty while the amounts are too
    // large to show.
    QString SecondTaxText() const;
    // Reads the lines again, for what was changed behind the editor (another
    // window, another copy of the program). A read that fails throws, the
    // lines kept as they were.
    void ReadLines();

private:
    // Runs a write of the invoice store for the current invoice; `write`
    // gives false when it found the invoice gone. A gone invoice is let go of
    // and the view told; an amount beyond the money range is refused (in the
    // editor's own transaction; inside a caller's the "Overflow" goes on).
    EditResult Write(const std::function<bool()>& write);
    // A change of the lines for the current invoice, in one transaction:
    // when `change` gives true (the lines changed), the lines are read again
    // and the second tax that follows from them is stored with them. Gone
    // and "Overflow" as Write.
    EditResult ChangeLines(const std::function<bool()>& change);
    // The header save itself, inside the caller's transaction.
    HeaderSaveResult SaveHeaderNow(const InvoiceHeader& header, const QString& postCodeName);
    // The header save and then `thenWrite`, in one transaction, once it is
    // sure the invoice's row is there.
    HeaderSaveResult SaveInOneTransaction(const InvoiceHeader& header, const QString& postCodeName,
                                          const std::function<void(Connection&)>& thenWrite);
    void Gone();
    // No lines (no invoice, or a new one), and their totals of nothing.
    void ClearLines();

    qint32 m_invoiceId = -1;
    qint32 m_customerId = -1;
    InvoiceHeader m_header;
    bool m_typed = false;
    qint64 m_priceListId = -1;
    std::vector<InvoiceLine> m_lines;
    std::optional<InvoiceTotals> m_totals = InvoiceTotals();
    // Each line as last read with the stored cells it was read from: a line
    // whose cells are the same is not read again (a scan reads every line).
    struct ReadLine {
        QByteArray cells;
        InvoiceLine line;
    };
    QHash<qint64, ReadLine> m_readLines;
    std::function<bool(bool)> m_onLeave;
    void Finished();
};
