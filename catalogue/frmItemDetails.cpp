#include "frmItemDetails.h"

#include "catalogue/core/ItemStore.h"
#include "platform/core/Database.h"
#include "platform/core/VbConv.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/TypingLimit.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVariant>
#include <limits>
#include <optional>

namespace {

const char* const kTag = "Tag";

constexpr int kWidth = 5520; // outer width without custom fields
constexpr int kDescriptionLimit = 255;

// What a stored whole number or id reads as; nothing for Null.
std::optional<qint64> StoredNumber(const Variant& value) {
    if (value.isNull() || value.isEmpty())
        return std::nullopt;
    return value.toLong();
}

// The item data of the chosen entry; the "none" row 1 when nothing is chosen,
// which happens only when the item names a row that no longer exists.
qint64 ChosenId(const VbComboBox& combo) {
    const int index = combo.ListIndex();
    return index < 0 ? 1 : combo.ItemData(index);
}

QString ZeroPrice() {
    return FormatCurrency(Variant(Currency()));
}

QString PriceText(const Variant& stored) {
    if (stored.isNull() || stored.isEmpty())
        return ZeroPrice();
    return FormatCurrency(stored);
}

enum class FieldKind { CheckBox, ComboBox, TextBox };

FieldKind KindOf(const Variant& type) {
    const QString kind = NullToString(type).toLower();
    if (kind == QLatin1String("checkbox"))
        return FieldKind::CheckBox;
    if (kind == QLatin1String("combobox"))
        return FieldKind::ComboBox;
    return FieldKind::TextBox;
}

// A value the save refuses before anything is written.
struct Refusal {
    QString message;
};

} // namespace

frmItemDetails::frmItemDetails(QWidget* parent)
    : VbDialog(parent) {
    setObjectName(QStringLiteral("frmItemDetails"));
    setWindowTitle(QStringLiteral("Item Details"));
    setFont(DesignFont());
    buildForm();
    Form_Load();
}

QString frmItemDetails::Tag(const QWidget* control) {
    return control->property(kTag).toString();
}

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

void frmItemDetails::setOuterSize(int width, int height) {
    m_outerWidth = width;
    m_outerHeight = height;
    SetWidth(this, width - kNonClientWidth);
    SetHeight(this, height - kNonClientHeight);
}

