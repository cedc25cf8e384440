// The mailing-list wizard: its pages, the file's exact bytes, the file name
// kept between runs, and a file that is replaced in one step or not at all.

#include "AppFixture.h"
#include "TestFiles.h"
#include "UiTestHelpers.h"
#include "WizardTestHelpers.h"

#include "exchange/ExchangeMenus.h"
#include "exchange/MailingListWizard.h"
#include "exchange/core/TextFile.h"
#include "platform/widgets/ErrorGuard.h"
#include "shared/core/Globals.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The cast is unchecked, so each driver must name the page type that matches the page name it was
// registered under.
template <class Page> Page& As(QDialog* d) {
    return *static_cast<Page*>(d);
}

// Clicks through the shared WizardPageWindow base, so it works on every page; on the Complete page
// cmdNext reads "&Finish", so there it finishes the wizard.
void Next(QDialog* d) {
    As<WizardPageWindow>(d).cmdNext->click();
}
void Cancel(QDialog* d) {
    As<WizardPageWindow>(d).cmdCancel->click();
}

// Listed in the order the wizard shows them; tests index this array 0 to 2, and CancelOnAnyPage
// loops over exactly these three.
const char* const kPages[] = {"frmWizMailList_Welcome", "frmWizMailList_File",
                              "frmWizMailList_Complete"};

const QString kNoName = QStringLiteral(
    "No mailing list filename has been entered. Please enter a filename to continue.");

class MailingListWizard : public AppFixture {
protected:
    // MailingListFileName is a global that outlives a run, so it is cleared here; otherwise the
    // File page box would not start empty, as the empty-name test expects.
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
        MailingListFileName.clear();
        ASSERT_TRUE(m_dir.isValid());
    }

    // The email is bound as a parameter so that Variant::Null() and "" reach the table as distinct
    // values.
    void AddCustomer(const Variant& email) {
        Insert("INSERT INTO customer (FirstName, Email) VALUES ('C', ?)", {email});
    }

    // One run; the File page types `name` unless it has a driver of its own.
    void Run(const QString& name, QHash<QString, PageDriver> drivers = {}) {
        // A driver the caller gives for the File page replaces typing `name`; drivers is taken by
        // value, so adding this default never changes the caller's map.
        if (!drivers.contains(kPages[1]))
            drivers[kPages[1]] = [name](QDialog* d) {
                Type(As<frmWizMailList_File>(d).txtName, name);
                Next(d);
            };
        // m_shown keeps growing across runs, so tests clear it before a second Run whose page
        // order they check.
        m_shown += DrivePages(drivers, [] { RunHandler([] { mnuCustMailingList_Click(); }); });
    }

    static QByteArray Bytes(const QString& path) { return FileBytes(path); }
    static void Write(const QString& path, const QByteArray& bytes) { WriteFileBytes(path, bytes); }
    // Every file lives in m_dir, which QTemporaryDir deletes together with the fixture.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QStringList m_shown;
};

} // namespace

