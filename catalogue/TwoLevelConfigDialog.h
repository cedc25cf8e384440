#pragma once

#include "catalogue/ConfigDialogs.h"
#include "platform/widgets/VbDialog.h"

#include <QString>
#include <QtGlobal>

class QLabel;
class QListWidget;
class QPushButton;
class VbComboBox;
class VbLine;

// A configuration dialog on two levels: the parents in a drop-down list and
// the chosen parent's children in a list box, each level with Add, Edit and
// Remove. Every change is stored at once; Close only closes. A subclass lays
// out the controls, names its two kinds and opens their name dialogs.
class TwoLevelConfigDialog : public VbDialog {
    Q_OBJECT
public:
    // Refills the parents and chooses the one with this id (-1: the first by
    // name), which refills its children.
    void Setup(qint64 selectParentId);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* cmdCatAdd = nullptr;
    QPushButton* cmdCatEdit = nullptr;
    QPushButton* cmdCatRemove = nullptr;
    QListWidget* lstItems = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdRemove = nullptr;
    VbLine* Line1 = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    // The two kinds and their lists: `parentsSql` gives id and name of every
    // parent listed, `childrenSql` those of one parent's children (its id bound).
    struct Levels {
        const ConfigKind& parent;
        const ConfigKind& child;
        QString parentsSql;
        QString childrenSql;
    };

    TwoLevelConfigDialog(QWidget* parent, const Levels& levels);

    // Once the subclass has built its controls: connects the handlers.
    void WireControls(VbComboBox* parents);

    // Shows the parent's name dialog for this id (-1: a new parent); gives
    // the parent to choose afterwards when it was a new one (-1: the first).
    virtual qint64 ShowParentDialog(qint64 id) = 0;
    // Shows the child's name dialog for this id (-1: a new child of `parent`).
    virtual void ShowChildDialog(qint64 id, qint64 parent) = 0;

private:
    void parents_Click();
    void cmdCatAdd_Click();
    void cmdCatEdit_Click();
    void cmdCatRemove_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdRemove_Click();
    void cmdCancel_Click();
    // The id of the chosen parent, -1 when none is.
    qint64 chosenParent() const;

    Levels m_levels;
    VbComboBox* m_parents = nullptr;
};
