// Tables in the engine's QTextDocument: one QTextTable per run of consecutive rows, a grid as wide as
// its widest row. A row with fewer cells than the grid has its last cell spanning the rest; each
// cell's QTextTableCellFormat keeps, beside the borders and shading Qt draws, the exact definition
// the row was read with (right edge, border widths, the row's gap and left edge), so that a row
// written back says what it said when read.
#pragma once

#include "richedit/rtf/rtf_table.h"

#include <QTextFormat>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

#include <memory>

class QTextTable;

namespace richedit {

// User properties of a QTextTableCellFormat (above those of format_properties.h).
enum TableCellProperty : int {
    CellRightEdgeTwips = QTextFormat::UserProperty + 128, // int, \cellx
    CellBorders,      // QList<int>, per side (top, left, bottom, right): -1 none, else width twips
    CellShading,      // int (ColorRef); absent when the cell is not shaded
    CellRowGapTwips,  // int, \trgaph of the cell's row
    CellRowLeftTwips, // int, \trleft of the cell's row
};

// The format of the row's cell at index `cell`: what Qt draws and what the row said.
QTextTableCellFormat toQtCellFormat(const rtf::TableRow& row, std::size_t cell);
// The format of a new table whose first row is `row`.
QTextTableFormat toQtTableFormat(const rtf::TableRow& row);

// The definition of a row of a table as RTF gives it: one cell per distinct cell of the row, from
// the formats above, or from the column widths where a cell has none (a cell Qt made).
rtf::TableRow rowOfTable(const QTextTable& table, int row);

} // namespace richedit
