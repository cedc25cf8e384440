#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <cstring>
#include <memory>
#include <vector>

// The list grid's cells, each row's data and each cell's own alignment, kept
// in blocks of kBlockRows rows. Growing adds blocks and never moves the rows
// already there, so a list of 100,000 rows is filled without copying its
// cells again and again; a block is made when something is first written
// into one of its rows, so rows added ahead of their contents cost little.
// Shrinking gives up the blocks no longer used and empties the cells of the
// rows dropped, so rows added again start empty. Blocks given up by any grid
// are kept, up to a limit, for the next block made: filling memory the
// program already holds is far cheaper than touching fresh memory, so a list
// refilled or opened again costs less.
// A list being filled keeps its texts packed as UTF-8 in one buffer per
// block instead of one heap string per cell: those from a statement as they
// are (setUtf8), others when they are ASCII only (setTextPacked). A cell's
// QString is made when it is read, as QString::fromUtf8 makes it.
class FlexGridCells {
    struct Block;

public:
    static constexpr int kBlockRows = 256;
    static constexpr quint8 kNoAlignment = 0xFF; // the cell uses its column's
    static constexpr qint32 kOwnText = -1;

    FlexGridCells() = default;
    ~FlexGridCells();
    FlexGridCells(const FlexGridCells&) = delete;
    FlexGridCells& operator=(const FlexGridCells&) = delete;

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }

    // Keeps every cell that lies inside both the old and the new size.
    void resize(int rows, int cols);

    // No range checks: the grid checks before it asks.
    QString text(int row, int col) const;
    void setText(int row, int col, QString&& text);
    // setText for a list being filled: a text of ASCII only is kept packed in
    // the row's block buffer, as setUtf8 keeps it (a byte a character instead
    // of a heap string per cell); any other text keeps its own QString.
    void setTextPacked(int row, int col, QString&& text);
    // A cell's place in its row's block (its block made if need be), for
    // writing a row's cells one after the other: the next column's place is
    // `at + 1`.
    struct Place {
        Block* block;
        std::size_t at;
    };
    Place place(int row, int col) { return {&block(row), offset(row, col)}; }
    // The cell reads as QString::fromUtf8(utf8) (so never null); the bytes
    // are kept as they are in the row's block buffer. Inline, with what it
    // calls: a list fills 100,000 rows of these.
    void setUtf8(int row, int col, QByteArrayView utf8) { setUtf8(place(row, col), utf8); }
    [[gnu::always_inline]] void setUtf8(Place p, QByteArrayView utf8) {
        Block& b = *p.block;
        if (b.text) [[unlikely]]
            b.text[p.at] = QString();
        const std::size_t n = std::size_t(utf8.size());
        copyBytes(b.placeFor(p.at, n), utf8.data(), n);
        b.keep(p.at, n);
    }
    // setUtf8 of the two texts with a blank between them, when both are ASCII
    // only (bytes that read the same alone as next to others: a broken UTF-8
    // sequence at the end of one would read otherwise before the blank);
    // false when either is not, and the cell must then be written otherwise.
    bool setAsciiJoined(Place p, QByteArrayView first, QByteArrayView second) {
        Block& b = *p.block;
        const std::size_t n1 = std::size_t(first.size());
        const std::size_t n = n1 + 1 + std::size_t(second.size());
        // Copied and checked in one pass; a refused text's bytes are not kept.
        char* to = b.placeFor(p.at, n);
        quint64 bits = copyBytes(to, first.data(), n1);
        to[n1] = ' ';
        bits |= copyBytes(to + n1 + 1, second.data(), n - n1 - 1);
        if (bits & kHighBits)
            return false;
        if (b.text) [[unlikely]]
            b.text[p.at] = QString();
        b.keep(p.at, n);
        return true;
    }
    // The cell reads as a null text, as setText of a null QString leaves it
    // (a Null field), with no string made.
    void setNull(Place p) {
        Block& b = *p.block;
        if (b.text) [[unlikely]]
            b.text[p.at] = QString();
        b.length[p.at] = kOwnText;
    }
    quint8 alignment(int row, int col) const;
    void setAlignment(int row, int col, quint8 alignment);
    qint64 rowData(int row) const;
    void setRowData(int row, qint64 data) {
        if (!found(row) && data == 0)
            return;
        block(row).data[std::size_t(row % kBlockRows)] = data;
    }
    // The first row from `from` on whose data is `data`; -1 when none is.
    int findRowData(qint64 data, int from) const;

    // An empty row at `row` (0..rows()); the rows from there on move down one.
    void insertRow(int row);
    // Drops `row`; the rows below it move up one.
    void removeRow(int row);

