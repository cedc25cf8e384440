/*
 * Looks up report sections and controls by name without regard to case, and stores the rows a
 * command reads. ReportFieldNames maps field names to positions and is shared by a table and its
 * rows. ReportRowTable packs each appended value into a twelve-byte cell, with texts in one byte
 * buffer and dates and very long texts in a side list. ReportRow reads either its own values or
 * one row of a table, and a row over a table copies its values out on its first Set, so the shared
 * table is not written after it is filled.
 */
#include "platform/widgets/Report.h"

#include "platform/core/Currency.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Returns the first control in list order whose name matches in any case; the pointer points into
// the list, so it lasts only while the list is not resized.
template <typename Control> Control* FindIn(QList<Control>& controls, const QString& name) {
    for (Control& control : controls)
        if (control.name.compare(name, Qt::CaseInsensitive) == 0)
            return &control;
    return nullptr;
}

[[noreturn]] void ThrowMissing(const QString& what, const QString& name) {
    throw std::out_of_range(QStringLiteral("%1 not found: %2").arg(what, name).toStdString());
}

} // namespace

ReportControl* ReportSection::FindControl(const QString& name) {
    return FindIn(controls, name);
}

const ReportControl* ReportSection::FindControl(const QString& name) const {
    return const_cast<ReportSection*>(this)->FindControl(name);
}

ReportControl& ReportSection::Control(const QString& name) {
    if (ReportControl* control = FindControl(name))
        return *control;
    ThrowMissing(QStringLiteral("Control"), name);
}

const ReportControl& ReportSection::Control(const QString& name) const {
    return const_cast<ReportSection*>(this)->Control(name);
}

