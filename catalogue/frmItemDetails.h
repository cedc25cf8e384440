#pragma once

#include "catalogue/core/ItemEditor.h"
#include "platform/widgets/ControlArray.h"
#include "platform/widgets/VbDialog.h"

#include <QList>
#include <QString>
#include <QtGlobal>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;
class VbComboBox;

// The item dialog ("Item Details"): one stock item with a price per price
// list and a value per custom item field. The opener hands it the item's id
// (-1 for a new item), shows it with ShowModal and reads ItemId() afterwards;
// the constructor builds the form and loads it. OK writes the item and
// closes; Cancel closes without writing. The reading and writing is
// ItemEditor's; this class moves values into and out of its controls.
//
// Controls keep their control names as objectNames; the elements of an
// indexed set share the set's name and carry their index in the "Index"
// property (DesignControls.h), and are reached through the ControlArray
// members below. Each price box and custom-field control carries the id of
// its price list or field as text in the "Tag" property.
class frmItemDetails : public VbDialog {
    Q_OBJECT
public:
    explicit frmItemDetails(qint64 itemId, QWidget* parent = nullptr);

    // The item shown: the id handed over, or a new item's id once OK saved
    // it (-1 until then).
    qint64 ItemId() const { return m_editor.ItemId(); }

    // The window's outer size in twips, title bar and border included, as the
    // layout steps compute it. The client area is smaller by the non-client
    // allowance below (a fixed dialog border and its caption bar).
    int OuterWidth() const { return m_outerWidth; }
    int OuterHeight() const { return m_outerHeight; }
    static constexpr int kNonClientWidth = 90;
    static constexpr int kNonClientHeight = 390;

    // The custom-field rows lie in a scrolling column (picCustom) so that every
    // row stays reachable however many fields there are. Positions inside it
    // are the form's positions less this origin: a control at form position
    // (5310, 750) stands at (5310 - kCustomLeft, 750 - kCustomTop) in it.
    static constexpr int kCustomLeft = 5250;
    static constexpr int kCustomTop = 690;

    // The id a price box or custom-field control carries (empty when none).
    static QString Tag(const QWidget* control);

    // Handlers.
    void cmdOk_Click();
    void cmdCancel_Click();
    void cboCategory_Click();
    void cboWarehouse_Click();

    // Top block.
    ControlArray<QLabel> Label1; // element 2: the instructions
    ControlArray<QLabel> lblLabels;
    // 0 bar code, 1 description, 2 warranty returns, 3 item number,
    // 4 minimum stock level, 5 name, 6 number in stock, 7 reorder level.
    // Element 1 is a multi-line QPlainTextEdit, the others are QLineEdits:
    // read and write their texts through FieldText / SetFieldText.
    ControlArray<QWidget> txtFields;
    QString FieldText(int index) const;
    void SetFieldText(int index, const QString& text);
    ControlArray<QLabel> lblPriceList;
    ControlArray<QLineEdit> txtPriceList;

    // Lower block.
    QWidget* picBot = nullptr;
    VbComboBox* cboTaxRate = nullptr;
    VbComboBox* cboCategory = nullptr;
    VbComboBox* cboSubCategory = nullptr;
    VbComboBox* cboVendor = nullptr;
    VbComboBox* cboWarehouse = nullptr;
    VbComboBox* cboStorage = nullptr;

    // Button bar.
    QWidget* picBotButts = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Custom fields: one label and one control per field, element 0 of each
    // set being the hidden design template.
    QScrollArea* picCustom = nullptr;
    QWidget* picCustomRows = nullptr; // the scrolled content
    ControlArray<QLabel> lblCustom;
    ControlArray<QLineEdit> txtCustom;
    ControlArray<VbComboBox> cboCustom;
    ControlArray<QCheckBox> chkCustom;

protected:
    bool QueryUnload() override;

private:
    void buildForm();
    void Form_Load();
    void loadPriceRows(const QList<PriceBox>& boxes);
    void placeLowerBlock();
    void fillPickers(const ItemChoices& choices);
    void buildCustomFields(const QList<CustomField>& fields);
    void loadNewItem(const ItemEntry& entry);
    void loadExistingItem(const ItemView& view);
    void showPrices(const QStringList& prices);
    ItemEntry typedEntry() const;
    void applyTabOrder();
    void setOuterSize(int width, int height);
    void placeCustomColumn();

    // cmdOk_Click's step: false when a warning is answered No or Cancel.
    bool confirmNoDuplicates(const ItemEntry& typed);

    ItemEditor m_editor;

    int m_outerWidth = 0;
    int m_outerHeight = 0;
    int m_customBottom = 0;           // form twips below the last custom row
    QList<QWidget*> m_customControls; // in field order, for the tab order
};
