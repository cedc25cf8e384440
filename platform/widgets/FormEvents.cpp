#include "platform/widgets/FormEvents.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QWidget>
#include <stdexcept>

FormEvents::FormEvents(QWidget* window)
    : m_window(window) {
    if (window == nullptr)
        throw std::invalid_argument("FormEvents needs a window");
    connect(qApp, &QApplication::focusChanged, this, &FormEvents::onFocusChanged);
    window->installEventFilter(this);
}

FormEvents::~FormEvents() {
    if (m_window)
        m_window->removeEventFilter(this);
}

void FormEvents::watch(QWidget* control) {
    if (!m_lost.contains(control) && !m_got.contains(control))
        connect(control, &QObject::destroyed, this, &FormEvents::forget);
}

void FormEvents::forget(QObject* control) {
    auto* widget = static_cast<QWidget*>(control);
    m_lost.remove(widget);
    m_got.remove(widget);
}

void FormEvents::OnLostFocus(QWidget* control, Handler handler) {
    if (control == nullptr)
        throw std::invalid_argument("OnLostFocus needs a control");
    watch(control);
    m_lost[control].push_back(std::move(handler));
}

void FormEvents::OnGotFocus(QWidget* control, Handler handler) {
    if (control == nullptr)
        throw std::invalid_argument("OnGotFocus needs a control");
    watch(control);
    m_got[control].push_back(std::move(handler));
}

void FormEvents::SetDefaultButton(QAbstractButton* button) {
    if (auto* old = qobject_cast<QPushButton*>(m_default.data()); old && old != button)
        old->setDefault(false);
    m_default = button;
    if (auto* push = qobject_cast<QPushButton*>(button))
        push->setDefault(true); // the heavier frame that marks the default button
}

void FormEvents::SetCancelButton(QAbstractButton* button) {
    m_cancel = button;
}

// Menus and the toolbar never count as controls of the window: opening them
// is not a focus move between controls.
bool FormEvents::isOurs(const QWidget* w) const {
    if (w == nullptr || !m_window || w->window() != m_window)
        return false;
    for (const QWidget* p = w; p && p != m_window; p = p->parentWidget())
        if (qobject_cast<const QMenuBar*>(p) || qobject_cast<const QToolBar*>(p))
            return false;
    return true;
}

// The outermost registered or composite control holding w, else w itself.
QWidget* FormEvents::controlOf(QWidget* w) const {
    QWidget* control = w;
    for (QWidget* p = w; p && p != m_window; p = p->parentWidget()) {
        if (m_lost.contains(p) || m_got.contains(p) || p->property("formEventsControl").toBool() ||
            qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p))
            control = p;
    }
    return control;
}

void FormEvents::run(const QHash<QWidget*, std::vector<Handler>>& handlers, QWidget* control) {
    const auto it = handlers.constFind(control);
    if (it == handlers.constEnd())
        return;
    const std::vector<Handler> toRun = it.value(); // a handler may register more
    for (const Handler& handler : toRun)
        if (handler)
            handler();
}

void FormEvents::FillControls(const std::function<void()>& fill) {
    if (m_filling) {
        fill();
        return;
    }
    const QScopedValueRollback filling(m_filling, true);
    const auto settle = qScopeGuard([this] {
        QWidget* focus = m_window ? m_window->focusWidget() : nullptr;
        m_active = isOurs(focus) && focus->isEnabled() ? controlOf(focus) : nullptr;
    });
    fill();
}

void FormEvents::onFocusChanged(QWidget* /*old*/, QWidget* now) {
    // Code filling the controls moves the focus as it likes; it settles afterwards.
    if (m_filling)
        return;
    // Focus that leaves for another window, a message box or a menu is not
    // followed; when it comes back, it is compared with the control of this
    // window that had it last.
    if (!isOurs(now))
        return;
    QWidget* control = controlOf(now);
    QWidget* previous = m_active;
    if (control == previous)
        return;
    m_active = control;
    if (previous)
        run(m_lost, previous);
    if (m_active == control) // unless a LostFocus handler moved the focus on
        run(m_got, control);
}

bool FormEvents::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    // Only keys that no control of the window took for itself reach the
    // window itself.
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const auto usable = [](QAbstractButton* b) { return b && b->isVisible() && b->isEnabled(); };
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget* focus = QApplication::focusWidget();
        if (auto* push = qobject_cast<QPushButton*>(focus); push && isOurs(push)) {
            if (push->isEnabled())
                push->click();
            return true;
        }
        if (usable(m_default))
            m_default->click();
        return true;
    }
    case Qt::Key_Escape:
        if (usable(m_cancel))
            m_cancel->click();
        return true;
    default:
        return false;
    }
}
