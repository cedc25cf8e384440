/*
 * Exercises the main window's start-up load step: which database file it opens from the stored
 * DBPath setting, how it refuses a database it cannot or must not use, the lock it holds beside
 * that file, and the lists, captions, grids and panels it leaves behind. Each test may change
 * settings or the database file first, then calls Load and checks the shared connection, the
 * message-box log, the settings and the files on disk. The fixture creates the window lazily and
 * drops it before the base teardown. Tests that loop over cases close the shared connection and
 * reset the window at the end of each round, so every Load starts from a closed connection.
 */
#include "AppFixture.h"
#include "InvoiceEditorTestSeam.h"
#include "StartupSupport.h"
#include "TestHelpers.h"
#include "tests/exchange/FullDisk.h"
#include "tests/support/LeftFiles.h"
#include "tests/support/ReadOnlyMount.h"

#include "app/frmMain.h"
#include "catalogue/InventoryPanel.h"
#include "catalogue/ItemGroupsPanel.h"
#include "catalogue/VendorsPanel.h"
#include "catalogue/core/TaxStore.h"
#include "customers/CustomersPanel.h"
#include "invoicing/InvoiceHistoryPanel.h"
#include "invoicing/NewInvoicePanel.h"
#include "invoicing/reports/MainDataEnvironment.h"
#include "invoicing/reports/ReportsPanel.h"
#include "platform/core/AppInfo.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/Settings.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"
#include "shared/core/Globals.h"

#include "UiTestHelpers.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Settings section that every GetSetting and SaveSetting call in these tests reads or writes.
const QString kConfig = QStringLiteral("Config");
// Default handed to GetSetting, so an absent key reads back as this marker and a test can tell
// "never written" apart from a stored empty string.
const QString kMissing = QStringLiteral("<missing>");

// Collects the combo's items in index order from 0 up to ListCount minus 1; an empty combo gives
// an empty list.
QStringList Entries(const VbComboBox& combo) {
    QStringList entries;
    for (int i = 0; i < combo.ListCount(); ++i)
        entries << combo.List(i);
    return entries;
}

// Fixture that owns at most one main window, created on first use and kept until reset or
// teardown.
class LoadStep : public AppFixture {
protected:
    // The window is reset before the base teardown because it holds the lock beside the database;
    // the tests check that the lock is given up when the window goes.
    void TearDown() override {
        m_main.reset();
        AppFixture::TearDown();
    }

    // A main window as start-up creates it: built, not loaded, not shown.
    frmMain& Main() {
        // Created only on the first call; later calls return the same window, so a test can alter
        // it before Load and inspect it afterwards.
        if (!m_main)
            m_main = std::make_unique<frmMain>();
        return *m_main;
    }

    // Load returns false when the database cannot be opened or is refused; a window whose load
    // failed keeps returning false.
    bool LoadMain() { return Main().Load(); }

    // Changes the delivered database before the program opens it.
    void Prepare(const QString& sql) {
        // Runs the SQL and then closes the shared connection, so the load step finds it closed and
        // opens the file itself, changes included.
        OpenDatabase().Execute(sql);
        DbConnection().Close();
    }

    // Reads back DBPath with kMissing as default, so a result of kMissing means the load step
    // never wrote the key.
    static QString StoredDbPath() {
        return GetSetting(kSettingsAppName, kConfig, QStringLiteral("DBPath"), kMissing);
    }

    // cleanPath folds doubled slashes and trailing dots, so the comparisons hold however the
    // program joined folder and file name.
    static QString OpenedFile() { return QDir::cleanPath(DbConnection().FileName()); }

    // A fatal assertion in this helper returns only from the helper; the calling test goes on
    // after a failed write.
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Null until Main() is first called, and again after every reset.
    std::unique_ptr<frmMain> m_main;
};

// --- The database folder ----------------------------------------------------

TEST_F(LoadStep, WithoutDbPathOpensTheApplicationFolderAndWritesNothing) {
    // With no DBPath key the database in the application folder is opened, and the key stays
    // absent rather than being filled in.
    ASSERT_TRUE(LoadMain());
    EXPECT_TRUE(DbConnection().IsOpen());
    EXPECT_EQ(OpenedFile(), QDir::cleanPath(DatabaseFile()));
    EXPECT_EQ(StoredDbPath(), kMissing);
}

TEST_F(LoadStep, AnEmptyDbPathMeansTheApplicationFolder) {
    // An empty stored value counts as no folder: the application folder is used and the empty
    // value is not replaced.
    SaveSetting(kSettingsAppName, kConfig, "DBPath", "");
    ASSERT_TRUE(LoadMain());
    EXPECT_EQ(OpenedFile(), QDir::cleanPath(DatabaseFile()));
    EXPECT_EQ(StoredDbPath(), "") << "the empty value is left as it was";
}

TEST_F(LoadStep, AFolderWithoutSeparatorIsCompletedWithSlashAndStored) {
    QTemporaryDir data;
    ASSERT_TRUE(QFile::copy(DatabaseFile(), data.path() + "/db.mdb"));
    // Removing the application-folder copy makes a fallback to it fail, so a successful load
    // proves the named folder was used.
    ASSERT_TRUE(QFile::remove(DatabaseFile())) << "only the named folder may be used";
    SaveSetting(kSettingsAppName, kConfig, "DBPath", data.path());

    ASSERT_TRUE(LoadMain());
    EXPECT_EQ(OpenedFile(), QDir::cleanPath(data.path() + "/db.mdb"));
    // The folder is stored back with "/" appended: for example "/tmp/abc" becomes "/tmp/abc/".
    EXPECT_EQ(StoredDbPath(), data.path() + "/");
    m_main.reset(); // gives up the lock beside the database before its folder goes
}

