// Tables in the document model: what a table row defines (its cells' right edges, borders, shading,
// merges and vertical alignment, the gap between cells, the row's left edge, height and whether it
// heads the table) and how a paragraph stands in a row.
//
// Plain C++ (no Qt). A row is a run of paragraphs: each cell holds one or more paragraphs, the last
// of which ends the cell (RTF \cell) or, for the row's last shown cell, the cell and the row
// (\cell\row). Every paragraph of a row shares the row's definition.
//
// A merged cell shows as one cell over the cells it covers: those merged into the cell before it
// (\clmrg after \clmgf) and those merged into the cell above (\clvmrg below \clvmgf). A covered
// cell has a definition but no paragraphs: the row's paragraphs are those of its shown cells, in
// order, so that they match the cells on screen one for one.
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

// A cell's part in a merge, across (\clmgf, \clmrg) or down (\clvmgf, \clvmrg).
enum class CellMerge : std::uint8_t {
    None,
    First,    // the cell the following ones merge into
    Continue, // merged into the cell before it (across) or above it (down)
};

enum class CellVerticalAlign : std::uint8_t { Top, Center, Bottom }; // \clvertalt, c, b

struct TableCell {
    std::int32_t rightEdgeTwips = 0;           // \cellx: the cell's right edge, from the row's origin
    std::array<CellBorder, 4> borders{};       // indexed by CellSide
    bool shaded = false;                       // \clcbpat given
    std::uint32_t shading = 0;                 // 0x00BBGGRR
    CellMerge merge = CellMerge::None;         // across
    CellMerge verticalMerge = CellMerge::None; // down
    CellVerticalAlign verticalAlign = CellVerticalAlign::Top;
    const CellBorder& border(CellSide side) const { return borders[std::size_t(side)]; }
    // Shown as part of another cell, with no paragraphs of its own.
    bool covered() const { return merge == CellMerge::Continue || verticalMerge == CellMerge::Continue; }
    bool operator==(const TableCell&) const = default;
};

struct TableRow {
    std::int32_t gapTwips = 0;  // \trgaph: half the space between cells
    std::int32_t leftTwips = 0; // \trleft: the row's left edge
    // \trrh: the row is at least this high, or exactly its magnitude when negative; 0 = as its text.
    std::int32_t heightTwips = 0;
    bool header = false; // \trhdr: the row heads the table (repeated on each page)
    std::vector<TableCell> cells;
    bool operator==(const TableRow&) const = default;
};

// What a paragraph's mark is.
enum class ParagraphEnd : std::uint8_t {
    Paragraph, // \par (also a paragraph inside a cell that is not the cell's last)
    Cell,      // \cell: the paragraph ends a cell, another cell of the row follows
    Row,       // \cell\row: the paragraph ends the row's last cell, and the row
};

// The definition of a row whose text ended `shownCells` cells: its cells up to the last shown one
// and the covered cells after it, then one inch per further cell when the definition is missing or
// short. Right edges that do not increase are moved so that every cell keeps at least a minimal
// width; a cell merged across that follows no merge's cell is a cell of its own.
TableRow completedRow(TableRow row, std::size_t shownCells);

// Whether a cell merged across continues a merge after the cell `previous`.
inline bool continuesMerge(const TableCell& previous) {
    return previous.merge != CellMerge::None;
}

// The number of the row's cells that are shown (not covered).
std::size_t shownCellCount(const TableRow& row);
// Whether any cell of the row takes part in a merge.
bool hasMerges(const TableRow& row);

// Appends the row's definition as RTF control words (\trowd \trgaph [\trleft] [\trrh] [\trhdr]
// then, per cell, its merges, vertical alignment, borders, shading and \cellx). colorIndex gives the colour
// table index of a shading colour. The output ends with a control word.
void appendRowDefinition(std::string& out, const TableRow& row,
                         const std::function<int(std::uint32_t)>& colorIndex);

} // namespace rtf
