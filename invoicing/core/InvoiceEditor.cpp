#include "InvoiceEditor.h"

#include "catalogue/core/StockStore.h"
#include "catalogue/core/TaxStore.h"
#include "platform/core/Database.h"
#include "platform/core/VbConv.h"
#include "shared/core/Globals.h"
#include "shared/core/TextLimits.h"

#include <QScopeGuard>
#include <algorithm>
#include <utility>

namespace {

// Told when the invoice has lost its row (another copy of the program
// deleted it, or it was never made) and when a change would take an amount
// beyond the money range; in both cases nothing was written.
const QString kInvoiceGone =
    QStringLiteral("This invoice no longer exists, so nothing was changed.");
const QString kAmountTooLarge =
    QStringLiteral("Overflow: this change would make an amount of the invoice too large, so "
                   "nothing was changed.");

EditResult Refused(const QString& message) {
    return {EditResult::Outcome::Refused, message};
}

// Runs `work`; false when it went beyond the money range.
template <class Work> bool WithinMoneyRange(Work&& work) {
    try {
        work();
        return true;
    } catch (const TypeMismatch& error) {
        if (!error.IsOverflow())
            throw;
        return false;
    }
}

// The totals of the lines as shown, added in the order shown as the user
// would add them up; none when a figure is beyond the money range.
std::optional<InvoiceTotals> TotalsOf(const std::vector<InvoiceLine>& lines) {
    std::optional<InvoiceTotals> totals;
    WithinMoneyRange([&] {
        Currency total;
        for (const InvoiceLine& line : lines) {
            if (!line.subTotal)
                return;
            total += *line.subTotal;
        }
        totals = TotalsOfLines(total, CurrentSecondTax());
    });
    return totals;
}

// The first header text longer than its column keeps, with the name the user
// knows its field by; none when every text fits. The widths are the schema's
// (a column without one takes any length); the notes have no width.
std::optional<std::pair<HeaderField, QString>> TooLongField(const InvoiceHeader& header,
                                                            const QString& postCodeName) {
    Connection& db = DbConnection();
    const QHash<QString, int> customer = ColumnTextLimits(db, QStringLiteral("customer"));
    const QHash<QString, int> invoice = ColumnTextLimits(db, QStringLiteral("invoice"));
    for (const HeaderTextField& f : HeaderTextFields()) {
        const QHash<QString, int>& limits = f.customerText ? customer : invoice;
        const auto width = limits.constFind(QString::fromLatin1(f.column).toLower());
        const qsizetype length = TextLength(HeaderText(header, f));
        if (width == limits.cend() || length <= *width)
            continue;
        const QString name =
            f.field == HeaderField::PostCode ? postCodeName : QString::fromLatin1(f.name);
        return std::pair(f.field, QStringLiteral("The invoice could not be saved, so nothing was "
                                                 "changed. ") +
                                      TooLongMessage(name, length, *width));
    }
    return std::nullopt;
}

// A date of the header as the invoice shows it and a save stores it: the
// day, its time dropped; none stays none.
Variant DayShown(const Variant& date) {
    return date.isNull() ? date : Variant(MakeDate(date.toDate().date()));
}

// What to tell of an add of an item that wrote nothing for its item.
QString LineAddMessage(LineAdd added) {
    switch (added) {
    case LineAdd::ItemNotFound:
        return QStringLiteral("Item not found.");
    case LineAdd::NoTaxRate:
        return QStringLiteral("This item has no tax rate, so it cannot be added to the invoice. "
                              "Choose a tax rate for the item first.");
    case LineAdd::NotEnoughStock:
    case LineAdd::Added:
    case LineAdd::InvoiceGone:
        break;
    }
    return QString();
}

} // namespace

