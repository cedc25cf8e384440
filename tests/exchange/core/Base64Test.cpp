// The Base64 class: the standard vectors both ways, the 76-character lines
// with CR LF, decoding that skips only white space and refuses anything else
// outside the alphabet, and the file variants.

#include "tests/exchange/ReadOnlyFolder.h"
#include "tests/exchange/TestFiles.h"

#include "exchange/core/clsBase64.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The error a call raises, as "number|source|description", or "(no error)".
QString RaisedBy(const std::function<void()>& call) {
    // Only Base64Error is caught here; any other exception escapes the helper and fails the test
    // that called it.
    try {
        call();
    } catch (const Base64Error& e) {
        return QString::number(e.Number()) + u'|' + e.Source() + u'|' + e.Description();
    }
    return QStringLiteral("(no error)");
}

// Keeps only the error number; 0 means the call returned without raising, so a test expecting an
// error number fails when nothing is thrown.
long NumberRaisedBy(const std::function<void()>& call) {
    try {
        call();
    } catch (const Base64Error& e) {
        return e.Number();
    }
    return 0;
}

// Fixed pseudo-random bytes: the same count and seed give the same bytes on every run, so a
// failing case can be repeated. Each byte is the low 8 bits of one generator draw.
QByteArray Bytes(int count, unsigned seed) {
    std::mt19937 generator(seed);
    // Qt::Uninitialized skips zero-filling because the loop overwrites every byte.
    QByteArray bytes(count, Qt::Uninitialized);
    for (char& b : bytes)
        b = static_cast<char>(generator() & 0xFF);
    return bytes;
}

} // namespace

// The vectors cover all three endings. One leftover byte gives two "=", two leftover bytes give
// one "=", and three give none.
TEST(Base64, StandardVectorsEncodeAndDecodeBothWays) {
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    // One instance serves every case, so the test relies on a call leaving nothing behind that
    // changes later results.
    clsBase64 base64;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(base64.Encode(QString::fromLatin1(c.plain)), QLatin1String(c.encoded));
        EXPECT_EQ(base64.EncodeArr(QByteArray(c.plain)), QLatin1String(c.encoded));
        EXPECT_EQ(base64.Decode(QString::fromLatin1(c.encoded)), QLatin1String(c.plain));
        EXPECT_EQ(base64.DecodeArr(QString::fromLatin1(c.encoded)), QByteArray(c.plain));
    }
    // Empty input gives empty output without raising, while blank-only text is refused (see
    // TextThatIsNotBase64IsRefused).
    EXPECT_EQ(base64.Encode(QString()), QString());
    EXPECT_EQ(base64.Decode(QString()), QString());
    EXPECT_EQ(base64.EncodeArr(QByteArray()), QString());
}

TEST(Base64, TextsGoThroughUtf8) {
    clsBase64 base64;
    const QString text = QStringLiteral("caf\u00e9 \u20ac");
    // The expected value is Qt's own encoding of the UTF-8 bytes, so Encode works on the text's
    // UTF-8 form: "é" is two bytes and "€" is three.
    EXPECT_EQ(base64.Encode(text), QByteArray("caf\xc3\xa9 \xe2\x82\xac").toBase64());
    EXPECT_EQ(base64.Decode(base64.Encode(text)), text);
}

