/*
 * Normalizes a table row definition read from RTF, and writes a row back as RTF control words.
 * completedRow matches the cells to the number of shown cells the row's text ended. It also clamps
 * edges, height, gap, border widths and shading into range and drops across-merges that have no
 * merging cell. shownCellCount and hasMerges only inspect a row. appendRowDefinition writes each
 * cell's attributes in a fixed order and ends every cell with \cellx.
 */
#include "richedit/rtf/rtf_table.h"

#include <algorithm>

namespace rtf {

namespace {
constexpr std::int32_t kDefaultCellTwips = 1440;
constexpr std::int32_t kMinCellTwips = 15; // one pixel
} // namespace

TableRow completedRow(TableRow row, std::size_t shownCells) {
    row.gapTwips = std::clamp(row.gapTwips, 0, kMaxTableTwips);
    row.leftTwips = std::clamp(row.leftTwips, -kMaxTableTwips, kMaxTableTwips);
    row.heightTwips = std::clamp(row.heightTwips, -kMaxTableTwips, kMaxTableTwips);
    if (row.cells.size() > kMaxTableCells) row.cells.resize(kMaxTableCells);
    std::size_t shown = 0;
    std::size_t keep = 0; // cells up to the last shown one and the covered ones after it
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        TableCell& cell = row.cells[i];
        // A Continue across with no merging cell before it, such as the first cell or a cell after
        // one with merge None, is reset to None, so the check below counts it as shown.
        if (cell.merge == CellMerge::Continue && (i == 0 || !continuesMerge(row.cells[i - 1])))
            cell.merge = CellMerge::None;
        if (!cell.covered()) {
            // Stops at the first shown cell past shownCells; covered cells before it stay.
            // Example: merges First, Continue, None with shownCells 1 keep two cells and drop the
            // third.
            if (shown == shownCells) break;
            ++shown;
        }
        keep = i + 1;
    }
    row.cells.resize(keep);
    // Pads with default cells when the text ended more cells than the definition shows, but never
    // past kMaxTableCells.
    for (; shown < shownCells && row.cells.size() < kMaxTableCells; ++shown)
        row.cells.emplace_back();
    std::int32_t edge = row.leftTwips;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        TableCell& cell = row.cells[i];
        // Padded cells get one inch past the previous edge. The clamp then puts every edge at
        // least kMinCellTwips right of the one before, so edges 1000 and 900 from a left edge of 0
        // become 1000 and 1015.
        if (i >= keep) cell.rightEdgeTwips = edge + kDefaultCellTwips;
        cell.rightEdgeTwips = std::clamp(cell.rightEdgeTwips, edge + kMinCellTwips, 2 * kMaxTableTwips);
        for (CellBorder& b : cell.borders)
            b.widthTwips = b.present ? std::clamp(b.widthTwips, 0, kMaxBorderTwips) : 0;
        if (!cell.shaded) cell.shading = 0;
        // Unshaded cells end with shading 0, and the top byte is cleared so only the 0x00BBGGRR
        // colour remains.
        cell.shading &= 0xFFFFFF;
        edge = cell.rightEdgeTwips;
    }
    return row;
}

std::size_t shownCellCount(const TableRow& row) {
    return std::size_t(
        std::count_if(row.cells.begin(), row.cells.end(), [](const TableCell& c) { return !c.covered(); }));
}

bool hasMerges(const TableRow& row) {
    return std::any_of(row.cells.begin(), row.cells.end(), [](const TableCell& c) {
        return c.merge != CellMerge::None || c.verticalMerge != CellMerge::None;
    });
}

void appendRowDefinition(std::string& out, const TableRow& row,
                         const std::function<int(std::uint32_t)>& colorIndex) {
    // Indexed by the position in borders, which follows CellSide order: top, left, bottom, right.
    static constexpr const char* kSides[] = {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"};
    out += "\\trowd\\trgaph";
    out += std::to_string(row.gapTwips);
    if (row.leftTwips) {
        out += "\\trleft";
        out += std::to_string(row.leftTwips);
    }
    if (row.heightTwips) {
        out += "\\trrh";
        out += std::to_string(row.heightTwips);
    }
    if (row.header) out += "\\trhdr";
    // These are indexed by the enum's value, so None and Top write nothing.
    static constexpr const char* kAcross[] = {"", "\\clmgf", "\\clmrg"};
    static constexpr const char* kDown[] = {"", "\\clvmgf", "\\clvmrg"};
    static constexpr const char* kAlign[] = {"", "\\clvertalc", "\\clvertalb"};
    for (const TableCell& cell : row.cells) {
        out += kAcross[std::size_t(cell.merge)];
        out += kDown[std::size_t(cell.verticalMerge)];
        out += kAlign[std::size_t(cell.verticalAlign)];
        for (std::size_t side = 0; side < cell.borders.size(); ++side) {
            const CellBorder& b = cell.borders[side];
            if (!b.present) continue;
            out += kSides[side];
            out += "\\brdrs";
            if (b.widthTwips) {
                out += "\\brdrw";
                out += std::to_string(b.widthTwips);
            }
        }
        if (cell.shaded) {
            out += "\\clcbpat";
            out += std::to_string(colorIndex(cell.shading));
        }
        out += "\\cellx";
        out += std::to_string(cell.rightEdgeTwips);
    }
}

} // namespace rtf
