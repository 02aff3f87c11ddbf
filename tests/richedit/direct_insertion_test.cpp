// Inserting a paragraph's runs in one go must build the fragments that inserting them one by one
// builds: same text, formats and boundaries, and a document that edits and undoes alike afterwards.
// A load by format index must build the document a load through the cursor builds (the way a build
// without Qt's private API, or on another Qt, loads), and the private way must open only on the Qt
// the build was made against.
#include "richedit/direct_insertion.h"

#include "richedit/document_bridge.h"
#include "richedit/engine_document.h"
#include "richedit/format_properties.h"
#include "richedit/rtf/rtf_reader.h"
#include "richedit/rtf/rtf_writer.h"
#include "tests/support/test_support.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace richedit {
namespace {

TEST(DirectInsertion, OpensOnlyOnTheQtTheBuildWasMadeAgainst) {
    const struct {
        const char* running;
        bool fits;
    } cases[] = {
        {QT_VERSION_STR, SCRIVLET_QT_PRIVATE != 0}, // a build without the private code never fits
        {"6.4.1", false},
        {"6.4.20", false},
        {"6.5.2", false},
        {"7.0.0", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(direct::privateApiFits(c.running), c.fits) << '"' << c.running << '"';
    // A null version string never fits.
    EXPECT_FALSE(direct::privateApiFits(nullptr));
    // The tests run on the Qt they were built against.
    EXPECT_EQ(direct::enabled(), SCRIVLET_QT_PRIVATE != 0);
    QTextDocument document;
    {
        // While this guard lives, the private path is off and format lookups return -1; it is back
        // on after the scope ends.
        direct::PublicPathOnly publicOnly;
        EXPECT_FALSE(direct::enabled());
        EXPECT_EQ(direct::charFormatIndex(document, QTextCharFormat()), -1);
        EXPECT_EQ(direct::blockFormatIndex(document, QTextBlockFormat()), -1);
    }
    EXPECT_EQ(direct::enabled(), SCRIVLET_QT_PRIVATE != 0);
}

// A fragment as text plus its format index. Comparing indices across two documents works only
// because the test first checks that both documents give the same indices.
struct Fragment {
    QString text;
    int format;
    bool operator==(const Fragment&) const = default;
};

std::vector<Fragment> fragmentsOf(const QTextDocument& document) {
    std::vector<Fragment> out;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator i = b.begin(); !i.atEnd(); ++i)
            out.push_back({i.fragment().text(), i.fragment().charFormatIndex()});
    return out;
}

struct Formats {
    int plain, bold, italic;
};

// Looks up this document's indices for the plain, bold (weight 700) and italic formats.
Formats formatsOf(QTextDocument& document) {
    QTextCharFormat bold;
    bold.setFontWeight(700);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    return {direct::charFormatIndex(document, QTextCharFormat()), direct::charFormatIndex(document, bold),
            direct::charFormatIndex(document, italic)};
}

TEST(DirectInsertion, PiecesBuildWhatInsertingThemOneByOneBuilds) {
    // Without the private path, format indices are -1 and pieces cannot be inserted by index.
    if (!direct::enabled()) GTEST_SKIP() << "no insertion by index in a build on public Qt only";
    struct Case {
        const char* name;
        bool textBefore; // a run in the first piece's format just before: Qt joins the two
        bool undo;       // with undo records Qt must see every piece
        std::vector<std::pair<int, int>> pieces; // length, format (0 plain, 1 bold, 2 italic)
    };
    const Case cases[] = {
        {"alternating", false, false, {{2, 0}, {3, 1}, {1, 0}, {4, 2}}},
        {"joins the run before", true, false, {{2, 0}, {3, 1}, {5, 0}}},
        {"same format twice in a row", false, false, {{2, 1}, {3, 1}, {1, 2}, {2, 2}, {1, 0}}},
        {"empty pieces", false, false, {{0, 1}, {2, 0}, {0, 2}, {3, 1}, {0, 0}}},
        {"one piece", true, false, {{6, 0}}},
        {"undo on", true, true, {{2, 0}, {3, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument byPieces;
        QTextDocument oneByOne;
        for (QTextDocument* d : {&byPieces, &oneByOne}) {
            d->setUndoRedoEnabled(c.undo);
            // Two blocks; position 6 is just after "first" and its block separator.
            d->setPlainText("first\nlast");
        }
        const Formats f1 = formatsOf(byPieces);
        const Formats f2 = formatsOf(oneByOne);
        // Both documents get the same text and lookups, so their indices match. Checking bold
        // confirms it before any indices are compared.
        ASSERT_EQ(f1.bold, f2.bold);
        const int table[] = {f1.plain, f1.bold, f1.italic};
        const int at = 6; // the start of "last"
        int before = at;
        if (c.textBefore) {
            // "ab" takes the first piece's format, so the first piece must join it into one
            // fragment.
            direct::insertText(byPieces, at, u"ab", table[c.pieces[0].second]);
            direct::insertText(oneByOne, at, u"ab", table[c.pieces[0].second]);
            before = at + 2;
        }
        QString text;
        std::vector<direct::Piece> pieces;
        for (const auto& [length, format] : c.pieces) {
            pieces.push_back({length, table[format]});
            // Each piece's letter follows its format ('a' plain, 'b' bold, 'c' italic), so the
            // text shows where formats change.
            text += QString(length, QChar(u'a' + format));
        }
        // Returns the position after the last piece. For "alternating" the pieces total 10
        // characters, so 6 becomes 16.
        const int end = direct::insertPieces(byPieces, before, text, pieces);
        int pos = before;
        qsizetype offset = 0;
        for (const direct::Piece& p : pieces) {
            // insertText returns the position after its text, which the next piece starts from.
            pos = direct::insertText(oneByOne, pos, QStringView(text).sliced(offset, p.length), p.charFormat);
            offset += p.length;
        }
        EXPECT_EQ(end, pos);
        EXPECT_EQ(byPieces.toPlainText(), oneByOne.toPlainText());
        EXPECT_EQ(fragmentsOf(byPieces), fragmentsOf(oneByOne));

        // The fragments hold together under later edits: a deletion across them, typing into
        // them, and undoing both.
        for (QTextDocument* d : {&byPieces, &oneByOne}) {
            d->setUndoRedoEnabled(true);
            QTextCursor cursor(d);
            // The deletion runs from one character into the pieces to one before their end, so it
            // crosses fragment boundaries.
            cursor.setPosition(before + 1);
            cursor.setPosition(end - 1, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            cursor.insertText("xy");
        }
        EXPECT_EQ(byPieces.toPlainText(), oneByOne.toPlainText());
        EXPECT_EQ(fragmentsOf(byPieces), fragmentsOf(oneByOne));
        // One undo in each document must leave both in the same state.
        byPieces.undo();
        oneByOne.undo();
        EXPECT_EQ(byPieces.toPlainText(), oneByOne.toPlainText());
        EXPECT_EQ(fragmentsOf(byPieces), fragmentsOf(oneByOne));
    }
}

// What a reader of the document sees of it: text, runs, paragraphs, lists and tables, with each
// list and table named by the order it first appears in (their objects differ between documents).
struct Paragraph {
    QString text;
    // Runs merge adjacent fragments of equal format, so only the formats, not where fragments
    // split, are compared.
    std::vector<std::pair<int, QTextCharFormat>> runs; // length, format; neighbours differ
    QTextBlockFormat format;
    // The block's own character format, which is not part of any fragment.
    QTextCharFormat mark;
    // -1 means the paragraph is in no list; the table fields below use -1 in the same way.
    int list = -1;
    int item = -1;
    QTextListFormat listFormat;
    int table = -1;
    int row = -1;
    int column = -1;
    bool operator==(const Paragraph&) const = default;
};

struct Table {
    int rows = 0;
    int columns = 0;
    QTextTableFormat format;
    std::vector<QTextTableCellFormat> cells;
    bool operator==(const Table&) const = default;
};

// The text, paragraphs and tables, and the RTF written from the document as a final cross-check.
struct Shape {
    QString text;
    std::vector<Paragraph> paragraphs;
    std::vector<Table> tables;
    std::string rtf;
};

Shape shapeOf(const QTextDocument& document) {
    Shape shape;
    // toRawText keeps special characters, such as object marks and separators, as they are.
    shape.text = document.toRawText();
    std::map<const QTextList*, int> lists;
    std::map<const QTextTable*, int> tables;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        Paragraph p;
        p.text = b.text();
        for (QTextBlock::iterator i = b.begin(); !i.atEnd(); ++i) {
            const QTextFragment f = i.fragment();
            // An object's data and serial belong to one document; its RTF below compares the data.
            QTextCharFormat format = f.charFormat();
            format.clearProperty(CharObject);
            format.clearProperty(CharObjectSerial);
            // Extends the last run when the format repeats; otherwise it starts a new run.
            if (!p.runs.empty() && p.runs.back().second == format)
                p.runs.back().first += f.length();
            else
                p.runs.emplace_back(f.length(), format);
        }
        p.format = b.blockFormat();
        p.mark = b.charFormat();
        if (const QTextList* list = b.textList()) {
            // The map's size is taken before insertion, so a list's number is its order of first
            // appearance; later blocks of the same list find the existing entry.
            p.list = lists.emplace(list, int(lists.size())).first->second;
            p.item = list->itemNumber(b);
            p.listFormat = list->format();
        }
        // A cursor at the block's start reports the table the block sits in, if any.
        if (const QTextTable* table = QTextCursor(b).currentTable()) {
            const auto [at, added] = tables.emplace(table, int(tables.size()));
            p.table = at->second;
            const QTextTableCell cell = table->cellAt(b.position());
            p.row = cell.row();
            p.column = cell.column();
            // A table's dimensions and cell formats are recorded once, on its first paragraph.
            if (added) {
                Table t{table->rows(), table->columns(), table->format(), {}};
                for (int r = 0; r < t.rows; ++r)
                    for (int c = 0; c < t.columns; ++c)
                        t.cells.push_back(table->cellAt(r, c).format().toTableCellFormat());
                shape.tables.push_back(std::move(t));
            }
        }
        shape.paragraphs.push_back(std::move(p));
    }
    // Writing both documents out as RTF catches differences the fields above do not hold.
    shape.rtf = rtf::writeRtf(extractDocument(document));
    return shape;
}

void expectSameShape(const Shape& byIndex, const Shape& byCursor) {
    EXPECT_EQ(byIndex.text, byCursor.text);
    // ASSERT stops the test on a count mismatch, before the loop could index past the shorter
    // vector.
    ASSERT_EQ(byIndex.paragraphs.size(), byCursor.paragraphs.size());
    for (std::size_t i = 0; i < byIndex.paragraphs.size(); ++i) {
        const Paragraph& a = byIndex.paragraphs[i];
        const Paragraph& b = byCursor.paragraphs[i];
        SCOPED_TRACE("paragraph " + std::to_string(i) + ": " + a.text.left(40).toStdString());
        EXPECT_EQ(a.text, b.text);
        // EXPECT_TRUE is used because gtest cannot print Qt formats; the run counts are printed
        // instead.
        EXPECT_TRUE(a.runs == b.runs) << a.runs.size() << " runs and " << b.runs.size();
        EXPECT_TRUE(a.format == b.format);
        EXPECT_TRUE(a.mark == b.mark);
        EXPECT_EQ(a.list, b.list);
        EXPECT_EQ(a.item, b.item);
        EXPECT_TRUE(a.listFormat == b.listFormat);
        EXPECT_EQ(a.table, b.table);
        EXPECT_EQ(a.row, b.row);
        EXPECT_EQ(a.column, b.column);
    }
    EXPECT_TRUE(byIndex.tables == byCursor.tables);
    EXPECT_EQ(byIndex.rtf, byCursor.rtf);
}

// Loads the RTF by index (when this build and Qt allow it) and through the cursor, into the
// engine's documents, and compares what came of it.
void expectSameLoads(const std::string& rtfText) {
    // byIndex loads on the default path, which goes by index when enabled. byCursor loads with the
    // guard, which forces the cursor path.
    const rtf::Document model = rtf::readRtf(rtfText);
    EngineDocument byIndex;
    loadDocument(byIndex, model);
    EngineDocument byCursor;
    {
        direct::PublicPathOnly publicOnly;
        loadDocument(byCursor, model);
    }
    expectSameShape(shapeOf(byIndex), shapeOf(byCursor));
}

// One list, id 7, with two levels, used through override ls1.
constexpr const char* kListTable = R"({\*\listtable{\list{\listlevel\levelnfc0{\leveltext\'02\'00.;}})"
                                   R"({\listlevel\levelnfc4{\leveltext\'02\'01.;}}\listid7}})"
                                   R"({\*\listoverridetable{\listoverride\listid7\ls1}})";

// Items whose number is not a multiple of 3 get a bold run: item 0 is plain, items 1 and 2 are
// bold, and so on. The final \pard leaves the list.
std::string manyItems(int n) {
    std::string rtf = "{\\rtf1\\ansi{\\*\\pn\\pnlvlbody\\pndec}";
    for (int i = 0; i < n; ++i)
        rtf += "item " + std::to_string(i) + (i % 3 ? " {\\b bold}" : "") + "\\par ";
    return rtf + "\\pard after}";
}

TEST(DirectInsertion, ALoadByIndexBuildsWhatALoadThroughTheCursorBuilds) {
    if (!direct::enabled()) GTEST_SKIP() << "no insertion by index in a build on public Qt only";
    const struct {
        const char* name;
        std::string rtf;
    } cases[] = {
        {"empty", "{\\rtf1\\ansi}"},
        {"text", "{\\rtf1\\ansi one line\\line and a second, caf\\'e9 \\u945?\\u946? \\u-10179?\\u-8704?}"},
        {"formats",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
         "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
         "plain {\\b bold} {\\i italic {\\ul both}} {\\f1\\fs32 big serif} {\\cf1 red on {\\highlight2 blue}}"
         "{\\strike gone}{\\super up}{\\sub down}{\\v hidden}{\\caps caps} plain again}"},
        {"paragraphs",
         "{\\rtf1\\ansi\\pard\\qc centred\\par\\pard\\qr\\li720\\ri360\\fi-360 indented\\par"
         "\\pard\\sb240\\sa120\\sl360\\slmult1 spaced\\par\\pard\\tx1440\\tqr\\tx4320 a\\tab b\\tab c\\par"
         "\\pard last}"},
        {"empty paragraphs in a row",
         "{\\rtf1\\ansi{\\b start}\\par\\par\\par\\par\\par{\\i middle}\\par\\par\\par\\par end}"},
        {"bulleted and numbered items",
         "{\\rtf1\\ansi{\\*\\pn\\pnlvlblt{\\pntxtb o}}one\\par two\\par\\pard plain\\par"
         "{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart3{\\pntxta )}}three\\par four\\par\\pard end}"},
        {"a long numbered list", manyItems(300)},
        {"list table levels",
         std::string("{\\rtf1\\ansi") + kListTable +
             "\\ls1 one\\par\\ls1\\ilvl1 one a\\par\\ls1\\ilvl1 one b\\par\\pard between\\par"
             "\\ls1\\ilvl0 two\\par\\ls1\\ilvl1 two a\\par\\pard end}"},
        {"a table",
         "{\\rtf1\\ansi before\\par\\trowd\\trgaph108\\cellx2000\\cellx4000\\intbl a1\\cell {\\b "
         "b1}\\cell\\row"
         "\\trowd\\trgaph108\\cellx2000\\cellx4000\\intbl a2\\cell b2\\par more b2\\cell\\row\\pard after}"},
        {"a list in a table",
         "{\\rtf1\\ansi\\trowd\\cellx3000\\cellx6000\\intbl{\\*\\pn\\pnlvlbody\\pndec}one\\par two\\cell"
         " plain\\cell\\row\\pard after}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameLoads(c.rtf);
    }
}

TEST(DirectInsertion, ALoadByIndexBuildsWhatALoadThroughTheCursorBuildsOnTheCorpus) {
    if (!direct::enabled()) GTEST_SKIP() << "no insertion by index in a build on public Qt only";
    const std::vector<std::filesystem::path> files = testsupport::corpusRtfFiles();
    // Without corpus files there is nothing to compare, so the test is skipped.
    if (files.empty()) GTEST_SKIP() << "no corpus";
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.string());
        expectSameLoads(testsupport::readFile(file));
    }
}

} // namespace
} // namespace richedit
