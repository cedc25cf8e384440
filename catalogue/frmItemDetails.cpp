/*
 * Item Details editor. buildForm lays out the form in its design state, and Form_Load asks the
 * ItemEditor in m_editor for an ItemView, then applies it in fixed steps. It adds one price row
 * per list, moves the lower block under the last row, fills the pickers and builds the
 * custom-field column. It then loads new or stored values and sets the tab order. Picking a
 * category or a warehouse refills the dependent picker. OK collects an ItemEntry, confirms
 * clashes, shows the fallbacks and saves through the editor; Cancel and the close box write
 * nothing.
 */
#include "frmItemDetails.h"

#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/TypingLimit.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/modMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVariant>

namespace {

// Dynamic property name. It holds a list id on each price box and a field id on each custom
// control; typedEntry reads it back from the custom controls through Tag.
const char* const kTag = "Tag";

// Doubled to 11040 when the item has custom fields.
constexpr int kWidth = 5520; // outer width without custom fields
constexpr int kDescriptionLimit = 255;

// The item data of the chosen entry; the "none" row 1 when nothing is chosen,
// which happens only when the item names a row that no longer exists.
qint64 ChosenId(const VbComboBox& combo) {
    // ListIndex is -1 when no entry is chosen.
    const int index = combo.ListIndex();
    return index < 0 ? 1 : combo.ItemData(index);
}

// Each row's id is stored as item data, so picks are read and restored by id, never by position.
void AddPickRows(VbComboBox& combo, const QList<PickRow>& rows) {
    for (const PickRow& row : rows) {
        combo.AddItem(row.name);
        combo.setItemData(combo.NewIndex(), row.id);
    }
}

} // namespace

// m_editor is built from itemId before the form; Form_Load depends on it.
frmItemDetails::frmItemDetails(qint64 itemId, QWidget* parent)
    : VbDialog(parent)
    , m_editor(itemId) {
    setObjectName(QStringLiteral("frmItemDetails"));
    setWindowTitle(QStringLiteral("Item Details"));
    setFont(DesignFont());
    buildForm();
    Form_Load();
}

QString frmItemDetails::Tag(const QWidget* control) {
    return control->property(kTag).toString();
}

// Field 1, the long description, is a QPlainTextEdit and every other field is a QLineEdit; the
// static_cast relies on that.
QString frmItemDetails::FieldText(int index) const {
    QWidget* box = txtFields(index);
    if (auto* multi = qobject_cast<QPlainTextEdit*>(box))
        return multi->toPlainText();
    return static_cast<QLineEdit*>(box)->text();
}

void frmItemDetails::SetFieldText(int index, const QString& text) {
    QWidget* box = txtFields(index);
    if (auto* multi = qobject_cast<QPlainTextEdit*>(box))
        multi->setPlainText(text);
    else
        static_cast<QLineEdit*>(box)->setText(text);
}

// Sizes here are outer window sizes. They are kept in m_outerWidth and m_outerHeight, and the
// client area is set smaller by the non-client margins.
void frmItemDetails::setOuterSize(int width, int height) {
    m_outerWidth = width;
    m_outerHeight = height;
    SetWidth(this, width - kNonClientWidth);
    SetHeight(this, height - kNonClientHeight);
}

