// The database backup as File > Backup Database runs it: a whole, checked,
// self-contained copy taken while the database stays open and others write
// to it; the database in use refused as its own target; every failure said
// and survived.

#include "AppFixture.h"
#include "ReadOnlyFolder.h"
#include "TestFiles.h"

#include "exchange/ExchangeMenus.h"
#include "exchange/core/DatabaseBackup.h"
#include "exchange/core/TextFile.h"
#include "shared/core/Globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const QString kSuccess = QStringLiteral("Successfully backed up database file.");
const QString kLiveDatabase = QStringLiteral(
    "This file is the database in use and cannot be its own backup. Choose another file name.");

// A database file opened on its own, outside the program's layer.
class RawDb {
public:
    explicit RawDb(const QString& path) {
        m_ok = sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) ==
               SQLITE_OK;
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~RawDb() { sqlite3_close_v2(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool Ok() const { return m_ok; }
    bool Exec(const char* sql) {
        return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // The first column of the first row as text ("<none>" without a row).
    QString Text(const QString& sql) {
        sqlite3_stmt* stmt = nullptr;
        QString result = QStringLiteral("<error>");
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            result =
                sqlite3_step(stmt) == SQLITE_ROW
                    ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)))
                    : QStringLiteral("<none>");
        }
        sqlite3_finalize(stmt);
        return result;
    }
    qint64 Number(const QString& sql) { return Text(sql).toLongLong(); }
    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    bool m_ok = false;
};

class DatabaseBackup : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
        ASSERT_TRUE(m_targets.isValid());
    }

    QString Target(const QString& name = QStringLiteral("backup.mdb")) const {
        return m_targets.filePath(name);
    }

    // Runs the menu command with `path` chosen in the save dialog.
    void Backup(const QString& path) {
        Files().AnswerSave(path);
        mnuFileBackup_Click();
    }

    qint64 AddCustomer(const QString& name) {
        return Insert("INSERT INTO customer (FirstName) VALUES (?)", {name});
    }

    // The program still reads and writes its database.
    void ExpectDatabaseInUse() {
        ASSERT_TRUE(DbConnection().IsOpen());
        const qint64 id = AddCustomer("still working");
        EXPECT_EQ(Scalar("SELECT FirstName FROM customer WHERE ID = ?", {id}).toString(),
                  "still working");
    }

    // Checks the copy at `path` the way a user would rely on it: a single file
    // that opens, passes integrity_check and is not in write-ahead-log mode.
    void ExpectSoundCopy(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray header = file.read(20);
        EXPECT_TRUE(header.startsWith("SQLite format 3"));
        EXPECT_EQ(header.at(18), 1) << "rollback-journal file format (no -wal needed)";
        EXPECT_FALSE(QFile::exists(path + "-wal"));
        RawDb copy(path);
        ASSERT_TRUE(copy.Ok());
        EXPECT_EQ(copy.Text("PRAGMA integrity_check"), "ok");
    }

    // Hidden or temporary files left beside the targets.
    QStringList Leftovers() const {
        QStringList names =
            QDir(m_targets.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeIf([](const QString& n) { return !n.startsWith(u'.'); });
        return names;
    }

    QTemporaryDir m_targets;
};

TEST_F(DatabaseBackup, CopiesTheWholeDatabaseWithWhatTheLogHoldsAndSaysSo) {
    // Rows just committed sit in the write-ahead log, not yet in db.mdb: a
    // plain copy of the file would miss them.
    const qint64 id = AddCustomer("Zoë in the log");
    ASSERT_TRUE(QFileInfo(DatabaseFile() + "-wal").size() > 0);

    Msgs().Expect(kSuccess, vbOK);
    Backup(Target());
    EXPECT_EQ(Msgs().Log().constLast().icon, vbInformation);
    const FileDialogRequest& request = Files().Log().constLast();
    EXPECT_EQ(request.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(request.title, QString());
    EXPECT_EQ(request.filter, "MDB (*.mdb)|*.mdb");

    ExpectSoundCopy(Target());
    RawDb copy(Target());
    EXPECT_EQ(copy.Text(QStringLiteral("SELECT FirstName FROM customer WHERE ID = %1").arg(id)),
              "Zoë in the log");
    EXPECT_EQ(copy.Text("SELECT name FROM PriceList WHERE id = 1"), "Retail");
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(", ").toStdString();
    ExpectDatabaseInUse();

    // The copy opens in the program's own layer as a database in its own right.
    Connection reopened;
    reopened.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + Target());
    EXPECT_EQ(reopened.OpenRecordset("SELECT count(*) FROM customer").Fields(0).toLong(), 1);
}

TEST_F(DatabaseBackup, ReplacesAnExistingFileWhole) {
    QFile old(Target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(8 << 20, 'x'));
    old.close();
    Msgs().Expect(kSuccess, vbOK);
    Backup(Target());
    ExpectSoundCopy(Target());
    EXPECT_LT(QFileInfo(Target()).size(), 8 << 20);
}

