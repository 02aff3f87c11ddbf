#include "richedit/table_sink.h"

#include <algorithm>

namespace richedit {
namespace {

// A table this small may have rows of different widths and merged cells.
constexpr int kMaxCellsToSpan = 256;

int cellCount(const rtf::TableRow& row) {
    return int(std::clamp<std::size_t>(row.cells.size(), 1, rtf::kMaxTableCells));
}

// A merged cell of the row before that may go on down: where it is in the grid.
struct Open {
    int row = -1;
    std::size_t index = 0;
};

} // namespace

bool rowJoinsTable(int rows, int columns, const rtf::TableRow& row) {
    const int cells = cellCount(row);
    if (rows == 0 || (cells == columns && !rtf::hasMerges(row))) return true;
    return (rows + 1) * std::max(columns, cells) <= kMaxCellsToSpan;
}

TableGrid layoutTable(const std::vector<const rtf::TableRow*>& rows) {
    TableGrid grid;
    for (const rtf::TableRow* r : rows)
        grid.columns = std::max(grid.columns, cellCount(*r));
    while (grid.headerRows < int(rows.size()) && rows[std::size_t(grid.headerRows)]->header)
        ++grid.headerRows;
    grid.rows.resize(rows.size());
    // By first column: the merged cells of the row before that start merges down.
    std::vector<Open> above(std::size_t(grid.columns)), here(std::size_t(grid.columns));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<rtf::TableCell>& cells = rows[r]->cells;
        const std::size_t n = std::min<std::size_t>(cells.size(), rtf::kMaxTableCells);
        std::fill(here.begin(), here.end(), Open{});
        int content = 0;
        for (std::size_t i = 0; i < n;) {
            // The cell and those merged into it across.
            std::size_t end = i + 1;
            while (end < n && cells[end].merge == rtf::CellMerge::Continue)
                ++end;
            const int first = int(i);
            const int last = end == n ? grid.columns - 1 : int(end) - 1;
            std::vector<rtf::TableCell> across(cells.begin() + std::ptrdiff_t(i) + 1,
                                               cells.begin() + std::ptrdiff_t(end));
            if (cells[i].verticalMerge == rtf::CellMerge::Continue) {
                const Open o = above[i];
                if (o.row >= 0) {
                    GridCell& owner = grid.rows[std::size_t(o.row)][o.index];
                    if (owner.column + owner.columnSpan - 1 == last) {
                        ++owner.rowSpan;
                        across.insert(across.begin(), cells[i]);
                        owner.covered.push_back(std::move(across));
                        here[i] = o;
                        i = end;
                        continue;
                    }
                }
            }
            GridCell g;
            g.column = first;
            g.columnSpan = last - first + 1;
            g.cell = cells[i];
            if (g.cell.covered()) {
                // Merged down into nothing that fits: an empty cell of its own (still merged across).
                g.cell.verticalMerge = rtf::CellMerge::None;
                for (rtf::TableCell& c : across)
                    if (c.verticalMerge == rtf::CellMerge::Continue) c.verticalMerge = rtf::CellMerge::None;
            } else {
                g.content = content++;
            }
            g.covered.push_back(std::move(across)); // its own row's, if none: rows below follow
            if (g.cell.verticalMerge == rtf::CellMerge::First) here[i] = Open{int(r), grid.rows[r].size()};
            grid.rows[r].push_back(std::move(g));
            i = end;
        }
        std::swap(above, here);
    }
    return grid;
}

QTextTable* createTable(QTextCursor& cursor, const std::vector<const rtf::TableRow*>& rows,
                        const TableGrid& grid) {
    if (rows.empty() || grid.columns <= 0) return nullptr;
    const rtf::TableRow* widest = rows.front();
    for (const rtf::TableRow* r : rows)
        if (cellCount(*r) > cellCount(*widest)) widest = r;
    // Column widths from the widest row: the grid's columns are its cells.
    QTextTableFormat format = toQtTableFormat(*widest);
    format.setHeaderRowCount(grid.headerRows);
    QTextTable* table = cursor.insertTable(int(rows.size()), grid.columns, format);
    for (std::size_t r = 0; r < grid.rows.size(); ++r)
        for (const GridCell& g : grid.rows[r])
            if (g.rowSpan > 1 || g.columnSpan > 1)
                table->mergeCells(int(r), g.column, g.rowSpan, g.columnSpan);
    return table;
}

void formatCell(QTextTable& table, int row, const GridCell& cell, const rtf::TableRow& definition,
                const QTextCharFormat& mark) {
    QTextCharFormat f = mark;
    f.merge(toQtCellFormat(definition, cell.cell, cell.covered));
    table.cellAt(row, cell.column).setFormat(f);
}

} // namespace richedit
