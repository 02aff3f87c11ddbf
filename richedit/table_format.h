// Tables in the engine's QTextDocument: one QTextTable per run of consecutive rows, a grid as wide as
// its widest row. A row with fewer cells than the grid has its last cell spanning the rest, and a
// merged cell spans the cells it covers; each cell's QTextTableCellFormat keeps, beside the borders,
// shading and vertical alignment Qt draws, the exact definition the row was read with (right edge,
// border widths, merges, the row's gap, left edge, height and header mark) and that of every cell it
// covers, so that a row written back says what it said when read.
#pragma once

#include "richedit/rtf/rtf_table.h"

#include <QTextFormat>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

#include <memory>
#include <vector>

class QTextTable;

namespace richedit {

// User properties of a QTextTableCellFormat (above those of format_properties.h).
enum TableCellProperty : int {
    CellRightEdgeTwips = QTextFormat::UserProperty + 128, // int, \cellx
    CellBorders,        // QList<int>, per side (top, left, bottom, right): -1 none, else width twips
    CellShading,        // int (ColorRef); absent when the cell is not shaded
    CellRowGapTwips,    // int, \trgaph of the cell's row
    CellRowLeftTwips,   // int, \trleft of the cell's row
    CellMerges,         // int: merge across, merge down and vertical alignment (cellMergeBits)
    CellRowHeightTwips, // int, \trrh of the cell's row
    CellRowHeader,      // bool, \trhdr of the cell's row
    // QList<int>, for a merged cell: the cells it covers, row by row from its own: each row's count,
    // then per cell its right edge, four borders, shading (-1 none) and merge bits.
    CellCoveredCells,
};

// The cells a merged cell covers, row by row: first those merged into it across in its own row,
// then per further row the cells merged into it down (with those merged across after them).
using CoveredCells = std::vector<std::vector<rtf::TableCell>>;

// The format of a cell shown for `cell` of `row`, covering `covered`: what Qt draws and what the
// rows said.
QTextTableCellFormat toQtCellFormat(const rtf::TableRow& row, const rtf::TableCell& cell,
                                    const CoveredCells& covered = {});
QTextTableCellFormat toQtCellFormat(const rtf::TableRow& row, std::size_t cell);
// The format of a new table whose first row is `row`.
QTextTableFormat toQtTableFormat(const rtf::TableRow& row);

// The definition of a row of a table as RTF gives it: one cell per distinct cell of the row and per
// cell a merge covers there, from the formats above, or from the column widths where a cell has
// none (a cell Qt made).
rtf::TableRow rowOfTable(const QTextTable& table, int row);

} // namespace richedit
