#pragma once

#include "ControlByName.h"

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QVariant>
#include <QWidget>

// A control's name as the windows address it: "lblLabels(26)" for an array
// element, the plain objectName otherwise.
inline QString NameOf(const QWidget* w) {
    const QVariant index = w->property("Index");
    return index.isValid() ? w->objectName() + u'(' + QString::number(index.toInt()) + u')'
                           : w->objectName();
}

// Replaces a box's text as the user does: focus, select all, delete, type.
inline void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(box, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