TEST_F(LoadStep, AFolderEndingInASeparatorIsUsedAsStored) {
    QTemporaryDir data;
    ASSERT_TRUE(QFile::copy(DatabaseFile(), data.path() + "/db.mdb"));
    // Both separator characters end a folder; the stored value is not rewritten, the backslash
    // form included.
    for (const QString& stored : {data.path() + "/", data.path() + "\\"}) {
        SCOPED_TRACE(stored.toStdString());
        SaveSetting(kSettingsAppName, kConfig, "DBPath", stored);
        // A fresh window on the stack for each round; the connection is closed at the end of the
        // round so the next Load opens the file again.
        frmMain main;
        ASSERT_TRUE(main.Load());
        EXPECT_EQ(OpenedFile(), QDir::cleanPath(data.path() + "/db.mdb"));
        EXPECT_EQ(StoredDbPath(), stored);
        DbConnection().Close();
    }
}

// --- The database cannot be opened ------------------------------------------

TEST_F(LoadStep, AMissingDatabaseIsReportedAndNothingElseIsLoaded) {
    ASSERT_TRUE(QFile::remove(DatabaseFile()));
    // The message names the full path the program tried, folder plus "/db.mdb".
    const QString message = "Unable to open database " + AppFolder() + "/db.mdb";
    Msgs().Expect(message, vbOK);
    // A successful load sets this flag to true, so its staying false shows the steps after the
    // open never ran.
    WizardShowWelcome = false;
    frmMain& main = Main();
    // Invoice id 7 is set before Load; a successful load resets it to -1, so 7 afterwards shows
    // the starting values were not applied.
    InvoiceEditorTestSeam::SetInvoice(main.picNewInvoice->Invoice(), 7);
    // Caption as built, before Load, to show later that the post code step did not change it.
    const QString postCodeCaption = main.lblPostCode(0)->text();

    EXPECT_FALSE(main.Load());
    EXPECT_TRUE(main.LoadFailed());
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(DbConnection().IsOpen());
    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);
    EXPECT_EQ(Msgs().Log()[0].buttons, vbOKOnly);
    EXPECT_EQ(Msgs().Log()[0].title, "Inventory");

    // Nothing after the open ran.
    EXPECT_EQ(main.picNewInvoice->Invoice().InvoiceID(), 7);
    EXPECT_FALSE(WizardShowWelcome);
    EXPECT_TRUE(main.AppHelpFile().isEmpty());
    EXPECT_EQ(Child<VbComboBox>(main.picNewInvoice, "cboPaymentMethod")->ListCount(), 0);
    EXPECT_EQ(Child<VbComboBox>(main.picArrivals, "cboInvoiceFilter")->ListCount(), 0);
    EXPECT_EQ(main.gInvoices()->TextMatrix(0, 0), "");
    EXPECT_EQ(main.lblPostCode(0)->text(), postCodeCaption);
    EXPECT_EQ(StoredDbPath(), kMissing);

    // Loading again does nothing more.
    EXPECT_FALSE(main.Load());
    EXPECT_EQ(Msgs().Log().size(), 1);
}

TEST_F(LoadStep, TheFailureMessageNamesTheCompletedFolderWhichStaysStored) {
    QTemporaryDir empty;
    // A folder without the file, and one that is not there at all.
    for (const QString& folder : {empty.path(), empty.path() + "/gone"}) {
        SCOPED_TRACE(folder.toStdString());
        SaveSetting(kSettingsAppName, kConfig, "DBPath", folder);
        MsgBoxScript msgs;
        // The message names the folder with "/" added, the same completed form that is stored.
        msgs.Expect("Unable to open database " + folder + "/db.mdb", vbOK);
        frmMain main;
        EXPECT_FALSE(main.Load());
        EXPECT_EQ(msgs.Log().size(), 1);
        // The completed folder is stored even though the open then failed.
        EXPECT_EQ(StoredDbPath(), folder + "/");
        // No lock, journal or other file is left in the folder after the refusal.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList())
            << "nothing is left behind";
    }
}

// --- One copy of the program per database -----------------------------------

TEST_F(LoadStep, ADatabaseOpenInAnotherCopyIsLeftAloneWhateverNameReachesIt) {
    QTemporaryDir data;
    QTemporaryDir elsewhere;
    const QString file = data.path() + "/db.mdb";
    ASSERT_TRUE(QFile::copy(DatabaseFile(), file));
    const QString link = elsewhere.path() + "/db.mdb";
    // A hard link gives the same file a second name in another folder, so the lock has to
    // recognise the file itself and not just its path.
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    // The other copy works on the file through its own name, or through a
    // second name of the same file.
    for (const QString& otherName : {file, link}) {
        SCOPED_TRACE(otherName.toStdString());
        // Without a separator: completing the folder would be a write.
        SaveSetting(kSettingsAppName, kConfig, "DBPath", data.path());
        const QByteArray settingsBefore = SettingsFileBytes(kSettingsAppName);
        const QByteArray databaseBefore = FileBytes(file);
        OtherLockHolder otherCopy(otherName);
        ASSERT_TRUE(otherCopy.Holds());

        // The message log carries over from earlier rounds of the loop, so each round counts from
        // the size it found.
        const qsizetype shown = Msgs().Log().size();
        Msgs().Expect(InUseMessage(file), vbOK);
        frmMain& main = Main();
        EXPECT_FALSE(main.Load());
        EXPECT_TRUE(main.LoadFailed());
        EXPECT_FALSE(main.isVisible());
        ASSERT_EQ(Msgs().Log().size(), shown + 1);
        EXPECT_EQ(Msgs().Log().constLast().icon, vbCritical);
        EXPECT_EQ(Msgs().Log().constLast().buttons, vbOKOnly);
        EXPECT_EQ(Msgs().Log().constLast().title, "Inventory");

        EXPECT_FALSE(DbConnection().IsOpen());
        EXPECT_EQ(Child<VbComboBox>(main.picNewInvoice, "cboPaymentMethod")->ListCount(), 0)
            << "nothing after the open ran";
        EXPECT_EQ(SettingsFileBytes(kSettingsAppName), settingsBefore)
            << "not even the folder is completed";
        EXPECT_EQ(FileBytes(file), databaseBefore);
        EXPECT_EQ(QDir(data.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"db.mdb"}))
            << "no journal beside the database";

        // Once the other copy has ended, the next start works on the database.
        otherCopy.Stop();
        m_main.reset();
        ASSERT_TRUE(LoadMain());
        EXPECT_EQ(OpenedFile(), QDir::cleanPath(file));
        EXPECT_EQ(StoredDbPath(), data.path() + "/");
        m_main.reset();
        DbConnection().Close();
    }
}

