// Tables in the document model: what a table row defines (its cells' right edges, borders and
// shading, the gap between cells and the row's left edge) and how a paragraph stands in a row.
//
// Plain C++ (no Qt). A row is a run of paragraphs: each cell holds one or more paragraphs, the last
// of which ends the cell (RTF \cell) or, for the row's last cell, the cell and the row (\cell\row).
// Every paragraph of a row shares the row's definition.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rtf {

// RTF allows at most 63 cells in a row; more are read as text of the last cell.
inline constexpr std::size_t kMaxTableCells = 63;
// Right edges (\cellx) and the row's left edge stay inside this many twips either way (about 8 m),
// so that widths summed over a row never overflow.
inline constexpr std::int32_t kMaxTableTwips = 31680 * 10;
// A border wider than this (\brdrw, twips) is drawn at this width: RTF's own ceiling.
inline constexpr std::int32_t kMaxBorderTwips = 75;

struct CellBorder {
    bool present = false;        // a line is drawn
    std::int32_t widthTwips = 0; // \brdrw; 0 = the thinnest line
    bool operator==(const CellBorder&) const = default;
};

enum class CellSide : std::uint8_t { Top, Left, Bottom, Right };

struct TableCell {
    std::int32_t rightEdgeTwips = 0;     // \cellx: the cell's right edge, from the row's origin
    std::array<CellBorder, 4> borders{}; // indexed by CellSide
    bool shaded = false;                 // \clcbpat given
    std::uint32_t shading = 0;           // 0x00BBGGRR
    const CellBorder& border(CellSide side) const { return borders[std::size_t(side)]; }
    bool operator==(const TableCell&) const = default;
};

struct TableRow {
    std::int32_t gapTwips = 0;  // \trgaph: half the space between cells
    std::int32_t leftTwips = 0; // \trleft: the row's left edge
    std::vector<TableCell> cells;
    bool operator==(const TableRow&) const = default;
};

// What a paragraph's mark is.
enum class ParagraphEnd : std::uint8_t {
    Paragraph, // \par (also a paragraph inside a cell that is not the cell's last)
    Cell,      // \cell: the paragraph ends a cell, another cell of the row follows
    Row,       // \cell\row: the paragraph ends the row's last cell, and the row
};

// The cell widths a row gives when its definition is missing or short: the edges it has, then one
// inch per further cell. Right edges that do not increase are moved so that every cell keeps at
// least a minimal width.
TableRow completedRow(TableRow row, std::size_t cellCount);

// Appends the row's definition as RTF control words (\trowd \trgaph [\trleft] then, per cell, its
// borders, its shading and \cellx). colorIndex gives the colour table index of a shading colour.
// The output ends with a control word.
void appendRowDefinition(std::string& out, const TableRow& row,
                         const std::function<int(std::uint32_t)>& colorIndex);

} // namespace rtf
