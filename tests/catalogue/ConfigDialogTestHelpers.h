#pragma once

// What the tests of the configuration dialogs share: list texts, the tab
// order walked with the keyboard, and the one message box a step shows.

#include "UiTestHelpers.h"

#include "platform/widgets/MsgBox.h"

#include <QApplication>
#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

inline QStringList Entries(const QListWidget& list) {
    QStringList entries;
    for (int i = 0; i < list.count(); ++i)
        entries << list.item(i)->text();
    return entries;
}

// The text of the selected entry, empty when none is selected.
inline QString SelectedEntry(const QListWidget& list) {
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// The controls Tab visits from `first`, `count` of them.
inline QStringList TabOrder(QWidget* first, int count) {
    QStringList order;
    QWidget* focus = first;
    focus->setFocus();
    for (int i = 0; i < count; ++i) {
        focus = QApplication::focusWidget();
        order << NameOf(focus);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return order;
}

// The one box shown, checked for its icon, buttons and title.
inline void ExpectOneBox(const MsgBoxScript& msgs, const QString& prompt, int icon,
                         int buttons = vbOKOnly) {
    ASSERT_EQ(msgs.Log().size(), 1) << msgs.Prompts().join(" | ").toStdString();
    const MsgBoxShown& shown = msgs.Log()[0];
    EXPECT_EQ(shown.prompt, prompt);
    EXPECT_EQ(shown.icon, icon);
    EXPECT_EQ(shown.buttons, buttons);
    EXPECT_EQ(shown.title, "Inventory");
}
