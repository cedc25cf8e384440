#pragma once

#include "platform/widgets/MsgBox.h"

#include <QString>
#include <gtest/gtest.h>

// The one box shown, checked for its text, icon, buttons and title.
inline void ExpectOneBox(const MsgBoxScript& msgs, const QString& prompt, int icon,
                         int buttons = vbOKOnly,
                         const QString& title = QStringLiteral("Inventory")) {
    ASSERT_EQ(msgs.Log().size(), 1) << msgs.Prompts().join(" | ").toStdString();
    const MsgBoxShown& shown = msgs.Log()[0];
    EXPECT_EQ(shown.prompt, prompt);
    EXPECT_EQ(shown.icon, icon);
    EXPECT_EQ(shown.buttons, buttons);
    EXPECT_EQ(shown.title, title);
}
