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

Variant ReportRow::Field(const QString& name) const {
    auto exact = fields.constFind(name);
    if (exact != fields.constEnd())
        return exact.value();
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return Variant();
}

bool ReportRow::Has(const QString& name) const {
    if (fields.contains(name))
        return true;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ReportRow::Set(const QString& name, const Variant& value) {
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            it.value() = value;
            return;
        }
    fields.insert(name, value);
}
