#pragma once

// Database files as another program leaves them (a log with frames not yet
// in the file, a journal of a writer killed mid-transaction), and a folder's
// files compared byte for byte.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

// Every file in `folder` whose name begins with `prefix`, a line each: its
// name, length and a digest of its bytes.
inline std::string FilesIn(const QString& folder, const QString& prefix = QString()) {
    QStringList files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.startsWith(prefix))
            continue;
        QFile file(folder + u'/' + name);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : "<unread>";
        files << QStringLiteral("%1 %2 bytes %3")
                     .arg(name)
                     .arg(bytes.size())
                     .arg(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    }
    return files.join(u'\n').toStdString();
}

inline void RunSql(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
}

// Copies the database `file` with the log, shared memory and journal beside
// it (those there are; the shared memory only `withShm`) to `target`, a
// database file's name: what a crash leaves when taken while a connection
// still works on `file`.
inline void CopyWithSideFiles(const QString& file, const QString& target, bool withShm = true) {
    for (const char* side : {"", "-wal", "-shm", "-journal"}) {
        const QString from = file + QLatin1String(side);
        if (QFile::exists(from) && (withShm || QByteArray(side) != "-shm")) {
            ASSERT_TRUE(QFile::copy(from, target + QLatin1String(side)));
        }
    }
}

// Begins a transaction on `db`, makes `change` and then enough more (rows in
// the table `filled`, whose one column takes any value) that, with a cache
// of a few pages, the uncommitted pages spill into the file itself: only
// rolling its journal back gives the committed database.
inline void SpillUncommitted(sqlite3* db, const char* change, const char* filled) {
    RunSql(db, "PRAGMA cache_size=2; BEGIN");
    RunSql(db, change);
    const QByteArray fill =
        QByteArray("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                   "INSERT INTO ") +
        filled + " SELECT randomblob(900) FROM n";
    RunSql(db, fill.constData());
}
