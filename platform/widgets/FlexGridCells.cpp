#include "platform/widgets/FlexGridCells.h"

#include <algorithm>
#include <utility>

// Every row at or past rows() inside the blocks held is empty: text null,
// no own alignment, data 0. Growing therefore writes nothing.

FlexGridCells::Block::Block(int cols)
    : text(new QString[std::size_t(kBlockRows) * std::size_t(cols)])
    , alignment(new quint8[std::size_t(kBlockRows) * std::size_t(cols)])
    , data(new qint64[kBlockRows]()) {
    std::fill_n(alignment.get(), std::size_t(kBlockRows) * std::size_t(cols), kNoAlignment);
}

void FlexGridCells::resize(int rows, int cols) {
    if (cols != m_cols) {
        setRows(std::min(rows, m_rows));
        setCols(cols);
    }
    setRows(rows);
}

void FlexGridCells::setRows(int rows) {
    const std::size_t blocks = std::size_t((rows + kBlockRows - 1) / kBlockRows);
    if (rows < m_rows) {
        const int lastKept = int(blocks) * kBlockRows;
        for (int r = rows; r < std::min(m_rows, lastKept); ++r)
            clearRow(r);
        m_blocks.resize(blocks);
    } else {
        m_blocks.reserve(blocks);
        while (m_blocks.size() < blocks)
            m_blocks.push_back(std::make_unique<Block>(m_cols));
    }
    m_rows = rows;
}

void FlexGridCells::setCols(int cols) {
    std::vector<std::unique_ptr<Block>> blocks;
    blocks.reserve(m_blocks.size());
    const int keepCols = std::min(cols, m_cols);
    for (const std::unique_ptr<Block>& old : m_blocks) {
        auto block = std::make_unique<Block>(cols);
        for (int r = 0; r < kBlockRows; ++r) {
            for (int c = 0; c < keepCols; ++c) {
                const std::size_t from = std::size_t(r) * std::size_t(m_cols) + std::size_t(c);
                const std::size_t to = std::size_t(r) * std::size_t(cols) + std::size_t(c);
                block->text[to] = std::move(old->text[from]);
                block->alignment[to] = old->alignment[from];
            }
            block->data[std::size_t(r)] = old->data[std::size_t(r)];
        }
        blocks.push_back(std::move(block));
    }
    m_blocks.swap(blocks);
    m_cols = cols;
}

void FlexGridCells::clearRow(int row) {
    for (int c = 0; c < m_cols; ++c) {
        text(row, c) = QString();
        alignment(row, c) = kNoAlignment;
    }
    rowData(row) = 0;
}

void FlexGridCells::swapRows(int a, int b) {
    for (int c = 0; c < m_cols; ++c) {
        std::swap(text(a, c), text(b, c));
        std::swap(alignment(a, c), alignment(b, c));
    }
    std::swap(rowData(a), rowData(b));
}

void FlexGridCells::insertRow(int row) {
    setRows(m_rows + 1);
    for (int r = m_rows - 1; r > row; --r)
        swapRows(r, r - 1);
}

void FlexGridCells::removeRow(int row) {
    for (int r = row; r < m_rows - 1; ++r)
        swapRows(r, r + 1);
    setRows(m_rows - 1);
}
