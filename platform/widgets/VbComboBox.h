#pragma once

#include "platform/widgets/CutText.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QStringList>
#include <QtGlobal>

// A drop-down list (no typing) with the old list API. A combo filled from
// code has no entry chosen (ListIndex -1) until code or the user chooses one.
// Click is raised whenever an entry is chosen: by the user, or by code through
// setListIndex (even when it chooses the entry already chosen). Choosing
// nothing (setListIndex(-1)) and Clear raise nothing. Use setListIndex, not
// QComboBox::setCurrentIndex, when the change handler must run.
// The closed box shows the chosen entry whole, or cut at its end with "..."
// where the box is too narrow for it, and then names it whole in its
// tooltip; its opened list is wide enough for its longest entry.
class QAbstractItemView;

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

    // The chosen entry's text as the closed box draws it.
    QString ShownText() const;
    void showPopup() override;

signals:
    void Click();

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void checkIndex(int index) const;
    // The tooltip names the chosen entry whole while the box shows it cut,
    // and is the one code gave it otherwise.
    void nameWhole();
    // The width the opened list needs for its longest entry; measured again
    // only after its entries changed.
    int popupWidth();

    int m_newIndex = -1;
    CutTextName m_tip{&QWidget::toolTip, &QWidget::setToolTip};
    QPointer<QAbstractItemModel> m_measured; // the entries popupWidth measured
    QList<QMetaObject::Connection> m_measuredWatch;
    int m_widestEntry = -1; // row of the longest entry, -1 to be measured
};

// The width a list's items take to show `entry` whole.
int EntryWidth(const QAbstractItemView& list, const QModelIndex& entry);

// The entries of drop-downs that list the same thing (text and ItemData), as
// one model: set it on each box with setModel and Fill it in one step; each
// box keeps its own choice. AddItem, setItemData and Clear on a box work on
// the shared entries.
class VbComboList : public QAbstractListModel {
    Q_OBJECT
public:
    // The entries of one Fill, built up one by one: append an entry's text in
    // UTF-8 to `texts`, then call EndEntry with its ItemData. The texts stay
    // packed end to end in the list, so a long list costs no string per entry
    // until an entry is shown or changed.
    struct Entries {
        QByteArray texts;
        QList<qsizetype> ends; // where each entry's text ends in `texts`
        QList<qint64> ids;
        void EndEntry(qint64 id) {
            ends.append(texts.size());
            ids.append(id);
        }
    };

    explicit VbComboList(QObject* parent = nullptr);

    // Replaces every entry. QComboBox has each box showing the list choose
    // its first entry then.
    void Fill(Entries entries);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

private:
    QString textAt(qsizetype row) const;
    // Makes one string per entry, before an entry's text changes or entries
    // come or go one by one.
    void unpack();

    // The texts as filled (m_ends not empty), or one string per entry.
    QByteArray m_packed;
    QList<qsizetype> m_ends;
    QStringList m_texts;
    QList<qint64> m_ids;
};

// Replaces every entry of `box` with `entries` in one step: no insert and no
// signal per entry. A box not yet showing a VbComboList is given one of its
// own; one sharing its list with other boxes changes theirs too. The entry
// chosen stays chosen by its index while the box still has it, else none is;
// nothing is raised. NewIndex() is -1 afterwards, as after Clear.
void FillComboBox(VbComboBox& box, VbComboList::Entries entries);
