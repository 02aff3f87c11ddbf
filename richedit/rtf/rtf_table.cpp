#include "richedit/rtf/rtf_table.h"

#include <algorithm>

namespace rtf {

namespace {
constexpr std::int32_t kDefaultCellTwips = 1440;
constexpr std::int32_t kMinCellTwips = 15; // one pixel
} // namespace

TableRow completedRow(TableRow row, std::size_t cellCount) {
    cellCount = std::min(cellCount, kMaxTableCells);
    row.gapTwips = std::clamp(row.gapTwips, 0, kMaxTableTwips);
    row.leftTwips = std::clamp(row.leftTwips, -kMaxTableTwips, kMaxTableTwips);
    if (row.cells.size() > cellCount) row.cells.resize(cellCount);
    std::int32_t edge = row.leftTwips;
    for (std::size_t i = 0; i < cellCount; ++i) {
        if (i >= row.cells.size()) {
            row.cells.emplace_back();
            row.cells.back().rightEdgeTwips = edge + kDefaultCellTwips;
        }
        TableCell& cell = row.cells[i];
        cell.rightEdgeTwips = std::clamp(cell.rightEdgeTwips, edge + kMinCellTwips, 2 * kMaxTableTwips);
        for (CellBorder& b : cell.borders)
            b.widthTwips = b.present ? std::clamp(b.widthTwips, 0, kMaxBorderTwips) : 0;
        if (!cell.shaded) cell.shading = 0;
        cell.shading &= 0xFFFFFF;
        edge = cell.rightEdgeTwips;
    }
    return row;
}

void appendRowDefinition(std::string& out, const TableRow& row,
                         const std::function<int(std::uint32_t)>& colorIndex) {
    static constexpr const char* kSides[] = {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"};
    out += "\\trowd\\trgaph";
    out += std::to_string(row.gapTwips);
    if (row.leftTwips) {
        out += "\\trleft";
        out += std::to_string(row.leftTwips);
    }
    for (const TableCell& cell : row.cells) {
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
