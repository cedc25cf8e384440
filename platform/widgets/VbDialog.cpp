#include "platform/widgets/VbDialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

VbDialog::VbDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
    , m_events(this) {
    setSizeGripEnabled(false);
    setModal(true);
}

void VbDialog::finish() {
    // done() hides the dialog and ends exec(); the result is kept.
    done(result());
}

void VbDialog::Hide() {
    finish();
}

void VbDialog::Unload() {
    finish();
}

bool VbDialog::QueryUnload() {
    return true;
}

void VbDialog::closeEvent(QCloseEvent* event) {
    if (!isVisible()) {
        event->accept();
        return;
    }
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    // QueryUnload may have closed the dialog itself (by running its Cancel).
    if (isVisible())
        done(QDialog::Rejected);
    event->accept();
}

// Enter and Esc belong to FormEvents; QDialog's own handling (default
// button, reject on Esc) must not run on whatever reaches here.
void VbDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void VbDialog::showEvent(QShowEvent* event) {
    if (!m_placed) {
        m_placed = true;
        // Fixed border: the size the window was given is the size it keeps;
        // later size changes from code go through setFixedSize (Twips.h).
        setFixedSize(size());
        QRect area;
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (owner && owner->isVisible() && !m_onScreen) {
            area = owner->frameGeometry();
            // A maximised owner fills its screen's working area, also while
            // the window system has not yet given it that size.
            if (owner->isMaximized() && owner->screen())
                area = owner->screen()->availableGeometry();
        } else if (const QScreen* screen =
                       this->screen() ? this->screen() : QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        if (area.isValid()) {
            QRect frame = frameGeometry();
            frame.moveCenter(area.center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(event);
}