// Each case leaves one kind of leftover beside the database; the load must still succeed, take the
// lock, keep it while the window lives and give it up when the window goes.
TEST_F(LoadStep, TheLockLastsAsLongAsTheWindowAndNoLeftOverStandsInItsWay) {
    // A copy that crashed, and what older versions left beside the database:
    // lock files of every shape, a dead owner's among them.
    QProcess ended;
    // A process that has already ended supplies a PID that no running process owns, used as the
    // dead owner in one lock file.
    ended.start("true", QStringList());
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 deadPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    // Each case pairs a name for the trace with a function that leaves its leftover beside the
    // database.
    const struct {
        const char* name;
        std::function<void()> leave;
    } cases[] = {
        {"a killed copy",
         [this] {
             OtherLockHolder crashed(DatabaseFile());
             ASSERT_TRUE(crashed.Holds());
             crashed.Kill();
         }},
        {"an empty lock file", [this] { WriteFile(DatabaseFile() + ".lock", ""); }},
        {"a garbage lock file", [this] { WriteFile(DatabaseFile() + ".lock", "\x01\xff\n\n?"); }},
        {"an older format with a gone owner",
         [&] { WriteFile(DatabaseFile() + ".lock", QByteArray::number(deadPid) + "\n"); }},
        {"an unreadable lock file",
         [this] {
             WriteFile(DatabaseFile() + ".lock", "1\nvelmora-inventory\n\n");
             // Removing every permission makes the lock file unreadable to an ordinary user.
             QFile::setPermissions(DatabaseFile() + ".lock", {});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.leave();
        ASSERT_TRUE(LoadMain());
        EXPECT_TRUE(DbConnection().IsOpen());
        // LockHolder gives the PID that holds the lock, here this test process, and 0 once nobody
        // holds it.
        EXPECT_EQ(LockHolder(DatabaseFile()), QCoreApplication::applicationPid());
        {
            // Scoped so this second holder ends before the window is reset.
            OtherLockHolder otherCopy(DatabaseFile());
            EXPECT_FALSE(otherCopy.Holds()) << "held while the main window lives";
        }
        m_main.reset();
        EXPECT_EQ(LockHolder(DatabaseFile()), 0) << "given up with the main window";
        // Once the window is gone another process can take the lock, and then gives it up again.
        OtherLockHolder next(DatabaseFile());
        EXPECT_TRUE(next.Holds());
        next.Stop();
        DbConnection().Close();
        // The leftover file is removed so the next case starts with only its own.
        QFile::remove(DatabaseFile() + ".lock");
    }
}

// Folder names with semicolons, quotes, an equals sign, an apostrophe and surrounding blanks must
// each open the right file for both the main connection and the reports.
TEST_F(LoadStep, AnyFolderNameAUserCanMakeOpens) {
    QTemporaryDir base;
    for (const QString& name : {QStringLiteral("shop;data"), QStringLiteral("\"quoted\";x=1"),
                                QStringLiteral("'it's'"), QStringLiteral(" blank ; ")}) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = base.path() + "/" + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(DatabaseFile(), folder + "/db.mdb"));
        SaveSetting(kSettingsAppName, kConfig, "DBPath", folder + "/");
        ASSERT_TRUE(LoadMain());
        EXPECT_EQ(OpenedFile(), QDir::cleanPath(folder + "/db.mdb"));
        EXPECT_EQ(LockHolder(folder + "/db.mdb"), QCoreApplication::applicationPid());
        // Resetting the reports data environment first makes it open a connection for the folder
        // now stored rather than an earlier one.
        ResetMainDataEnvironment();
        DataEnvironment& reports = MainDataEnvironment();
        ASSERT_NO_THROW(reports.OpenConnection());
        EXPECT_EQ(QDir::cleanPath(reports.MainConn.FileName()), QDir::cleanPath(folder + "/db.mdb"))
            << "the reports work on the same file";
        // Reset again because the temporary folder is removed at the end of the test while a
        // report connection would still point into it.
        ResetMainDataEnvironment(); // its folder goes with this test
        m_main.reset();
        DbConnection().Close();
    }
}