// The form in its design state: element 0 of each indexed set, templates
// hidden, every box empty and every picker without entries.
void frmItemDetails::buildForm() {
    setOuterSize(kWidth, 7255);

    QLabel* instructions =
        NewLabel(this, QStringLiteral("Label1"),
                 QStringLiteral("Instructions - enter the item's details. Only the name is "
                                "required, however entering other details allows you to use "
                                "more program features. Press F1 for help."),
                 120, 30, 5235, 615);
    instructions->setWordWrap(true);
    instructions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetArrayIndex(instructions, 2);
    Label1.Add(2, instructions);

    const auto label = [this](int index, const QString& caption, QWidget* parent, int left, int top,
                              int width) {
        QLabel* l = NewLabel(parent, QStringLiteral("lblLabels"), caption, left, top, width, 255);
        SetArrayIndex(l, index);
        lblLabels.Add(index, l);
        return l;
    };
    const auto textBox = [this](int index, QWidget* parent, int left, int top, int width,
                                int limit) {
        QLineEdit* box = NewTextBox(parent, QStringLiteral("txtFields"), left, top, width, 285);
        SetTypingLimit(box, limit);
        SetArrayIndex(box, index);
        txtFields.Add(index, box);
        return box;
    };

    // Top block: each label before its box, so the box lies over the label's
    // overlong design width.
    label(14, QStringLiteral("Item Number:"), this, 270, 750, 1815);
    textBox(3, this, 1620, 750, 1515, 255);
    label(5, QStringLiteral("Name:"), this, 270, 1095, 1815);
    textBox(5, this, 1620, 1095, 3015, 255);
    label(1, QStringLiteral("Long Description:"), this, 270, 1425, 1815);
    auto* description = new QPlainTextEdit(this);
    description->setObjectName(QStringLiteral("txtFields"));
    Move(description, 1620, 1425, 3375, 555);
    description->setTabChangesFocus(true);
    description->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    SetArrayIndex(description, 1);
    txtFields.Add(1, description);
    SetTypingLimit(description, kDescriptionLimit);
    label(0, QStringLiteral("Barcode:"), this, 270, 2040, 1815);
    textBox(0, this, 1620, 2010, 2775, 50);

    QLabel* priceLabel = NewLabel(this, QStringLiteral("lblPriceList"),
                                  QStringLiteral("Sale Price:"), 270, 2385, 1815, 255);
    SetArrayIndex(priceLabel, 0);
    lblPriceList.Add(0, priceLabel);
    QLineEdit* priceBox = NewTextBox(this, QStringLiteral("txtPriceList"), 1620, 2355, 975, 285);
    SetTypingLimit(priceBox, 10);
    SetArrayIndex(priceBox, 0);
    txtPriceList.Add(0, priceBox);

    // Lower block.
    picBot = NewBox(this, QStringLiteral("picBot"), 270, 2670, 4995, 4155);
    const auto picker = [this](const QString& name, int top, int width) {
        return NewComboBox(picBot, name, 1350, top, width, 315);
    };
    label(10, QStringLiteral("Tax Rate:"), picBot, 0, 75, 1815);
    cboTaxRate = picker(QStringLiteral("cboTaxRate"), 0, 2055);
    label(9, QStringLiteral("Category:"), picBot, 0, 450, 735);
    cboCategory = picker(QStringLiteral("cboCategory"), 360, 2325);
    label(2, QStringLiteral("Sub Category:"), picBot, 0, 810, 1155);
    cboSubCategory = picker(QStringLiteral("cboSubCategory"), 720, 2355);
    label(11, QStringLiteral("Vendor:"), picBot, 0, 1155, 1815);
    cboVendor = picker(QStringLiteral("cboVendor"), 1080, 3105);
    label(4, QStringLiteral("Min Stock Level:"), picBot, 0, 1515, 1815);
    textBox(4, picBot, 1350, 1455, 675, 10);
    label(6, QStringLiteral("No In Stock:"), picBot, 0, 1860, 1815);
    textBox(6, picBot, 1350, 1800, 675, 10);
    label(7, QStringLiteral("Reorder Level:"), picBot, 0, 2205, 1815);
    textBox(7, picBot, 1350, 2160, 675, 10);
    label(13, QStringLiteral("Warranty Returns:"), picBot, 0, 2580, 1815);
    textBox(2, picBot, 1350, 2520, 675, 10);
    label(12, QStringLiteral("Warehouse:"), picBot, 0, 2970, 1815);
    cboWarehouse = picker(QStringLiteral("cboWarehouse"), 2880, 2925);
    label(3, QStringLiteral("Storage Location:"), picBot, 0, 3330, 1815);
    cboStorage = picker(QStringLiteral("cboStorage"), 3240, 3285);

    // Button bar.
    picBotButts = NewBox(this, QStringLiteral("picBotButts"), 1560, 6300, 3705, 585);
    cmdOk =
        NewButton(picBotButts, QStringLiteral("cmdOk"), QStringLiteral("OK"), 1080, 60, 1095, 375);
    cmdCancel = NewButton(picBotButts, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 2340,
                          60, 1095, 375);
    SetDefaultButton(cmdOk);
    SetCancelButton(cmdCancel);

    // Custom-field column: hidden until there are fields to show.
    picCustom = new QScrollArea(this);
    picCustom->setObjectName(QStringLiteral("picCustom"));
    picCustom->setFrameShape(QFrame::NoFrame);
    picCustom->setFocusPolicy(Qt::NoFocus);
    picCustom->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    picCustom->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    picCustom->setWidgetResizable(false);
    picCustomRows = new QWidget;
    picCustomRows->setObjectName(QStringLiteral("picCustomRows"));
    picCustom->setWidget(picCustomRows);
    Move(picCustom, kCustomLeft, kCustomTop, 0, 0);
    picCustom->hide();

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
    for (QWidget* templ : {static_cast<QWidget*>(customLabel), static_cast<QWidget*>(customText),
                           static_cast<QWidget*>(customList), static_cast<QWidget*>(customCheck)})
        templ->hide();
    Move(picCustomRows, 0, 0, 10335 - kCustomLeft, 1095 - kCustomTop);

    ConnectHandler(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    ConnectHandler(cboCategory, &VbComboBox::Click, this, [this] { cboCategory_Click(); });
    ConnectHandler(cboWarehouse, &VbComboBox::Click, this, [this] { cboWarehouse_Click(); });
}

void frmItemDetails::Form_Load() {
    loadPriceRows();
    placeLowerBlock();
    fillPickers();
    buildCustomFields();
    if (CurrentItemID == -1)
        loadNewItem();
    else
        loadExistingItem();
    applyTabOrder();
    txtFields(3)->setFocus();
}

// Step 1: one label and box per price list, in name order.
void frmItemDetails::loadPriceRows() {
    Recordset rs = DbConnection().OpenRecordset(
        QStringLiteral("SELECT id, name FROM pricelist ORDER BY name COLLATE LOCALE"));
    int j = 0;
    while (!rs.EOF()) {
        const QString caption = NullToString(rs["name"]) + u':';
        const QString id = NullToString(rs["id"]);
        if (j == 0) {
            lblPriceList(0)->setText(caption);
            txtPriceList(0)->setProperty(kTag, id);
        } else {
            QLabel* before = lblPriceList(j - 1);
            QLineEdit* boxBefore = txtPriceList(j - 1);
            QLabel* l = NewLabel(this, QStringLiteral("lblPriceList"), caption, Left(before),
                                 Top(before) + Height(before) + 80, Width(before), Height(before));
            SetArrayIndex(l, j);
            lblPriceList.Add(j, l);
            QLineEdit* box = NewTextBox(this, QStringLiteral("txtPriceList"), Left(boxBefore),
                                        Top(boxBefore) + Height(boxBefore) + 60, Width(boxBefore),
                                        Height(boxBefore));
            SetTypingLimit(box, TypingLimit(boxBefore));
            box->setProperty(kTag, id);
            SetArrayIndex(box, j);
            txtPriceList.Add(j, box);
            l->show();
            box->show();
        }
        ++j;
        rs.MoveNext();
    }
}

// Step 2: the lower block under the last price row, the window around it.
void frmItemDetails::placeLowerBlock() {
    QLabel* last = lblPriceList(lblPriceList.UBound());
    SetTop(picBot, Top(last) + Height(last) + 60);
    setOuterSize(kWidth, Top(picBot) + Height(picBot) + 400);
    SetTop(picBotButts, m_outerHeight - Height(picBotButts) - 400);
}

// Step 3: the four pickers filled from their tables; none has a choice yet.
void frmItemDetails::fillPickers() {
    const auto fill = [](VbComboBox& combo, const QString& sentinel, const QString& sql) {
        combo.Clear();
        if (!sentinel.isEmpty()) {
            combo.AddItem(sentinel);
            combo.setItemData(combo.NewIndex(), 1);
        }
        AddComboRows(combo, sql);
    };
    const QString na = QStringLiteral("N/A");
    fill(*cboCategory, na,
         QStringLiteral("SELECT id, name FROM category WHERE id<>1 ORDER BY name COLLATE LOCALE"));
    fill(*cboVendor, na,
         QStringLiteral("SELECT id, businessname FROM vendor WHERE id<>1 ORDER BY businessname "
                        "COLLATE LOCALE"));
    fill(*cboWarehouse, QString(),
         QStringLiteral("SELECT id, name FROM Warehouse ORDER BY name COLLATE LOCALE"));
    fill(*cboTaxRate, na,
         QStringLiteral("SELECT id, name FROM taxrate WHERE id<>1 ORDER BY name COLLATE LOCALE"));
}

// Step 4: one label and one control per custom field, by ascending pos.
void frmItemDetails::buildCustomFields() {
    Recordset count =
        DbConnection().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ItemCustomField;"));
    if (count.EOF() || count.Fields(0).isNull() || count.Fields(0).toLong() == 0)
        return;

    setOuterSize(kWidth * 2, m_outerHeight);
    // The instructions span the widened form, with the margin they have on the left.
    QLabel* instructions = Label1(2);
    SetWidth(instructions, m_outerWidth - kNonClientWidth - 2 * Left(instructions));
    SetLeft(picBotButts, m_outerWidth - Width(picBotButts));

    // The column's controls stand at the form's positions less the column's
    // origin, so the steps below measure from their neighbours directly.
    int checks = 0;
    int lists = 0;
    int texts = 0;
    int row = 0;
    m_customBottom = 0;
    Recordset rs = DbConnection().OpenRecordset(kItemCustomFieldQuery);
    while (!rs.EOF()) {
        const QString id = NullToString(rs["id"]);
        QLabel* label = nullptr;
        if (row == 0) {
            label = lblCustom(0);
        } else {
            QLabel* before = lblCustom(row - 1);
            label = NewLabel(picCustomRows, QStringLiteral("lblCustom"), QString(), Left(before),
                             Top(before) + Height(before) + 80, Width(before), Height(before));
            SetArrayIndex(label, row);
            lblCustom.Add(row, label);
        }
        label->setText(NullToString(rs["name"]) + u':');
        label->show();

        // For rows after the first the control stands 20 twips above its label.
        const bool designTop = row == 0;
        const int rowTop =
            designTop ? 0 : Top(lblCustom(row - 1)) + Height(lblCustom(row - 1)) + 60;
        QWidget* control = nullptr;
        switch (KindOf(rs["type"])) {
        case FieldKind::CheckBox: {
            QCheckBox* box = nullptr;
            if (checks == 0) {
                box = chkCustom(0);
            } else {
                QCheckBox* templ = chkCustom(0);
                box = NewCheckBox(picCustomRows, QStringLiteral("chkCustom"), templ->text(),
                                  Left(templ), Top(templ), Width(templ), Height(templ));
                SetArrayIndex(box, checks);
                chkCustom.Add(checks, box);
            }
            box->setText(QString());
            control = box;
            ++checks;
            break;
        }
        case FieldKind::ComboBox: {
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
            Recordset options = DbConnection().OpenRecordset(
                QStringLiteral("SELECT option FROM itemCustomFieldOption WHERE "
                               "itemCustomFieldID = ? ORDER BY option COLLATE LOCALE"),
                {rs["id"]});
            while (!options.EOF()) {
                list->AddItem(NullToString(options["option"]));
                options.MoveNext();
            }
            if (list->ListCount() > 0)
                list->setListIndex(0);
            control = list;
            ++lists;
            break;
        }
        case FieldKind::TextBox: {
            QLineEdit* box = nullptr;
            if (texts == 0) {
                box = txtCustom(0);
            } else {
                QLineEdit* templ = txtCustom(0);
                box = NewTextBox(picCustomRows, QStringLiteral("txtCustom"), Left(templ),
                                 Top(templ), Width(templ), Height(templ));
                SetTypingLimit(box, TypingLimit(templ));
                SetArrayIndex(box, texts);
                txtCustom.Add(texts, box);
            }
            control = box;
            ++texts;
            break;
        }
        }
        if (!designTop)
            SetTop(control, rowTop);
        control->setProperty(kTag, id);
        control->show();
        m_customControls.append(control);

        m_customBottom = std::max({m_customBottom, Top(label) + Height(label) + kCustomTop,
                                   Top(control) + Height(control) + kCustomTop});
        ++row;
        rs.MoveNext();
    }
    placeCustomColumn();
}

// The scrolled column runs from the custom rows' top down to the button bar;
// its content is as tall as the rows, so a long list scrolls.
void frmItemDetails::placeCustomColumn() {
    const int clientWidth = m_outerWidth - kNonClientWidth;
    Move(picCustom, kCustomLeft, kCustomTop, std::max(0, clientWidth - kCustomLeft),
         std::max(0, Top(picBotButts) - kCustomTop));
    Move(picCustomRows, 0, 0, 10335 - kCustomLeft, m_customBottom + 60 - kCustomTop);
    picCustom->show();
}

// Step 5.
void frmItemDetails::loadNewItem() {
    for (VbComboBox* combo : {cboCategory, cboVendor, cboTaxRate, cboWarehouse})
        if (combo->ListCount() > 0)
            combo->setListIndex(0);

    Recordset rs =
        DbConnection().OpenRecordset(QStringLiteral("SELECT itemnumber FROM nextitemno"));
    if (!rs.EOF())
        SetFieldText(3, NullToString(rs["itemnumber"]));

    for (QLineEdit* box : txtPriceList)
        box->setText(ZeroPrice());
}

// Step 6.
void frmItemDetails::loadExistingItem() {
    Connection& db = DbConnection();
    const Variant itemId(static_cast<qint64>(CurrentItemID));

    Recordset item = db.OpenRecordset(
        QStringLiteral("SELECT id, Number, WarrantyReturns, MinStockLevel, ReorderLevel, "
                       "Barcode, LocationID, SubCategoryID, VendorID, NoInStock, name, "
                       "description, TaxRateID FROM item WHERE id = ?"),
        {itemId});
    if (!item.EOF()) {
        SetFieldText(3, NullToString(item["Number"]));
        SetFieldText(0, NullToString(item["Barcode"]));

        // The category first: choosing it refills the sub-categories.
        if (const auto sub = StoredNumber(item["SubCategoryID"])) {
            Recordset category = db.OpenRecordset(
                QStringLiteral("SELECT categoryid FROM subcategory WHERE id = ?"), {*sub});
            if (!category.EOF())
                if (const auto c = StoredNumber(category["categoryid"]))
                    SelectComboByItemData(*cboCategory, *c);
            SelectComboByItemData(*cboSubCategory, *sub);
        }
        if (const auto vendor = StoredNumber(item["VendorID"]))
            SelectComboByItemData(*cboVendor, *vendor);
        if (const auto tax = StoredNumber(item["TaxRateID"]))
            SelectComboByItemData(*cboTaxRate, *tax);

        SetFieldText(6, NullToString(item["NoInStock"]));
        SetFieldText(7, NullToString(item["ReorderLevel"]));
        SetFieldText(4, NullToString(item["MinStockLevel"]));
        SetFieldText(1, NullToString(item["description"]));
        SetFieldText(5, NullToString(item["name"]));
        const Variant returns = item["WarrantyReturns"];
        SetFieldText(2, returns.isNull() ? QStringLiteral("0") : NullToString(returns));

        // The warehouse first: choosing it refills the locations. Warehouse 0,
        // no warehouse and a missing location row all show the default
        // warehouse 1, whose "N/A" location is then what OK would store.
        const auto location = StoredNumber(item["LocationID"]);
        qint64 warehouse = 1;
        if (location) {
            Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT warehouseid FROM location WHERE id = ?"), {*location});
            if (!rs.EOF())
                if (const auto w = StoredNumber(rs["warehouseid"]); w && *w != 0)
                    warehouse = *w;
        }
        SelectComboByItemData(*cboWarehouse, warehouse);
        if (location)
            SelectComboByItemData(*cboStorage, *location);
    }

    for (QLineEdit* box : txtPriceList) {
        const QString list = Tag(box);
        if (list.isEmpty()) {
            box->setText(ZeroPrice());
            continue;
        }
        Recordset price = db.OpenRecordset(
            QStringLiteral("SELECT price FROM itempricelist WHERE itemid = ? AND pricelistid = ?"),
            {itemId, Variant(list.toLongLong())});
        const Variant stored = price.EOF() ? Variant::Null() : price["price"];
        box->setText(PriceText(stored));
        if (!stored.isNull() && !stored.isEmpty())
            m_loadedPrices.insert(box, {box->text(), stored.toCurrency()});
    }

    int checks = 0;
    int lists = 0;
    int texts = 0;
    Recordset fields = db.OpenRecordset(kItemCustomFieldQuery);
    while (!fields.EOF()) {
        Recordset data = db.OpenRecordset(
            QStringLiteral(
                "SELECT data FROM ItemCustomFieldData WHERE itemid = ? AND ItemCustomFieldID = ?"),
            {itemId, fields["id"]});
        const bool stored = !data.EOF();
        const QString value = stored ? NullToString(data["data"]) : QString();
        // Each kind's index moves on for every field, stored value or not.
        switch (KindOf(fields["type"])) {
        case FieldKind::CheckBox:
            if (stored && chkCustom.Exists(checks))
                chkCustom(checks)->setChecked(value == QLatin1String("1"));
            ++checks;
            break;
        case FieldKind::ComboBox:
            if (stored && cboCustom.Exists(lists))
                SelectComboByText(*cboCustom(lists), value);
            ++lists;
            break;
        case FieldKind::TextBox:
            if (stored && txtCustom.Exists(texts))
                txtCustom(texts)->setText(value);
            ++texts;
            break;
        }
        fields.MoveNext();
    }
}

void frmItemDetails::applyTabOrder() {
    QList<QWidget*> order = {txtFields(3), txtFields(5), txtFields(1), txtFields(0)};
    for (QLineEdit* box : txtPriceList)
        order << box;
    order << cboTaxRate << cboCategory << cboSubCategory << cboVendor << txtFields(4)
          << txtFields(6) << txtFields(7) << txtFields(2) << cboWarehouse << cboStorage;
    order << m_customControls;
    order << cmdCancel << cmdOk;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmItemDetails::cboCategory_Click() {
    cboSubCategory->Clear();
    cboSubCategory->AddItem(QStringLiteral("All Sub-Categories"));
    cboSubCategory->setItemData(cboSubCategory->NewIndex(), 1);
    const int chosen = cboCategory->ListIndex();
    if (chosen >= 0)
        AddComboRows(*cboSubCategory,
                     QStringLiteral("SELECT id, name FROM subcategory WHERE subcategory.id<>1 AND "
                                    "categoryid = ? ORDER BY name COLLATE LOCALE"),
                     {Variant(cboCategory->ItemData(chosen))});
    cboSubCategory->setListIndex(cboSubCategory->ListCount() > 1 ? 1 : 0);
}

void frmItemDetails::cboWarehouse_Click() {
    cboStorage->Clear();
    cboStorage->AddItem(QStringLiteral("N/A"));
    cboStorage->setItemData(cboStorage->NewIndex(), 1);
    const int chosen = cboWarehouse->ListIndex();
    if (chosen >= 0)
        AddComboRows(*cboStorage,
                     QStringLiteral("SELECT id, name FROM location WHERE id<>1 AND warehouseid = ? "
                                    "ORDER BY name COLLATE LOCALE"),
                     {Variant(cboWarehouse->ItemData(chosen))});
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
    if (!confirmNoDuplicates())
        return;

    for (int index : {6, 7, 4, 2})
        if (!IsNumeric(Variant(FieldText(index))))
            SetFieldText(index, QStringLiteral("0"));
    if (FieldText(5).isEmpty())
        SetFieldText(5, QStringLiteral("No Name"));
    for (QLineEdit* box : txtPriceList)
        if (!IsNumeric(Variant(box->text())))
            box->setText(ZeroPrice());

    if (!saveItem())
        return;
    setResult(QDialog::Accepted);
    Unload();
}

// The three warnings, in the order number, bar code, name; the first one not
// answered Yes stops the save.
bool frmItemDetails::confirmNoDuplicates() {
    ItemRecord typed;
    typed.id = CurrentItemID;
    typed.number = FieldText(3);
    typed.barcode = FieldText(0);
    typed.name = FieldText(5);
    for (const ItemClash clash : FindItemClashes(typed)) {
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
        if (MsgBox(prompt, vbYesNoCancel + vbExclamation) != vbYes)
            return false;
    }
    return true;
}

bool frmItemDetails::saveItem() {
    ItemRecord item;
    item.id = CurrentItemID;
    item.number = FieldText(3);
    item.name = FieldText(5);
    item.description = FieldText(1);
    item.barcode = FieldText(0);
    item.locationId = ChosenId(*cboStorage);
    item.subCategoryId = ChosenId(*cboSubCategory);
    item.vendorId = ChosenId(*cboVendor);
    item.taxRateId = ChosenId(*cboTaxRate);

    const struct {
        int box;
        const char* caption;
        qint64 ItemRecord::*value;
    } numbers[] = {{6, "No In Stock", &ItemRecord::noInStock},
                   {7, "Reorder Level", &ItemRecord::reorderLevel},
                   {4, "Min Stock Level", &ItemRecord::minStockLevel},
                   {2, "Warranty Returns", &ItemRecord::warrantyReturns}};

    try {
        // Everything typed is read before the first write, so a value the
        // columns cannot hold stops the save with nothing written.
        for (const auto& n : numbers) {
            const QString caption = QString::fromUtf8(n.caption);
            const Refusal tooLarge{caption +
                                   QStringLiteral(" is out of range. Enter a whole number from "
                                                  "-2147483648 to 2147483647.")};
            qint64 value = 0;
            try {
                value = CLng(Variant(FieldText(n.box)));
            } catch (const TypeMismatch&) {
                throw tooLarge;
            }
            if (value < std::numeric_limits<qint32>::min() ||
                value > std::numeric_limits<qint32>::max())
                throw tooLarge;
            item.*n.value = value;
        }
        for (int i = txtPriceList.LBound(); i <= txtPriceList.UBound(); ++i) {
            const QLineEdit* box = txtPriceList(i);
            Currency price;
            const auto loaded = m_loadedPrices.constFind(box);
            if (loaded != m_loadedPrices.cend() && loaded->shown == box->text()) {
                price = loaded->amount;
            } else if (!TryParseLocaleCurrency(box->text(), &price)) {
                QString list = lblPriceList(i)->text();
                if (list.endsWith(u':'))
                    list.chop(1);
                throw Refusal{QStringLiteral("The ") + list +
                              QStringLiteral(" price is out of range. Enter an amount such as ") +
                              FormatCurrency(Variant(Currency::fromRaw(12345000))) +
                              QStringLiteral(".")};
            }
            // A box without a price list has nothing to store it under.
            const QString list = Tag(box);
            if (!list.isEmpty())
                item.prices << ItemPrice{list.toLongLong(), price};
        }
    } catch (const Refusal& refusal) {
        MsgBox(refusal.message, vbCritical);
        return false;
    }

    // Each custom-field control carries its field's id.
    for (const QWidget* control : m_customControls) {
        QString value;
        if (const auto* check = qobject_cast<const QCheckBox*>(control))
            value = check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else if (const auto* list = qobject_cast<const VbComboBox*>(control))
            value = list->ListCount() > 0 ? list->Text() : QString();
        else if (const auto* text = qobject_cast<const QLineEdit*>(control))
            value = text->text();
        item.customValues.insert(Tag(control).toLongLong(), value);
    }

    try {
        const qint64 itemId = SaveItem(item);
        // Only a committed save hands the new id over: after a failure the
        // next OK must insert again.
        CurrentItemID = static_cast<qint32>(itemId);
    } catch (const DbError& error) {
        MsgBox(QStringLiteral("The item could not be saved, so nothing was changed. ") +
                   error.message(),
               vbCritical);
        return false;
    } catch (const std::exception& error) {
        MsgBox(QStringLiteral("The item could not be saved, so nothing was changed. ") +
                   QString::fromUtf8(error.what()),
               vbCritical);
        return false;
    }
    return true;
}
