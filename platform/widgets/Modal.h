#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

// Every window but the main one is shown modally through here, so that tests
// can stand in for the user. Returns the dialog's result once it has closed.
int ShowModal(QDialog* dialog);

// Replaces how modal windows are shown (tests); returns the handler that was
// in place. An empty handler runs the dialog's own event loop.
using ModalHandler = std::function<int(QDialog*)>;
ModalHandler SetModalHandler(ModalHandler handler);

// Stands in for the user of modal windows while a test runs. A window is
// shown (not blocking, made active so focus works) and handed to the driver
// registered for its class name (QMetaObject, e.g. "frmCustomer"; the object
// name is tried next), which fills it in and closes it. A window its driver
// left open, a window without a driver and a driver that throws fail the test
// at once, and the window is then closed (rejected) so nothing hangs. Drivers
// of one class are used in the order given, the last one for every later
// showing; the destructor fails the test for a driver never used. Drivers may
// open further modal windows and message boxes. Scripts nest.
class ModalScript {
public:
    using Driver = std::function<void(QDialog*)>;

    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    void OnShow(const QString& windowClass, Driver driver);
    // Windows without a driver are closed (rejected) without failing.
    void CloseUnscripted() { m_closeUnscripted = true; }

    // Class names of the windows shown, in the order they opened.
    const QStringList& Log() const { return m_log; }

private:
    int Show(QDialog* dialog);

    struct Registered {
        QList<Driver> drivers;
        int used = 0;
    };
    QHash<QString, Registered> m_drivers;
    QStringList m_order; // classes in the order first registered, for messages
    QStringList m_log;
    bool m_closeUnscripted = false;
    ModalHandler m_previous;
};
