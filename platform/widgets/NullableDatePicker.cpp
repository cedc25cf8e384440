/*
 * Wraps a check box and a date edit into one control whose value is a date or Null. Each write
 * made by code sets m_fromCode around it, and the two signal handlers emit Change() only while it
 * is false. So setValue, setCheckBox and ShowShortDates stay silent, while the user's edits raise
 * Change(). Unchecking disables the date edit but keeps its date, so checking it again brings that
 * date back.
 */
#include "platform/widgets/NullableDatePicker.h"

#include "platform/core/LocaleProfile.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <stdexcept>

NullableDatePicker::NullableDatePicker(QWidget* parent)
    : QWidget(parent)
    , m_check(new QCheckBox(this))
    , m_edit(new QDateEdit(this)) {
    m_check->setObjectName(QStringLiteral("check"));
    m_edit->setObjectName(QStringLiteral("date"));
    // One control for the focus rules: moving between the box and the date
    // inside it is not a focus change between controls.
    setProperty("formEventsControl", true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    setFocusProxy(m_edit);

    m_edit->setCalendarPopup(true);
    // The user's short-date picture; its date fields read the same in Qt.
    QString picture = CurrentLocale().shortDatePicture;
    // A two-digit year becomes four digits, so "dd/MM/yy" becomes "dd/MM/yyyy"; a picture that
    // already has "yyyy" is left alone.
    if (!picture.contains(QLatin1String("yyyy")))
        picture.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    m_edit->setDisplayFormat(picture);
    // setValue checks against these same bounds and throws for any date outside them.
    m_edit->setMinimumDate(QDate(1601, 1, 1));
    m_edit->setMaximumDate(QDate(9999, 12, 31));
    {
        m_fromCode = true;
        m_edit->setDate(QDate::currentDate());
        m_check->setChecked(true);
        m_fromCode = false;
    }

    connect(m_edit, &QDateEdit::dateChanged, this, [this](const QDate&) {
        if (!m_fromCode)
            emit Change();
    });
    connect(m_check, &QCheckBox::toggled, this, [this](bool checked) {
        // This runs for toggles made by code too, so the edit's enabled state follows the box
        // whichever side changed it.
        m_edit->setEnabled(checked);
        if (!m_fromCode)
            emit Change();
    });
}

Variant NullableDatePicker::Value() const {
    // With the check box switched off, the box's state is ignored and the date is always returned.
    if (m_hasCheckBox && !m_check->isChecked())
        return Variant::Null();
    return Variant(MakeDate(m_edit->date()));
}

void NullableDatePicker::setValue(const Variant& value) {
    if (value.isNull()) {
        if (!m_hasCheckBox)
            throw std::invalid_argument("A date picker without a check box cannot be empty");
        // The date edit keeps its previous date and is only disabled.
        showChecked(false);
        return;
    }
    const QDate date = value.toDate().date();
    if (date < m_edit->minimumDate() || date > m_edit->maximumDate())
        throw std::invalid_argument("Date outside the picker's range");
    m_fromCode = true;
    m_edit->setDate(date);
    m_fromCode = false;
    showChecked(true);
}

void NullableDatePicker::setCheckBox(bool on) {
    m_hasCheckBox = on;
    m_check->setVisible(on);
    if (!on)
        showChecked(true);
}

// This sets the enabled state itself as well, because setChecked to the state the box already has
// raises no toggled, so the handler would not run.
void NullableDatePicker::showChecked(bool checked) {
    m_fromCode = true;
    m_check->setChecked(checked);
    m_edit->setEnabled(checked);
    m_fromCode = false;
}

void NullableDatePicker::ShowShortDates() {
    // The short-date picture the locale information gives (LOCALE_SSHORTDATE).
    QString picture = CurrentLocale().shortDatePicture;
    if (picture.isEmpty())
        return;
    if (!picture.contains(QLatin1String("yyyy")))
        picture.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // The edit's signals are blocked while its format changes, so any dateChanged raised then
    // never reaches the handler.
    const QSignalBlocker quiet(m_edit);
    m_edit->setDisplayFormat(picture);
}