const std::array<HeaderTextField, 13>& HeaderTextFields() {
    static const std::array<HeaderTextField, 13> fields = {{
        {HeaderField::FirstName, &CustomerRecord::firstName, "First Name", "FirstName",
         "txtFirstname", "First Name:"},
        {HeaderField::LastName, &CustomerRecord::lastName, "Last Name", "LastName", "txtLastname",
         "Last Name:"},
        {HeaderField::BusinessName, &CustomerRecord::businessName, "Business Name", "BusinessName",
         "txtBusinessName", "Business Name:"},
        {HeaderField::Address1, &CustomerRecord::address1, "Address (first line)", "Address1",
         "txtAddress1", "Address:"},
        {HeaderField::Address2, &CustomerRecord::address2, "Address (second line)", "Address2",
         "txtAddress2", "Address:"},
        {HeaderField::City, &CustomerRecord::city, "City", "City", "txtCity", "City:"},
        {HeaderField::State, &CustomerRecord::state, "State", "State", "txtState", "State:"},
        {HeaderField::PostCode, &CustomerRecord::postCode, "Post Code", "PostCode", "txtPostcode",
         "Zip/Post Code:"},
        {HeaderField::Country, &CustomerRecord::country, "Country", "Country", "txtCountry",
         "Country:"},
        {HeaderField::Phone, &CustomerRecord::phone, "Phone", "Phone", "txtPhone", "Phone:"},
        {HeaderField::Email, &CustomerRecord::email, "Email", "Email", "txtEmail", "Email:"},
        {HeaderField::Fax, &CustomerRecord::fax, "Fax", "Fax", "txtFax", "Fax:"},
        {HeaderField::InvoiceNo, nullptr, "Invoice No", "InvoiceNo", "lblInvoiceNo", "Invoice No:"},
    }};
    return fields;
}

const HeaderTextField& HeaderTextOf(HeaderField field) {
    const auto& fields = HeaderTextFields();
    // Every field has its row.
    return *std::find_if(fields.begin(), fields.end(),
                         [field](const HeaderTextField& text) { return text.field == field; });
}

const QString& HeaderText(const InvoiceHeader& header, const HeaderTextField& text) {
    return text.customerText ? header.customer.*text.customerText : header.invoiceNo;
}

QString& HeaderText(InvoiceHeader& header, const HeaderTextField& text) {
    return const_cast<QString&>(HeaderText(std::as_const(header), text));
}

void InvoiceEditor::LetGo() {
    m_invoiceId = -1;
    m_customerId = -1;
    m_header = InvoiceHeader();
    m_typed = false;
    ClearLines();
}

void InvoiceEditor::ClearLines() {
    m_lines.clear();
    m_totals = InvoiceTotals();
}

bool InvoiceEditor::Leave(bool mayStay) {
    return !m_onLeave || m_onLeave(mayStay) || !mayStay;
}

void InvoiceEditor::Open(qint32 invoiceId) {
    // What was typed belongs to the invoice shown until now.
    if (!Leave())
        return;
    m_invoiceId = invoiceId;
    emit OpenAsked();
}

void InvoiceEditor::OpenCurrentOrNew() {
    if (!Leave())
        return;
    emit OpenAsked();
}

void InvoiceEditor::Deleted(qint32 invoiceId) {
    // The editor must not go on saving into a row that is gone.
    if (invoiceId == m_invoiceId)
        Gone();
}

void InvoiceEditor::Gone() {
    LetGo();
    emit InvoiceGone();
}

QDateTime InvoiceEditor::NewInvoiceMoment(const QDateTime& now) {
    const QTime time = now.time();
    return MakeDate(now.date(), QTime(time.hour(), time.minute(), time.second()));
}

CustomerRecord InvoiceEditor::ShownCustomer(const std::optional<CustomerRecord>& customer) {
    CustomerRecord shown = customer.value_or(CustomerRecord());
    if (!customer || shown.discount.isNull())
        shown.discount = Variant(0.0);
    const Variant priceList = customer ? shown.priceListId.value_or(Variant::Null()) : Variant();
    shown.priceListId = priceList.isNull() || priceList.isEmpty() ? Variant(qint64(1)) : priceList;
    return shown;
}

