#pragma once

#include <QByteArray>
#include <QString>

// The files the program writes for other programs (the mailing list, the
// exports, the web order page): the whole text in the ANSI code page of the
// Windows machines the files are read on (Windows-1252), without byte-order
// mark. A character that code page lacks is written as "?".
QByteArray AnsiBytes(const QString& text);

// Replaces the file `path` with `text` in one step: the old file stays whole
// until the new one is complete, and is left untouched when the write fails.
// False when the file cannot be written.
bool WriteTextFile(const QString& path, const QString& text);
