#include "AppFixture.h"

void AppFixture::SetUp() {
    DbFixture::SetUp();
    if (HasFatalFailure())
        return;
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
    DbFixture::TearDown();
}
