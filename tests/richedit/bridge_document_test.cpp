// Whole documents through the bridge: load and extract, positions, partial ranges and insertion at
// a cursor.
#include "richedit/document_bridge.h"
#include "tests/richedit/bridge_fixtures.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

using namespace bridgetest;

namespace {

// Each format helper sets one attribute and leaves the rest at their defaults; weight 700 is the
// bold weight.
rtf::CharFormat bold() {
    rtf::CharFormat c;
    c.weight = 700;
    return c;
}

rtf::CharFormat red() {
    rtf::CharFormat c;
    c.autoTextColor = false;
    c.textColor = rtf::makeColor(255, 0, 0);
    return c;
}

rtf::ParaFormat centered() {
    rtf::ParaFormat p;
    p.alignment = rtf::Alignment::Center;
    return p;
}

rtf::ParaFormat indented() {
    rtf::ParaFormat p;
    // Indents are in twips, at 1440 per inch, so 720 is half an inch.
    p.leftIndent = 720;
    return p;
}

QString textOf(const QTextDocument& doc) {
    return doc.toPlainText();
}

// For each row, loading into a QTextDocument and extracting again must give back a model that
// sameModel accepts, and loading must leave nothing to undo.
TEST(BridgeDocument, LoadThenExtractGivesTheSameModel) {
    rtf::Document withFacts = document({paragraph({textRun("x")})});
    withFacts.codePage = 1251;
    withFacts.defaultLanguage = 1049;
    withFacts.defaultTabTwips = 360;
    withFacts.defaultFormat.face = "Arial";
    withFacts.defaultFormat.sizeTwips = 200;

    // Object runs refer to entries of objects by index. Index 0 is used twice, once with a format,
    // and index 1 is used bare as well as formatted, so shared and formatted references must both
    // survive.
    rtf::Document withObjects = document({
        paragraph(
            {textRun("before "), objectRun(0, bold()), textRun(" between "), objectRun(1), objectRun(0)}),
        paragraph({objectRun(1, red())}),
    });
    withObjects.objects.push_back(pngPicture(4, 3, Qt::green));
    rtf::EmbeddedObject ole;
    ole.objectClass = "application/pdf";
    ole.data = {0, 1, 2, 255};
    ole.widthTwips = 1440;
    ole.heightTwips = 720;
    ole.aspect = 4;
    ole.picture.kind = rtf::PictureKind::Other;
    ole.picture.blipTag = "wmetafile8";
    ole.picture.bytes = {9, 8, 7};
    ole.picture.goalWidthTwips = 1440;
    ole.picture.goalHeightTwips = 720;
    ole.picture.scaleX = 50;
    withObjects.objects.push_back(ole);

    const struct {
        const char* name;
        rtf::Document model;
    } rows[] = {
        {"default empty document", rtf::Document{}},
        {"empty paragraphs", plainDocument({"", "", ""})},
        {"runs and paragraphs",
         document({paragraph(
                       {textRun("Hello, "), textRun("bold", bold()), textRun(" and "), textRun("red", red())},
                       centered()),
                   paragraph({}, indented()), paragraph({textRun("last")}, indented())})},
        {"unicode",
         plainDocument(
             {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", ""})},
        {"tabs in text", plainDocument({"a\tb\tc"})},
        {"line breaks", plainDocument({"a\x0B"
                                       "b\x0B",
                                       "\x0B"})},
        {"document facts", withFacts},
        {"objects", withObjects},
    };
    for (const auto& row : rows) {
        QTextDocument doc;
        richedit::loadDocument(doc, row.model);
        EXPECT_TRUE(sameModel(richedit::extractDocument(doc), row.model)) << row.name;
        // Loading is not recorded as an undoable edit.
        EXPECT_FALSE(doc.isUndoAvailable()) << row.name;
    }
}

// Each break character inside a run's text, including both halves of \r\n, becomes U+2028 in the
// block, so all of it stays in one block of 11 characters and the last character passes through
// unchanged. Extraction writes each U+2028 back as vertical tab.
TEST(BridgeDocument, BreakCharactersInsideRunsAreLineBreaks) {
    QTextDocument doc;
    richedit::loadDocument(doc, plainDocument({"a\r\nb\nc\x0B"
                                               "d\xE2\x80\xA9"
                                               "e\xE2\x80\x9C"}));
    EXPECT_EQ(doc.blockCount(), 1);
    // characterCount includes the separator of the final block, hence the minus one.
    EXPECT_EQ(doc.characterCount() - 1, 11);
    EXPECT_EQ(doc.begin().text(), QString("a\u2028\u2028b\u2028c\u2028d\u2028e\u201C"));
    EXPECT_EQ(richedit::extractDocument(doc).plainText(), "a\x0B\x0B"
                                                          "b\x0B"
                                                          "c\x0B"
                                                          "d\x0B"
                                                          "e\xE2\x80\x9C");
}

// Runs are decoded into their paragraph's text one after another: each reads as QString::fromUtf8
// reads it on its own, whatever bytes it holds, and nothing of one spills into the next.
TEST(BridgeDocument, EachRunReadsAsUtf8OnItsOwn) {
    // The pieces include byte sequences split across neighbouring runs and an empty run. If
    // decoding carried state from one run to the next, a split sequence would join up and the text
    // would differ from want.
    const std::vector<std::string> runs = {
        "\xEF\xBB\xBF"
        "bom",
        "cut \xC3",
        "\xA9 stray",
        "\xFF\xFE",
        "pair \xF0\x9F\x98\x80",
        "",
        "\xE2\x80",
        "end",
    };
    std::vector<rtf::Run> model;
    QString want;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Alternating formats keep every piece a run of its own.
        model.push_back(textRun(runs[i], i % 2 ? bold() : rtf::CharFormat{}));
        // want is built by decoding each run on its own, which is what the loaded block must
        // match.
        want += QString::fromUtf8(runs[i].data(), qsizetype(runs[i].size()));
    }
    QTextDocument doc;
    richedit::loadDocument(doc, document({paragraph(model)}));
    EXPECT_EQ(doc.begin().text(), want);
    EXPECT_EQ(doc.blockCount(), 1);
}

// Loading drops all old content and leaves the undo setting as it found it, on or off, with an
// empty history.
TEST(BridgeDocument, LoadReplacesEverythingAndKeepsTheUndoSetting) {
    QTextDocument doc;
    doc.setPlainText("old text\nold paragraph");
    ASSERT_TRUE(doc.isUndoRedoEnabled());
    richedit::loadDocument(doc, plainDocument({"new"}));
    EXPECT_EQ(textOf(doc), "new");
    EXPECT_TRUE(doc.isUndoRedoEnabled());
    EXPECT_FALSE(doc.isUndoAvailable());

    doc.setUndoRedoEnabled(false);
    richedit::loadDocument(doc, plainDocument({"again"}));
    EXPECT_FALSE(doc.isUndoRedoEnabled());
}

TEST(BridgeDocument, PositionsCountBreaksObjectsAndSurrogatePairs) {
    // "ab" | break | object | "\U0001F600" (two code units) | "c"
    rtf::Document model =
        document({paragraph({textRun("ab")}),
                  paragraph({objectRun(0), textRun("\xF0\x9F\x98\x80"), textRun("c", bold())})});
    model.objects.push_back(pngPicture(2, 2, Qt::blue));
    QTextDocument doc;
    richedit::loadDocument(doc, model);
    // Seven positions in all: two letters, one paragraph break, one object, two code units for the
    // emoji, and one letter.
    EXPECT_EQ(doc.characterCount() - 1, 2 + 1 + 1 + 2 + 1);

    // A paragraph break reads as "\r" in plain text. Ranges may start in the middle of a paragraph
    // and span breaks and objects.
    const struct {
        int from, to;
        std::string text;
    } rows[] = {
        {0, 2, "ab"},
        {2, 3, "\r"},
        {3, 4, "\xEF\xBF\xBC"},
        {4, 6, "\xF0\x9F\x98\x80"},
        {6, 7, "c"},
        {1, 5 + 2,
         "b\r\xEF\xBF\xBC\xF0\x9F\x98\x80"
         "c"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(richedit::extractDocument(doc, row.from, row.to).plainText(), row.text)
            << row.from << ".." << row.to;

    // A range holding just the object carries the object along, and its single run refers to it as
    // 0.
    const rtf::Document object = richedit::extractDocument(doc, 3, 4);
    ASSERT_EQ(object.objects.size(), 1u);
    EXPECT_EQ(object.objects[0], model.objects[0]);
    ASSERT_EQ(object.paragraphs.size(), 1u);
    ASSERT_EQ(object.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(object.paragraphs[0].runs[0].object, 0);
}

// The rows pin down the range rules. An empty range keeps its paragraph with no runs. Reversed
// bounds are swapped. Out-of-range bounds clamp to the whole document, and -1 as the end means the
// end. A range that ends just after a mark gains a trailing empty paragraph, while the mark alone
// (17..18) keeps the formats of both paragraphs.
TEST(BridgeDocument, PartialRangesKeepFormatsAndEndWithoutAMark) {
    const rtf::Document model = document({
        paragraph({textRun("Hello, "), textRun("bold", bold()), textRun(" world")}, centered()),
        paragraph({textRun("second")}, indented()),
        paragraph({textRun("third")}),
    });
    QTextDocument doc;
    richedit::loadDocument(doc, model);
    // Positions: "Hello, bold world" 0..17, break 17, "second" 18..24, break 24, "third" 25..30.
    const struct {
        const char* name;
        int from, to;
        rtf::Document expected;
    } rows[] = {
        {"inside one run", 1, 4, document({paragraph({textRun("ell")}, centered())})},
        {"across runs", 5, 9, document({paragraph({textRun(", "), textRun("bo", bold())}, centered())})},
        {"across paragraphs", 12, 21,
         document({paragraph({textRun("world")}, centered()), paragraph({textRun("sec")}, indented())})},
        {"ending after a mark", 18, 25,
         document({paragraph({textRun("second")}, indented()), paragraph({}, rtf::ParaFormat{})})},
        {"only a mark", 17, 18, document({paragraph({}, centered()), paragraph({}, indented())})},
        {"empty range", 3, 3, document({paragraph({}, centered())})},
        {"reversed", 21, 12,
         document({paragraph({textRun("world")}, centered()), paragraph({textRun("sec")}, indented())})},
        {"clamped", -5, 1000, model},
        {"to the end", 25, -1, document({paragraph({textRun("third")})})},
    };
    for (const auto& row : rows)
        EXPECT_TRUE(sameModel(richedit::extractDocument(doc, row.from, row.to), row.expected)) << row.name;
}

// Edits made directly through Qt, such as a format merged onto one character and a new block, come
// back as split runs and a new paragraph.
TEST(BridgeDocument, ExtractsWhatQtEditsMade) {
    QTextDocument doc;
    richedit::loadDocument(doc, plainDocument({"abc"}));
    QTextCursor cursor(&doc);
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setFontItalic(true);
    cursor.mergeCharFormat(f);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText("typed");

    const rtf::Document got = richedit::extractDocument(doc);
    ASSERT_EQ(got.paragraphs.size(), 2u);
    ASSERT_EQ(got.paragraphs[0].runs.size(), 3u);
    EXPECT_EQ(got.paragraphs[0].runs[1].text, "b");
    EXPECT_TRUE(got.paragraphs[0].runs[1].format.italic);
    EXPECT_FALSE(got.paragraphs[0].runs[2].format.italic);
    ASSERT_EQ(got.paragraphs[1].runs.size(), 1u);
    EXPECT_EQ(got.paragraphs[1].runs[0].text, "typed");
}

// anchor and position may be in either order; cursorAfter is the end of the inserted content.
struct InsertRow {
    const char* name;
    int anchor, position; // the cursor before the insertion
    rtf::Document inserted;
    rtf::Document expected;
    int cursorAfter;
};

// Positions in the target: "one" is 0..3, the break is at 3, and "two" is 4..7.
TEST(BridgeInsert, InsertsAtTheCursorAndOverTheSelection) {
    // The target: "one" (centered), "two" (indented).
    const rtf::Document target =
        document({paragraph({textRun("one")}, centered()), paragraph({textRun("two")}, indented())});
    const rtf::Document word = document({paragraph({textRun("X", bold())})});
    const rtf::Document twoParagraphs = document(
        {paragraph({textRun("A", bold())}, rtf::ParaFormat{}), paragraph({textRun("B", red())}, centered())});
    const rtf::Document threeParagraphs =
        document({paragraph({textRun("A")}, indented()), paragraph({textRun("M")}, centered()),
                  paragraph({textRun("Z")})});

    // A one-paragraph insert only adds runs. With several paragraphs, the first paragraph takes
    // its format from the model, and the last one joins the text after the cursor and takes that
    // text's paragraph format, as with "Zone" becoming centered. Any selection is removed first,
    // whichever way round it lies; for example, 1..5 removes "ne", the break and "t", which joins
    // the two paragraphs.
    const InsertRow rows[] = {
        {"word at start", 0, 0, word,
         document({paragraph({textRun("X", bold()), textRun("one")}, centered()),
                   paragraph({textRun("two")}, indented())}),
         1},
        {"word in the middle", 2, 2, word,
         document({paragraph({textRun("on"), textRun("X", bold()), textRun("e")}, centered()),
                   paragraph({textRun("two")}, indented())}),
         3},
        {"word at the end", 7, 7, word,
         document({paragraph({textRun("one")}, centered()),
                   paragraph({textRun("two"), textRun("X", bold())}, indented())}),
         8},
        {"word over a selection across paragraphs", 1, 5, word,
         document({paragraph({textRun("o"), textRun("X", bold()), textRun("wo")}, centered())}), 2},
        // The first paragraph's mark comes from the model and so does its format; the text after
        // the cursor keeps its paragraph's format.
        {"paragraphs in the middle", 1, 1, twoParagraphs,
         document({paragraph({textRun("o"), textRun("A", bold())}, rtf::ParaFormat{}),
                   paragraph({textRun("B", red()), textRun("ne")}, centered()),
                   paragraph({textRun("two")}, indented())}),
         4},
        {"paragraphs at the end", 7, 7, twoParagraphs,
         document({paragraph({textRun("one")}, centered()),
                   paragraph({textRun("two"), textRun("A", bold())}, rtf::ParaFormat{}),
                   paragraph({textRun("B", red())}, indented())}),
         10},
        {"three paragraphs at the start", 0, 0, threeParagraphs,
         document({paragraph({textRun("A")}, indented()), paragraph({textRun("M")}, centered()),
                   paragraph({textRun("Zone")}, centered()), paragraph({textRun("two")}, indented())}),
         5},
        {"paragraphs over a selection", 5, 2, twoParagraphs,
         document({paragraph({textRun("on"), textRun("A", bold())}, rtf::ParaFormat{}),
                   paragraph({textRun("B", red()), textRun("wo")}, centered())}),
         5},
    };
    for (const InsertRow& row : rows) {
        QTextDocument doc;
        richedit::loadDocument(doc, target);
        QTextCursor cursor(&doc);
        cursor.setPosition(row.anchor);
        cursor.setPosition(row.position, QTextCursor::KeepAnchor);
        richedit::insertDocument(cursor, row.inserted);
        EXPECT_TRUE(sameModel(richedit::extractDocument(doc), row.expected)) << row.name;
        EXPECT_EQ(cursor.position(), row.cursorAfter) << row.name;

        // One undo step brings the target back.
        doc.undo();
        EXPECT_TRUE(sameModel(richedit::extractDocument(doc), target)) << row.name;
        // The whole insert is a single undo step, so after one undo nothing is left to undo.
        EXPECT_FALSE(doc.isUndoAvailable()) << row.name;
    }
}

// Numbered paragraphs pasted at a list item join that list rather than starting a new one, giving
// the three items "a!", "n" and "b" in one list.
TEST(BridgeInsert, NumberedParagraphsJoinTheListTheyArePastedInto) {
    rtf::ParaFormat numbered;
    numbered.numbering = rtf::Numbering::Arabic;
    const rtf::Document target =
        document({paragraph({textRun("a")}, numbered), paragraph({textRun("b")}, numbered)});
    QTextDocument doc;
    richedit::loadDocument(doc, target);
    QTextCursor cursor(&doc);
    cursor.setPosition(1); // end of "a"
    richedit::insertDocument(
        cursor, document({paragraph({textRun("!")}, numbered), paragraph({textRun("n")}, numbered)}));
    EXPECT_EQ(textOf(doc), "a!\nn\nb");
    QTextList* list = doc.begin().textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(doc.lastBlock().textList(), list);

    // A plain paragraph pasted over the only item of a list leaves the rest of it numbered.
    richedit::loadDocument(doc, document({paragraph({textRun("item")}, numbered)}));
    cursor = QTextCursor(&doc);
    cursor.setPosition(2);
    richedit::insertDocument(cursor, document({paragraph({textRun("p")}), paragraph({textRun("q")})}));
    // The first pasted paragraph merges into "it" and brings its plain format, so that block
    // leaves the list; "q" joins "em" and keeps the item's numbered format.
    EXPECT_EQ(textOf(doc), "itp\nqem");
    EXPECT_EQ(doc.begin().textList(), nullptr);
    ASSERT_NE(doc.lastBlock().textList(), nullptr);
    // fromQtBlockFormat reads a block's format back into the model, numbering included.
    EXPECT_EQ(richedit::fromQtBlockFormat(doc.lastBlock()), numbered);
}

// A null cursor is ignored, and a model with no paragraphs leaves the document unchanged.
TEST(BridgeInsert, NullCursorAndEmptyModelDoNothing) {
    QTextCursor none;
    richedit::insertDocument(none, plainDocument({"x"}));
    QTextDocument doc;
    doc.setPlainText("abc");
    QTextCursor cursor(&doc);
    rtf::Document empty;
    empty.paragraphs.clear();
    richedit::insertDocument(cursor, empty);
    EXPECT_EQ(textOf(doc), "abc");
}

} // namespace
