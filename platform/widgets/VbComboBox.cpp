/*
 * A read-only drop-down with a list API that throws on bad indexes, plus a list model that can be
 * shared between boxes. The closed box draws the chosen text cut to fit its field, and nameWhole
 * puts the whole text in the tooltip whenever the drawn text differs from it; paint, tooltip,
 * resize, font or style change and text changes all call nameWhole. popupWidth caches the row of
 * the widest entry and watches the last measured model, so any row or data change forces a new
 * measurement. VbComboList holds its texts packed in one UTF-8 buffer (m_ends not empty) until a
 * single row is edited, inserted or removed; unpack then turns them into one string per row.
 */
#include "platform/widgets/VbComboBox.h"

#include "platform/widgets/CutText.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <stdexcept>
#include <string>

VbComboBox::VbComboBox(QWidget* parent)
    : QComboBox(parent) {
    setEditable(false);
    // activated is the user's choice (mouse, keys or wheel), even of the
    // entry already chosen; code goes through setListIndex.
    connect(this, &QComboBox::activated, this, [this](int) { emit Click(); });
    // Keeps the tooltip in step with the chosen entry whenever signals are not blocked.
    connect(this, &QComboBox::currentTextChanged, this, [this] { nameWhole(); });
}

void VbComboBox::initStyleOption(QStyleOptionComboBox* option) const {
    QComboBox::initStyleOption(option);
    // Editable boxes and empty texts are drawn as QComboBox leaves them; only a read-only box's
    // text is cut.
    if (option->editable || option->currentText.isEmpty())
        return;
    // Drawn in the edit field less a pixel either side, after its icon.
    int room = style()
                   ->subControlRect(QStyle::CC_ComboBox, option, QStyle::SC_ComboBoxEditField, this)
                   .width() -
               2;
    // Example: a field 120 px wide leaves room 118; a 16 px icon takes 20 more, leaving 98.
    if (!option->currentIcon.isNull())
        room -= option->iconSize.width() + 4;
    option->currentText = CutToFit(fontMetrics(), option->currentText, room);
}

QString VbComboBox::ShownText() const {
    // Builds the same style option the painting uses, so the result is exactly the text drawn.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return option.currentText;
}

void VbComboBox::nameWhole() {
    const QString whole = currentText();
    // The tooltip is replaced only for a read-only box whose drawn text is cut.
    m_tip.Update(this, !isEditable() && ShownText() != whole, whole);
}

// The chosen entry can change with signals blocked (Clear, a list refilled
// quietly): what is drawn or hovered over is named again first.
void VbComboBox::paintEvent(QPaintEvent* event) {
    nameWhole();
    QComboBox::paintEvent(event);
}

bool VbComboBox::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip)
        nameWhole();
    return QComboBox::event(event);
}

void VbComboBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    nameWhole();
}

void VbComboBox::changeEvent(QEvent* event) {
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Widths in pixels depend on the font and style, so the widest row must be found again.
        m_widestEntry = -1;
        nameWhole();
    }
}

int EntryWidth(const QAbstractItemView& list, const QModelIndex& entry) {
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.font = list.font();
    option.fontMetrics = list.fontMetrics();
    const QString text = entry.data(Qt::DisplayRole).toString();
    // The text's own size is given as the item's rect, so the delegate's width is the text plus
    // its padding and decoration.
    option.rect =
        QRect(0, 0, option.fontMetrics.horizontalAdvance(text), option.fontMetrics.height());
    return list.itemDelegate()->sizeHint(option, entry).width();
}

int VbComboBox::popupWidth() {
    QAbstractItemModel* entries = model();
    // A new model (after setModel or FillComboBox) drops the watches on the old one, so only
    // changes to the shown entries clear the cached row.
    if (entries != m_measured) {
        for (const QMetaObject::Connection& watch : m_measuredWatch)
            disconnect(watch);
        m_measuredWatch.clear();
        m_measured = entries;
        m_widestEntry = -1;
        const auto changed = [this] { m_widestEntry = -1; };
        m_measuredWatch = {
            connect(entries, &QAbstractItemModel::dataChanged, this, changed),
            connect(entries, &QAbstractItemModel::rowsInserted, this, changed),
            connect(entries, &QAbstractItemModel::rowsRemoved, this, changed),
            connect(entries, &QAbstractItemModel::rowsMoved, this, changed),
            connect(entries, &QAbstractItemModel::modelReset, this, changed),
            connect(entries, &QAbstractItemModel::layoutChanged, this, changed),
        };
    }
    QAbstractItemView* list = view();
    const int rows = count();
    if (rows == 0)
        return 0;
    // A cached row past the end of the list is measured again too.
    if (m_widestEntry < 0 || m_widestEntry >= rows) {
        const QFontMetrics metrics = list->fontMetrics();
        int widest = -1;
        m_widestEntry = 0;
        // Text advance alone picks the row; on a tie the first wins. Example: widths 40, 70, 70
        // give row 1.
        for (int row = 0; row < rows; ++row) {
            const int width = metrics.horizontalAdvance(itemText(row));
            if (width > widest) {
                widest = width;
                m_widestEntry = row;
            }
        }
    }
    // The room the list's items take around that entry's text (the text's
    // size given as the contents, as a menu gives it), the list's frame and a
    // scroll bar when not every entry is in view.
    const QModelIndex widest = entries->index(m_widestEntry, modelColumn(), rootModelIndex());
    // Example: an entry 150 px wide with a 1 px frame gives 152; 12 rows with maxVisibleItems 10
    // add the scroll bar's width.
    const int width =
        EntryWidth(*list, widest) + 2 * list->frameWidth() +
        (rows > maxVisibleItems() ? list->verticalScrollBar()->sizeHint().width() : 0);
    return width;
}

