#pragma once

#include "platform/core/Database.h"
#include "platform/core/Variant.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The world every test of the stores and rules starts from, without any
// window: a fresh application folder holding a copy of the delivered db.mdb,
// empty per-user settings, the pinned English (US) locale and the
// process-wide values at their start values.
class DbFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString AppFolder() const;    // no trailing separator
    QString DatabaseFile() const; // AppFolder() + "/db.mdb"
    Connection& OpenDatabase();   // opens DbConnection() on the copy

    // Rows of a query on the open connection, every field as text (Null as "<null>").
    QList<QStringList> Rows(const QString& sql, const QList<Variant>& params = {});
    // Runs an INSERT on the open connection and gives the new row's id.
    qint64 Insert(const QString& sql, const QList<Variant>& params = {});
    // The single value of a one-row, one-column query.
    Variant Scalar(const QString& sql, const QList<Variant>& params = {});
    // Stores the secondary tax in the settings row, as the tax rate dialog
    // does; the name is left as it is unless given.
    void StoreSecondTax(bool enable, double percentage);
    void StoreSecondTax(bool enable, double percentage, const QString& name);

private:
    QTemporaryDir m_appDir;
    QTemporaryDir m_settingsDir;
};