// Every 3 bytes make 4 characters, so 57 bytes fill exactly one 76-character line. 58 bytes give
// 80 characters (76 + 4), 120 give 160 (76 + 76 + 8) and 171 give 228 (3 × 76). A single full line
// gets no trailing CR LF, but two or three full lines end in one.
TEST(Base64, LongTextIsCutIntoLinesOf76WithCrLfAfterEveryFullLine) {
    const struct {
        int bytes;
        QList<int> lines; // the lengths of the lines, in order
        bool lastEndsInCrLf;
    } cases[] = {{57, {76}, false},
                 {58, {76, 4}, false},
                 {114, {76, 76}, true},
                 {120, {76, 76, 8}, false},
                 {171, {76, 76, 76}, true}};
    clsBase64 base64;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // Seeding with the byte count gives each case its own fixed bytes.
        const QByteArray bytes = Bytes(c.bytes, c.bytes);
        const QString plain = QString::fromLatin1(bytes.toBase64());
        QString expected;
        qsizetype at = 0;
        for (int length : c.lines) {
            expected += plain.mid(at, length);
            at += length;
            // A 76-long line gets CR LF when more text follows it, or at the end when the case
            // says so; a shorter last line never gets one.
            if (length == 76 && (at < plain.size() || c.lastEndsInCrLf))
                expected += kCrLf;
        }
        // Checks the table itself: the listed lengths must add up to the whole unbroken encoding.
        ASSERT_EQ(at, plain.size());
        const QString encoded = base64.EncodeArr(bytes);
        EXPECT_EQ(encoded, expected);
        EXPECT_EQ(encoded.endsWith(kCrLf), c.lastEndsInCrLf);
        EXPECT_EQ(base64.DecodeArr(encoded), bytes);
    }
}

TEST(Base64, RandomBytesComeBackWithAndWithoutLineBreaks) {
    clsBase64 base64;
    // Seed 7 fixes the lengths (1 to 700) and the round number seeds the bytes, so all 200 rounds
    // repeat exactly.
    std::mt19937 lengths(7);
    for (int round = 0; round < 200; ++round) {
        const int length = 1 + static_cast<int>(lengths() % 700);
        const QByteArray bytes = Bytes(length, static_cast<unsigned>(round));
        const QString encoded = base64.EncodeArr(bytes);
        ASSERT_EQ(base64.DecodeArr(encoded), bytes) << length;
        // With every CR LF stripped, decoding still works, so the decoder does not depend on
        // breaks sitting where it placed them.
        ASSERT_EQ(base64.DecodeArr(QString(encoded).remove(kCrLf)), bytes) << length;
    }
}

TEST(Base64, WhiteSpaceAnywhereIsSkipped) {
    clsBase64 base64;
    const QByteArray bytes = Bytes(200, 3);
    // Text wrapped by another program: lines of 64 ended by a bare LF.
    const QByteArray wrapped = bytes.toBase64();
    // Lines of 64 characters ended by a bare LF, unlike the encoder's 76-character lines with CR
    // LF.
    QString lfText;
    for (qsizetype at = 0; at < wrapped.size(); at += 64)
        lfText += QString::fromLatin1(wrapped.mid(at, 64)) + u'\n';
    EXPECT_EQ(base64.DecodeArr(lfText), bytes);
    // Space, tab and a lone CR are skipped at either end and in the middle of a group.
    EXPECT_EQ(base64.DecodeArr(QStringLiteral(" Zm9v\tYmFy\r")), QByteArray("foobar"));
    EXPECT_EQ(base64.DecodeArr(QStringLiteral("Zm\n9v\rYm Fy")), QByteArray("foobar"));
    // "=" inside the text is dropped as it stands.
    EXPECT_EQ(base64.DecodeArr(QStringLiteral("Zm=9vYmFy")), QByteArray("foobar"));
}

TEST(Base64, TextThatIsNotBase64IsRefused) {
    clsBase64 base64;
    // Only the prefix (error number and source) is compared, so the description's wording can
    // change without failing this test.
    const QString invalid = QStringLiteral("5|Base64.DecodeArr|");
    const struct {
        const char* why;
        QString text;
    } cases[] = {
        {"only padding", QStringLiteral("==")},
        {"only blanks", QStringLiteral(" \r\n")},
        {"a sign outside the alphabet", QStringLiteral("Zm9v!mFy")},
        {"a hyphen of the URL alphabet", QStringLiteral("Zm9v-mFy")},
        {"a character whose low byte is a letter", QStringLiteral("Zm9v\u0159mFy")},
        {"a NUL", QString::fromLatin1("Zm9v\0mFy", 8)},
        {"a lone leftover character", QStringLiteral("Zm9vY")},
        {"a lone character", QStringLiteral("Z===")},
    };
    // The U+0159 case requires the decoder to check the whole character, not only its low byte.
    // "Zm9vY" and "Z===" leave one character in the last group, which cannot make a byte.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(RaisedBy([&] { base64.DecodeArr(c.text); }).startsWith(invalid));
        // Decode raises the same error number as DecodeArr for every refused text.
        EXPECT_EQ(NumberRaisedBy([&] { base64.Decode(c.text); }), clsBase64::kInvalidTextError);
    }
}

