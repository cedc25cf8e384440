// Every command that writes a file the user names (the exports, the mailing
// list, the web order page) refuses the program's own open database under any
// of its names, and the files SQLite keeps beside it: a clear message, and
// nothing written.

#include "AppFixture.h"
#include "TestFiles.h"
#include "WizardTestHelpers.h"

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
    const QString symlink = m_other.filePath("link.csv");
    const QString hardLink = m_other.filePath("hard.csv");
    const QString linkedFolder = m_other.filePath("folder");
    ASSERT_TRUE(QFile::link(database, symlink));
    ASSERT_EQ(
        ::link(QFile::encodeName(database).constData(), QFile::encodeName(hardLink).constData()),
        0);
    ASSERT_TRUE(QFile::link(AppFolder(), linkedFolder));
    const QString targets[] = {
        database,
        symlink,
        hardLink,
        AppFolder() + "/sub/../db.mdb",
        AppFolder() + "/./db.mdb",
        linkedFolder + "/db.mdb",
        database + "-wal",
        database + "-shm",
        database + "-journal",
    };
    const struct {
        const char* name;
        std::function<void(const QString& path)> run;
        bool asksToReplace = false; // an existing file, before anything else
    } commands[] = {
        {"customers export",
         [this](const QString& path) {
             Files().AnswerSave(path);
             mnuFileExportCustomers_Click();
         }},
        {"invoices export",
         [this](const QString& path) {
             Files().AnswerSave(path);
             mnuFileExportResCSV_Click();
         }},
        {"inventory export",
         [this](const QString& path) {
             Files().AnswerSave(path);
             mnuFileExpInventory_Click();
         }},
        {"web order page",
         [this](const QString& path) {
             Files().AnswerSave(path);
             mnuWebCreatePage_Click();
         }},
        {"mailing list",
         [this](const QString& path) {
             MailingListFileName = path;
             DrivePages({}, [] { RunHandler([] { mnuCustMailingList_Click(); }); });
         },
         true},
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
            if (command.asksToReplace && existed)
                Msgs().Expect(target + " already exists.\nDo you want to replace it?", vbYes);
            Msgs().Expect(kDatabaseInUse, vbOK);
            command.run(target);
            ASSERT_GT(Msgs().Log().size(), shown);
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
