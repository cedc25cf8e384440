#pragma once

#include "platform/core/Database.h"
#include "platform/core/Variant.h"
#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Shell.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The world every program-level test starts from: a fresh application folder
// holding a copy of the delivered db.mdb, empty per-user settings, the pinned
// English (US) locale, the process-wide values at their start values, and
// scripts in charge of message boxes, modal windows, file dialogs and shell
// requests, so nothing real is ever shown and every surprise fails the test.
class AppFixture : public ::testing::Test {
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

    MsgBoxScript& Msgs() { return *m_msgs; }
    ModalScript& Modals() { return *m_modals; }
    FileDialogScript& Files() { return *m_files; }
    ShellScript& ShellRequests() { return *m_shell; }

private:
    QTemporaryDir m_appDir;
    QTemporaryDir m_settingsDir;
    std::unique_ptr<MsgBoxScript> m_msgs;
    std::unique_ptr<ModalScript> m_modals;
    std::unique_ptr<FileDialogScript> m_files;
    std::unique_ptr<ShellScript> m_shell;
};
