// Makes QTextTables for the document sink. Consecutive rows make one table, a grid as wide as its
// widest row (table_format.h); the table is made in one go once its rows are known, as Qt adds a
// row to a table at a cost that grows with the table.
#pragma once

#include "richedit/rtf/rtf_table.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextTable>

#include <vector>

namespace richedit {

// Whether a row of `cells` cells may join a table of `rows` rows and `columns` columns. Rows of
// another width need cells spanning columns, which costs Qt a pass over the table each; a table
// takes them only while it is small, and a row that would need more starts a table of its own
// (with the paragraph Qt keeps between two tables).
bool rowJoinsTable(int rows, int columns, int cells);

// A table at the cursor with one row per definition, each row's last cell spanning the columns it
// lacks (the cursor's paragraph ends where the table begins). Null for no rows.
QTextTable* createTable(QTextCursor& cursor, const std::vector<const rtf::TableRow*>& rows);

// Gives a cell its format, once its text is in: a cell's format is also its first paragraph's
// mark format (Qt keeps both on the character that starts the cell).
void formatCell(QTextTable& table, int row, int cell, const rtf::TableRow& definition,
                const QTextCharFormat& mark);

} // namespace richedit
