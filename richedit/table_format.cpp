/*
 * Converts between RTF table rows and Qt table and cell formats, in both directions.
 * toQtTableFormat turns a row's cell edges into fixed column widths. toQtCellFormat sets Qt's
 * visible borders, padding, shading and alignment, and also keeps the exact RTF values as custom
 * properties. rowOfTable reads those properties back from one row of a QTextTable to rebuild an
 * rtf::TableRow, deriving edges from the column widths where nothing was stored. Cells that a
 * merge hides from Qt are packed as int lists on the merging cell's format, one group per row of
 * its span, and coveredInRow unpacks one row's group.
 */
#include "richedit/table_format.h"

#include "richedit/format_conversion.h"
#include "richedit/format_properties.h"

#include <QBrush>
#include <QColor>
#include <QList>
#include <QTextLength>
#include <QTextTable>

#include <algorithm>

namespace richedit {
namespace {

QColor colorOf(rtf::ColorRef c) {
    // The red channel is in the low byte, then green, then blue: 0x00FF8040 gives red 0x40, green
    // 0x80 and blue 0xFF.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

rtf::ColorRef refOf(const QColor& c) {
    return rtf::makeColor(c.red(), c.green(), c.blue());
}

// A border width in layout units: RTF's thinnest line (width 0) is a pixel.
qreal borderPixels(const rtf::CellBorder& b) {
    return std::max<qreal>(1.0, twipsToPixels(b.widthTwips));
}

// The merge and alignment of a cell as one int.
int cellMergeBits(const rtf::TableCell& c) {
    // Horizontal merge goes in bits 0–1, vertical merge in bits 2–3 and vertical alignment in bits
    // 4–5. For example, values 1, 2 and 1 pack to 1 | 8 | 16 = 25.
    return int(c.merge) | int(c.verticalMerge) << 2 | int(c.verticalAlign) << 4;
}

void setMergeBits(rtf::TableCell& c, int bits) {
    // A two-bit field can hold 3, which no value here accepts; it falls back to None or Top, so a
    // malformed property never yields an out-of-range enum.
    const auto merge = [](int v) { return v >= 0 && v <= 2 ? rtf::CellMerge(v) : rtf::CellMerge::None; };
    c.merge = merge(bits & 3);
    c.verticalMerge = merge(bits >> 2 & 3);
    const int align = bits >> 4 & 3;
    c.verticalAlign = align <= 2 ? rtf::CellVerticalAlign(align) : rtf::CellVerticalAlign::Top;
}

constexpr qsizetype kCellInts = 7; // per covered cell: edge, four borders, shading, merge bits

void appendCell(QList<int>& out, const rtf::TableCell& c) {
    out.append(c.rightEdgeTwips);
    for (const rtf::CellBorder& b : c.borders)
        out.append(b.present ? b.widthTwips : -1);
    out.append(c.shaded ? int(c.shading) : -1);
    out.append(cellMergeBits(c));
}

rtf::TableCell decodeCell(const QList<int>& in, qsizetype at) {
    rtf::TableCell c;
    c.rightEdgeTwips = in[at];
    // Reads the same seven ints in the order appendCell wrote them; the -1 markers become present
    // = false with a width of 0.
    for (std::size_t i = 0; i < 4; ++i) {
        const int width = in[at + 1 + qsizetype(i)];
        c.borders[i].present = width >= 0;
        c.borders[i].widthTwips = std::max(0, width);
    }
    const int shading = in[at + 5];
    c.shaded = shading >= 0;
    c.shading = c.shaded ? rtf::ColorRef(shading) : 0;
    setMergeBits(c, in[at + 6]);
    return c;
}

// The covered cells of the merged cell's format in row `k` of its span (0 = its own row).
std::vector<rtf::TableCell> coveredInRow(const QTextTableCellFormat& f, int k) {
    std::vector<rtf::TableCell> out;
    const QList<int> in = f.property(CellCoveredCells).value<QList<int>>();
    qsizetype at = 0;
    // The list holds, for each row of the span, a count followed by count × 7 ints. For example,
    // [0, 2, …14 ints] means row 0 has no covered cells and row 1 has two, starting at index 2.
    for (int row = 0; at < in.size(); ++row) {
        const qsizetype count = in[at++];
        // Stops on a negative count, a count above the cell limit or a group that runs past the
        // list's end, giving an empty result instead of reading out of bounds.
        if (count < 0 || count > qsizetype(rtf::kMaxTableCells) || at + count * kCellInts > in.size()) break;
        if (row == k) {
            for (qsizetype i = 0; i < count; ++i)
                out.push_back(decodeCell(in, at + i * kCellInts));
            break;
        }
        at += count * kCellInts;
    }
    return out;
}

} // namespace

QTextTableCellFormat toQtCellFormat(const rtf::TableRow& row, std::size_t cell) {
    // An out-of-range cell index gives a default, empty cell format.
    if (cell >= row.cells.size()) return QTextTableCellFormat();
    return toQtCellFormat(row, row.cells[cell]);
}

QTextTableCellFormat toQtCellFormat(const rtf::TableRow& row, const rtf::TableCell& c,
                                    const CoveredCells& covered) {
    QTextTableCellFormat f;
    QList<int> borders;
    using Side = rtf::CellSide;
    // The CellBorders list is built in this loop's order: Top, Left, Bottom, Right.
    for (Side side : {Side::Top, Side::Left, Side::Bottom, Side::Right}) {
        const rtf::CellBorder& b = c.border(side);
        borders.append(b.present ? b.widthTwips : -1);
        // A present border is drawn at least one pixel wide, even at width 0. An absent one gets
        // width 0 and style None.
        const qreal width = b.present ? borderPixels(b) : 0;
        const auto style =
            b.present ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None;
        switch (side) {
        case Side::Top:
            f.setTopBorder(width);
            f.setTopBorderStyle(style);
            f.setTopBorderBrush(Qt::black);
            break;
        case Side::Left:
            f.setLeftBorder(width);
            f.setLeftBorderStyle(style);
            f.setLeftBorderBrush(Qt::black);
            break;
        case Side::Bottom:
            f.setBottomBorder(width);
            f.setBottomBorderStyle(style);
            f.setBottomBorderBrush(Qt::black);
            break;
        case Side::Right:
            f.setRightBorder(width);
            f.setRightBorderStyle(style);
            f.setRightBorderBrush(Qt::black);
            break;
        }
    }
    const qreal padding = twipsToPixels(row.gapTwips);
    f.setLeftPadding(padding);
    f.setRightPadding(padding);
    // The raw twips are kept alongside the pixel values so that rowOfTable gets back the exact RTF
    // numbers instead of rounding pixels back into twips.
    f.setProperty(CellBorders, QVariant::fromValue(borders));
    f.setProperty(CellRightEdgeTwips, int(c.rightEdgeTwips));
    f.setProperty(CellRowGapTwips, int(row.gapTwips));
    f.setProperty(CellRowLeftTwips, int(row.leftTwips));
    if (c.shaded) {
        f.setBackground(colorOf(c.shading));
        f.setProperty(CellShading, int(c.shading));
    }
    if (c.verticalAlign == rtf::CellVerticalAlign::Center)
        f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    if (c.verticalAlign == rtf::CellVerticalAlign::Bottom)
        f.setVerticalAlignment(QTextCharFormat::AlignBottom);
    // Stored only when nonzero; a missing property reads back as 0 in rowOfTable.
    if (const int bits = cellMergeBits(c)) f.setProperty(CellMerges, bits);
    if (row.heightTwips) f.setProperty(CellRowHeightTwips, int(row.heightTwips));
    if (row.header) f.setProperty(CellRowHeader, true);
    // Written only if some row of the span has covered cells. Each group is prefixed with its
    // count, including empty ones, so the groups keep their row offsets.
    if (std::any_of(covered.begin(), covered.end(), [](const auto& cells) { return !cells.empty(); })) {
        QList<int> list;
        for (const std::vector<rtf::TableCell>& cells : covered) {
            list.append(int(cells.size()));
            for (const rtf::TableCell& k : cells)
                appendCell(list, k);
        }
        f.setProperty(CellCoveredCells, QVariant::fromValue(list));
    }
    return f;
}

QTextTableFormat toQtTableFormat(const rtf::TableRow& row) {
    QTextTableFormat f;
    // Qt's own table borders, spacing, padding and margins are zeroed, so that only the cell
    // borders and the gap padding from toQtCellFormat show.
    f.setBorderCollapse(true);
    f.setBorder(0);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    f.setCellSpacing(0);
    f.setCellPadding(0);
    f.setMargin(0);
    // \trleft is where the first cell's text starts less the gap: the row's own edge.
    f.setLeftMargin(std::max<qreal>(0, twipsToPixels(row.leftTwips + row.gapTwips)));
    f.setAlignment(Qt::AlignLeft);
    QList<QTextLength> widths;
    // Each width is the distance from the previous right edge, starting at leftTwips. With
    // leftTwips 0 and edges 1440 and 2880 there are two columns of 1440 twips each. A
    // non-increasing edge still gets 1 twip.
    std::int32_t edge = row.leftTwips;
    for (const rtf::TableCell& c : row.cells) {
        widths.append(
            QTextLength(QTextLength::FixedLength, twipsToPixels(std::max(1, c.rightEdgeTwips - edge))));
        edge = c.rightEdgeTwips;
    }
    f.setColumnWidthConstraints(widths);
    return f;
}

rtf::TableRow rowOfTable(const QTextTable& table, int row) {
    rtf::TableRow out;
    const int columns = table.columns();
    const QList<QTextLength> widths = table.format().columnWidthConstraints();
    // The row's own properties from a cell that starts in it (every row has one).
    for (int column = 0; column < columns;) {
        const QTextTableCell cell = table.cellAt(row, column);
        if (!cell.isValid()) break;
        if (cell.row() == row) {
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            out.gapTwips = f.property(CellRowGapTwips).toInt();
            out.leftTwips = f.property(CellRowLeftTwips).toInt();
            out.heightTwips = f.property(CellRowHeightTwips).toInt();
            out.header = f.property(CellRowHeader).toBool();
            break;
        }
        // The max(1, …) keeps the column moving forward even if Qt reports a span of 0.
        column += std::max(1, cell.columnSpan());
    }
    std::int32_t edge = out.leftTwips;
    // As wide as its columns say: a cell Qt made, or one a merge covers that left no definition.
    const auto widthOf = [&](int column, int span) {
        // Sums the fixed widths of the spanned columns back in twips, counting 1440 twips for any
        // column without a fixed constraint.
        std::int32_t width = 0;
        for (int i = column; i < column + span; ++i)
            width += i < widths.size() && widths[i].type() == QTextLength::FixedLength
                         ? pixelsToTwips(widths[i].rawValue())
                         : 1440;
        return width;
    };
    for (int column = 0; column < columns && out.cells.size() < rtf::kMaxTableCells;) {
        const QTextTableCell cell = table.cellAt(row, column);
        if (!cell.isValid()) break;
        const int span = std::max(1, cell.columnSpan());
        const QTextTableCellFormat f = cell.format().toTableCellFormat();
        // Here row - cell.row() is this row's offset within the merged cell's span, which picks
        // out its group of covered cells.
        if (cell.row() != row) {
            // Covered by a cell merged down from an earlier row.
            std::vector<rtf::TableCell> covered = coveredInRow(f, row - cell.row());
            // When no definition was stored, one vertically continued cell is made, reaching
            // across the spanned columns.
            if (covered.empty()) {
                covered.emplace_back();
                covered.back().rightEdgeTwips = edge + widthOf(column, span);
                covered.back().verticalMerge = rtf::CellMerge::Continue;
            }
            for (const rtf::TableCell& c : covered)
                out.cells.push_back(c);
            // Moving edge past the covered cells keeps later widths that are derived from widthOf
            // measured from the right place.
            edge = out.cells.back().rightEdgeTwips;
            column += span;
            continue;
        }
        rtf::TableCell c;
        // A stored right edge wins; otherwise the edge is derived from the previous edge plus the
        // column widths.
        c.rightEdgeTwips = f.hasProperty(CellRightEdgeTwips) ? f.property(CellRightEdgeTwips).toInt()
                                                             : edge + widthOf(column, span);
        const QList<int> borders = f.property(CellBorders).value<QList<int>>();
        for (qsizetype i = 0; i < borders.size() && i < 4; ++i) {
            if (borders[i] < 0) continue;
            c.borders[std::size_t(i)].present = true;
            c.borders[std::size_t(i)].widthTwips = borders[i];
        }
        // Shading needs both the stored property and a background brush that is still set.
        if (f.hasProperty(CellShading) && f.background().style() != Qt::NoBrush) {
            c.shaded = true;
            c.shading = refOf(f.background().color());
        }
        setMergeBits(c, f.property(CellMerges).toInt());
        // A Qt vertical span with no recorded vertical merge is marked First, so that the cells
        // covering it in the following rows continue from a head.
        if (cell.rowSpan() > 1 && c.verticalMerge == rtf::CellMerge::None)
            c.verticalMerge = rtf::CellMerge::First;
        out.cells.push_back(c);
        // The covered cells recorded for this cell's own row follow it directly, in the order they
        // were packed.
        for (const rtf::TableCell& k : coveredInRow(f, 0))
            out.cells.push_back(k);
        edge = out.cells.back().rightEdgeTwips;
        column += span;
    }
    const std::size_t shown = rtf::shownCellCount(out);
    return rtf::completedRow(std::move(out), shown);
}

} // namespace richedit
