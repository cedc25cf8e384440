#pragma once

#include <QComboBox>
#include <QtGlobal>

// A drop-down list (no typing) with the old list API. A combo filled from
// code has no entry chosen (ListIndex -1) until code or the user chooses one.
// Click is raised whenever an entry is chosen: by the user, or by code through
// setListIndex (even when it chooses the entry already chosen). Choosing
// nothing (setListIndex(-1)) and Clear raise nothing. Use setListIndex, not
// QComboBox::setCurrentIndex, when the change handler must run.
class VbComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit VbComboBox(QWidget* parent = nullptr);

    void AddItem(const QString& text);
    int NewIndex() const { return m_newIndex; } // index of the last entry added, -1 after Clear
    // Out-of-range indexes throw std::out_of_range.
    qint64 ItemData(int index) const;
    void setItemData(int index, qint64 value);
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index); // -1 .. ListCount()-1
    int ListCount() const { return count(); }
    QString List(int index) const; // empty text outside the list
    QString Text() const { return currentText(); }
    void Clear();

signals:
    void Click();

private:
    void checkIndex(int index) const;
    int m_newIndex = -1;
};
