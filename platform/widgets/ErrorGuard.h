#pragma once

#include "platform/core/StepGuard.h"

#include <QApplication>
#include <QObject>
#include <QString>
#include <exception>
#include <type_traits>
#include <utility>

// "An unexpected error occurred: " + what, in a critical message box.
QString UnexpectedErrorMessage(const QString& what);
void ReportUnexpectedError(const QString& what);

// Runs an event handler so that no failure escapes into the event loop: an
// exception is reported in a critical box and the program goes on.
template <class F> void RunHandler(F&& handler) {
    try {
        std::forward<F>(handler)();
    } catch (const std::exception& error) {
        ReportUnexpectedError(QString::fromUtf8(error.what()));
    } catch (...) {
        ReportUnexpectedError(QStringLiteral("unknown error"));
    }
}

// connect() whose slot runs through RunHandler. The handler takes either all
// of the signal's arguments or none.
template <class Sender, class Signal, class F>
QMetaObject::Connection ConnectHandler(const Sender* sender, Signal signal, const QObject* context,
                                       F&& handler) {
    return QObject::connect(
        sender, signal, context, [handler = std::forward<F>(handler)](auto&&... args) mutable {
            RunHandler([&] {
                if constexpr (std::is_invocable_v<decltype(handler)&, decltype(args)...>)
                    handler(std::forward<decltype(args)>(args)...);
                else
                    handler();
            });
        });
}

// Delivers an event through QApplication's own notify(); a failure thrown by
// a receiver or an event filter is reported as RunHandler does and the event
// counts as not handled.
bool DeliverGuarded(QApplication* app, QObject* receiver, QEvent* event);

// The application object of the program: the last guard, so that a failure
// no handler caught is reported and never ends the program.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv)
        : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};
