// Merged table cells, row heights, header rows and cell vertical alignment in the RTF reader and
// writer: what is read, that it is written back as the same control words, and that merges which
// overlap, point outside the grid or run off the row read into rows that write back alike.
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_writer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace rtf;

namespace {

// A row's cells as merges: per cell, across then down: '-' none, 'F' first, 'C' continues.
std::string shape(const TableRow& row) {
    // The table is indexed by the CellMerge value's integer, so its order must follow that
    // enumeration. A cell that starts a merge across and none down prints "F-".
    static constexpr char kMerge[] = {'-', 'F', 'C'};
    std::string out;
    for (const TableCell& c : row.cells) {
        if (!out.empty()) out += ' ';
        out += kMerge[std::size_t(c.merge)];
        out += kMerge[std::size_t(c.verticalMerge)];
    }
    return out;
}

// The shapes of the document's rows, one per row, separated by " / ".
std::string shapes(const Document& doc) {
    // Only paragraphs that end a row are visited, and their row is dereferenced without a check,
    // so each of them must carry a row.
    std::string out;
    for (const Paragraph& p : doc.paragraphs) {
        if (p.end != ParagraphEnd::Row) continue;
        if (!out.empty()) out += " / ";
        out += shape(*p.row);
    }
    return out;
}

// The ends of the document's paragraphs: 'p' paragraph, 'c' cell, 'r' row.
std::string ends(const Document& doc) {
    std::string out;
    for (const Paragraph& p : doc.paragraphs)
        out += p.end == ParagraphEnd::Cell ? 'c' : p.end == ParagraphEnd::Row ? 'r' : 'p';
    return out;
}

// The condition is a bool added as 0 or 1, so a cell counts once even when it is covered and also
// starts a merge.
std::size_t coveredCells(const Document& doc) {
    std::size_t n = 0;
    for (const Paragraph& p : doc.paragraphs)
        if (p.end == ParagraphEnd::Row)
            for (const TableCell& c : p.row->cells)
                n += c.covered() || c.merge == CellMerge::First || c.verticalMerge == CellMerge::First;
    return n;
}

TEST(RtfTableMerges, ReadAsCoveredCellsWithoutParagraphs) {
    struct Case {
        const char* name;
        const char* body; // between {\rtf1 and }
        const char* text;
        const char* ends;
        const char* shapes;
    };
    // The text has a tab between shown cells and a CR at each row's end. A covered cell's empty
    // \cell adds no paragraph. In "across" three \cell marks give "a\tc\r" and ends "crp"; the
    // final 'p' is the paragraph after the row.
    const Case cases[] = {
        {"across", R"(\trowd\clmgf\cellx1000\clmrg\cellx2000\cellx3000\intbl a\cell\cell c\cell\row)",
         "a\tc\r", "crp", "F- C- --"},
        {"across to the row's end",
         R"(\trowd\cellx1000\clmgf\cellx2000\clmrg\cellx3000\intbl a\cell b\cell\cell\row)", "a\tb\r", "crp",
         "-- F- C-"},
        {"down",
         R"(\trowd\clvmgf\cellx1000\cellx2000\intbl a\cell b\cell\row)"
         R"(\trowd\clvmrg\cellx1000\cellx2000\intbl\cell d\cell\row)",
         "a\tb\rd\r", "crrp", "-F -- / -C --"},
        {"down in the last column",
         R"(\trowd\cellx1000\clvmgf\cellx2000\intbl a\cell b\cell\row)"
         R"(\trowd\cellx1000\clvmrg\cellx2000\intbl c\cell\cell\row)",
         "a\tb\rc\r", "crrp", "-- -F / -- -C"},
        {"a block of two by two",
         R"(\trowd\clmgf\clvmgf\cellx1000\clmrg\clvmgf\cellx2000\cellx3000\intbl a\cell\cell b\cell\row)"
         R"(\trowd\clmgf\clvmrg\cellx1000\clmrg\clvmrg\cellx2000\cellx3000\intbl\cell\cell c\cell\row)",
         "a\tb\rc\r", "crrp", "FF CF -- / FC CC --"},
        {"a covered cell with text is shown",
         R"(\trowd\clmgf\cellx1000\clmrg\cellx2000\intbl a\cell b\cell\row)", "a\tb\r", "crp", "F- --"},
        {"merged across after no merge", R"(\trowd\cellx1000\clmrg\cellx2000\intbl a\cell\cell\row)", "a\t\r",
         "crp", "-- --"},
        {"a row of covered cells shows its last",
         R"(\trowd\clvmrg\cellx1000\clvmrg\cellx2000\intbl\cell\cell\row)", "\r", "rp", "-C --"},
        {"a definition given again at the row's end",
         R"(\trowd\clmgf\cellx1000\clmrg\cellx2000\intbl a\cell\cell)"
         R"(\trowd\cellx1000\cellx2000\row)",
         "a\r", "rp", "F- C-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadStatus status;
        // Each body is wrapped in a document group, so the cases list only what differs.
        const Document doc = readRtf(std::string("{\\rtf1 ") + c.body + "}", &status);
        EXPECT_EQ(status.error, ReadError::None);
        EXPECT_EQ(doc.plainText(), c.text);
        EXPECT_EQ(ends(doc), c.ends);
        EXPECT_EQ(shapes(doc), c.shapes);
    }
}

TEST(RtfTableMerges, RowHeightHeaderAndVerticalAlignment) {
    // \trrh-400 is negative and \trrh300 positive. The test expects both signs to be kept as
    // given.
    const Document doc = readRtf(R"({\rtf1\trowd\trrh-400\trhdr\clvertalc\cellx1000\clvertalb\cellx2000)"
                                 R"(\clvertalt\cellx3000\intbl a\cell b\cell c\cell\row)"
                                 R"(\trowd\trrh300\cellx1000\intbl d\cell\row})");
    ASSERT_EQ(shapes(doc), "-- -- -- / --");
    // The first cell paragraph already carries the row's definition, not only the paragraph that
    // ends the row.
    const TableRow& first = *doc.paragraphs[0].row;
    EXPECT_EQ(first.heightTwips, -400);
    EXPECT_TRUE(first.header);
    EXPECT_EQ(first.cells[0].verticalAlign, CellVerticalAlign::Center);
    EXPECT_EQ(first.cells[1].verticalAlign, CellVerticalAlign::Bottom);
    EXPECT_EQ(first.cells[2].verticalAlign, CellVerticalAlign::Top);
    // The first row's three cells take paragraphs 0 to 2, so index 3 is the second row's only
    // cell, which also ends that row.
    const TableRow& second = *doc.paragraphs[3].row;
    EXPECT_EQ(second.heightTwips, 300);
    EXPECT_FALSE(second.header); // \trowd starts a definition afresh
}

// Written as read: the first cell of a merge with \clmgf / \clvmgf, the covered ones with \clmrg /
// \clvmrg, each with its \cellx and an empty \cell, so that a reader that knows no merges sees the
// same grid.
TEST(RtfTableMerges, WrittenBackAsTheSameControlWords) {
    struct Case {
        const char* name;
        const char* body;
        std::vector<std::string> written; // pieces of the output, in order
    };
    const Case cases[] = {
        {"across",
         R"(\trowd\clmgf\cellx1000\clmrg\cellx2000\cellx3000\intbl a\cell\cell c\cell\row)",
         {"\\trowd\\trgaph0\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000",
          "a\\cell\r\n\\cell c\\cell\\row"}},
        {"across to the row's end",
         R"(\trowd\cellx1000\clmgf\cellx2000\clmrg\cellx3000\intbl a\cell b\cell\cell\row)",
         {"\\cellx1000\\clmgf\\cellx2000\\clmrg\\cellx3000", "b\\cell\\cell\\row"}},
        {"down, starting the row",
         R"(\trowd\clvmgf\cellx1000\cellx2000\intbl a\cell b\cell\row)"
         R"(\trowd\clvmrg\cellx1000\cellx2000\intbl\cell d\cell\row)",
         {"\\trowd\\trgaph0\\clvmgf\\cellx1000\\cellx2000", "b\\cell\\row",
          "\\trowd\\trgaph0\\clvmrg\\cellx1000\\cellx2000\\cell d\\cell\\row"}},
        {"a block of two by two",
         R"(\trowd\clmgf\clvmgf\cellx1000\clmrg\clvmgf\cellx2000\cellx3000\intbl a\cell\cell b\cell\row)"
         R"(\trowd\clmgf\clvmrg\cellx1000\clmrg\clvmrg\cellx2000\cellx3000\intbl\cell\cell c\cell\row)",
         {"\\clmgf\\clvmgf\\cellx1000\\clmrg\\clvmgf\\cellx2000\\cellx3000", "a\\cell\r\n\\cell b\\cell\\row",
          "\\clmgf\\clvmrg\\cellx1000\\clmrg\\clvmrg\\cellx2000\\cellx3000\\cell\\cell c\\cell\\row"}},
        {"height, header and alignment",
         R"(\trowd\trrh-400\trhdr\clvertalc\cellx1000\clvertalb\cellx2000\intbl a\cell b\cell\row)",
         {"\\trowd\\trgaph0\\trrh-400\\trhdr\\clvertalc\\cellx1000\\clvertalb\\cellx2000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Document doc = readRtf(std::string("{\\rtf1 ") + c.body + "}");
        const std::string out = writeRtf(doc);
        // Each piece is searched for from the end of the one before, so the pieces must appear in
        // the listed order and may not overlap.
        std::size_t at = 0;
        for (const std::string& piece : c.written) {
            const std::size_t found = out.find(piece, at);
            ASSERT_NE(found, std::string::npos) << piece << "\n" << out;
            at = found + piece.size();
        }
        // After the exact pieces, the output must also read back to the same text, ends and shapes
        // and then write the same bytes.
        const Document back = readRtf(out);
        EXPECT_EQ(back.plainText(), doc.plainText());
        EXPECT_EQ(ends(back), ends(doc));
        EXPECT_EQ(shapes(back), shapes(doc));
        EXPECT_EQ(writeRtf(back), out);
    }
}

// Merges that overlap, point outside the grid or run off the row: read without harm, the text
// kept, and written back as read.
TEST(RtfTableMerges, BadMergesReadIntoRowsThatWriteBackAlike) {
    // The first row starts two merges down, and 2000 rows continue both with empty cells.
    std::string manyDown = R"({\rtf1\trowd\clvmgf\cellx1000\clvmgf\cellx2000\intbl a\cell b\cell\row)";
    for (int i = 0; i < 2000; ++i)
        manyDown += R"(\trowd\clvmrg\cellx1000\clvmrg\cellx2000\intbl\cell\cell\row)";
    manyDown += "}";
    // This builds one first cell and 200 covered ones, with edges 200 to 20100 and 201 \cell
    // marks. That is more cells than a row may hold.
    std::string longChain = R"({\rtf1\trowd\clmgf\cellx100)";
    for (int i = 0; i < 200; ++i)
        longChain += "\\clmrg\\cellx" + std::to_string(200 + i * 100);
    longChain += "\\intbl a";
    for (int i = 0; i < 201; ++i)
        longChain += "\\cell";
    longChain += "\\row}";
    const std::pair<const char*, std::string> inputs[] = {
        {"merged down in the first row", R"({\rtf1\trowd\clvmrg\cellx1000\cellx2000\intbl\cell b\cell\row})"},
        {"merged across in the first cell",
         R"({\rtf1\trowd\clmrg\cellx1000\cellx2000\intbl\cell b\cell\row})"},
        {"a merge's first cell ends the row",
         R"({\rtf1\trowd\cellx1000\clmgf\clvmgf\cellx2000\intbl a\cell b\cell\row})"},
        {"more cells than defined",
         R"({\rtf1\trowd\clmgf\cellx1000\clmrg\cellx2000\intbl a\cell\cell c\cell d\cell\row})"},
        {"fewer cells than defined",
         R"({\rtf1\trowd\clmgf\cellx1000\clmrg\cellx2000\clmrg\cellx3000\cellx4000)"
         R"(\intbl a\cell\row})"},
        {"merged down under a wider cell",
         R"({\rtf1\trowd\clvmgf\clmgf\cellx1000\clmrg\cellx2000\intbl a\cell\cell\row)"
         R"(\trowd\clvmrg\cellx1000\cellx2000\intbl\cell b\cell\row})"},
        {"merged down under a narrower cell",
         R"({\rtf1\trowd\clvmgf\cellx1000\cellx2000\intbl a\cell b\cell\row)"
         R"(\trowd\clvmrg\clmgf\cellx1000\clmrg\cellx2000\intbl\cell\cell\row})"},
        {"both merges on one cell",
         R"({\rtf1\trowd\clmgf\cellx1000\clmrg\clvmrg\clmgf\clvmgf\cellx2000)"
         R"(\intbl a\cell\cell\row\trowd\clvmrg\clmrg\cellx1000\cellx2000\intbl\cell\cell\row})"},
        {"the row never ends", R"({\rtf1\trowd\clmgf\cellx1000\clmrg\cellx2000\intbl a\cell)"},
        {"no definition", R"({\rtf1\clvmrg\clmrg\intbl a\cell\cell\row})"},
        {"merged down over many rows", manyDown},
        {"a chain past the cell limit", longChain},
    };
    for (const auto& [name, rtf] : inputs) {
        SCOPED_TRACE(name);
        ReadStatus status;
        const Document doc = readRtf(rtf, &status);
        // Non-fatal errors are allowed here; only a fatal status fails.
        EXPECT_FALSE(status.fatal());
        // Every row shows a cell; covered cells take none of the row's paragraphs.
        for (const Paragraph& p : doc.paragraphs) {
            if (p.end != ParagraphEnd::Row) continue;
            // A row must keep at least one cell that shows, even when its input marks every cell
            // as covered.
            EXPECT_GE(shownCellCount(*p.row), 1u);
            EXPECT_LE(p.row->cells.size(), kMaxTableCells);
        }
        const std::string out = writeRtf(doc);
        const Document back = readRtf(out);
        EXPECT_EQ(back.plainText(), doc.plainText());
        EXPECT_EQ(ends(back), ends(doc));
        EXPECT_EQ(shapes(back), shapes(doc));
        EXPECT_EQ(writeRtf(back), out);
    }
    // The text of a covered cell is never lost.
    const Document kept =
        readRtf(R"({\rtf1\trowd\clvmgf\cellx1000\intbl a\cell\row\trowd\clvmrg\cellx1000\intbl b\cell\row})");
    EXPECT_EQ(kept.plainText(), "a\rb\r");
}

// The corpus's documents keep every merged cell through a round trip.
TEST(RtfTableMerges, CorpusKeepsEveryMergedCell) {
    if (testsupport::corpusDir().empty()) GTEST_SKIP() << "no corpus";
    std::size_t merged = 0;
    for (const std::filesystem::path& file : testsupport::corpusRtfFiles()) {
        SCOPED_TRACE(file.string());
        const Document doc = readRtf(testsupport::readFile(file));
        const Document back = readRtf(writeRtf(doc));
        EXPECT_EQ(shapes(back), shapes(doc));
        EXPECT_EQ(coveredCells(back), coveredCells(doc));
        merged += coveredCells(doc);
    }
    // The sum over the corpus must be above zero, or the test would pass without any merged cell
    // to keep.
    EXPECT_GT(merged, 0u);
}

} // namespace
