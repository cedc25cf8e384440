#pragma once

#include "exchange/ImportPreview.h"
#include "exchange/WizardSequence.h"
#include "exchange/core/ItemImport.h"
#include "platform/widgets/ControlArray.h"

#include <QList>
#include <QString>
#include <memory>

class FlexGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class VbComboBox;

// The item import wizard: a CSV file, its preview with a column chosen for
// each item field and price list, and the import. The import is written, all
// rows or none, when the preview page is left with Next, and stays whichever
// way the wizard ends; Finish then shows the inventory panel.

// The file accepted on the File page, offered again at the next run; it
// lasts while the program runs.
extern QString ImportFileName;

// The choices of one run of the wizard, which the preview page's Next
// stores: the "String separator:" entry, the first-line option and the
// fields a column can be mapped to, with the chosen columns.
struct ImportChoices {
    QString textQualifier;
    bool firstLineHasNames = true;
    QList<ImportField> fields;
};
// A fresh run's choices: "(none)", checked, and every field unmapped.
ImportChoices FreshImportChoices();

// File > "Import In&ventory...".
void RunImportWizard();

class frmWizImport_Welcome : public WizardWelcomeWindow {
    Q_OBJECT
public:
    frmWizImport_Welcome(QWidget* parent, WizardVariables vars);
};

// "Choose the file to import": the file typed or chosen with Browse. Next
// refuses an empty name and a name that is not an existing, visible file.
class frmWizImport_File : public WizardPageWindow {
    Q_OBJECT
public:
    frmWizImport_File(QWidget* parent, WizardVariables vars);

    void cmdAdd_Click();

    QLineEdit* txtName = nullptr;
    QPushButton* cmdAdd = nullptr;

protected:
    bool LeavePage() override;
};

// "Choose the fields to import": one label and combo per import field in a
// scrolling area, the preview grid with its qualifier and first-line options.
// The wheel over the mapping area scrolls it, and a drop-down reached with
// Tab is scrolled into view.
class frmWizImport_Preview : public WizardPageWindow {
    Q_OBJECT
public:
    frmWizImport_Preview(QWidget* parent, WizardVariables vars, ImportChoices& choices,
                         ImportRun& imports);

    // Reads the file again with the page's current choices.
    void DoImportPreview();
    void VScroll_Change();

    QLabel* lblImportFields = nullptr;
    QWidget* picBack = nullptr;
    QWidget* picFore = nullptr;
    QScrollBar* VScroll = nullptr;
    ControlArray<QLabel> lblTableField; // from 1, one per import field
    ControlArray<VbComboBox> cboImportField;
    QLabel* lblPreview = nullptr;
    FlexGrid* g = nullptr;
    QLabel* lblSep = nullptr;
    VbComboBox* cboSep = nullptr;
    QCheckBox* chkFirstLine = nullptr;
    QLabel* lblRows = nullptr;
    std::unique_ptr<ImportPreview> Preview; // over g, lblRows and cmdNext

protected:
    // Stores the choices and the mapping and imports the rows (ImportRun:
    // nothing again for the same file, table and mapping, a question first
    // for the same file otherwise); a file without rows, a No or a failing
    // import keeps the page open (nothing was written).
    bool LeavePage() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<VbComboBox*> MappingCombos() const;
    // Scrolls the mapping area so that `row` (a label or drop-down) shows whole.
    void ScrollIntoView(const QWidget* row);

    ImportChoices& m_choices;
    ImportRun& m_imports;
};

class frmWizImport_Complete : public WizardFinishWindow {
    Q_OBJECT
public:
    frmWizImport_Complete(QWidget* parent, WizardVariables vars);
};
