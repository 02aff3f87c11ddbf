// Merged table cells in the engine: read into QTextTable cells spanning rows and columns, shown
// with the row's header mark and the cells' vertical alignment, read as text with one tab per
// shown cell, and written back as the merges they were read from.
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_writer.h"
#include "richedit/table_format.h"
#include "richedit/table_sink.h"
#include "tests/richedit/engine_fixture.h"
#include "tests/support/test_support.h"

#include <QTextFrame>
#include <QTextTable>

#include <filesystem>

namespace enginetest {
namespace {

// Collects only tables that are direct child frames of the root frame, in the order the root frame
// lists them, so a table nested inside a cell is not returned; the tests below expect exactly one.
std::vector<QTextTable*> tablesOf(QTextDocument& doc) {
    std::vector<QTextTable*> out;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f)) out.push_back(t);
    return out;
}

// The cells that start in each row, as "column:rows x columns", rows separated by " / ".
std::string grid(const QTextTable& t) {
    std::string out;
    for (int r = 0; r < t.rows(); ++r) {
        if (r) out += " / ";
        bool first = true;
        // The column advances by the span of the cell just read rather than by one, so a cell
        // spanning columns is read once per row.
        for (int c = 0; c < t.columns();) {
            const QTextTableCell cell = t.cellAt(r, c);
            // An invalid cell ends the row, so a short or broken grid cannot keep the loop going.
            if (!cell.isValid()) break;
            // Only cells that start in this row are written; a cell covered from a row above is
            // skipped. For the "down" case, row 1 at column 0 gives the cell whose row() is 0, so
            // row 1 reads just "1:1x1".
            if (cell.row() == r) {
                if (!first) out += ' ';
                first = false;
                out += std::to_string(c) + ":" + std::to_string(cell.rowSpan()) + "x" +
                       std::to_string(cell.columnSpan());
            }
            // std::max keeps the step at least one, so a zero column span cannot stall the loop on
            // the same column.
            c = cell.column() + std::max(1, cell.columnSpan());
        }
    }
    return out;
}

// Cells that take part in a merge, as the RTF reader reads them.
std::size_t mergedCells(const std::string& rtf) {
    // Counts through the RTF reader, not the engine, so an input document and the engine's output
    // can be compared on equal terms.
    std::size_t n = 0;
    const rtf::Document doc = rtf::readRtf(rtf);
    for (const rtf::Paragraph& p : doc.paragraphs)
        if (p.end == rtf::ParagraphEnd::Row)
            for (const rtf::TableCell& c : p.row->cells)
                n += c.merge != rtf::CellMerge::None || c.verticalMerge != rtf::CellMerge::None;
    return n;
}

struct MergeCase {
    const char* name;
    const char* rows; // between "x\par" and "\pard y\par"
    // The expected result of grid() on the loaded table.
    const char* grid;
    // The expected getTextRange result: "\r" ends each paragraph and row, and "\t" separates the
    // shown cells of a row, with no tab for a covered cell.
    const char* text;
    bool writtenAsRead; // the merges could all be made, so the rows go out as they came in
};

