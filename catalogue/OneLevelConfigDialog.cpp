/*
 * Runs the list dialog of a one-level configuration kind. Add, edit and remove act on the entry
 * selected in lstItems and word their guards with the kind's word. Setup runs after each dialog
 * and after a completed removal.
 */
#include "OneLevelConfigDialog.h"

#include "platform/widgets/ErrorGuard.h"

#include <QListWidget>
#include <QPushButton>

OneLevelConfigDialog::OneLevelConfigDialog(QWidget* parent, const ConfigKind& kind)
    : VbDialog(parent)
    , m_kind(kind) {}

// Dereferences the controls, so it must run after they exist. A double-click on an entry acts like
// Edit.
void OneLevelConfigDialog::WireControls() {
    SetCancelButton(cmdCancel);
    ConnectHandler(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    ConnectHandler(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    ConnectHandler(cmdRemove, &QPushButton::clicked, this, [this] { cmdRemove_Click(); });
    ConnectHandler(lstItems, &QListWidget::itemDoubleClicked, this, [this] { cmdEdit_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void OneLevelConfigDialog::cmdAdd_Click() {
    ShowRecordDialog(-1);
    Setup();
}

void OneLevelConfigDialog::cmdEdit_Click() {
    const auto record = GuardedSelection(SelectedId(*lstItems), EditGuardMessage(m_kind.word));
    if (!record)
        return;
    ShowRecordDialog(*record);
    Setup();
}

void OneLevelConfigDialog::cmdRemove_Click() {
    const auto record = GuardedSelection(SelectedId(*lstItems), RemoveGuardMessage(m_kind.word));
    // Setup runs only when the record was really deleted. A refusal or a No answer leaves the list
    // as it is.
    if (record && RemoveConfigRecord(m_kind, *record))
        Setup();
}

void OneLevelConfigDialog::cmdCancel_Click() {
    Unload();
}
