/*
 * Implements the block storage that the header describes. Each block puts its row data,
 * packed-text starts and lengths, and alignments in one allocation, with an optional array of
 * QStrings and a byte buffer beside it. A process-wide pool keyed by column count takes blocks
 * that grids give up and hands them out again, emptied, until it holds kKeptBlockBytes. setRows
 * and setCols do the resizing and rely on the rule that rows past rows() are empty. insertRow and
 * removeRow move rows by repeated swapRows.
 */
#include "platform/widgets/FlexGridCells.h"

#include <algorithm>
#include <map>
#include <new>
#include <utility>

// Every row at or past rows() inside the blocks held is empty: text null,
// no own alignment, data 0; so is every row of a block not made. Growing
// therefore writes nothing.

namespace {

// How much memory the blocks kept for reuse may hold, all grids together.
constexpr std::size_t kKeptBlockBytes = std::size_t(32) << 20;

} // namespace

// The arrays are sized in whole qint64s, rounded up, so data is 8-byte aligned. For 3 columns:
// cells = 768 and arrayBytes = 256*8 + 768*9 = 8960 bytes, which is 1120 qint64s.
FlexGridCells::Block::Block(int cols)
    : cols(cols)
    , cells(std::size_t(kBlockRows) * std::size_t(cols))
    , storage(new qint64[(arrayBytes(cells) + sizeof(qint64) - 1) / sizeof(qint64)]) {
    data = storage.get();
    // data + kBlockRows skips the 256 row values, and the 32-bit arrays that follow start on an
    // 8-byte boundary.
    start = reinterpret_cast<qint32*>(data + kBlockRows);
    length = start + cells;
    alignment = reinterpret_cast<quint8*>(length + cells);
    // new qint64[] leaves the arrays uninitialised, so every row must be emptied here.
    empty();
}

void FlexGridCells::Block::empty() {
    text.reset();
    // Only the size is reset: the buffer and its capacity stay for the next fill.
    bytes.clear();
    emptyRows(0, kBlockRows);
}

// Lengths become kOwnText, so packed bytes are no longer read. The text array is filled only if it
// was ever made.
void FlexGridCells::Block::emptyRows(int from, int to) {
    const std::size_t first = std::size_t(from) * std::size_t(cols);
    const std::size_t last = std::size_t(to) * std::size_t(cols);
    if (text)
        std::fill(text.get() + first, text.get() + last, QString());
    std::fill(data + from, data + to, 0);
    std::fill(length + first, length + last, kOwnText);
    std::fill(alignment + first, alignment + last, kNoAlignment);
}

// The blocks given up, by their column count, and the memory they hold.
struct FlexGridCells::KeptBlocks {
    // Keyed by column count, because a block's arrays are laid out for its own width.
    std::map<int, std::vector<std::unique_ptr<Block>>> byCols;
    std::size_t bytes = 0;

    // Own texts are freed before a block is kept, so only the arrays and the buffer's capacity
    // count.
    static std::size_t size(const Block& block) {
        return Block::arrayBytes(block.cells) + block.bytes.capacity;
    }
};

FlexGridCells::KeptBlocks& FlexGridCells::keptBlocks() {
    // Never destroyed, so a grid that outlives the statics can still give
    // its blocks back.
    static KeptBlocks* const kept = new KeptBlocks;
    return *kept;
}

// Reuses the most recently kept block of this width. Its size matches what was added when it was
// kept, since keeping and emptying leave the capacity alone.
std::unique_ptr<FlexGridCells::Block> FlexGridCells::newBlock(int cols) {
    KeptBlocks& kept = keptBlocks();
    const auto found = kept.byCols.find(cols);
    if (found == kept.byCols.end() || found->second.empty())
        return std::make_unique<Block>(cols);
    std::unique_ptr<Block> block = std::move(found->second.back());
    found->second.pop_back();
    kept.bytes -= KeptBlocks::size(*block);
    block->empty();
    return block;
}

QString& FlexGridCells::Block::ownText(std::size_t at) {
    // One QString per cell, made on the first own text written into the block.
    if (!text)
        text.reset(new QString[cells]);
    return text[at];
}

FlexGridCells::~FlexGridCells() {
    dropBlocks(0);
}

void FlexGridCells::dropBlocks(std::size_t first) {
    KeptBlocks& kept = keptBlocks();
    for (std::size_t i = first; i < m_blocks.size(); ++i) {
        std::unique_ptr<Block>& block = m_blocks[i];
        if (!block)
            continue;
        // Texts of their own are freed now; the rest waits for its next use.
        block->text.reset();
        block->bytes.clear();
        const std::size_t size = KeptBlocks::size(*block);
        // A block over the limit stays in m_blocks and is freed by the resize below.
        if (kept.bytes + size > kKeptBlockBytes)
            continue;
        try {
            kept.byCols[block->cols].push_back(std::move(block));
            kept.bytes += size;
        } catch (const std::bad_alloc&) {
            // Not kept: freed with the rest below.
        }
    }
    // The min covers a `first` past the end, which leaves the vector as it is.
    m_blocks.resize(std::min(first, m_blocks.size()));
}