// Another program's SQLite file, or one of ours that lacks a table or a
// column the program works on, is refused before anything is written to it,
// not even the switch to write-ahead logging.
TEST_F(LoadStep, ADatabaseWithoutTheProgramsTablesIsRefusedUntouched) {
    // The last field defaults to false: a fresh empty SQLite file is created and given the schema;
    // when true, a copy of the delivered database is changed instead.
    const struct {
        const char* name;
        const char* schema;
        bool onTheDelivered = false; // the schema changes a copy of the delivered database
    } cases[] = {
        {"another program's tables", "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT);"
                                     "INSERT INTO notes (body) VALUES ('keep');"},
        {"only one of the program's tables", "CREATE TABLE customer (id INTEGER PRIMARY KEY);"},
        {"the three tables every panel lists and nothing else",
         "CREATE TABLE customer (id INTEGER PRIMARY KEY); CREATE TABLE item (id INTEGER PRIMARY "
         "KEY); CREATE TABLE invoice (id INTEGER PRIMARY KEY);"},
        {"the delivered database without its invoice lines", "DROP TABLE InvoiceLine;", true},
        {"the delivered database in log mode without one table",
         "PRAGMA journal_mode=WAL; DROP TABLE BookingSlip;", true},
        {"the delivered database with a column renamed",
         "ALTER TABLE invoice RENAME COLUMN Notes TO Remarks;", true},
        {"a newer layout whose invoices need a value the program never gives",
         "ALTER TABLE invoice ADD COLUMN Channel TEXT NOT NULL DEFAULT 'shop';"
         "PRAGMA writable_schema=ON;"
         "UPDATE sqlite_master SET sql = replace(sql, ' DEFAULT ''shop''', '') "
         "WHERE name = 'invoice';",
         true},
    };
    QTemporaryDir data;
    const QString file = data.path() + "/db.mdb";
    // Stored with the separator already in place, so the setting itself is never rewritten here.
    SaveSetting(kSettingsAppName, kConfig, "DBPath", data.path() + "/");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous round's file, so sqlite3_open below creates a new one unless a
        // delivered copy is put there first.
        QFile::remove(file);
        if (c.onTheDelivered) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(DELIVERED_DB), file));
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // The file's bytes after setup; the refused load must leave them exactly alike, journal
        // mode byte included.
        const QByteArray before = FileBytes(file);

        const qsizetype shown = Msgs().Log().size();
        Msgs().Expect("Unable to open database " + file, vbOK);
        EXPECT_FALSE(LoadMain());
        EXPECT_EQ(Msgs().Log().size(), shown + 1);
        EXPECT_FALSE(DbConnection().IsOpen());
        EXPECT_EQ(FileBytes(file), before);
        EXPECT_EQ(QDir(data.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"db.mdb"}))
            << "no log or shared memory beside it";
        // Even a refused load that took the lock has given it up when Load returns.
        EXPECT_EQ(LockHolder(file), 0) << "the lock is given up with the start";
        m_main.reset();
    }
}

// On a nearly full disk the start writes no log out ahead of the work: the
// room the user has stays free for every program on that disk.
TEST_F(LoadStep, ANearlyFullDiskIsNotFilledByTheStart) {
    // The test needs a real tmpfs; where none can be mounted it is skipped rather than failed.
    FullDisk disk(FullDisk::Way::RealTmpfs, 4096);
    if (!disk.Usable())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    ASSERT_TRUE(QFile::copy(DatabaseFile(), disk.FilePath("db.mdb")));
    SaveSetting(kSettingsAppName, kConfig, "DBPath", disk.Path() + "/");
    // 1700 KiB rounded down to a whole number of 4096-byte blocks: 1740800 / 4096 is exactly 425,
    // so kFree is 1740800 bytes.
    constexpr qint64 kFree = 1700 * 1024 / 4096 * 4096;
    ASSERT_TRUE(disk.Fill(kFree));

    ASSERT_TRUE(LoadMain());
    EXPECT_EQ(OpenedFile(), QDir::cleanPath(disk.FilePath("db.mdb")));
    // The log file stays below 256 KiB (262144 bytes) instead of being written out to its working
    // length.
    EXPECT_LT(QFileInfo(disk.FilePath("db.mdb-wal")).size(), 256 * 1024);
    // At least 1740800 - 524288 = 1216512 bytes stay free after the load.
    EXPECT_GT(disk.FreeBytes(), kFree - 512 * 1024);
    m_main.reset();
    DbConnection().Close();
    ResetMainDataEnvironment();
}

// Where the disk has ample room, the start writes the log's file out to its
// working length, so that commits need not lengthen it. The test makes such a
// disk: a tmpfs of a known size.
TEST_F(LoadStep, OnADiskWithAmpleRoomTheStartWritesTheLogOut) {
    // A tmpfs of a different size from the nearly-full test, so that the load writes the log out.
    FullDisk disk(FullDisk::Way::RealTmpfs, 320 * 1024);
    if (!disk.Usable())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    ASSERT_TRUE(QFile::copy(DatabaseFile(), disk.FilePath("db.mdb")));
    SaveSetting(kSettingsAppName, kConfig, "DBPath", disk.Path() + "/");

    ASSERT_TRUE(LoadMain());
    EXPECT_EQ(OpenedFile(), QDir::cleanPath(disk.FilePath("db.mdb")));
    // Written out, the log file is larger than 4000000 bytes before any commit.
    EXPECT_GT(QFileInfo(disk.FilePath("db.mdb-wal")).size(), 4'000'000);
    m_main.reset();
    DbConnection().Close();
    ResetMainDataEnvironment();
}