// A backup is a file the user hands on like an export: it gets the same
// permissions as one, the user's default for a new file and the old file's
// own when it replaces one.
TEST_F(DatabaseBackup, TheCopyGetsThePermissionsAnExportGets) {
    const auto mode = [](const QString& path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777
                                                                       : 0xFFFFu;
    };
    const mode_t before = ::umask(022);
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(077)}) {
        SCOPED_TRACE(mask);
        ::umask(mask);
        const QString backup = Target(QStringLiteral("new-%1.mdb").arg(mask));
        const QString exported = Target(QStringLiteral("new-%1.csv").arg(mask));
        Msgs().Expect(kSuccess, vbOK);
        Backup(backup);
        ASSERT_EQ(WriteTextFile(exported, QStringLiteral("a,b\r\n")), FileWrite::Written);
        EXPECT_EQ(mode(backup), 0666 & ~mask);
        EXPECT_EQ(mode(backup), mode(exported));
    }
    ::umask(077);
    WriteFileBytes(Target(), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(Target()).constData(), 0640), 0);
    Msgs().Expect(kSuccess, vbOK);
    Backup(Target());
    EXPECT_EQ(mode(Target()), 0640u);
    // A copy of the database is never writable by others: not under an
    // open umask, not when it replaces a file anyone may write.
    ::umask(0);
    Msgs().Expect(kSuccess, vbOK);
    Backup(Target("open.mdb"));
    EXPECT_EQ(mode(Target("open.mdb")), 0644u);
    ASSERT_EQ(::chmod(QFile::encodeName(Target()).constData(), 0666), 0);
    Msgs().Expect(kSuccess, vbOK);
    Backup(Target());
    EXPECT_EQ(mode(Target()), 0644u);
    ::umask(before);
}

