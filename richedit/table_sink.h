// Makes QTextTables for the document sink. Consecutive rows make one table, a grid as wide as its
// widest row (table_format.h); the table is made in one go once its rows are known, as Qt adds a
// row to a table at a cost that grows with the table. A row's cells take its grid's columns one
// each; a merged cell spans the columns and rows of the cells it covers, where they make a
// rectangle of whole cells, and the covered cells that do not are shown as empty cells of their own.
#pragma once

#include "richedit/rtf/rtf_table.h"
#include "richedit/table_format.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextTable>

#include <vector>

namespace richedit {

// Whether `row` may join a table of `rows` rows and `columns` columns. Rows of another width and
// rows with merges need cells spanning columns or rows, which costs Qt a pass over the table's cells
// each; a table takes them only while it is small, and a row that would need more starts a table of
// its own (with the paragraph Qt keeps between two tables).
bool rowJoinsTable(int rows, int columns, const rtf::TableRow& row);

// A cell of the grid as shown.
struct GridCell {
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    int content = -1;    // which of the row's shown cells' paragraphs it holds; -1: none (empty)
    rtf::TableCell cell; // its definition, without the merges that could not be made
    CoveredCells covered; // one entry per row it spans, the first for its own row
};

struct TableGrid {
    int columns = 0;
    int headerRows = 0;                      // rows marked as headers at the table's top
    std::vector<std::vector<GridCell>> rows; // per row, the cells that start in it, left to right
};

// Where the cells of completed rows (rtf::completedRow) go. Costs in proportion to their cells.
TableGrid layoutTable(const std::vector<const rtf::TableRow*>& rows);

// A table at the cursor laid out as the grid (the cursor's paragraph ends where the table begins).
// Null for no rows.
QTextTable* createTable(QTextCursor& cursor, const std::vector<const rtf::TableRow*>& rows,
                        const TableGrid& grid);

// Gives a cell its format, once its text is in: a cell's format is also its first paragraph's
// mark format (Qt keeps both on the character that starts the cell).
void formatCell(QTextTable& table, int row, const GridCell& cell, const rtf::TableRow& definition,
                const QTextCharFormat& mark);

} // namespace richedit
