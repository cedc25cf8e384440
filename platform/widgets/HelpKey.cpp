/*
 * Stores F1 help topics as a dynamic property on widgets. A window-wide F1 shortcut opens the
 * topic found by walking from the focused widget up to its window.
 */
#include "platform/widgets/HelpKey.h"

#include "platform/widgets/ErrorGuard.h"
#include "platform/widgets/Shell.h"

#include <QApplication>
#include <QShortcut>
#include <QVariant>
#include <QWidget>

namespace {
const char kProperty[] = "HelpContextID";
} // namespace

void SetHelpContextID(QWidget* widget, int topic) {
    widget->setProperty(kProperty, topic);
}

int HelpContextID(const QWidget* widget) {
    // A widget without the property yields an invalid QVariant, whose toInt() is 0, meaning no
    // topic.
    return widget->property(kProperty).toInt();
}

int HelpTopicAt(const QWidget* focus) {
    for (const QWidget* widget = focus; widget != nullptr; widget = widget->parentWidget()) {
        if (const int topic = HelpContextID(widget))
            return topic;
        // The walk stops at the window, so a dialog never inherits a topic named on the window
        // that owns it.
        if (widget->isWindow())
            break;
    }
    return 0;
}

void InstallHelpKey(QWidget* window, std::function<QString()> helpFile,
                    std::function<int()> fallback) {
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    f1->setContext(Qt::WindowShortcut);
    ConnectHandler(f1, &QShortcut::activated, window,
                   [window, helpFile = std::move(helpFile), fallback = std::move(fallback)] {
                       QWidget* focus = window->focusWidget();
                       // With nothing focused, the window's own topic is used. helpFile is called
                       // only once a topic is nonzero, and it is called at each press.
                       int topic = HelpTopicAt(focus != nullptr ? focus : window);
                       if (topic == 0 && fallback)
                           topic = fallback();
                       if (topic != 0)
                           ShowHelp(helpFile(), topic);
                   });
}
