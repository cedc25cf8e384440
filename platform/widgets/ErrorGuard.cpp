/*
 * Sends each event the application delivers through RunHandler, so a thrown failure becomes a
 * critical message box rather than ending the program.
 */
#include "platform/widgets/ErrorGuard.h"

#include "platform/widgets/MsgBox.h"

QString UnexpectedErrorMessage(const QString& what) {
    return QStringLiteral("An unexpected error occurred: ") + what;
}

void ReportUnexpectedError(const QString& what) {
    MsgBox(UnexpectedErrorMessage(what), vbCritical);
}

bool DeliverGuarded(QApplication* app, QObject* receiver, QEvent* event) {
    bool handled = false;
    // Qualified call to the base notify, since a plain notify() would re-enter
    // GuardedApplication::notify endlessly; if it throws, handled stays false.
    RunHandler([&] { handled = app->QApplication::notify(receiver, event); });
    return handled;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    return DeliverGuarded(this, receiver, event);
}
