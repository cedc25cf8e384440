/*
 * Routes modal dialogs through ShowModal, which runs exec() unless a handler is installed.
 * ModalScript installs itself as that handler for its lifetime and puts back the previous one when
 * destroyed, so scripts nest. Its Show displays the dialog without blocking, picks the driver
 * registered under the class name or else the object name, and runs it. Failures go to
 * ReportScriptFailure, and the window is then forced closed.
 */
#include "platform/widgets/Modal.h"

#include "platform/widgets/MsgBox.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <exception>

namespace {
ModalHandler g_handler;

void ProcessPendingEvents() {
    // Posted events are delivered before a pass of the event loop, so showing and activation
    // settle before the driver or the result check runs.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
} // namespace

int ShowModal(QDialog* dialog) {
    if (!dialog)
        return QDialog::Rejected;
    if (g_handler) {
        // The copy keeps the running handler alive even if it calls SetModalHandler while
        // answering.
        ModalHandler handler = g_handler;
        return handler(dialog);
    }
    return dialog->exec();
}

ModalHandler SetModalHandler(ModalHandler handler) {
    ModalHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

ModalScript::ModalScript() {
    m_previous = SetModalHandler([this](QDialog* dialog) { return Show(dialog); });
}

ModalScript::~ModalScript() {
    SetModalHandler(std::move(m_previous));
    QStringList unused;
    for (const QString& windowClass : m_order) {
        const Registered& entry = m_drivers.value(windowClass);
        // used never exceeds the driver count, so a class counts as unused while any of its
        // drivers is unreached. For example, three drivers and two showings leave used at 2.
        if (entry.used < entry.drivers.size())
            unused << windowClass;
    }
    if (!unused.isEmpty())
        ReportScriptFailure(QStringLiteral("Window driver never used (the window did not open): ") +
                            unused.join(QStringLiteral(", ")));
}

void ModalScript::OnShow(const QString& windowClass, Driver driver) {
    if (!m_drivers.contains(windowClass))
        m_order << windowClass;
    m_drivers[windowClass].drivers.append(std::move(driver));
}

int ModalScript::Show(QDialog* dialog) {
    const QString windowClass = QString::fromUtf8(dialog->metaObject()->className());
    m_log << windowClass;

    QString key = windowClass;
    // The object name is tried only when the class name has no drivers at all.
    if (!m_drivers.contains(key) && m_drivers.contains(dialog->objectName()))
        key = dialog->objectName();

    QPointer<QDialog> window(dialog);
    // A window that deletes itself on closing still hands its result back.
    int finishedResult = QDialog::Rejected;
    // If the dialog is destroyed, the connection goes with it; otherwise it is cut before
    // returning, so the lambda never outlives the captured local.
    const QMetaObject::Connection finished = QObject::connect(
        dialog, &QDialog::finished, [&finishedResult](int result) { finishedResult = result; });
    // As exec() would: a fresh result and application modality.
    dialog->setResult(QDialog::Rejected);
    if (!dialog->testAttribute(Qt::WA_SetWindowModality))
        dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    dialog->activateWindow();
    ProcessPendingEvents();

    Driver driver;
    if (m_drivers.contains(key)) {
        Registered& entry = m_drivers[key];
        // With two drivers, showings 1, 2 and 3 use index 0, 1 and 1, because the index stops at
        // size minus one.
        const int index = qMin(entry.used, int(entry.drivers.size()) - 1);
        driver = entry.drivers.at(index);
        entry.used = qMin(entry.used + 1, int(entry.drivers.size()));
    }

    if (!driver) {
        if (!m_closeUnscripted)
            ReportScriptFailure(
                QStringLiteral("Window %1 was shown with no driver").arg(windowClass));
    } else {
        // threw starts true, so the left-open check follows only a driver that returned normally;
        // a throwing driver has already been reported.
        bool threw = true;
        try {
            driver(dialog);
            threw = false;
        } catch (const std::exception& error) {
            ReportScriptFailure(QStringLiteral("The driver of window %1 threw: %2")
                                    .arg(windowClass, QString::fromUtf8(error.what())));
        } catch (...) {
            ReportScriptFailure(QStringLiteral("The driver of window %1 threw").arg(windowClass));
        }
        ProcessPendingEvents();
        if (!threw && window && window->isVisible())
            ReportScriptFailure(
                QStringLiteral("Window %1 was left open by its driver").arg(windowClass));
    }

    // reject() may leave the window shown, so hide() follows. Either way no modal window stays
    // open to block later steps.
    if (window && window->isVisible()) {
        window->reject();
        if (window->isVisible())
            window->hide();
        ProcessPendingEvents();
    }
    // A dialog deleted by its driver or on closing gives its result through the finished signal.
    if (!window)
        return finishedResult;
    QObject::disconnect(finished);
    return window->result();
}