TEST_F(DatabaseBackup, CancelChangesNothing) {
    Backup(QString());
    EXPECT_TRUE(Msgs().Log().isEmpty());
    EXPECT_TRUE(
        QDir(m_targets.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    ExpectDatabaseInUse();
}

// Another connection commits rows one after another the whole time; the copy
// must hold every row committed before the backup began.
TEST_F(DatabaseBackup, ACopyTakenWhileAnotherConnectionWritesHoldsEveryEarlierRow) {
    {
        DbTransaction fill(DbConnection());
        for (int i = 0; i < 20000; ++i)
            AddCustomer(QStringLiteral("Customer %1 with a fairly long name").arg(i));
        fill.Commit();
    }
    std::atomic<qint64> lastCommitted{0};
    std::atomic<int> commits{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> writerFailed{false};
    std::thread writer([&] {
        RawDb db(DatabaseFile());
        if (!db.Ok()) {
            writerFailed = true;
            return;
        }
        while (!stop) {
            if (!db.Exec("INSERT INTO customer (FirstName) VALUES ('writer')")) {
                writerFailed = true;
                return;
            }
            lastCommitted = sqlite3_last_insert_rowid(db.Handle());
            ++commits;
        }
    });
    while (commits < 20 && !writerFailed)
        std::this_thread::yield();
    const qint64 committedBefore = lastCommitted;
    const int commitsBefore = commits;

    Msgs().Expect(kSuccess, vbOK);
    Backup(Target());
    const int commitsDuring = commits - commitsBefore;
    stop = true;
    writer.join();
    ASSERT_FALSE(writerFailed) << "the writer was never held up for long";

    ExpectSoundCopy(Target());
    RawDb copy(Target());
    const QString upTo =
        QStringLiteral("SELECT count(*) FROM customer WHERE ID <= %1").arg(committedBefore);
    EXPECT_EQ(copy.Number(upTo), Scalar(upTo).toLong());
    EXPECT_GE(copy.Number(upTo), 20020);
    RecordProperty("commits_during_backup", commitsDuring);
    ExpectDatabaseInUse();
}

// A write transaction open on another connection neither stops the backup
// nor leaks its unfinished rows into the copy.
TEST_F(DatabaseBackup, AnUnfinishedTransactionElsewhereIsNeitherWaitedForNorCopied) {
    const qint64 committed = AddCustomer("committed");
    RawDb other(DatabaseFile());
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(other.Exec("INSERT INTO customer (FirstName) VALUES ('unfinished')"));

    Msgs().Expect(kSuccess, vbOK);
    Backup(Target());
    EXPECT_TRUE(other.Exec("COMMIT"));

    ExpectSoundCopy(Target());
    RawDb copy(Target());
    EXPECT_EQ(copy.Text("SELECT group_concat(FirstName) FROM customer"), "committed");
    EXPECT_EQ(copy.Number("SELECT max(ID) FROM customer"), committed);
}

TEST_F(DatabaseBackup, TheDatabaseInUseIsRefusedAsItsOwnTarget) {
    const qint64 marker = AddCustomer("marker");
    QDir(AppFolder()).mkdir("sub");
    ASSERT_TRUE(QFile::link(DatabaseFile(), Target("link.mdb")));
    ASSERT_EQ(::link(QFile::encodeName(DatabaseFile()).constData(),
                     QFile::encodeName(Target("hard.mdb")).constData()),
              0);
    const QString targets[] = {
        DatabaseFile(),
        Target("link.mdb"),
        Target("hard.mdb"),
        AppFolder() + "/sub/../db.mdb",
        AppFolder() + "/./db.mdb",
        DatabaseFile() + "-wal",
        DatabaseFile() + "-journal",
        Target("j"), // a dangling link to the journal
    };
    ASSERT_TRUE(QFile::link(DatabaseFile() + "-journal", Target("j")));
    for (const QString& target : targets) {
        Msgs().Expect(kLiveDatabase, vbOK);
        // Refused in the save dialog's step, which then asks again.
        Files().AnswerSave(target);
        Files().AnswerSave("");
        mnuFileBackup_Click();
        EXPECT_EQ(Msgs().Log().constLast().icon, vbCritical) << target.toStdString();
    }
    EXPECT_TRUE(QFileInfo(Target("link.mdb")).isSymLink());
    EXPECT_FALSE(QFile::exists(DatabaseFile() + "-journal"));
    EXPECT_EQ(Scalar("SELECT FirstName FROM customer WHERE ID = ?", {marker}).toString(), "marker");
    EXPECT_EQ(Scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_TRUE(Leftovers().isEmpty());
    ExpectDatabaseInUse();
}

TEST_F(DatabaseBackup, AReadOnlyFolderFailsWithTheNameAndTheProgramWorksOn) {
    ReadOnlyFolder folder;
    QFile old(folder.FilePath("old.mdb"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old backup");
    old.close();
    folder.Lock();
    if (!folder.Usable())
        GTEST_SKIP() << "no folder can be made read-only for this user here";
    for (const QString& name : {QStringLiteral("old.mdb"), QStringLiteral("new.mdb")}) {
        const QString path = folder.FilePath(name);
        Msgs().Expect("Unable to write to file " + path, vbOK);
        Backup(path);
        EXPECT_EQ(Msgs().Log().constLast().icon, vbCritical);
    }
    EXPECT_EQ(folder.Entries(), QStringList{"old.mdb"});
    QFile kept(folder.FilePath("old.mdb"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old backup");
    ExpectDatabaseInUse();
}

TEST_F(DatabaseBackup, ADamagedDatabaseIsNotPassedOffAsABackup) {
    // A table of several pages whose top page is then garbled in the file:
    // the copy is page for page the same, and reading it back finds it.
    qint64 root = 0;
    qint64 pageSize = 0;
    {
        RawDb raw(DatabaseFile());
        ASSERT_TRUE(raw.Exec("CREATE TABLE filler (t TEXT); "
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < 200) INSERT INTO filler SELECT printf('%0500d', i) FROM n; "
                             "PRAGMA wal_checkpoint(TRUNCATE);"));
        root = raw.Number("SELECT rootpage FROM sqlite_master WHERE name = 'filler'");
        pageSize = raw.Number("PRAGMA page_size");
    }
    ASSERT_GT(root, 1);
    DbConnection().Close(); // nothing of the file kept in memory
    {
        QFile file(DatabaseFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((root - 1) * pageSize));
        ASSERT_EQ(file.write(QByteArray(64, '\xff')), 64);
    }
    OpenDatabase();
    QFile old(Target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old backup");
    old.close();

    Msgs().Expect("Unable to write to file " + Target(), vbOK);
    Backup(Target());

    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old backup");
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(", ").toStdString();
}

TEST_F(DatabaseBackup, AFailedRenameLeavesNoTemporaryFileBehind) {
    // A folder of the chosen name cannot be replaced by the finished copy.
    ASSERT_TRUE(QDir(m_targets.path()).mkdir("taken.mdb"));
    Msgs().Expect("Unable to write to file " + Target("taken.mdb"), vbOK);
    Backup(Target("taken.mdb"));
    EXPECT_TRUE(QFileInfo(Target("taken.mdb")).isDir());
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(", ").toStdString();
    ExpectDatabaseInUse();
}

// A backup killed at any moment leaves at most its one temporary file: no
// journal, log or shared-memory file is ever made beside the target.
TEST_F(DatabaseBackup, MakesNoFileButItsTemporaryCopyBesideTheTarget) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(m_targets.path()).constData(),
                                  IN_CREATE | IN_MOVED_TO),
              0);
    Msgs().Expect(kSuccess, vbOK);
    Backup(Target());
    QStringList made;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            made << QString::fromUtf8(event->name) +
                        ((event->mask & IN_MOVED_TO) ? " moved in" : "");
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    ASSERT_EQ(made.size(), 2) << made.join(", ").toStdString();
    EXPECT_TRUE(made[0].startsWith(".backup.mdb.velmora-backup-")) << made[0].toStdString();
    EXPECT_EQ(made[0].size(), QStringLiteral(".backup.mdb.velmora-backup-").size() + 6);
    EXPECT_EQ(made[1], "backup.mdb moved in");
    ExpectSoundCopy(Target());
}

// The file a name holds now, by disk and number.
std::pair<dev_t, ino_t> FileNumber(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {0, 0};
    return {info.st_dev, info.st_ino};
}

// A linked folder and ".." after it: the copy lands where the system puts
// the name, beside the folder the link leads to, as the check judged it; the
// program's own database and log stay the files they were.
TEST_F(DatabaseBackup, ALinkedFolderThenDotDotBacksUpWhereTheSystemPutsIt) {
    ASSERT_TRUE(QDir(m_targets.path()).mkdir("shared"));
    ASSERT_TRUE(QFile::link(Target("shared"), AppFolder() + "/docs"));
    const qint64 marker = AddCustomer("in the log");
    const auto database = FileNumber(DatabaseFile());
    const auto log = FileNumber(DatabaseFile() + "-wal");
    for (const char* name : {"db.mdb", "db.mdb-wal"}) {
        SCOPED_TRACE(name);
        Msgs().Expect(kSuccess, vbOK);
        Backup(AppFolder() + "/docs/../" + name);
        ExpectSoundCopy(Target(name));
        RawDb copy(Target(name));
        EXPECT_EQ(
            copy.Text(QStringLiteral("SELECT FirstName FROM customer WHERE ID = %1").arg(marker)),
            "in the log");
        EXPECT_EQ(FileNumber(DatabaseFile()), database);
        EXPECT_EQ(FileNumber(DatabaseFile() + "-wal"), log);
    }
    EXPECT_EQ(Scalar("SELECT FirstName FROM customer WHERE ID = ?", {marker}).toString(),
              "in the log");
    EXPECT_EQ(Scalar("PRAGMA integrity_check").toString(), "ok");
    ExpectDatabaseInUse();
}

// A log or journal left beside the target (by a program that was killed)
// would be played into the copy wherever it is opened: such a target is
// refused in the dialog's step, before the question about replacing it, and
// by the backup itself, with nothing written.
TEST_F(DatabaseBackup, ATargetWithALogBesideItIsRefused) {
    const QString target = Target("copy.mdb");
    const QByteArray old = "the old copy";
    const QByteArray stale = "another program's log";
    for (const char* side : {"-wal", "-journal"}) {
        for (const bool exists : {true, false}) {
            SCOPED_TRACE(std::string(side) + (exists ? " beside a file" : " alone"));
            if (exists)
                WriteFileBytes(target, old);
            WriteFileBytes(target + side, stale);
            const QString refusal = "This file has a log file beside it (copy.mdb" +
                                    QString::fromLatin1(side) +
                                    ") that may be another program's and would be played into "
                                    "the backup. Choose another file name.";
            Msgs().Expect(refusal, vbOK);
            Files().AnswerSave(target);
            Files().AnswerSave("");
            mnuFileBackup_Click();
            EXPECT_EQ(Msgs().Log().constLast().icon, vbCritical);
            EXPECT_EQ(BackupDatabase(DbConnection(), target), BackupOutcome::LogBeside);
            EXPECT_EQ(FileBytes(target), exists ? old : QByteArray("<missing>"));
            EXPECT_EQ(FileBytes(target + side), stale);
            EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(", ").toStdString();
            QFile::remove(target);
            QFile::remove(target + side);
        }
    }
    // A link under that name counts too, wherever it leads.
    ASSERT_TRUE(QFile::link(Target("nowhere"), target + "-wal"));
    EXPECT_EQ(BackupDatabase(DbConnection(), target), BackupOutcome::LogBeside);
    EXPECT_FALSE(QFile::exists(target));
    ExpectDatabaseInUse();
}

// A folder so deep that its path with the temporary's name passes what a path
// given to SQLite may hold: the backup to a long name there works as the
// export to that name does, since nothing there is reached by its whole path.
TEST_F(DatabaseBackup, ALongNameInADeepFolderBacksUpAsItExports) {
    QString folder = m_targets.path();
    while (folder.size() <= 300)
        folder += u'/' + QString(60, u'd');
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = QString(246, u'n') + ".mdb";
    ASSERT_EQ(name.size(), 250);
    const QString exported = folder + u'/' + name.chopped(4) + ".csv";
    ASSERT_EQ(WriteTextFile(exported, QStringLiteral("a,b\r\n")), FileWrite::Written);
    Msgs().Expect(kSuccess, vbOK);
    Backup(folder + u'/' + name);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // Checked where SQLite can open it.
    WriteFileBytes(Target(), FileBytes(folder + u'/' + name));
    ExpectSoundCopy(Target());
}

// The temporary the backup makes is never reached again by its name (nor is
// the target): SQLite writes the copy in a private folder of the program's,
// and the copy goes into the temporary through the descriptor the backup made
// it with. So a link or another file that another process puts under the
// temporary's name is never written.
TEST_F(DatabaseBackup, NoNameInTheTargetsFolderIsOpenedByTheBackup) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(m_targets.path()).constData(),
                                  IN_OPEN | IN_CREATE | IN_MOVED_TO),
              0);
    for (int i = 0; i < 2; ++i) { // a new file, then one replaced
        Msgs().Expect(kSuccess, vbOK);
        Backup(Target());
    }
    QStringList made;
    QStringList opened;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            const QString name = event->len ? QString::fromUtf8(event->name) : QString();
            if (event->mask & (IN_CREATE | IN_MOVED_TO))
                made << name;
            else if ((event->mask & IN_OPEN) && !name.isEmpty())
                opened << name;
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    ASSERT_EQ(made.size(), 4) << made.join(", ").toStdString();
    for (const QString& name : made)
        EXPECT_FALSE(opened.contains(name)) << name.toStdString();
    ExpectSoundCopy(Target());
}

// Another process able to write the target's folder puts a link (symbolic or
// hard) to its own database under the temporary's name the moment that name
// shows: its database is never written, and the target never becomes it.
TEST_F(DatabaseBackup, ALinkPutUnderTheTemporarysNameIsNeverWritten) {
    const QString victim = Target("other.db");
    WriteFileBytes(victim, QByteArray());
    {
        RawDb other(victim);
        ASSERT_TRUE(other.Exec("CREATE TABLE mine (a); INSERT INTO mine VALUES (1)"));
    }
    const QByteArray victimBefore = FileBytes(victim);
    ASSERT_TRUE(victimBefore.startsWith("SQLite format 3"));
    const QByteArray folder = QFile::encodeName(m_targets.path());
    const QByteArray victimPath = QFile::encodeName(victim);
    const QByteArray swap = folder + "/swap";
    const QByteArray prefix = ".backup.mdb.velmora-backup-";
    for (int attempt = 0; attempt < 6; ++attempt) {
        const bool hard = attempt % 2 == 1;
        SCOPED_TRACE(std::string(hard ? "hard" : "symbolic") + " link, try " +
                     std::to_string(attempt / 2));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Plain system calls only, as befits a forked child.
            const int watch = ::inotify_init1(IN_CLOEXEC);
            if (watch < 0 || ::inotify_add_watch(watch, folder.constData(), IN_CREATE) < 0)
                ::_exit(1);
            (void)!::write(ready[1], "r", 1);
            alignas(inotify_event) char buffer[4096];
            for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
                for (char* at = buffer; at < buffer + n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(at);
                    if (event->len &&
                        std::strncmp(event->name, prefix.constData(), size_t(prefix.size())) == 0) {
                        char named[4096] = {};
                        const size_t length = std::strlen(event->name);
                        if (size_t(folder.size()) + 1 + length >= sizeof named)
                            ::_exit(4);
                        std::memcpy(named, folder.constData(), size_t(folder.size()));
                        named[folder.size()] = '/';
                        std::memcpy(named + folder.size() + 1, event->name, length);
                        const int linked =
                            hard ? ::link(victimPath.constData(), swap.constData())
                                 : ::symlink(victimPath.constData(), swap.constData());
                        if (linked == 0 && ::rename(swap.constData(), named) == 0)
                            ::_exit(0);
                        ::_exit(2);
                    }
                    at += sizeof(inotify_event) + event->len;
                }
            }
            ::_exit(3);
        }
        ::close(ready[1]);
        char said = 0;
        ASSERT_EQ(::read(ready[0], &said, 1), 1);
        ::close(ready[0]);
        BackupDatabase(DbConnection(), Target());
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the link was put";
        EXPECT_EQ(FileBytes(victim), victimBefore);
        EXPECT_FALSE(QFileInfo(Target()).isSymLink());
        EXPECT_NE(FileNumber(Target()), FileNumber(victim));
        for (const QString& left : Leftovers())
            QFile::remove(Target(left));
    }
    RawDb other(victim);
    EXPECT_EQ(other.Text("SELECT count(*) FROM mine"), "1");
    ExpectDatabaseInUse();
}

