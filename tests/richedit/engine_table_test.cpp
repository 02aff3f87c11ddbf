// Tables in the engine: read into QTextTables, shown as a grid, written back as rows, and one
// position model for text, find, lines and selection across cells.
#include "richedit/table_format.h"
#include "tests/richedit/engine_fixture.h"

#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>

namespace enginetest {
namespace {

// before | a b / c d | after, with a gap, a bottom border and a shaded second column.
const char* const kTwoRows = R"({\rtf1\ansi{\colortbl;\red255\green0\blue0;}before\par)"
                             R"(\trowd\trgaph108\cellx1440\clbrdrb\brdrs\brdrw30\clcbpat1\cellx2880)"
                             R"(\pard\intbl a\cell\b b\b0\cell\row)"
                             R"(\pard\intbl c\cell d\cell\row)"
                             R"(\pard after\par})";

// Collects only the tables that hang directly off the root frame, in document order; a table
// nested inside a cell is a child of that table's frame and is not returned.
std::vector<QTextTable*> tablesOf(QTextDocument& doc) {
    std::vector<QTextTable*> out;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f)) out.push_back(t);
    return out;
}

TEST_F(EngineTest, TableReadsIntoAGridWithWidthsBordersAndShading) {
    loadRtf(kTwoRows);
    const auto tables = tablesOf(*w->document());
    ASSERT_EQ(tables.size(), 1u);
    QTextTable& t = *tables.front();
    EXPECT_EQ(t.rows(), 2);
    EXPECT_EQ(t.columns(), 2);
    // Each width is the distance from the previous \cellx edge: 1440 - 0 and 2880 - 1440, both
    // 1440 twips, which at 15 twips per pixel is 96 px.
    const QList<QTextLength> widths = t.format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_EQ(widths[0].type(), QTextLength::FixedLength);
    EXPECT_DOUBLE_EQ(widths[0].rawValue(), 1440 / 15.0);
    EXPECT_DOUBLE_EQ(widths[1].rawValue(), 1440 / 15.0);
    const QTextTableCellFormat shaded = t.cellAt(0, 1).format().toTableCellFormat();
    EXPECT_EQ(shaded.background().color(), QColor(255, 0, 0));
    EXPECT_EQ(shaded.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    // \brdrw30 is 30 twips, and 30 / 15 gives 2 px.
    EXPECT_DOUBLE_EQ(shaded.bottomBorder(), 2.0);
    EXPECT_EQ(shaded.topBorderStyle(), QTextFrameFormat::BorderStyle_None);
    EXPECT_EQ(t.cellAt(0, 0).format().toTableCellFormat().background().style(), Qt::NoBrush);
    // The cell keeps its text format.
    QTextCursor b = t.cellAt(0, 1).firstCursorPosition();
    // A cursor's char format is that of the character before it, so it steps past "b" to report
    // b's bold rather than the cell's start.
    b.movePosition(QTextCursor::Right);
    EXPECT_EQ(b.charFormat().fontWeight(), QFont::Bold);

    // rowOfTable turns the Qt table back into the row description the writer uses, so gap, edges,
    // borders and shading come back in twips as the input gave them.
    const rtf::TableRow row = rowOfTable(t, 0);
    EXPECT_EQ(row.gapTwips, 108);
    ASSERT_EQ(row.cells.size(), 2u);
    EXPECT_EQ(row.cells[0].rightEdgeTwips, 1440);
    EXPECT_EQ(row.cells[1].rightEdgeTwips, 2880);
    EXPECT_TRUE(row.cells[1].border(rtf::CellSide::Bottom).present);
    EXPECT_EQ(row.cells[1].border(rtf::CellSide::Bottom).widthTwips, 30);
    EXPECT_TRUE(row.cells[1].shaded);
    EXPECT_EQ(row.cells[1].shading, rtf::makeColor(255, 0, 0));
}

TEST_F(EngineTest, TableCellMarksCountOneAndReadAsTabsOrBreaks) {
    loadRtf(kTwoRows);
    // Positions: "before" 0-5, break 6, a 7, tab 8, b 9, row end 10, c 11, tab 12, d 13, row end
    // 14, "after" 15-19: 20 characters.
    const std::string text = "before\ra\tb\rc\td\rafter";
    EXPECT_EQ(w->getTextRange(0, -1), text);
    EXPECT_EQ(w->getTextLengthEx(GTL_NUMCHARS, 0), int(text.size()));
    // The paragraph break and the two row ends take two characters with CRLF; the cell tabs one.
    EXPECT_EQ(w->getTextLengthEx(GTL_NUMCHARS | GTL_USECRLF, 0), int(text.size()) + 3);
    // All characters are ASCII, so bytes equal characters.
    EXPECT_EQ(w->getTextLengthEx(GTL_NUMBYTES, 0), int(text.size()));
    // Reading one position at a time proves each cell mark takes exactly one position and none is
    // hidden.
    for (int i = 0; i < int(text.size()); ++i)
        EXPECT_EQ(w->getTextRange(i, i + 1), text.substr(std::size_t(i), 1)) << "position " << i;
    EXPECT_EQ(streamOutString(*w, SF_TEXT), "before\r\na\tb\r\nc\td\r\nafter");
}

TEST_F(EngineTest, FindAndLinesWorkAcrossCells) {
    loadRtf(kTwoRows);
    CharRange found;
    // "a\tb" starts at 7 and the found range ends past b, at 10.
    EXPECT_EQ(w->findTextEx(FR_DOWN, 0, -1, "a\tb", &found), 7);
    EXPECT_EQ(found, (CharRange{7, 10}));
    EXPECT_EQ(w->findTextEx(FR_DOWN, 0, -1, "b\rc", &found), 9);
    EXPECT_EQ(w->findTextEx(FR_DOWN, 0, -1, "d\rafter", &found), 13);
    // Without FR_DOWN the search runs upwards from 20 towards 0 and still reports the match's
    // start.
    EXPECT_EQ(w->findTextEx(0, 20, 0, "c", &found), 11); // upwards
    EXPECT_EQ(w->findTextEx(FR_DOWN | FR_WHOLEWORD, 0, -1, "b", &found), 9);
    // One line per cell: before, a, b, c, d, after.
    EXPECT_EQ(w->getLineCount(), 6);
    // Line starts follow the positions above: each cell starts its own line.
    const int starts[] = {0, 7, 9, 11, 13, 15};
    for (int line = 0; line < 6; ++line) {
        EXPECT_EQ(w->lineIndex(line), starts[line]) << "line " << line;
        EXPECT_EQ(w->exLineFromChar(starts[line]), line) << "line " << line;
    }
    // Position 9 is b's line; its length leaves out the row-end mark after it.
    EXPECT_EQ(w->lineLength(9), 1);
}

TEST_F(EngineTest, SelectionAcrossCellsReportsWhatItCovers) {
    loadRtf(kTwoRows);
    w->setSel(7, 8);
    EXPECT_EQ(w->exGetSel(), (CharRange{7, 8}));
    EXPECT_EQ(w->getSelText(), "a");
    struct Case {
        int from, to;
    };
    // Inside one cell, across cells of a row, down a column, from outside into the table.
    for (const Case c : {Case{7, 8}, Case{7, 10}, Case{8, 12}, Case{2, 9}, Case{12, 17}, Case{10, 8}}) {
        w->setSel(c.from, c.to);
        const CharRange sel = w->exGetSel();
        EXPECT_LE(sel.cpMin, std::min(c.from, c.to));
        EXPECT_GE(sel.cpMax, std::max(c.from, c.to));
        EXPECT_EQ(w->getSelText(), w->getTextRange(sel.cpMin, sel.cpMax)) << c.from << ".." << c.to;
    }
    // A selection that starts outside and ends inside the table grows to the table's end, 15, just
    // past the last row mark at 14.
    w->setSel(2, 9); // into the table: the whole table
    EXPECT_EQ(w->exGetSel(), (CharRange{2, 15}));
}

TEST_F(EngineTest, TableRoundTripsThroughRtf) {
    loadRtf(kTwoRows);
    const std::string rtf = streamOutString(*w, SF_RTF);
    // The colour index after \clcbpat is left unchecked; only the row definition's order of words
    // is fixed here.
    EXPECT_NE(rtf.find("\\trowd\\trgaph108\\cellx1440\\clbrdrb\\brdrs\\brdrw30\\clcbpat"), std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("\\intbl"), std::string::npos);
    EXPECT_NE(rtf.find("\\cell\\row"), std::string::npos);
    const std::string text = w->getTextRange(0, -1);
    loadRtf(rtf);
    EXPECT_EQ(w->getTextRange(0, -1), text);
    const auto tables = tablesOf(*w->document());
    ASSERT_EQ(tables.size(), 1u);
    // The input's second row had no \trowd of its own; written and read again, it carries the same
    // definition as the first.
    EXPECT_EQ(rowOfTable(*tables.front(), 0), rowOfTable(*tables.front(), 1));
    // Writing what was read from the written RTF must give identical bytes, so the writer reaches
    // a fixed point after one pass.
    EXPECT_EQ(streamOutString(*w, SF_RTF), rtf); // the same bytes again
}

TEST_F(EngineTest, RowsOfDifferentWidthsShareOneGrid) {
    // Edges 1000/2000/3000, then 3000 alone, then 500/1000: one table with three columns, the lone
    // cell spanning all three.
    loadRtf(R"({\rtf1 x\par\trowd\cellx1000\cellx2000\cellx3000\intbl a\cell b\cell c\cell\row)"
            R"(\trowd\cellx3000\intbl d\cell\row\trowd\cellx500\cellx1000\intbl e\cell f\cell\row\pard y})");
    const auto tables = tablesOf(*w->document());
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables.front()->columns(), 3);
    EXPECT_EQ(tables.front()->cellAt(1, 0).columnSpan(), 3);
    EXPECT_EQ(w->getTextRange(0, -1), "x\ra\tb\tc\rd\re\tf\ry");
    const std::string rtf = streamOutString(*w, SF_RTF);
    // Each row with its own cells; \intbl holds from the first row's \pard on.
    EXPECT_NE(rtf.find("\\trowd\\trgaph0\\cellx3000 d\\cell\\row"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\trowd\\trgaph0\\cellx500\\cellx1000 e\\cell"), std::string::npos) << rtf;
    loadRtf(rtf);
    EXPECT_EQ(w->getTextRange(0, -1), "x\ra\tb\tc\rd\re\tf\ry");
}

TEST_F(EngineTest, TableAtTheStartAndTheEnd) {
    // The input starts with the table and has no paragraph before it.
    loadRtf(R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row})");
    // Qt keeps a paragraph before the table and one after it.
    EXPECT_EQ(w->getTextRange(0, -1), "\ra\tb\r");
    const std::string rtf = streamOutString(*w, SF_RTF);
    // The paragraph before the table was not in the input and is not written.
    EXPECT_LT(rtf.find("\\trowd"), rtf.find("\\par")) << rtf;
    loadRtf(rtf);
    EXPECT_EQ(w->getTextRange(0, -1), "\ra\tb\r");
    // The added paragraph must not grow on each round trip.
    EXPECT_EQ(streamOutString(*w, SF_RTF), rtf);
}

TEST_F(EngineTest, TablePastedIntoAParagraphSplitsIt) {
    loadRtf(R"({\rtf1 xy})");
    w->setSel(1, 1);
    EditStream s = readerOf(R"({\rtf1\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row})");
    // Inserting a table mid-paragraph splits "xy" into "x" before the table and "y" after it.
    w->streamIn(SF_RTF | SFF_SELECTION, s);
    EXPECT_EQ(w->getTextRange(0, -1), "x\ra\tb\ry");
    EXPECT_EQ(tablesOf(*w->document()).size(), 1u);
}

TEST_F(EngineTest, TableRangePrintsToItsEnd) {
    loadRtf(kTwoRows);
    QImage page(600, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    FormatRange range;
    range.painter = &painter;
    range.target = &page;
    range.rc = QRect(0, 0, 1440 * 5, 1440 * 5);
    range.rcPage = range.rc;
    range.chrg = {0, -1};
    // With a 7200 by 7200 rectangle the whole document fits, so the returned position is the full
    // length, 20, past the table's last row.
    EXPECT_EQ(w->formatRange(&range, true), w->getTextLengthEx(GTL_NUMCHARS, 0));
    painter.end();
    w->formatRange(nullptr, false);
}

TEST_F(EngineTest, HostileTablesStayBounded) {
    // 10,000 cells against a single \cellx: far more cells than the row defines.
    std::string manyCells = R"({\rtf1\trowd\cellx100\intbl )";
    for (int i = 0; i < 10000; ++i)
        manyCells += "x\\cell ";
    manyCells += "\\row}";
    std::string manyRows = R"({\rtf1 )";
    // 3,000 rows alternating two cells and one, so the grid is rebuilt as widths change.
    for (int i = 0; i < 3000; ++i)
        manyRows += "\\trowd" + std::string(i % 2 ? "\\cellx100" : "\\cellx100\\cellx200") +
                    "\\intbl a\\cell b\\cell\\row";
    manyRows += "}";
    const std::string inputs[] = {
        manyCells,
        manyRows,
        R"({\rtf1\trowd\cellx2147483647\cellx-2147483647\trleft-2147483647\intbl a\cell b\cell\row})",
        R"({\rtf1\cell\cell\row\row\intbl\row})",
        R"({\rtf1\trowd\cellx100\intbl a\cell b)", // the row never ends
        R"({\rtf1\intbl a\cell\itap2 b\nestcell c\nestcell\nestrow\cell\row\pard z})",
        R"({\rtf1 x\intbl a\par b\par\pard c})", // paragraphs in a table that no \cell ends
    };
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        SCOPED_TRACE(i);
        const std::string& rtf = inputs[i];
        loadRtf(rtf);
        const std::string text = w->getTextRange(0, -1);
        // The text may never outgrow the input, so the reader creates no characters beyond what it
        // read.
        EXPECT_LE(text.size(), rtf.size());
        const std::string out = streamOutString(*w, SF_RTF);
        // Whatever shape the reader gave these inputs, writing and reading again must keep the
        // same text.
        loadRtf(out);
        // Compared as a flag: the texts are long.
        const std::string again = w->getTextRange(0, -1);
        EXPECT_TRUE(again == text) << text.size() << " " << again.size() << " " << text.substr(0, 40) << " / "
                                   << again.substr(0, 40);
    }
    loadRtf(manyCells);
    const auto tables = tablesOf(*w->document());
    ASSERT_EQ(tables.size(), 1u);
    // The 10,000-cell row is capped at rtf::kMaxTableCells columns.
    EXPECT_EQ(tables.front()->columns(), int(rtf::kMaxTableCells));
}

} // namespace
} // namespace enginetest