void VbComboBox::showPopup() {
    view()->setMinimumWidth(popupWidth());
    QComboBox::showPopup();
}

void VbComboBox::checkIndex(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("Invalid list index " + std::to_string(index));
}

void VbComboBox::AddItem(const QString& text) {
    // QComboBox chooses the first entry added to an empty list by itself.
    const int chosen = currentIndex();
    {
        // Blocked, so adding raises no change signal; an empty list's automatic choice is undone,
        // leaving -1.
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
    // -1 chooses nothing without Click; any other index is checked first, so a bad one throws
    // before anything changes.
    if (index == -1) {
        setCurrentIndex(-1);
        return;
    }
    checkIndex(index);
    setCurrentIndex(index);
    emit Click();
}

QString VbComboBox::List(int index) const {
    // Unlike ItemData, an index out of range gives empty text instead of throwing.
    if (index < 0 || index >= count())
        return QString();
    return itemText(index);
}

void VbComboBox::Clear() {
    {
        const QSignalBlocker quiet(this);
        // clear raises nothing here, so the tooltip is named again by hand below.
        clear();
    }
    m_newIndex = -1;
    nameWhole();
}

VbComboList::VbComboList(QObject* parent)
    : QAbstractListModel(parent) {}

void VbComboList::Fill(Entries entries) {
    // Every entry gets an id: missing ids become 0 and extra ones are dropped, since rowCount
    // follows m_ids.
    entries.ids.resize(entries.ends.size());
    beginResetModel();
    m_packed = std::move(entries.texts);
    m_ends = std::move(entries.ends);
    m_ids = std::move(entries.ids);
    // m_texts is emptied so that m_ends alone marks packed mode.
    m_texts = {};
    endResetModel();
}

QString VbComboList::textAt(qsizetype row) const {
    if (m_ends.isEmpty())
        return m_texts[row];
    // Example: with ends {3, 8}, row 1 is the 5 bytes from offset 3.
    const qsizetype start = row == 0 ? 0 : m_ends[row - 1];
    return QString::fromUtf8(m_packed.constData() + start, m_ends[row] - start);
}

void VbComboList::unpack() {
    if (m_ends.isEmpty())
        return;
    QStringList texts;
    texts.reserve(m_ends.size());
    for (qsizetype row = 0; row < m_ends.size(); ++row)
        texts.append(textAt(row));
    m_texts = std::move(texts);
    m_packed = {};
    // An empty m_ends now marks string mode for textAt and later calls.
    m_ends = {};
}

int VbComboList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_ids.size());
}

QVariant VbComboList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_ids.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return textAt(index.row());
    case Qt::UserRole:
        return QVariant::fromValue<qint64>(m_ids[index.row()]);
    default:
        return {};
    }
}

bool VbComboList::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= m_ids.size())
        return false;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // In packed mode m_texts is empty, so unpacking must come before the row is written.
        unpack();
        m_texts[index.row()] = value.toString();
        break;
    case Qt::UserRole:
        m_ids[index.row()] = value.toLongLong();
        break;
    default:
        return false;
    }
    emit dataChanged(index, index, {role});
    return true;
}

bool VbComboList::insertRows(int row, int count, const QModelIndex& parent) {
    // row may equal the size, which appends; the new rows have empty text and id 0.
    if (parent.isValid() || row < 0 || row > m_ids.size() || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    unpack();
    m_texts.insert(row, count, QString());
    m_ids.insert(row, count, 0);
    endInsertRows();
    return true;
}

bool VbComboList::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count < 0 || row + count > m_ids.size())
        return false;
    // Removing no rows is accepted and changes nothing.
    if (count == 0)
        return true;
    beginRemoveRows(parent, row, row + count - 1);
    // Removing every row skips unpack, so nothing is built only to be thrown away.
    if (count == m_ids.size()) {
        // Every entry goes: nothing to unpack.
        m_packed = {};
        m_ends = {};
        m_texts = {};
        m_ids = {};
    } else {
        unpack();
        m_texts.remove(row, count);
        m_ids.remove(row, count);
    }
    endRemoveRows();
    return true;
}

void FillComboBox(VbComboBox& box, VbComboList::Entries entries) {
    // Read before Clear, which empties the list.
    const int chosen = box.ListIndex();
    auto* list = qobject_cast<VbComboList*>(box.model());
    // Held to the end, so Clear, the reset in Fill and the new choice raise nothing, Click
    // included.
    const QSignalBlocker quiet(&box);
    box.Clear();
    if (list == nullptr) {
        list = new VbComboList(&box);
        // The box's own list it had before goes with it.
        box.setModel(list);
    }
    list->Fill(std::move(entries));
    // Example: entry 5 chosen with 3 entries left gives -1; an earlier -1 stays -1.
    box.setCurrentIndex(chosen < box.count() ? chosen : -1);
}
