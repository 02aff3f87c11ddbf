// Streaming in and out: formats, chunk sizes, the selection flag and errors left in the record.
#include "engine_fixture.h"
#include "richedit/format_properties.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace enginetest {
namespace {

// The document saved as RTF and read into `again` gives the same text, and saves the same again.
void expectSavedAndReadAlike(RichEditWindow& from, RichEditWindow& again) {
    const std::string first = streamOutString(from, SF_RTF);
    again.exLimitText(-1);
    streamInString(again, SF_RTF, first);
    EXPECT_EQ(again.getTextRange(0, -1), from.getTextRange(0, -1));
    EXPECT_EQ(streamOutString(again, SF_RTF), first);
}

TEST_F(EngineTest, StreamInReadsTextAndRtfWhateverTheChunkSize) {
    struct Case {
        const char* name;
        std::uint32_t format;
        std::string input;
        std::int32_t chunk;
        std::string text; // getTextRange(0, -1)
    };
    const std::vector<Case> cases = {
        {"text crlf", SF_TEXT, "one\r\ntwo\r\nthree", 1 << 20, "one\rtwo\rthree"},
        {"text lf and cr", SF_TEXT, "a\nb\rc", 1, "a\rb\rc"},
        {"text latin1 byte", SF_TEXT, "caf\xE9", 2, "caf\xC3\xA9"},
        {"text utf8", SF_TEXT, "\xE2\x82\xAC 5", 3, "\xE2\x82\xAC 5"},
        {"rtf", SF_RTF, "{\\rtf1\\ansi {\\b bold} plain\\par next}", 5, "bold plain\rnext"},
        {"rtf in one-byte chunks", SF_RTF, "{\\rtf1 caf\\'e9\\par x}", 1, "caf\xC3\xA9\rx"},
        {"rtf flag on plain text", SF_RTF, "not rtf at all", 4, "not rtf at all"},
        {"empty", SF_RTF, "", 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditStream s = readerOf(c.input, c.chunk);
        w->streamIn(c.format, s);
        EXPECT_EQ(s.error, 0u);
        EXPECT_EQ(w->getTextRange(0, -1), c.text);
        EXPECT_FALSE(w->getModify());
        EXPECT_FALSE(w->canUndo());
    }
}

TEST_F(EngineTest, StreamInErrorIsLeftInTheRecordAndKeepsWhatArrived) {
    EditStream s = readerOf("first part, second part", 6, 2, 1234);
    w->streamIn(SF_TEXT, s);
    EXPECT_EQ(s.error, 1234u);
    EXPECT_EQ(w->getTextRange(0, -1), "first part, ");
}

TEST_F(EngineTest, StreamOutErrorStopsTheEngineAndIsLeftInTheRecord) {
    loadText(std::string(10000, 'x'));
    int calls = 0;
    EditStream s;
    s.callback = [&](char*, std::int32_t size, std::int32_t* transferred) -> std::uint32_t {
        ++calls;
        *transferred = calls == 1 ? size : 0;
        return calls == 1 ? 0 : 8;
    };
    const int written = w->streamOut(SF_TEXT, s);
    EXPECT_EQ(s.error, 8u);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(written, 4096);
}

TEST_F(EngineTest, StreamOutTextUsesCrlfAndSelectionFlagWritesTheSelectionOnly) {
    loadText("alpha\nbeta\ngamma");
    EXPECT_EQ(streamOutString(*w, SF_TEXT), "alpha\r\nbeta\r\ngamma");
    w->setSel(6, 13);
    EXPECT_EQ(streamOutString(*w, SF_TEXT | SFF_SELECTION), "beta\r\nga");
    const std::string rtf = streamOutString(*w, SF_RTF | SFF_SELECTION);
    EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(rtf.find("beta"), std::string::npos);
    EXPECT_EQ(rtf.find("alpha"), std::string::npos);
}

TEST_F(EngineTest, StreamInWithSelectionFlagReplacesTheSelectionUndoably) {
    loadText("Hello world");
    w->setSel(6, 11);
    EditStream s = readerOf("{\\rtf1 {\\i there}}");
    w->streamIn(SF_RTF | SFF_SELECTION, s);
    EXPECT_EQ(w->getTextRange(0, -1), "Hello there");
    EXPECT_TRUE(w->getModify());
    ASSERT_TRUE(w->canUndo());
    w->setSel(7, 8);
    CharFormat2 cf;
    w->getCharFormat(SCF_SELECTION, cf);
    EXPECT_TRUE(cf.dwEffects & CFE_ITALIC);
    w->undo();
    EXPECT_EQ(w->getTextRange(0, -1), "Hello world");

    w->setSel(0, 5);
    streamInString(*w, SF_TEXT | SFF_SELECTION, "Bye\r\nnow,");
    EXPECT_EQ(w->getTextRange(0, -1), "Bye\rnow, world");
}

TEST_F(EngineTest, RoundTripKeepsTextAndFormats) {
    loadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
            "\\f0\\fs24 Plain {\\b bold} {\\i\\cf1 red italic}\\par"
            "\\pard\\qc\\li720\\fi-360 {\\f1\\fs32 centred}}");
    RichEditWindow again;
    expectSavedAndReadAlike(*w, again);

    again.setSel(6, 10);
    CharFormat2 cf;
    again.getCharFormat(SCF_SELECTION, cf);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    again.setSel(11, 21);
    again.getCharFormat(SCF_SELECTION, cf);
    EXPECT_TRUE(cf.dwEffects & CFE_ITALIC);
    EXPECT_EQ(cf.crTextColor, rtf::makeColor(255, 0, 0));
    again.setSel(23, 23);
    ParaFormat2 pf;
    again.getParaFormat(pf);
    EXPECT_EQ(pf.wAlignment, PFA_CENTER);
    EXPECT_EQ(pf.dxStartIndent, 360);
    EXPECT_EQ(pf.dxOffset, 360);
}

// A load inserts by format index, an insertion over the selection through the cursor: into an empty
// window both must build the same paragraphs, lists and runs with the same Qt formats.
// A format without the number of the list or table it belongs to: Qt numbers those objects in the
// order it makes them, which a load (into an emptied document) and an insertion need not share.
// An embedded object's format names its own object, which each read makes anew.
QTextFormat numberless(QTextFormat format) {
    format.clearProperty(QTextFormat::ObjectIndex);
    format.clearProperty(CharObjectSerial);
    format.clearProperty(CharObject);
    return format;
}

TEST_F(EngineTest, LoadAndInsertionBuildTheSameDocument) {
    const std::string documents[] = {
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "\\f0\\fs24 Plain {\\b bold} {\\i\\cf1 red}{\\field{\\*\\fldinst HYPERLINK "
        "\"http://x.org\"}{\\fldrslt link}}\\par"
        "\\pard\\qc\\li720\\fi-360 {\\f1\\fs32 centred}\\line next\\par\\par\\par"
        "{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1}\\pard\\fi-360\\li360 one {\\ul two}\\par"
        "{\\pntext 2.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1}\\pard\\fi-360\\li360 {\\b three}\\par"
        "\\pard\\plain last}",
        // Nested lists of a list table, a level going on after a deeper one, a list left and taken up.
        "{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}\\fi-360\\li720}"
        "{\\listlevel\\levelnfc4{\\leveltext\\'02\\'01.;}\\fi-360\\li1440}\\listid10}}"
        "{\\*\\listoverridetable{\\listoverride\\listid10\\ls1}}"
        "\\ls1 one\\par\\ls1\\ilvl1 one a\\par\\ls1\\ilvl1 one b\\par\\ls1\\ilvl0 two\\par"
        "\\pard between\\par\\ls1 three\\par\\pard end}",
        // Blank paragraphs before a table, a table, text and blank paragraphs after it.
        "{\\rtf1\\ansi a\\par\\par\\par\\trowd\\cellx1000\\cellx2000\\intbl x\\cell {\\b y}\\cell\\row"
        "\\pard after\\par\\par\\par\\trowd\\cellx1500\\intbl z\\cell\\row\\pard last}",
        // Runs on both sides of a picture, runs that come back to an earlier format, one-letter runs.
        "{\\rtf1\\ansi a{\\b b}c{\\i d}{\\pict\\pngblip\\picw1\\pich1 89504e47}{\\i e}f{\\b g}{\\b\\i h}"
        "{\\pict\\pngblip\\picw1\\pich1 89504e47}\\par {\\ul x}y{\\ul z}}",
    };
    for (const std::string& rtf : documents) {
        SCOPED_TRACE(rtf);
        loadRtf(rtf);
        RichEditWindow inserted(nullptr, ES_MULTILINE);
        inserted.exLimitText(-1);
        inserted.setSel(0, -1);
        streamInString(inserted, SF_RTF | SFF_SELECTION, rtf);

        const QTextDocument& a = *w->document();
        const QTextDocument& b = *inserted.document();
        ASSERT_EQ(a.toPlainText(), b.toPlainText());
        ASSERT_EQ(a.blockCount(), b.blockCount());
        // An insertion's first paragraph keeps the mark, and its last one the format, of the
        // paragraph they landed in.
        for (QTextBlock x = a.begin(), y = b.begin(); x != a.lastBlock(); x = x.next(), y = y.next()) {
            SCOPED_TRACE(x.blockNumber());
            EXPECT_EQ(numberless(x.blockFormat()), numberless(y.blockFormat()));
            if (x != a.begin()) {
                EXPECT_EQ(numberless(x.charFormat()), numberless(y.charFormat()));
            }
            ASSERT_EQ(bool(x.textList()), bool(y.textList()));
            if (x.textList()) {
                EXPECT_EQ(x.textList()->format(), y.textList()->format());
                EXPECT_EQ(x.textList()->itemNumber(x), y.textList()->itemNumber(y));
            }
            QTextBlock::iterator i = x.begin(), j = y.begin();
            for (; !i.atEnd() && !j.atEnd(); ++i, ++j) {
                EXPECT_EQ(i.fragment().text(), j.fragment().text());
                EXPECT_EQ(numberless(i.fragment().charFormat()), numberless(j.fragment().charFormat()));
            }
            EXPECT_TRUE(i.atEnd() && j.atEnd());
        }
        EXPECT_FALSE(w->canUndo());
        ASSERT_TRUE(inserted.canUndo());
        inserted.undo();
        EXPECT_EQ(inserted.getTextRange(0, -1), "");
    }
}

// Blank paragraphs that repeat the one before them are loaded together; each must still be its own
// paragraph with the format and mark it had in the source.
TEST_F(EngineTest, RunsOfBlankParagraphsKeepTheirFormatsAndMarks) {
    loadRtf("{\\rtf1\\ansi\\pard\\qc\\fs40 big\\par\\par\\par\\pard\\fs20 x\\par\\par\\pard\\qr\\par\\par}");
    EXPECT_EQ(w->getTextRange(0, -1), "big\r\r\rx\r\r\r");
    RichEditWindow again;
    expectSavedAndReadAlike(*w, again);
    struct Expect {
        std::int32_t position;
        std::uint16_t alignment;
        std::int32_t heightTwips;
    };
    for (const Expect& e : {Expect{4, PFA_CENTER, 400}, Expect{5, PFA_CENTER, 400}, Expect{8, PFA_LEFT, 200},
                            Expect{9, PFA_RIGHT, 200}, Expect{10, PFA_RIGHT, 200}}) {
        SCOPED_TRACE(e.position);
        again.setSel(e.position, e.position);
        ParaFormat2 pf;
        again.getParaFormat(pf);
        EXPECT_EQ(pf.wAlignment, e.alignment);
        CharFormat2 cf;
        again.getCharFormat(SCF_SELECTION, cf);
        EXPECT_EQ(cf.yHeight, e.heightTwips);
    }
    loadText(std::string(1000, '\n'));
    EXPECT_EQ(w->getLineCount(), 1001);
}

TEST_F(EngineTest, StreamInWithoutRoomStopsAtTheLimit) {
    w->exLimitText(5);
    loadText("0123456789");
    EXPECT_EQ(w->getTextRange(0, -1), "01234");
    EXPECT_EQ(rec.count(EN_MAXTEXT), 1);
}

TEST_F(EngineTest, StreamInOverTheSelectionStopsAtTheLimitAndUndoesAsOneStep) {
    w->exLimitText(12);
    loadText("abc def");
    w->setSel(4, 7);
    streamInString(*w, SF_RTF | SFF_SELECTION, "{\\rtf1 one\\par two three}");
    // 12 characters at most: "abc " stays, "one", the break and "two " fit.
    EXPECT_EQ(w->getTextRange(0, -1), "abc one\rtwo ");
    EXPECT_EQ(rec.count(EN_MAXTEXT), 1);
    EXPECT_EQ(w->exGetSel().cpMin, 12);
    ASSERT_TRUE(w->canUndo());
    w->undo();
    EXPECT_EQ(w->getTextRange(0, -1), "abc def");
}

TEST_F(EngineTest, UnicodeTextStreamsAsUtf16) {
    const std::string utf16("h\0i\0\r\0\n\0\xAC\x20", 10);
    streamInString(*w, SF_TEXT | SF_UNICODE, utf16);
    EXPECT_EQ(w->getTextRange(0, -1), "hi\r\xE2\x82\xAC");
    EXPECT_EQ(streamOutString(*w, SF_TEXT | SF_UNICODE), std::string("h\0i\0\r\0\n\0\xAC\x20", 10));
}

TEST_F(EngineTest, ZeroFormatReadsNothing) {
    loadText("kept");
    EditStream s = readerOf("lost");
    EXPECT_EQ(w->streamIn(0, s), 0);
    EXPECT_EQ(w->getTextRange(0, -1), "kept");
}

} // namespace
} // namespace enginetest
