/*
 * Runs the inventory import wizard: a welcome page, a file page that checks the typed name, a
 * preview page that reads the file, maps its columns to item fields and imports on Next, and a
 * closing page. RunImportWizard keeps one ImportChoices and one ImportRun for the whole run and
 * hands both to the preview page each time it is built. That way the qualifier, the first-line
 * choice and the mapping survive Back and Next, and a repeat of the same import is recognised.
 * ImportFileName is the global the file page writes and the preview reads. The preview page lays
 * out a scrolling mapping area in twips, one label and drop-down per field, and moves its inner
 * panel as the scroll bar changes.
 */
#include "ImportWizard.h"

#include "catalogue/InventoryPanel.h"
#include "platform/widgets/DesignControls.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/MainShell.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

// Written only by the file page once a name passes its checks; shown again when that page opens,
// so the last name comes back.
QString ImportFileName;

namespace {

constexpr qint16 kEndPage = 5;

const QString kNoQualifier = QStringLiteral("(none)");

// The preview page is taller than the others and has no side picture: its
// mapping area and grid take the page's whole width.
constexpr int kPreviewFrameTop = 4740;

// The mapping area: the visible window, the scrolling panel inside it and
// the rows the panel holds.
constexpr int kBackHeight = 1425;
constexpr int kForeTop = 60;
constexpr int kForeHeight = 6000;
constexpr int kLabelHeight = 195;
constexpr int kComboHeight = 315;
// Label and drop-down share one row step, the label centred on its
// drop-down, so that no row drifts from its caption however many there are.
constexpr int kRowStep = kComboHeight + 50;
constexpr int kLabelOffset = (kComboHeight - kLabelHeight) / 2;
constexpr int kScrollStep = 150;

// Any page number other than 1 to 4 gives no page.
std::unique_ptr<WizardPageWindow> MakeImportPage(qint16 page, QWidget* owner, WizardVariables vars,
                                                 ImportChoices& choices, ImportRun& imports) {
    switch (page) {
    case 1:
        return std::make_unique<frmWizImport_Welcome>(owner, vars);
    case 2:
        return std::make_unique<frmWizImport_File>(owner, vars);
    case 3:
        return std::make_unique<frmWizImport_Preview>(owner, vars, choices, imports);
    case 4:
        return std::make_unique<frmWizImport_Complete>(owner, vars);
    default:
        return nullptr;
    }
}

// Shows the inventory panel with its list rebuilt, as View Inventory does.
void ShowInventoryPanel() {
    // With no shell, or no panel of that type, nothing is shown.
    MainShell* shell = TheMainShell();
    if (auto* inventory =
            shell ? qobject_cast<InventoryPanel*>(shell->Panel(PanelId::Inventory)) : nullptr)
        inventory->mnuViewInventory_Click();
}

} // namespace

ImportChoices FreshImportChoices() {
    return {
        .textQualifier = kNoQualifier, .firstLineHasNames = true, .fields = BuildImportFields()};
}

void RunImportWizard() {
    // Each run starts from fresh choices: no text qualifier, names on the first line, and the
    // fields BuildImportFields gives.
    ImportChoices choices = FreshImportChoices();
    // What the preview page's Next imported stays, whichever way the wizard ends.
    ImportRun imports;
    qint16 currentPage = 0;
    bool cancelled = false;
    const bool finished = RunWizard({currentPage, cancelled, WizardShowWelcome, kEndPage},
                                    [&](qint16 page, QWidget* owner, WizardVariables vars) {
                                        return MakeImportPage(page, owner, vars, choices, imports);
                                    });
    // The inventory is shown only when RunWizard reports the wizard finished; a cancelled run
    // shows nothing, even if rows were imported.
    if (finished)
        ShowInventoryPanel();
}

// ---------------------------------------------------------------------------

frmWizImport_Welcome::frmWizImport_Welcome(QWidget* parent, WizardVariables vars)
    : WizardWelcomeWindow(parent, vars, QStringLiteral("frmWizImport_Welcome"),
                          QStringLiteral("Inventory Import Wizard"),
                          QStringLiteral("Welcome to the Inventory Import Wizard"),
                          QStringLiteral("Using this wizard you can import inventory "
                                         "information.")) {}

