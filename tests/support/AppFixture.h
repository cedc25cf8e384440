#pragma once

#include "DbFixture.h"

#include "platform/widgets/FileDialogs.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Shell.h"

#include <memory>

// The world every program-level test starts from: the database-only world of
// DbFixture, and scripts in charge of message boxes, modal windows, file
// dialogs and shell requests, so nothing real is ever shown and every
// surprise fails the test.
class AppFixture : public DbFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    MsgBoxScript& Msgs() { return *m_msgs; }
    ModalScript& Modals() { return *m_modals; }
    FileDialogScript& Files() { return *m_files; }
    ShellScript& ShellRequests() { return *m_shell; }

private:
    std::unique_ptr<MsgBoxScript> m_msgs;
    std::unique_ptr<ModalScript> m_modals;
    std::unique_ptr<FileDialogScript> m_files;
    std::unique_ptr<ShellScript> m_shell;
};