// In "across", \clmgf then \clmrg join a and the empty second cell into one cell at column 0
// spanning two columns, so the row reads "a\tc" with a single tab. In the last two cases the merge
// cannot be made: a continuation under half of a two-column cell, or with no first cell above, is
// shown as a cell of its own.
const MergeCase kMergeCases[] = {
    {"across", R"(\trowd\clmgf\cellx1000\clmrg\cellx2000\cellx3000\intbl a\cell\cell c\cell\row)",
     "0:1x2 2:1x1", "x\ra\tc\ry", true},
    {"down",
     R"(\trowd\clvmgf\cellx1000\cellx2000\intbl a\cell b\cell\row)"
     R"(\trowd\clvmrg\cellx1000\cellx2000\intbl\cell d\cell\row)",
     "0:2x1 1:1x1 / 1:1x1", "x\ra\tb\rd\ry", true},
    {"down in the last column",
     R"(\trowd\cellx1000\clvmgf\cellx2000\intbl a\cell b\cell\row)"
     R"(\trowd\cellx1000\clvmrg\cellx2000\intbl c\cell\cell\row)",
     "0:1x1 1:2x1 / 0:1x1", "x\ra\tb\rc\ry", true},
    {"a block of two by two",
     R"(\trowd\clmgf\clvmgf\cellx1000\clmrg\clvmgf\cellx2000\cellx3000\intbl a\cell\cell b\cell\row)"
     R"(\trowd\clmgf\clvmrg\cellx1000\clmrg\clvmrg\cellx2000\cellx3000\intbl\cell\cell c\cell\row)"
     R"(\trowd\cellx1000\cellx2000\cellx3000\intbl d\cell e\cell f\cell\row)",
     "0:2x2 2:1x1 / 2:1x1 / 0:1x1 1:1x1 2:1x1", "x\ra\tb\rc\rd\te\tf\ry", true},
    {"down over three rows, beside a short row",
     R"(\trowd\clvmgf\cellx1000\cellx2000\cellx3000\intbl a\cell b\cell c\cell\row)"
     R"(\trowd\clvmrg\cellx1000\cellx3000\intbl\cell d\cell\row)"
     R"(\trowd\clvmrg\cellx1000\cellx2000\cellx3000\intbl\cell e\cell f\cell\row)",
     "0:3x1 1:1x1 2:1x1 / 1:1x2 / 1:1x1 2:1x1", "x\ra\tb\tc\rd\re\tf\ry", true},
    {"merged down under a wider cell",
     R"(\trowd\clvmgf\clmgf\cellx1000\clmrg\cellx2000\intbl a\cell\cell\row)"
     R"(\trowd\clvmrg\cellx1000\cellx2000\intbl\cell b\cell\row)",
     "0:1x2 / 0:1x1 1:1x1", "x\ra\r\tb\ry", false},
    {"merged down with nothing above", R"(\trowd\clvmrg\cellx1000\cellx2000\intbl\cell b\cell\row)",
     "0:1x1 1:1x1", "x\r\tb\ry", false},
};

// The rows sit between an "x" paragraph and a "y" paragraph, and \pard ends the table, so the text
// reads "x\r…\ry".
std::string documentOf(const MergeCase& c) {
    return std::string(R"({\rtf1\ansi x\par)") + c.rows + R"(\pard y\par})";
}

TEST_F(EngineTest, MergedCellsSpanTheGridAndReadAsOneCell) {
    for (const MergeCase& c : kMergeCases) {
        SCOPED_TRACE(c.name);
        loadRtf(documentOf(c));
        const auto tables = tablesOf(*w->document());
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(grid(*tables.front()), c.grid);
        const std::string text = c.text;
        EXPECT_EQ(w->getTextRange(0, -1), text);
        // A row's end takes two characters with CRLF, a tab between its shown cells one.
        const int breaks = int(std::count(text.begin(), text.end(), '\r'));
        // For "across", "x\ra\tc\ry" has 7 characters and two "\r", so the CRLF length is 9.
        EXPECT_EQ(w->getTextLengthEx(GTL_NUMCHARS | GTL_USECRLF, 0), int(text.size()) + breaks);
        // The plain-text stream is expected to be as long as the CRLF count, so each "\r" goes out
        // as two characters there too.
        EXPECT_EQ(streamOutString(*w, SF_TEXT).size(), text.size() + std::size_t(breaks));
    }
}