CustomerRecord InvoiceEditor::CustomerToShow(qint32 customerId) {
    return ShownCustomer(ReadCustomer(customerId));
}

HeaderSaveResult InvoiceEditor::ChooseCustomer(qint32 customerId, const InvoiceHeader& header,
                                               const QString& postCodeName) {
    m_customerId = customerId;
    return SaveHeader(header, postCodeName);
}

void InvoiceEditor::Edit(const std::function<void(InvoiceHeader&)>& change) {
    change(m_header);
    m_typed = true;
}

InvoiceHeader InvoiceEditor::HeaderToSave() const {
    InvoiceHeader header = m_header;
    header.customer.priceListId = m_priceListId >= 0 ? Variant(m_priceListId) : Variant::Null();
    // The figure as the panel shows it, formatted text and all (empty while
    // the amounts are too large to show).
    header.secondTaxText = SecondTaxText();
    return header;
}

NewInvoice InvoiceEditor::CreateNew(const QDateTime& created, const QString& paymentMethod) {
    m_customerId = -1;
    m_header = InvoiceHeader();
    m_header.customer = ShownCustomer(std::nullopt);
    // A new invoice keeps the list chosen for it before it was made.
    m_header.customer.priceListId = m_priceListId >= 0 ? Variant(m_priceListId) : Variant::Null();
    m_header.paymentMethod = paymentMethod;
    m_header.submittedDate = DayShown(Variant(created));
    m_header.shippedDate = Variant::Null();
    m_typed = false;
    // Without the counter's row nothing is written and the invoice stays as it was.
    const NewInvoice invoice = CreateInvoice(created);
    m_invoiceId = invoice.id;
    m_header.invoiceNo = invoice.number;
    ClearLines();
    // No number to give (used up, or the counter unset): there is no invoice
    // to enter, and the panel is told so before it shows why.
    if (invoice.refused != NumberRefusal::None)
        Gone();
    return invoice;
}

EditResult InvoiceEditor::Load(StoredInvoiceHeader* stored) {
    std::optional<StoredInvoiceHeader> read = ReadInvoiceHeader(m_invoiceId);
    if (!read) {
        // Deleted by another copy of the program while it was current.
        Gone();
        return {EditResult::Outcome::Gone, kInvoiceGone};
    }
    m_customerId = read->customerId;
    m_header = read->header;
    m_header.customer = ShownCustomer(read->customer);
    m_header.submittedDate = DayShown(m_header.submittedDate);
    m_header.shippedDate = DayShown(m_header.shippedDate);
    m_typed = false;
    *stored = std::move(*read);
    ReadLines();
    return {};
}

DiscountReading InvoiceEditor::ReadDiscount(const QString& text) {
    // The value goes to the database as a number, so "12,5" typed under a
    // comma locale arrives as 12.5.
    DiscountReading reading;
    if (!IsNumeric(Variant(text)) || !TryParseLocaleNumber(text, &reading.value))
        reading = {0, false, MisplacedSeparatorRefusal(QStringLiteral("Discount"), text)};
    return reading;
}

EditResult InvoiceEditor::Write(const std::function<bool()>& write) {
    const bool ownTransaction = !DbConnection().InTransaction();
    try {
        if (write())
            return {};
    } catch (const TypeMismatch& error) {
        // Rolled back by now; a caller's own transaction is the caller's to undo.
        if (!ownTransaction || !error.IsOverflow())
            throw;
        return Refused(kAmountTooLarge);
    }
    Gone();
    return {EditResult::Outcome::Gone, kInvoiceGone};
}

