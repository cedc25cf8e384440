/*
 * Shared pieces of the configuration dialogs that keep named records. It builds their refusal and
 * question texts, fills lists and combo boxes with records whose ids ride along as item data, and
 * reads the chosen id back. It removes a record only after checking that it is not the kind's
 * default, not in use and confirmed by the user. ConfigNameDialog edits one record's name: a
 * record id of -1 means a new record, and OK either inserts it or renames the existing one.
 */
#include "ConfigDialogs.h"

#include "platform/core/Database.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/HelpKey.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QString EditGuardMessage(const QString& word) {
    return QStringLiteral("No %1 has been selected to edit. Please select a %1 and try again.")
        .arg(word);
}

QString RemoveGuardMessage(const QString& word) {
    return QStringLiteral("Please select a %1 to remove.").arg(word);
}

QString AddChildGuardMessage(const QString& parentWord, const QString& childWord) {
    return QStringLiteral("No %1 has been selected to add the %2 to. Please select a %1 to "
                          "continue.")
        .arg(parentWord, childWord);
}

QString EmptyNameMessage(const QString& word) {
    return QStringLiteral("Please enter a %1 name to continue.").arg(word);
}

// A kind's own question, when it has one, replaces the generic sentence built from its word.
QString DeleteQuestion(const ConfigKind& kind) {
    if (!kind.deleteQuestion.isEmpty())
        return kind.deleteQuestion;
    return QStringLiteral("Are you sure you want to delete this %1?").arg(kind.word);
}

void ShowRefusal(const QString& prompt) {
    MsgBox(prompt, vbCritical);
}

QString ChangeFailedMessage(const QString& why) {
    return QStringLiteral("The change could not be saved, so nothing was changed. ") + why;
}

// A database error supplies its own message; any other exception falls back to its what() text
// read as UTF-8.
void ReportChangeFailed(const std::exception& error) {
    const auto* db = dynamic_cast<const DbError*>(&error);
    ShowRefusal(ChangeFailedMessage(db ? db->message() : QString::fromUtf8(error.what())));
}

// Each entry keeps its record id under Qt::UserRole, which is where SelectedId reads it back.
void FillList(QListWidget& list, const QList<NamedRecord>& rows) {
    list.clear();
    for (const NamedRecord& row : rows) {
        auto* entry = new QListWidgetItem(row.name, &list);
        entry->setData(Qt::UserRole, row.id);
    }
}

void FillList(VbComboBox& combo, const QList<NamedRecord>& rows) {
    combo.Clear();
    for (const NamedRecord& row : rows) {
        combo.AddItem(row.name);
        combo.setItemData(combo.NewIndex(), row.id);
    }
}

std::optional<qint64> SelectedId(const QListWidget& list) {
    // An item that is current but not selected counts as no choice.
    const QListWidgetItem* entry = list.currentItem();
    if (!entry || !entry->isSelected())
        return std::nullopt;
    return entry->data(Qt::UserRole).toLongLong();
}

std::optional<qint64> SelectedId(const VbComboBox& combo) {
    const int index = combo.ListIndex();
    if (index < 0)
        return std::nullopt;
    return combo.ItemData(index);
}

// The selection is returned unchanged, so callers can both test it and use it after the refusal
// has been shown.
std::optional<qint64> GuardedSelection(std::optional<qint64> selected, const QString& guard) {
    if (!selected)
        ShowRefusal(guard);
    return selected;
}

void SelectFirst(QListWidget& list) {
    if (list.count() > 0)
        list.setCurrentRow(0);
}

// An id of -1 selects the first entry; any other id selects the entry carrying that id, and an
// empty combo is left alone.
void ChooseParent(VbComboBox& combo, qint64 id) {
    if (combo.ListCount() == 0)
        return;
    if (id == -1)
        combo.setListIndex(0);
    else
        SelectComboByItemData(combo, id);
}

