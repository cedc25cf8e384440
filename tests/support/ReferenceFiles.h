#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The bytes of a reference file kept under tests/data: a long expected page or
// file that a test compares with what the program wrote, byte for byte. Read
// from the source tree, so a test run from any build folder finds it; a file
// that cannot be read gives a text no program output matches.
inline QByteArray ReferenceFile(const QString& name) {
    const QString path = QStringLiteral(SOURCE_ROOT "/tests/data/") + name;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<reference file missing: " + path.toUtf8() + ">";
    return file.readAll();
}