HeaderSaveResult InvoiceEditor::SaveHeaderNow(const InvoiceHeader& typed,
                                              const QString& postCodeName) {
    HeaderSaveResult result;
    // The discount as typed is read as the line adds read it, and a number
    // typed with its separators misplaced is refused before anything else.
    InvoiceHeader header = typed;
    Variant& discount = header.customer.discount;
    if (discount.type() == Variant::Type::String) {
        DiscountReading reading = ReadDiscount(discount.rawString());
        if (reading.refusal) {
            result.outcome = EditResult::Outcome::Refused;
            result.message = std::move(*reading.refusal);
            result.discountRefused = true;
            return result;
        }
        result.discountUnreadable = !reading.readable;
        discount = Variant(reading.value);
    }
    // Refused before anything is written.
    if (const auto tooLong = TooLongField(header, postCodeName)) {
        result.outcome = EditResult::Outcome::Refused;
        result.tooLong = tooLong->first;
        result.message = tooLong->second;
        return result;
    }
    // Customer and invoice are written together or not at all, and only
    // while the invoice still has its row. A caller that already holds a
    // transaction (Close, Complete Invoice) keeps it for both.
    std::optional<HeaderSaved> saved;
    static_cast<EditResult&>(result) = Write([&] {
        saved = SaveInvoiceHeader(m_invoiceId, m_customerId, header);
        return saved.has_value();
    });
    if (!saved)
        return result;
    m_customerId = saved->customerId;
    // What was written is what the invoice shows now.
    m_header = header;
    m_header.invoiceNo = saved->number;
    m_typed = false;
    if (saved->refusedNumber) {
        result.keptNumber = saved->number;
        result.message = QStringLiteral("Another invoice already has the number %1, so this "
                                        "invoice keeps its number %2.")
                             .arg(*saved->refusedNumber, saved->number);
    }
    return result;
}

HeaderSaveResult
InvoiceEditor::SaveInOneTransaction(const InvoiceHeader& header, const QString& postCodeName,
                                    const std::function<void(Connection&)>& thenWrite) {
    // Undone whole (or failed), the save leaves the header held as it was.
    bool kept = false;
    const auto putBack = qScopeGuard([&, held = m_header, typed = m_typed] {
        if (kept || !HasInvoice())
            return;
        m_header = held;
        m_typed = typed;
    });
    HeaderSaveResult saved;
    const EditResult written = Write([&] {
        return ChangeInvoice(m_invoiceId, [&](Connection& db) {
            saved = SaveHeaderNow(header, postCodeName);
            if (saved.Written())
                thenWrite(db);
        });
    });
    kept = written.Written();
    if (kept)
        return saved;
    // Gone, or undone whole: nothing of the save stands.
    HeaderSaveResult undone;
    static_cast<EditResult&>(undone) = written;
    return undone;
}

HeaderSaveResult InvoiceEditor::SaveHeader(const InvoiceHeader& header,
                                           const QString& postCodeName) {
    // Without a current invoice there is no header to write, and a customer
    // inserted now would belong to nothing.
    if (!HasInvoice()) {
        HeaderSaveResult nothing;
        nothing.outcome = EditResult::Outcome::Refused;
        return nothing;
    }
    return SaveHeaderNow(header, postCodeName);
}

HeaderSaveResult InvoiceEditor::SavePassing(InvoiceHeader header, const QString& postCodeName) {
    // Each refusal puts one field back as stored; there are fewer fields
    // than rounds.
    for (size_t round = 0; round <= HeaderTextFields().size() + 1; ++round) {
        HeaderSaveResult result = SaveHeader(header, postCodeName);
        if (result.outcome != EditResult::Outcome::Refused ||
            (!result.discountRefused && !result.tooLong))
            return result;
        // What the invoice and its customer hold now.
        InvoiceHeader stored;
        if (const std::optional<StoredInvoiceHeader> invoice = ReadInvoiceHeader(m_invoiceId))
            stored.invoiceNo = invoice->header.invoiceNo;
        stored.customer = ReadCustomer(m_customerId).value_or(CustomerRecord());
        if (result.discountRefused) {
            const Variant& discount = stored.customer.discount;
            header.customer.discount = discount.isNull() ? Variant(0.0) : discount;
            continue;
        }
        for (const HeaderTextField& text : HeaderTextFields())
            if (text.field == *result.tooLong)
                HeaderText(header, text) = HeaderText(stored, text);
    }
    return SaveHeader(header, postCodeName);
}

