#pragma once

#include "platform/core/Variant.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;

// A date picker whose value may be empty: the check box in front of the date
// stands for "has a date"; unchecked, Value() is Null. With the check box
// switched off (setCheckBox(false)) the picker always holds a date.
// Change() is raised by the user's edits only, never by setValue.
class NullableDatePicker : public QWidget {
    Q_OBJECT
public:
    explicit NullableDatePicker(QWidget* parent = nullptr);

    Variant Value() const; // a Date (midnight) or Null
    // A Date (its time is dropped), text that reads as a date, or Null
    // (std::invalid_argument without a check box); other values throw
    // TypeMismatch.
    void setValue(const Variant& value);

    bool CheckBox() const { return m_hasCheckBox; }
    void setCheckBox(bool on);

    // Shows dates in the user's short-date picture (four-digit years). Only
    // the display changes, so no Change() is raised.
    void ShowShortDates();

    QCheckBox* checkBoxWidget() const { return m_check; }
    QDateEdit* dateEdit() const { return m_edit; }

signals:
    void Change();

private:
    void showChecked(bool checked);

    QCheckBox* m_check;
    QDateEdit* m_edit;
    bool m_hasCheckBox = true;
    bool m_fromCode = false;
};
