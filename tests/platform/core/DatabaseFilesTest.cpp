// The database's files as the program finds them: a file that is refused is
// left byte for byte as it was, side files included, and the names that
// reach the open database or a file SQLite keeps beside it are known as such.

#include "platform/core/Database.h"
#include "platform/core/UntouchedDatabase.h"
#include "tests/exchange/FullDisk.h"
#include "tests/support/BindMount.h"
#include "tests/support/LeftFiles.h"
#include "tests/support/ReadOnlyMount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString connectionStringFor(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path;
}

// The tables a file's connection finds, read from the file as it lies on disk
// now, its journal and log left out (only the named file is copied).
QStringList tablesOfTheFileAlone(const QString& file) {
    QTemporaryDir copy;
    const QString alone = copy.filePath(QStringLiteral("alone.db"));
    QFile::copy(file, alone);
    sqlite3* db = nullptr;
    QStringList tables;
    const QByteArray uri = "file:" + QFile::encodeName(alone) + "?immutable=1";
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name",
                           -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            tables << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return tables;
}

// A database in `source`, made by `made` on another program's connection
// and then changed by `work` on it, its files copied to `target` while that
// connection is still open.
void leftBehind(const QString& source, const QString& target, const char* made,
                const std::function<void(sqlite3*)>& work, bool withShm = true) {
    const QString file = source + QStringLiteral("/db.mdb");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    RunSql(db, made);
    work(db);
    CopyWithSideFiles(file, target + QStringLiteral("/db.mdb"), withShm);
    sqlite3_close(db);
}

const Connection::Tables kRequired = {{QStringLiteral("keep"), {QStringLiteral("a")}},
                                      {QStringLiteral("vendor"), {QStringLiteral("name")}}};

constexpr const char* kBothTablesInLog =
    "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
    "CREATE TABLE keep (a); CREATE TABLE vendor (id INTEGER PRIMARY KEY, name TEXT);"
    "INSERT INTO keep VALUES (1);";

} // namespace

