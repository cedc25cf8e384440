/*
 * The mailing-list wizard's pages, the text it writes and the run that joins them. RunWizard shows
 * the pages MakeMailListPage builds, and the File page's Next stores the accepted name in
 * MailingListFileName. Once the wizard finishes, RunMailingListWizard queries the addresses and
 * writes them to that name. MailingListFileName is the only state the pages and the run share, and
 * it keeps its value between runs.
 */
#include "MailingListWizard.h"

#include "exchange/FileCommands.h"
#include "exchange/core/TextFile.h"
#include "platform/core/Database.h"
#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/MsgBox.h"
#include "shared/core/Globals.h"
#include "shared/modMain.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

QString MailingListFileName;

namespace {

constexpr qint16 kEndPage = 4;

// Maps a page number to its window: 1 welcome, 2 file, 3 complete; any other number gives nullptr.
std::unique_ptr<WizardPageWindow> MakeMailListPage(qint16 page, QWidget* owner,
                                                   WizardVariables vars) {
    switch (page) {
    case 1:
        return std::make_unique<frmWizMailList_Welcome>(owner, vars);
    case 2:
        return std::make_unique<frmWizMailList_File>(owner, vars);
    case 3:
        return std::make_unique<frmWizMailList_Complete>(owner, vars);
    default:
        return nullptr;
    }
}

} // namespace

// Empty and NULL addresses are left out by the WHERE clause, but duplicates are kept because there
// is no DISTINCT. join adds ", " only between items: "a@x" and "b@y" give "a@x, b@y". With no
// matching customers the text is empty and an empty file is written.
QString MailingListText() {
    QStringList addresses;
    DbReader rows = DbConnection().OpenReader(
        QStringLiteral("SELECT email FROM customer WHERE email<>'' AND email IS NOT NULL ORDER BY "
                       "email COLLATE LOCALE;"));
    while (rows.Read())
        addresses << rows.Text(0);
    return addresses.join(QStringLiteral(", "));
}

// Nothing is read or written unless RunWizard returns true. The file name is whatever the File
// page's Next last stored.
void RunMailingListWizard() {
    qint16 page = 0;
    bool cancelled = false;
    if (!RunWizard({page, cancelled, MailWizardShowWelcome, kEndPage}, MakeMailListPage))
        return;
    // The text is read whole before the file is touched, so a failing query
    // leaves any old file as it was.
    const QString text = MailingListText();
    ShowFileWriteOutcome(WriteTextFile(MailingListFileName, text),
                         QStringLiteral("Unable to write to file ") + MailingListFileName +
                             QStringLiteral("."));
}

frmWizMailList_Welcome::frmWizMailList_Welcome(QWidget* parent, WizardVariables vars)
    : WizardWelcomeWindow(parent, vars, QStringLiteral("frmWizMailList_Welcome"),
                          QStringLiteral("Email Mailing List Wizard"),
                          QStringLiteral("Welcome to the Email Mailing List Wizard"),
                          QStringLiteral("Using this wizard you can create a mailing list of your "
                                         "customers.")) {}

frmWizMailList_File::frmWizMailList_File(QWidget* parent, WizardVariables vars)
    : WizardPageWindow(parent, vars, QStringLiteral("frmWizMailList_File"),
                       QStringLiteral("Enter the Mailing List filename"),
                       QStringLiteral("Enter the filename you would like to populate with your "
                                      "email list.")) {
    cmdBrowse = AddFileNameRow(txtName, QStringLiteral("Mailing List Filename:"),
                               QStringLiteral("cmdBrowse"));
    ConnectHandler(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    ButtonsLastInTabOrder();
    // Offers the name from the last accepted run; before any run the global is an empty QString.
    txtName->setText(MailingListFileName);
}

// A cancelled dialog returns an empty name, so the field and m_confirmed keep their earlier
// values.
void frmWizMailList_File::cmdBrowse_Click() {
    const QString chosen = ChooseFileToWrite(QStringLiteral("Text documents (*.txt)|*.txt"), this);
    if (chosen.isEmpty())
        return;
    txtName->setText(chosen);
    // Records that the save dialog has already asked about this name, so LeavePage does not ask a
    // second time.
    m_confirmed = chosen;
}

bool frmWizMailList_File::LeavePage() {
    const QString name = txtName->text();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("No mailing list filename has been entered. Please enter a "
                              "filename to continue."),
               vbCritical);
        return false;
    }
    // The database in use is refused before any question or the last page.
    if (DbConnection().OwnsFile(name)) {
        MsgBox(DatabaseInUseMessage(), vbCritical);
        return false;
    }
    // The question is asked only when the name differs from the one Browse confirmed and names an
    // existing regular file. For example, after Browse picks list.txt, Next asks nothing. If the
    // field is then edited to an existing other.txt, Next asks, and since No is the default
    // button, anything but Yes keeps the page open.
    if (name != m_confirmed && QFileInfo(name).isFile() &&
        MsgBox(name + QStringLiteral(" already exists.\nDo you want to replace it?"),
               vbYesNo + vbExclamation + vbDefaultButton2) != vbYes)
        return false;
    // This is stored only after every check passes, so a refused name never reaches the run.
    MailingListFileName = name;
    return true;
}

frmWizMailList_Complete::frmWizMailList_Complete(QWidget* parent, WizardVariables vars)
    : WizardFinishWindow(parent, vars, QStringLiteral("frmWizMailList_Complete"),
                         QString::fromLatin1(kFinishConfigurationMessage)) {}