EditResult InvoiceEditor::ChangeLines(const std::function<bool()>& change) {
    // The lines as held before, put back when the lines read inside the
    // transaction are undone with it.
    const std::vector<InvoiceLine> lines = m_lines;
    const std::optional<InvoiceTotals> totals = m_totals;
    bool read = false;
    auto putBack = [&] {
        if (!read)
            return;
        m_lines = lines;
        m_totals = totals;
    };
    EditResult result;
    try {
        result = Write([&] {
            return ChangeInvoice(m_invoiceId, [&](Connection&) {
                if (!change())
                    return;
                read = true;
                ReadLines();
                // The figure the panel now shows is the invoice's with its lines.
                StoreSecondTaxText(m_invoiceId, SecondTaxText());
            });
        });
    } catch (...) {
        putBack();
        throw;
    }
    if (result.outcome == EditResult::Outcome::Refused)
        putBack();
    return result;
}

LineAddResult InvoiceEditor::AddItem(qint32 itemId, qint32 quantity, double discount, bool warranty,
                                     Currency price) {
    // Stock and line change together or not at all, and only for an invoice
    // that still exists.
    LineAddResult result;
    static_cast<EditResult&>(result) = ChangeLines([&] {
        result.added = ::AddLine(m_invoiceId, itemId, quantity, discount, warranty, price);
        return result.added != LineAdd::NotEnoughStock;
    });
    if (result.outcome == EditResult::Outcome::Gone)
        result.added = LineAdd::InvoiceGone;
    if (result.Written())
        result.message = LineAddMessage(result.added);
    return result;
}

GroupAddResult InvoiceEditor::AddGroup(const std::vector<GroupMember>& members) {
    GroupAddResult result;
    std::vector<LineAdd> added;
    static_cast<EditResult&>(result) = ChangeLines([&] {
        bool changed = false;
        for (const GroupMember& member : members) {
            // Group lines take their list price: no discount, and no warranty either.
            added.push_back(
                ::AddLine(m_invoiceId, member.itemId, member.quantity, 0, false, member.price));
            changed = changed || added.back() != LineAdd::NotEnoughStock;
        }
        return changed;
    });
    if (!result.Written())
        return result;
    for (const LineAdd add : added) {
        result.shortOfStock = result.shortOfStock || add == LineAdd::NotEnoughStock;
        if (QString message = LineAddMessage(add); !message.isEmpty())
            result.memberMessages.push_back(std::move(message));
    }
    return result;
}

namespace {

LineAddResult DiscountRefused(const QString& message) {
    LineAddResult refused;
    refused.outcome = EditResult::Outcome::Refused;
    refused.added = LineAdd::Added;
    refused.discountRefused = true;
    refused.message = message;
    return refused;
}

} // namespace

LineAddResult InvoiceEditor::AddByBarcode(const QString& code, const QString& discountText,
                                          bool warranty) {
    // A discount typed with its separators misplaced is put right first,
    // whatever the code names.
    const DiscountReading discount = ReadDiscount(discountText);
    if (discount.refusal)
        return DiscountRefused(*discount.refusal);
    // An empty box names no item, even when some items have no bar code.
    const std::optional<qint64> found = code.isEmpty() ? std::nullopt : FindItemByBarcode(code);
    if (!found) {
        LineAddResult notFound;
        notFound.outcome = EditResult::Outcome::Refused;
        notFound.added = LineAdd::ItemNotFound;
        notFound.message = QStringLiteral("Item not found.");
        return notFound;
    }
    const qint32 itemId = qint32(*found);
    const std::optional<qint64> priceList =
        m_priceListId < 0 ? std::nullopt : std::optional<qint64>(m_priceListId);
    LineAddResult result =
        AddItem(itemId, 1, discount.value, warranty, ScannedItemPrice(itemId, priceList));
    result.discountUnreadable = !discount.readable;
    return result;
}