// ---------------------------------------------------------------------------

frmWizImport_File::frmWizImport_File(QWidget* parent, WizardVariables vars)
    : WizardPageWindow(parent, vars, QStringLiteral("frmWizImport_File"),
                       QStringLiteral("Choose the file to import"),
                       QStringLiteral("Enter the CSV file to import or click browse to locate "
                                      "it.")) {
    cmdAdd =
        AddFileNameRow(txtName, QStringLiteral("CSV file to import:"), QStringLiteral("cmdAdd"));
    ConnectHandler(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    ButtonsLastInTabOrder();
    // Prefilled with the last name and selected, so typing replaces it.
    txtName->setText(ImportFileName);
    txtName->selectAll();
}

void frmWizImport_File::cmdAdd_Click() {
    QString chosen;
    try {
        // A dialog that throws gets the read failure message; an empty result means no file was
        // chosen and the typed name stays.
        chosen = GetOpenFileName(this, QString(), QString(), QStringLiteral("CSV (*.csv)|*.csv"));
    } catch (const std::exception&) {
        MsgBox(
            QStringLiteral("Unable to read file, please check you have permissions and try again."),
            vbOKOnly + vbCritical);
        return;
    }
    if (!chosen.isEmpty())
        txtName->setText(chosen);
}

bool frmWizImport_File::LeavePage() {
    const QString name = txtName->text();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("No file has been entered. Please enter a file to continue."),
               vbCritical);
        return false;
    }
    // A folder's name, a folder or a hidden file is no file to import.
    const QFileInfo file(name);
    if (name.endsWith(u'\\') || name.endsWith(u'/') || !file.isFile() || file.isHidden()) {
        MsgBox(QStringLiteral("Cannot open file. Please select a file to continue."), vbCritical);
        return false;
    }
    // Only a name that passed the checks is kept for the preview.
    ImportFileName = name;
    return true;
}

// ---------------------------------------------------------------------------

