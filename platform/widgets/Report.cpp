#include "platform/widgets/Report.h"

#include <stdexcept>

namespace {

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
    return sections.last();
}

ReportFieldNames::ReportFieldNames(const QStringList& names)
    : m_names(names) {
    for (int i = int(names.size()) - 1; i >= 0; --i) {
        m_exact.insert(names[i], i);
        m_folded.insert(names[i].toCaseFolded(), i);
    }
}

int ReportFieldNames::IndexOf(const QString& name) const {
    const auto exact = m_exact.constFind(name);
    if (exact != m_exact.cend())
        return *exact;
    return m_folded.value(name.toCaseFolded(), -1);
}

ReportRow::ReportRow(std::shared_ptr<const ReportFieldNames> names, QList<Variant> values)
    : m_names(std::move(names))
    , m_values(std::move(values)) {}

Variant ReportRow::Field(const QString& name) const {
    const int index = m_names ? m_names->IndexOf(name) : -1;
    return index < 0 ? Variant() : m_values[index];
}

bool ReportRow::Has(const QString& name) const {
    return m_names && m_names->IndexOf(name) >= 0;
}

void ReportRow::Set(const QString& name, const Variant& value) {
    const int index = m_names ? m_names->IndexOf(name) : -1;
    if (index >= 0) {
        m_values[index] = value;
        return;
    }
    QStringList names = m_names ? m_names->Names() : QStringList();
    names << name;
    m_names = std::make_shared<const ReportFieldNames>(names);
    m_values << value;
}
