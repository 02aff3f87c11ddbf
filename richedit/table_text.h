// How the engine's text runs through tables. QTextDocument gives each table cell a block of its own,
// ended by a frame character (U+FDD0 between cells, U+FDD1 after the last) where other blocks end
// with U+2029. Each of those counts one position, like a paragraph mark, so positions stay those of
// the QTextDocument; as text, a mark that ends a cell followed by another cell of its row (one that
// starts in the row: a cell merged down belongs to its first row) reads as a tab, and every other mark (the
// end of a row, of a paragraph, of a paragraph inside a cell) as a paragraph break. A table always has a
// paragraph before it and one after it (Qt's own rule), if only an empty one.
#pragma once

#include "richedit/rtf/rtf_table.h"

#include <QPointer>
#include <QString>
#include <QTextBlock>
#include <QTextTable>

#include <memory>
#include <unordered_map>

class QTextCursor;
class QTextDocument;

namespace richedit {

// Answers, block by block, what a block's mark ends and which table row the block stands in. Rows
// are built once per row and shared; blocks are best asked in document order.
class TableBreaks {
public:
    explicit TableBreaks(const QTextDocument& doc);

    // Whether the document has any table at all (when not, every answer is the plain one).
    bool any() const { return m_any; }
    // What the block's mark ends.
    rtf::ParagraphEnd endOf(const QTextBlock& block);
    bool endsCell(const QTextBlock& block) { return endOf(block) == rtf::ParagraphEnd::Cell; }
    // The definition of the row the block stands in, or null outside tables.
    std::shared_ptr<const rtf::TableRow> rowOf(const QTextBlock& block);

private:
    struct Place {
        QTextTable* table = nullptr;
        QTextTableCell cell;
    };
    Place placeOf(const QTextBlock& block);
    // The column of the last cell that starts in the table's row (cells merged down from above do
    // not end the row).
    int lastColumnOf(QTextTable* table, int row);

    const QTextDocument& m_doc;
    bool m_any = false;
    QPointer<QTextTable> m_rowTable;
    int m_row = -1;
    std::shared_ptr<const rtf::TableRow> m_rowDefinition;
    QPointer<QTextTable> m_endTable;
    int m_endRow = -1;
    int m_lastColumn = -1;
};

// The column of the last cell that starts in the table's row, or -1.
int lastColumnStartingIn(const QTextTable& table, int row);

// The engine's text of [from, to) (positions clamped and ordered by the caller): marks as "\r" or a
// tab as above, line breaks as "\v", objects as U+FFFC.
QString engineTextOfRange(const QTextDocument& doc, int from, int to);

// The document's raw text with every mark that ends a cell before another cell of its row made a
// tab and every other mark U+2029: the text find searches, position for position.
QString searchableText(const QTextDocument& doc);

// The characters a cursor's selection covers as [first, last). Qt widens a selection that crosses
// a table's edge to the whole table, and one between cells of a table to a block of whole cells: the
// range then runs from the first selected cell's start to the last one's end.
void selectionBounds(const QTextCursor& cursor, int& first, int& last);

// The number of marks that read as tabs (they take no CR/LF pair in CRLF counts).
int cellBreakCount(const QTextDocument& doc);

} // namespace richedit
