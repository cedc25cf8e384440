#pragma once

// What the configuration dialogs' tests share: the entries of their lists,
// scripted answers to their name dialogs, the tab order walked with Tab and
// where the forms put their controls.

#include "AppFixture.h"
#include "GridTestHelpers.h"
#include "MsgBoxTestHelpers.h"
#include "UiTestHelpers.h"

#include "catalogue/ConfigDialogs.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/VbComboBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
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

// A control where the form puts it, in twips, with its caption: a button's or
// label's text, or what a box holds.
struct Placed {
    QWidget* control;
    QString caption;
    int left, top, width, height;
};

inline QString CaptionOf(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text();
    return QString();
}

inline void ExpectPlaced(const QList<Placed>& controls) {
    for (const Placed& c : controls) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        EXPECT_EQ(CaptionOf(c.control), c.caption);
        EXPECT_EQ(Left(c.control), c.left);
        EXPECT_EQ(Top(c.control), c.top);
        EXPECT_EQ(Width(c.control), c.width);
        EXPECT_EQ(Height(c.control), c.height);
    }
}

// Clicks a button that only guards: one critical box, answered with OK.
inline void ExpectGuard(QPushButton* button, const QString& prompt) {
    SCOPED_TRACE(prompt.toStdString());
    MsgBoxScript msgs;
    msgs.Expect(prompt, vbOK);
    button->click();
    ExpectOneBox(msgs, prompt, vbCritical);
}

// What a change the database refuses reports, before the database's reason.
inline const QString kChangeFailed =
    QStringLiteral("The change could not be saved, so nothing was changed. ");

// Answers a name dialog whose write the database refuses for `why`: types the
// name and presses OK, expects the one critical report, sees the dialog stay
// open with what was typed, and leaves with Cancel.
inline std::function<void(QDialog*)> AnswerRefused(const QString& name, const QString& why) {
    return [name, why](QDialog* dialog) {
        auto& n = static_cast<ConfigNameDialog&>(*dialog);
        MsgBoxScript msgs;
        msgs.AnswerAllWith(vbOK);
        Type(n.txtName, name);
        n.cmdOk->click();
        ExpectOneBox(msgs, kChangeFailed + why, vbCritical);
        EXPECT_TRUE(n.isVisible());
        EXPECT_EQ(n.txtName->text(), name);
        n.cmdCancel->click();
    };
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

    // The dialog as its opener makes it (with `args` after the owner), shown
    // and active.
    template <class... Args> Dialog& Open(Args... args) {
        m_dialog = std::make_unique<Dialog>(nullptr, args...);
        m_dialog->show();
        QApplication::setActiveWindow(m_dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
        return *m_dialog;
    }

    std::unique_ptr<Dialog> m_dialog;
};