// A file lacking a table or column is refused without anything on disk
// changing: the log of another program is not played into it nor deleted, a
// journal left by a killed writer is not rolled back nor deleted, and no log
// or shared memory is made beside it.
TEST(DatabaseStart, ARefusedFileKeepsItsLogAndJournalByteForByte) {
    const struct {
        const char* name;
        const char* made;
        std::function<void(sqlite3*)> work;
        bool withShm = true;
    } cases[] = {
        {"a log that drops a table", kBothTablesInLog,
         [](sqlite3* db) { RunSql(db, "PRAGMA wal_checkpoint(TRUNCATE); DROP TABLE vendor;"); }},
        {"a log without its shared memory", kBothTablesInLog,
         [](sqlite3* db) { RunSql(db, "PRAGMA wal_checkpoint(TRUNCATE); DROP TABLE vendor;"); },
         false},
        {"a log over a file that lacks a column",
         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE keep (a); "
         "CREATE TABLE vendor (id INTEGER PRIMARY KEY);",
         [](sqlite3* db) { RunSql(db, "INSERT INTO vendor VALUES (7)"); }},
        {"a journal left by a killed writer",
         "PRAGMA journal_mode=DELETE; CREATE TABLE keep (a); INSERT INTO keep VALUES (1);",
         [](sqlite3* db) { SpillUncommitted(db, "CREATE TABLE vendor (id, name)", "keep"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir source, data;
        leftBehind(source.path(), data.path(), c.made, c.work, c.withShm);
        const std::string before = FilesIn(data.path());
        ASSERT_NE(before.find("db.mdb-"), std::string::npos) << "a side file to keep";

        Connection db;
        EXPECT_THROW(db.Open(connectionStringFor(data.filePath("db.mdb")), kRequired), DbError);
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(FilesIn(data.path()), before);
    }
}

// The check reads the file as a writer would find it: the committed frames
// of a log count, an uncommitted change that a left journal undoes does not.
// A file that passes is then opened for writing, which recovers it.
TEST(DatabaseStart, AFileIsJudgedAsAWriterWouldFindIt) {
    const struct {
        const char* name;
        const char* made;
        std::function<void(sqlite3*)> work;
    } cases[] = {
        {"a table that only the log holds",
         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; CREATE TABLE keep (a);"
         "INSERT INTO keep VALUES (1);",
         [](sqlite3* db) {
             RunSql(db, "PRAGMA wal_checkpoint(TRUNCATE); "
                        "CREATE TABLE vendor (id INTEGER PRIMARY KEY, name TEXT);");
         }},
        {"a table that a killed writer dropped",
         "PRAGMA journal_mode=DELETE; CREATE TABLE keep (a); INSERT INTO keep VALUES (1);"
         "CREATE TABLE vendor (id INTEGER PRIMARY KEY, name TEXT);",
         [](sqlite3* db) {
             // Schema rows past the first page, which a transaction never spills.
             for (int i = 0; i < 60; ++i)
                 RunSql(db,
                        QByteArray("CREATE TABLE filler" + QByteArray::number(i) +
                                   " (a_column_with_a_long_name TEXT, another_such_column TEXT, "
                                   "and_a_third_one_of_them TEXT)")
                            .constData());
             SpillUncommitted(db, "DROP TABLE vendor", "keep");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir source, data;
        leftBehind(source.path(), data.path(), c.made, c.work);
        const QString file = data.filePath("db.mdb");
        ASSERT_FALSE(tablesOfTheFileAlone(file).contains("vendor"))
            << "the file alone would be refused";

        Connection db;
        ASSERT_NO_THROW(db.Open(connectionStringFor(file), kRequired));
        EXPECT_EQ(db.OpenRecordset("SELECT count(*) FROM keep").Fields(0).toLong(), 1)
            << "an uncommitted change is rolled back";
        EXPECT_EQ(db.OpenRecordset("SELECT count(*) FROM vendor").Fields(0).toLong(), 0);
        EXPECT_FALSE(QFile::exists(file + "-journal"));
    }
}

// A disk without room for the log's files refuses the file as it is, with no
// log or shared memory left half-made beside it.
TEST(DatabaseStart, AFullDiskRefusesTheFileWithoutASideFile) {
    for (const FullDisk::Way way : {FullDisk::Way::RealTmpfs, FullDisk::Way::SizeLimit}) {
        SCOPED_TRACE(FullDiskName(way));
        FullDisk disk(way);
        if (!disk.Usable())
            continue;
        const QString file = disk.FilePath("db.mdb");
        sqlite3* made = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &made), SQLITE_OK);
        RunSql(made, "PRAGMA journal_mode=WAL; CREATE TABLE keep (a); "
                     "CREATE TABLE vendor (id INTEGER PRIMARY KEY, name TEXT);");
        sqlite3_close(made);
        const std::string before = FilesIn(disk.Path(), "db.mdb");
        ASSERT_EQ(before.find("db.mdb-"), std::string::npos);
        ASSERT_TRUE(disk.Fill(0));

        Connection db;
        EXPECT_THROW(db.Open(connectionStringFor(file), kRequired), DbError);
        disk.Empty();
        EXPECT_EQ(FilesIn(disk.Path(), "db.mdb"), before);
        ASSERT_NO_THROW(db.Open(connectionStringFor(file), kRequired)) << "with room it opens";
    }
}

// Every name by which a write would reach the open database or one of the
// files SQLite keeps beside it, whether that file exists or not; the kernel
// decides where a name lands, not its text.
TEST(DatabaseFiles, EveryNameThatLandsOnTheDatabaseOrASideFileIsOwned) {
    QTemporaryDir root;
    const QString base = root.path();
    const QString data = base + "/data";
    ASSERT_TRUE(QDir().mkpath(data + "/inner"));
    ASSERT_TRUE(QDir().mkpath(base + "/x"));
    ASSERT_TRUE(QDir().mkpath(base + "/other"));
    const QString file = data + "/db.mdb";
    sqlite3* made = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &made), SQLITE_OK);
    RunSql(made, "CREATE TABLE keep (a)");
    sqlite3_close(made);
    // The database opened through a link to it: SQLite keeps its side files
    // beside the file the link names.
    ASSERT_TRUE(QFile::link(file, base + "/shop.mdb"));
    Connection db;
    ASSERT_NO_THROW(db.Open(connectionStringFor(base + "/shop.mdb")));
    db.OpenRecordset("SELECT count(*) FROM keep"); // the log is made at the first read
    ASSERT_TRUE(QFile::exists(file + "-wal"));
    ASSERT_FALSE(QFile::exists(file + "-journal"));

    const auto link = [](const QString& target, const QString& name) {
        return ::symlink(QFile::encodeName(target).constData(),
                         QFile::encodeName(name).constData()) == 0;
    };
    ASSERT_TRUE(link(data, base + "/folder"));
    ASSERT_TRUE(link(data + "/inner", base + "/x/sublink"));
    ASSERT_TRUE(link(file + "-journal", base + "/j"));
    ASSERT_TRUE(link(base + "/j", base + "/k"));
    ASSERT_TRUE(link("../data/db.mdb-journal", base + "/other/relative"));
    ASSERT_TRUE(link(base + "/other/db.mdb-journal", base + "/elsewhere"));
    ASSERT_TRUE(link(base + "/loop", base + "/loop"));
    ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                     QFile::encodeName(base + "/other/hard.mdb").constData()),
              0);
    const QString bound = base + "/bound";
    BindMount mount(data, bound);
    const struct {
        QString path;
        bool owned;
    } cases[] = {
        {file, true},
        {base + "/shop.mdb", true},
        {data + "/inner/../db.mdb", true},
        {file + "-wal", true},
        {file + "-shm", true},
        {file + "-journal", true},
        {base + "/folder/db.mdb-journal", true},
        {base + "/x/sublink/../db.mdb-journal", true},
        {base + "/j", true},
        {base + "/k", true},
        {base + "/other/relative", true},
        {base + "/other/hard.mdb", true},
        {base + "/shop.mdb-journal", false}, // SQLite names its files after db.mdb
        {data + "/other.csv", false},
        {data + "/db.mdb-journal.csv", false},
        {base + "/other/db.mdb-journal", false},
        {base + "/x/db.mdb-journal", false},
        {base + "/elsewhere", false},
        {base + "/loop", false},
        {data + "/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.OwnsFile(c.path), c.owned) << c.path.toStdString();
    if (mount.Mounted()) {
        EXPECT_TRUE(db.OwnsFile(bound + "/db.mdb-journal"));
        EXPECT_TRUE(db.OwnsFile(bound + "/db.mdb"));
        EXPECT_FALSE(db.OwnsFile(bound + "/notes.txt"));
    }
    db.Close();
    EXPECT_FALSE(db.OwnsFile(file)) << "a closed connection owns nothing";
}

// A file is known by its disk and its number on that disk: a file on another
// disk that has the database's number, or a side file's, is another file.
TEST(DatabaseFiles, AFileOnAnotherDiskWithTheDatabasesNumberIsNotOwned) {
    // Two fresh disks number their files alike, from the same start.
    FullDisk first(FullDisk::Way::RealTmpfs, 1024);
    FullDisk second(FullDisk::Way::RealTmpfs, 1024);
    if (!first.Usable() || !second.Usable())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString file = first.FilePath("db.mdb");
    sqlite3* made = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &made), SQLITE_OK);
    RunSql(made, "CREATE TABLE keep (a)");
    sqlite3_close(made);
    Connection db;
    ASSERT_NO_THROW(db.Open(connectionStringFor(file)));
    db.OpenRecordset("SELECT count(*) FROM keep");
    ASSERT_TRUE(QFile::exists(file + "-wal"));

    for (const char* side : {"", "-wal"}) {
        SCOPED_TRACE(side);
        struct stat database {};
        ASSERT_EQ(::stat(QFile::encodeName(file + side).constData(), &database), 0);
        // Files made on the other disk until one has that number.
        QString twin;
        for (int i = 0; i < 1000 && twin.isEmpty(); ++i) {
            const QString name = second.FilePath(QStringLiteral("%1%2.csv").arg(side).arg(i));
            QFile made(name);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            made.close();
            struct stat info {};
            ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &info), 0);
            if (info.st_ino == database.st_ino)
                twin = name;
        }
        ASSERT_FALSE(twin.isEmpty()) << "no file on the other disk got the number";
        EXPECT_FALSE(db.OwnsFile(twin)) << twin.toStdString();
        EXPECT_TRUE(db.OwnsFile(file + side));
    }
    db.Close();
}

