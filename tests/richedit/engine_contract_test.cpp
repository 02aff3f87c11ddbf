// What a host relies on from the engine at its corners: lines and positions at the ends of the
// text, ranges given as -1 or out of bounds, break counting in replaceSel, find ranges, format
// round trips, and robustness against odd records, callbacks and listeners that call back in.
#include "engine_fixture.h"

#include "richedit/engine_loader.h"

#include <climits>

namespace enginetest {
namespace {

TEST_F(EngineTest, LineQueriesAtTheEndsOfTheText) {
    struct Case {
        const char* name;
        const char* text;
        int lineCount;
        // A row is listed for each line index plus one past the last, and that extra index must
        // give -1. For example, "ab\rc" gives {0, 3, -1}.
        std::vector<int> lineIndex;  // for lines 0.. (one past the last gives -1)
        std::vector<int> lineLength; // for cp 0..length
        std::vector<int> lineOfChar; // for cp 0..length
    };
    const std::vector<Case> cases = {
        {"empty", "", 1, {0, -1}, {0}, {0}},
        {"one line", "ab", 1, {0, -1}, {2, 2, 2}, {0, 0, 0}},
        {"two lines", "ab\rc", 2, {0, 3, -1}, {2, 2, 2, 1, 1}, {0, 0, 0, 1, 1}},
        {"trailing break", "ab\r", 2, {0, 3, -1}, {2, 2, 2, 0}, {0, 0, 0, 1}},
        {"only breaks", "\r\r", 3, {0, 1, 2, -1}, {0, 0, 0}, {0, 1, 2}},
    };
    w->setTargetDevice(nullptr, 1); // no wrapping: lines are paragraphs
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadText(c.text);
        EXPECT_EQ(w->getLineCount(), c.lineCount);
        for (std::size_t i = 0; i < c.lineIndex.size(); ++i)
            EXPECT_EQ(w->lineIndex(int(i)), c.lineIndex[i]) << "line " << i;
        // An index well past the last line gives -1 as well, not just one past the last.
        EXPECT_EQ(w->lineIndex(c.lineCount + 5), -1);
        for (std::size_t cp = 0; cp < c.lineLength.size(); ++cp) {
            EXPECT_EQ(w->lineLength(int(cp)), c.lineLength[cp]) << "cp " << cp;
            EXPECT_EQ(w->exLineFromChar(int(cp)), c.lineOfChar[cp]) << "cp " << cp;
        }
        // Past the end: the last line; the caret's line for -1.
        EXPECT_EQ(w->exLineFromChar(9999), c.lineCount - 1);
        w->setSel(0, 0);
        EXPECT_EQ(w->lineIndex(-1), 0);
        EXPECT_EQ(w->exLineFromChar(-1), 0);
    }
}

TEST_F(EngineTest, TextRangesWithOpenOrOddEnds) {
    // The CRLF is stored as one break, so the text is 7 characters long and 'd' is at cp 4. That
    // is why "tail with -1" from 4 gives "def".
    loadText("abc\r\ndef");
    struct Case {
        const char* name;
        int cpMin;
        int cpMax;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"all with -1", 0, -1, "abc\rdef"},
        {"tail with -1", 4, -1, "def"},
        {"beyond the end", 2, 500, "c\rdef"},
        {"empty", 3, 3, ""},
        {"reversed", 5, 2, ""},
        {"negative start", -7, 2, "ab"},
        {"start past the end", 50, -1, ""},
        {"both negative", -3, -1, "abc\rdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(w->getTextRange(c.cpMin, c.cpMax), c.expected);
    }
}

// Each CRLF, lone LF or lone CR becomes one break, while LF followed by CR is two. "a\r\nb\nc\rd"
// holds four letters and three breaks, so its length is 7 and it has 4 lines.
TEST_F(EngineTest, ReplaceSelectionCountsEachBreakOnce) {
    struct Case {
        const char* name;
        const char* text;
        int paragraphs; // lines of the result (no wrapping)
        int length;
    };
    const std::vector<Case> cases = {
        {"crlf", "a\r\nb", 2, 3},
        {"lf", "a\nb", 2, 3},
        {"cr", "a\rb", 2, 3},
        {"mixed", "a\r\nb\nc\rd", 4, 7},
        {"lf cr is two", "a\n\rb", 3, 4},
        {"bare crlf", "\r\n", 2, 1},
    };
    w->setTargetDevice(nullptr, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty text, so the caret check below expects the caret right after
        // the whole inserted text.
        loadText("");
        w->replaceSel(c.text, true);
        EXPECT_EQ(w->getLineCount(), c.paragraphs);
        EXPECT_EQ(w->getTextLengthEx(GTL_NUMCHARS, 0), c.length);
        EXPECT_EQ(w->exGetSel(), (CharRange{c.length, c.length}));
    }
}

TEST_F(EngineTest, FindRangesAsTheHostBuildsThem) {
    // "one" occurs at 0 and 8, and the text is 15 characters long.
    loadText("one two one two");
    struct Case {
        const char* name;
        std::uint32_t flags;
        int cpMin;
        int cpMax;
        int expected;
    };
    const int length = 15;
    // Going down, cpMax -1 means the end of the text. The range 9..12 misses the match at 8
    // because the match must start inside the range.
    const std::vector<Case> cases = {
        {"down to -1", FR_DOWN, 0, -1, 0},
        {"down from a start", FR_DOWN, 1, -1, 8},
        {"down to the length", FR_DOWN, 1, length, 8},
        {"down, range too short", FR_DOWN, 9, 12, -1},
        {"up from the end", 0, length, 0, 8},
        {"up, match must end before the start", 0, 10, 0, 0},
        {"up, start at a match end", 0, 11, 0, 8},
        {"up with -1 runs to the start", 0, length, -1, 8},
        {"down, start past the end", FR_DOWN, 99, -1, -1},
        {"down, negative start", FR_DOWN, -5, -1, 0},
        {"up, start past the end", 0, 99, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharRange found;
        EXPECT_EQ(w->findTextEx(c.flags, c.cpMin, c.cpMax, "one", &found), c.expected);
        // On a miss, the found range is set to {-1, -1}, not left unchanged.
        if (c.expected >= 0)
            EXPECT_EQ(found, (CharRange{c.expected, c.expected + 3}));
        else
            EXPECT_EQ(found, (CharRange{-1, -1}));
    }
    // An empty pattern finds nothing, and a null range pointer is accepted.
    EXPECT_EQ(w->findTextEx(FR_DOWN, 0, -1, "", nullptr), -1);
    EXPECT_EQ(w->findTextEx(FR_DOWN, 0, -1, "two", nullptr), 4);
}

TEST_F(EngineTest, ObjectsCountAsOneCharacterEverywhere) {
    loadText("ab\rcd");
    w->setTargetDevice(nullptr, 1);
    w->setSel(1, 1);
    // With the caret at 1, the object is inserted after 'a', and the caret then sits after it at
    // 2.
    ASSERT_TRUE(w->getOleInterface()->insertObject(pictureObject(200)));
    // a <obj> b \r c d
    EXPECT_EQ(w->getTextLengthEx(GTL_NUMCHARS, 0), 6);
    EXPECT_EQ(w->exGetSel(), (CharRange{2, 2}));
    EXPECT_EQ(w->lineIndex(1), 4);
    EXPECT_EQ(w->lineLength(0), 3);
    EXPECT_EQ(w->exLineFromChar(4), 1);
    CharRange found;
    EXPECT_EQ(w->findTextEx(FR_DOWN, 0, -1, "cd", &found), 4);
    w->setSel(0, 3);
    EXPECT_EQ(w->getSelText().size(), std::size_t(5)); // a, U+FFFC (three bytes), b
    w->setSel(1, 2);
    // A selection that spans exactly the object reports the object selection type.
    EXPECT_EQ(w->selectionType(), SEL_OBJECT);
    // Replacing that selection removes the object from the object list as well as from the text.
    w->replaceSel("X", true);
    EXPECT_EQ(w->getTextRange(0, -1), "aXb\rcd");
    EXPECT_EQ(w->getOleInterface()->getObjectCount(), 0);
}

// A format set on an empty selection is stored as the insertion format. The character then typed
// at 5 carries it, which is checked by selecting 5..6.
TEST_F(EngineTest, EmptySelectionFormatIsTheInsertionFormat) {
    loadText("plain");
    w->setSel(5, 5);
    CharFormat2 set;
    set.dwMask = CFM_BOLD | CFM_SIZE;
    set.dwEffects = CFE_BOLD;
    set.yHeight = 360;
    ASSERT_TRUE(w->setCharFormat(SCF_SELECTION, set));
    EXPECT_FALSE(w->getModify()) << "a caret format is no change to the text";
    CharFormat2 got;
    // Both the bold bit and the size must come back as defined in the mask, not only in the
    // effects.
    const std::uint32_t mask = w->getCharFormat(SCF_SELECTION, got);
    EXPECT_EQ(mask & (CFM_BOLD | CFM_SIZE), CFM_BOLD | CFM_SIZE);
    EXPECT_TRUE(got.dwEffects & CFE_BOLD);
    EXPECT_EQ(got.yHeight, 360);
    w->replaceSel("B", true);
    w->setSel(5, 6);
    w->getCharFormat(SCF_SELECTION, got);
    EXPECT_TRUE(got.dwEffects & CFE_BOLD);
    EXPECT_EQ(got.yHeight, 360);
}

// The cases share one paragraph and run in order. "offset alone keeps the start" depends on the
// 1440 set by "indents" just before it.
TEST_F(EngineTest, ParagraphRecordsRoundTrip) {
    loadText("one\rtwo");
    w->setSel(0, 0);
    struct Case {
        const char* name;
        std::uint32_t mask;
        void (*fill)(ParaFormat2&);
        void (*check)(const ParaFormat2&);
    };
    const std::vector<Case> cases = {
        {"arabic numbering from 1", PFM_NUMBERING | PFM_NUMBERINGSTART,
         [](ParaFormat2& p) {
             p.wNumbering = PFN_ARABIC;
             p.wNumberingStart = 1;
         },
         [](const ParaFormat2& p) {
             EXPECT_EQ(p.wNumbering, PFN_ARABIC);
             EXPECT_EQ(p.wNumberingStart, 1);
         }},
        {"bullets", PFM_NUMBERING, [](ParaFormat2& p) { p.wNumbering = PFN_BULLET; },
         [](const ParaFormat2& p) { EXPECT_EQ(p.wNumbering, PFN_BULLET); }},
        {"numbering off", PFM_NUMBERING, [](ParaFormat2& p) { p.wNumbering = 0; },
         [](const ParaFormat2& p) { EXPECT_EQ(p.wNumbering, 0); }},
        {"indents", PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT,
         [](ParaFormat2& p) {
             p.dxStartIndent = 1440;
             p.dxOffset = -360;
             p.dxRightIndent = 720;
         },
         [](const ParaFormat2& p) {
             EXPECT_EQ(p.dxStartIndent, 1440);
             EXPECT_EQ(p.dxOffset, -360);
             EXPECT_EQ(p.dxRightIndent, 720);
         }},
        {"offset alone keeps the start", PFM_OFFSET, [](ParaFormat2& p) { p.dxOffset = 500; },
         [](const ParaFormat2& p) {
             EXPECT_EQ(p.dxStartIndent, 1440);
             EXPECT_EQ(p.dxOffset, 500);
         }},
        {"tab stops keep their packing", PFM_TABSTOPS,
         [](ParaFormat2& p) {
             p.cTabCount = 3;
             p.rgxTabs[0] = 720;
             // A tab stop packs its position in the low bits and its alignment and leader above
             // the shifts. The round trip must return the same packed values.
             p.rgxTabs[1] = 1440 | (1 << kTabAlignmentShift);                          // centred
             p.rgxTabs[2] = 2880 | (2 << kTabAlignmentShift) | (1 << kTabLeaderShift); // right, dots
         },
         [](const ParaFormat2& p) {
             ASSERT_EQ(p.cTabCount, 3);
             EXPECT_EQ(p.rgxTabs[0], 720);
             EXPECT_EQ(p.rgxTabs[1], 1440 | (1 << kTabAlignmentShift));
             EXPECT_EQ(p.rgxTabs[2], 2880 | (2 << kTabAlignmentShift) | (1 << kTabLeaderShift));
             // Entries past cTabCount come back as zero.
             EXPECT_EQ(p.rgxTabs[3], 0);
         }},
        {"32 tab stops", PFM_TABSTOPS,
         [](ParaFormat2& p) {
             p.cTabCount = MAX_TAB_STOPS;
             for (int i = 0; i < MAX_TAB_STOPS; ++i)
                 p.rgxTabs[i] = 100 * (i + 1);
         },
         [](const ParaFormat2& p) {
             ASSERT_EQ(p.cTabCount, MAX_TAB_STOPS);
             // The last of 32 stops is 100 * 32 = 3200, which shows that the full table is kept.
             EXPECT_EQ(p.rgxTabs[31], 3200);
         }},
        {"no tab stops", PFM_TABSTOPS, [](ParaFormat2& p) { p.cTabCount = 0; },
         [](const ParaFormat2& p) { EXPECT_EQ(p.cTabCount, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParaFormat2 set;
        set.dwMask = c.mask;
        c.fill(set);
        ASSERT_TRUE(w->setParaFormat(set));
        ParaFormat2 got;
        const std::uint32_t mask = w->getParaFormat(got);
        EXPECT_EQ(mask & c.mask, c.mask);
        c.check(got);
    }
}

TEST_F(EngineTest, OddRecordsAreRefusedOrIgnored) {
    loadText("abc");
    // The before-format is read over the same selection the cases act on, so the check after the
    // loop compares like with like.
    w->setSel(0, 3);
    CharFormat2 before;
    w->getCharFormat(SCF_SELECTION, before);
    struct Case {
        const char* name;
        bool (*apply)(IRichEditEngine&);
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"char record of no known size",
         [](IRichEditEngine& e) {
             CharFormat2 f;
             f.cbSize = 7;
             f.dwMask = CFM_BOLD;
             f.dwEffects = CFE_BOLD;
             return e.setCharFormat(SCF_SELECTION, f);
         },
         false},
        {"char record of size zero",
         [](IRichEditEngine& e) {
             CharFormat2 f;
             f.cbSize = 0;
             f.dwMask = CFM_ITALIC;
             f.dwEffects = CFE_ITALIC;
             return e.setCharFormat(SCF_SELECTION, f);
         },
         false},
        {"para record of no known size",
         [](IRichEditEngine& e) {
             ParaFormat2 p;
             p.cbSize = 1000;
             p.dwMask = PFM_ALIGNMENT;
             p.wAlignment = PFA_CENTER;
             return e.setParaFormat(p);
         },
         false},
        {"33 tab stops",
         [](IRichEditEngine& e) {
             ParaFormat2 p;
             p.dwMask = PFM_TABSTOPS;
             p.cTabCount = 33;
             return e.setParaFormat(p);
         },
         false},
        {"negative tab count",
         [](IRichEditEngine& e) {
             ParaFormat2 p;
             p.dwMask = PFM_TABSTOPS;
             p.cTabCount = -1;
             return e.setParaFormat(p);
         },
         false},
        {"alignment out of range",
         [](IRichEditEngine& e) {
             ParaFormat2 p;
             p.dwMask = PFM_ALIGNMENT;
             p.wAlignment = 77;
             return e.setParaFormat(p);
         },
         false},
        {"garbage mask bits with no attribute behind them",
         [](IRichEditEngine& e) {
             CharFormat2 f;
             // This record is accepted, but because the mask names no known attribute, the
             // all-ones effects must not switch bold or italic on.
             f.dwMask = 0x01000000; // no attribute has this bit
             f.dwEffects = 0xFFFFFFFF;
             return e.setCharFormat(SCF_SELECTION, f);
         },
         true},
        {"unknown scope bits",
         [](IRichEditEngine& e) {
             CharFormat2 f;
             f.dwMask = CFM_STRIKEOUT;
             f.dwEffects = 0;
             // Unknown scope bits do not cause a refusal. The record is applied and clears
             // strikeout only.
             return e.setCharFormat(0x8000, f);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.apply(*w), c.accepted);
    }
    CharFormat2 after;
    w->getCharFormat(SCF_SELECTION, after);
    // Only bold and italic are compared, because the accepted strikeout case may legitimately
    // change other effects.
    EXPECT_EQ(after.dwEffects & (CFE_BOLD | CFE_ITALIC), before.dwEffects & (CFE_BOLD | CFE_ITALIC));
    ParaFormat2 para;
    w->getParaFormat(para);
    EXPECT_EQ(para.wAlignment, PFA_LEFT);
    EXPECT_EQ(para.cTabCount, 0);
    EXPECT_EQ(w->getTextRange(0, -1), "abc");

    // The short single-byte record (CHARFORMAT, 60 bytes) is understood; its mask is cut to
    // what that record holds.
    CharFormat2 small;
    small.cbSize = 60;
    small.dwMask = CFM_BOLD | CFM_BACKCOLOR;
    small.dwEffects = CFE_BOLD;
    small.crBackColor = 0x0000FF;
    EXPECT_TRUE(w->setCharFormat(SCF_SELECTION, small));
    w->getCharFormat(SCF_SELECTION, after);
    EXPECT_TRUE(after.dwEffects & CFE_BOLD);
    // Back colour lies outside the 60-byte record, so its mask bit is dropped and the colour is
    // left unapplied.
    EXPECT_NE(after.crBackColor, 0x0000FFu);
}

TEST_F(EngineTest, StreamCallbacksThatMisbehave) {
    struct Case {
        const char* name;
        std::function<std::uint32_t(char*, std::int32_t, std::int32_t*)> callback;
        std::string text;
        std::uint32_t error;
    };
    // The counter is shared through a pointer because each case holds its own copy of the
    // callback. The reset before every case must reach that copy.
    auto calls = std::make_shared<int>(0);
    const std::vector<Case> cases = {
        {"no callback", nullptr, "", 0},
        {"claims more than it was given room for",
         [calls](char* b, std::int32_t size, std::int32_t* n) -> std::uint32_t {
             if ((*calls)++) {
                 *n = 0;
                 return 0;
             }
             // The first call fills the buffer and claims 1000 bytes more. The expected 64 KiB of
             // 'x' means the claim is cut back to the buffer's size.
             std::fill_n(b, size, 'x');
             *n = size + 1000;
             return 0;
         },
         std::string(64 * 1024, 'x'), 0},
        {"negative count",
         [](char*, std::int32_t, std::int32_t* n) -> std::uint32_t {
             *n = -5;
             return 0;
         },
         "", 0},
        {"error at once",
         [](char*, std::int32_t, std::int32_t* n) -> std::uint32_t {
             *n = 0;
             return 5;
         },
         "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *calls = 0;
        EditStream s;
        s.callback = c.callback;
        // The error is preset to a value no case expects, so each check proves that streamIn wrote
        // the callback's result, 0 included.
        s.error = 1234;
        w->streamIn(SF_TEXT, s);
        EXPECT_EQ(s.error, c.error);
        EXPECT_EQ(w->getTextRange(0, -1), c.text);
    }

    // Stream-out: a callback that takes nothing, more than offered, or fails half-way.
    loadText(std::string(10000, 'y'));
    struct OutCase {
        const char* name;
        // A value of -1 makes the callback claim three times the offered size.
        std::int32_t takeAtMost; // -1: claims more than offered
        int failOnCall;          // 0: never
        int expectedBytes;
        std::uint32_t error;
    };
    const std::vector<OutCase> outCases = {
        {"takes all", 1 << 30, 0, 10000, 0},
        {"claims too much", -1, 0, 10000, 0},
        {"takes nothing", 0, 0, 0, 0},
        {"fails on the second buffer", 1 << 30, 2, 4096, 8},
    };
    for (const OutCase& c : outCases) {
        SCOPED_TRACE(c.name);
        int call = 0;
        int seen = 0;
        EditStream s;
        s.callback = [&](char*, std::int32_t size, std::int32_t* n) -> std::uint32_t {
            ++call;
            if (c.failOnCall && call == c.failOnCall) {
                *n = 0;
                return 8;
            }
            *n = c.takeAtMost < 0 ? size * 3 : std::min(size, c.takeAtMost);
            // Only what was actually offered is counted, so an overclaim cannot inflate `seen`.
            seen += std::min(size, *n);
            return 0;
        };
        // The return value is the number of bytes handed over, and it matches what the callback
        // saw.
        EXPECT_EQ(w->streamOut(SF_TEXT, s), c.expectedBytes);
        EXPECT_EQ(seen, c.expectedBytes);
        EXPECT_EQ(s.error, c.error);
    }
    EditStream none;
    // A stream with no callback writes nothing and returns 0.
    EXPECT_EQ(w->streamOut(SF_RTF, none), 0);
}

TEST_F(EngineTest, StreamInNotifiesOnceAndLeavesTheTextUnmodified) {
    loadText("old text");
    w->setSel(2, 2);
    rec.seen.clear();
    streamInString(*w, SF_RTF, "{\\rtf1 new {\\b text}\\par more}");
    // A whole-text load sends one change and one selection notification, whatever its structure.
    // It moves the caret to 0 and leaves no undo step.
    EXPECT_EQ(rec.count(EN_CHANGE), 1);
    EXPECT_EQ(rec.count(EN_SELCHANGE), 1);
    EXPECT_EQ(w->exGetSel(), (CharRange{0, 0}));
    EXPECT_FALSE(w->getModify());
    EXPECT_FALSE(w->canUndo());

    w->setModify(true);
    // Streaming out leaves the modified flag as it was, whether the flag is set or clear.
    streamOutString(*w, SF_RTF);
    EXPECT_TRUE(w->getModify()) << "writing out does not clear the flag";
    w->setModify(false);
    streamOutString(*w, SF_TEXT);
    EXPECT_FALSE(w->getModify());

    // Over the selection: an edit like any other.
    w->setSel(0, 3);
    EditStream s = readerOf("NEW");
    // Streaming into the selection counts as an edit: the modified flag is set and the first three
    // characters are replaced.
    w->streamIn(SF_TEXT | SFF_SELECTION, s);
    EXPECT_TRUE(w->getModify());
    EXPECT_EQ(w->getTextRange(0, 3), "NEW");
}

TEST_F(EngineTest, StreamInStopsAtTheTextLimitAndSaysSo) {
    w->exLimitText(10);
    rec.seen.clear();
    // The 16 characters are cut to the limit of 10, and one EN_MAXTEXT is raised. A truncated load
    // still leaves the text unmodified.
    loadText("0123456789ABCDEF");
    EXPECT_EQ(w->getTextRange(0, -1), "0123456789");
    EXPECT_EQ(rec.count(EN_MAXTEXT), 1);
    EXPECT_FALSE(w->getModify());
    w->exLimitText(0);
    // A limit of 0 stores the engine's zero-limit value, not 0.
    EXPECT_EQ(w->getLimitText(), kExLimitTextZeroLimit);
}

TEST_F(EngineTest, SelectionNotificationsFollowRealChangesOnly) {
    loadText("0123456789");
    struct Case {
        const char* name;
        int start;
        int end;
        int notifications;
    };
    // The cases run in order, and each notification count is measured against the previous case's
    // selection. 5..3 matches 3..5, and 50..60 clamps to 10..10, so repeating 10..10 is silent.
    const std::vector<Case> cases = {
        {"move", 3, 5, 1},
        {"same again", 3, 5, 0},
        {"reversed is the same", 5, 3, 0},
        {"collapse", 4, 4, 1},
        {"clamped onto the end", 50, 60, 1},
        {"the end again", 10, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.seen.clear();
        w->setSel(c.start, c.end);
        EXPECT_EQ(rec.count(EN_SELCHANGE), c.notifications);
        if (c.notifications) {
            // The notification carries the selection as it is after the change.
            EXPECT_EQ(rec.seen.back().selection, w->exGetSel());
        }
    }
    w->setSel(0, 0);
    rec.seen.clear();
    w->replaceSel("ab\r\ncd", true);
    // A multi-line insertion that contains a CRLF still raises a single change and a single
    // selection notification.
    EXPECT_EQ(rec.count(EN_CHANGE), 1) << "one operation, one change";
    EXPECT_EQ(rec.count(EN_SELCHANGE), 1);
}

TEST_F(EngineTest, UndoNamesOfTheHostsOperations) {
    struct Case {
        const char* name;
        void (*act)(IRichEditEngine&);
        int undoName;
    };
    const std::vector<Case> cases = {
        {"replace selection", [](IRichEditEngine& e) { e.replaceSel("x", true); }, UID_TYPING},
        {"cut",
         [](IRichEditEngine& e) {
             e.setSel(0, 2);
             e.cut();
         },
         UID_CUT},
        {"paste",
         [](IRichEditEngine& e) {
             // "ab" is copied and pasted at 4, which gives the paste its own undo step.
             e.setSel(0, 2);
             e.copy();
             e.setSel(4, 4);
             e.paste();
         },
         UID_PASTE},
        {"clear",
         [](IRichEditEngine& e) {
             e.setSel(0, 2);
             e.clear();
         },
         UID_DELETE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reloads the text, and a load leaves no undo step, so the undo name starts as
        // UID_UNKNOWN.
        loadText("abcdef");
        EXPECT_EQ(w->getUndoName(), UID_UNKNOWN);
        c.act(*w);
        ASSERT_TRUE(w->canUndo());
        EXPECT_EQ(w->getUndoName(), c.undoName);
        // Undo must restore the loaded text and move the same name onto the redo side.
        ASSERT_TRUE(w->undo());
        EXPECT_EQ(w->getRedoName(), c.undoName);
        EXPECT_EQ(w->getTextRange(0, -1), "abcdef");
    }
}

// A listener that calls back into the engine from its notifications.
class Reentrant : public IRichEditListener {
public:
    explicit Reentrant(IRichEditEngine& e) : engine(e) {}
    void onNotify(const Notification& n) override {
        ++calls;
        if (calls > 1000) return; // a runaway loop is the failure, not a hang
        if (n.code == EN_CHANGE) {
            seenSel = engine.exGetSel();
            // Editing inside EN_CHANGE raises a further change. The test relies on the engine not
            // recursing on it without end.
            engine.replaceSel("!", true); // an edit inside the change notification
        } else if (n.code == EN_SELCHANGE) {
            // Moving the selection inside EN_SELCHANGE raises further selection changes at 0 once
            // the first has moved it.
            engine.setSel(0, 0);
            engine.getTextRange(0, -1);
        }
    }
    IRichEditEngine& engine;
    int calls = 0;
    CharRange seenSel;
};

TEST_F(EngineTest, ListenerCallingBackDoesNotLoop) {
    loadText("abc");
    w->setSel(3, 3);
    Reentrant listener(*w);
    w->setListener(&listener);
    w->replaceSel("d", true);
    // A bound of 20 calls shows that nested notifications stop well before the 1000-call cutoff in
    // the listener.
    EXPECT_LT(listener.calls, 20);
    const std::string text = w->getTextRange(0, -1);
    // Only the prefix and the presence of 'd' are fixed, because nested edits may add '!'
    // characters at the caret.
    EXPECT_EQ(text.substr(0, 3), "abc");
    EXPECT_NE(text.find('d'), std::string::npos);
    // Later operations still notify.
    const int before = listener.calls;
    w->setListener(&rec);
    rec.seen.clear();
    w->replaceSel("z", true);
    EXPECT_EQ(rec.count(EN_CHANGE), 1);
    // Swapping in the recording listener leaves the first one's count no lower. The change count
    // above shows that notifications still flow after the nested edits.
    EXPECT_GE(listener.calls, before);
}

TEST_F(EngineTest, PositionsOfCharactersInBothVersions) {
    // A window that was never shown has no width to wrap at; positions come from unwrapped lines.
    w->setTargetDevice(nullptr, 1);
    loadText("ab\rcd");
    QPoint p(-1, -1);
    // The current version returns 0 and writes the point. cp 3 is on the second line, so its y is
    // below the first line's.
    EXPECT_EQ(w->posFromChar(3, &p), 0);
    EXPECT_GT(p.y(), 0);
    QPoint start(-1, -1);
    w->posFromChar(0, &start);
    EXPECT_EQ(start.y(), 0);
    EXPECT_GE(start.x(), 0);

    RichEditWindow old(nullptr, ES_MULTILINE, kEngineVersion20);
    old.setTargetDevice(nullptr, 1);
    streamInString(old, SF_TEXT, "ab\rcd");
    QPoint untouched(-7, -7);
    // The version-2.0 window leaves the point untouched and returns packed coordinates instead,
    // with y in bits 16 to 31.
    const std::int64_t packed = old.posFromChar(3, &untouched);
    EXPECT_EQ(untouched, QPoint(-7, -7));
    EXPECT_GT((packed >> 16) & 0xFFFF, 0);
    // Past the end and before the start are clamped to the text.
    EXPECT_EQ(old.posFromChar(999, nullptr), old.posFromChar(5, nullptr));
    EXPECT_EQ(old.posFromChar(-4, nullptr), old.posFromChar(0, nullptr));
    // Scrolling by any amount stays inside the text.
    EXPECT_TRUE(w->lineScroll(INT_MAX, INT_MAX));
    EXPECT_TRUE(w->lineScroll(INT_MIN, INT_MIN));
    EXPECT_EQ(w->getFirstVisibleLine(), 0);
}

TEST_F(EngineTest, PageLoopAlwaysEnds) {
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "A line of text that fills a part of the page.\r";
    loadText(text);
    const int total = w->getTextLengthEx(GTL_NUMCHARS, 0);
    struct Case {
        const char* name;
        QRect rc;
        bool expectPages;
    };
    const std::vector<Case> cases = {
        {"letter page", QRect(0, 0, 12240, 15840), true},   {"one line high", QRect(0, 0, 12240, 10), true},
        {"narrow", QRect(0, 0, 20, 15840), true},           {"no height", QRect(0, 0, 12240, 0), false},
        {"upside down", QRect(0, 500, 12240, -400), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // formatRange with null releases any cached measurement before each case, so every case
        // starts from nothing.
        w->formatRange(nullptr, false);
        FormatRange range;
        range.rcPage = c.rc;
        range.chrg = {0, -1};
        int position = 0;
        int pages = 0;
        // The cap of 100000 pages turns a loop that never ends into a failed check instead of a
        // hang.
        while (position != -1 && position < total && pages < 100000) {
            // The rectangle is reset each pass, so every page is measured against the full area
            // whatever formatRange leaves in range.rc.
            range.rc = c.rc;
            range.chrg.cpMin = position;
            const int next = w->formatRange(&range, false);
            if (next != -1) {
                // Each page must advance past its start, or the loop could repeat the same
                // position.
                EXPECT_GT(next, position);
            }
            position = next;
            ++pages;
        }
        w->formatRange(nullptr, false);
        // Even a 10-twip-high or 20-twip-wide page makes progress to the end. A page with no
        // height or a negative height returns -1 at once.
        if (c.expectPages)
            EXPECT_EQ(position, total);
        else
            EXPECT_EQ(position, -1);
        EXPECT_LT(pages, 100000);
    }
    EXPECT_FALSE(w->displayBand(QRect(0, 0, 100, 100))) << "nothing measured after freeing";
}

} // namespace
} // namespace enginetest
