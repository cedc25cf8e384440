// Every command that writes a file the user names (the exports, the mailing
// list, the web order page) refuses the program's own open database under any
// of its names, and the files SQLite keeps beside it: a clear message, and
// nothing written.

#include "AppFixture.h"
#include "TestFiles.h"
#include "WizardTestHelpers.h"
#include "tests/support/BindMount.h"

#include "exchange/ExchangeMenus.h"
#include "exchange/MailingListWizard.h"
#include "platform/core/Database.h"
#include "platform/widgets/ErrorGuard.h"
#include "shared/core/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <unistd.h>

namespace {

const QString kDatabaseInUse = QStringLiteral(
    "This file is the database in use and cannot be written over. Choose another file name.");

class DatabaseInUse : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
        ASSERT_TRUE(m_other.isValid());
    }
    QTemporaryDir m_other;
};

TEST_F(DatabaseInUse, EveryCommandThatWritesAChosenFileRefusesTheDatabaseInUse) {
    Insert("INSERT INTO customer (FirstName, Email) VALUES ('Ann', 'ann@example.com')");
    DbConnection().Execute("UPDATE settings SET webbookingemail = 'orders@example.com', "
                           "webbookingproviderindex = 0");
    const QString database = DatabaseFile();
    QDir(AppFolder()).mkdir("sub");
    QDir(m_other.path()).mkdir("x");
    const QString symlink = m_other.filePath("link.csv");
    const QString hardLink = m_other.filePath("hard.csv");
    const QString linkedFolder = m_other.filePath("folder");
    const QString dangling = m_other.filePath("j");
    ASSERT_TRUE(QFile::link(database, symlink));
    ASSERT_EQ(
        ::link(QFile::encodeName(database).constData(), QFile::encodeName(hardLink).constData()),
        0);
    ASSERT_TRUE(QFile::link(AppFolder(), linkedFolder));
    // Links to files that do not exist while the database is in the log's mode.
    ASSERT_FALSE(QFile::exists(database + "-journal"));
    ASSERT_TRUE(QFile::link(database + "-journal", dangling));
    ASSERT_TRUE(QFile::link(AppFolder() + "/sub", m_other.filePath("x/sublink")));
    QList<QString> targets = {
        database,
        symlink,
        hardLink,
        AppFolder() + "/sub/../db.mdb",
        AppFolder() + "/./db.mdb",
        linkedFolder + "/db.mdb",
        database + "-wal",
        database + "-shm",
        database + "-journal",
        dangling,
        m_other.filePath("x/sublink/../db.mdb-journal"),
    };
    // The database's folder mounted a second time, where the system lets us.
    BindMount bound(AppFolder(), m_other.filePath("bound"));
    if (bound.Mounted())
        targets << m_other.filePath("bound/db.mdb-journal") << m_other.filePath("bound/db.mdb");
    // Each is refused in the save dialog's step, before any question about
    // replacing the file: the dialog is then shown again, and cancelled.
    const auto saveDialog = [this](const QString& path, const std::function<void()>& click) {
        Files().AnswerSave(path);
        Files().AnswerSave("");
        const qsizetype asked = Files().Log().size();
        click();
        EXPECT_EQ(Files().Log().size(), asked + 2) << "the dialog asks again";
    };
    const struct {
        const char* name;
        std::function<void(const QString& path)> run;
    } commands[] = {
        {"customers export",
         [&](const QString& path) { saveDialog(path, [] { mnuFileExportCustomers_Click(); }); }},
        {"invoices export",
         [&](const QString& path) { saveDialog(path, [] { mnuFileExportResCSV_Click(); }); }},
        {"inventory export",
         [&](const QString& path) { saveDialog(path, [] { mnuFileExpInventory_Click(); }); }},
        {"web order page",
         [&](const QString& path) { saveDialog(path, [] { mnuWebCreatePage_Click(); }); }},
        {"mailing list",
         [](const QString& path) {
             MailingListFileName = path;
             const QStringList pages =
                 DrivePages({{"frmWizMailList_File",
                              [](QDialog* page) {
                                  ClickNext(page);
                                  EXPECT_TRUE(page->isVisible()) << "the name is refused";
                                  ClickCancel(page);
                              }}},
                            [] { RunHandler([] { mnuCustMailingList_Click(); }); });
             EXPECT_FALSE(pages.contains("frmWizMailList_Complete"));
         }},
    };
    // Reading leaves the database and its log as they are: any byte changed
    // below was written by a command.
    DbConnection().Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    const QByteArray databaseBefore = FileBytes(database);
    const QByteArray logBefore = FileBytes(database + "-wal");
    for (const auto& command : commands) {
        for (const QString& target : targets) {
            SCOPED_TRACE(std::string(command.name) + " to " + target.toStdString());
            const bool existed = QFile::exists(target);
            const qsizetype shown = Msgs().Log().size();
            Msgs().Expect(kDatabaseInUse, vbOK);
            command.run(target);
            ASSERT_EQ(Msgs().Log().size(), shown + 1) << "no question before the refusal";
            EXPECT_EQ(Msgs().Log().constLast().prompt, kDatabaseInUse);
            EXPECT_EQ(Msgs().Log().constLast().icon, vbCritical);
            EXPECT_EQ(QFile::exists(target), existed);
        }
    }
    EXPECT_EQ(FileBytes(database), databaseBefore);
    EXPECT_EQ(FileBytes(database + "-wal"), logBefore);
    EXPECT_TRUE(QFileInfo(symlink).isSymLink());
    EXPECT_EQ(Scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(Scalar("SELECT FirstName FROM customer WHERE Email = 'ann@example.com'").toString(),
              "Ann");
    // Any other name is written as before.
    const QString elsewhere = m_other.filePath("customers.csv");
    Files().AnswerSave(elsewhere);
    mnuFileExportCustomers_Click();
    EXPECT_TRUE(FileBytes(elsewhere).contains("Ann"));
}

} // namespace
