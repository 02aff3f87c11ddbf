// Character and paragraph formats with the engine's record semantics.
#include "engine_fixture.h"

#include <QTextBlock>
#include <QTextLayout>

#include <cstring>

namespace enginetest {
namespace {

// Twelve characters in six two-letter runs: "ab" plain Arial at \fs20, "cd" bold, "ef" in Courier
// New, "gh" in colour 1, "ij" at \fs40 and "kl" underlined. The cases below pick ranges across
// these runs.
const char* kMixed =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red0\\green0\\blue255;}"
    "\\f0\\fs20 ab{\\b cd}{\\f1 ef}{\\cf1 gh}{\\fs40 ij}{\\ul kl}}";

TEST_F(EngineTest, CharFormatMaskSaysWhatIsUniform) {
    loadRtf(kMixed);
    // Fields: uniform holds bits that must be set in the returned mask; mixed holds bits that must
    // be clear; from and to are character offsets.
    struct Case {
        const char* name;
        int from;
        int to;
        std::uint32_t uniform; // these bits must be set
        std::uint32_t mixed;   // these must be clear
    };
    // For "size", offsets 7..9 take "h" (colour 1, \fs20) and "i" (automatic colour, \fs40). Size
    // and colour are therefore mixed while the face stays Arial.
    const std::vector<Case> cases = {
        {"plain run", 0, 2, CFM_BOLD | CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_UNDERLINE, 0},
        {"plain and bold", 0, 4, CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_ITALIC, CFM_BOLD | CFM_WEIGHT},
        {"plain and other face", 0, 6, CFM_SIZE | CFM_COLOR, CFM_FACE | CFM_BOLD},
        {"colour", 5, 7, CFM_SIZE | CFM_BOLD, CFM_COLOR | CFM_FACE},
        {"one colour", 6, 8, CFM_FACE | CFM_SIZE | CFM_COLOR, 0},
        {"size", 7, 9, CFM_FACE, CFM_SIZE | CFM_COLOR},
        {"underline", 9, 12, CFM_FACE | CFM_BOLD, CFM_UNDERLINE | CFM_UNDERLINETYPE | CFM_SIZE},
        {"everything", 0, 12, CFM_ITALIC | CFM_STRIKEOUT,
         CFM_BOLD | CFM_FACE | CFM_SIZE | CFM_COLOR | CFM_UNDERLINE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->setSel(c.from, c.to);
        CharFormat2 cf;
        // The returned mask equals the dwMask written into the record. A bit is set only when that
        // attribute is the same across the selection.
        const std::uint32_t mask = w->getCharFormat(SCF_SELECTION, cf);
        EXPECT_EQ(mask, cf.dwMask);
        EXPECT_EQ(mask & c.uniform, c.uniform);
        EXPECT_EQ(mask & c.mixed, 0u);
    }
    // An empty selection reports every attribute as known, taken from the caret: Arial, and \fs20
    // half-points as 200 twips.
    w->setSel(1, 1);
    CharFormat2 caret;
    EXPECT_EQ(w->getCharFormat(SCF_SELECTION, caret), CFM_ALL2);
    EXPECT_STREQ(caret.szFaceName, "Arial");
    EXPECT_EQ(caret.yHeight, 200);
}

// Over all six runs only the masked italic and colour change. The unmasked bold effect and the
// size of 999 are ignored, so both remain mixed and "cd" stays bold.
TEST_F(EngineTest, SetCharFormatAppliesOnlyTheMaskedAttributes) {
    loadRtf(kMixed);
    w->setSel(0, 12);
    CharFormat2 set;
    set.dwMask = CFM_ITALIC | CFM_COLOR;
    set.dwEffects = CFE_ITALIC | CFE_BOLD; // bold is not in the mask
    set.crTextColor = rtf::makeColor(0, 128, 0);
    set.yHeight = 999; // nor is the size
    ASSERT_TRUE(w->setCharFormat(SCF_SELECTION, set));
    CharFormat2 cf;
    const std::uint32_t mask = w->getCharFormat(SCF_SELECTION, cf);
    EXPECT_TRUE(mask & CFM_ITALIC);
    EXPECT_TRUE(cf.dwEffects & CFE_ITALIC);
    EXPECT_TRUE(mask & CFM_COLOR);
    EXPECT_EQ(cf.crTextColor, rtf::makeColor(0, 128, 0));
    EXPECT_FALSE(mask & CFM_BOLD); // still mixed
    EXPECT_FALSE(mask & CFM_SIZE); // still mixed
    w->setSel(2, 4);
    w->getCharFormat(SCF_SELECTION, cf);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    // The format change can be undone, but it carries the unknown undo name.
    EXPECT_EQ(w->getUndoName(), UID_UNKNOWN);
    EXPECT_TRUE(w->canUndo());

    // Face and size, then automatic colour back.
    w->setSel(0, 12);
    // Setting face, size and colour together makes all three uniform. CFE_AUTOCOLOR under
    // CFM_COLOR returns the text to automatic colour.
    CharFormat2 face;
    face.dwMask = CFM_FACE | CFM_SIZE | CFM_COLOR;
    std::strcpy(face.szFaceName, "Times New Roman");
    face.yHeight = 360;
    face.dwEffects = CFE_AUTOCOLOR;
    w->setCharFormat(SCF_SELECTION, face);
    EXPECT_EQ(w->getCharFormat(SCF_SELECTION, cf) & (CFM_FACE | CFM_SIZE | CFM_COLOR),
              CFM_FACE | CFM_SIZE | CFM_COLOR);
    EXPECT_STREQ(cf.szFaceName, "Times New Roman");
    EXPECT_EQ(cf.yHeight, 360);
    EXPECT_TRUE(cf.dwEffects & CFE_AUTOCOLOR);

    // Sub- and superscript share one mask.
    CharFormat2 sup;
    sup.dwMask = CFM_SUPERSCRIPT;
    sup.dwEffects = CFE_SUPERSCRIPT;
    w->setSel(0, 1);
    w->setCharFormat(SCF_SELECTION, sup);
    w->getCharFormat(SCF_SELECTION, cf);
    EXPECT_EQ(cf.dwEffects & (CFE_SUPERSCRIPT | CFE_SUBSCRIPT), CFE_SUPERSCRIPT);
}

// SCF_DEFAULT sets the window's default format, which text loaded later takes on: Courier New, 200
// twips, bold.
TEST_F(EngineTest, InsertionAndDefaultFormats) {
    loadText("");
    CharFormat2 def;
    def.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD;
    std::strcpy(def.szFaceName, "Courier New");
    def.yHeight = 200;
    def.dwEffects = CFE_BOLD;
    ASSERT_TRUE(w->setCharFormat(SCF_DEFAULT, def));
    CharFormat2 cf;
    w->getCharFormat(SCF_DEFAULT, cf);
    EXPECT_STREQ(cf.szFaceName, "Courier New");
    // Text loaded afterwards comes in with the default format.
    loadText("typed");
    w->setSel(0, 5);
    w->getCharFormat(SCF_SELECTION, cf);
    EXPECT_STREQ(cf.szFaceName, "Courier New");
    EXPECT_EQ(cf.yHeight, 200);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);

    // An empty selection sets the format of what is typed next.
    w->setSel(5, 5);
    CharFormat2 ital;
    ital.dwMask = CFM_ITALIC;
    ital.dwEffects = CFE_ITALIC;
    w->setCharFormat(SCF_SELECTION, ital);
    // The replace takes the italic set at the empty selection. Offsets 5..6 hold an italic "X",
    // while "typed" stays upright.
    w->replaceSel("X", true);
    w->setSel(5, 6);
    w->getCharFormat(SCF_SELECTION, cf);
    EXPECT_TRUE(cf.dwEffects & CFE_ITALIC);
    w->setSel(0, 5);
    w->getCharFormat(SCF_SELECTION, cf);
    EXPECT_FALSE(cf.dwEffects & CFE_ITALIC);
}

TEST_F(EngineTest, ParagraphFormatsIndentsTabsAndNumbering) {
    loadText("one\r\ntwo\r\nthree");
    w->setSel(0, 5); // paragraphs one and two
    ParaFormat2 pf;
    // Tab stop position and attributes share one value: 1440 is plain, 2880 carries alignment 2
    // above kTabAlignmentShift, and 4320 carries leader 1 above kTabLeaderShift.
    pf.dwMask = PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT | PFM_ALIGNMENT | PFM_TABSTOPS;
    pf.dxStartIndent = 720;
    pf.dxOffset = 360;
    pf.dxRightIndent = 144;
    pf.wAlignment = PFA_RIGHT;
    pf.cTabCount = 3;
    pf.rgxTabs[0] = 1440;
    pf.rgxTabs[1] = 2880 | (2 << kTabAlignmentShift);
    pf.rgxTabs[2] = 4320 | (1 << kTabLeaderShift);
    ASSERT_TRUE(w->setParaFormat(pf));

    ParaFormat2 got;
    const std::uint32_t mask = w->getParaFormat(got);
    // The right indent is checked as a value, but its mask bit is not required.
    EXPECT_EQ(mask & (PFM_STARTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS),
              PFM_STARTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS);
    EXPECT_EQ(got.dxStartIndent, 720);
    EXPECT_EQ(got.dxOffset, 360);
    EXPECT_EQ(got.dxRightIndent, 144);
    EXPECT_EQ(got.wAlignment, PFA_RIGHT);
    ASSERT_EQ(got.cTabCount, 3);
    EXPECT_EQ(got.rgxTabs[1], 2880 | (2 << kTabAlignmentShift));
    EXPECT_EQ(got.rgxTabs[2], 4320 | (1 << kTabLeaderShift));

    // Over all three paragraphs the alignment is mixed; a relative start indent moves from each.
    w->setSel(0, -1);
    EXPECT_FALSE(w->getParaFormat(got) & PFM_ALIGNMENT);
    // PFM_OFFSETINDENT adds dxStartIndent to each selected paragraph's own start indent. The first
    // paragraph goes from 720 to 820, the third from 0 to 100.
    ParaFormat2 rel;
    rel.dwMask = PFM_OFFSETINDENT;
    rel.dxStartIndent = 100;
    w->setParaFormat(rel);
    w->setSel(0, 0);
    w->getParaFormat(got);
    EXPECT_EQ(got.dxStartIndent, 820);
    w->setSel(12, 12);
    w->getParaFormat(got);
    EXPECT_EQ(got.dxStartIndent, 100);

    // Numbering, and refusals of values the engine does not know.
    w->setSel(0, -1);
    // Numbering starts at 3, with a period after each number, over all three paragraphs.
    ParaFormat2 num;
    num.dwMask = PFM_NUMBERING | PFM_NUMBERINGSTART | PFM_NUMBERINGSTYLE;
    num.wNumbering = PFN_ARABIC;
    num.wNumberingStart = 3;
    num.wNumberingStyle = PFNS_PERIOD;
    ASSERT_TRUE(w->setParaFormat(num));
    EXPECT_EQ(w->getParaFormat(got) & PFM_NUMBERING, PFM_NUMBERING);
    EXPECT_EQ(got.wNumbering, PFN_ARABIC);
    EXPECT_EQ(got.wNumberingStart, 3);
    // An alignment of 7 and a tab count of 33 are each rejected with false.
    ParaFormat2 bad;
    bad.dwMask = PFM_ALIGNMENT;
    bad.wAlignment = 7;
    EXPECT_FALSE(w->setParaFormat(bad));
    bad.dwMask = PFM_TABSTOPS;
    bad.cTabCount = 33;
    EXPECT_FALSE(w->setParaFormat(bad));

    // Everything survives RTF.
    const std::string rtf = streamOutString(*w, SF_RTF);
    loadRtf(rtf);
    w->setSel(0, 0);
    w->getParaFormat(got);
    EXPECT_EQ(got.dxStartIndent, 820);
    EXPECT_EQ(got.wNumbering, PFN_ARABIC);
    EXPECT_EQ(got.cTabCount, 3);
}

// Each rule must read back unchanged with its spacing value. Rules 0 to 2 are given no value.
TEST_F(EngineTest, LineSpacingRulesRoundTrip) {
    loadText("x");
    struct Case {
        std::uint8_t rule;
        std::int32_t dy;
    };
    for (const Case c : std::vector<Case>{{0, 0}, {1, 0}, {2, 0}, {3, 300}, {4, 280}, {5, 50}}) {
        SCOPED_TRACE(int(c.rule));
        ParaFormat2 pf;
        pf.dwMask = PFM_LINESPACING;
        pf.bLineSpacingRule = c.rule;
        pf.dyLineSpacing = c.dy;
        w->setParaFormat(pf);
        ParaFormat2 got;
        w->getParaFormat(got);
        EXPECT_EQ(got.bLineSpacingRule, c.rule);
        EXPECT_EQ(got.dyLineSpacing, c.dy);
    }
}

// The address spans offsets 4 to 27. So 8..10 lies inside it, 0..3 is "see" before it, and 27 is
// the full stop, which is left out of the link.
TEST_F(EngineTest, AutoUrlDetectionShowsLinksWithoutWritingThem) {
    loadText("see http://example.org/page. and more");
    w->setSel(8, 10);
    CharFormat2 cf;
    w->getCharFormat(SCF_SELECTION, cf);
    EXPECT_FALSE(cf.dwEffects & CFE_LINK);
    // Turning detection on marks text already loaded, without a new load.
    ASSERT_TRUE(w->autoUrlDetect(true));
    EXPECT_TRUE(w->getAutoUrlDetect());
    w->getCharFormat(SCF_SELECTION, cf);
    EXPECT_TRUE(cf.dwEffects & CFE_LINK);
    w->setSel(0, 3);
    w->getCharFormat(SCF_SELECTION, cf);
    EXPECT_FALSE(cf.dwEffects & CFE_LINK);
    w->setSel(27, 28); // the full stop after the address
    w->getCharFormat(SCF_SELECTION, cf);
    EXPECT_FALSE(cf.dwEffects & CFE_LINK);
    // Detected links change only how text is reported. The RTF written out carries no HYPERLINK
    // field for them.
    EXPECT_EQ(streamOutString(*w, SF_RTF).find("HYPERLINK"), std::string::npos);
    w->autoUrlDetect(false);
    EXPECT_FALSE(w->getAutoUrlDetect());
}

// The addresses a paragraph shows as links: the highlighter's ranges in its layout.
std::vector<QString> shownLinks(const QTextBlock& block) {
    std::vector<QString> out;
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (r.format.fontUnderline()) out.push_back(block.text().mid(r.start, r.length));
    return out;
}

// A load highlights only the paragraphs that may hold an address, and the highlighter follows the
// edits after it.
TEST_F(EngineTest, AutoUrlDetectionShowsTheAddressesOfALoadAndOfLaterEdits) {
    ASSERT_TRUE(w->autoUrlDetect(true));
    // The six paragraphs are: plain text; an address ending before ", now"; an uppercase WWW
    // address; "a: b", with a colon but no address; a bold mailto address and an ftp address; and
    // a final plain paragraph.
    loadRtf("{\\rtf1\\ansi plain\\par see http://x.org/a, now\\par WWW.Example.com\\par a: b\\par "
            "{\\b mailto:me@x.org} and ftp://f.org\\par last}");
    const QTextDocument& doc = *w->document();
    const std::vector<std::vector<QString>> expected = {
        {}, {"http://x.org/a"}, {"WWW.Example.com"}, {}, {"mailto:me@x.org", "ftp://f.org"}, {}};
    ASSERT_EQ(doc.blockCount(), int(expected.size()));
    for (int i = 0; i < doc.blockCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shownLinks(doc.findBlockByNumber(i)), expected[std::size_t(i)]);
    }
    // Offset 5 is the end of "plain". The inserted address shows at once in the first paragraph,
    // which had none after the load.
    w->setSel(5, 5);
    w->replaceSel(" www.y.org", true);
    EXPECT_EQ(shownLinks(doc.firstBlock()), std::vector<QString>{"www.y.org"});
}

} // namespace
} // namespace enginetest