// A lock another process holds on a file, as that process sees it: the pid
// of a holder whose lock stands in the way of a write lock on the whole file,
// or 0. Asked from a child process, which cannot drop this one's locks.
pid_t LockHolder(const QString& path) {
    int answer[2];
    if (::pipe(answer) != 0)
        return -1;
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        pid_t holder = -1;
        if (fd >= 0 && ::fcntl(fd, F_GETLK, &lock) == 0)
            holder = lock.l_type == F_UNLCK ? 0 : lock.l_pid;
        (void)!::write(answer[1], &holder, sizeof holder);
        ::_exit(0);
    }
    ::close(answer[1]);
    pid_t holder = -1;
    if (child < 0 || ::read(answer[0], &holder, sizeof holder) != sizeof holder)
        holder = -1;
    ::close(answer[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return holder;
}

// Another process that holds a file open with a POSIX lock on it (as SQLite
// locks its files) until the object ends.
class LockedElsewhere {
public:
    explicit LockedElsewhere(const QString& path) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_release) != 0)
            return;
        const QByteArray name = QFile::encodeName(path);
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(m_release[1]);
            const int fd = ::open(name.constData(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const char locked = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &locked, 1);
            char end;
            (void)!::read(m_release[0], &end, 1); // until the test lets go
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(m_release[0]);
        char locked = 'n';
        m_locked = m_child > 0 && ::read(ready[0], &locked, 1) == 1 && locked == 'y';
        ::close(ready[0]);
    }
    ~LockedElsewhere() {
        ::close(m_release[1]);
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
    }
    LockedElsewhere(const LockedElsewhere&) = delete;
    LockedElsewhere& operator=(const LockedElsewhere&) = delete;

    bool Locked() const { return m_locked; }