// A disk with a few kilobytes free has room to switch the delivered file to
// the log's mode, not for the log's shared memory: the start is refused as on
// a full disk, and the file is left as it was found, its mode included.
TEST_F(LoadStep, ADiskWithAFewKilobytesFreeIsRefusedAndTheFileLeftAsItWas) {
    // Each round leaves 4, 8, 16 or 24 KiB free; for 8 that is 8192 bytes.
    for (const int kilobytes : {4, 8, 16, 24}) {
        SCOPED_TRACE(kilobytes);
        FullDisk disk(FullDisk::Way::RealTmpfs, 1024);
        if (!disk.Usable())
            GTEST_SKIP() << "no tmpfs can be mounted here";
        const QString file = disk.FilePath("db.mdb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(DELIVERED_DB), file));
        SaveSetting(kSettingsAppName, kConfig, "DBPath", disk.Path() + "/");
        // Snapshot of db.mdb and its side files before the disk is filled; after the refusal they
        // must match, the journal mode stored in the file included.
        const std::string before = FilesIn(disk.Path(), "db.mdb");
        ASSERT_TRUE(disk.Fill(qint64(kilobytes) * 1024));

        const qsizetype shown = Msgs().Log().size();
        Msgs().Expect("Unable to open database " + file, vbOK);
        EXPECT_FALSE(LoadMain());
        EXPECT_EQ(Msgs().Log().size(), shown + 1);
        EXPECT_FALSE(DbConnection().IsOpen());
        EXPECT_EQ(FilesIn(disk.Path(), "db.mdb"), before);
        m_main.reset();
    }
}

// On a read-only medium no save could succeed: the start is refused alike
// with or without a log beside the file, and nothing is written.
TEST_F(LoadStep, AReadOnlyMediumIsRefusedWithOrWithoutALog) {
    for (const bool withLog : {false, true}) {
        SCOPED_TRACE(withLog ? "with the log a crash left" : "without a log");
        QTemporaryDir source, data, medium;
        const QString made = source.filePath("db.mdb");
        ASSERT_TRUE(QFile::copy(DatabaseFile(), made));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(made).constData(), &db), SQLITE_OK);
        // With automatic checkpoints off the inserted row stays only in the -wal file.
        RunSql(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                   "INSERT INTO PriceList (name) VALUES ('Trade');");
        // Copied while the connection is still open, because SQLite checkpoints and deletes the
        // -wal file when the last connection closes.
        if (withLog)
            CopyWithSideFiles(made, data.filePath("db.mdb"));
        sqlite3_close(db);
        // Without a log the copy is made after closing, when the row is already in the main file
        // and no -wal remains.
        if (!withLog) {
            ASSERT_TRUE(QFile::copy(made, data.filePath("db.mdb")));
        }
        ASSERT_EQ(QFile::exists(data.filePath("db.mdb-wal")), withLog);
        const std::string before = FilesIn(data.path());
        // The medium folder shows the data folder read-only; the comparison afterwards is made on
        // the data folder underneath it.
        ReadOnlyMount readOnly(data.path(), medium.path());
        if (!readOnly.Mounted())
            GTEST_SKIP() << "no read-only mount can be made here";
        SaveSetting(kSettingsAppName, kConfig, "DBPath", medium.path() + "/");

        const qsizetype shown = Msgs().Log().size();
        Msgs().Expect("Unable to open database " + medium.filePath("db.mdb"), vbOK);
        EXPECT_FALSE(LoadMain());
        EXPECT_EQ(Msgs().Log().size(), shown + 1);
        EXPECT_FALSE(DbConnection().IsOpen());
        EXPECT_EQ(FilesIn(data.path()), before);
        m_main.reset();
    }
}

// A backup copied back by hand over db.mdb while the log of the database it
// replaced still lies beside it: the start is refused with a message that
// names the log, and nothing on disk changes. Moved away, the backup opens
// as it was written.
TEST_F(LoadStep, ARestoredBackupWithTheReplacedDatabasesLogIsRefusedNamingTheLog) {
    // The replaced database, its last price list still in its log at a crash.
    QTemporaryDir source;
    // The database to be replaced: a delivered copy with one row written only to its log.
    const QString replaced = source.filePath("db.mdb");
    ASSERT_TRUE(QFile::copy(DatabaseFile(), replaced));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(replaced).constData(), &db), SQLITE_OK);
    RunSql(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
               "INSERT INTO PriceList (name) VALUES ('Only in the log');");
    // The application folder gets the replaced database together with its -wal file.
    ASSERT_TRUE(QFile::remove(DatabaseFile()));
    CopyWithSideFiles(replaced, DatabaseFile());
    sqlite3_close(db);
    // The backup, written in rollback mode, copied over it.
    ASSERT_TRUE(QFile::remove(DatabaseFile()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DELIVERED_DB), DatabaseFile()));
    const std::string before = FilesIn(AppFolder(), "db.mdb");
    // Confirms the stray log really is in place before the load is tried.
    ASSERT_NE(before.find("db.mdb-wal"), std::string::npos);

    const QString file = AppFolder() + "/db.mdb";
    // The message names both the database and the log beside it and tells the user to move the log
    // away.
    const QString message =
        "Unable to open database " + file + ". The log file " + file +
        "-wal beside it was left by an earlier database, not this one (a restored backup has "
        "no log of its own). Move that log file out of the folder, then start Velmora "
        "Inventory again.";
    Msgs().Expect(message, vbOK);
    EXPECT_FALSE(LoadMain());
    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);
    EXPECT_FALSE(DbConnection().IsOpen());
    EXPECT_EQ(FilesIn(AppFolder(), "db.mdb"), before);
    EXPECT_EQ(LockHolder(file), 0) << "the lock is given up with the start";
    m_main.reset();

    // With the log moved out of the folder, the same file loads, and the row that existed only in
    // that log is absent: count 0.
    ASSERT_TRUE(QFile::rename(file + "-wal", source.filePath("moved-wal")));
    ASSERT_TRUE(LoadMain());
    EXPECT_EQ(Scalar("SELECT count(*) FROM PriceList WHERE name = 'Only in the log'"), Variant(0));
}

// While the main window holds the lock, the report connection still opens the same file and reads
// the same PriceList count.
TEST_F(LoadStep, TheReportConnectionOpensBesideTheLock) {
    ASSERT_TRUE(LoadMain());
    DataEnvironment& reports = MainDataEnvironment();
    ASSERT_NO_THROW(reports.OpenConnection());
    EXPECT_EQ(QDir::cleanPath(reports.MainConn.FileName()), QDir::cleanPath(DatabaseFile()));
    EXPECT_EQ(reports.MainConn.OpenRecordset("SELECT COUNT(*) FROM PriceList").Fields(0).toLong(),
              DbConnection().OpenRecordset("SELECT COUNT(*) FROM PriceList").Fields(0).toLong());
}

// --- The starting state -----------------------------------------------------

