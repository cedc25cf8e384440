#include "platform/core/ByteAppender.h"

#include <gtest/gtest.h>

#include <stdexcept>

// What is appended lands after what the array held, across many doublings of
// its block, from a null array, an empty one and one whose bytes a copy
// shares (the copy keeps its own); the array has its written length again
// when the appender goes.
TEST(ByteAppender, AppendsAfterWhatTheArrayHeldAndLeavesItsWrittenLength) {
    const QByteArray piece = "ab\"c,";
    QByteArray expected;
    for (int i = 0; i < 20000; ++i)
        expected += i % 3 == 0 ? QByteArray(1, 'x') : piece;
    const QByteArray held = "held,";
    struct Start {
        const char* name;
        QByteArray bytes;
    };
    for (const Start& start :
         {Start{"null", QByteArray()}, Start{"empty", QByteArray("")}, Start{"shared", held}}) {
        SCOPED_TRACE(start.name);
        QByteArray bytes = start.bytes;
        const QByteArray copy = bytes;
        {
            ByteAppender out(bytes);
            for (int i = 0; i < 20000; ++i) {
                if (i % 3 == 0) {
                    out.Append('x');
                } else {
                    out.Reserve(piece.size());
                    std::copy(piece.cbegin(), piece.cend(), out.Cursor());
                    out.Advance(piece.size());
                }
            }
            EXPECT_EQ(out.Size(), start.bytes.size() + expected.size());
            EXPECT_EQ(QByteArrayView(out.Data(), out.Size()), start.bytes + expected);
        }
        EXPECT_EQ(bytes, start.bytes + expected);
        EXPECT_EQ(copy, start.bytes);
    }
}

TEST(ByteAppender, AnExceptionLeavesWhatWasWritten) {
    QByteArray bytes = "a";
    try {
        ByteAppender out(bytes);
        out.Append(QByteArrayView("bc"));
        out.Reserve(1 << 20);
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(bytes, "abc");
    bytes += 'd';
    EXPECT_EQ(bytes, "abcd");
}

// Pieces of every length around the ways they are copied (a byte at a time,
// two halves, two words, one block), each after the last: every byte lands
// once, in place. Cleared, the appender starts again at the front.
TEST(ByteAppender, PiecesOfEveryLengthLandWholeAndInOrder) {
    QByteArray source(64, Qt::Uninitialized);
    for (int i = 0; i < source.size(); ++i)
        source[i] = char(i < 26 ? 'a' + i : (i < 52 ? 'A' + i - 26 : '0' + i - 52));
    QByteArray bytes;
    QByteArray expected;
    {
        ByteAppender out(bytes);
        for (int size = 0; size <= 40; ++size) {
            const QByteArrayView piece(source.constData() + size % 7, size);
            out.Append(piece);
            out.Append('|');
            expected += piece.toByteArray() + '|';
        }
        EXPECT_EQ(QByteArrayView(out.Data(), out.Size()), expected);
        out.Clear();
        out.Append(QByteArrayView("again"));
    }
    EXPECT_EQ(bytes, "again");
}