private:
    pid_t m_child = -1;
    int m_release[2] = {-1, -1};
    bool m_locked = false;
};

// A backup killed part-way leaves its hidden temporary copy beside its
// target; the next backup to that target removes it once it is proven a
// backup's own (the program's mark in its name, a backup's content) and held
// by no one. Nothing else goes, however it looks.
TEST_F(DatabaseBackup, TheNextBackupRemovesOnlyItsOwnDeadTemporaries) {
    Msgs().Expect(kSuccess, vbOK);
    Backup(Target("first.mdb"));
    const QByteArray copy = FileBytes(Target("first.mdb"));
    ASSERT_TRUE(copy.startsWith("SQLite format 3"));
    const QByteArray delivered = FileBytes(DELIVERED_DB);
    const struct {
        const char* name;
        QByteArray content;
        bool removed;
    } files[] = {
        {".backup.mdb.velmora-backup-AbC123", copy, true},
        {".backup.mdb.velmora-backup-Zz9Zz9", copy, true},
        // Under the names earlier versions gave their temporaries, which any
        // program may use.
        {".backup.mdb.AbC123", copy, false},
        {".backup.mdb.AbC123-journal", "journal", false},
        // Whole names only, and the target's name as it is.
        {".backup.mdb.velmora-backup-AbC123\n", copy, false},
        {".backup.mdb.velmora-backup-AbC1234", copy, false},
        {".backup.mdb.velmora-backup-AbC12", copy, false},
        {".backup.mdb.velmora-backup-AbC12_", copy, false},
        {".backupXmdb.velmora-backup-AbC123", copy, false},
        {".Backup.mdb.velmora-backup-AbC123", copy, false},
        {"backup.mdb.velmora-backup-AbC123", copy, false},
        {".monday.mdb.velmora-backup-Xyz789", copy, false}, // a backup to another name
        // Named like one, but not what a backup writes.
        {".backup.mdb.velmora-backup-Deliv1", delivered, false},
        {".backup.mdb.velmora-backup-Text01", "notes\n", false},
        {".backup.mdb.velmora-backup-Empty1", "", false},
        {".notes.backup", delivered, false},
        {".mydata.db1234", delivered, false},
        // Held (below).
        {".backup.mdb.velmora-backup-Open01", copy, false},
        {".backup.mdb.velmora-backup-Map001", copy, false},
        {".backup.mdb.velmora-backup-Lock01", copy, false},
        {".backup.mdb.velmora-backup-Sqlt01", copy, false},
    };
    for (const auto& f : files)
        WriteFileBytes(Target(f.name), f.content);
    // Open in this process, without a lock.
    const int openFd = ::open(
        QFile::encodeName(Target(".backup.mdb.velmora-backup-Open01")).constData(), O_RDONLY);
    ASSERT_GE(openFd, 0);
    // Mapped, its descriptor closed.
    const int mapFd = ::open(
        QFile::encodeName(Target(".backup.mdb.velmora-backup-Map001")).constData(), O_RDONLY);
    void* mapped = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, mapFd, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    ::close(mapFd);
    // Locked by another process, and open in a write transaction here.
    LockedElsewhere locked(Target(".backup.mdb.velmora-backup-Lock01"));
    ASSERT_TRUE(locked.Locked());
    RawDb writing(Target(".backup.mdb.velmora-backup-Sqlt01"));
    ASSERT_TRUE(writing.Ok());
    ASSERT_TRUE(writing.Exec("BEGIN IMMEDIATE; DELETE FROM customer;"));
    // Links are never followed: one to a copy elsewhere, one to the database in use.
    ASSERT_TRUE(QFile::link(Target("first.mdb"), Target(".backup.mdb.velmora-backup-Link01")));
    ASSERT_TRUE(QFile::link(DatabaseFile(), Target(".backup.mdb.velmora-backup-LinkDb")));

    Msgs().Expect(kSuccess, vbOK);
    Backup(Target());
    ExpectSoundCopy(Target());
    for (const auto& f : files) {
        EXPECT_EQ(QFile::exists(Target(f.name)), !f.removed) << f.name;
        if (!f.removed) {
            EXPECT_EQ(FileBytes(Target(f.name)), f.content) << f.name;
        }
    }
    EXPECT_TRUE(QFileInfo(Target(".backup.mdb.velmora-backup-Link01")).isSymLink());
    EXPECT_TRUE(QFileInfo(Target(".backup.mdb.velmora-backup-LinkDb")).isSymLink());
    EXPECT_EQ(FileBytes(Target("first.mdb")), copy);
    EXPECT_TRUE(writing.Exec("COMMIT"));
    ::munmap(mapped, 4096);
    ::close(openFd);
    ExpectDatabaseInUse();
}

