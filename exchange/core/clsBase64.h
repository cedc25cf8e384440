#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <stdexcept>

// A failure of clsBase64, raised with the number, source and description the
// caller reports.
class Base64Error : public std::runtime_error {
public:
    Base64Error(long number, const QString& source, const QString& description);
    long Number() const { return m_number; }
    QString Source() const { return m_source; }
    QString Description() const { return m_description; }

private:
    long m_number;
    QString m_source;
    QString m_description;
};

// Converts bytes, texts and files to and from Base64 (the standard alphabet
// with "=" padding). Encoded text is broken into lines of 76 characters, each
// complete line followed by CR LF; text of 76 characters or fewer has no line
// break. Texts go to and from bytes in UTF-8, as the files the program
// writes for other programs do.
class clsBase64 {
public:
    // "File already exists." from DecodeToFile.
    static constexpr long kFileExistsError = -2147220504;
    // A text that is not Base64.
    static constexpr long kInvalidTextError = 5;
    // The file of DecodeToFile could not be written.
    static constexpr long kFileAccessError = 75;

    clsBase64();

    // Never raise: a failure gives empty text.
    QString Encode(const QString& text) const;
    QString EncodeFromFile(const QString& fileName) const;
    QString EncodeArr(const QByteArray& bytes) const;

    // Blanks, tabs, CR and LF anywhere are skipped and every "=" is dropped;
    // any other character outside the alphabet, a text with nothing left to
    // decode and a lone leftover character raise kInvalidTextError.
    QString Decode(const QString& text) const;
    QByteArray DecodeArr(const QString& text) const;
    // Decodes first, then creates the file, which must not exist yet
    // (kFileExistsError, the file untouched). A file that cannot be written
    // raises kFileAccessError and leaves no file behind.
    void DecodeToFile(const QString& text, const QString& fileName) const;

private:
    static constexpr unsigned char kNotInAlphabet = 0xFF;
    static constexpr unsigned char kSkipped = 0xFE;
    std::array<char, 64> m_encode{};
    std::array<unsigned char, 256> m_decode{};
};