frmWizImport_Preview::frmWizImport_Preview(QWidget* parent, WizardVariables vars,
                                           ImportChoices& choices, ImportRun& imports)
    : WizardPageWindow(parent, vars, QStringLiteral("frmWizImport_Preview"),
                       QStringLiteral("Choose the fields to import"),
                       QStringLiteral("Choose the fields you want to import."))
    , m_choices(choices)
    , m_imports(imports) {
    // Without the side picture the message spans the page, and the button frame moves down to
    // kPreviewFrameTop, the page growing by the frame's height.
    picWizard->hide();
    Move(lblMessage, 60, 240, 6465, 495);
    SetHeight(this, kPreviewFrameTop + Height(fraButtons));
    SetTop(fraButtons, kPreviewFrameTop);

    lblImportFields = NewLabel(this, QStringLiteral("lblImportFields"),
                               QStringLiteral("Import Fields:"), 60, 810, 2400, 195);
    picBack = NewBox(this, QStringLiteral("picBack"), 90, 1050, 6465, kBackHeight);
    picFore = NewBox(picBack, QStringLiteral("picFore"), 60, kForeTop, 5895, kForeHeight);
    VScroll = new QScrollBar(Qt::Vertical, picBack);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    Move(VScroll, 6150, 0, 285, 1395);

    // Row i sits at i × 365 twips (kRowStep), and its label 60 twips lower ((315 − 195) / 2), so
    // label and drop-down stay centred on each other.
    int comboTop = 0;
    const qsizetype count = m_choices.fields.size();
    for (qsizetype i = 0; i < count; ++i) {
        const int index = int(i) + 1;
        const ImportField& field = m_choices.fields[i];
        auto* combo = NewComboBox(picFore, QStringLiteral("cboImportField"), 2430, comboTop, 2655,
                                  kComboHeight);
        SetArrayIndex(combo, index);
        combo->setAccessibleName(field.DisplayName);
        cboImportField.Add(index, combo);
        QLabel* label = NewArrayLabel(picFore, lblTableField, QStringLiteral("lblTableField"),
                                      index, field.DisplayName + QStringLiteral(":"), 0,
                                      comboTop + kLabelOffset, 2400, kLabelHeight, combo);
        label->installEventFilter(this);
        combo->installEventFilter(this);
        // With no titles yet the combo holds only "(ignore)": a field whose Column is −1 shows it,
        // and any other field shows no entry until a preview fills the titles.
        FillMappingCombo(*combo, {}, field.Column);
        comboTop += kRowStep;
    }
    picBack->installEventFilter(this);
    picFore->installEventFilter(this);
    // More rows than the designed panel holds make it taller, and the scroll
    // bar reaches the last of them.
    const int rowsBottom = comboTop - kRowStep + kComboHeight + 60;
    SetHeight(picFore, std::max(kForeHeight, rowsBottom));
    // Steps of 150 twips needed before the last row's bottom fits the 1425-twip window, rounded
    // up; for 7310 that is ceil((7310 + 60 − 1425) / 150) = 40, so the range reaches 41.
    const int stepsToLastRow =
        std::max(0, (rowsBottom + kForeTop - kBackHeight + kScrollStep - 1) / kScrollStep);
    VScroll->setRange(1, std::max(int(2 * count), 1 + stepsToLastRow));
    VScroll->setSingleStep(1);
    // One page is 1425 / 150 = 9 steps.
    VScroll->setPageStep(kBackHeight / kScrollStep);
    VScroll->setValue(1);
    ConnectHandler(VScroll, &QScrollBar::valueChanged, this, [this] { VScroll_Change(); });

    lblPreview = NewLabel(this, QStringLiteral("lblPreview"), QStringLiteral("Preview:"), 60, 2610,
                          2400, 195);
    g = NewGrid(this, QStringLiteral("g"), 60, 2850, 6525, 1395);
    g->setVisible(false);
    lblRows =
        NewLabel(this, QStringLiteral("lblRows"), QStringLiteral("Rows"), 90, 4350, 1800, 195);
    cboSep = NewComboBox(this, QStringLiteral("cboSep"), 3270, 4320, 945);
    lblSep = NewLabel(this, QStringLiteral("lblSep"), QStringLiteral("String separator:"), 1950,
                      4365, 1290, 195, cboSep);
    for (const QString& entry :
         {QStringLiteral("\""), QStringLiteral("'"), QStringLiteral("#"), kNoQualifier})
        cboSep->AddItem(entry);
    chkFirstLine = NewCheckBox(this, QStringLiteral("chkFirstLine"),
                               QStringLiteral("First line has field names"), 4350, 4350, 2235, 255);
    ButtonsLastInTabOrder();
    // The page opens on the mapping, so that Enter there is Next once the
    // preview allows it (Next itself is disabled until then).
    if (cboImportField.Exists(1))
        cboImportField(1)->setFocus();

    // The page's controls exist by now, so the preview can take the grid, the rows label and Next.
    Preview = std::make_unique<ImportPreview>(*g, *lblRows, *cmdNext);
    // These handlers fire while the choices are restored just below, but the preview is not Ready
    // until Start, so they do nothing; the first real preview comes from Start's timer.
    ConnectHandler(cboSep, &VbComboBox::Click, this, [this] { DoImportPreview(); });
    ConnectHandler(chkFirstLine, &QCheckBox::toggled, this, [this] { DoImportPreview(); });
    // Not loaded yet: these previews do nothing.
    SelectComboByText(*cboSep, m_choices.textQualifier);
    chkFirstLine->setChecked(m_choices.firstLineHasNames);
    Preview->Start([this] { DoImportPreview(); });
}

QList<VbComboBox*> frmWizImport_Preview::MappingCombos() const {
    QList<VbComboBox*> combos;
    for (VbComboBox* combo : cboImportField)
        combos << combo;
    return combos;
}

void frmWizImport_Preview::DoImportPreview() {
    Preview->DoImportPreview(ImportFileName,
                             {CsvQualifierOf(cboSep->Text()), chkFirstLine->isChecked()},
                             m_choices.fields, MappingCombos());
}