// A leftover named like a temporary that is the database in use (a link, or
// another name of the same file) is never opened: closing a descriptor of it
// would drop the locks SQLite holds on the database, and another program could
// then write to it, or remove its log, under the running program.
TEST_F(DatabaseBackup, CheckingLeftoversKeepsTheDatabaseLocks) {
    AddCustomer("in the log");
    const pid_t self = ::getpid();
    ASSERT_EQ(LockHolder(DatabaseFile()), self) << "SQLite holds a lock on the database it uses";
    ASSERT_TRUE(QFile::link(DatabaseFile(), Target(".backup.mdb.velmora-backup-LinkDb")));
    ASSERT_EQ(::link(QFile::encodeName(DatabaseFile()).constData(),
                     QFile::encodeName(Target(".backup.mdb.velmora-backup-Hard01")).constData()),
              0);
    ASSERT_EQ(::link(QFile::encodeName(DatabaseFile() + "-wal").constData(),
                     QFile::encodeName(Target(".backup.mdb.velmora-backup-Wal001")).constData()),
              0);

    Msgs().Expect(kSuccess, vbOK);
    Backup(Target());
    EXPECT_EQ(LockHolder(DatabaseFile()), self);
    EXPECT_EQ(LockHolder(DatabaseFile() + "-shm"), self);
    EXPECT_TRUE(QFileInfo(Target(".backup.mdb.velmora-backup-LinkDb")).isSymLink());
    EXPECT_TRUE(QFile::exists(Target(".backup.mdb.velmora-backup-Hard01")));
    EXPECT_TRUE(QFile::exists(Target(".backup.mdb.velmora-backup-Wal001")));
    ExpectSoundCopy(Target());
    ExpectDatabaseInUse();
}