FlexGridCells::Block& FlexGridCells::makeBlock(std::unique_ptr<Block>& place) {
    place = newBlock(m_cols);
    return *place;
}

QString FlexGridCells::text(int row, int col) const {
    const Block* b = found(row);
    if (!b)
        return QString();
    const std::size_t at = offset(row, col);
    // A cell marked kOwnText in a block without a text array reads as null.
    if (b->length[at] == kOwnText)
        return b->text ? b->text[at] : QString();
    return QString::fromUtf8(QByteArrayView(b->bytes.data.get() + b->start[at], b->length[at]));
}

void FlexGridCells::setText(int row, int col, QString&& text) {
    // An unmade block already reads null, so no block is made just to store a null text.
    if (!found(row) && text.isNull())
        return;
    Block& b = block(row);
    const std::size_t at = offset(row, col);
    b.length[at] = kOwnText;
    // A null text does not make the text array either.
    if (b.text || !text.isNull())
        b.ownText(at) = std::move(text);
}

void FlexGridCells::setTextPacked(int row, int col, QString&& text) {
    // A null text cannot be packed, since packed cells read as never null.
    if (text.isNull()) {
        setText(row, col, std::move(text));
        return;
    }
    Block& b = block(row);
    const std::size_t at = offset(row, col);
    // Example: "abc" gives n = 3. Each UTF-16 unit below 0x80 is stored as one byte, and keep then
    // records start and length 3.
    const std::size_t n = std::size_t(text.size());
    const char16_t* from = reinterpret_cast<const char16_t*>(text.utf16());
    char* to = b.placeFor(at, n);
    for (std::size_t i = 0; i < n; ++i) {
        // The bytes written so far are left unused: the cell gets its own text.
        if (from[i] >= 0x80) {
            setText(row, col, std::move(text));
            return;
        }
        to[i] = char(from[i]);
    }
    // Frees any QString the cell held before it was packed.
    if (b.text)
        b.text[at] = QString();
    b.keep(at, n);
}

void FlexGridCells::Block::compact() {
    std::size_t kept = 0;
    for (std::size_t at = 0; at < cells; ++at)
        kept += std::size_t(std::max(length[at], 0));
    // When the lengths add up to the size, no byte lies unused and nothing moves.
    if (kept == bytes.size)
        return;
    // Into a buffer as large as before, which the next refill will want again.
    Bytes packed;
    packed.data.reset(new char[bytes.capacity]);
    packed.capacity = bytes.capacity;
    for (std::size_t at = 0; at < cells; ++at) {
        if (length[at] <= 0)
            continue;
        std::copy_n(bytes.data.get() + start[at], length[at], packed.data.get() + packed.size);
        start[at] = qint32(packed.size);
        packed.size += std::size_t(length[at]);
    }
    bytes = std::move(packed);
}

void FlexGridCells::Block::Bytes::grow(std::size_t n, std::size_t least) {
    // Example: with capacity 0 and 768 cells, room asks for least = 12288, so that is the first
    // size. Later growths double, unless one text needs more.
    const std::size_t grown = std::max({least, 2 * capacity, size + n});
    std::unique_ptr<char[]> more(new char[grown]);
    std::copy_n(data.get(), size, more.get());
    data = std::move(more);
    capacity = grown;
}

quint8 FlexGridCells::alignment(int row, int col) const {
    const Block* b = found(row);
    return b ? b->alignment[offset(row, col)] : kNoAlignment;
}

void FlexGridCells::setAlignment(int row, int col, quint8 alignment) {
    if (!found(row) && alignment == kNoAlignment)
        return;
    block(row).alignment[offset(row, col)] = alignment;
}

qint64 FlexGridCells::rowData(int row) const {
    const Block* b = found(row);
    return b ? b->data[std::size_t(row % kBlockRows)] : 0;
}

int FlexGridCells::findRowData(qint64 data, int from) const {
    // Block by block: a look-up among 100,000 rows is a scan of plain arrays.
    for (int row = std::max(from, 0); row < m_rows;) {
        // The end of this row's block, or m_rows. For row 300 that is min(m_rows, 512).
        const int end = std::min(m_rows, (row / kBlockRows + 1) * kBlockRows);
        const Block* b = found(row);
        if (!b) {
            // Every row of an unmade block has data 0, so its first row searched matches a search
            // for 0.
            if (data == 0)
                return row;
            row = end;
            continue;
        }
        const qint64* rowsData = b->data;
        for (; row < end; ++row)
            if (rowsData[std::size_t(row % kBlockRows)] == data)
                return row;
    }
    return -1;
}