namespace {

// A file with the required tables, made through another program's
// connection in the journal mode `mode`, closed cleanly.
void madeInMode(const QString& file, const char* mode) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    RunSql(db, (QByteArray("PRAGMA journal_mode=") + mode +
                "; CREATE TABLE keep (a); CREATE TABLE vendor (id INTEGER PRIMARY KEY, name TEXT);"
                "INSERT INTO keep VALUES (9);")
                   .constData());
    sqlite3_close(db);
}

} // namespace

// A backup put back by hand (a file in rollback mode, as every backup is
// written) where the log of the database it replaced still lies: that log is
// not the file's own, and SQLite would play it into it. The file is refused,
// naming the log, and nothing on disk changes; without the log it opens.
TEST(DatabaseStart, ALogBesideAFileInRollbackModeIsRefusedAsAnotherFilesLog) {
    const struct {
        const char* name;
        bool withShm;
        bool emptyLog;
    } cases[] = {
        {"the replaced database's log and shared memory", true, false},
        {"its log alone", false, false},
        {"its log emptied", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir source, data;
        // The replaced database, its last rows still in its log.
        leftBehind(
            source.path(), data.path(), kBothTablesInLog,
            [](sqlite3* db) { RunSql(db, "INSERT INTO keep VALUES (2)"); }, c.withShm);
        const QString file = data.filePath("db.mdb");
        const QString log = file + "-wal";
        // The backup, written elsewhere, copied over it.
        const QString backup = source.filePath("backup.mdb");
        madeInMode(backup, "DELETE");
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QFile::copy(backup, file));
        if (c.emptyLog) {
            ASSERT_TRUE(QFile::resize(log, 0));
        }
        ASSERT_TRUE(QFile::exists(log));
        const std::string before = FilesIn(data.path());

        Connection db;
        try {
            db.Open(connectionStringFor(file), kRequired);
            ADD_FAILURE() << "opened with another file's log";
        } catch (const ForeignLogError& e) {
            EXPECT_EQ(e.LogFile(), log);
        }
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(FilesIn(data.path()), before);

        QFile::remove(log);
        QFile::remove(file + "-shm");
        ASSERT_NO_THROW(db.Open(connectionStringFor(file), kRequired));
        EXPECT_EQ(db.OpenRecordset("SELECT a FROM keep").Fields(0).toLong(), 9)
            << "the backup's rows alone";
        EXPECT_EQ(db.OpenRecordset("SELECT count(*) FROM keep").Fields(0).toLong(), 1);
    }
}

