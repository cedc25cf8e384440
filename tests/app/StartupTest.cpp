#include "AppFixture.h"
#include "InvoiceEditorTestSeam.h"

#include "StartupSupport.h"
#include "app/Startup.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "app/frmTip.h"
#include "exchange/WizardSequence.h"
#include "invoicing/InvoiceHistoryPanel.h"
#include "invoicing/NewInvoicePanel.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Settings.h"
#include "platform/widgets/FlexGrid.h"
#include "shared/core/Globals.h"
#include "tests/exchange/FullDisk.h"
#include "tests/support/LeftFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <sqlite3.h>

namespace {

const QString kConfig = QStringLiteral("Config");
const QString kOptions = QStringLiteral("Options");
const QString kMissing = QStringLiteral("<missing>");

const QString kFirstPrompt = QStringLiteral(
    "We've noticed that this is the first time you have launched Velmora Inventory. You may find "
    "it useful to follow the getting started tutorial. Would you like to view it now?");
const QString kWizardPrompt =
    QStringLiteral("Would you like to run the 'Configuration Wizard' now?");

// One tick of a timer, as if its interval had run out.
void Tick(QTimer* timer) {
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

frmSplash* AsSplash(QDialog* dialog) {
    auto* splash = qobject_cast<frmSplash*>(dialog);
    EXPECT_TRUE(splash) << "the start shows the splash window first";
    return splash;
}

// Whether the process is asleep, waiting for something to do, as a program
// idle in its event loop is (Linux's view of its main thread).
bool IsWaiting(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state follows the command's name, which is in parentheses.
    const qsizetype name = line.lastIndexOf(')');
    return name >= 0 && line.mid(name + 2, 1) == "S";
}

QString Config(const QString& key) {
    return GetSetting(kSettingsAppName, kConfig, key, kMissing);
}

// A program start against the fixture's application folder. The main window
// Main creates is deleted after each test, as the program does on exit.
class Startup : public AppFixture {
protected:
    void TearDown() override {
        delete MainForm();
        AppFixture::TearDown();
    }

    // A user who has started the program before and switched the tips off.
    static void ReturningUser() {
        SaveSetting(kSettingsAppName, kConfig, "FirstRun", "False");
        SaveSetting(AppEXEName(), kOptions, "Show Tips at Startup", "0");
    }

    // The splash window as its timers run it: load at the first 200 ms tick,
    // close at 1500 ms. The test steps the timers itself.
    void SplashRunsItsCourse() {
        Modals().OnShow("frmSplash", [](QDialog* dialog) {
            frmSplash* splash = AsSplash(dialog);
            ASSERT_TRUE(splash);
            splash->Timer1->stop();
            splash->Timer2->stop();
            Tick(splash->Timer2);
            Tick(splash->Timer1);
            EXPECT_FALSE(splash->isVisible());
        });
    }
};

TEST_F(Startup, SplashTimersLoadTheHiddenWindowThenClose) {
    ReturningUser();
    SaveSetting(kSettingsAppName, kConfig, "gcustColWidth0", "3333");
    SaveSetting(kSettingsAppName, kConfig, "gVendorsColWidth2", "2222");
    Modals().OnShow("frmSplash", [](QDialog* dialog) {
        frmSplash* splash = AsSplash(dialog);
        ASSERT_TRUE(splash);
        EXPECT_TRUE(splash->Timer1->isActive());
        EXPECT_EQ(splash->Timer1->interval(), 1500);
        EXPECT_TRUE(splash->Timer2->isActive());
        EXPECT_EQ(splash->Timer2->interval(), 200);
        EXPECT_FALSE(splash->Timer2->isSingleShot());
        splash->Timer1->stop();
        splash->Timer2->stop();

        frmMain* main = MainForm();
        ASSERT_TRUE(main) << "the main window exists before the splash is shown";
        EXPECT_FALSE(main->IsLoaded());
        EXPECT_FALSE(main->isVisible());

        Tick(splash->Timer2);
        EXPECT_TRUE(main->IsLoaded()) << "the first tick loads the main window";
        EXPECT_TRUE(DbConnection().IsOpen());
        EXPECT_FALSE(main->isVisible()) << "loaded, not shown";
        EXPECT_TRUE(splash->isVisible());

        // Later ticks find the window loaded: the load step runs once.
        InvoiceEditorTestSeam::SetInvoice(main->picNewInvoice->Invoice(), 77);
        Tick(splash->Timer2);
        Tick(splash->Timer2);
        EXPECT_EQ(main->picNewInvoice->Invoice().InvoiceID(), 77);
        EXPECT_TRUE(splash->isVisible());

        Tick(splash->Timer1);
        EXPECT_FALSE(splash->isVisible());
        EXPECT_FALSE(main->isVisible());
    });

    ASSERT_TRUE(Main());
    frmMain* main = MainForm();
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(main->picNewInvoice->Invoice().InvoiceID(), 77);
    EXPECT_EQ(main->gcust()->ColWidth(0), 3333) << "saved widths are restored at the end";
    EXPECT_EQ(main->gVendors()->ColWidth(2), 2222);
    EXPECT_EQ(Config("FirstRun"), "False");
    EXPECT_EQ(Modals().Log(), QStringList({"frmSplash"}));
}

// Closing the splash before its first load tick leaves the loading to the
// moment the main window is made visible, with the same result.
void ExpectLoadWhenShown(frmMain* main) {
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->IsLoaded());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(DbConnection().IsOpen());
    EXPECT_TRUE(main->picArrivals->isVisible()) << "the load step shows Invoice History";
    EXPECT_EQ(main->gcust()->ColWidth(0), 3333);
}

TEST_F(Startup, KeyPressBeforeTheFirstTickClosesTheSplashAtOnce) {
    ReturningUser();
    SaveSetting(kSettingsAppName, kConfig, "gcustColWidth0", "3333");
    Modals().OnShow("frmSplash", [](QDialog* dialog) {
        frmSplash* splash = AsSplash(dialog);
        ASSERT_TRUE(splash);
        QTest::keyClick(splash, Qt::Key_Shift);
        EXPECT_TRUE(splash->isVisible()) << "a lone modifier types nothing";
        QTest::keyClick(splash, Qt::Key_Q);
        EXPECT_FALSE(splash->isVisible());
        EXPECT_FALSE(splash->Timer2->isActive()) << "no tick follows once it is closed";
        EXPECT_FALSE(MainForm()->IsLoaded());
    });
    ASSERT_TRUE(Main());
    ExpectLoadWhenShown(MainForm());
}

TEST_F(Startup, ClickOnTheFrameBeforeTheFirstTickClosesTheSplashAtOnce) {
    ReturningUser();
    SaveSetting(kSettingsAppName, kConfig, "gcustColWidth0", "3333");
    Modals().OnShow("frmSplash", [](QDialog* dialog) {
        frmSplash* splash = AsSplash(dialog);
        ASSERT_TRUE(splash);
        QTest::mouseClick(splash->Frame1, Qt::RightButton);
        EXPECT_TRUE(splash->isVisible()) << "only a left click is a click";
        QTest::mouseClick(splash->lblProductName, Qt::LeftButton);
        EXPECT_FALSE(splash->isVisible()) << "the labels lie on the frame";
        EXPECT_FALSE(MainForm()->IsLoaded());
    });
    ASSERT_TRUE(Main());
    ExpectLoadWhenShown(MainForm());
}

TEST_F(Startup, MissingDatabaseEndsTheStartWithoutShowingAnything) {
    // Nothing of the start's later steps may run: a tip or a prompt would
    // be a window or a box nobody expected.
    ASSERT_TRUE(QFile::remove(DatabaseFile()));
    SaveSetting(kSettingsAppName, kConfig, "gcustColWidth0", "3333");
    const QString message = "Unable to open database " + AppFolder() + "/db.mdb";
    Msgs().Expect(message, vbOK);
    Modals().OnShow("frmSplash", [](QDialog* dialog) {
        frmSplash* splash = AsSplash(dialog);
        ASSERT_TRUE(splash);
        splash->Timer1->stop();
        splash->Timer2->stop();
        Tick(splash->Timer2);
        EXPECT_TRUE(MainForm()->LoadFailed());
        EXPECT_FALSE(splash->isVisible()) << "a failed load closes the splash at once";
        // Give the grid columns, so a width restore would show.
        MainForm()->gcust()->setCols(4);
    });

    EXPECT_FALSE(Main());
    frmMain* main = MainForm();
    ASSERT_TRUE(main);
    EXPECT_FALSE(main->isVisible());
    EXPECT_NE(main->gcust()->ColWidth(0), 3333) << "no width restore";
    EXPECT_EQ(Config("FirstRun"), kMissing) << "the first-run flag is not even read";
    ASSERT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);
    EXPECT_EQ(Modals().Log(), QStringList({"frmSplash"}));
}

