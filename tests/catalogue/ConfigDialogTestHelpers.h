#pragma once

// What the configuration dialogs' tests share: the entries of their lists,
// scripted answers to their name dialogs, the tab order walked with Tab and
// where the forms put their controls.

#include "AppFixture.h"
#include "GridTestHelpers.h"
#include "UiTestHelpers.h"

#include "catalogue/ConfigDialogs.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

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

// Answers a name dialog: types the name and presses OK.
template <class Dialog> std::function<void(QDialog*)> Answer(const QString& name) {
    return [name](QDialog* dialog) {
        auto& d = static_cast<Dialog&>(*dialog);
        Type(d.txtName, name);
        d.cmdOk->click();
    };
}

template <class Dialog> std::function<void(QDialog*)> CancelIt() {
    return [](QDialog* dialog) { static_cast<Dialog&>(*dialog).cmdCancel->click(); };
}

// The controls that Tab visits from `first`, `first` included.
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

// A control where the form puts it, in twips, with a button's caption.
struct Placed {
    QWidget* control;
    QString caption;
    int left, top, width, height;
};

inline void ExpectPlaced(const QList<Placed>& controls) {
    for (const Placed& c : controls) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        if (auto* button = qobject_cast<QPushButton*>(c.control)) {
            EXPECT_EQ(button->text(), c.caption);
        }
        EXPECT_EQ(Left(c.control), c.left);
        EXPECT_EQ(Top(c.control), c.top);
        EXPECT_EQ(Width(c.control), c.width);
        EXPECT_EQ(Height(c.control), c.height);
    }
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

// A configuration dialog's test: the database open, the dialog made as the
// menu makes it, and gone before the application folder is.
template <class Dialog> class ConfigDialogFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenDatabase();
    }
    void TearDown() override {
        m_dialog.reset();
        AppFixture::TearDown();
    }

    // The dialog as the menu opens it, shown and active.
    Dialog& Open() {
        m_dialog = std::make_unique<Dialog>();
        m_dialog->show();
        QApplication::setActiveWindow(m_dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
        return *m_dialog;
    }

    std::unique_ptr<Dialog> m_dialog;
};