// A disk with a few kilobytes free: room perhaps for switching the file to
// the log's mode, not for the log's shared memory. The file is refused as it
// was found (its mode too), or opened with the room to work; never opened to
// fail at every step.
TEST(DatabaseStart, ADiskWithAFewKilobytesFreeRefusesTheFileUntouchedOrOpensItWorking) {
    for (const char* mode : {"DELETE", "WAL"}) {
        SCOPED_TRACE(mode);
        QList<int> refused;
        int opened = 0;
        for (int kilobytes = 0; kilobytes <= 64; kilobytes += 4) {
            SCOPED_TRACE(kilobytes);
            FullDisk disk(FullDisk::Way::RealTmpfs);
            if (!disk.Usable())
                GTEST_SKIP() << "no tmpfs can be mounted here";
            const QString file = disk.FilePath("db.mdb");
            madeInMode(file, mode);
            const std::string before = FilesIn(disk.Path(), "db.mdb");
            ASSERT_TRUE(disk.Fill(qint64(kilobytes) * 1024));

            Connection db;
            try {
                db.Open(connectionStringFor(file), kRequired);
            } catch (const DbError&) {
                refused << kilobytes;
                EXPECT_EQ(FilesIn(disk.Path(), "db.mdb"), before);
                continue;
            }
            ++opened;
            try {
                EXPECT_EQ(db.OpenRecordset("SELECT count(*) FROM keep").Fields(0).toLong(), 1);
            } catch (const DbError& e) {
                ADD_FAILURE() << "opened to fail: " << e.message().toStdString();
            }
        }
        EXPECT_TRUE(refused.contains(8) && refused.contains(24)) << "a few kilobytes free";
        EXPECT_GT(opened, 0) << "enough room to open";
    }
}

