#include "richedit/table_sink.h"

#include "richedit/table_format.h"

#include <algorithm>

namespace richedit {
namespace {

// A table this small may have rows of different widths.
constexpr int kMaxCellsToSpan = 256;

int cellCount(const rtf::TableRow& row) {
    return int(std::clamp<std::size_t>(row.cells.size(), 1, rtf::kMaxTableCells));
}

} // namespace

bool rowJoinsTable(int rows, int columns, int cells) {
    if (rows == 0 || cells == columns) return true;
    return (rows + 1) * std::max(columns, cells) <= kMaxCellsToSpan;
}

QTextTable* createTable(QTextCursor& cursor, const std::vector<const rtf::TableRow*>& rows) {
    if (rows.empty()) return nullptr;
    const rtf::TableRow* widest = rows.front();
    for (const rtf::TableRow* r : rows)
        if (cellCount(*r) > cellCount(*widest)) widest = r;
    const int columns = cellCount(*widest);
    // Column widths from the widest row: the grid's columns are its cells.
    QTextTable* table = cursor.insertTable(int(rows.size()), columns, toQtTableFormat(*widest));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int cells = cellCount(*rows[r]);
        if (cells < columns) table->mergeCells(int(r), cells - 1, 1, columns - cells + 1);
    }
    return table;
}

void formatCell(QTextTable& table, int row, int cell, const rtf::TableRow& definition,
                const QTextCharFormat& mark) {
    QTextCharFormat f = mark;
    f.merge(toQtCellFormat(definition, std::size_t(cell)));
    table.cellAt(row, cell).setFormat(f);
}

} // namespace richedit
