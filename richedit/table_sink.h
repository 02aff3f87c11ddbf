// Puts table rows into a QTextDocument for the document sink: consecutive rows make one QTextTable
// (table_format.h says how rows of different widths share its grid), and the cursor that built the
// table is moved past it when the table ends.
#pragma once

#include "richedit/rtf/rtf_table.h"

#include <QPointer>
#include <QTextCursor>
#include <QTextTable>

#include <vector>

namespace richedit {

class TableBuilder {
public:
    // Adds a row with one cell per row.cells entry (at least one): a new table at the cursor when
    // none is open (the cursor's paragraph then ends where the table begins), else a row at the end
    // of the open one.
    void addRow(QTextCursor& cursor, const rtf::TableRow& row);
    // Gives cell `index` of the row added last its format, once its text is in: a cell's format is
    // also its first paragraph's mark format (Qt keeps both on the character that starts the cell).
    void formatCell(std::size_t index, const rtf::TableRow& row, const QTextCharFormat& mark);
    // A cursor at the start of cell `index` of the row added last.
    QTextCursor cellCursor(std::size_t index) const;
    bool isOpen() const { return !m_table.isNull(); }
    // Ends the open table: the cursor goes to the start of the paragraph after it.
    void close(QTextCursor& cursor);

private:
    void widen(int columns, const rtf::TableRow& row);

    QPointer<QTextTable> m_table;
    std::vector<int> m_rowCells; // the cells each row has (its last one spans the rest of the grid)
};

} // namespace richedit
