// Tables in the RTF reader and writer: row definitions (cell edges, gap, left edge, borders,
// shading), cells and rows as paragraph marks, round trips, hostile rows and the corpus's tables.
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_writer.h"
#include "tests/rtf/reader_test_util.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace rtf;

namespace {

// The ends of the document's paragraphs: 'p' paragraph, 'c' cell, 'r' row.
std::string ends(const Document& doc) {
    std::string out;
    for (const Paragraph& p : doc.paragraphs)
        out += p.end == ParagraphEnd::Cell ? 'c' : p.end == ParagraphEnd::Row ? 'r' : 'p';
    return out;
}

// The right edges of the row's cells, in cell order.
std::vector<std::int32_t> edges(const TableRow& row) {
    std::vector<std::int32_t> out;
    for (const TableCell& c : row.cells)
        out.push_back(c.rightEdgeTwips);
    return out;
}

TEST(RtfTables, RowDefinitionAndCells) {
    ReadStatus status;
    // \clcbpat1 picks colour table entry 1, the blue-green one, since entry 0 is empty. The second
    // cell holds two paragraphs, split by \par.
    const Document doc = readRtf(
        R"({\rtf1{\colortbl;\red0\green128\blue255;}x\par)"
        R"(\trowd\trgaph108\trleft-108\clbrdrt\brdrs\brdrw15\clbrdrl\brdrdb\clbrdrb\brdrnone\clcbpat1\cellx1440)"
        R"(\clbrdrr\brdrth\brdrw500\cellx2880\pard\intbl\b a\b0\cell\pard\intbl b\par b2\cell\row\pard y})",
        &status);
    EXPECT_EQ(status.error, ReadError::None);
    EXPECT_EQ(ends(doc), "pcpr"
                         "p");
    EXPECT_EQ(doc.plainText(), "x\ra\tb\rb2\ry");
    // Only "a" is bold, so it alone carries "[b]". The \b0 before the cell's end keeps "b" plain.
    EXPECT_EQ(rtftest::describe(doc), "x | a[b]\tb | b2 |row| y");
    ASSERT_TRUE(doc.paragraphs[1].row);
    EXPECT_FALSE(doc.paragraphs[0].row);
    EXPECT_FALSE(doc.paragraphs[4].row);
    // Every paragraph of the row shares its definition.
    EXPECT_EQ(doc.paragraphs[1].row, doc.paragraphs[3].row);
    const TableRow& row = *doc.paragraphs[1].row;
    EXPECT_EQ(row.gapTwips, 108);
    EXPECT_EQ(row.leftTwips, -108);
    EXPECT_EQ(edges(row), (std::vector<std::int32_t>{1440, 2880}));
    const TableCell& first = row.cells[0];
    EXPECT_TRUE(first.border(CellSide::Top).present);
    EXPECT_EQ(first.border(CellSide::Top).widthTwips, 15);
    EXPECT_TRUE(first.border(CellSide::Left).present);
    EXPECT_FALSE(first.border(CellSide::Bottom).present);
    EXPECT_FALSE(first.border(CellSide::Right).present);
    EXPECT_TRUE(first.shaded);
    EXPECT_EQ(first.shading, makeColor(0, 128, 255));
    // Widths past RTF's ceiling are drawn at it.
    EXPECT_EQ(row.cells[1].border(CellSide::Right).widthTwips, kMaxBorderTwips);
    EXPECT_FALSE(row.cells[1].shaded);
}

TEST(RtfTables, RowsAsWordProcessorsWriteThem) {
    struct Case {
        const char* name;
        const char* rtf;
        const char* described;
        std::vector<std::vector<std::int32_t>> rowEdges; // per row
    };
    // The trailing space in "|row| " comes from the empty paragraph after the last row. The
    // expected edges show that a cell with no definition gets 1440 more than the edge before it:
    // 100 then 1540. An edge below the one before is raised above it: 300 then 315.
    const Case cases[] = {
        {"definition repeated before \\row",
         R"({\rtf1\trowd\cellx100\pard\intbl a\cell{\trowd\cellx500\row}\pard z})",
         "a |row| z",
         {{500}}},
        {"a row inherits the definition before it",
         R"({\rtf1\trowd\cellx100\cellx200\intbl a\cell b\cell\row\intbl c\cell d\cell\row})",
         "a\tb |row| c\td |row| ",
         {{100, 200}, {100, 200}}},
        {"fewer definitions than cells",
         R"({\rtf1\trowd\cellx100\intbl a\cell b\cell\row})",
         "a\tb |row| ",
         {{100, 1540}}},
        {"more definitions than cells",
         R"({\rtf1\trowd\cellx100\cellx200\cellx300\intbl a\cell\row})",
         "a |row| ",
         {{100}}},
        {"edges out of order",
         R"({\rtf1\trowd\cellx300\cellx100\intbl a\cell b\cell\row})",
         "a\tb |row| ",
         {{300, 315}}},
        {"huge edges",
         R"({\rtf1\trowd\cellx2147483647\cellx-2147483647\intbl a\cell b\cell\row})",
         "a\tb |row| ",
         {{kMaxTableTwips * 2, kMaxTableTwips * 2}}},
        {"\\cell without \\trowd or \\intbl", R"({\rtf1 a\cell b\cell\row})", "a\tb |row| ", {{1440, 2880}}},
        {"text before the row joins its first cell", R"({\rtf1 x\intbl a\cell\row})", "xa |row| ", {{1440}}},
        {"no \\row: the paragraph after ends the row",
         R"({\rtf1\intbl a\cell\pard b})",
         "a |row| b",
         {{1440}}},
        {"no \\row at the end", R"({\rtf1\intbl a\cell b})", "a\tb |row| ", {{1440, 2880}}},
        {"\\intbl paragraphs that no \\cell ends", R"({\rtf1\intbl a\par b\par\pard c})", "a | b |row| c",
         {{1440}}},
        {"\\row without cells", R"({\rtf1 a\row b})", "a | b", {}},
        {"text after the last cell is a cell",
         R"({\rtf1\intbl a\cell b\row})",
         "a\tb |row| ",
         {{1440, 2880}}},
        {"paragraph marks inside a cell",
         R"({\rtf1\intbl a\par b\par\cell\row})",
         "a | b |  |row| ",
         {{1440}}},
        {"cells in the header are none", R"({\rtf1{\fonttbl{\f0\cell x;}}a})", "a", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadStatus status;
        const Document doc = readRtf(c.rtf, &status);
        EXPECT_FALSE(status.fatal());
        EXPECT_EQ(rtftest::describe(doc), c.described);
        std::vector<std::vector<std::int32_t>> rows;
        for (const Paragraph& p : doc.paragraphs)
            if (p.end == ParagraphEnd::Row && p.row) rows.push_back(edges(*p.row));
        EXPECT_EQ(rows, c.rowEdges);
    }
}

TEST(RtfTables, NestedTablesAreTextOfTheOuterCell) {
    const Document doc = readRtf(
        R"({\rtf1\trowd\cellx2000\pard\intbl\itap1 out\par)"
        R"(\pard\intbl\itap2 n1\nestcell n2\nestcell{\*\nesttableprops\trowd\cellx500\cellx900\nestrow}{\nonesttables\par})"
        R"(\pard\intbl\itap1 tail\cell{\trowd\cellx2000\row}\pard z})");
    // The nested cells stay inside the outer cell as "n1\tn2", and the \par in the \nonesttables
    // group ends that paragraph.
    EXPECT_EQ(rtftest::describe(doc), "out | n1\tn2 | tail |row| z");
    // The nested row's definition did not replace the outer one.
    ASSERT_TRUE(doc.paragraphs[0].row);
    EXPECT_EQ(edges(*doc.paragraphs[0].row), (std::vector<std::int32_t>{2000}));
}

TEST(RtfTables, HostileRowsStayBounded) {
    // One definition but 10000 cells: the cells past the limit must not become paragraphs of their
    // own.
    std::string cells = "{\\rtf1\\trowd\\cellx100\\intbl ";
    for (int i = 0; i < 10000; ++i)
        cells += "x\\cell ";
    cells += "\\row}";
    const Document many = readRtf(cells);
    // At most 63 cells; the rest are text of the last one, and no text is lost.
    ASSERT_EQ(many.paragraphs.size(), kMaxTableCells + 1);
    EXPECT_EQ(many.paragraphs[kMaxTableCells - 1].end, ParagraphEnd::Row);
    EXPECT_EQ(many.paragraphs[kMaxTableCells - 1].row->cells.size(), kMaxTableCells);
    const std::string text = many.plainText();
    EXPECT_EQ(std::count(text.begin(), text.end(), 'x'), 10000);

    // 10000 definitions with edges 0, 10, 20 and so on, and only one \cell. The row keeps
    // definitions only for the cells it uses, so one is left.
    std::string definitions = "{\\rtf1\\trowd";
    for (int i = 0; i < 10000; ++i)
        definitions += "\\clbrdrt\\brdrs\\cellx" + std::to_string(i * 10);
    definitions += "\\intbl a\\cell\\row}";
    const Document defined = readRtf(definitions);
    ASSERT_TRUE(defined.paragraphs[0].row);
    EXPECT_EQ(defined.paragraphs[0].row->cells.size(), 1u);

    // Many rows: one definition each, shared by the row's paragraphs.
    std::string rows = "{\\rtf1 ";
    for (int i = 0; i < 5000; ++i)
        rows += "\\trowd\\cellx100\\intbl a\\cell\\row";
    rows += "}";
    const Document manyRows = readRtf(rows);
    // 5000 rows of one cell each, plus the paragraph after the last row.
    EXPECT_EQ(manyRows.paragraphs.size(), 5001u);
}

// The document is made by reading RTF, so the writer test also depends on the reader.
Document tableDocument() {
    Document doc = readRtf(R"({\rtf1{\colortbl;\red255\green0\blue0;}x\par)"
                           R"(\trowd\trgaph108\trleft-108\clbrdrb\brdrs\brdrw30\clcbpat1\cellx1440\cellx2880)"
                           R"(\pard\intbl\b a\b0\cell\pard\intbl b\par b2\cell\row)"
                           R"(\trowd\trgaph108\cellx1000\pard\intbl c\cell\row\pard y\par})");
    return doc;
}

TEST(RtfTables, WriterWritesRows) {
    const std::string rtf = writeRtf(tableDocument());
    // The text from \viewkind4 on skips the header with its font and colour tables. The expected
    // body shows the writer putting \trowd before \pard\intbl and writing \b0 where the bold run
    // ends.
    const std::string body = rtf.substr(rtf.find("\\viewkind4"));
    EXPECT_EQ(body, "\\viewkind4\\uc1\\pard\\f0\\fs24 x\\par\r\n"
                    "\\trowd\\trgaph108\\trleft-108\\clbrdrb\\brdrs\\brdrw30\\clcbpat1\\cellx1440\\cellx2880"
                    "\\pard\\intbl\\b a\\cell\r\n"
                    "\\b0 b\\par\r\n"
                    "b2\\cell\\row\r\n"
                    "\\trowd\\trgaph108\\cellx1000 c\\cell\\row\r\n"
                    "\\pard y\\par\r\n"
                    "}\r\n");
    // The colour table starts with an empty entry, so the red is index 1, which \clcbpat1 refers
    // to.
    EXPECT_NE(rtf.find("{\\colortbl ;\\red255\\green0\\blue0;}"), std::string::npos) << rtf;
    // Two separate documents built the same way must give the same bytes.
    EXPECT_EQ(writeRtf(tableDocument()), rtf); // deterministic
}

TEST(RtfTables, RoundTripKeepsTextCellsAndRows) {
    const Document original = tableDocument();
    const Document back = readRtf(writeRtf(original));
    EXPECT_EQ(back.plainText(), original.plainText());
    EXPECT_EQ(ends(back), ends(original));
    ASSERT_EQ(back.paragraphs.size(), original.paragraphs.size());
    for (std::size_t i = 0; i < back.paragraphs.size(); ++i) {
        SCOPED_TRACE(i);
        // Whole paragraphs are compared, row definitions included, not just text and ends.
        EXPECT_TRUE(back.paragraphs[i] == original.paragraphs[i]);
    }
    EXPECT_EQ(writeRtf(back), writeRtf(original));
}

TEST(RtfTables, CorpusTablesReadAsRows) {
    const std::filesystem::path dir = testsupport::corpusDir();
    // The test is skipped when the corpus or this one file is missing.
    if (dir.empty() || !std::filesystem::exists(dir / "pandoc/table_simple.rtf")) GTEST_SKIP() << "no corpus";
    const Document doc = readRtf(testsupport::readFile(dir / "pandoc/table_simple.rtf"));
    // Two rows of four cells, each row defining one edge only.
    EXPECT_EQ(doc.plainText(), "\rA \tB \tC \tD \rE \tF \tG \tH \r");
    std::size_t rows = 0;
    for (const Paragraph& p : doc.paragraphs)
        if (p.end == ParagraphEnd::Row) {
            ++rows;
            EXPECT_EQ(p.row->cells.size(), 4u);
            // Each row defines one edge only, 10836, yet four cells are expected. The cells past
            // that edge count as cells of the row.
            EXPECT_EQ(p.row->cells[0].rightEdgeTwips, 10836);
        }
    EXPECT_EQ(rows, 2u);
    for (const char* name : {"pandoc/table_nested.rtf", "pandoc/table_error_codes.rtf",
                             "pandoc/table_nested_malformed_itap.rtf", "rtfjs/samples/table.rtf"}) {
        SCOPED_TRACE(name);
        // Each extra file is skipped on its own when absent. It must read without a fatal error
        // and keep its text and ends through one round trip.
        if (!std::filesystem::exists(dir / name)) continue;
        ReadStatus status;
        const Document d = readRtf(testsupport::readFile(dir / name), &status);
        EXPECT_FALSE(status.fatal());
        const Document again = readRtf(writeRtf(d));
        EXPECT_EQ(again.plainText(), d.plainText());
        EXPECT_EQ(ends(again), ends(d));
    }
}

} // namespace
