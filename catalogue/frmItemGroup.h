#pragma once

#include "platform/widgets/VbDialog.h"

#include <QtGlobal>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class VbComboBox;

// The group the dialog shows: set by its opener, -1 for a new group; after a
// new group has been saved it holds the new group's id.
extern qint32 CurrentItemGroupID;

// "Item Group Details": a group's name and its member items. The members live
// only in the grid while the dialog is open; OK writes the name and the whole
// membership together, Cancel writes nothing.
class frmItemGroup : public VbDialog {
    Q_OBJECT
public:
    explicit frmItemGroup(QWidget* parent = nullptr);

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
};