private:
    static constexpr quint64 kHighBits = 0x8080808080808080ULL;
    // Copies n bytes and gives them ORed together (any bit of kHighBits set:
    // not ASCII only). Cells are short: a few word moves, no call and no
    // loop a byte at a time.
    static quint64 copyBytes(char* to, const char* from, std::size_t n) {
        if (n >= 8) {
            quint64 bits = 0;
            quint64 word;
            std::size_t i = 0;
            for (; i + 8 <= n; i += 8) {
                std::memcpy(&word, from + i, 8);
                std::memcpy(to + i, &word, 8);
                bits |= word;
            }
            if (i < n) {
                // The last eight bytes, overlapping the words before.
                std::memcpy(&word, from + n - 8, 8);
                std::memcpy(to + n - 8, &word, 8);
                bits |= word;
            }
            return bits;
        }
        if (n >= 4) {
            quint32 head, tail;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + n - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + n - 4, &tail, 4);
            return head | tail;
        }
        if (n == 0)
            return 0;
        // One to three bytes: the first, the middle and the last cover them.
        const unsigned char first = static_cast<unsigned char>(from[0]);
        const unsigned char middle = static_cast<unsigned char>(from[n / 2]);
        const unsigned char last = static_cast<unsigned char>(from[n - 1]);
        to[0] = char(first);
        to[n / 2] = char(middle);
        to[n - 1] = char(last);
        return first | middle | last;
    }

    struct Block {
        explicit Block(int cols);
        // Every row empty again, as a new block's.
        void empty();
        // Rows `from` to `to` - 1 of the block empty again (their packed
        // bytes stay in the buffer until it is compacted or emptied).
        void emptyRows(int from, int to);
        // Drops the bytes no cell uses any more: the packed texts move to the
        // front of the buffer.
        void compact();
        // The cells' own texts, made when the first is written (a list
        // filled from a statement may never need them).
        QString& ownText(std::size_t at);
        int cols;
        std::size_t cells;
        std::unique_ptr<QString[]> text;
        // The arrays below, in one allocation per block rather than one each:
        // kBlockRows data, then `cells` starts and lengths, then `cells`
        // alignments.
        static constexpr std::size_t arrayBytes(std::size_t cells) {
            return kBlockRows * sizeof(qint64) + cells * (2 * sizeof(qint32) + sizeof(quint8));
        }
        std::unique_ptr<qint64[]> storage;
        qint64* data;
        // A packed cell's place in `bytes`; kOwnText: the cell's text is text[].
        qint32* start;
        qint32* length;
        quint8* alignment;
        // Grown by doubling; its data is never null once something was put in.
        struct Bytes {
            std::unique_ptr<char[]> data;
            std::size_t size = 0;
            std::size_t capacity = 0;
            void clear() { size = 0; }
            // Room for n more bytes past the end (at least `least` in all when
            // it grows); nothing is added until `size` is moved on.
            char* room(std::size_t n, std::size_t least) {
                if (size + n > capacity || !data) [[unlikely]]
                    grow(n, least);
                return data.get() + size;
            }
            void grow(std::size_t n, std::size_t least);
        } bytes;

        // Where n bytes of the packed text of the cell at `at` are written:
        // over its old bytes when they are as many or more, so a cell written
        // again and again (a title row on every resize) keeps its place; else
        // at the end of the buffer, whose room for short texts is made for
        // the whole block at once. `keep` then makes them the cell's text.
        char* placeFor(std::size_t at, std::size_t n) {
            if (length[at] >= 0 && std::size_t(length[at]) >= n)
                return bytes.data.get() + start[at];
            return bytes.room(n, cells * 16);
        }
        void keep(std::size_t at, std::size_t n) {
            if (length[at] < 0 || std::size_t(length[at]) < n) {
                start[at] = qint32(bytes.size);
                bytes.size += n;
            }
            length[at] = qint32(n);
        }
    };

    // The row's block, made if it is not there yet.
    Block& block(int row) {
        std::unique_ptr<Block>& b = m_blocks[std::size_t(row / kBlockRows)];
        return b ? *b : makeBlock(b);
    }
    Block& makeBlock(std::unique_ptr<Block>& place);
    // The row's block; null while nothing has been written into its rows.
    const Block* found(int row) const { return m_blocks[std::size_t(row / kBlockRows)].get(); }
    std::size_t offset(int row, int col) const {
        return std::size_t(row % kBlockRows) * std::size_t(m_cols) + std::size_t(col);
    }
    struct KeptBlocks;
    static KeptBlocks& keptBlocks();
    // A block of empty rows, one kept from before when there is one.
    static std::unique_ptr<Block> newBlock(int cols);
    // Gives up the blocks from `first` on; null ones are skipped.
    void dropBlocks(std::size_t first);
    void setRows(int rows);
    void setCols(int cols);
    void swapRows(int a, int b);
    // Turns a packed cell into one holding its own QString.
    void unpack(int row, int col);

    int m_rows = 0;
    int m_cols = 0;
    std::vector<std::unique_ptr<Block>> m_blocks; // null: a block of empty rows
};