EditResult InvoiceEditor::ChangeLine(qint64 lineId, qint32 quantity,
                                     std::optional<Currency> price) {
    return ChangeLines([&] { return ::ChangeLine(m_invoiceId, lineId, quantity, price); });
}

EditResult InvoiceEditor::DeleteLine(qint64 lineId) {
    // The units go back to stock with the line, or neither happens.
    return ChangeLines([&] { return ::DeleteLine(m_invoiceId, lineId); });
}

HeaderSaveResult InvoiceEditor::Close(const InvoiceHeader& header, const QString& postCodeName) {
    // The number is used up only by an invoice that exists and whose header
    // was saved; a refused header keeps the invoice open with what was typed.
    HeaderSaveResult result =
        SaveInOneTransaction(header, postCodeName, [](Connection&) { AdvanceInvoiceCounter(); });
    if (result.Written()) {
        LetGo();
        Finished();
    }
    return result;
}

HeaderSaveResult InvoiceEditor::SaveForCompletion(const InvoiceHeader& header,
                                                  const QString& postCodeName) {
    return SaveInOneTransaction(header, postCodeName, [](Connection&) {});
}

EditResult InvoiceEditor::Complete() {
    // Asked again: the invoice may have gone since its header was saved.
    const EditResult result = Write([this] {
        return ChangeInvoice(m_invoiceId, [](Connection&) { AdvanceInvoiceCounter(); });
    });
    if (result.Written()) {
        LetGo();
        Finished();
    }
    return result;
}

EditResult InvoiceEditor::Cancel() {
    // Each line gives back the units stored on it, whatever the panel shows.
    EditResult result = Write([this] { return CancelInvoice(m_invoiceId); });
    if (result.Written()) {
        m_invoiceId = -1;
        ClearLines();
        Finished();
    }
    return result;
}

void InvoiceEditor::Finished() {
    emit InvoiceFinished();
}

EditResult InvoiceEditor::ChangePriceList(qint64 priceListId) {
    m_priceListId = priceListId;
    return {};
}

QString InvoiceEditor::SecondTaxText() const {
    return m_totals ? FormatCurrency(Variant(m_totals->secondTax)) : QString();
}

void InvoiceEditor::ReadLines() {
    DbReader record = ReadInvoiceLines(m_invoiceId);
    // Lines deleted since are forgotten once they would add up.
    if (m_readLines.size() > 4 * qsizetype(m_lines.size()) + 64)
        m_readLines.clear();
    std::vector<InvoiceLine> lines;
    lines.reserve(m_lines.size() + 1);
    // The stored cells a line is read from: every column but the id.
    constexpr int kLineColumns = 6;
    QByteArray cells;
    cells.reserve(256);
    while (record.Read()) {
        const qint64 id = record.Long(0);
        cells.resize(0); // keeps its room
        for (int c = 1; c <= kLineColumns; ++c)
            record.AppendStoredValue(c, cells);
        auto known = m_readLines.constFind(id);
        if (known == m_readLines.cend() || known->cells != cells) {
            InvoiceLine line;
            line.id = id;
            line.quantity = record.Text(1);
            line.number = record.Text(2);
            line.name = record.Text(3);
            const Variant amount = record.Fields(4);
            line.amount = amount.isNull() ? Currency() : CCur(amount);
            line.taxRateName = record.Text(5);
            line.taxRatePercentage = record.Text(6);
            // Beyond the money range the line has no total: never one wrapped round.
            WithinMoneyRange([&] {
                line.subTotal = ShownLineSubTotal(record.Fields(1), amount, record.Fields(6));
            });
            known = m_readLines.insert(id, {cells, std::move(line)});
        }
        lines.push_back(known->line);
    }
    m_lines = std::move(lines);
    m_totals = TotalsOf(m_lines);
}