// Null and empty emails are left out; the rest are sorted without regard to case (Amy, bob, bob,
// josé, zed), duplicates stay, and they are joined by ", " with no trailing line break.
TEST_F(MailingListWizard, WritesTheAddressesInOrderWithoutRegardToCaseOnOneLine) {
    AddCustomer("zed@example.com");
    AddCustomer(Variant::Null());
    AddCustomer("Amy@example.com");
    AddCustomer("");
    AddCustomer("bob@example.com");
    AddCustomer("jos\u00e9@example.com");
    AddCustomer("bob@example.com");
    Run(Path("list"),
        {{kPages[0],
          [](QDialog* d) {
              auto& p = As<frmWizMailList_Welcome>(d);
              EXPECT_EQ(p.windowTitle(), "Email Mailing List Wizard");
              EXPECT_EQ(p.Label2->text(), "Welcome to the Email Mailing List Wizard");
              EXPECT_EQ(p.lblWelcomeMessage->text(),
                        "Using this wizard you can create a mailing list of your customers.");
              Next(d);
          }},
         {kPages[2], [](QDialog* d) {
              auto& p = As<WizardFinishWindow>(d);
              EXPECT_EQ(p.lblMessage->text(), "Click Finish to complete your configuration.");
              EXPECT_EQ(p.cmdNext->text(), "&Finish");
              Next(d);
          }}});
    EXPECT_EQ(m_shown, QStringList({kPages[0], kPages[1], kPages[2]}));
    // "\xc3\xa9" is é in UTF-8, so the file is expected to hold UTF-8 bytes.
    EXPECT_EQ(Bytes(Path("list")), QByteArray("Amy@example.com, bob@example.com, "
                                              "bob@example.com, jos\xc3\xa9@example.com, "
                                              "zed@example.com"));
    EXPECT_EQ(MailingListFileName, Path("list"));
    // The list file did not exist before, so no replace question or other message box is shown.
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

// The only customer has an empty email, so the text is empty; zero bytes proves the old 29-byte
// file was replaced outright, with none of its tail left.
TEST_F(MailingListWizard, NoAddressesGiveAnEmptyFileThatReplacesALongerOneWhole) {
    AddCustomer("");
    Write(Path("list.txt"), "an older and much longer list");
    Msgs().Expect(Path("list.txt") + " already exists.\nDo you want to replace it?", vbYes);
    Run(Path("list.txt"));
    EXPECT_EQ(Bytes(Path("list.txt")), QByteArray());
    EXPECT_EQ(Msgs().Log().value(0).buttons, vbYesNo);
}

TEST_F(MailingListWizard, FilePageRefusesAnEmptyNameAndOffersTheLastNameAccepted) {
    AddCustomer("a@example.com");
    Run("", {{kPages[1],
              [this](QDialog* d) {
                  auto& p = As<frmWizMailList_File>(d);
                  EXPECT_EQ(p.windowTitle(), "Enter the Mailing List filename");
                  EXPECT_EQ(p.lblMessage->text(),
                            "Enter the filename you would like to populate with your email list.");
                  EXPECT_EQ(p.txtName->text(), "");
                  // Expect is queued before the click because the message box appears during the
                  // click.
                  Msgs().Expect(kNoName, vbOK);
                  p.cmdNext->click();
                  // After the refusal the File page is still shown, so a second Next can be tried
                  // on the same page.
                  EXPECT_TRUE(p.isVisible());
                  Type(p.txtName, Path("first"));
                  p.cmdNext->click();
              }},
             {kPages[2], Cancel}});
    EXPECT_EQ(Msgs().Log().value(0).icon, vbCritical);
    EXPECT_FALSE(QFile::exists(Path("first"))) << "cancelled: nothing written";
    // The name is kept as soon as Next accepts it, even though the run is then cancelled on the
    // Complete page.
    EXPECT_EQ(MailingListFileName, Path("first")) << "accepted with Next";

    m_shown.clear();
    // In the second run the box starts with the name kept from the first run, and Next alone
    // writes the file.
    Run("", {{kPages[1], [this](QDialog* d) {
                  EXPECT_EQ(As<frmWizMailList_File>(d).txtName->text(), Path("first"));
                  Next(d);
              }}});
    EXPECT_EQ(Bytes(Path("first")), QByteArray("a@example.com"));
}

TEST_F(MailingListWizard, BrowsePutsTheChosenNameInTheBoxAndItsDialogHasAskedAlready) {
    AddCustomer("a@example.com");
    Write(Path("chosen.txt"), "old");
    // Save answers are used in order: "" stands for a cancelled dialog, after which the box must
    // still read "kept".
    Files().AnswerSave("");
    Files().AnswerSave(Path("chosen.txt"));
    Run("", {{kPages[1], [](QDialog* d) {
                  auto& p = As<frmWizMailList_File>(d);
                  EXPECT_EQ(p.cmdBrowse->text(), "&Browse");
                  Type(p.txtName, "kept");
                  p.cmdBrowse->click(); // cancelled
                  EXPECT_EQ(p.txtName->text(), "kept");
                  p.cmdBrowse->click();
                  // chosen.txt exists, yet no Msgs expectation is set: a name picked in the save
                  // dialog skips the wizard's own replace question.
                  p.cmdNext->click();
              }}});
    ASSERT_EQ(Files().Log().size(), 2);
    EXPECT_EQ(Files().Log()[1].kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(Files().Log()[1].filter, "Text documents (*.txt)|*.txt");
    EXPECT_EQ(Bytes(Path("chosen.txt")), QByteArray("a@example.com"));
}

TEST_F(MailingListWizard, ATypedNameOfAnExistingFileAsksBeforeReplacingIt) {
    AddCustomer("a@example.com");
    Write(Path("old.txt"), "keep me");
    const QString question = Path("old.txt") + " already exists.\nDo you want to replace it?";
    Run(Path("old.txt"), {{kPages[1], [&](QDialog* d) {
                               auto& p = As<frmWizMailList_File>(d);
                               Type(p.txtName, Path("old.txt"));
                               // Answering No keeps the File page open, so the driver must then
                               // cancel to end the run.
                               Msgs().Expect(question, vbNo);
                               p.cmdNext->click();
                               EXPECT_TRUE(p.isVisible()) << "No stays on the page";
                               p.cmdCancel->click();
                           }}});
    EXPECT_EQ(Bytes(Path("old.txt")), QByteArray("keep me"));
    EXPECT_EQ(Msgs().Log().value(0).icon, vbExclamation);
    EXPECT_EQ(Msgs().Log().value(0).defaultAnswer, vbNo);
}

TEST_F(MailingListWizard, CancelOnAnyPageWritesAndDeletesNothing) {
    AddCustomer("a@example.com");
    Write(Path("old.txt"), "keep me");
    MailingListFileName = Path("old.txt");
    // The File page driver answers Yes, yet the file must stay unchanged: it is replaced only on
    // Finish, not when the question is answered.
    for (int cancelOn = 0; cancelOn < 3; ++cancelOn) {
        SCOPED_TRACE(cancelOn);
        QHash<QString, PageDriver> drivers;
        drivers[kPages[1]] = [this](QDialog* d) {
            Msgs().Expect(Path("old.txt") + " already exists.\nDo you want to replace it?", vbYes);
            Next(d);
        };
        // Assigned after the File page driver, so when cancelOn is 1 Cancel overwrites it; when
        // cancelOn is 0 the File page is never reached.
        drivers[kPages[cancelOn]] = Cancel;
        Run("", drivers);
        EXPECT_EQ(Bytes(Path("old.txt")), QByteArray("keep me"));
    }
}

TEST_F(MailingListWizard, AFileThatCannotBeWrittenIsReportedAndAnOldOneLeftWhole) {
    AddCustomer("a@example.com");
    // A folder that cannot be made: its name is taken by a plain file.
    Write(Path("plain"), "x");
    // "plain" is a file, so no folder of that name can be made and this path cannot be written.
    const QString unwritable = Path("plain") + "/list.txt";
    Msgs().Expect("Unable to write to file " + unwritable + ".", vbOK);
    Run(unwritable);
    EXPECT_EQ(Msgs().Log().value(0).icon, vbCritical);

    // The text is read before the file is touched: a failing query leaves the old file.
    Write(Path("old.txt"), "keep me");
    MailingListFileName = Path("old.txt");
    // With the table dropped, the query that builds the text fails after the Yes to replacing.
    OpenDatabase().Execute("DROP TABLE customer");
    // Every message without its own Expect is answered OK.
    Msgs().AnswerAllWith(vbOK);
    Run("", {{kPages[1], [this](QDialog* d) {
                  Msgs().Expect(Path("old.txt") + " already exists.\nDo you want to replace it?",
                                vbYes);
                  Next(d);
              }}});
    EXPECT_EQ(Bytes(Path("old.txt")), QByteArray("keep me"));
    EXPECT_EQ(Msgs().Log().size(), 3);
}

TEST_F(MailingListWizard, HasAWelcomeFlagOfItsOwn) {
    Run("", {{kPages[0],
              [](QDialog* d) {
                  // Unchecking "display next time" on the Welcome page clears the wizard's own
                  // flag, MailWizardShowWelcome, while the shared WizardShowWelcome stays set.
                  As<WizardWelcomeWindow>(d).chkDisplayNext->setChecked(false);
                  Next(d);
              }},
             {kPages[1], Cancel}});
    EXPECT_FALSE(MailWizardShowWelcome);
    EXPECT_TRUE(WizardShowWelcome);
    m_shown.clear();
    Run("", {{kPages[1], Cancel}});
    // With the flag cleared, the next run opens on the File page.
    EXPECT_EQ(m_shown, QStringList({kPages[1]}));
}

TEST(TextFileWrite, KeepsEveryCharacterInUtf8WithoutByteOrderMark) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    // Holds one-, two-, three- and four-byte UTF-8 characters; the last lies outside the Basic
    // Multilingual Plane and so takes a surrogate pair in QString.
    const QString text = QString::fromUtf8("a\u20ac\u00e9\u4e2d\U0001F600b");
    ASSERT_EQ(WriteTextFile(path, text), FileWrite::Written);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Equal to toUtf8() with nothing before it, so no byte order mark was written.
    EXPECT_EQ(file.readAll(), text.toUtf8());
}