TEST_F(LoadStep, SetsTheStartingValuesAndTheFixedLists) {
    // Values set before Load that Load must replace: both ids become -1 and the three welcome
    // flags become true.
    InvoiceEditorTestSeam::SetInvoice(Main().picNewInvoice->Invoice(), 12);
    InvoiceEditorTestSeam::SetCustomer(Main().picNewInvoice->Invoice(), 34);
    WizardShowWelcome = MailWizardShowWelcome = WebWizardShowWelcome = false;
    ASSERT_TRUE(LoadMain());
    frmMain& main = Main();

    EXPECT_EQ(main.picNewInvoice->Invoice().InvoiceID(), -1);
    EXPECT_EQ(main.picNewInvoice->Invoice().CustomerID(), -1);
    EXPECT_TRUE(WizardShowWelcome);
    EXPECT_TRUE(MailWizardShowWelcome);
    EXPECT_TRUE(WebWizardShowWelcome);
    // The help file path is the application folder plus "/qhelp.hlp".
    EXPECT_EQ(main.AppHelpFile(), AppFolder() + "/qhelp.hlp");

    EXPECT_EQ(
        Entries(*Child<VbComboBox>(main.picNewInvoice, "cboPaymentMethod")),
        QStringList({"N/A", "Check", "Cash", "Credit Card", "Bank Transfer", "Charge to Account"}));
    EXPECT_EQ(Entries(*Child<VbComboBox>(main.picArrivals, "cboInvoiceFilter")),
              QStringList({"All Invoices", "Unpaid Invoices"}));
    // The invoice filter starts on its first entry, "All Invoices".
    EXPECT_EQ(Child<VbComboBox>(main.picArrivals, "cboInvoiceFilter")->ListIndex(), 0);
    EXPECT_EQ(main.picReports->cboGraphStyle->Text(), "3D Bar");
    EXPECT_EQ(main.picReports->cboGraphType->Text(), "Invoices this month");
}

// A second Load returns true without running the step again: the payment combo holds 6 entries,
// not 12.
TEST_F(LoadStep, LoadsOnceAndLeavesTheWindowHiddenButMaximised) {
    frmMain& main = Main();
    ASSERT_TRUE(main.Load());
    ASSERT_TRUE(main.Load());
    EXPECT_TRUE(main.IsLoaded());
    EXPECT_EQ(Child<VbComboBox>(main.picNewInvoice, "cboPaymentMethod")->ListCount(), 6)
        << "the load step ran once";
    EXPECT_FALSE(main.isVisible());
    // The window is maximised although not shown, so it appears maximised when shown later.
    EXPECT_TRUE(main.windowState() & Qt::WindowMaximized);
}

TEST_F(LoadStep, SelectsTheBoxesThatRunChangeHandlersInOrder) {
    frmMain& main = Main();
    QStringList clicks;
    // Each click is logged with the graph type's index at that moment, to show the order in which
    // the boxes were selected.
    auto record = [&](VbComboBox* combo) {
        QObject::connect(combo, &VbComboBox::Click, [&clicks, combo, &main] {
            clicks << combo->objectName() + " " +
                          QString::number(main.picReports->cboGraphType->ListIndex());
        });
    };
    record(main.picReports->cboGraphStyle);
    record(main.picReports->cboGraphType);
    record(Child<VbComboBox>(main.picArrivals, "cboInvoiceFilter"));
    record(main.picInventory->cboInvoicePriceList);

    ASSERT_TRUE(main.Load());
    // The style is chosen while no graph type is chosen yet.
    EXPECT_EQ(clicks, QStringList({"cboGraphStyle -1", "cboGraphType 0", "cboInvoiceFilter 0",
                                   "cboInvoicePriceList 0"}));
}

// Of panels 0 to 6 only panel 1 is shown after the load.
TEST_F(LoadStep, ShowsTheInvoiceHistoryPanelOnly) {
    ASSERT_TRUE(LoadMain());
    for (int panel = 0; panel <= 6; ++panel)
        EXPECT_EQ(Main().Panel(PanelId(panel))->isHidden(), panel != 1) << "panel " << panel;
}

TEST_F(LoadStep, PlacesThePanelsOnTheBackPanel) {
    frmMain& main = Main();
    // Tops of these two panels are taken before Load, because Load places the others at 0 but
    // keeps these two where they were.
    const int newInvoiceTop = Top(main.picNewInvoice);
    const int inventoryTop = Top(main.picInventory);
    ASSERT_TRUE(main.Load());
    const int width = Width(main.picBack);
    const int height = Height(main.picBack);
    for (int panel = 0; panel <= 6; ++panel) {
        SCOPED_TRACE(panel);
        QWidget* p = main.Panel(PanelId(panel));
        // Every panel is reparented to the back panel and stretched to its width and height, left
        // edge 0.
        EXPECT_EQ(p->parentWidget(), main.picBack);
        EXPECT_EQ(Left(p), 0);
        EXPECT_EQ(Width(p), width);
        EXPECT_EQ(Height(p), height);
    }
    EXPECT_EQ(Top(main.picArrivals), 0);
    EXPECT_EQ(Top(main.picReports), 0);
    EXPECT_EQ(Top(main.picCustomers), 0);
    EXPECT_EQ(Top(main.picNewInvoice), newInvoiceTop) << "the top of the other four stays";
    EXPECT_EQ(Top(main.picInventory), inventoryTop);
}

// --- The secondary sales tax ------------------------------------------------

struct SecondTaxCase {
    const char* name;
    // Null runs the test on the settings row as delivered.
    const char* prepare; // run on the database before the load; null: delivered row
    bool enable;
    const char* taxName;
    double percentage;
};

// Runs the same check once for each SecondTaxCase below, named after the case's name field.
class LoadStepSecondTax : public LoadStep, public ::testing::WithParamInterface<SecondTaxCase> {};

