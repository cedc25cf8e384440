// The lock that keeps a second copy of the program off a database file: one
// lock per file, whatever name reaches it, and never at the cost of the locks
// SQLite itself keeps on the file.

#include "platform/core/DatabaseLock.h"
#include "platform/core/Database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class DatabaseLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("db.mdb"));
        ASSERT_TRUE(QFile::copy(DELIVERED_DB, m_file));
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    QString m_file;
};

// What another process may do to the file: 0 when sqlite3 could run `sql`.
int OtherProcessRuns(const QString& file, const QString& sql) {
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {file, sql});
    sqlite.waitForFinished(30000);
    return sqlite.exitStatus() == QProcess::NormalExit ? sqlite.exitCode() : -1;
}

} // namespace

TEST_F(DatabaseLockTest, EveryNameOfTheFileMeetsTheSameLock) {
    ASSERT_TRUE(QDir().mkdir(Path("other")));
    ASSERT_EQ(::link(QFile::encodeName(m_file).constData(),
                     QFile::encodeName(Path("other/hard.mdb")).constData()),
              0);
    ASSERT_TRUE(QFile::link(m_file, Path("other/symbolic.mdb")));
    const QString names[] = {m_file, Path("other/hard.mdb"), Path("other/symbolic.mdb"),
                             Path("other/../db.mdb")};

    DatabaseLock first;
    ASSERT_EQ(first.Take(m_file), DatabaseLock::Result::Taken);
    EXPECT_EQ(first.Take(Path("other/hard.mdb")), DatabaseLock::Result::Taken)
        << "the file already held";
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        DatabaseLock second;
        EXPECT_EQ(second.Take(name), DatabaseLock::Result::HeldByAnotherCopy);
        EXPECT_FALSE(second.IsHeld());
    }
    first.Release();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        DatabaseLock second;
        EXPECT_EQ(second.Take(name), DatabaseLock::Result::Taken);
    }
}

TEST_F(DatabaseLockTest, AFileThatCannotBeOpenedGetsNoLock) {
    DatabaseLock lock;
    EXPECT_EQ(lock.Take(Path("missing.mdb")), DatabaseLock::Result::Failed);
    EXPECT_EQ(lock.Take(Path("no folder/db.mdb")), DatabaseLock::Result::Failed);
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"db.mdb"})
        << "no lock file is made";
}

// SQLite's record locks on the file end when the process closes any
// descriptor of it. Were they gone, another process could switch the
// database out of write-ahead logging under the open connection.
TEST_F(DatabaseLockTest, GivingTheLockUpLeavesSqlitesOwnLocksInPlace) {
    Connection db;
    db.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + m_file);
    db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM customer"));
    const QString switchMode = QStringLiteral("PRAGMA journal_mode=DELETE;");
    ASSERT_NE(OtherProcessRuns(m_file, switchMode), 0) << "the open connection keeps it";
    {
        DatabaseLock lock;
        ASSERT_EQ(lock.Take(m_file), DatabaseLock::Result::Taken);
        DatabaseLock refused;
        ASSERT_EQ(refused.Take(m_file), DatabaseLock::Result::HeldByAnotherCopy);
    } // both given up
    EXPECT_NE(OtherProcessRuns(m_file, switchMode), 0);
    db.Close();
    EXPECT_EQ(OtherProcessRuns(m_file, switchMode), 0) << "free once the connection is closed";
}
