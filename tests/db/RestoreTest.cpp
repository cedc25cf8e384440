// Restoring a backup after a crash, by the very line the README gives: a
// writer killed mid-write leaves its write-ahead log beside the database, and
// that log must never be played onto the restored file.

#include "platform/core/Database.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kBackupPlaceholder = QStringLiteral("/path/to/backup.mdb");
const QString kFolderPlaceholder = QStringLiteral("/path/to/database/folder");

QString ConnectionString(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path;
}

// The restore line of the README: the indented command that sets BACKUP.
QString RestoreCommand() {
    QFile readme(QStringLiteral(SOURCE_ROOT "/README.md"));
    if (!readme.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QRegularExpression line(QStringLiteral("^    (BACKUP=.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(readme.readAll())).captured(1);
}

// Writes customers into `path` through the program's own database layer,
// one transaction after another, until it is killed. Never returns.
[[noreturn]] void WriteUntilKilled(const QString& path) {
    try {
        Connection db;
        db.Open(ConnectionString(path));
        // Let the log grow, as it does between the program's checkpoints.
        db.Execute(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
        for (int i = 0;; ++i) {
            DbTransaction transaction(db);
            for (int row = 0; row < 50; ++row)
                db.Execute(
                    QStringLiteral("INSERT INTO customer (FirstName, LastName) VALUES (?, ?)"),
                    {QStringLiteral("Writer %1").arg(i), QString(200, u'x')});
            transaction.Commit();
        }
    } catch (...) {
    }
    _exit(1);
}

qint64 FileSize(const QString& path) {
    return QFile(path).size();
}

} // namespace

TEST(Restore, TheReadmeLineRestoresABackupCleanlyAfterAKilledWriter) {
    const QString command = RestoreCommand();
    ASSERT_TRUE(command.contains(kBackupPlaceholder) && command.contains(kFolderPlaceholder))
        << "README restore line: " << command.toStdString();

    QTemporaryDir folder;
    QTemporaryDir backups;
    ASSERT_TRUE(folder.isValid() && backups.isValid());
    const QString database = folder.filePath(QStringLiteral("db.mdb"));
    const QString backup = backups.filePath(QStringLiteral("monday.mdb"));
    ASSERT_TRUE(QFile::copy(DELIVERED_DB, database));
    ASSERT_TRUE(QFile::copy(DELIVERED_DB, backup));
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(backup, QFile::ReadOwner | QFile::WriteOwner);

    // Since the backup the database has grown (and its log has been
    // checkpointed), so the pages of a later log no longer fit the backup.
    {
        Connection db;
        db.Open(ConnectionString(database));
        DbTransaction transaction(db);
        for (int row = 0; row < 1000; ++row)
            db.Execute(QStringLiteral("INSERT INTO customer (FirstName, LastName) VALUES (?, ?)"),
                       {QStringLiteral("Since the backup %1").arg(row), QString(100, u'y')});
        transaction.Commit();
    }
    ASSERT_FALSE(QFile::exists(database + "-wal"));

    // The writer, killed while its log holds committed rows and a
    // transaction is under way.
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0)
        WriteUntilKilled(database);
    for (int wait = 0; wait < 600 && FileSize(database + "-wal") < 512 * 1024; ++wait)
        QThread::msleep(50);
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
    ASSERT_GE(FileSize(database + "-wal"), 512 * 1024) << "the crash leaves its log";

    QString line = command;
    line.replace(kBackupPlaceholder, backup).replace(kFolderPlaceholder, folder.path());
    ASSERT_EQ(QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), line}), 0)
        << line.toStdString();

    // The program's start opens it as it opens any database.
    Connection db;
    ASSERT_NO_THROW(db.Open(ConnectionString(database)));
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("PRAGMA integrity_check")).Fields(0).toString(),
              QStringLiteral("ok"));
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM customer")).Fields(0).toLong(),
              0)
        << "the backup's rows, none of the writer's";
}

TEST(Restore, TheReadmeLineRemovesNothingWithoutTheBackupFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString database = folder.filePath(QStringLiteral("db.mdb"));
    for (const char* side : {"", "-wal", "-shm"}) {
        QFile file(database + QLatin1String(side));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    QString line = RestoreCommand();
    line.replace(kBackupPlaceholder, folder.filePath(QStringLiteral("no such backup.mdb")))
        .replace(kFolderPlaceholder, folder.path());
    EXPECT_NE(QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), line}), 0);
    for (const char* side : {"", "-wal", "-shm"})
        EXPECT_TRUE(QFile::exists(database + QLatin1String(side))) << side;
}