ReportLayout::ReportLayout() {
    font = QFont(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
}

ReportSection* ReportLayout::FindSection(const QString& name) {
    return FindIn(sections, name);
}

ReportControl* ReportLayout::FindControl(const QString& name) {
    // Sections are searched in order, so a name used in two sections finds the first one's
    // control.
    for (ReportSection& section : sections)
        if (ReportControl* control = section.FindControl(name))
            return control;
    return nullptr;
}

ReportSection& ReportLayout::Section(const QString& name) {
    if (ReportSection* section = FindSection(name))
        return *section;
    ThrowMissing(QStringLiteral("Section"), name);
}

const ReportSection& ReportLayout::Section(const QString& name) const {
    return const_cast<ReportLayout*>(this)->Section(name);
}

ReportControl& ReportLayout::Control(const QString& name) {
    if (ReportControl* control = FindControl(name))
        return *control;
    ThrowMissing(QStringLiteral("Control"), name);
}

const ReportControl& ReportLayout::Control(const QString& name) const {
    return const_cast<ReportLayout*>(this)->Control(name);
}

ReportSection& ReportLayout::AddSection(const QString& name, ReportSectionKind kind, int height) {
    ReportSection section;
    section.name = name;
    section.kind = kind;
    section.height = height;
    sections.append(section);
    // This is a reference into `sections`, and appending another section may move it.
    return sections.last();
}

ReportFieldNames::ReportFieldNames(const QStringList& names)
    : m_names(names) {
    // The loop walks backwards so that for repeated names the first position is the one kept: for
    // ["Id", "ID"] the exact map gets Id→0 and ID→1, and the folded map gets id→0.
    for (int i = int(names.size()) - 1; i >= 0; --i) {
        m_exact.insert(names[i], i);
        m_folded.insert(names[i].toCaseFolded(), i);
    }
}

int ReportFieldNames::IndexOf(const QString& name) const {
    const auto exact = m_exact.constFind(name);
    if (exact != m_exact.cend())
        return *exact;
    // Case folding is tried only after an exact miss, so with the names above "ID" finds 1, while
    // "iD" falls back to 0.
    return m_folded.value(name.toCaseFolded(), -1);
}

ReportRowTable::ReportRowTable(std::shared_ptr<const ReportFieldNames> names)
    : m_names(std::move(names)) {}

namespace {

// What a cell holds, in the top byte of its tag: the value's type, and for a
// text how it is stored.
constexpr std::uint32_t kTypeShift = 24;
// Bits 0 to 19 of the tag hold a text's length in UTF-16 units (at most 1,048,575), bits 20 to 22
// hold the flags below, and bits 24 to 31 hold the type.
constexpr std::uint32_t kSizeMask = (1u << 20) - 1;
constexpr std::uint32_t kNarrowText = 1u << 20;
constexpr std::uint32_t kNullText = 1u << 21;
constexpr std::uint32_t kOtherValue = 1u << 22;

} // namespace

void ReportRowTable::Append(const Variant& value) {
    Cell cell;
    std::uint64_t bits = 0;
    std::uint32_t tag = std::uint32_t(value.type()) << kTypeShift;
    switch (value.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        break;
    case Variant::Type::Boolean:
        bits = value.rawBool() ? 1 : 0;
        break;
    case Variant::Type::Long:
        bits = std::uint64_t(value.rawLong());
        break;
    case Variant::Type::Double: {
        const double d = value.rawDouble();
        std::memcpy(&bits, &d, sizeof d);
        break;
    }
    case Variant::Type::Currency:
        bits = std::uint64_t(value.rawCurrency().raw());
        break;
    case Variant::Type::Date:
        // A date is kept whole in m_others, and the cell holds its index there.
        tag |= kOtherValue;
        bits = std::uint64_t(m_others.size());
        m_others.append(value);
        break;
    case Variant::Type::String: {
        const QString& text = value.rawString();
        // A null text gets kNullText and a size of 0, so Value gives back a null QString rather
        // than an empty one.
        if (text.isNull()) {
            tag |= kNullText;
            break;
        }
        // A length that would spill out of the size bits goes to m_others instead.
        if (std::uint64_t(text.size()) > kSizeMask) {
            tag |= kOtherValue;
            bits = std::uint64_t(m_others.size());
            m_others.append(value);
            break;
        }
        // The cell holds the text's byte offset in m_texts, as 64 bits split across low and high.
        bits = m_texts.size();
        tag |= std::uint32_t(text.size());
        // Not utf16(): that would make a null text the caller holds an empty one.
        const QChar* chars = text.constData();
        // Texts whose every unit is below 0x100 take one byte each, so "Zoë" stores 3 bytes, while
        // "€5" stores 4 bytes, two per unit. An empty text counts as narrow and adds no bytes.
        const bool narrow =
            std::all_of(chars, chars + text.size(), [](QChar c) { return c.unicode() < 0x100; });
        if (narrow) {
            tag |= kNarrowText;
            for (qsizetype i = 0; i < text.size(); ++i)
                m_texts.push_back(char(chars[i].unicode()));
        } else {
            const char* bytes = reinterpret_cast<const char*>(chars);
            m_texts.insert(m_texts.end(), bytes, bytes + text.size() * sizeof(QChar));
        }
        break;
    }
    }
    cell.low = std::uint32_t(bits);
    cell.high = std::uint32_t(bits >> 32);
    cell.tag = tag;
    m_cells.push_back(cell);
}

void ReportRowTable::AppendUtf8Text(QByteArrayView utf8) {
    // ASCII bytes are the same letters in Latin-1, so such a text goes straight into the narrow
    // form. Anything else, or a text too long for the size bits, is decoded and stored by Append.
    const bool ascii = std::uint64_t(utf8.size()) <= kSizeMask &&
                       std::all_of(utf8.begin(), utf8.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        Append(Variant(QString::fromUtf8(utf8)));
        return;
    }
    // Stored as Append stores a text of Latin-1 letters: a byte each.
    Cell cell;
    const std::uint64_t start = m_texts.size();
    cell.low = std::uint32_t(start);
    cell.high = std::uint32_t(start >> 32);
    cell.tag = (std::uint32_t(Variant::Type::String) << kTypeShift) | kNarrowText |
               std::uint32_t(utf8.size());
    m_texts.insert(m_texts.end(), utf8.begin(), utf8.end());
    m_cells.push_back(cell);
}

void ReportRowTable::Squeeze() {
    m_cells.shrink_to_fit();
    m_texts.shrink_to_fit();
}

int ReportRowTable::RowCount() const {
    // Integer division means a last row not yet filled is not counted: 7 cells of 3 fields give 2
    // rows. No fields give 0 rather than a division by zero.
    return FieldCount() == 0 ? 0 : int(m_cells.size()) / FieldCount();
}

Variant ReportRowTable::Value(int row, int field) const {
    // row must be below RowCount() and field below FieldCount(), and the cell is found at row ×
    // FieldCount() + field.
    const Cell& cell = m_cells[size_t(row) * size_t(FieldCount()) + size_t(field)];
    const std::uint64_t bits = (std::uint64_t(cell.high) << 32) | cell.low;
    // This flag is tested before the type, since dates and long texts carry it along with their
    // own type.
    if (cell.tag & kOtherValue)
        return m_others[qsizetype(bits)];
    switch (Variant::Type(cell.tag >> kTypeShift)) {
    case Variant::Type::Empty:
    case Variant::Type::Date:
        return Variant();
    case Variant::Type::Null:
        return Variant::Null();
    case Variant::Type::Boolean:
        return Variant(bits != 0);
    case Variant::Type::Long:
        return Variant(qint64(bits));
    case Variant::Type::Double: {
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return Variant(d);
    }
    case Variant::Type::Currency:
        return Variant(Currency::fromRaw(qint64(bits)));
    case Variant::Type::String: {
        if (cell.tag & kNullText)
            return Variant(QString());
        const qsizetype size = cell.tag & kSizeMask;
        if (size == 0)
            return Variant(QStringLiteral(""));
        const char* bytes = m_texts.data() + bits;
        if (cell.tag & kNarrowText)
            return Variant(QString::fromLatin1(bytes, size));
        QString text(size, Qt::Uninitialized);
        // memcpy is used because the UTF-16 bytes sit at any offset in the char buffer.
        std::memcpy(text.data(), bytes, size_t(size) * sizeof(QChar));
        return Variant(text);
    }
    }
    return Variant();
}

ReportRow::ReportRow(std::shared_ptr<const ReportFieldNames> names, QList<Variant> values)
    : m_names(std::move(names))
    , m_values(std::move(values)) {}

ReportRow::ReportRow(std::shared_ptr<const ReportRowTable> table, int index)
    : m_table(std::move(table))
    , m_index(index) {}

const ReportFieldNames* ReportRow::Names() const {
    return m_table ? m_table->Names().get() : m_names.get();
}

Variant ReportRow::Field(const QString& name) const {
    const ReportFieldNames* names = Names();
    // A row with no names, such as a default-constructed one, has no fields.
    const int index = names ? names->IndexOf(name) : -1;
    if (index < 0)
        return Variant();
    return m_table ? m_table->Value(m_index, index) : m_values[index];
}

bool ReportRow::Has(const QString& name) const {
    const ReportFieldNames* names = Names();
    return names && names->IndexOf(name) >= 0;
}

void ReportRow::Set(const QString& name, const Variant& value) {
    // Copying the row's values out first leaves the shared table and every other row over it
    // unchanged.
    if (m_table) {
        // The row takes its values out of the table, to hold them as its own.
        m_names = m_table->Names();
        m_values.clear();
        for (int field = 0; field < m_table->FieldCount(); ++field)
            m_values.append(m_table->Value(m_index, field));
        m_table.reset();
    }
    const int index = m_names ? m_names->IndexOf(name) : -1;
    if (index >= 0) {
        m_values[index] = value;
        return;
    }
    // A new field gets a new name list for this row alone, and rows sharing the old list keep it.
    // On a row with no names this starts the list, so Set("Total", 5) gives one field.
    QStringList names = m_names ? m_names->Names() : QStringList();
    names << name;
    m_names = std::make_shared<const ReportFieldNames>(names);
    m_values << value;
}
