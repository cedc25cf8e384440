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
#include "exchange/core/DatabaseBackup.h"
#include "exchange/core/TextFile.h"
#include "platform/core/Database.h"
#include "platform/widgets/ErrorGuard.h"
#include "shared/core/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <sys/stat.h>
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
        Insert("INSERT INTO customer (FirstName, Email) VALUES ('Ann', 'ann@example.com')");
        DbConnection().Execute("UPDATE settings SET webbookingemail = 'orders@example.com', "
                               "webbookingproviderindex = 0");
    }
    void TearDown() override {
        m_bound.reset();
        AppFixture::TearDown();
    }

    // Names that reach the database in use or a file beside it, each another way.
    QList<QString> NamesOfTheDatabase();

    QTemporaryDir m_other;
    std::unique_ptr<BindMount> m_bound;
};

QList<QString> DatabaseInUse::NamesOfTheDatabase() {
    const QString database = DatabaseFile();
    QDir(AppFolder()).mkdir("sub");
    QDir(m_other.path()).mkdir("x");
    const QString symlink = m_other.filePath("link.csv");
    const QString hardLink = m_other.filePath("hard.csv");
    const QString linkedFolder = m_other.filePath("folder");
    const QString dangling = m_other.filePath("j");
    EXPECT_TRUE(QFile::link(database, symlink));
    EXPECT_EQ(
        ::link(QFile::encodeName(database).constData(), QFile::encodeName(hardLink).constData()),
        0);
    EXPECT_TRUE(QFile::link(AppFolder(), linkedFolder));
    // Links to files that do not exist while the database is in the log's mode.
    EXPECT_FALSE(QFile::exists(database + "-journal"));
    EXPECT_TRUE(QFile::link(database + "-journal", dangling));
    EXPECT_TRUE(QFile::link(AppFolder() + "/sub", m_other.filePath("x/sublink")));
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
    // A folder linked to one in the program's folder, and in it a link to
    // "../db.mdb": from there, ".." is the program's folder.
    EXPECT_TRUE(QFile::link(AppFolder() + "/sub", m_other.filePath("inside")));
    EXPECT_TRUE(QFile::link("../db.mdb", AppFolder() + "/sub/list.csv"));
    EXPECT_TRUE(QFile::link("../db.mdb-wal", AppFolder() + "/sub/log.csv"));
    targets << m_other.filePath("inside/list.csv") << m_other.filePath("inside/log.csv");
    // The database's folder mounted a second time, where the system lets us.
    m_bound = std::make_unique<BindMount>(AppFolder(), m_other.filePath("bound"));
    if (m_bound->Mounted())
        targets << m_other.filePath("bound/db.mdb-journal") << m_other.filePath("bound/db.mdb");
    return targets;
}

TEST_F(DatabaseInUse, EveryCommandThatWritesAChosenFileRefusesTheDatabaseInUse) {
    const QString database = DatabaseFile();
    const QString symlink = m_other.filePath("link.csv");
    const QList<QString> targets = NamesOfTheDatabase();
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

// The writers judge a name themselves, on the folder they then write
// through: called without the dialog's check before them, each still refuses
// every name of the database in use, and writes nothing.
TEST_F(DatabaseInUse, TheWritersThemselvesRefuseEveryNameOfTheDatabaseInUse) {
    const QString database = DatabaseFile();
    const QList<QString> targets = NamesOfTheDatabase();
    DbConnection().Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    const QByteArray databaseBefore = FileBytes(database);
    const QByteArray logBefore = FileBytes(database + "-wal");
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        const bool existed = QFile::exists(target);
        EXPECT_EQ(WriteWholeFile(target, "a,b\r\n"), FileWrite::DatabaseInUse);
        WholeFileWriter pieces(target);
        EXPECT_EQ(pieces.Open(), FileWrite::DatabaseInUse);
        EXPECT_EQ(BackupDatabase(DbConnection(), target), BackupOutcome::LiveDatabase);
        EXPECT_EQ(QFile::exists(target), existed);
    }
    EXPECT_EQ(FileBytes(database), databaseBefore);
    EXPECT_EQ(FileBytes(database + "-wal"), logBefore);
    EXPECT_EQ(Scalar("PRAGMA integrity_check").toString(), "ok");
}

// A folder of the program's that links to a folder elsewhere, and there a
// link to "../db.mdb" or "../db.mdb-wal": the system puts that ".." beside
// the folder the link leads to, not beside the program's folder, and both the
// check and the write go by the system. The file is written under its name,
// in place of the link; neither the database in use nor the files the links
// lead to are touched.
TEST_F(DatabaseInUse, ALinkInALinkedFolderIsReplacedAndReachesNoOtherFile) {
    const QString database = DatabaseFile();
    ASSERT_TRUE(QDir(m_other.path()).mkdir("shared"));
    ASSERT_TRUE(QFile::link(m_other.filePath("shared"), AppFolder() + "/docs"));
    const QByteArray otherDatabase = "another program's database";
    const QByteArray otherLog = "another program's log";
    WriteFileBytes(m_other.filePath("db.mdb"), otherDatabase);
    WriteFileBytes(m_other.filePath("db.mdb-wal"), otherLog);
    const QString path = AppFolder() + "/docs/list.csv";
    const QString link = m_other.filePath("shared/list.csv");
    const struct {
        const char* name;
        const char* written; // a text the file holds once written
        std::function<void()> run;
    } commands[] = {
        {"customers export", "Ann",
         [&] {
             Files().AnswerSave(path);
             mnuFileExportCustomers_Click();
         }},
        {"web order page", "orders@example.com",
         [&] {
             Files().AnswerSave(path);
             mnuWebCreatePage_Click();
         }},
        {"mailing list", "ann@example.com",
         [&] {
             MailingListFileName = path;
             Msgs().Expect(path + " already exists.\nDo you want to replace it?", vbYes);
             DrivePages({}, [] { RunHandler([] { mnuCustMailingList_Click(); }); });
         }},
    };
    DbConnection().Execute("PRAGMA wal_checkpoint(TRUNCATE)");
    const QByteArray databaseBefore = FileBytes(database);
    const QByteArray logBefore = FileBytes(database + "-wal");
    for (const auto& command : commands) {
        for (const char* target : {"../db.mdb", "../db.mdb-wal"}) {
            SCOPED_TRACE(std::string(command.name) + " through a link to " + target);
            QFile::remove(link);
            ASSERT_TRUE(QFile::link(target, link));
            const qsizetype shown = Msgs().Log().size();
            command.run();
            for (qsizetype i = shown; i < Msgs().Log().size(); ++i)
                EXPECT_NE(Msgs().Log()[i].icon, vbCritical) << Msgs().Log()[i].prompt.toStdString();
            EXPECT_FALSE(QFileInfo(link).isSymLink()) << "the link is replaced";
            EXPECT_TRUE(FileBytes(link).contains(command.written));
            EXPECT_EQ(FileBytes(database), databaseBefore);
            EXPECT_EQ(FileBytes(database + "-wal"), logBefore);
            EXPECT_EQ(FileBytes(m_other.filePath("db.mdb")), otherDatabase);
            EXPECT_EQ(FileBytes(m_other.filePath("db.mdb-wal")), otherLog);
        }
    }
    EXPECT_EQ(Scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(Scalar("SELECT FirstName FROM customer WHERE Email = 'ann@example.com'").toString(),
              "Ann");
}

} // namespace
