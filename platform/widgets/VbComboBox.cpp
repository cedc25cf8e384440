#include "platform/widgets/VbComboBox.h"

#include <QSignalBlocker>
#include <stdexcept>
#include <string>

VbComboBox::VbComboBox(QWidget* parent)
    : QComboBox(parent) {
    setEditable(false);
    // activated is the user's choice (mouse, keys or wheel), even of the
    // entry already chosen; code goes through setListIndex.
    connect(this, &QComboBox::activated, this, [this](int) { emit Click(); });
}

void VbComboBox::checkIndex(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("Invalid list index " + std::to_string(index));
}

void VbComboBox::AddItem(const QString& text) {
    // QComboBox chooses the first entry added to an empty list by itself.
    const int chosen = currentIndex();
    {
        const QSignalBlocker quiet(this);
        addItem(text, QVariant::fromValue<qint64>(0));
        if (currentIndex() != chosen)
            setCurrentIndex(chosen);
    }
    m_newIndex = count() - 1;
}

qint64 VbComboBox::ItemData(int index) const {
    checkIndex(index);
    return itemData(index).toLongLong();
}

void VbComboBox::setItemData(int index, qint64 value) {
    checkIndex(index);
    QComboBox::setItemData(index, QVariant::fromValue<qint64>(value));
}

void VbComboBox::setListIndex(int index) {
    if (index == -1) {
        setCurrentIndex(-1);
        return;
    }
    checkIndex(index);
    setCurrentIndex(index);
    emit Click();
}

QString VbComboBox::List(int index) const {
    if (index < 0 || index >= count())
        return QString();
    return itemText(index);
}

void VbComboBox::Clear() {
    const QSignalBlocker quiet(this);
    clear();
    m_newIndex = -1;
}