TEST_F(Startup, MissingDatabaseFoundWhenTheSplashClosedEarly) {
    ASSERT_TRUE(QFile::remove(DatabaseFile()));
    Msgs().Expect("Unable to open database " + AppFolder() + "/db.mdb", vbOK);
    Modals().OnShow("frmSplash", [](QDialog* dialog) {
        frmSplash* splash = AsSplash(dialog);
        ASSERT_TRUE(splash);
        QTest::keyClick(splash, Qt::Key_Escape);
        EXPECT_FALSE(splash->isVisible());
    });
    EXPECT_FALSE(Main());
    ASSERT_TRUE(MainForm());
    EXPECT_TRUE(MainForm()->LoadFailed());
    EXPECT_FALSE(MainForm()->isVisible());
    EXPECT_EQ(Config("FirstRun"), kMissing);
}

// The status the program ends with goes to whatever started it (a script, a
// desktop session): a start that ended the program is a failure.
TEST_F(Startup, AStartThatCannotOpenTheDatabaseEndsWithAFailureStatus) {
    // No file at all, another program's SQLite file in its place, and the
    // delivered database without one of its tables.
    const auto made = [this](const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(DatabaseFile()).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    const std::function<void()> putInPlace[] = {
        [] {},
        [&] { made("CREATE TABLE notes (body TEXT)"); },
        [&] {
            ASSERT_TRUE(QFile::copy(QStringLiteral(DELIVERED_DB), DatabaseFile()));
            made("DROP TABLE InvoiceLine");
        },
    };
    for (const auto& put : putInPlace) {
        ASSERT_TRUE(QFile::remove(DatabaseFile()) || !QFile::exists(DatabaseFile()));
        put();
        const qsizetype shown = Msgs().Log().size();
        Msgs().Expect("Unable to open database " + AppFolder() + "/db.mdb", vbOK);
        Modals().OnShow("frmSplash",
                        [](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        EXPECT_EQ(RunProgram(), 1);
        EXPECT_EQ(MainForm(), nullptr) << "the main window is unloaded";
        EXPECT_EQ(Msgs().Log().size(), shown + 1);
    }
}

// A database the start refuses is left as another program, or a crash, left
// it: the log's frames are not played into it, a killed writer's journal is
// not rolled back, and no side file is deleted or added.
TEST_F(Startup, ARefusedDatabaseKeepsItsLogAndJournalAsTheyWere) {
    const struct {
        const char* name;
        std::function<void(sqlite3*)> work;
    } cases[] = {
        {"another program's log drops a table",
         [](sqlite3* db) {
             RunSql(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; DROP TABLE vendor");
         }},
        {"a killed writer's journal",
         [](sqlite3* db) {
             RunSql(db, "DROP TABLE vendor; CREATE TABLE notes (body)");
             SpillUncommitted(db, "DELETE FROM customer", "notes");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir source;
        const QString file = source.filePath("db.mdb");
        ASSERT_TRUE(QFile::copy(QStringLiteral(DELIVERED_DB), file));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
        c.work(db);
        ASSERT_TRUE(QFile::remove(DatabaseFile()));
        CopyWithSideFiles(file, DatabaseFile());
        sqlite3_close(db);
        const std::string before = FilesIn(AppFolder(), "db.mdb");
        ASSERT_NE(before.find("db.mdb-"), std::string::npos) << "a side file to keep";

        const qsizetype shown = Msgs().Log().size();
        Msgs().Expect("Unable to open database " + AppFolder() + "/db.mdb", vbOK);
        Modals().OnShow("frmSplash",
                        [](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        EXPECT_EQ(RunProgram(), 1);
        EXPECT_EQ(Msgs().Log().size(), shown + 1);
        EXPECT_EQ(FilesIn(AppFolder(), "db.mdb"), before);
        for (const char* side : {"-wal", "-shm", "-journal"})
            QFile::remove(DatabaseFile() + side);
    }
}

// A disk without room for the log's files: the start ends as for any
// database it cannot open, and leaves no log or shared memory half-made.
TEST_F(Startup, AStartOnAFullDiskEndsWithoutASideFile) {
    FullDisk disk(FullDisk::Way::RealTmpfs, 4096);
    if (!disk.Usable())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    ASSERT_TRUE(QFile::copy(DatabaseFile(), disk.FilePath("db.mdb")));
    // As the program leaves it: in the log's mode.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(disk.FilePath("db.mdb")).constData(), &db), SQLITE_OK);
    RunSql(db, "PRAGMA journal_mode=WAL");
    sqlite3_close(db);
    SaveSetting(kSettingsAppName, kConfig, "DBPath", disk.Path() + "/");
    ReturningUser();
    const std::string before = FilesIn(disk.Path(), "db.mdb");
    ASSERT_TRUE(disk.Fill(0));

    Msgs().Expect("Unable to open database " + disk.Path() + "/db.mdb", vbOK);
    Modals().OnShow("frmSplash", [](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(RunProgram(), 1);
    EXPECT_EQ(FilesIn(disk.Path(), "db.mdb"), before);
}

// A settings store that reads but cannot be written (a read-only file, a
// read-only share) costs the start only what it would have stored.
TEST_F(Startup, ASettingsStoreThatCannotBeWrittenNeverEndsTheStart) {
    QFile tips(AppFolder() + "/TipOfTheDay.txt");
    ASSERT_TRUE(tips.open(QIODevice::WriteOnly));
    tips.write("Tip A\r\nTip B\r\nTip C\r\n");
    tips.close();
    QTemporaryDir data;
    ASSERT_TRUE(QFile::copy(DatabaseFile(), data.path() + "/db.mdb"));
    // A folder without its separator, which the load step completes and stores.
    const QByteArray config = "[Config]\nDBPath=" + data.path().toUtf8() + "\nFirstRun=True\n";
    const QByteArray options = "[Options]\nCurrent%20Tip=1\nShow%20Tips%20at%20Startup=1\n";
    QTemporaryDir base;
    ASSERT_FALSE(
        UseReadOnlySettings(base, {{kSettingsAppName, config}, {AppEXEName(), options}}).isEmpty());

    SplashRunsItsCourse();
    Modals().OnShow("frmTip", [](QDialog* dialog) {
        auto* tip = qobject_cast<frmTip*>(dialog);
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->lblTipText->text(), "Tip B");
        tip->cmdNextTip->click();
        EXPECT_EQ(tip->lblTipText->text(), "Tip C");
        tip->chkLoadTipsAtStartup->click();
        EXPECT_FALSE(tip->chkLoadTipsAtStartup->isChecked());
        tip->cmdOk->click();
    });
    Msgs().Expect(kFirstPrompt, vbNo);
    Msgs().Expect(kWizardPrompt, vbNo);

    bool started = false;
    EXPECT_NO_THROW(started = Main());
    ASSERT_TRUE(started);
    ASSERT_TRUE(MainForm());
    EXPECT_TRUE(MainForm()->isVisible());
    EXPECT_TRUE(DbConnection().IsOpen());
    EXPECT_EQ(QDir::cleanPath(DbConnection().FileName()), QDir::cleanPath(data.path() + "/db.mdb"));
    EXPECT_EQ(Modals().Log(), QStringList({"frmSplash", "frmTip"}));
    EXPECT_EQ(Msgs().Log().size(), 2) << "a write that failed is not worth a box";
    EXPECT_EQ(SettingsFileBytes(kSettingsAppName), config);
    EXPECT_EQ(SettingsFileBytes(AppEXEName()), options);
    delete MainForm(); // gives up the lock beside the database before its folder goes
}

// Two copies on one database would each trust their own view of stock and of
// the next invoice number. The first copy here is the program itself, run as
// its own process on this test's database; the second is the start under test.
TEST_F(Startup, ASecondCopyIsRefusedWhileTheFirstWorksOnAndACrashedOneIsTakenOver) {
    const QString testSettings = SettingsRoot();
    QTemporaryDir firstSettings;
    ASSERT_TRUE(firstSettings.isValid());
    SetSettingsRoot(firstSettings.path());
    SaveSetting(kSettingsAppName, kConfig, "DBPath", AppFolder() + "/");
    SaveSetting(kSettingsAppName, kConfig, "FirstRun", "False");
    SaveSetting("velmora-inventory", kOptions, "Show Tips at Startup", "0");
    SetSettingsRoot(testSettings);

    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", firstSettings.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(QStringLiteral(PROGRAM_FILE), QStringList());
    ASSERT_TRUE(first.waitForStarted());
    struct EndFirst {
        QProcess& process;
        ~EndFirst() {
            if (process.state() != QProcess::NotRunning) {
                process.kill();
                process.waitForFinished();
            }
        }
    } endFirst{first};
    // The first copy takes the lock as its main window loads.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return LockHolder(DatabaseFile()) == first.processId() ||
                   first.state() == QProcess::NotRunning;
        },
        30000));
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAll().toStdString();
    ASSERT_EQ(LockHolder(DatabaseFile()), first.processId()) << "the first copy holds the lock";

    // The second copy: refused, and nothing of its own start is written.
    SaveSetting(kSettingsAppName, kConfig, "DBPath", AppFolder()); // would be completed
    const QByteArray settingsBefore = SettingsFileBytes(kSettingsAppName);
    Msgs().Expect(InUseMessage(AppFolder() + "/db.mdb"), vbOK);
    SplashRunsItsCourse();
    const int status = RunProgram();
    EXPECT_NE(status, 0);
    EXPECT_EQ(MainForm(), nullptr);
    ASSERT_EQ(Msgs().Log().size(), 1) << "no tip, no first-run prompt";
    EXPECT_EQ(Msgs().Log()[0].icon, vbCritical);
    EXPECT_EQ(Msgs().Log()[0].title, "Inventory");
    EXPECT_EQ(Modals().Log(), QStringList({"frmSplash"}));
    EXPECT_FALSE(DbConnection().IsOpen());
    EXPECT_EQ(SettingsFileBytes(kSettingsAppName), settingsBefore) << "not even FirstRun";

    // The first copy works on, its lock untouched, once it has handled
    // whatever the refused start brought it and waits for its user again.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return first.state() == QProcess::NotRunning || IsWaiting(first.processId()); },
        30000));
    EXPECT_EQ(first.state(), QProcess::Running) << first.readAll().toStdString();
    EXPECT_EQ(LockHolder(DatabaseFile()), first.processId());

    // The first copy crashes: the system ends its lock, and the next start takes it.
    ASSERT_EQ(::kill(static_cast<pid_t>(first.processId()), SIGKILL), 0);
    ASSERT_TRUE(first.waitForFinished());
    ReturningUser();
    SplashRunsItsCourse();
    ASSERT_TRUE(Main());
    EXPECT_TRUE(DbConnection().IsOpen());
    EXPECT_EQ(LockHolder(DatabaseFile()), QCoreApplication::applicationPid());
}

TEST_F(Startup, TipOfTheDayFollowsTheMainWindowWhenWanted) {
    QFile tips(AppFolder() + "/TipOfTheDay.txt");
    ASSERT_TRUE(tips.open(QIODevice::WriteOnly));
    tips.write("Tip A\r\nTip B\r\n");
    tips.close();
    SaveSetting(kSettingsAppName, kConfig, "FirstRun", "False");
    SplashRunsItsCourse();
    Modals().OnShow("frmTip", [](QDialog* dialog) {
        auto* tip = qobject_cast<frmTip*>(dialog);
        ASSERT_TRUE(tip);
        EXPECT_TRUE(MainForm()->isVisible()) << "the tip comes after the main window";
        EXPECT_EQ(tip->parentWidget(), MainForm());
        EXPECT_EQ(tip->lblTipText->text(), "Tip B");
        // Centred on the main window as it is seen: maximised over the screen.
        const QPoint seen = MainForm()->screen()->availableGeometry().center();
        EXPECT_LE((tip->frameGeometry().center() - seen).manhattanLength(), 2)
            << tip->frameGeometry().center().x() << "," << tip->frameGeometry().center().y();
        tip->cmdOk->click();
    });
    ASSERT_TRUE(Main());
    EXPECT_EQ(Modals().Log(), QStringList({"frmSplash", "frmTip"}));
    EXPECT_EQ(GetSetting(AppEXEName(), kOptions, "Current Tip", kMissing), "2");
}

TEST_F(Startup, ShowTipsAtStartupReadsAWholeNumber) {
    const struct {
        const char* stored; // nullptr: missing
        bool show;
    } cases[] = {{nullptr, true}, {"1", true},   {"0", false}, {"2", true},
                 {"-1", true},    {"abc", true}, {"", true},   {" 0 ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        if (c.stored)
            SaveSetting(AppEXEName(), kOptions, "Show Tips at Startup",
                        QString::fromUtf8(c.stored));
        else
            DeleteSetting(AppEXEName(), kOptions, "Show Tips at Startup");
        EXPECT_EQ(ShowTipsAtStartup(), c.show);
    }
    // The key lives under the program's name, not under the settings application.
    DeleteSetting(AppEXEName(), kOptions, "Show Tips at Startup");
    SaveSetting(kSettingsAppName, kOptions, "Show Tips at Startup", "0");
    EXPECT_TRUE(ShowTipsAtStartup());
}

// The first-run flag is written "False" before the prompt appears, so an
// interrupted first start never prompts again.
TEST_F(Startup, FirstStartPromptsOnceAndOffersTheTutorial) {
    SaveSetting(AppEXEName(), kOptions, "Show Tips at Startup", "0");
    SplashRunsItsCourse();
    QStringList flagAtPrompt;
    MsgBoxHandler script = SetMsgBoxHandler({});
    SetMsgBoxHandler([&](const MsgBoxRequest& request) {
        flagAtPrompt << Config("FirstRun");
        return script(request);
    });
    Msgs().Expect(kFirstPrompt, vbYes);
    bool wizard = false;
    Modals().OnShow("frmWizConfig_Welcome", [&](QDialog* d) {
        wizard = true;
        static_cast<WizardPageWindow*>(d)->cmdCancel->click();
    });
    const bool started = Main();
    SetMsgBoxHandler(script);
    ASSERT_TRUE(started);

    EXPECT_EQ(flagAtPrompt, QStringList({"False"}));
    ASSERT_EQ(Msgs().Log().size(), 1) << "Yes goes straight on to the wizard";
    EXPECT_TRUE(wizard);
    EXPECT_EQ(Msgs().Log()[0].buttons, vbYesNoCancel);
    EXPECT_EQ(Msgs().Log()[0].icon, vbQuestion);
    EXPECT_EQ(Msgs().Log()[0].title, "Inventory");
    const QList<ShellRequest> expected = {
        {ShellRequest::Kind::Help, AppFolder() + "/qhelp.hlp", "3"}};
    EXPECT_EQ(ShellRequests().Requests(), expected);

    // The second start by the same user: no prompt at all.
    delete MainForm();
    SplashRunsItsCourse();
    ASSERT_TRUE(Main());
    EXPECT_EQ(Msgs().Log().size(), 1);
    EXPECT_EQ(Config("FirstRun"), "False");
}

TEST_F(Startup, FirstRunFlagThatIsNoBooleanCountsAsAFirstStart) {
    const struct {
        const char* stored;
        bool prompts;
    } cases[] = {{"True", true}, {"maybe", true}, {"False", false}, {"false", false}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SaveSetting(kSettingsAppName, kConfig, "FirstRun", QString::fromUtf8(c.stored));
        SaveSetting(AppEXEName(), kOptions, "Show Tips at Startup", "0");
        MsgBoxScript msgs;
        if (c.prompts) {
            msgs.Expect(kFirstPrompt, vbCancel);
            msgs.Expect(kWizardPrompt, vbNo);
        }
        SplashRunsItsCourse();
        ASSERT_TRUE(Main());
        EXPECT_EQ(Config("FirstRun"), "False");
        delete MainForm();
    }
}

TEST_F(Startup, DecliningTheTutorialOffersTheWizardWithoutHelp) {
    OpenDatabase();
    frmMain main;
    const struct {
        int first;
        int second;
    } cases[] = {{vbNo, vbYes}, {vbCancel, vbYes}, {vbNo, vbNo}, {vbCancel, vbCancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "/" << c.second);
        MsgBoxScript msgs;
        msgs.Expect(kFirstPrompt, c.first);
        msgs.Expect(kWizardPrompt, c.second);
        ModalScript modals;
        bool wizard = false;
        if (c.second == vbYes)
            modals.OnShow("frmWizConfig_Welcome", [&](QDialog* d) {
                wizard = true;
                static_cast<WizardPageWindow*>(d)->cmdCancel->click();
            });
        main.FirstRun();
        EXPECT_EQ(wizard, c.second == vbYes);
        ASSERT_EQ(msgs.Log().size(), 2);
        EXPECT_EQ(msgs.Log()[1].buttons, vbYesNoCancel);
        EXPECT_EQ(msgs.Log()[1].icon, vbQuestion);
    }
    EXPECT_TRUE(ShellRequests().Requests().isEmpty()) << "the help topic is only for Yes";
}

TEST_F(Startup, SplashShowsTheProductAndThePictureOfTheLook) {
    frmSplash splash;
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.lblCompanyProduct->text(), "Velmora");
    EXPECT_EQ(splash.lblProductName->text(), "Inventory");
    EXPECT_EQ(splash.Label1->text(), "v1.12");
    EXPECT_EQ(splash.lblPlatform->text(), "98/2000/XP");
    EXPECT_EQ(splash.Label2->text(), QString::fromUtf8(kDefaultProductSiteUrl));
    EXPECT_FALSE(splash.Picture5->isHidden()) << "the XP look is the default";
    EXPECT_TRUE(splash.Picture2->isHidden());
    EXPECT_FALSE(splash.Timer1->isActive()) << "the timers start when the window appears";

    SaveSetting(kSettingsAppName, kConfig, "XPLook", "False");
    SaveSetting(kSettingsAppName, kConfig, "ProductSiteUrl", "https://shop.example");
    frmSplash classic;
    EXPECT_TRUE(classic.Picture5->isHidden());
    EXPECT_FALSE(classic.Picture2->isHidden());
    EXPECT_EQ(classic.Label2->text(), "https://shop.example");

    // Frame1 covers nearly the whole window.
    const QRect frame = classic.Frame1->geometry();
    EXPECT_GE(frame.width() * frame.height(), classic.width() * classic.height() * 9 / 10);
}

} // namespace
