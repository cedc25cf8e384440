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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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
    EXPECT_TRUE(made[0].startsWith(".backup.mdb.")) << made[0].toStdString();
    EXPECT_EQ(made[1], "backup.mdb moved in");
    ExpectSoundCopy(Target());
}

// A backup killed part-way leaves its hidden temporary copy (and maybe a
// side file of SQLite's) beside its target; the next backup to that target
// clears what is its own and dead, whatever it holds, and nothing else.
TEST_F(DatabaseBackup, TheNextBackupRemovesWhatKilledBackupsLeftAndNothingElse) {
    const QByteArray database = [] {
        QFile file(DELIVERED_DB);
        return file.open(QIODevice::ReadOnly) ? file.read(8192) : QByteArray();
    }();
    ASSERT_TRUE(database.startsWith("SQLite format 3"));
    const struct {
        const char* name;
        QByteArray content;
        bool removed;
    } files[] = {
        {".backup.mdb.AbC123", database, true},
        {".backup.mdb.AbC123-journal", "journal", true},
        {".backup.mdb.Q1w2E3", "", true},                      // killed before its first page
        {".backup.mdb.Zer0ed", QByteArray(65536, '\0'), true}, // killed while zero-filled
        {".backup.mdb.Zz9Zz9-shm", "shm", true},               // its copy already gone
        {".backup.mdb.Live12", database, false},               // a backup still at work
        // Only what a backup to this very name made is its own.
        {".monday.mdb.Xyz789", database, false},
        {".monday.mdb.Xyz789-wal", "log", false},
        {".bashrc.AbCdEf", "export A=1\n", false},
        {".empty.mdb.AAAAAA", "", false},
        {".notes.txt.AbCdEf-wal", "x", false},
        {".notes.backup", database, false}, // another program's hidden database
        {".mydata.db1234-wal", "log", false},
        {".mydata.db1234-shm", "shm", false},
        {"backup.mdb.AbC123", database, false}, // not hidden
        {".backup.mdb.AbC1234", database, false},
        {".Backup.mdb.AbC123", database, false},
    };
    for (const auto& f : files) {
        QFile file(Target(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(f.content);
    }
    WriteFileBytes(Target(".notes.txt.AbCdEf"), "another program's");
    const int held = ::open(QFile::encodeName(Target(".backup.mdb.Live12")).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // Another program's hidden database, open in a write transaction.
    const QString busy = Target(".notes.db5678");
    ASSERT_TRUE(QFile::copy(DELIVERED_DB, busy));
    RawDb other(busy);
    ASSERT_TRUE(other.Ok());
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE; DELETE FROM customer;"));

    Msgs().Expect(kSuccess, vbOK);
    Backup(Target());
    ::close(held);
    ExpectSoundCopy(Target());
    for (const auto& f : files)
        EXPECT_EQ(QFile::exists(Target(f.name)), !f.removed) << f.name;
    EXPECT_TRUE(QFile::exists(Target(".notes.txt.AbCdEf")));
    EXPECT_TRUE(QFile::exists(busy));
    EXPECT_TRUE(other.Exec("COMMIT"));
}

} // namespace
