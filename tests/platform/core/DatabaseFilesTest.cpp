// The database's files as the program finds them: a file that is refused is
// left byte for byte as it was, side files included, and the names that
// reach the open database or a file SQLite keeps beside it are known as such.

#include "platform/core/Database.h"
#include "tests/exchange/FullDisk.h"
#include "tests/support/BindMount.h"
#include "tests/support/LeftFiles.h"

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