// A file on a read-only medium cannot be worked on: every save would fail.
// It is refused whether or not a log lies beside it (SQLite reads such a
// file through its log without writing anything).
TEST(DatabaseStart, AFileOnAReadOnlyMediumIsRefusedWithOrWithoutALog) {
    const struct {
        const char* name;
        std::function<void(const QString& source, const QString& data)> put;
    } cases[] = {
        {"in rollback mode",
         [](const QString&, const QString& data) { madeInMode(data + "/db.mdb", "DELETE"); }},
        {"in the log's mode, closed cleanly",
         [](const QString&, const QString& data) { madeInMode(data + "/db.mdb", "WAL"); }},
        {"its log and shared memory left by a crash",
         [](const QString& source, const QString& data) {
             leftBehind(source, data, kBothTablesInLog, [](sqlite3*) {});
         }},
        {"its log alone left by a crash",
         [](const QString& source, const QString& data) {
             leftBehind(
                 source, data, kBothTablesInLog, [](sqlite3*) {}, false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir source, data, medium;
        c.put(source.path(), data.path());
        const std::string before = FilesIn(data.path());
        ReadOnlyMount readOnly(data.path(), medium.path());
        if (!readOnly.Mounted())
            GTEST_SKIP() << "no read-only mount can be made here";

        Connection db;
        EXPECT_THROW(db.Open(connectionStringFor(medium.filePath("db.mdb")), kRequired), DbError);
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(FilesIn(data.path()), before);
    }
}

// A newer layout of the file may add columns of its own to the program's
// tables. The program's inserts leave them out, so each must take no value
// or have a default (the row's own number counts as given); a column every
// new row must be given refuses the file, before anything is written.
TEST(DatabaseStart, ANewerLayoutOpensOnlyWhereTheProgramsRowsNeedNoMore) {
    const struct {
        const char* name;
        const char* vendor;
        bool opens;
    } cases[] = {
        {"a column that may stay empty",
         "CREATE TABLE vendor (id INTEGER PRIMARY KEY, name TEXT, channel TEXT)", true},
        {"a column with a default",
         "CREATE TABLE vendor (id INTEGER PRIMARY KEY, name TEXT, channel TEXT NOT NULL "
         "DEFAULT 'shop')",
         true},
        {"the row's number declared not null",
         "CREATE TABLE vendor (id INTEGER PRIMARY KEY NOT NULL, name TEXT)", true},
        {"a column every row must be given",
         "CREATE TABLE vendor (id INTEGER PRIMARY KEY, name TEXT, channel TEXT NOT NULL)", false},
        {"a key of text every row must be given",
         "CREATE TABLE vendor (code TEXT NOT NULL PRIMARY KEY, name TEXT)", false},
        {"a key of two numbers every row must be given",
         "CREATE TABLE vendor (id INTEGER NOT NULL, branch INTEGER NOT NULL, name TEXT, "
         "PRIMARY KEY (id, branch))",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir data;
        const QString file = data.filePath("db.mdb");
        sqlite3* made = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &made), SQLITE_OK);
        RunSql(made, "CREATE TABLE keep (a)");
        RunSql(made, c.vendor);
        sqlite3_close(made);
        const std::string before = FilesIn(data.path());

        Connection db;
        if (c.opens) {
            ASSERT_NO_THROW(db.Open(connectionStringFor(file), kRequired));
            EXPECT_EQ(db.Execute("INSERT INTO vendor (name) VALUES ('Acme')"), 1);
        } else {
            EXPECT_THROW(db.Open(connectionStringFor(file), kRequired), DbError);
            EXPECT_EQ(FilesIn(data.path()), before);
        }
    }
}

// The check reads the file under SQLite's real shared lock, as any reader
// does: while it reads, no writer can write the file, and a writer of
// another program already writing its pages into the file (in rollback mode,
// under its exclusive lock) makes the check find the file busy rather than
// judge its half-written pages.
TEST(DatabaseStart, TheCheckReadsUnderSQLitesRealSharedLock) {
    QTemporaryDir data;
    const QString file = data.filePath("db.mdb");
    madeInMode(file, "DELETE");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &writer), SQLITE_OK);
    sqlite3_busy_timeout(writer, 0);
    {
        UntouchedDatabase look(file);
        ASSERT_EQ(look.OpenResult(), SQLITE_OK);
        RunSql(look.Handle(), "BEGIN; SELECT count(*) FROM keep;");
        EXPECT_EQ(sqlite3_exec(writer, "INSERT INTO keep VALUES (1)", nullptr, nullptr, nullptr),
                  SQLITE_BUSY)
            << "a writer wrote the file under the check";
        sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr); // if it is still open
        RunSql(look.Handle(), "COMMIT");
    }

    // Schema rows past the first page, which a writer spills into the file.
    for (int i = 0; i < 60; ++i)
        RunSql(writer, QByteArray("CREATE TABLE filler" + QByteArray::number(i) +
                                  " (a_column_with_a_long_name TEXT, another_such_column TEXT, "
                                  "and_a_third_one_of_them TEXT)")
                           .constData());
    SpillUncommitted(writer, "DROP TABLE vendor", "keep");
    ASSERT_FALSE(tablesOfTheFileAlone(file).contains("vendor")) << "the half-written file";
    const std::string before = FilesIn(data.path());
    Connection db;
    try {
        db.Open(connectionStringFor(file), kRequired);
        ADD_FAILURE() << "opened while another program wrote the file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code() & 0xff, SQLITE_BUSY) << e.message().toStdString();
    }
    EXPECT_EQ(FilesIn(data.path()), before);
    RunSql(writer, "ROLLBACK");
    sqlite3_close(writer);
    ASSERT_NO_THROW(db.Open(connectionStringFor(file), kRequired)) << "the writer gone";
}
