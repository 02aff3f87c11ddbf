// The document sink's tables: a table's paragraphs are collected per shown cell while its rows are
// read (a row's definition comes with its end), then the table is laid out and made in one go and
// its cells filled.
#include "richedit/document_sink.h"

#include <QTextBlock>

namespace richedit {

void DocumentSink::rowBegin() {
    if (m_closed || m_inRow) return;
    // The paragraph before the table is written now: where the table begins, it ends.
    if (m_breakPending && !beginContent()) return;
    m_inRow = true;
    m_rowCells.clear();
    m_cellParagraphs.clear();
}

void DocumentSink::endCellParagraph(const rtf::ParaFormat& format) {
    if (m_closed) return;
    if (take(1) < 1) return; // the limit is reached: the paragraph's mark is not taken
    fixMark(m_current);
    m_current.format = format;
    m_cellParagraphs.push_back(std::move(m_current));
    m_current.clear();
    m_lastTextFormat = nullptr;
}

void DocumentSink::cellEnd(const rtf::ParaFormat& format) {
    if (!m_inRow) {
        paragraphEnd(format);
        return;
    }
    if (m_closed) return;
    if (take(1) < 1) return;
    fixMark(m_current);
    m_current.format = format;
    m_cellParagraphs.push_back(std::move(m_current));
    m_current.clear();
    m_lastTextFormat = nullptr;
    m_rowCells.push_back(std::move(m_cellParagraphs));
    m_cellParagraphs.clear();
}

void DocumentSink::rowEnd(const rtf::TableRow& row) {
    if (!m_inRow || m_closed) return;
    m_inRow = false;
    // Paragraphs after the last cell (a row whose paragraphs no \cell ended) are a cell of their own.
    if (!m_cellParagraphs.empty()) m_rowCells.push_back(std::move(m_cellParagraphs));
    m_cellParagraphs.clear();
    if (m_rowCells.empty()) return;
    Row r{rtf::completedRow(row, m_rowCells.size()), std::move(m_rowCells)};
    m_rowCells.clear();
    if (!rowJoinsTable(int(m_tableRows.size()), m_tableColumns, r.definition)) {
        writeTable();
        m_afterTable = true;
    }
    m_tableColumns = std::max(m_tableColumns, int(r.definition.cells.size()));
    m_tableRows.push_back(std::move(r));
}

void DocumentSink::writeTable() {
    if (m_tableRows.empty()) return;
    // Blank paragraphs held back to go in together belong before the table.
    flushRepeats();
    if (m_afterTable) {
        // Two tables in a row: Qt keeps a paragraph between them, the one after the first.
        m_afterTable = false;
        ++m_written;
    }
    std::vector<const rtf::TableRow*> definitions;
    definitions.reserve(m_tableRows.size());
    for (const Row& r : m_tableRows)
        definitions.push_back(&r.definition);
    const TableGrid grid = layoutTable(definitions);
    QTextTable* table = createTable(cursor(), definitions, grid);
    ++m_written;
    for (std::size_t r = 0; r < m_tableRows.size(); ++r) {
        const Row& row = m_tableRows[r];
        const std::vector<GridCell>& cells = grid.rows[r];
        std::size_t lastShown = cells.size();
        for (std::size_t c = 0; c < cells.size(); ++c)
            if (cells[c].content >= 0) lastShown = c;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const GridCell& g = cells[c];
            cursor() = table->cellAt(int(r), g.column).firstCursorPosition();
            // The last cell shown takes the text of any cells its row's definition has no room for.
            const std::size_t from = g.content < 0 ? row.cells.size() : std::size_t(g.content);
            const std::size_t to = c == lastShown ? row.cells.size() : std::min(from + 1, row.cells.size());
            if (from >= to) {
                formatCell(*table, int(r), g, row.definition, QTextCharFormat());
                continue;
            }
            bool first = true;
            for (std::size_t k = from; k < to; ++k) {
                for (const Paragraph& p : row.cells[k]) {
                    if (first) {
                        m_writer.formatCurrentBlock(p.format);
                        formatCell(*table, int(r), g, row.definition, p.mark);
                    } else {
                        m_writer.startBlock(p.format, p.mark);
                    }
                    first = false;
                    insertRuns(p);
                }
            }
        }
    }
    cursor().setPosition(table->lastPosition() + 1);
    m_tableRows.clear();
    m_tableColumns = 0;
}

// A row the input left open (an error, or the end of the input) keeps what it has.
void DocumentSink::finishRow() {
    if (!m_inRow) return;
    if (!m_current.runs.empty()) {
        fixMark(m_current);
        m_cellParagraphs.push_back(std::move(m_current));
        m_current.clear();
    }
    if (!m_cellParagraphs.empty()) {
        m_rowCells.push_back(std::move(m_cellParagraphs));
        m_cellParagraphs.clear();
    }
    rowEnd(rtf::TableRow{});
}

void DocumentSink::leaveTable() {
    if (m_inRow || m_tableRows.empty()) return;
    writeTable();
    m_afterTable = true;
}

// The paragraph after a table is the one Qt made with the table: it is filled, not started.
void DocumentSink::writeAfterTable(Paragraph& p, bool last) {
    m_afterTable = false;
    ++m_written;
    if (m_mode == Mode::Insert && last) {
        // The text after the insertion point followed the table here, and keeps its own format.
        insertRuns(p);
        return;
    }
    m_writer.formatCurrentBlock(p.format);
    cursor().setBlockCharFormat(p.mark);
    insertRuns(p);
    // Blank paragraphs after it repeat this one, not the last one before the table.
    if (m_mode == Mode::Load) rememberLastBlock(p);
}

} // namespace richedit