TEST_F(EngineTest, MergedCellsAreWrittenBackAsTheMergesRead) {
    for (const MergeCase& c : kMergeCases) {
        SCOPED_TRACE(c.name);
        const std::string in = documentOf(c);
        loadRtf(in);
        const std::string out = streamOutString(*w, SF_RTF);
        // The row definitions are compared only where every merge was made; a merge the engine
        // could not make cannot go out as it came in.
        if (c.writtenAsRead) {
            EXPECT_EQ(mergedCells(out), mergedCells(in)) << out;
            // The same row definitions, word for word, as the reader's own round trip gives.
            const std::string model = rtf::writeRtf(rtf::readRtf(in));
            // Each row definition in the reader's own output has to turn up, word for word, in the
            // engine's output.
            for (std::size_t at = model.find("\\trowd"); at != std::string::npos;
                 at = model.find("\\trowd", at + 1)) {
                // A definition runs from its \trowd to the next \pard; when none follows, substr
                // takes the rest of the string.
                const std::string definition = model.substr(at, model.find("\\pard", at) - at);
                // Only the control words before the first space are compared, so cell text and
                // whatever the writer puts after it are left out.
                const std::string words = definition.substr(0, definition.find(' '));
                EXPECT_NE(out.find(words), std::string::npos) << words << "\n" << out;
            }
        }
        // Every case, including those not written as read, has to load back into the same grid and
        // text. Writing it again has to give the same bytes, so the output is a fixed point of the
        // engine.
        loadRtf(out);
        EXPECT_EQ(grid(*tablesOf(*w->document()).front()), c.grid);
        EXPECT_EQ(w->getTextRange(0, -1), c.text);
        EXPECT_EQ(streamOutString(*w, SF_RTF), out);
    }
}

TEST_F(EngineTest, HeaderRowsHeightsAndVerticalAlignmentAreShownAndWritten) {
    const std::string rows =
        R"(\trowd\trrh-400\trhdr\clvertalc\cellx1000\clvertalb\cellx2000\intbl a\cell b\cell\row)"
        R"(\trowd\trhdr\cellx1000\cellx2000\intbl c\cell d\cell\row)"
        R"(\trowd\trrh300\cellx1000\cellx2000\intbl e\cell f\cell\row)";
    loadRtf(std::string(R"({\rtf1\ansi x\par)") + rows + R"(\pard y\par})");
    const auto tables = tablesOf(*w->document());
    ASSERT_EQ(tables.size(), 1u);
    const QTextTable& t = *tables.front();
    // The two leading rows carry \trhdr, so the table format reports two header rows.
    EXPECT_EQ(t.format().headerRowCount(), 2);
    // \clvertalc shows as AlignMiddle and \clvertalb as AlignBottom; a cell with neither reads
    // AlignNormal.
    EXPECT_EQ(t.cellAt(0, 0).format().verticalAlignment(), QTextCharFormat::AlignMiddle);
    EXPECT_EQ(t.cellAt(0, 1).format().verticalAlignment(), QTextCharFormat::AlignBottom);
    EXPECT_EQ(t.cellAt(1, 0).format().verticalAlignment(), QTextCharFormat::AlignNormal);
    // The height is kept as written, including the minus sign of \trrh-400.
    EXPECT_EQ(rowOfTable(t, 0).heightTwips, -400);
    EXPECT_EQ(rowOfTable(t, 2).heightTwips, 300);
    const std::string out = streamOutString(*w, SF_RTF);
    // The writer puts \trgaph0 after each \trowd although the input had none, and keeps the
    // height, header mark and cell alignments in the order they were read.
    for (const char* words :
         {"\\trowd\\trgaph0\\trrh-400\\trhdr\\clvertalc\\cellx1000\\clvertalb\\cellx2000",
          "\\trowd\\trgaph0\\trhdr\\cellx1000\\cellx2000", "\\trowd\\trgaph0\\trrh300\\cellx1000\\cellx2000"})
        EXPECT_NE(out.find(words), std::string::npos) << words << "\n" << out;
    loadRtf(out);
    EXPECT_EQ(streamOutString(*w, SF_RTF), out);
}

