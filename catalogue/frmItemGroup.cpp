/*
 * Edits one item group: its name and the items that belong to it. The constructor builds the
 * controls, then Form_Load fills the item picker with every item and, for an existing group, reads
 * the group's name and members into the grid. Add and Remove change only the grid. Each grid row's
 * RowData is what cmdOk_Click collects as a member, so OK writes the name and the whole membership
 * in one SaveItemGroup call, and Cancel leaves the database untouched.
 */
#include "frmItemGroup.h"

#include "ConfigDialogs.h"
#include "catalogue/core/ConfigStore.h"
#include "catalogue/core/ItemGroupStore.h"
#include "platform/core/Database.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/TypingLimit.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/ListConventions.h"
#include "shared/ListPanel.h"
#include "shared/modMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kHelpTopic = 14;
constexpr int kNameLimit = 255; // the column's width

// The members whose item still exists, in the database's order.
const QString kMembersSelect =
    QStringLiteral("SELECT item.id, name FROM itemgroup_item, item "
                   "WHERE itemgroup_item.itemid = item.id AND itemgroupid = ? ");

} // namespace

frmItemGroup::frmItemGroup(QWidget* parent, qint64 groupId)
    : VbDialog(parent)
    , m_groupId(groupId) {
    setObjectName(QStringLiteral("frmItemGroup"));
    setWindowTitle(QStringLiteral("Item Group Details"));
    setFont(DesignFont());
    buildForm();
    SetHelpTopic(this, kHelpTopic);
    // Form_Load runs after buildForm because it fills gItems and cboItems, which buildForm
    // creates.
    Form_Load();
    txtName->setFocus();
}

void frmItemGroup::buildForm() {
    SetWidth(this, 7170);
    SetHeight(this, 4050);

    Label1 = NewLabel(this, QStringLiteral("Label1"),
                      QStringLiteral("Instructions - enter the group's name, add items to the "
                                     "group and then click close to finish."),
                      120, 60, 6930, 435);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2 = NewLabel(this, QStringLiteral("Label2"), QStringLiteral("Item Group Name:"), 120, 570,
                      1455, 255);
    txtName = NewTextBox(this, QStringLiteral("txtName"), 1620, 540, 5415, 285);
    Label2->setBuddy(txtName);
    SetTypingLimit(txtName, kNameLimit);

    Label3 = NewLabel(this, QStringLiteral("Label3"), QStringLiteral("Items in Group:"), 120, 930,
                      1455, 255);
    gItems = NewGrid(this, QStringLiteral("gItems"), 120, 1170, 5685, 1095);
    Label3->setBuddy(gItems);
    cmdRemove = NewButton(this, QStringLiteral("cmdRemove"), QStringLiteral("&Remove"), 5940, 1170,
                          1095, 375);

    Label4 =
        NewLabel(this, QStringLiteral("Label4"), QStringLiteral("Items:"), 120, 2370, 1455, 255);
    cboItems = NewComboBox(this, QStringLiteral("cboItems"), 120, 2610, 6705, 315);
    Label4->setBuddy(cboItems);
    cmdAdd = NewButton(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add Item"), 120, 3000, 1095,
                       375);

    cmdOk = NewButton(this, QStringLiteral("cmdOk"), QStringLiteral("OK"), 4680, 3555, 1095, 375);
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 5940, 3555,
                          1095, 375);
    SetDefaultButton(cmdOk);
    SetCancelButton(cmdCancel);

    // The tab order differs from the layout: Add comes straight after the name and before the
    // picker it adds from, and Cancel comes before OK.
    QWidget::setTabOrder(txtName, cmdAdd);
    QWidget::setTabOrder(cmdAdd, cboItems);
    QWidget::setTabOrder(cboItems, gItems);
    QWidget::setTabOrder(gItems, cmdRemove);
    QWidget::setTabOrder(cmdRemove, cmdCancel);
    QWidget::setTabOrder(cmdCancel, cmdOk);

    ConnectHandler(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    ConnectHandler(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    ConnectHandler(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmItemGroup::Form_Load() {
    // Row 0 is the header row and member rows start at row 1. This is why the handlers treat row 0
    // as no selection and cmdOk_Click starts reading at row 1.
    gItems->setRows(1);
    WriteGridHeaders(*gItems, {{"Name", kTitleCentre, 800}}, 0, 100);
    gItems->setColAlignment(0, flexAlignLeftCenter);

    AddComboRows(*cboItems,
                 QStringLiteral("SELECT id, name FROM item ORDER BY name COLLATE LOCALE;"));
    if (cboItems->ListCount() > 0)
        cboItems->setListIndex(0);

    // A new group has no name or members to read, so its grid keeps only the header.
    if (m_groupId == -1)
        return;
    if (const auto name = ReadRecordName(QStringLiteral("itemgroup"), m_groupId))
        txtName->setText(*name);
    RefreshItemGroupList(1, 0);
}

void frmItemGroup::RefreshItemGroupList(int SelectRow, qint64 SelectID) {
    const ListQuery query{kMembersSelect, QString(), {Variant(m_groupId)}, QStringLiteral("id")};
    RefreshList(
        *gItems, query, {flexAlignLeftCenter}, {},
        [](const DbReader& record, FlexGrid& grid, int row) {
            // Only the name, the query's second column, is shown, and it goes in grid column 0.
            grid.setTextMatrix(row, 0, record.Text(1));
        },
        SelectRow, SelectID);
}

void frmItemGroup::cmdAdd_Click() {
    // With no item in the database there is nothing to add.
    const int chosen = cboItems->ListIndex();
    if (chosen < 0)
        return;
    // The same item can be added more than once. Each add appends a row, and each row becomes one
    // member entry on OK.
    gItems->AddItem(cboItems->List(chosen));
    // The appended row is the last one, at Rows() - 1. Its RowData takes the picker's ItemData,
    // which cmdOk_Click later collects as the member, and the row becomes current.
    const int row = gItems->Rows() - 1;
    gItems->setRowData(row, cboItems->ItemData(chosen));
    gItems->setRow(row);
    gItems->setCol(0);
}

void frmItemGroup::cmdRemove_Click() {
    // Row 0 is the header, so a current row of 0 means no member is selected.
    if (gItems->Row() == 0) {
        MsgBox(QStringLiteral("No item has been selected. Please select an item to remove and try "
                              "again."),
               vbCritical | vbOKOnly);
        return;
    }
    gItems->RemoveItem(gItems->Row());
    // The last row is selected after a removal. With a header and two members, removing row 1
    // leaves Rows() = 2 and selects row 1. Removing the only member selects row 0, so the next
    // Remove shows the message.
    gItems->setRow(gItems->Rows() - 1);
    gItems->setCol(0);
}

void frmItemGroup::cmdOk_Click() {
    ItemGroupRecord group;
    group.id = m_groupId;
    group.name = txtName->text();
    for (int row = 1; row < gItems->Rows(); ++row)
        group.members << gItems->RowData(row);
    // A failed write leaves the group as it was and the dialog open.
    if (!TryChange([&] { m_groupId = SaveItemGroup(group); }))
        return;
    setResult(QDialog::Accepted);
    Unload();
}

void frmItemGroup::cmdCancel_Click() {
    // Cancel writes nothing, and rows added or removed in the grid are discarded.
    setResult(QDialog::Rejected);
    Unload();
}
