#pragma once

#include "platform/widgets/VbDialog.h"

#include <QtGlobal>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class VbComboBox;

// "Item Group Details": a group's name and its member items. The members live
// only in the grid while the dialog is open; OK writes the name and the whole
// membership together, Cancel writes nothing.
class frmItemGroup : public VbDialog {
    Q_OBJECT
public:
    // Shows the group `groupId`; -1 makes a new group.
    frmItemGroup(QWidget* parent, qint64 groupId);

    // The group the dialog shows: -1 for a new group until OK has saved it,
    // then the saved group's id.
    qint64 GroupId() const { return m_groupId; }

    // Fills the member grid from the database (the members whose item
    // exists, in the database's order) and selects the last row of item
    // SelectID, else row SelectRow (brought back to the last row).
    void RefreshItemGroupList(int SelectRow, qint64 SelectID);

    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    QLabel* Label1 = nullptr; // the instructions
    QLabel* Label2 = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* Label3 = nullptr;
    FlexGrid* gItems = nullptr;
    QPushButton* cmdRemove = nullptr;
    QLabel* Label4 = nullptr;
    VbComboBox* cboItems = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void buildForm();
    void Form_Load();

    qint64 m_groupId;
};