// Each target clears its own leftovers, whatever characters its name holds,
// and only those.
TEST_F(DatabaseBackup, EachTargetClearsOnlyItsOwnLeftovers) {
    Msgs().Expect(kSuccess, vbOK);
    Backup(Target("first.mdb"));
    const QByteArray copy = FileBytes(Target("first.mdb"));
    const struct {
        QString target;
        QString own;
        QString lookalike;
    } cases[] = {
        {"backup(1).mdb", ".backup(1).mdb.velmora-backup-AbC123",
         ".backup1.mdb.velmora-backup-AbC123"},
        {"backup.mdb", ".backup.mdb.velmora-backup-AbC123", ".backupXmdb.velmora-backup-AbC123"},
        {"a+b [x]*.mdb", ".a+b [x]*.mdb.velmora-backup-AbC123",
         ".aab [x]*.mdb.velmora-backup-AbC123"},
        {"Zoë $1.mdb", ".Zoë $1.mdb.velmora-backup-AbC123", ".Zoë $1.mdb.velmora-backup-AbC12"},
        {"back\\up.mdb", ".back\\up.mdb.velmora-backup-AbC123",
         ".backup.mdb.velmora-backup-AbC123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        WriteFileBytes(Target(c.own), copy);
        WriteFileBytes(Target(c.lookalike), copy);
        Msgs().Expect(kSuccess, vbOK);
        Backup(Target(c.target));
        ExpectSoundCopy(Target(c.target));
        EXPECT_FALSE(QFile::exists(Target(c.own)));
        EXPECT_TRUE(QFile::exists(Target(c.lookalike)));
        QFile::remove(Target(c.lookalike));
    }
}

// A name so long that the temporary's would pass the 255 bytes a folder
// takes still backs up, as an export to it does; its temporary keeps the
// mark, and the next backup to that name clears a killed one's.
TEST_F(DatabaseBackup, ATargetNameAtTheLengthLimitBacksUp) {
    for (const QString& name : {QString(251, u'a') + ".mdb", QString(125, u'é') + "a.mdb"}) {
        SCOPED_TRACE(name.size());
        ASSERT_EQ(QFile::encodeName(name).size(), 255);
        const QString exported = Target(name).chopped(4) + ".csv";
        ASSERT_EQ(WriteTextFile(exported, QStringLiteral("a,b\r\n")), FileWrite::Written);
        Msgs().Expect(kSuccess, vbOK);
        Backup(Target(name));
        ExpectSoundCopy(Target(name));
        EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(", ").toStdString();

        // A temporary killed before its rename: the name it had stays found.
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(
            ::inotify_add_watch(watch, QFile::encodeName(m_targets.path()).constData(), IN_CREATE),
            0);
        Msgs().Expect(kSuccess, vbOK);
        Backup(Target(name));
        alignas(inotify_event) char buffer[4096];
        ASSERT_GT(::read(watch, buffer, sizeof buffer), 0);
        ::close(watch);
        const QString temporary =
            QFile::decodeName(reinterpret_cast<const inotify_event*>(buffer)->name);
        EXPECT_LE(QFile::encodeName(temporary).size(), 255);
        EXPECT_TRUE(temporary.contains(".velmora-backup-")) << temporary.toStdString();
        WriteFileBytes(Target(temporary), FileBytes(Target(name)));
        Msgs().Expect(kSuccess, vbOK);
        Backup(Target(name));
        EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(", ").toStdString();
        ExpectSoundCopy(Target(name));
    }
}

// A backup killed part-way may also leave its private folder in the system's
// folder for temporary files. The next backup removes such a folder once it
// is proven a dead backup's: this user's, open to no one else, named as a
// backup names it, its lock free, holding only a copy (or an empty file, or
// nothing). Any other stays whole.
TEST_F(DatabaseBackup, TheNextBackupRemovesOnlyDeadPrivateFolders) {
    QTemporaryDir temporaries;
    ASSERT_TRUE(temporaries.isValid());
    struct TemporaryFolderSet {
        explicit TemporaryFolderSet(const QString& path)
            : saved(qgetenv("TMPDIR")) {
            qputenv("TMPDIR", QFile::encodeName(path));
        }
        ~TemporaryFolderSet() { qputenv("TMPDIR", saved); }
        QByteArray saved;
    } inTemporaries(temporaries.path());
    const auto entries = [&] {
        return QDir(temporaries.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    Msgs().Expect(kSuccess, vbOK);
    Backup(Target());
    EXPECT_TRUE(entries().isEmpty()) << "a backup leaves nothing there";

    const QByteArray copy = FileBytes(Target());
    const auto folder = [&](const char* name, const QByteArray& content, mode_t mode = 0700) {
        const QString path = temporaries.filePath(name);
        EXPECT_EQ(::mkdir(QFile::encodeName(path).constData(), mode), 0);
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        if (!content.isNull())
            WriteFileBytes(path + "/copy.mdb", content);
        return path;
    };
    folder("velmora-backup-Ab12Cd", copy);
    folder("velmora-backup-Ef34Gh", QByteArray("")); // killed as it made its file
    folder("velmora-backup-Ij56Kl", QByteArray());   // killed before
    const QString held = folder("velmora-backup-Mn78Op", copy);
    const QString another = folder("velmora-backup-Qr90St", "another program's file");
    const QString more = folder("velmora-backup-Uv12Wx", copy);
    WriteFileBytes(more + "/notes.txt", "notes");
    const QString shape = folder("velmora-backup-Yz34", copy);
    const QString open = folder("velmora-backup-Za56Yb", copy, 0750);
    // A live backup's lock, taken through a descriptor of its own.
    const int lock = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    Msgs().Expect(kSuccess, vbOK);
    Backup(Target());
    ::close(lock);
    QStringList left = entries();
    left.sort();
    EXPECT_EQ(left, QStringList({"velmora-backup-Mn78Op", "velmora-backup-Qr90St",
                                 "velmora-backup-Uv12Wx", "velmora-backup-Yz34",
                                 "velmora-backup-Za56Yb"}));
    for (const QString& kept : {held, more, shape, open})
        EXPECT_EQ(FileBytes(kept + "/copy.mdb"), copy) << kept.toStdString();
    EXPECT_EQ(FileBytes(another + "/copy.mdb"), "another program's file");
    EXPECT_EQ(FileBytes(more + "/notes.txt"), "notes");
    ExpectSoundCopy(Target());
}

// Backups run by another process: this test program started again with only
// DatabaseBackupHelper selected, which backs up the database it is given into
// the target it is given, `count` times (0: until it is killed), once told to
// begin. It says "ready" when the database is open, then "done" or "failed"
// for each backup.
class BackupProcess {
public:
    BackupProcess(const QString& database, const QString& target, int count) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELMORA_TEST_BACKUP_DB", database);
        environment.insert("VELMORA_TEST_BACKUP_TARGET", target);
        environment.insert("VELMORA_TEST_BACKUP_COUNT", QString::number(count));
        m_process.setProcessEnvironment(environment);
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=DatabaseBackupHelper.*")});
    }
    ~BackupProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(-1);
        }
    }
    BackupProcess(const BackupProcess&) = delete;
    BackupProcess& operator=(const BackupProcess&) = delete;

    // Reads what it says up to the line `line`; false if it ends first.
    bool WaitFor(const QByteArray& line) {
        for (;;) {
            while (m_process.canReadLine()) {
                const QByteArray said = m_process.readLine().trimmed();
                m_said << said;
                if (said == line)
                    return true;
            }
            if (!m_process.waitForReadyRead(-1))
                return false;
        }
    }
    void Begin() {
        m_process.write("go\n");
        m_process.waitForBytesWritten(-1);
    }
    void Kill() {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(-1);
    }
    // Everything it said, once it has ended.
    QList<QByteArray> Said() {
        m_process.waitForFinished(-1);
        while (m_process.canReadLine() || m_process.bytesAvailable() > 0)
            m_said << m_process.readLine().trimmed();
        return m_said;
    }

private:
    QProcess m_process;
    QList<QByteArray> m_said;
};

