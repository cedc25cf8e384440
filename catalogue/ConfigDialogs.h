#pragma once

#include "catalogue/core/ConfigStore.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/VbDialog.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <exception>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class VbComboBox;

// What the configuration dialogs (warehouses and locations, tax rates,
// categories, price lists) share: one list of named records per level, the
// same guards, refusals and delete question worded with the kind's word, and
// one name dialog per kind. Each dialog states only where it differs.

// One kind of record.
struct ConfigKind {
    QString word = {};  // as its messages name it: "Warehouse"
    QString table = {}; // its table
    // Counts the rows that still use a record (the id bound); empty: none do.
    QString countSql = {};
    QString inUseRefusal = {};
    // A row that is never deleted (0: none), refused before any count.
    qint64 defaultId = 0;
    QString defaultRefusal = {};
    // Empty: "Are you sure you want to delete this <word>?".
    QString deleteQuestion = {};
    // Empty: "DELETE FROM [<table>] WHERE id = ?".
    QStringList deletes = {};
    // The icon of "Record not found." (a plain box unless the kind says so).
    int notFoundIcon = 0;
};

QString EditGuardMessage(const QString& word);
QString RemoveGuardMessage(const QString& word);
QString AddChildGuardMessage(const QString& parentWord, const QString& childWord);
QString EmptyNameMessage(const QString& word);
QString DeleteQuestion(const ConfigKind& kind);
inline const QString kRecordNotFound = QStringLiteral("Record not found.");

// A guard, refusal or empty-name message: critical icon, OK.
void ShowRefusal(const QString& prompt);

// "The change could not be saved, so nothing was changed. " and why.
QString ChangeFailedMessage(const QString& why);
void ReportChangeFailed(const std::exception& error);

// Runs one write; a failure is reported and gives false, with the stored
// data as it was (every write is one transaction).
template <class F> bool TryChange(F&& change) {
    try {
        change();
        return true;
    } catch (const std::exception& error) {
        ReportChangeFailed(error);
        return false;
    }
}

// Lists: the entry's text is the record's name (or `text`), its data the id.
void FillList(QListWidget& list, const QList<NamedRecord>& rows);
void FillList(VbComboBox& combo, const QList<NamedRecord>& rows);
// The id of the selected entry; nothing when none is selected.
std::optional<qint64> SelectedId(const QListWidget& list);
std::optional<qint64> SelectedId(const VbComboBox& combo);
// The selected id; when none is selected the guard is shown and nothing given.
std::optional<qint64> GuardedSelection(std::optional<qint64> selected, const QString& guard);
// Selects the first entry, when there is one.
void SelectFirst(QListWidget& list);
// Chooses the parent whose id is given (-1: the first one), raising the
// combo's Click; nothing is chosen when no entry carries that id.
void ChooseParent(VbComboBox& combo, qint64 id);

// The removal once a record is selected: the default-row refusal, the in-use
// count and its refusal, then the question; only Yes deletes. True when the
// record was deleted.
bool RemoveConfigRecord(const ConfigKind& kind, qint64 id);

// Shows a kind's name dialog modally over `owner`, made with `args` (the
// record's id, -1 for a new one, and what else the kind needs). Gives the id
// of the record stored by OK; nothing when the dialog was cancelled.
template <class NameDialog, class... Args>
std::optional<qint64> ShowNameDialog(QWidget* owner, Args... args) {
    NameDialog dialog(owner, args...);
    ShowModal(&dialog);
    return dialog.SavedId();
}

// F1 anywhere in the window opens the help file at this topic.
void SetHelpTopic(QWidget* window, int topic);
// Same, the topic chosen when F1 is pressed (for example by the focus).
void SetHelpTopic(QWidget* window, std::function<int()> topic);

// The name dialog of a kind: an instruction, "Name:" and txtName, OK and
// Cancel. The record id -1 makes a new record.
class ConfigNameDialog : public VbDialog {
    Q_OBJECT
public:
    // Where the controls lie, in twips; the instruction is 5685 x 255, the
    // name label 1635 wide, the buttons 1095 x 375.
    struct Layout {
        int width = 0;
        int height = 0;
        int instructionLeft = 90;
        int instructionTop = 90;
        int labelLeft = 0;
        int labelTop = 480;
        int boxLeft = 0;
        int boxTop = 450;
        int okLeft = 0;
        int cancelLeft = 0;
        int buttonsTop = 900;
    };

    QLabel* lblInstructions = nullptr;
    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The record the dialog edits; -1 for a new one.
    qint64 RecordId() const { return m_recordId; }
    // The id of the record OK stored (a new record's new id); nothing before
    // that or when the dialog was cancelled.
    std::optional<qint64> SavedId() const { return m_savedId; }

protected:
    ConfigNameDialog(QWidget* parent, const QString& name, const ConfigKind& kind, qint64 recordId,
                     const Layout& layout, const QString& instructions);

    // Fills the boxes from the record; the subclass's constructor calls it.
    void Form_Load();
    // Stores a new record named as typed and gives its id.
    virtual qint64 insertRecord(const QString& name) = 0;
    // A kind with further boxes overrides these three. Fills the boxes from
    // the stored record; false when there is none.
    virtual bool loadRecord(qint64 id);
    // Checked after the name, before anything is written; false keeps the
    // dialog open (the override says why).
    virtual bool checkTyped() { return true; }
    // Rewrites the stored record; a missing one changes nothing.
    virtual void updateRecord(qint64 id, const QString& name);

    const ConfigKind& Kind() const { return m_kind; }

private:
    void cmdOk_Click();
    void cmdCancel_Click();

    ConfigKind m_kind;
    qint64 m_recordId;
    std::optional<qint64> m_savedId;
};