bool RemoveConfigRecord(const ConfigKind& kind, qint64 id) {
    // A defaultId of 0 means the kind has no protected default record.
    if (kind.defaultId != 0 && id == kind.defaultId) {
        ShowRefusal(kind.defaultRefusal);
        return false;
    }
    std::optional<qint64> uses;
    // With no countSql the use count stays empty and reads as 0, so the record is never treated as
    // in use; a failed count stops the removal.
    if (!kind.countSql.isEmpty() && !TryChange([&] { uses = CountRecordUses(kind.countSql, id); }))
        return false;
    if (uses.value_or(0) != 0) {
        ShowRefusal(kind.inUseRefusal);
        return false;
    }
    // Only an answer of Yes goes on; No and Cancel both leave the record in place.
    if (MsgBox(DeleteQuestion(kind), vbYesNoCancel + vbQuestion) != vbYes)
        return false;
    // Kinds that list their own deletes run those; the rest delete one row by id from their table,
    // which is bracketed in the SQL.
    const QStringList deletes = kind.deletes.isEmpty()
                                    ? QStringList{QStringLiteral("DELETE FROM [") + kind.table +
                                                  QStringLiteral("] WHERE id = ?")}
                                    : kind.deletes;
    return TryChange([&] { DeleteRecord(deletes, id); });
}

void SetHelpTopic(QWidget* window, int topic) {
    SetHelpTopic(window, [topic] { return topic; });
}

void SetHelpTopic(QWidget* window, std::function<int()> topic) {
    InstallHelpKey(window, HelpFile, std::move(topic));
}

ConfigNameDialog::ConfigNameDialog(QWidget* parent, const QString& name, const ConfigKind& kind,
                                   qint64 recordId, const Layout& layout,
                                   const QString& instructions)
    : VbDialog(parent)
    , m_kind(kind)
    , m_recordId(recordId) {
    setObjectName(name);
    setWindowTitle(kind.word + QStringLiteral(" Details"));
    setFont(DesignFont());
    SetWidth(this, layout.width);
    SetHeight(this, layout.height);

    lblInstructions = NewLabel(this, QStringLiteral("Label1"), instructions, layout.instructionLeft,
                               layout.instructionTop, 5685, 255);
    txtName = NewTextBox(this, QStringLiteral("txtName"), layout.boxLeft, layout.boxTop, 2115, 285);
    lblName = NewLabel(this, QStringLiteral("Label2"), QStringLiteral("Name:"), layout.labelLeft,
                       layout.labelTop, 1635, 255, txtName);
    // The box lies over the label's overlong design width.
    txtName->raise();
    cmdOk = NewButton(this, QStringLiteral("cmdOk"), QStringLiteral("OK"), layout.okLeft,
                      layout.buttonsTop, 1095, 375);
    cmdCancel = NewButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                          layout.cancelLeft, layout.buttonsTop, 1095, 375);
    SetDefaultButton(cmdOk);
    SetCancelButton(cmdCancel);
    ConnectHandler(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    ConnectHandler(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void ConfigNameDialog::Form_Load() {
    // The not-found message leaves the dialog open with an empty name box, so OK would rename the
    // missing id rather than insert.
    if (m_recordId != -1 && !loadRecord(m_recordId))
        MsgBox(kRecordNotFound, vbOKOnly + m_kind.notFoundIcon);
    txtName->setFocus();
}

bool ConfigNameDialog::loadRecord(qint64 id) {
    const auto name = ReadRecordName(m_kind.table, id);
    if (name)
        txtName->setText(*name);
    return name.has_value();
}

void ConfigNameDialog::updateRecord(qint64 id, const QString& name) {
    RenameRecord(m_kind.table, id, name);
}

void ConfigNameDialog::cmdOk_Click() {
    // A name of blanks is a name; only the empty text is refused.
    const QString name = txtName->text();
    if (name.isEmpty()) {
        ShowRefusal(EmptyNameMessage(m_kind.word));
        txtName->setFocus();
        return;
    }
    if (!checkTyped())
        return;
    qint64 savedId = m_recordId;
    // savedId starts as the edited record's id, so after a rename m_savedId is that id; only an
    // insert replaces it with the new one.
    const bool saved = TryChange([&] {
        if (m_recordId == -1)
            savedId = insertRecord(name);
        else
            updateRecord(m_recordId, name);
    });
    // After a failed save the dialog stays open with the typed name, and m_savedId keeps its
    // earlier value.
    if (!saved)
        return;
    m_savedId = savedId;
    setResult(QDialog::Accepted);
    Unload();
}

void ConfigNameDialog::cmdCancel_Click() {
    setResult(QDialog::Rejected);
    Unload();
}