// A missing path, an empty file and a directory all give an empty string without raising.
TEST(Base64, EncodeFromFileReadsTheWholeFile) {
    QTemporaryDir dir;
    clsBase64 base64;
    const QString full = dir.filePath(QStringLiteral("full.bin"));
    const QByteArray bytes = Bytes(5000, 11);
    WriteFileBytes(full, bytes);
    const QString empty = dir.filePath(QStringLiteral("empty.bin"));
    WriteFileBytes(empty, QByteArray());

    // The output matches EncodeArr, so file input is cut into the same CR LF lines; 5000 bytes
    // span many lines.
    EXPECT_EQ(base64.EncodeFromFile(full), base64.EncodeArr(bytes));
    EXPECT_EQ(base64.DecodeArr(base64.EncodeFromFile(full)), bytes);
    EXPECT_EQ(base64.EncodeFromFile(empty), QString());
    EXPECT_EQ(base64.EncodeFromFile(dir.filePath(QStringLiteral("missing.bin"))), QString());
    EXPECT_EQ(base64.EncodeFromFile(dir.path()), QString());
}

TEST(Base64, DecodeToFileWritesANewFile) {
    QTemporaryDir dir;
    clsBase64 base64;
    const QByteArray bytes = Bytes(300, 5);
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    // The path does not exist beforehand, so DecodeToFile creates it.
    base64.DecodeToFile(base64.EncodeArr(bytes), path);
    EXPECT_EQ(FileBytes(path), bytes);
}

TEST(Base64, DecodeToFileNeverTouchesAnExistingFile) {
    QTemporaryDir dir;
    clsBase64 base64;
    const QString path = dir.filePath(QStringLiteral("there.bin"));
    WriteFileBytes(path, "old contents");
    // The whole error text is compared exactly. The unchanged contents checked below show that the
    // existence check comes before any write or truncation.
    EXPECT_EQ(RaisedBy([&] { base64.DecodeToFile(QStringLiteral("Zm9v"), path); }),
              QStringLiteral("-2147220504|Base64.DecodeToFile|File already exists."));
    EXPECT_EQ(FileBytes(path), QByteArray("old contents"));
}

TEST(Base64, DecodeToFileOfBadTextMakesNoFile) {
    QTemporaryDir dir;
    clsBase64 base64;
    const QString path = dir.filePath(QStringLiteral("bad.bin"));
    // "*" makes the text invalid, and the error is raised before any file is created, so no empty
    // file is left behind.
    EXPECT_EQ(NumberRaisedBy([&] { base64.DecodeToFile(QStringLiteral("Zm9v*"), path); }),
              clsBase64::kInvalidTextError);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Base64, DecodeToFileInAFolderThatCannotBeWrittenSaysSo) {
    ReadOnlyFolder folder;
    folder.Lock();
    // When locking has no effect on this machine the test is skipped rather than failed.
    if (!folder.Usable())
        GTEST_SKIP() << "no folder can be made read-only here";
    clsBase64 base64;
    const QString path = folder.FilePath(QStringLiteral("out.bin"));
    EXPECT_TRUE(RaisedBy([&] {
                    base64.DecodeToFile(QStringLiteral("Zm9v"), path);
                }).startsWith(QStringLiteral("75|Base64.DecodeToFile|")));
    // The failed write leaves no entry in the folder, not even an empty file.
    EXPECT_TRUE(folder.Entries().isEmpty());
}