// The form in its design state: element 0 of each indexed set, templates
// hidden, every box empty and every picker without entries.
void frmItemDetails::buildForm() {
    // 5520 by 7255 is the outer size before the price rows and the custom fields resize the
    // window.
    setOuterSize(kWidth, 7255);

    QLabel* instructions =
        NewLabel(this, QStringLiteral("Label1"),
                 QStringLiteral("Instructions - enter the item's details. Only the name is "
                                "required, however entering other details allows you to use "
                                "more program features. Press F1 for help."),
                 120, 30, 5235, 615);
    instructions->setWordWrap(true);
    instructions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The instructions are element 2 of Label1 and its only member.
    SetArrayIndex(instructions, 2);
    Label1.Add(2, instructions);

    // Makes an lblLabels element 255 twips high and registers it under `index`.
    const auto label = [this](int index, const QString& caption, QWidget* parent, int left, int top,
                              int width) {
        QLabel* l = NewLabel(parent, QStringLiteral("lblLabels"), caption, left, top, width, 255);
        SetArrayIndex(l, index);
        lblLabels.Add(index, l);
        return l;
    };
    // Makes a txtFields element. `limit` caps how many characters can be typed.
    const auto textBox = [this](int index, QWidget* parent, int left, int top, int width,
                                int limit) {
        QLineEdit* box = NewTextBox(parent, QStringLiteral("txtFields"), left, top, width, 285);
        SetTypingLimit(box, limit);
        SetArrayIndex(box, index);
        txtFields.Add(index, box);
        return box;
    };

    // Top block: each label before its box, so the box lies over the label's
    // overlong design width; the label names its box once that is made (the
    // label in `label(...)->setBuddy(box(...))` is made first).
    label(14, QStringLiteral("Item Number:"), this, 270, 750, 1815)
        ->setBuddy(textBox(3, this, 1620, 750, 1515, 255));
    label(5, QStringLiteral("Name:"), this, 270, 1095, 1815)
        ->setBuddy(textBox(5, this, 1620, 1095, 3015, 255));
    // The long description is a multi-line editor, so it is built by hand instead of with textBox.
    // Tab leaves it rather than inserting a tab.
    QLabel* descriptionLabel = label(1, QStringLiteral("Long Description:"), this, 270, 1425, 1815);
    auto* description = new QPlainTextEdit(this);
    description->setObjectName(QStringLiteral("txtFields"));
    Move(description, 1620, 1425, 3375, 555);
    description->setTabChangesFocus(true);
    description->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    SetArrayIndex(description, 1);
    txtFields.Add(1, description);
    // Up to 255 characters, like the name and number boxes.
    SetTypingLimit(description, kDescriptionLimit);
    descriptionLabel->setBuddy(description);
    // The barcode takes at most 50 characters.
    label(0, QStringLiteral("Barcode:"), this, 270, 2040, 1815)
        ->setBuddy(textBox(0, this, 1620, 2010, 2775, 50));

    QLabel* priceLabel = NewLabel(this, QStringLiteral("lblPriceList"),
                                  QStringLiteral("Sale Price:"), 270, 2385, 1815, 255);
    SetArrayIndex(priceLabel, 0);
    lblPriceList.Add(0, priceLabel);
    QLineEdit* priceBox = NewTextBox(this, QStringLiteral("txtPriceList"), 1620, 2355, 975, 285);
    // The first price box; later price boxes copy its 10-character limit.
    SetTypingLimit(priceBox, 10);
    SetArrayIndex(priceBox, 0);
    txtPriceList.Add(0, priceBox);
    priceLabel->setBuddy(priceBox);

    // Lower block.
    picBot = NewBox(this, QStringLiteral("picBot"), 270, 2670, 4995, 4155);
    // Pickers stand at 1350 within picBot, which is moved as a whole by placeLowerBlock.
    const auto picker = [this](const QString& name, int top, int width) {
        return NewComboBox(picBot, name, 1350, top, width, 315);
    };
    label(10, QStringLiteral("Tax Rate:"), picBot, 0, 75, 1815)
        ->setBuddy(cboTaxRate = picker(QStringLiteral("cboTaxRate"), 0, 2055));
    label(9, QStringLiteral("Category:"), picBot, 0, 450, 735)
        ->setBuddy(cboCategory = picker(QStringLiteral("cboCategory"), 360, 2325));
    label(2, QStringLiteral("Sub Category:"), picBot, 0, 810, 1155)
        ->setBuddy(cboSubCategory = picker(QStringLiteral("cboSubCategory"), 720, 2355));
    label(11, QStringLiteral("Vendor:"), picBot, 0, 1155, 1815)
        ->setBuddy(cboVendor = picker(QStringLiteral("cboVendor"), 1080, 3105));
    label(4, QStringLiteral("Min Stock Level:"), picBot, 0, 1515, 1815)
        ->setBuddy(textBox(4, picBot, 1350, 1455, 675, 10));
    label(6, QStringLiteral("No In Stock:"), picBot, 0, 1860, 1815)
        ->setBuddy(textBox(6, picBot, 1350, 1800, 675, 10));
    label(7, QStringLiteral("Reorder Level:"), picBot, 0, 2205, 1815)
        ->setBuddy(textBox(7, picBot, 1350, 2160, 675, 10));
    // Label indices do not follow box indices. Here label 13 names box 2, and typedEntry reads box
    // 2 as warranty returns.
    label(13, QStringLiteral("Warranty Returns:"), picBot, 0, 2580, 1815)
        ->setBuddy(textBox(2, picBot, 1350, 2520, 675, 10));
    label(12, QStringLiteral("Warehouse:"), picBot, 0, 2970, 1815)
        ->setBuddy(cboWarehouse = picker(QStringLiteral("cboWarehouse"), 2880, 2925));
    label(3, QStringLiteral("Storage Location:"), picBot, 0, 3330, 1815)
        ->setBuddy(cboStorage = picker(QStringLiteral("cboStorage"), 3240, 3285));

    // Button bar.
    picBotButts = NewBox(this, QStringLiteral("picBotButts"), 1560, 6300, 3705, 585);
    cmdOk =
        NewButton(picBotButts, QStringLiteral("cmdOk"), QStringLiteral("OK"), 1080, 60, 1095, 375);
    cmdCancel = NewButton(picBotButts, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 2340,
                          60, 1095, 375);
    // Enter presses OK and Escape presses Cancel.
    SetDefaultButton(cmdOk);
    SetCancelButton(cmdCancel);

    // Custom-field column: hidden until there are fields to show.
    picCustom = new QScrollArea(this);
    picCustom->setObjectName(QStringLiteral("picCustom"));
    picCustom->setFrameShape(QFrame::NoFrame);
    picCustom->setFocusPolicy(Qt::NoFocus);
    picCustom->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    picCustom->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The rows widget keeps the height placeCustomColumn gives it, so rows taller than the column
    // scroll.
    picCustom->setWidgetResizable(false);
    picCustomRows = new QWidget;
    picCustomRows->setObjectName(QStringLiteral("picCustomRows"));
    picCustom->setWidget(picCustomRows);
    // Zero-sized and hidden until buildCustomFields finds fields.
    Move(picCustom, kCustomLeft, kCustomTop, 0, 0);
    picCustom->hide();

    // Each template's form position has the column origin subtracted, so it lands at the same
    // place inside the rows widget.
    QLabel* customLabel =
        NewLabel(picCustomRows, QStringLiteral("lblCustom"), QStringLiteral("Custom Field:"),
                 5310 - kCustomLeft, 750 - kCustomTop, 1815, 255);
    SetArrayIndex(customLabel, 0);
    lblCustom.Add(0, customLabel);
    QLineEdit* customText = NewTextBox(picCustomRows, QStringLiteral("txtCustom"),
                                       7170 - kCustomLeft, 750 - kCustomTop, 3015, 285);
    SetTypingLimit(customText, 255);
    SetArrayIndex(customText, 0);
    txtCustom.Add(0, customText);
    VbComboBox* customList = NewComboBox(picCustomRows, QStringLiteral("cboCustom"),
                                         7170 - kCustomLeft, 750 - kCustomTop, 3045, 315);
    SetArrayIndex(customList, 0);
    cboCustom.Add(0, customList);
    QCheckBox* customCheck =
        NewCheckBox(picCustomRows, QStringLiteral("chkCustom"), QStringLiteral("Custom CheckBox"),
                    7200 - kCustomLeft, 780 - kCustomTop, 3075, 255);
    SetArrayIndex(customCheck, 0);
    chkCustom.Add(0, customCheck);
    // All four templates start hidden; buildCustomFields shows only the ones it uses.
    for (QWidget* templ : {static_cast<QWidget*>(customLabel), static_cast<QWidget*>(customText),
                           static_cast<QWidget*>(customList), static_cast<QWidget*>(customCheck)})
        templ->hide();
    Move(picCustomRows, 0, 0, 10335 - kCustomLeft, 1095 - kCustomTop);

    // Category and warehouse clicks refill the sub-category and storage pickers.
    ConnectHandler(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    ConnectHandler(cboCategory, &VbComboBox::Click, this, [this] { cboCategory_Click(); });
    ConnectHandler(cboWarehouse, &VbComboBox::Click, this, [this] { cboWarehouse_Click(); });
}

void frmItemDetails::Form_Load() {
    const ItemView view = m_editor.Load();
    loadPriceRows(view.choices.priceBoxes);
    // Must follow loadPriceRows, because the lower block is placed under the last price label.
    placeLowerBlock();
    fillPickers(view.choices);
    // Custom controls must exist before the existing-item load, which fills them by index.
    buildCustomFields(view.choices.customFields);
    if (m_editor.IsNew())
        loadNewItem(view.entry);
    else
        loadExistingItem(view);
    // Runs after every control, price rows and custom fields included, has been made.
    applyTabOrder();
    txtFields(3)->setFocus();
}

// Step 1: one label and box per price list, in name order.
void frmItemDetails::loadPriceRows(const QList<PriceBox>& boxes) {
    for (int j = 0; j < boxes.size(); ++j) {
        // The label names its box; an "&" in the name is shown, not taken as a key.
        const QString caption = QString(boxes[j].name).replace(u'&', QStringLiteral("&&")) + u':';
        QLineEdit* box = nullptr;
        // The first list reuses the design row. Each later row is cloned from the row before, with
        // the label 80 and the box 60 twips below it.
        if (j == 0) {
            lblPriceList(0)->setText(caption);
            box = txtPriceList(0);
        } else {
            QLabel* before = lblPriceList(j - 1);
            QLineEdit* boxBefore = txtPriceList(j - 1);
            QLabel* l = NewLabel(this, QStringLiteral("lblPriceList"), caption, Left(before),
                                 Top(before) + Height(before) + 80, Width(before), Height(before));
            SetArrayIndex(l, j);
            lblPriceList.Add(j, l);
            box = NewTextBox(this, QStringLiteral("txtPriceList"), Left(boxBefore),
                             Top(boxBefore) + Height(boxBefore) + 60, Width(boxBefore),
                             Height(boxBefore));
            SetTypingLimit(box, TypingLimit(boxBefore));
            SetArrayIndex(box, j);
            txtPriceList.Add(j, box);
            l->setBuddy(box);
            l->show();
            box->show();
        }
        // A box whose list has no id gets no Tag.
        if (boxes[j].listId)
            box->setProperty(kTag, QString::number(*boxes[j].listId));
    }
}

// Step 2: the lower block under the last price row, the window around it.
void frmItemDetails::placeLowerBlock() {
    // With three price lists UBound is 2, so the block goes under the third label.
    QLabel* last = lblPriceList(lblPriceList.UBound());
    SetTop(picBot, Top(last) + Height(last) + 60);
    // The window grows to reach 400 twips past the lower block's bottom.
    setOuterSize(kWidth, Top(picBot) + Height(picBot) + 400);
    // The button bar sits 400 twips above the outer bottom edge.
    SetTop(picBotButts, m_outerHeight - Height(picBotButts) - 400);
}

// Step 3: the four pickers filled; none has a choice yet.
void frmItemDetails::fillPickers(const ItemChoices& choices) {
    const auto fill = [](VbComboBox& combo, const QString& sentinel, const QList<PickRow>& rows) {
        combo.Clear();
        // An empty sentinel adds no extra row. Only the warehouse picker gets none, so it starts
        // with real warehouses.
        if (!sentinel.isEmpty()) {
            combo.AddItem(sentinel);
            combo.setItemData(combo.NewIndex(), 1);
        }
        AddPickRows(combo, rows);
    };
    const QString na = QStringLiteral("N/A");
    fill(*cboCategory, na, choices.categories);
    fill(*cboVendor, na, choices.vendors);
    fill(*cboWarehouse, QString(), choices.warehouses);
    fill(*cboTaxRate, na, choices.taxRates);
}

// Step 4: one label and one control per custom field, by ascending pos.
void frmItemDetails::buildCustomFields(const QList<CustomField>& fields) {
    // Without fields the form stays 5520 wide and the column stays hidden.
    if (fields.isEmpty())
        return;

    setOuterSize(kWidth * 2, m_outerHeight);
    // The instructions span the widened form, with the margin they have on the left.
    QLabel* instructions = Label1(2);
    // The instructions keep equal margins. A left of 120 takes 240 off the client width.
    SetWidth(instructions, m_outerWidth - kNonClientWidth - 2 * Left(instructions));
    // With width 11040 and a bar 3705 wide, the bar's left becomes 7335.
    SetLeft(picBotButts, m_outerWidth - Width(picBotButts));

    // The column's controls stand at the form's positions less the column's
    // origin, so the steps below measure from their neighbours directly.
    int checks = 0;
    int lists = 0;
    int texts = 0;
    int row = 0;
    m_customBottom = 0;
    for (const CustomField& field : fields) {
        QLabel* label = nullptr;
        if (row == 0) {
            label = lblCustom(0);
        } else {
            QLabel* before = lblCustom(row - 1);
            // Each later label sits 80 twips below the previous label and takes its size.
            label = NewLabel(picCustomRows, QStringLiteral("lblCustom"), QString(), Left(before),
                             Top(before) + Height(before) + 80, Width(before), Height(before));
            SetArrayIndex(label, row);
            lblCustom.Add(row, label);
        }
        // The label names its row's control; an "&" in the name is shown, not taken as a key.
        label->setText(QString(field.name).replace(u'&', QStringLiteral("&&")) + u':');
        label->show();

        // For rows after the first the control stands 20 twips above its label.
        const bool designTop = row == 0;
        const int rowTop =
            designTop ? 0 : Top(lblCustom(row - 1)) + Height(lblCustom(row - 1)) + 60;
        QWidget* control = nullptr;
        switch (field.kind) {
        case CustomFieldKind::CheckBox: {
            QCheckBox* box = nullptr;
            // The first checkbox is the template itself; later ones copy its geometry and are then
            // moved to rowTop.
            if (checks == 0) {
                box = chkCustom(0);
            } else {
                QCheckBox* templ = chkCustom(0);
                box = NewCheckBox(picCustomRows, QStringLiteral("chkCustom"), templ->text(),
                                  Left(templ), Top(templ), Width(templ), Height(templ));
                SetArrayIndex(box, checks);
                chkCustom.Add(checks, box);
            }
            // The caption is cleared because the row's label carries the field name.
            box->setText(QString());
            control = box;
            ++checks;
            break;
        }
        case CustomFieldKind::ComboBox: {
            VbComboBox* list = nullptr;
            if (lists == 0) {
                list = cboCustom(0);
            } else {
                VbComboBox* templ = cboCustom(0);
                list = NewComboBox(picCustomRows, QStringLiteral("cboCustom"), Left(templ),
                                   Top(templ), Width(templ), Height(templ));
                SetArrayIndex(list, lists);
                cboCustom.Add(lists, list);
            }
            // Options keep their order, and the first one is chosen when there is any.
            for (const QString& option : field.options)
                list->AddItem(option);
            if (list->ListCount() > 0)
                list->setListIndex(0);
            control = list;
            ++lists;
            break;
        }
        case CustomFieldKind::TextBox: {
            QLineEdit* box = nullptr;
            if (texts == 0) {
                box = txtCustom(0);
            } else {
                QLineEdit* templ = txtCustom(0);
                box = NewTextBox(picCustomRows, QStringLiteral("txtCustom"), Left(templ),
                                 Top(templ), Width(templ), Height(templ));
                // The limit is copied from the template, 255.
                SetTypingLimit(box, TypingLimit(templ));
                SetArrayIndex(box, texts);
                txtCustom.Add(texts, box);
            }
            control = box;
            ++texts;
            break;
        }
        }
        label->setBuddy(control);
        if (!designTop)
            SetTop(control, rowTop);
        // The field id is stored so typedEntry can key the value.
        control->setProperty(kTag, QString::number(field.id));
        control->show();
        // Controls are kept in field order; loadExistingItem pairs index i with fields[i].
        m_customControls.append(control);

        // Adds kCustomTop back so the bottom is in form coordinates; placeCustomColumn subtracts
        // it again.
        m_customBottom = std::max({m_customBottom, Top(label) + Height(label) + kCustomTop,
                                   Top(control) + Height(control) + kCustomTop});
        ++row;
    }
    placeCustomColumn();
}

// The scrolled column runs from the custom rows' top down to the button bar;
// its content is as tall as the rows, so a long list scrolls.
void frmItemDetails::placeCustomColumn() {
    const int clientWidth = m_outerWidth - kNonClientWidth;
    // std::max keeps both sizes from going negative on a small window.
    Move(picCustom, kCustomLeft, kCustomTop, std::max(0, clientWidth - kCustomLeft),
         std::max(0, Top(picBotButts) - kCustomTop));
    // The content is the rows' height plus 60 twips.
    Move(picCustomRows, 0, 0, 10335 - kCustomLeft, m_customBottom + 60 - kCustomTop);
    picCustom->show();
}

// Step 5.
void frmItemDetails::loadNewItem(const ItemEntry& entry) {
    // Each picker starts on its first entry: "N/A" for three of them and the first warehouse for
    // the fourth.
    for (VbComboBox* combo : {cboCategory, cboVendor, cboTaxRate, cboWarehouse})
        if (combo->ListCount() > 0)
            combo->setListIndex(0);
    // A new item gets only its proposed number and prices; the other boxes stay empty.
    SetFieldText(3, entry.number);
    showPrices(entry.prices);
}

// Step 6.
void frmItemDetails::loadExistingItem(const ItemView& view) {
    const ItemEntry& entry = view.entry;
    // When the item is not found, every field stays blank, but prices and custom values are still
    // applied.
    if (view.found) {
        const ItemPicks& picks = view.picks;
        SetFieldText(3, entry.number);
        SetFieldText(0, entry.barcode);

        // The category first: choosing it refills the sub-categories.
        if (picks.subCategoryId) {
            if (picks.categoryId)
                SelectComboByItemData(*cboCategory, *picks.categoryId);
            SelectComboByItemData(*cboSubCategory, *picks.subCategoryId);
        }
        if (picks.vendorId)
            SelectComboByItemData(*cboVendor, *picks.vendorId);
        if (picks.taxRateId)
            SelectComboByItemData(*cboTaxRate, *picks.taxRateId);

        SetFieldText(6, entry.noInStock);
        SetFieldText(7, entry.reorderLevel);
        SetFieldText(4, entry.minStockLevel);
        SetFieldText(1, entry.description);
        SetFieldText(5, entry.name);
        SetFieldText(2, entry.warrantyReturns);

        // The warehouse first: choosing it refills the locations.
        SelectComboByItemData(*cboWarehouse, picks.warehouseId);
        if (picks.locationId)
            SelectComboByItemData(*cboStorage, *picks.locationId);
    }

    showPrices(entry.prices);

    // The custom controls stand in the fields' order.
    const QList<CustomField>& fields = view.choices.customFields;
    // Bounded by both sizes, in case the view and the controls differ in length.
    for (qsizetype i = 0; i < fields.size() && i < m_customControls.size(); ++i) {
        const auto stored = entry.customValues.constFind(fields[i].id);
        if (stored == entry.customValues.cend())
            continue;
        QWidget* control = m_customControls[i];
        if (auto* check = qobject_cast<QCheckBox*>(control))
            check->setChecked(*stored == QLatin1String("1"));
        else if (auto* list = qobject_cast<VbComboBox*>(control))
            SelectComboByText(*list, *stored);
        else if (auto* text = qobject_cast<QLineEdit*>(control))
            text->setText(*stored);
    }
}

void frmItemDetails::showPrices(const QStringList& prices) {
    // Only changed boxes are rewritten. Boxes beyond the price list's length keep their text.
    for (int i = txtPriceList.LBound(); i <= txtPriceList.UBound(); ++i)
        if (i < prices.size() && txtPriceList(i)->text() != prices[i])
            txtPriceList(i)->setText(prices[i]);
}

void frmItemDetails::applyTabOrder() {
    // Tab order starts at the number, name, description and barcode, then runs through the price
    // boxes in list order.
    QList<QWidget*> order = {txtFields(3), txtFields(5), txtFields(1), txtFields(0)};
    for (QLineEdit* box : txtPriceList)
        order << box;
    order << cboTaxRate << cboCategory << cboSubCategory << cboVendor << txtFields(4)
          << txtFields(6) << txtFields(7) << txtFields(2) << cboWarehouse << cboStorage;
    order << m_customControls;
    order << cmdCancel << cmdOk;
    // Chains each control to the next one in the list.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmItemDetails::cboCategory_Click() {
    cboSubCategory->Clear();
    // The sentinel "All Sub-Categories" gets id 1. The first real sub-category is chosen when
    // there is one; for example, two sub-categories give a count of 3 and index 1.
    cboSubCategory->AddItem(QStringLiteral("All Sub-Categories"));
    cboSubCategory->setItemData(cboSubCategory->NewIndex(), 1);
    const int chosen = cboCategory->ListIndex();
    if (chosen >= 0)
        AddPickRows(*cboSubCategory, ItemEditor::SubCategories(cboCategory->ItemData(chosen)));
    cboSubCategory->setListIndex(cboSubCategory->ListCount() > 1 ? 1 : 0);
}

void frmItemDetails::cboWarehouse_Click() {
    cboStorage->Clear();
    cboStorage->AddItem(QStringLiteral("N/A"));
    cboStorage->setItemData(cboStorage->NewIndex(), 1);
    const int chosen = cboWarehouse->ListIndex();
    if (chosen >= 0)
        AddPickRows(*cboStorage, ItemEditor::Locations(cboWarehouse->ItemData(chosen)));
    // Storage always resets to "N/A", whatever warehouse is chosen.
    cboStorage->setListIndex(0);
}

void frmItemDetails::cmdCancel_Click() {
    setResult(QDialog::Rejected);
    Unload();
}

bool frmItemDetails::QueryUnload() {
    // The close box does what Cancel does: nothing is written.
    cmdCancel_Click();
    return true;
}

void frmItemDetails::cmdOk_Click() {
    ItemEntry entry = typedEntry();
    // Declining a clash stops the save with nothing written.
    if (!confirmNoDuplicates(entry))
        return;

    // The fallbacks show in the boxes, so a refused save leaves them visible.
    ItemEditor::ApplyFallbacks(entry);
    // Pairs box indices with the entry fields they show.
    const struct {
        int box;
        const QString& text;
    } shown[] = {{6, entry.noInStock},
                 {7, entry.reorderLevel},
                 {4, entry.minStockLevel},
                 {2, entry.warrantyReturns},
                 {5, entry.name}};
    for (const auto& s : shown)
        if (FieldText(s.box) != s.text)
            SetFieldText(s.box, s.text);
    showPrices(entry.prices);

    // Save returns a message on failure. It is shown with the critical icon and the dialog stays
    // open.
    if (const auto failure = m_editor.Save(entry)) {
        MsgBox(*failure, vbCritical);
        return;
    }
    setResult(QDialog::Accepted);
    Unload();
}

ItemEntry frmItemDetails::typedEntry() const {
    ItemEntry entry;
    entry.number = FieldText(3);
    entry.name = FieldText(5);
    entry.description = FieldText(1);
    entry.barcode = FieldText(0);
    entry.noInStock = FieldText(6);
    entry.reorderLevel = FieldText(7);
    entry.minStockLevel = FieldText(4);
    entry.warrantyReturns = FieldText(2);
    for (const QLineEdit* box : txtPriceList)
        entry.prices << box->text();
    // ChosenId turns a picker with no choice into the "none" row 1.
    entry.locationId = ChosenId(*cboStorage);
    entry.subCategoryId = ChosenId(*cboSubCategory);
    entry.vendorId = ChosenId(*cboVendor);
    entry.taxRateId = ChosenId(*cboTaxRate);

    // Each custom-field control carries its field's id.
    for (const QWidget* control : m_customControls) {
        QString value;
        if (const auto* check = qobject_cast<const QCheckBox*>(control))
            value = check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else if (const auto* list = qobject_cast<const VbComboBox*>(control))
            value = list->ListCount() > 0 ? list->Text() : QString();
        else if (const auto* text = qobject_cast<const QLineEdit*>(control))
            value = text->text();
        // The Tag text is parsed back to the field id the value is stored under.
        entry.customValues.insert(Tag(control).toLongLong(), value);
    }
    return entry;
}

// The three warnings, in the order number, bar code, name; the first one not
// answered Yes stops the save.
bool frmItemDetails::confirmNoDuplicates(const ItemEntry& typed) {
    for (const ItemClash clash : m_editor.Clashes(typed)) {
        QString prompt;
        switch (clash) {
        case ItemClash::Number:
            prompt = QStringLiteral("The Item Number is already in use. Continue anyway?");
            break;
        case ItemClash::Barcode:
            prompt = QStringLiteral("The Barcode is already in use. Continue anyway?");
            break;
        case ItemClash::Name:
            prompt = QStringLiteral("The Name is already in use. Continue anyway?");
            break;
        }
        // Only Yes goes on to the next check; No or Cancel ends the save.
        if (MsgBox(prompt, vbYesNoCancel + vbExclamation) != vbYes)
            return false;
    }
    return true;
}
