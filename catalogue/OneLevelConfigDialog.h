#pragma once

#include "catalogue/ConfigDialogs.h"
#include "platform/widgets/VbDialog.h"

#include <QtGlobal>

class QLabel;
class QListWidget;
class QPushButton;
class VbLine;

// A configuration dialog on one level: the records of one kind in a list box
// with Add, Edit and Remove, each change stored at once. A subclass lays out
// the controls, fills the list and opens the kind's name dialog.
class OneLevelConfigDialog : public VbDialog {
    Q_OBJECT
public:
    // Refills the list and selects the first entry; Add, Edit and Remove
    // call it after every change.
    virtual void Setup() = 0;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstItems = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdRemove = nullptr;
    VbLine* Line1 = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    OneLevelConfigDialog(QWidget* parent, const ConfigKind& kind);

    // Once the subclass has built its controls: connects the handlers.
    void WireControls();

    // Shows the kind's name dialog for this id (-1: a new record).
    virtual void ShowRecordDialog(qint64 id) = 0;
    // Close: only closes unless the subclass stores something first.
    virtual void cmdCancel_Click();

private:
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdRemove_Click();

    ConfigKind m_kind;
};