TEST(DatabaseBackupHelper, BacksUpAsItIsAsked) {
    const QString database = qEnvironmentVariable("VELMORA_TEST_BACKUP_DB");
    if (database.isEmpty())
        GTEST_SKIP() << "the backup tests run this in a process of its own";
    Connection live;
    live.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + database);
    const QString target = qEnvironmentVariable("VELMORA_TEST_BACKUP_TARGET");
    const int count = qEnvironmentVariableIntValue("VELMORA_TEST_BACKUP_COUNT");
    // Said and heard straight through the descriptors, past any buffer.
    const auto say = [](const char* line) {
        (void)!::write(STDOUT_FILENO, line, std::strlen(line));
    };
    say("ready\n");
    for (char c = 0; c != '\n' && ::read(STDIN_FILENO, &c, 1) == 1;) {
    }
    for (int i = 0; count == 0 || i < count; ++i)
        say(BackupDatabase(live, target) == BackupOutcome::Done ? "done\n" : "failed\n");
}

// Backups to one name at once, in three processes, each keep their own
// temporary: none takes another's, still being written, for a dead one.
TEST_F(DatabaseBackup, BackupsToOneNameAtOnceLeaveEachOtherBe) {
    constexpr int kEach = 80;
    std::vector<std::unique_ptr<BackupProcess>> processes;
    for (int i = 0; i < 3; ++i)
        processes.push_back(std::make_unique<BackupProcess>(DatabaseFile(), Target(), kEach));
    for (const auto& process : processes)
        ASSERT_TRUE(process->WaitFor("ready"));
    for (const auto& process : processes)
        process->Begin();
    for (const auto& process : processes) {
        const QList<QByteArray> said = process->Said();
        EXPECT_EQ(said.count("done"), kEach);
        EXPECT_EQ(said.count("failed"), 0);
    }
    ExpectSoundCopy(Target());
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(", ").toStdString();
}

// A backup killed (kill -9) while it writes leaves its temporary; the next
// backup to that name, from the menu, removes it and makes a sound copy.
TEST_F(DatabaseBackup, WhatABackupKilledPartWayLeftTheNextOneRemoves) {
    {
        DbTransaction fill(DbConnection());
        for (int i = 0; i < 20000; ++i)
            AddCustomer(QStringLiteral("Customer %1 with a fairly long name").arg(i));
        fill.Commit();
    }
    // The kill lands as soon as the temporary shows; a backup that still
    // finished first is tried again.
    for (int attempt = 0; attempt < 20 && Leftovers().isEmpty(); ++attempt) {
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(
            ::inotify_add_watch(watch, QFile::encodeName(m_targets.path()).constData(), IN_CREATE),
            0);
        BackupProcess process(DatabaseFile(), Target(), 0);
        ASSERT_TRUE(process.WaitFor("ready"));
        process.Begin();
        alignas(inotify_event) char buffer[4096];
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        process.Kill();
        ::close(watch);
        ASSERT_GT(n, 0);
    }
    const QStringList left = Leftovers();
    ASSERT_EQ(left.size(), 1) << left.join(", ").toStdString();
    EXPECT_TRUE(left[0].startsWith(".backup.mdb.velmora-backup-")) << left[0].toStdString();

    Msgs().Expect(kSuccess, vbOK);
    Backup(Target());
    EXPECT_TRUE(Leftovers().isEmpty()) << Leftovers().join(", ").toStdString();
    ExpectSoundCopy(Target());
    RawDb copy(Target());
    EXPECT_EQ(copy.Number("SELECT count(*) FROM customer"), 20000);
}

} // namespace
