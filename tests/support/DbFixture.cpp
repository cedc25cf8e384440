/*
 * Gives each test a private application folder holding a writable copy of the delivered database,
 * and points the process-wide app path, settings root and locale at it before the globals are
 * reset. TearDown closes the shared connection and clears both paths, so nothing points into the
 * temporary folders once they are deleted. Every query helper goes through OpenDatabase, which
 * opens the shared DbConnection on the copy only when needed. A test can therefore call Rows,
 * Scalar or Insert without opening anything first.
 */
#include "DbFixture.h"

#include "platform/core/AppInfo.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/Settings.h"
#include "shared/core/Globals.h"

#include <QFile>

void DbFixture::SetUp() {
    ASSERT_TRUE(m_appDir.isValid());
    ASSERT_TRUE(m_settingsDir.isValid());
    // An ASSERT here ends SetUp before any path is set, so a missing delivered file stops the test
    // at once.
    ASSERT_TRUE(QFile::copy(QStringLiteral(DELIVERED_DB), DatabaseFile()))
        << "the delivered db.mdb is missing: " << DELIVERED_DB;
    // Made owner read-write, so tests can write the copy whatever permissions it came with.
    QFile::setPermissions(DatabaseFile(), QFile::ReadOwner | QFile::WriteOwner);
    SetAppPath(AppFolder());
    SetSettingsRoot(m_settingsDir.path());
    SetCurrentLocale(LocaleProfile::EnglishUS());
    // The connection is process-wide and may still be open on an earlier test's folder.
    if (DbConnection().IsOpen())
        DbConnection().Close();
    ResetGlobals();
}

void DbFixture::TearDown() {
    if (DbConnection().IsOpen())
        DbConnection().Close();
    SetSettingsRoot(QString());
    SetAppPath(QString());
}

QString DbFixture::AppFolder() const {
    return m_appDir.path();
}

QString DbFixture::DatabaseFile() const {
    return AppFolder() + QStringLiteral("/db.mdb");
}

Connection& DbFixture::OpenDatabase() {
    Connection& db = DbConnection();
    // Opened once; later calls hand back the same open connection.
    if (!db.IsOpen())
        db.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + AppFolder() +
                QStringLiteral("/db.mdb"));
    return db;
}

QList<QStringList> DbFixture::Rows(const QString& sql, const QList<Variant>& params) {
    QList<QStringList> rows;
    Recordset rs = OpenDatabase().OpenRecordset(sql, params);
    while (!rs.EOF()) {
        QStringList row;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const Variant v = rs.Fields(i);
            // Null becomes "<null>", so it stays apart from an empty text.
            row << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        rows << row;
        rs.MoveNext();
    }
    return rows;
}

Variant DbFixture::Scalar(const QString& sql, const QList<Variant>& params) {
    Recordset rs = OpenDatabase().OpenRecordset(sql, params);
    // A missing row is a non-fatal failure: the test goes on with Null.
    if (rs.EOF()) {
        ADD_FAILURE() << "no row for: " << sql.toStdString();
        return Variant::Null();
    }
    return rs.Fields(0);
}

void DbFixture::StoreSecondTax(bool enable, double percentage) {
    OpenDatabase().Execute(
        QStringLiteral("UPDATE settings SET SecondaryTaxEnable = ?, SecondaryTaxPercentage = ?"),
        {enable, percentage});
}

void DbFixture::StoreSecondTax(bool enable, double percentage, const QString& name) {
    // The name is written by a second statement, only in this overload.
    StoreSecondTax(enable, percentage);
    OpenDatabase().Execute(QStringLiteral("UPDATE settings SET SecondaryTaxName = ?"), {name});
}

qint64 DbFixture::Insert(const QString& sql, const QList<Variant>& params) {
    OpenDatabase().Execute(sql, params);
    // Read on the same connection straight after the insert.
    return OpenDatabase().LastInsertId();
}
