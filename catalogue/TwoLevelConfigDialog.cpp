/*
 * Runs a configuration dialog with two levels: parents in a drop-down list and the chosen parent's
 * children in a list box. WireControls must run once the subclass has built its controls, because
 * it stores the drop-down list that every other handler dereferences. Setup refills the parents
 * and clears the children before choosing a parent, and choosing a parent (parents_Click) refills
 * that parent's children. Each Add, Edit and Remove handler first checks that something is
 * selected, then leaves the name dialog to the subclass or the removal to RemoveConfigRecord, and
 * calls Setup again so both lists show what was stored.
 */
#include "TwoLevelConfigDialog.h"

#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/VbComboBox.h"

#include <QListWidget>
#include <QPushButton>

TwoLevelConfigDialog::TwoLevelConfigDialog(QWidget* parent, const Levels& levels)
    : VbDialog(parent)
    , m_levels(levels) {}

void TwoLevelConfigDialog::WireControls(VbComboBox* parents) {
    // Stored before any connection, since chosenParent, Setup and parents_Click all dereference
    // m_parents.
    m_parents = parents;
    SetCancelButton(cmdCancel);
    ConnectHandler(m_parents, &VbComboBox::Click, this, [this] { parents_Click(); });
    ConnectHandler(cmdCatAdd, &QPushButton::clicked, this, [this] { cmdCatAdd_Click(); });
    ConnectHandler(cmdCatEdit, &QPushButton::clicked, this, [this] { cmdCatEdit_Click(); });
    ConnectHandler(cmdCatRemove, &QPushButton::clicked, this, [this] { cmdCatRemove_Click(); });
    ConnectHandler(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    ConnectHandler(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    ConnectHandler(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    // A double-click on a child does the same as Edit.
    ConnectHandler(lstItems, &QListWidget::itemDoubleClicked, this, [this] { cmdEdit_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

qint64 TwoLevelConfigDialog::chosenParent() const {
    // No selection reads as -1, which parents_Click checks for and Setup receives from the child
    // handlers.
    return SelectedId(*m_parents).value_or(-1);
}

void TwoLevelConfigDialog::Setup(qint64 selectParentId) {
    FillList(*m_parents, ReadNamedRecords(m_levels.parentsSql));
    // The children are cleared first, so a parent left unchosen never shows another parent's
    // children.
    lstItems->clear();
    ChooseParent(*m_parents, selectParentId);
}

void TwoLevelConfigDialog::parents_Click() {
    lstItems->clear();
    const qint64 parent = chosenParent();
    // With no parent chosen, the child list stays empty.
    if (parent == -1)
        return;
    FillList(*lstItems, ReadNamedRecords(m_levels.childrenSql, {parent}));
    SelectFirst(*lstItems);
}

void TwoLevelConfigDialog::cmdCatAdd_Click() {
    // ShowParentDialog(-1) gives back the parent to choose, so a new parent returned as, say, 7
    // becomes the chosen one through Setup(7); -1 chooses the first.
    Setup(ShowParentDialog(-1));
}

void TwoLevelConfigDialog::cmdCatEdit_Click() {
    const auto parent =
        GuardedSelection(SelectedId(*m_parents), EditGuardMessage(m_levels.parent.word));
    if (!parent)
        return;
    ShowParentDialog(*parent);
    // Setup runs after the dialog whatever its outcome, so a renamed parent is listed under its
    // new name and is still chosen.
    Setup(*parent);
}

void TwoLevelConfigDialog::cmdCatRemove_Click() {
    const auto parent =
        GuardedSelection(SelectedId(*m_parents), RemoveGuardMessage(m_levels.parent.word));
    // The lists are refilled only after a removal succeeds; the first parent is then chosen,
    // because the removed one is gone.
    if (parent && RemoveConfigRecord(m_levels.parent, *parent))
        Setup(-1);
}

void TwoLevelConfigDialog::cmdAdd_Click() {
    const auto parent = GuardedSelection(
        SelectedId(*m_parents), AddChildGuardMessage(m_levels.parent.word, m_levels.child.word));
    if (!parent)
        return;
    // The new child belongs to the parent that passed the guard.
    ShowChildDialog(-1, *parent);
    Setup(*parent);
}

void TwoLevelConfigDialog::cmdEdit_Click() {
    const auto child =
        GuardedSelection(SelectedId(*lstItems), EditGuardMessage(m_levels.child.word));
    if (!child)
        return;
    // The parent is read again for Setup, so the same parent stays chosen and its children are
    // refilled with the edit shown.
    ShowChildDialog(*child, chosenParent());
    Setup(chosenParent());
}

void TwoLevelConfigDialog::cmdRemove_Click() {
    const auto child =
        GuardedSelection(SelectedId(*lstItems), RemoveGuardMessage(m_levels.child.word));
    if (child && RemoveConfigRecord(m_levels.child, *child))
        Setup(chosenParent());
}

void TwoLevelConfigDialog::cmdCancel_Click() {
    // Every change was already stored by its own handler, so Close only unloads.
    Unload();
}
