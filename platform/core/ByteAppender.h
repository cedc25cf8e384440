#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <cstring>

// Appends to a QByteArray through a plain pointer, for a large text built
// from many small pieces (an export's fields, a date's numbers), where each
// of QByteArray's own appends is a call that checks for sharing and room.
// The array is longer than what was written while the appender works on it
// and has its written length again when the appender goes (also when an
// exception leaves the work half done); touch it only through the appender
// meanwhile. It grows by doubling, so a long text is not copied piece by piece.
class ByteAppender {
public:
    explicit ByteAppender(QByteArray& bytes)
        : m_bytes(bytes) {
        m_begin = m_bytes.data();
        m_at = m_begin + m_bytes.size();
        m_end = m_at;
    }
    ~ByteAppender() { m_bytes.resize(Size()); }
    ByteAppender(const ByteAppender&) = delete;
    ByteAppender& operator=(const ByteAppender&) = delete;

    qsizetype Size() const { return m_at - m_begin; }

    // Room for `room` more bytes at Cursor(), written there and then
    // claimed with Advance. Cursor and Data are valid until the next call
    // that may add room.
    void Reserve(qsizetype room) {
        if (m_end - m_at < room) [[unlikely]]
            grow(room);
    }
    char* Cursor() { return m_at; }
    void Advance(qsizetype written) { m_at += written; }
    char* Data() { return m_begin; }
    // Forgets what was written, keeping the room: for text handed on in pieces.
    void Clear() { m_at = m_begin; }

    void Append(char c) {
        Reserve(1);
        *m_at++ = c;
    }
    void Append(QByteArrayView bytes) {
        Reserve(bytes.size());
        m_at = Copy(m_at, bytes);
    }

    // Doubles every `c` written from `start` on: a CSV field's quotes.
    void DoubleEvery(char c, qsizetype start) {
        const char* written = m_begin + start;
        const qsizetype length = Size() - start;
        // Most fields are short and hold none: a plain look for the first (a
        // call of memchr costs more than these few bytes); longer ones, such
        // as a date with its time, are looked through by memchr.
        const char* first = length < kShortText
                                ? std::find(written, written + length, c)
                                : static_cast<const char*>(std::memchr(written, c, size_t(length)));
        if (!first || first == written + length)
            return;
        const qsizetype found = std::count(first, written + length, c);
        Reserve(found);
        qsizetype from = Size();
        qsizetype to = from + found;
        m_at += found;
        while (from > start) {
            const char next = m_begin[--from];
            m_begin[--to] = next;
            if (next == c)
                m_begin[--to] = c;
        }
    }

    // Copies `bytes` to `to` (room there is the caller's), the way Append
    // does; gives the end of the copy.
    static char* Copy(char* to, QByteArrayView bytes) {
        const qsizetype size = bytes.size();
        copy(to, bytes.data(), size);
        return to + size;
    }

private:
    static constexpr qsizetype kShortText = 12;

    // Most pieces are a few bytes (a number, a separator, a short name): they
    // are copied in two overlapping words or halves, without a call.
    static void copy(char* to, const char* from, qsizetype size) {
        if (size >= 8 && size <= 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4 && size < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else if (size > 16) {
            std::memcpy(to, from, size_t(size));
        } else {
            for (qsizetype i = 0; i < size; ++i)
                to[i] = from[i];
        }
    }

    void grow(qsizetype room) {
        const qsizetype used = Size();
        m_bytes.resize(used);
        const qsizetype wanted = used + room;
        if (wanted > m_bytes.capacity())
            m_bytes.reserve(std::max(wanted, 2 * m_bytes.capacity()));
        // The whole block is ours to write; its bytes past `used` are not
        // read before they are written.
        m_bytes.resize(std::max(wanted, m_bytes.capacity()));
        m_begin = m_bytes.data();
        m_at = m_begin + used;
        m_end = m_begin + m_bytes.size();
    }

    QByteArray& m_bytes;
    char* m_begin;
    char* m_at;
    char* m_end;
};
