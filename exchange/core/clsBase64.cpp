/*
 * Holds one Base64 converter whose constructor builds its encode table and its 256-entry decode
 * table once; every other method only reads them. Encode and EncodeFromFile feed bytes to
 * EncodeArr, which never raises and gives empty text on empty input or an unreadable file. Decode
 * and DecodeToFile go through DecodeArr, where every refusal becomes a Base64Error via
 * RaiseInvalidText. DecodeToFile decodes before touching the file system.
 */
#include "exchange/core/clsBase64.h"

#include <QFile>

namespace {

constexpr int kLineLength = 76;
const QString kDecodeSource = QStringLiteral("Base64.DecodeArr");
const QString kFileSource = QStringLiteral("Base64.DecodeToFile");

[[noreturn]] void RaiseInvalidText(const QString& description) {
    throw Base64Error(clsBase64::kInvalidTextError, kDecodeSource, description);
}

} // namespace

Base64Error::Base64Error(long number, const QString& source, const QString& description)
    : std::runtime_error(description.toStdString())
    , m_number(number)
    , m_source(source)
    , m_description(description) {}

clsBase64::clsBase64() {
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Every byte the loops below leave alone stays kNotInAlphabet. "=" is marked kSkipped like the
    // blanks, so padding is dropped wherever it appears rather than checked.
    m_decode.fill(kNotInAlphabet);
    for (int i = 0; i < 64; ++i) {
        m_encode[i] = alphabet[i];
        m_decode[static_cast<unsigned char>(alphabet[i])] = static_cast<unsigned char>(i);
    }
    for (unsigned char blank : {' ', '\t', '\r', '\n', '='})
        m_decode[blank] = kSkipped;
}

QString clsBase64::Encode(const QString& text) const {
    if (text.isEmpty())
        return QString();
    return EncodeArr(text.toUtf8());
}

QString clsBase64::EncodeFromFile(const QString& fileName) const {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return EncodeArr(file.readAll());
}

QString clsBase64::EncodeArr(const QByteArray& bytes) const {
    const qsizetype n = bytes.size();
    if (n == 0)
        return QString();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    // Rounds up to whole groups of four: 5 bytes give (7 / 3) * 4 = 8 characters.
    const qsizetype chars = (n + 2) / 3 * 4;
    // One CR LF per complete line: 100 bytes give 136 characters and one break; exactly 76
    // characters give none; 152 give two, the last at the very end.
    const qsizetype lines = chars > kLineLength ? chars / kLineLength : 0;
    QString out(chars + 2 * lines, Qt::Uninitialized);
    QChar* o = out.data();
    qsizetype column = 0;
    // Breaks only when lines > 0, so the characters written match the size reserved for out
    // exactly.
    auto put = [&](unsigned value, bool pad = false) {
        *o++ = QLatin1Char(pad ? '=' : m_encode[value & 63]);
        if (lines > 0 && ++column == kLineLength) {
            *o++ = QLatin1Char('\r');
            *o++ = QLatin1Char('\n');
            column = 0;
        }
    };
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        put(in[i] >> 2);
        put((in[i] & 3) << 4 | in[i + 1] >> 4);
        put((in[i + 1] & 15) << 2 | in[i + 2] >> 6);
        put(in[i + 2]);
    }
    // One leftover byte yields two characters and two "="; two leftover bytes yield three
    // characters and one "=".
    if (n - i == 1) {
        put(in[i] >> 2);
        put((in[i] & 3) << 4);
        put(0, true);
        put(0, true);
    } else if (n - i == 2) {
        put(in[i] >> 2);
        put((in[i] & 3) << 4 | in[i + 1] >> 4);
        put((in[i + 1] & 15) << 2);
        put(0, true);
    }
    return out;
}

QString clsBase64::Decode(const QString& text) const {
    if (text.isEmpty())
        return QString();
    return QString::fromUtf8(DecodeArr(text));
}

QByteArray clsBase64::DecodeArr(const QString& text) const {
    // Map the whole text in one pass; a character the alphabet lacks is
    // refused rather than read as a zero value, which would invent bytes.
    QByteArray values(text.size(), Qt::Uninitialized);
    qsizetype count = 0;
    for (const QChar c : text) {
        // Characters above 255 cannot index the table and are refused like any other character
        // outside the alphabet.
        const unsigned char value =
            c.unicode() < 256 ? m_decode[c.unicode()] : static_cast<unsigned char>(kNotInAlphabet);
        if (value == kSkipped)
            continue;
        if (value == kNotInAlphabet)
            RaiseInvalidText(QStringLiteral("Invalid character in Base64 text."));
        values[count++] = static_cast<char>(value);
    }
    if (count == 0)
        RaiseInvalidText(QStringLiteral("No Base64 data to decode."));
    // A lone sixth-bit value carries fewer than eight bits, so it cannot form a byte.
    if (count % 4 == 1)
        RaiseInvalidText(QStringLiteral("Base64 text ends in a lone character."));

    const auto* v = reinterpret_cast<const unsigned char*>(values.constData());
    // Each full group of four values gives three bytes, and a remainder of 2 or 3 gives one or two
    // more: 7 values give 3 + 2 = 5 bytes.
    QByteArray out(count / 4 * 3 + (count % 4 == 0 ? 0 : count % 4 - 1), Qt::Uninitialized);
    char* o = out.data();
    qsizetype i = 0;
    for (; i + 4 <= count; i += 4) {
        *o++ = static_cast<char>(v[i] << 2 | v[i + 1] >> 4);
        *o++ = static_cast<char>((v[i + 1] & 15) << 4 | v[i + 2] >> 2);
        *o++ = static_cast<char>((v[i + 2] & 3) << 6 | v[i + 3]);
    }
    // The low bits of the last value in a partial group are not used.
    if (count - i >= 2)
        *o++ = static_cast<char>(v[i] << 2 | v[i + 1] >> 4);
    if (count - i == 3)
        *o++ = static_cast<char>((v[i + 1] & 15) << 4 | v[i + 2] >> 2);
    return out;
}

void clsBase64::DecodeToFile(const QString& text, const QString& fileName) const {
    // Invalid text raises here, before any file is created.
    const QByteArray bytes = DecodeArr(text);
    QFile file(fileName);
    // NewOnly creates the file in the same step as it checks that there is
    // none, so a file made meanwhile by someone else is never written over.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // exists() tells a name already taken apart from every other reason the open failed.
        if (file.exists())
            throw Base64Error(kFileExistsError, kFileSource,
                              QStringLiteral("File already exists."));
        throw Base64Error(kFileAccessError, kFileSource, file.errorString());
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // The reason is taken before close and remove, which can set errors of their own. Removing
        // the partial file keeps a failed write from leaving a file behind.
        const QString reason = file.errorString();
        file.close();
        file.remove();
        throw Base64Error(kFileAccessError, kFileSource, reason);
    }
    file.close();
}
