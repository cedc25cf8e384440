#include "AppFixture.h"

#include "platform/core/AppInfo.h"
#include "platform/core/LocaleProfile.h"
#include "platform/core/Settings.h"
#include "shared/core/Globals.h"

#include <QFile>

void AppFixture::SetUp() {
    ASSERT_TRUE(m_appDir.isValid());
    ASSERT_TRUE(m_settingsDir.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(DELIVERED_DB), DatabaseFile()))
        << "the delivered db.mdb is missing: " << DELIVERED_DB;
    QFile::setPermissions(DatabaseFile(), QFile::ReadOwner | QFile::WriteOwner);
    SetAppPath(AppFolder());
    SetSettingsRoot(m_settingsDir.path());
    SetCurrentLocale(LocaleProfile::EnglishUS());
    if (DbConnection().IsOpen())
        DbConnection().Close();
    ResetGlobals();
    m_msgs = std::make_unique<MsgBoxScript>();
    m_modals = std::make_unique<ModalScript>();
    m_files = std::make_unique<FileDialogScript>();
    m_shell = std::make_unique<ShellScript>();
}

void AppFixture::TearDown() {
    // Scripts check in their destructors what was expected but never shown.
    m_shell.reset();
    m_files.reset();
    m_modals.reset();
    m_msgs.reset();
    if (DbConnection().IsOpen())
        DbConnection().Close();
    SetSettingsRoot(QString());
    SetAppPath(QString());
}

QString AppFixture::AppFolder() const {
    return m_appDir.path();
}

QString AppFixture::DatabaseFile() const {
    return AppFolder() + QStringLiteral("/db.mdb");
}

Connection& AppFixture::OpenDatabase() {
    Connection& db = DbConnection();
    if (!db.IsOpen())
        db.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + AppFolder() +
                QStringLiteral("/db.mdb"));
    return db;
}

QList<QStringList> AppFixture::Rows(const QString& sql, const QList<Variant>& params) {
    QList<QStringList> rows;
    Recordset rs = OpenDatabase().OpenRecordset(sql, params);
    while (!rs.EOF()) {
        QStringList row;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const Variant v = rs.Fields(i);
            row << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        rows << row;
        rs.MoveNext();
    }
    return rows;
}

Variant AppFixture::Scalar(const QString& sql, const QList<Variant>& params) {
    Recordset rs = OpenDatabase().OpenRecordset(sql, params);
    if (rs.EOF()) {
        ADD_FAILURE() << "no row for: " << sql.toStdString();
        return Variant::Null();
    }
    return rs.Fields(0);
}

qint64 AppFixture::Insert(const QString& sql, const QList<Variant>& params) {
    OpenDatabase().Execute(sql, params);
    return OpenDatabase().LastInsertId();
}