void FlexGridCells::unpack(int row, int col) {
    const Block* b = found(row);
    if (!b || b->length[offset(row, col)] == kOwnText)
        return;
    // Reading the packed bytes as UTF-8 and storing the result as the cell's own text.
    QString own = text(row, col);
    setText(row, col, std::move(own));
}

void FlexGridCells::resize(int rows, int cols) {
    // Rows are cut first, so setCols copies no block that is about to be dropped. Example: 1000
    // rows down to 10 with a new width copies one block, not four.
    if (cols != m_cols) {
        setRows(std::min(rows, m_rows));
        setCols(cols);
    }
    setRows(rows);
}

void FlexGridCells::setRows(int rows) {
    // Blocks needed, rounded up: 300 rows need 2.
    const std::size_t blocks = std::size_t((rows + kBlockRows - 1) / kBlockRows);
    if (rows < m_rows) {
        // The rows dropped from the last block kept, all at once.
        const int end = std::min(m_rows, int(blocks) * kBlockRows);
        if (rows < end) {
            // A null block has nothing to empty.
            if (Block* b = m_blocks[std::size_t(rows / kBlockRows)].get())
                b->emptyRows(rows % kBlockRows, (end - 1) % kBlockRows + 1);
        }
        dropBlocks(blocks);
        // The last block's buffer would otherwise grow with each refill.
        if (blocks > 0 && m_blocks.back())
            m_blocks.back()->compact();
    } else {
        // Only null entries are added. Rows past the old count in the last block are already
        // empty.
        m_blocks.resize(blocks);
    }
    m_rows = rows;
}

void FlexGridCells::setCols(int cols) {
    std::vector<std::unique_ptr<Block>> blocks;
    blocks.reserve(m_blocks.size());
    const int keepCols = std::min(cols, m_cols);
    for (const std::unique_ptr<Block>& old : m_blocks) {
        if (!old) {
            blocks.emplace_back();
            continue;
        }
        // Cells of the kept columns are copied over. A packed cell keeps its start, because the
        // whole byte buffer moves with it.
        std::unique_ptr<Block> block = newBlock(cols);
        for (int r = 0; r < kBlockRows; ++r) {
            for (int c = 0; c < keepCols; ++c) {
                const std::size_t from = std::size_t(r) * std::size_t(m_cols) + std::size_t(c);
                const std::size_t to = std::size_t(r) * std::size_t(cols) + std::size_t(c);
                if (old->text && !old->text[from].isNull())
                    block->ownText(to) = std::move(old->text[from]);
                block->start[to] = old->start[from];
                block->length[to] = old->length[from];
                block->alignment[to] = old->alignment[from];
            }
            block->data[std::size_t(r)] = old->data[std::size_t(r)];
        }
        block->bytes = std::move(old->bytes);
        // The moved-from buffer is reset to capacity 0, so it is not counted when the old block is
        // kept.
        old->bytes = {};
        blocks.push_back(std::move(block));
    }
    // The old blocks are given up only after their texts have moved out.
    dropBlocks(0);
    m_blocks.swap(blocks);
    m_cols = cols;
}

void FlexGridCells::swapRows(int a, int b) {
    // Two rows in unmade blocks are both empty, so swapping them changes nothing.
    if (!found(a) && !found(b))
        return;
    // A packed cell points into its own block's buffer: across blocks the
    // cells move as QStrings.
    const bool sameBlock = a / kBlockRows == b / kBlockRows;
    // Swapping needs both blocks made, and ownText below makes their text arrays.
    Block& blockA = block(a);
    Block& blockB = block(b);
    for (int c = 0; c < m_cols; ++c) {
        if (!sameBlock) {
            unpack(a, c);
            unpack(b, c);
        }
        const std::size_t atA = offset(a, c);
        const std::size_t atB = offset(b, c);
        std::swap(blockA.ownText(atA), blockB.ownText(atB));
        std::swap(blockA.start[atA], blockB.start[atB]);
        std::swap(blockA.length[atA], blockB.length[atB]);
        std::swap(blockA.alignment[atA], blockB.alignment[atB]);
    }
    std::swap(blockA.data[std::size_t(a % kBlockRows)], blockB.data[std::size_t(b % kBlockRows)]);
}

void FlexGridCells::insertRow(int row) {
    // Rows are appended, and the new empty last row is swapped up to `row`. Example: 5 rows,
    // insert at 2: swaps (5,4), (4,3) and (3,2).
    setRows(m_rows + 1);
    for (int r = m_rows - 1; r > row; --r)
        swapRows(r, r - 1);
}

void FlexGridCells::removeRow(int row) {
    // The removed row is swapped down to the end, and setRows then drops and empties it.
    for (int r = row; r < m_rows - 1; ++r)
        swapRows(r, r + 1);
    setRows(m_rows - 1);
}
