// Tables: \trowd starts a row definition, \cellx closes each cell's definition (borders and shading
// given before it), \intbl marks paragraphs in a table, \cell ends a cell and \row a row. Nested
// tables (\itap above 1, \nestcell, \nestrow) are read into the cell of the outer table as text: a
// nested cell ends with a tab and a nested row with a paragraph mark, so nesting costs nothing.
//
// What the sink sees: rowBegin before a row's first content, cellEnd per shown cell, rowEnd with
// the definition in force at \row (word processors may repeat it just before \row), completed to
// one shown cell per cellEnd. A row never holds more than kMaxTableCells cells: the cells after them
// are text of the last cell, cells separated by tabs.
//
// Merges: an empty cell that the definition read so far marks as merged into the cell before it
// (\clmrg after \clmgf) or into the one above (\clvmrg) is covered: it ends no paragraph. A merged
// cell with text of its own is shown, so that no text is lost; the definition given at \row is
// then made to say what was read, and a row always shows at least one cell.
#include "richedit/rtf/rtf_reader_impl.h"

#include <algorithm>
#include <array>

namespace rtf {

using namespace reader;

namespace {

enum class TableKw : std::uint8_t {
    Trowd,
    Trgaph,
    Trleft,
    Cellx,
    ClBorder,    // \clbrdrt and the like: the next border words describe that side of the cell
    OtherBorder, // paragraph and row borders: not kept
    BorderStyle, // a line is drawn
    NoBorder,
    BorderWidth,
    CellShading,
    MergeFirst,
    MergeNext,
    VMergeFirst,
    VMergeNext,
    AlignTop,
    AlignCenter,
    AlignBottom,
    RowHeight,
    HeaderRow,
    Itap,
    NestCell,
    NestRow,
};

struct TableEntry {
    std::string_view name;
    TableKw kw;
    BorderTarget side = BorderTarget::None;
};

// Sorted by name for binary search.
constexpr TableEntry kTableWords[] = {
    {"box", TableKw::OtherBorder},
    {"brdrb", TableKw::OtherBorder},
    {"brdrbar", TableKw::OtherBorder},
    {"brdrbtw", TableKw::OtherBorder},
    {"brdrdash", TableKw::BorderStyle},
    {"brdrdashd", TableKw::BorderStyle},
    {"brdrdashdd", TableKw::BorderStyle},
    {"brdrdashsm", TableKw::BorderStyle},
    {"brdrdb", TableKw::BorderStyle},
    {"brdrdot", TableKw::BorderStyle},
    {"brdremboss", TableKw::BorderStyle},
    {"brdrengrave", TableKw::BorderStyle},
    {"brdrframe", TableKw::BorderStyle},
    {"brdrhair", TableKw::BorderStyle},
    {"brdrinset", TableKw::BorderStyle},
    {"brdrl", TableKw::OtherBorder},
    {"brdrnil", TableKw::NoBorder},
    {"brdrnone", TableKw::NoBorder},
    {"brdroutset", TableKw::BorderStyle},
    {"brdrr", TableKw::OtherBorder},
    {"brdrs", TableKw::BorderStyle},
    {"brdrsh", TableKw::BorderStyle},
    {"brdrt", TableKw::OtherBorder},
    {"brdrtbl", TableKw::NoBorder},
    {"brdrth", TableKw::BorderStyle},
    {"brdrtriple", TableKw::BorderStyle},
    {"brdrw", TableKw::BorderWidth},
    {"brdrwavy", TableKw::BorderStyle},
    {"cellx", TableKw::Cellx},
    {"clbrdrb", TableKw::ClBorder, BorderTarget::CellBottom},
    {"clbrdrl", TableKw::ClBorder, BorderTarget::CellLeft},
    {"clbrdrr", TableKw::ClBorder, BorderTarget::CellRight},
    {"clbrdrt", TableKw::ClBorder, BorderTarget::CellTop},
    {"clcbpat", TableKw::CellShading},
    {"clmgf", TableKw::MergeFirst},
    {"clmrg", TableKw::MergeNext},
    {"clvertalb", TableKw::AlignBottom},
    {"clvertalc", TableKw::AlignCenter},
    {"clvertalt", TableKw::AlignTop},
    {"clvmgf", TableKw::VMergeFirst},
    {"clvmrg", TableKw::VMergeNext},
    {"itap", TableKw::Itap},
    {"nestcell", TableKw::NestCell},
    {"nestrow", TableKw::NestRow},
    {"trbrdrb", TableKw::OtherBorder},
    {"trbrdrh", TableKw::OtherBorder},
    {"trbrdrl", TableKw::OtherBorder},
    {"trbrdrr", TableKw::OtherBorder},
    {"trbrdrt", TableKw::OtherBorder},
    {"trbrdrv", TableKw::OtherBorder},
    {"trgaph", TableKw::Trgaph},
    {"trhdr", TableKw::HeaderRow},
    {"trleft", TableKw::Trleft},
    {"trowd", TableKw::Trowd},
    {"trrh", TableKw::RowHeight},
};

constexpr bool tableWordsSorted() {
    for (std::size_t i = 1; i < std::size(kTableWords); ++i)
        if (!(kTableWords[i - 1].name < kTableWords[i].name)) return false;
    return true;
}
static_assert(tableWordsSorted(), "the table words must stay sorted");

const TableEntry* findTableWord(std::string_view name) {
    const auto* end = std::end(kTableWords);
    const auto* it = std::lower_bound(std::begin(kTableWords), end, name,
                                      [](const TableEntry& e, std::string_view n) { return e.name < n; });
    return it != end && it->name == name ? it : nullptr;
}

CellSide sideOf(BorderTarget t) {
    switch (t) {
    case BorderTarget::CellTop:
        return CellSide::Top;
    case BorderTarget::CellLeft:
        return CellSide::Left;
    case BorderTarget::CellBottom:
        return CellSide::Bottom;
    default:
        return CellSide::Right;
    }
}

} // namespace

void ReaderImpl::tableWord(const Word& w) {
    switch (w.keyword) {
    case Keyword::InTable:
        top().para.inTable = true;
        return;
    case Keyword::NestTableProps:
        // Its \trowd and \cellx describe the nested row; its \nestrow ends that row.
        top().nestedTableProps = true;
        top().dest = Dest::Ignore;
        return;
    case Keyword::Cell:
        if (!isTextDest(top().dest)) return;
        if (!m_table.inRow) {
            beginRow();
            m_table.looseRow = !top().para.inTable;
        }
        // The cell that would reach the limit stays open: it takes the rest of the row, its cells
        // separated by tabs (the one before \row goes again, so that a full row reads back the same).
        if (m_table.cellsRead.size() + 1 >= kMaxTableCells) {
            appendChar(U'\t');
            m_table.overflowTab = true;
        } else {
            endCell();
        }
        return;
    case Keyword::Row:
        if (!isTextDest(top().dest)) return;
        if (m_table.inRow) {
            if (m_table.overflowTab && !m_pendingText.empty() && m_pendingText.back() == '\t')
                m_pendingText.pop_back();
            if (cellHasContent() || m_table.cellsRead.empty()) endCell();
            endRow();
        } else if (m_paragraphHasContent || !m_pendingText.empty()) {
            paragraphEnd(); // a row without cells: its text stays a paragraph
        }
        return;
    default:
        break;
    }
    tableDefinitionWord(w);
}

void ReaderImpl::tableDefinitionWord(const Word& w) {
    const TableEntry* e = findTableWord(w.name);
    if (!e) return;
    if (top().nestedTableProps && e->kw != TableKw::NestRow) return;
    TableState& t = m_table;
    switch (e->kw) {
    case TableKw::Trowd:
        t.row = TableRow{};
        t.cell = TableCell{};
        t.border = BorderTarget::None;
        break;
    case TableKw::Trgaph:
        t.row.gapTwips = std::clamp(w.param, 0, kMaxTableTwips);
        break;
    case TableKw::Trleft:
        t.row.leftTwips = std::clamp(w.param, -kMaxTableTwips, kMaxTableTwips);
        break;
    case TableKw::Cellx:
        if (t.row.cells.size() < kMaxTableCells) {
            t.cell.rightEdgeTwips = std::clamp(w.param, -kMaxTableTwips, 2 * kMaxTableTwips);
            t.row.cells.push_back(t.cell);
        }
        t.cell = TableCell{};
        t.border = BorderTarget::None;
        break;
    case TableKw::ClBorder:
        t.border = e->side;
        break;
    case TableKw::OtherBorder:
        t.border = BorderTarget::None;
        break;
    case TableKw::BorderStyle:
        if (t.border != BorderTarget::None) t.cell.borders[std::size_t(sideOf(t.border))].present = true;
        break;
    case TableKw::NoBorder:
        if (t.border != BorderTarget::None) t.cell.borders[std::size_t(sideOf(t.border))] = CellBorder{};
        break;
    case TableKw::BorderWidth:
        if (t.border != BorderTarget::None)
            t.cell.borders[std::size_t(sideOf(t.border))].widthTwips =
                std::clamp(w.param, 0, kMaxBorderTwips);
        break;
    case TableKw::CellShading: {
        const std::int32_t i = w.param;
        const bool known = i > 0 && std::size_t(i) < m_colors.size() && !m_colors[std::size_t(i)].automatic;
        t.cell.shaded = known;
        t.cell.shading = known ? m_colors[std::size_t(i)].color : 0;
        break;
    }
    case TableKw::MergeFirst:
        t.cell.merge = CellMerge::First;
        break;
    case TableKw::MergeNext:
        t.cell.merge = CellMerge::Continue;
        break;
    case TableKw::VMergeFirst:
        t.cell.verticalMerge = CellMerge::First;
        break;
    case TableKw::VMergeNext:
        t.cell.verticalMerge = CellMerge::Continue;
        break;
    case TableKw::AlignTop:
        t.cell.verticalAlign = CellVerticalAlign::Top;
        break;
    case TableKw::AlignCenter:
        t.cell.verticalAlign = CellVerticalAlign::Center;
        break;
    case TableKw::AlignBottom:
        t.cell.verticalAlign = CellVerticalAlign::Bottom;
        break;
    case TableKw::RowHeight:
        t.row.heightTwips = std::clamp(w.param, -kMaxTableTwips, kMaxTableTwips);
        break;
    case TableKw::HeaderRow:
        t.row.header = true;
        break;
    case TableKw::Itap:
        top().para.inTable = w.param > 0;
        break;
    case TableKw::NestCell:
        appendChar(U'\t');
        break;
    case TableKw::NestRow:
        if (!isTextDest(top().dest) && !top().nestedTableProps) break;
        // The nested row's last cell ends with the row, not with a tab.
        if (!m_pendingText.empty() && m_pendingText.back() == '\t') m_pendingText.pop_back();
        paragraphEnd();
        break;
    }
}

bool ReaderImpl::cellHasContent() const {
    return m_paragraphHasContent || !m_pendingText.empty() || m_table.paragraphsInCell > 0;
}

void ReaderImpl::tableContent() {
    m_table.overflowTab = false;
    const bool inTable = top().para.inTable;
    if (inTable && !m_table.inRow)
        beginRow();
    else if (!inTable && m_table.inRow && !m_table.looseRow && !m_paragraphHasContent &&
             m_pendingText.empty() && (!m_table.cellsRead.empty() || m_table.paragraphsInCell > 0))
        endRow(); // the row's \row is missing: a paragraph outside the table ends it
}

void ReaderImpl::beginRow() {
    m_table.inRow = true;
    m_table.looseRow = false;
    m_table.cells = 0;
    m_table.paragraphsInCell = 0;
    m_table.cellsRead.clear();
    m_table.mergeOpen = false;
    m_sink.rowBegin();
}

void ReaderImpl::endCell() {
    using Read = TableState::CellRead;
    TableState& t = m_table;
    const std::size_t index = t.cellsRead.size();
    const TableCell* defined = index < t.row.cells.size() ? &t.row.cells[index] : nullptr;
    Read read = Read::Shown;
    if (defined && !cellHasContent()) {
        if (defined->merge == CellMerge::Continue && t.mergeOpen)
            read = Read::CoveredAcross;
        else if (defined->verticalMerge == CellMerge::Continue)
            read = Read::CoveredDown;
    }
    t.mergeOpen = defined && (defined->merge == CellMerge::First || read == Read::CoveredAcross);
    t.cellsRead.push_back(read);
    if (read != Read::Shown) return;
    dropHighSurrogate();
    flushText();
    ensureInfo();
    m_sink.cellEnd(paragraphFormat());
    ++t.cells;
    t.paragraphsInCell = 0;
}

// The definition in force at \row, made to say which cells were read as covered and by what.
TableRow ReaderImpl::rowAsRead() const {
    using Read = TableState::CellRead;
    const TableState& t = m_table;
    TableRow row = t.row;
    const std::size_t count = std::min(row.cells.size(), t.cellsRead.size());
    for (std::size_t i = 0; i < count; ++i) {
        TableCell& cell = row.cells[i];
        const bool follows = i > 0 && continuesMerge(row.cells[i - 1]);
        switch (t.cellsRead[i]) {
        case Read::Shown:
            if (cell.merge == CellMerge::Continue) cell.merge = CellMerge::None;
            if (cell.verticalMerge == CellMerge::Continue) cell.verticalMerge = CellMerge::None;
            break;
        case Read::CoveredAcross:
            cell.merge = CellMerge::Continue;
            if (!follows) row.cells[i - 1].merge = CellMerge::First; // i > 0: a merge was open
            break;
        case Read::CoveredDown:
            cell.verticalMerge = CellMerge::Continue;
            if (cell.merge == CellMerge::Continue && !follows) cell.merge = CellMerge::None;
            break;
        }
    }
    return row;
}

void ReaderImpl::endRow() {
    TableState& t = m_table;
    t.inRow = false;
    // A row of covered cells only shows its last one, empty: the row is not lost.
    if (t.cells == 0 && t.paragraphsInCell == 0 && !t.cellsRead.empty()) {
        t.cellsRead.back() = TableState::CellRead::Shown;
        dropHighSurrogate();
        flushText();
        ensureInfo();
        m_sink.cellEnd(paragraphFormat());
        ++t.cells;
    }
    // Paragraphs read since the last cell (in a row that never ends them with \cell) are a cell.
    if (t.paragraphsInCell > 0) {
        t.cellsRead.push_back(TableState::CellRead::Shown);
        ++t.cells;
    }
    m_sink.rowEnd(completedRow(rowAsRead(), t.cells));
    t.cells = 0;
    t.paragraphsInCell = 0;
    t.cellsRead.clear();
}

// A document that ends inside a row ends the row too.
void ReaderImpl::finishTable() {
    if (!m_table.inRow) return;
    if (cellHasContent() || m_table.cellsRead.empty()) endCell();
    endRow();
}

} // namespace rtf