TEST_P(LoadStepSecondTax, ReadsTheSettingsRowAndShowsTheLabels) {
    const SecondTaxCase& c = GetParam();
    if (c.prepare != nullptr)
        Prepare(QString::fromUtf8(c.prepare));
    ASSERT_TRUE(LoadMain());
    frmMain& main = Main();

    EXPECT_EQ(CurrentSecondTax().enable, c.enable);
    EXPECT_EQ(CurrentSecondTax().name, QString::fromUtf8(c.taxName));
    EXPECT_DOUBLE_EQ(CurrentSecondTax().percentage, c.percentage);
    // Label 26 shows the tax name followed by a colon, and is hidden when the tax is disabled.
    EXPECT_EQ(main.lblLabels(26)->text(), QString::fromUtf8(c.taxName) + ":");
    EXPECT_EQ(main.lblLabels(26)->isHidden(), !c.enable);
    EXPECT_EQ(Child<QLabel>(main.picNewInvoice, "lblSecondTax")->isHidden(), !c.enable);
}

// A missing settings row gives the defaults "2nd Sales Tax" and 10; a NULL column gives the type's
// default instead: 0, false or an empty name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadStepSecondTax,
    ::testing::Values(
        SecondTaxCase{"NoRowGivesTheDefaults", "DELETE FROM settings", false, "2nd Sales Tax", 10},
        SecondTaxCase{"Enabled",
                      "UPDATE settings SET SecondaryTaxEnable = 1, SecondaryTaxName = 'PST', "
                      "SecondaryTaxPercentage = 7.5",
                      true, "PST", 7.5},
        SecondTaxCase{"Disabled",
                      "UPDATE settings SET SecondaryTaxEnable = 0, SecondaryTaxName = 'Levy', "
                      "SecondaryTaxPercentage = 3",
                      false, "Levy", 3},
        // A Null column leaves the language's default, not the no-row default.
        SecondTaxCase{"NullPercentageLeavesZero",
                      "UPDATE settings SET SecondaryTaxEnable = 1, SecondaryTaxName = 'PST', "
                      "SecondaryTaxPercentage = NULL",
                      true, "PST", 0},
        SecondTaxCase{"NullFlagLeavesFalse",
                      "UPDATE settings SET SecondaryTaxEnable = NULL, SecondaryTaxName = 'PST', "
                      "SecondaryTaxPercentage = 5",
                      false, "PST", 5},
        SecondTaxCase{"NullNameIsEmpty",
                      "UPDATE settings SET SecondaryTaxEnable = 1, SecondaryTaxName = NULL, "
                      "SecondaryTaxPercentage = 5",
                      true, "", 5}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Price lists ------------------------------------------------------------

TEST_F(LoadStep, PriceListsAreListedByNameWithTheirIds) {
    // Dealer, id 2, is added beside the delivered Retail row, id 1; the list is sorted by name and
    // ItemData carries each id.
    Prepare("INSERT INTO PriceList (id, name) VALUES (2, 'Dealer')");
    ASSERT_TRUE(LoadMain());
    const VbComboBox& combo = *Main().picInventory->cboInvoicePriceList;
    EXPECT_EQ(Entries(combo), QStringList({"Dealer", "Retail"}));
    EXPECT_EQ(combo.ItemData(0), 2);
    EXPECT_EQ(combo.ItemData(1), 1);
    // Dealer sorts first, so index 0 selects price list 2.
    EXPECT_EQ(combo.ListIndex(), 0) << "the list whose name sorts first";
}

TEST_F(LoadStep, FailingStepsAreSkippedSilently) {
    // No price list and settings that cannot be read: those steps fail, the
    // rest goes on. (A missing table keeps the program from starting at all.)
    Prepare("DELETE FROM PriceList");
    // With check constraints ignored, text can be written into the numeric and flag columns, so
    // reading the settings row fails.
    OpenDatabase().Execute("PRAGMA ignore_check_constraints = ON");
    DbConnection().Execute("UPDATE settings SET SecondaryTaxEnable = 'maybe', "
                           "SecondaryTaxPercentage = 'x', SecondaryTaxName = NULL");
    DbConnection().Close();
    ASSERT_TRUE(LoadMain());
    frmMain& main = Main();
    // No price lists leaves the combo empty with nothing selected.
    EXPECT_EQ(main.picInventory->cboInvoicePriceList->ListCount(), 0);
    EXPECT_EQ(main.picInventory->cboInvoicePriceList->ListIndex(), -1);
    EXPECT_FALSE(CurrentSecondTax().enable);
    EXPECT_EQ(CurrentSecondTax().name, "");
    EXPECT_EQ(CurrentSecondTax().percentage, 0);
    // The steps after the failed ones still ran: the post code caption is set and panel 1 is
    // shown, and no message was shown.
    EXPECT_EQ(main.lblPostCode(0)->text(), "Post Code");
    EXPECT_FALSE(main.picArrivals->isHidden());
    EXPECT_TRUE(Msgs().Log().isEmpty());
}

// --- Grid headers -----------------------------------------------------------

struct HeaderColumn {
    const char* title;
    FlexAlignment alignment;
    int width;
};
struct GridHeaders {
    // Pointer to the frmMain accessor for this grid, so one loop can test every grid.
    FlexGrid* (frmMain::*grid)() const;
    const char* name;
    std::vector<HeaderColumn> columns;
};

// Short aliases keep the column table below on one line per column.
const FlexAlignment C = flexAlignCenterTop;
const FlexAlignment L = flexAlignLeftCenter;
const FlexAlignment R = flexAlignRightCenter;

// Header text, alignment and width for each grid's row 0, as the load step sets them.
const std::vector<GridHeaders> kHeaders = {
    {&frmMain::gInvoices,
     "gInvoices",
     {{"Number", C, 800}, {"Business Name", C, 800}, {"Name", C, 2400}, {"Invoice Date", C, 1440}}},
    {&frmMain::gcust,
     "gcust",
     {{"Name", C, 2400}, {"Address", C, 1600}, {"Zip/Postcode", C, 1100}, {"Phone", C, 1600}}},
    {&frmMain::gInventory,
     "gInventory",
     {{"Number", L, 800},
      {"Name", C, 2400},
      {"Sale Price", C, 1600},
      {"Tax Rate", R, 1100},
      {"In Stock", C, 1600}}},
    {&frmMain::gNewInvoice,
     "gNewInvoice",
     {{"Qty", C, 500},
      {"Number", L, 1200},
      {"Name", L, 1600},
      {"Sale Price", R, 1200},
      {"Tax Rate", L, 1600},
      {"Sub-Total", R, 1100}}},
    {&frmMain::gItemGroups, "gItemGroups", {{"Name", C, 800}}},
    {&frmMain::gVendors,
     "gVendors",
     {{"Business Name", C, 800}, {"Contact Name", C, 1600}, {"Phone", C, 1600}}},
};

TEST_F(LoadStep, GridsNarrowerThanTheirColumnsGetTheTitlesAndTableWidths) {
    frmMain& main = Main();
    for (const GridHeaders& g : kHeaders)
        SetWidth((main.*g.grid)(), 500);
    ASSERT_TRUE(main.Load());
    for (const GridHeaders& g : kHeaders) {
        SCOPED_TRACE(g.name);
        const FlexGrid& grid = *(main.*g.grid)();
        ASSERT_EQ(grid.Cols(), int(g.columns.size()));
        for (int c = 0; c < grid.Cols(); ++c) {
            SCOPED_TRACE(c);
            // The inventory refresh that ends the load titles the price column with the
            // chosen price list.
            const bool priceColumn = QString(g.name) == "gInventory" && c == 2;
            EXPECT_EQ(grid.TextMatrix(0, c),
                      priceColumn ? QString("Retail") : QString::fromUtf8(g.columns[c].title));
            EXPECT_EQ(grid.CellAlignment(0, c), g.columns[c].alignment);
            EXPECT_EQ(grid.ColWidth(c), g.columns[c].width);
        }
    }
}

// Spare width, the grid width minus the sum of its column widths, goes to one column, less a
// margin of 100 except for the invoice grid.
TEST_F(LoadStep, SpareGridWidthGoesToTheMarkedColumn) {
    struct Case {
        FlexGrid* (frmMain::*grid)() const;
        int gridWidth;
        int column;
        int expected;
    };
    // For example gVendors: its columns add up to 800 + 1600 + 1600 = 4000, so at 6000 its column
    // 0 gets 800 + 2000 - 100 = 2700.
    const Case cases[] = {
        {&frmMain::gVendors, 6000, 0, 800 + (6000 - 4000) - 100},     // 2700
        {&frmMain::gInvoices, 6000, 1, 800 + (6000 - 5440)},          // 1360, no margin
        {&frmMain::gcust, 7700, 1, 1600 + (7700 - 6700) - 100},       // 2500
        {&frmMain::gInventory, 8500, 0, 800 + (8500 - 7500) - 100},   // 1700
        {&frmMain::gNewInvoice, 8200, 2, 1600 + (8200 - 7200) - 100}, // 2500
        {&frmMain::gItemGroups, 3000, 0, 800 + (3000 - 800) - 100},   // 2900
        {&frmMain::gVendors, 4000, 0, 800},                           // exactly the sum
    };
    for (const Case& c : cases) {
        frmMain main;
        SetWidth((main.*c.grid)(), c.gridWidth);
        ASSERT_TRUE(main.Load());
        const FlexGrid& grid = *(main.*c.grid)();
        EXPECT_EQ(grid.ColWidth(c.column), c.expected)
            << grid.objectName().toStdString() << " " << c.gridWidth;
        // Closes the shared connection so the next window's Load opens the file again.
        DbConnection().Close();
    }
}

// --- Captions ---------------------------------------------------------------

TEST_F(LoadStep, WeekdayCaptionsStartOnMondayInTheUsersLanguage) {
    struct Case {
        const char* name;
        LocaleProfile profile;
        QStringList days;
    };
    // Qt's English (United States) starts the week on Sunday.
    const Case cases[] = {
        {"US profile",
         LocaleProfile::EnglishUS(),
         {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}},
        {"week from Sunday",
         LocaleProfile::FromQLocale(QLocale(QLocale::English, QLocale::UnitedStates)),
         {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}},
        {"German",
         LocaleProfile::GermanGermany(),
         {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCurrentLocale(c.profile);
        frmMain main;
        ASSERT_TRUE(main.Load());
        QStringList shown;
        // Labels 52 to 58 hold the seven weekday captions in order.
        for (int i = 52; i <= 58; ++i)
            shown << main.lblLabels(i)->text();
        EXPECT_EQ(shown, c.days);
        DbConnection().Close();
    }
}

TEST_F(LoadStep, PostCodeCaptionComesFromTheSetting) {
    // With no PostCode key the captions read "Post Code"; a stored value is shown exactly as
    // stored, colon included.
    for (const auto& [stored, caption] :
         {std::pair{kMissing, QStringLiteral("Post Code")},
          std::pair{QStringLiteral("Postcode:"), QStringLiteral("Postcode:")}}) {
        SCOPED_TRACE(stored.toStdString());
        if (stored != kMissing)
            SaveSetting(kSettingsAppName, kConfig, "PostCode", stored);
        frmMain main;
        ASSERT_TRUE(main.Load());
        // At least one post code label must exist, or the loop below would check nothing.
        ASSERT_GE(main.lblPostCode.Count(), 1);
        for (QLabel* label : main.lblPostCode)
            EXPECT_EQ(label->text(), caption);
        // The setting is only read: an absent key stays absent, a stored one stays unchanged.
        EXPECT_EQ(GetSetting(kSettingsAppName, kConfig, "PostCode", kMissing), stored)
            << "never written";
        DbConnection().Close();
    }
}

} // namespace
