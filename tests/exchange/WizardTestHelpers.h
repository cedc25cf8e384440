#pragma once

#include "exchange/WizardSequence.h"

#include "platform/widgets/Modal.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHash>
#include <QPushButton>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using PageDriver = std::function<void(QDialog*)>;

inline void ClickNext(QDialog* d) {
    static_cast<WizardPageWindow*>(d)->cmdNext->click();
}
inline void ClickCancel(QDialog* d) {
    static_cast<WizardPageWindow*>(d)->cmdCancel->click();
}
inline void ClickBack(QDialog* d) {
    static_cast<WizardPageWindow*>(d)->cmdBack->click();
}

// Stands in for the user of a wizard while `run` runs: each page, as it
// opens, goes to the driver given for its window name, or to Next. Gives the
// window names in the order the pages opened. A page left open fails the test;
// a wizard that keeps showing pages is cancelled after 50.
inline QStringList DrivePages(const QHash<QString, PageDriver>& drivers,
                              const std::function<void()>& run) {
    QStringList shown;
    ModalHandler previous = SetModalHandler([&](QDialog* d) -> int {
        shown << d->objectName();
        d->setResult(QDialog::Rejected);
        d->setWindowModality(Qt::ApplicationModal);
        d->show();
        d->activateWindow();
        QCoreApplication::processEvents();
        if (shown.size() > 50) {
            ADD_FAILURE() << "the wizard keeps showing pages";
            ClickCancel(d);
            return QDialog::Rejected;
        }
        drivers.value(d->objectName(), ClickNext)(d);
        if (d->isVisible()) {
            ADD_FAILURE() << "page left open: " << d->objectName().toStdString();
            ClickCancel(d);
        }
        return d->result();
    });
    run();
    SetModalHandler(previous);
    return shown;
}
