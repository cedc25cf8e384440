#include "TextFile.h"

#include <QSaveFile>
#include <QStringEncoder>

namespace {

QByteArray Encode(QStringView text) {
    QStringEncoder encoder("windows-1252");
    if (!encoder.isValid())
        encoder = QStringEncoder(QStringConverter::Latin1);
    return encoder(text);
}

} // namespace

QByteArray AnsiBytes(const QString& text) {
    QByteArray bytes = Encode(text);
    // The converter marks a missing character with SUB; Windows writes "?".
    if (!bytes.contains('\x1a'))
        return bytes;
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray one = Encode(QStringView(text).mid(i, length));
        const bool missing = one == QByteArray("\x1a") && text.at(i) != QChar(0x1a);
        bytes += missing ? QByteArray("?") : one;
        i += length;
    }
    return bytes;
}

bool WriteTextFile(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = AnsiBytes(text);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