void frmWizImport_Preview::VScroll_Change() {
    // Value 1 puts the panel at its designed top of 60 twips; each step above 1 moves it 150 twips
    // up, so 41 gives 60 − 40 × 150 = −5940.
    SetTop(picFore, kForeTop - (VScroll->value() - 1) * kScrollStep);
}

void frmWizImport_Preview::ScrollIntoView(const QWidget* row) {
    // The row's top and bottom as seen in the visible window, whose height is kBackHeight.
    const int shownTop = Top(picFore) + Top(row);
    const int shownBottom = shownTop + Height(row);
    int value = VScroll->value();
    // Only as many whole steps as needed, rounded up: a top at −100 moves back one step, and a
    // bottom at 1500 moves on ceil(75 / 150) = 1.
    if (shownTop < 0)
        value -= (-shownTop + kScrollStep - 1) / kScrollStep;
    else if (shownBottom > kBackHeight)
        value += (shownBottom - kBackHeight + kScrollStep - 1) / kScrollStep;
    // QScrollBar keeps the value within its range, and the change moves the panel through
    // VScroll_Change.
    VScroll->setValue(value);
}

bool frmWizImport_Preview::eventFilter(QObject* watched, QEvent* event) {
    // The window, the panel, and every widget directly on the panel (the labels and drop-downs);
    // the scroll bar itself sits on picBack, not picFore, so its own wheel events pass untouched.
    const bool inMappingArea = watched == picBack || watched == picFore ||
                               (watched->parent() == picFore && watched->isWidgetType());
    if (inMappingArea && event->type() == QEvent::Wheel) {
        // Anywhere over the mapping area (labels, drop-downs, gaps) the wheel
        // scrolls it. Sent as a new event, which goes to the scroll bar alone.
        const auto* wheel = static_cast<QWheelEvent*>(event);
        QWheelEvent scroll(QPointF(), wheel->globalPosition(), wheel->pixelDelta(),
                           wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                           wheel->phase(), wheel->inverted(), wheel->source(),
                           wheel->pointingDevice());
        QCoreApplication::sendEvent(VScroll, &scroll);
        // Returning true keeps the original wheel event from the watched widget.
        return true;
    }
    // A drop-down reached with Tab comes into view.
    if (inMappingArea && event->type() == QEvent::FocusIn && watched != picBack &&
        watched != picFore)
        ScrollIntoView(static_cast<QWidget*>(watched));
    // All other events go on to the base page's filter.
    return WizardPageWindow::eventFilter(watched, event);
}

bool frmWizImport_Preview::LeavePage() {
    // Only a table the preview read to its end is imported.
    if (!Preview->HasTable())
        return false;
    // The choices are kept before importing, so Back and a later visit to this page restore them,
    // and the mapping passed to Write is the one shown.
    m_choices.textQualifier = cboSep->Text();
    m_choices.firstLineHasNames = chkFirstLine->isChecked();
    const QList<VbComboBox*> combos = MappingCombos();
    for (qsizetype i = 0; i < combos.size() && i < m_choices.fields.size(); ++i) {
        // No entry chosen (a column an earlier file had): the field is not imported.
        const VbComboBox& combo = *combos[i];
        // Item data is −1 for "(ignore)" and the column index otherwise, so an unchosen or ignored
        // field gets −1 and is not imported.
        m_choices.fields[i].Column =
            combo.ListIndex() < 0 ? qint16(-1) : qint16(combo.ItemData(combo.ListIndex()));
    }
    // A refused or failed import returns false, which keeps the wizard on this page.
    return m_imports.Write(ImportFileName, Preview->Table(), m_choices.fields);
}

// ---------------------------------------------------------------------------

frmWizImport_Complete::frmWizImport_Complete(QWidget* parent, WizardVariables vars)
    : WizardFinishWindow(parent, vars, QStringLiteral("frmWizImport_Complete"),
                         QStringLiteral("Data has been imported. Click Finish to close the "
                                        "wizard.")) {}
