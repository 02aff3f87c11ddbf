/*
 * Maps QTextDocument tables onto the engine's flat text. TableBreaks decides what each block's
 * last mark ends (a paragraph, a cell or a row) and builds a row's RTF definition when asked. It
 * caches the last row and the last row-end column, so queries made in document order stay cheap.
 * engineTextOfRange and searchableText walk blocks or raw characters and ask TableBreaks which
 * marks become tabs. selectionBounds widens a cell selection to whole cells, and cellBreakCount
 * counts the tab marks by walking each row's starting cells directly.
 */
#include "richedit/table_text.h"

#include "richedit/table_format.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

namespace richedit {
namespace {

// Only these two characters can end a block that closes a cell, so endOf and searchableText test
// for them before any table lookup.
constexpr char16_t kCellStart = 0xFDD0; // QTextBeginningOfFrame
constexpr char16_t kFrameEnd = 0xFDD1;  // QTextEndOfFrame

// Only direct children of the root frame are checked; m_any false lets every TableBreaks query
// return the plain answer without building a cursor.
bool hasTables(const QTextDocument& doc) {
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (qobject_cast<QTextTable*>(f)) return true;
    return false;
}

} // namespace

TableBreaks::TableBreaks(const QTextDocument& doc) : m_doc(doc), m_any(hasTables(doc)) {}

TableBreaks::Place TableBreaks::placeOf(const QTextBlock& block) {
    Place place;
    if (!m_any || !block.isValid()) return place;
    QTextCursor c(block);
    place.table = c.currentTable();
    if (place.table) place.cell = place.table->cellAt(block.position());
    if (!place.cell.isValid()) place.table = nullptr;
    return place;
}

rtf::ParagraphEnd TableBreaks::endOf(const QTextBlock& block) {
    if (!m_any || !block.isValid()) return rtf::ParagraphEnd::Paragraph;
    // The mark is the block's last position: a block of length 5 at position 10 has its mark at
    // 14.
    const int mark = block.position() + block.length() - 1;
    const char16_t ch = m_doc.characterAt(mark).unicode();
    // A cell's last block ends with a frame character; a plain mark never ends a cell.
    if (ch != kCellStart && ch != kFrameEnd) return rtf::ParagraphEnd::Paragraph;
    const Place place = placeOf(block);
    // A frame character outside any table cell, or not at its cell's last position, still reads as
    // a paragraph break.
    if (!place.table || place.cell.lastPosition() != mark) return rtf::ParagraphEnd::Paragraph;
    return place.cell.column() >= lastColumnOf(place.table, place.cell.row()) ? rtf::ParagraphEnd::Row
                                                                              : rtf::ParagraphEnd::Cell;
}

int TableBreaks::lastColumnOf(QTextTable* table, int row) {
    // Cached per table and row, because the cells of one row are asked in turn. If the table is
    // destroyed, the QPointer turns null and the row is scanned again.
    if (m_endTable != table || m_endRow != row) {
        m_endTable = table;
        m_endRow = row;
        m_lastColumn = lastColumnStartingIn(*table, row);
    }
    return m_lastColumn;
}

int lastColumnStartingIn(const QTextTable& table, int row) {
    // Walks right to left and skips a cell merged down from an earlier row by jumping left of its
    // first column. E.g. if column 2 of row 1 belongs to a cell starting at row 0, column 1, the
    // walk goes from 2 straight to 0.
    for (int column = table.columns() - 1; column >= 0;) {
        const QTextTableCell cell = table.cellAt(row, column);
        if (!cell.isValid()) return -1;
        if (cell.row() == row) return cell.column();
        column = cell.column() - 1;
    }
    return -1;
}

std::shared_ptr<const rtf::TableRow> TableBreaks::rowOf(const QTextBlock& block) {
    const Place place = placeOf(block);
    if (!place.table) return nullptr;
    const int row = place.cell.row();
    if (m_rowTable != place.table || m_row != row || !m_rowDefinition) {
        m_rowTable = place.table;
        m_row = row;
        m_rowDefinition = std::make_shared<const rtf::TableRow>(rowOfTable(*place.table, row));
    }
    return m_rowDefinition;
}

QString engineTextOfRange(const QTextDocument& doc, int from, int to) {
    QString out;
    if (from >= to) return out;
    TableBreaks breaks(doc);
    // Each block adds its text clipped to [from, to), then its mark if the mark's position lies in
    // the range.
    for (QTextBlock block = doc.findBlock(from); block.isValid(); block = block.next()) {
        const int start = block.position();
        if (start >= to) break;
        const int mark = start + block.length() - 1;
        const int a = std::max(from, start);
        const int b = std::min(to, mark);
        if (a < b) out += QStringView(block.text()).mid(a - start, b - a);
        if (mark >= from && mark < to) out += breaks.endsCell(block) ? QLatin1Char('\t') : QLatin1Char('\r');
    }
    out.replace(QChar::LineSeparator, QLatin1Char('\v'));
    return out;
}

QString searchableText(const QTextDocument& doc) {
    QString text = doc.toRawText();
    TableBreaks breaks(doc);
    if (!breaks.any()) return text;
    // Frame characters are rewritten in place one unit for one, so positions in the result still
    // equal document positions.
    char16_t* data = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (data[i] != kCellStart && data[i] != kFrameEnd) continue;
        // findBlock(i) returns the block this character ends, since a block's mark lies inside it.
        data[i] = breaks.endsCell(doc.findBlock(int(i))) ? u'\t' : char16_t(0x2029);
    }
    return text;
}

void selectionBounds(const QTextCursor& cursor, int& first, int& last) {
    first = cursor.selectionStart();
    last = cursor.selectionEnd();
    // Plain selections stay as Qt reports them; only a selection of a block of cells is widened.
    if (!cursor.hasComplexSelection()) return;
    QTextTable* table = cursor.currentTable();
    if (!table) return;
    int row = 0, rows = 0, column = 0, columns = 0;
    cursor.selectedTableCells(&row, &rows, &column, &columns);
    if (rows <= 0 || columns <= 0) return;
    first = table->cellAt(row, column).firstPosition();
    last = table->cellAt(row + rows - 1, column + columns - 1).lastPosition();
}

int cellBreakCount(const QTextDocument& doc) {
    int count = 0;
    for (QTextFrame* f : doc.rootFrame()->childFrames()) {
        const QTextTable* table = qobject_cast<QTextTable*>(f);
        if (!table) continue;
        for (int r = 0; r < table->rows(); ++r) {
            int starting = 0;
            for (int c = 0; c < table->columns();) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (!cell.isValid()) break;
                // Advances past the cell's span; max(1, ...) keeps the walk moving even for a zero
                // span.
                c = cell.column() + std::max(1, cell.columnSpan());
                // Cells merged down from above start in another row: only cells of this row count.
                if (cell.row() == r) ++starting;
            }
            // Every cell of the row but its last ends with a tab.
            count += std::max(0, starting - 1);
        }
    }
    return count;
}

} // namespace richedit
