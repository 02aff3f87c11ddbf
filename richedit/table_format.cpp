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
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

rtf::ColorRef refOf(const QColor& c) {
    return rtf::makeColor(c.red(), c.green(), c.blue());
}

// A border width in layout units: RTF's thinnest line (width 0) is a pixel.
qreal borderPixels(const rtf::CellBorder& b) {
    return std::max<qreal>(1.0, twipsToPixels(b.widthTwips));
}

} // namespace

QTextTableCellFormat toQtCellFormat(const rtf::TableRow& row, std::size_t cell) {
    QTextTableCellFormat f;
    if (cell >= row.cells.size()) return f;
    const rtf::TableCell& c = row.cells[cell];
    QList<int> borders;
    using Side = rtf::CellSide;
    for (Side side : {Side::Top, Side::Left, Side::Bottom, Side::Right}) {
        const rtf::CellBorder& b = c.border(side);
        borders.append(b.present ? b.widthTwips : -1);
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
    f.setProperty(CellBorders, QVariant::fromValue(borders));
    f.setProperty(CellRightEdgeTwips, int(c.rightEdgeTwips));
    f.setProperty(CellRowGapTwips, int(row.gapTwips));
    f.setProperty(CellRowLeftTwips, int(row.leftTwips));
    if (c.shaded) {
        f.setBackground(colorOf(c.shading));
        f.setProperty(CellShading, int(c.shading));
    }
    return f;
}

QTextTableFormat toQtTableFormat(const rtf::TableRow& row) {
    QTextTableFormat f;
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
    bool haveRow = false;
    std::int32_t edge = 0;
    for (int column = 0; column < columns && out.cells.size() < rtf::kMaxTableCells;) {
        const QTextTableCell cell = table.cellAt(row, column);
        if (!cell.isValid()) break;
        const int span = std::max(1, cell.columnSpan());
        const QTextTableCellFormat f = cell.format().toTableCellFormat();
        if (!haveRow) {
            haveRow = true;
            out.gapTwips = f.property(CellRowGapTwips).toInt();
            out.leftTwips = f.property(CellRowLeftTwips).toInt();
            edge = out.leftTwips;
        }
        rtf::TableCell c;
        if (f.hasProperty(CellRightEdgeTwips)) {
            c.rightEdgeTwips = f.property(CellRightEdgeTwips).toInt();
        } else {
            // A cell Qt made: as wide as its columns say.
            std::int32_t width = 0;
            for (int i = column; i < column + span; ++i)
                width += i < widths.size() && widths[i].type() == QTextLength::FixedLength
                             ? pixelsToTwips(widths[i].rawValue())
                             : 1440;
            c.rightEdgeTwips = edge + width;
        }
        const QList<int> borders = f.property(CellBorders).value<QList<int>>();
        for (qsizetype i = 0; i < borders.size() && i < 4; ++i) {
            if (borders[i] < 0) continue;
            c.borders[std::size_t(i)].present = true;
            c.borders[std::size_t(i)].widthTwips = borders[i];
        }
        if (f.hasProperty(CellShading) && f.background().style() != Qt::NoBrush) {
            c.shaded = true;
            c.shading = refOf(f.background().color());
        }
        edge = c.rightEdgeTwips;
        out.cells.push_back(c);
        column += span;
    }
    const std::size_t count = out.cells.size();
    return rtf::completedRow(std::move(out), count);
}

} // namespace richedit