// The grid alone: merges that do not make a rectangle of whole cells are not made.
TEST(TableGrid, MergesAreMadeOnlyWhereTheyFit) {
    using rtf::CellMerge;
    // Builds one row of cells 1000 twips wide each, with right edges 1000, 2000, …, from a pair of
    // horizontal and vertical merge flags per cell, then completes it to its count of shown cells.
    const auto row = [](std::initializer_list<std::pair<CellMerge, CellMerge>> cells) {
        rtf::TableRow r;
        std::int32_t edge = 0;
        for (const auto& [across, down] : cells) {
            rtf::TableCell c;
            c.rightEdgeTwips = edge += 1000;
            c.merge = across;
            c.verticalMerge = down;
            r.cells.push_back(c);
        }
        return rtf::completedRow(r, rtf::shownCellCount(r));
    };
    // Short names keep the case tables readable: no merge, first cell of a merge, continuation.
    constexpr auto N = CellMerge::None;
    constexpr auto F = CellMerge::First;
    constexpr auto C = CellMerge::Continue;
    struct Case {
        const char* name;
        std::vector<rtf::TableRow> rows;
        const char* cells; // per row: column:rows x columns (content), rows separated by " / "
    };
    // In "down past a cell shown for a failed merge", row 1's continuation at column 0 sits under
    // a cell that is not a merge start and is shown on its own with content -1. Row 2's
    // continuation then does not join row 0's first cell across it, and gets -1 as well. In these
    // expected strings every cell shown for a continuation that joined nothing has content -1.
    const Case cases[] = {
        {"down into a row of another width",
         {row({{N, F}, {N, N}}), row({{N, C}})},
         "0:1x1(0) 1:1x1(1) / 0:1x2(-1)"},
        {"down from a spanning cell", {row({{F, F}, {C, N}}), row({{F, C}, {C, C}})}, "0:2x2(0) / "},
        {"down under half of a spanning cell",
         {row({{F, F}, {C, N}}), row({{N, C}, {N, N}})},
         "0:1x2(0) / 0:1x1(-1) 1:1x1(0)"},
        {"down after a row that did not go on",
         {row({{N, F}}), row({{N, N}}), row({{N, C}})},
         "0:1x1(0) / 0:1x1(0) / 0:1x1(-1)"},
        {"down past a cell shown for a failed merge",
         {row({{N, F}, {N, N}}), row({{F, C}, {C, C}}), row({{N, C}, {N, N}})},
         "0:1x1(0) 1:1x1(1) / 0:1x2(-1) / 0:1x1(-1) 1:1x1(0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const rtf::TableRow*> rows;
        for (const rtf::TableRow& r : c.rows)
            rows.push_back(&r);
        const TableGrid g = layoutTable(rows);
        std::string out;
        // Written in the same "column:rows x columns" form as grid(), with the content number in
        // brackets; a row where no cell starts leaves nothing after its " / ".
        for (std::size_t r = 0; r < g.rows.size(); ++r) {
            if (r) out += " / ";
            for (std::size_t i = 0; i < g.rows[r].size(); ++i) {
                const GridCell& cell = g.rows[r][i];
                if (i) out += ' ';
                out += std::to_string(cell.column) + ":" + std::to_string(cell.rowSpan) + "x" +
                       std::to_string(cell.columnSpan) + "(" + std::to_string(cell.content) + ")";
            }
        }
        EXPECT_EQ(out, c.cells);
    }
}

// Merges that overlap, point outside the grid or run off the row: read without harm, and a round
// trip through the engine keeps the text and every merge that was made.
TEST_F(EngineTest, BadMergesStayHarmless) {
    // A two-column vertical merge that goes on for 3000 continuation rows.
    std::string manyDown = R"({\rtf1\trowd\clvmgf\cellx1000\clvmgf\cellx2000\intbl a\cell b\cell\row)";
    for (int i = 0; i < 3000; ++i)
        manyDown += R"(\trowd\clvmrg\cellx1000\clvmrg\cellx2000\intbl\cell\cell\row)";
    manyDown += "}";
    // 3000 rows, each with a horizontal merge, all in one document.
    std::string manyAcross = R"({\rtf1 )";
    for (int i = 0; i < 3000; ++i)
        manyAcross += R"(\trowd\clmgf\cellx1000\clmrg\cellx2000\cellx3000\intbl a\cell\cell b\cell\row)";
    manyAcross += "}";
    // In order: a row that opens with continuation flags; a merge start in the last column; more
    // \cell than \cellx; more \cellx than \cell; a vertical continuation that also starts a
    // horizontal merge; a continuation cell holding text; a document cut off inside a row; and the
    // two long inputs.
    const std::string inputs[] = {
        R"({\rtf1\trowd\clmrg\cellx1000\clvmrg\cellx2000\intbl\cell\cell\row})",
        R"({\rtf1\trowd\cellx1000\clmgf\clvmgf\cellx2000\intbl a\cell b\cell\row})",
        R"({\rtf1\trowd\clmgf\cellx1000\clmrg\cellx2000\intbl a\cell\cell c\cell d\cell\row})",
        R"({\rtf1\trowd\clmgf\cellx1000\clmrg\cellx2000\clmrg\cellx3000\cellx4000\intbl a\cell\row})",
        R"({\rtf1\trowd\clvmgf\cellx1000\cellx2000\intbl a\cell b\cell\row)"
        R"(\trowd\clvmrg\clmgf\cellx1000\clmrg\cellx2000\intbl\cell\cell\row})",
        R"({\rtf1\trowd\clvmgf\cellx1000\intbl a\cell\row\trowd\clvmrg\cellx1000\intbl b\cell\row})",
        R"({\rtf1\trowd\clmgf\cellx1000\clmrg\cellx2000\intbl a\cell)",
        manyDown,
        manyAcross,
    };
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        SCOPED_TRACE(i);
        loadRtf(inputs[i]);
        const std::string text = w->getTextRange(0, -1);
        // The text can never be longer than the RTF it came from, which bounds what a bad merge
        // can make the reader produce.
        EXPECT_LE(text.size(), inputs[i].size());
        const std::string out = streamOutString(*w, SF_RTF);
        loadRtf(out);
        const std::string again = w->getTextRange(0, -1);
        // Only the first 40 characters are printed, since the long inputs make texts of thousands
        // of characters.
        EXPECT_TRUE(again == text) << text.substr(0, 40) << " / " << again.substr(0, 40);
        // The merges read from the first output have to survive a second pass through the engine
        // unchanged.
        EXPECT_EQ(mergedCells(streamOutString(*w, SF_RTF)), mergedCells(out));
    }
    // The "b" typed into a continuation cell is kept as text of its own rather than dropped with
    // the merge.
    loadRtf(inputs[5]); // a covered cell with text keeps it
    EXPECT_EQ(w->getTextRange(0, -1), "\ra\rb\r");
}

// The corpus's documents keep every merged cell through the engine.
TEST(EngineCorpus, NoDocumentLosesAMergedCell) {
    // Without a corpus directory the test is skipped rather than passing on no input.
    if (testsupport::corpusDir().empty()) GTEST_SKIP() << "no corpus";
    std::size_t merged = 0;
    for (const std::filesystem::path& file : testsupport::corpusRtfFiles()) {
        SCOPED_TRACE(file.string());
        const std::string in = testsupport::readFile(file);
        // A new window for each file, so nothing read from one document carries into the next.
        RichEditWindow window;
        window.exLimitText(-1);
        streamInString(window, SF_RTF, in);
        const std::size_t cells = mergedCells(in);
        EXPECT_EQ(mergedCells(streamOutString(window, SF_RTF)), cells);
        merged += cells;
    }
    // At least one merged cell across the corpus, or the comparison above would prove nothing.
    EXPECT_GT(merged, 0u);
}

} // namespace
} // namespace enginetest
