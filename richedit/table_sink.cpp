#include "richedit/table_sink.h"

#include "richedit/format_properties.h"
#include "richedit/table_format.h"

#include <QTextLength>

#include <algorithm>

namespace richedit {

namespace {

// Spanning cells costs Qt a pass over the whole table each time; these bounds keep the cost of a row
// fixed. A row that would need more starts a table of its own (with the paragraph Qt keeps between
// two tables).
constexpr int kMaxCellsToMerge = 1024; // a narrower row spans its last cell only in a table this small
constexpr int kMaxRowsToWiden = 16;    // a wider row widens a table of at most this many rows

} // namespace

void TableBuilder::addRow(QTextCursor& cursor, const rtf::TableRow& row) {
    const int cells = int(std::clamp<std::size_t>(row.cells.size(), 1, rtf::kMaxTableCells));
    if (m_table) {
        const int columns = m_table->columns();
        const int rows = m_table->rows();
        if ((cells > columns && rows > kMaxRowsToWiden) || (cells != columns && rows * columns > kMaxCellsToMerge))
            close(cursor);
    }
    int r = 0;
    if (!m_table) {
        m_table = cursor.insertTable(1, cells, toQtTableFormat(row));
        m_rowCells.clear();
    } else {
        r = m_table->rows();
        m_table->appendRows(1);
        if (cells > m_table->columns()) widen(cells, row);
    }
    m_rowCells.push_back(cells);
    const int columns = m_table->columns();
    if (cells < columns) m_table->mergeCells(r, cells - 1, 1, columns - cells + 1);
}

void TableBuilder::formatCell(std::size_t index, const rtf::TableRow& row, const QTextCharFormat& mark) {
    if (!m_table) return;
    QTextCharFormat f = mark;
    f.merge(toQtCellFormat(row, index));
    m_table->cellAt(m_table->rows() - 1, int(index)).setFormat(f);
}

// A row wider than the grid widens it; the rows before keep their cells, the last one spanning the
// new columns. At most kMaxTableCells columns ever come, so rows are visited a bounded number of times.
void TableBuilder::widen(int columns, const rtf::TableRow& row) {
    const int old = m_table->columns();
    m_table->appendColumns(columns - old);
    QTextTableFormat f = m_table->format();
    QList<QTextLength> widths = f.columnWidthConstraints();
    std::int32_t edge = old > 0 && std::size_t(old) <= row.cells.size() ? row.cells[std::size_t(old - 1)].rightEdgeTwips
                                                                         : row.leftTwips;
    for (int c = old; c < columns; ++c) {
        const std::int32_t right = std::size_t(c) < row.cells.size() ? row.cells[std::size_t(c)].rightEdgeTwips : edge + 1440;
        widths.append(QTextLength(QTextLength::FixedLength, twipsToPixels(std::max(1, right - edge))));
        edge = right;
    }
    f.setColumnWidthConstraints(widths);
    m_table->setFormat(f);
    for (std::size_t r = 0; r < m_rowCells.size(); ++r) {
        const int have = m_rowCells[r];
        m_table->mergeCells(int(r), have - 1, 1, columns - have + 1);
    }
}

QTextCursor TableBuilder::cellCursor(std::size_t index) const {
    if (!m_table) return {};
    return m_table->cellAt(m_table->rows() - 1, int(index)).firstCursorPosition();
}

void TableBuilder::close(QTextCursor& cursor) {
    if (!m_table) return;
    cursor.setPosition(m_table->lastPosition() + 1);
    m_table = nullptr;
    m_rowCells.clear();
}

} // namespace richedit
