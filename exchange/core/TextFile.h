#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The files the program writes for other programs (the mailing list, the
// exports, the web order page): the whole text in UTF-8, the encoding of this
// platform's desktop, without byte-order mark, so no character is lost and the
// item import reads them back as written.

// Replaces the file `path` with `bytes` in one step: the old file stays whole
// until the new one is complete, and is left untouched when the write fails.
// False when the file cannot be written.
bool WriteWholeFile(const QString& path, const QByteArray& bytes);

// WriteWholeFile with `text` in UTF-8.
bool WriteTextFile(const QString& path, const QString& text);

// The whole content of the file `path`; nothing when it cannot be read.
std::optional<QByteArray> ReadWholeFile(const QString& path);
