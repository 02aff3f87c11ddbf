// Text, positions, selection, lines and find.
#include "engine_fixture.h"

#include "richedit/engine_loader.h"

namespace enginetest {
namespace {

TEST_F(EngineTest, LengthsCountBreaksAndObjectsAsOneCharacter) {
    // The CRLF is loaded as one paragraph break, so the precise count is 5, and asking for CRLF
    // counts the break as two, giving 6.
    loadText("ab\r\ncd");
    EXPECT_EQ(w->getTextLengthEx(GTL_PRECISE | GTL_NUMCHARS, 0), 5);
    EXPECT_EQ(w->getTextLengthEx(GTL_USECRLF, 0), 6);
    EXPECT_EQ(w->getTextLengthEx(GTL_NUMBYTES, 0), 5);
    // Asking for characters and bytes at once is rejected: E_INVALIDARG comes back in place of a
    // length.
    EXPECT_EQ(w->getTextLengthEx(GTL_NUMCHARS | GTL_NUMBYTES, 0), E_INVALIDARG);
    w->setSel(1, 1);
    // The picture goes in at position 1, between a and b, and adds exactly one character.
    ASSERT_TRUE(w->getOleInterface()->insertObject(pictureObject(300)));
    EXPECT_EQ(w->getTextLengthEx(GTL_NUMCHARS, 0), 6);
    // In text the object stands as U+FFFC, so the range 0..3 holds a, the object and b.
    EXPECT_EQ(w->getTextRange(0, 3), "a\xEF\xBF\xBC"
                                     "b");
    EXPECT_EQ(w->getOleInterface()->getObjectCount(), 1);
    ObjectInfo info;
    ASSERT_TRUE(w->getOleInterface()->getObject(0, info));
    EXPECT_EQ(info.cp, 1);
    EXPECT_EQ(info.objectClass, "image/png");
    EXPECT_EQ(info.widthTwips, 300);

    w->setSel(1, 2);
    // Selecting exactly the object's one character makes an object selection that
    // REO_IOB_SELECTION finds; once the selection also covers text, lookup by selection fails.
    EXPECT_EQ(w->selectionType(), SEL_OBJECT);
    ASSERT_TRUE(w->getOleInterface()->getObject(REO_IOB_SELECTION, info));
    w->setSel(0, 3);
    EXPECT_EQ(w->selectionType(), SEL_TEXT | SEL_MULTICHAR | SEL_OBJECT);
    EXPECT_FALSE(w->getOleInterface()->getObject(REO_IOB_SELECTION, info));
    // The object survives a trip through RTF.
    const std::string rtf = streamOutString(*w, SF_RTF);
    // Reloading the streamed-out RTF must give back one object and the same length of 6.
    loadRtf(rtf);
    EXPECT_EQ(w->getOleInterface()->getObjectCount(), 1);
    EXPECT_EQ(w->getTextLengthEx(GTL_NUMCHARS, 0), 6);
}

TEST_F(EngineTest, SelectionSettersFollowTheEngineRules) {
    loadText("0123456789");
    struct Case {
        const char* name;
        int start;
        int end;
        CharRange expected;
    };
    const std::vector<Case> cases = {
        {"plain", 2, 5, {2, 5}},    {"reversed", 5, 2, {2, 5}},  {"all", 0, -1, {0, 10}},
        {"to end", 4, -1, {4, 10}}, {"clamped", 8, 99, {8, 10}}, {"deselect keeps the end", -1, 0, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->setSel(c.start, c.end);
        EXPECT_EQ(w->exGetSel(), c.expected);
    }
    // exSetSel returns 7 here, the end of the new selection.
    EXPECT_EQ(w->exSetSel({3, 7}), 7);
    EXPECT_EQ(w->getSelText(), "3456");
    EXPECT_EQ(w->selectionType(), SEL_TEXT | SEL_MULTICHAR);
    w->setSel(3, 3);
    EXPECT_EQ(w->selectionType(), SEL_EMPTY);
}

TEST_F(EngineTest, ReplaceSelectionUndoableOrNot) {
    loadText("Hello world");
    w->setSel(0, 5);
    // With true the replacement is undoable and is named as typing; the caret lands after the 7
    // inserted characters.
    w->replaceSel("Goodbye", true);
    EXPECT_EQ(w->getTextRange(0, -1), "Goodbye world");
    EXPECT_EQ(w->exGetSel(), (CharRange{7, 7}));
    EXPECT_TRUE(w->canUndo());
    EXPECT_EQ(w->getUndoName(), UID_TYPING);
    w->setSel(8, 13);
    // After this non-undoable replacement nothing can be undone, and the inserted CRLF is stored
    // as a single \r.
    w->replaceSel("there\r\nfriend", false);
    EXPECT_EQ(w->getTextRange(0, -1), "Goodbye there\rfriend");
    EXPECT_FALSE(w->canUndo());
    EXPECT_TRUE(w->getModify());
    w->setModify(false);
    w->setSel(0, 0);
    // A non-undoable replacement still sets the modify flag again after setModify(false).
    w->replaceSel("So, ", false);
    EXPECT_TRUE(w->getModify());
    EXPECT_EQ(w->getTextMode() & TM_RICHTEXT, TM_RICHTEXT);
}

TEST_F(EngineTest, LinesFollowWrapping) {
    w->setTargetDevice(nullptr, 1); // no wrap
    loadText("first paragraph that is fairly long indeed\r\nsecond\r\n\r\nfourth");
    EXPECT_EQ(w->getLineCount(), 4);
    EXPECT_EQ(w->lineIndex(1), 43);
    EXPECT_EQ(w->lineIndex(3), 51);
    EXPECT_EQ(w->lineIndex(4), -1);
    EXPECT_EQ(w->exLineFromChar(45), 1);
    EXPECT_EQ(w->exLineFromChar(51), 3);
    EXPECT_EQ(w->lineLength(45), 6);
    // The empty line at 50 has length 0, and so does a position past the text.
    EXPECT_EQ(w->lineLength(50), 0);
    EXPECT_EQ(w->lineLength(999), 0);
    w->setSel(44, 44);
    EXPECT_EQ(w->lineIndex(-1), 43);

    // About 1.5 inches: the long first paragraph takes several lines.
    w->setTargetDevice(nullptr, 2160);
    const int wrapped = w->getLineCount();
    EXPECT_GT(wrapped, 4);
    const int second = w->lineIndex(1);
    EXPECT_GT(second, 0);
    EXPECT_LT(second, 43);
    EXPECT_EQ(w->exLineFromChar(second), 1);
    EXPECT_EQ(w->exLineFromChar(second - 1), 0);
    EXPECT_EQ(w->lineIndex(wrapped - 1), 51);
    EXPECT_EQ(w->lineIndex(wrapped), -1);
}

TEST_F(EngineTest, PositionsAndCharactersAgree) {
    w->setTargetDevice(nullptr, 1);
    loadText("abc\r\ndef");
    QPoint p;
    // With a point argument the call returns 0 and fills the point instead; position 5 is on the
    // second line, so y is positive.
    EXPECT_EQ(w->posFromChar(5, &p), 0);
    EXPECT_GT(p.y(), 0);
    // Probing one pixel right of and below the returned corner lands inside that character's cell
    // and maps back to it.
    EXPECT_EQ(w->charFromPos(p + QPoint(1, 1)), 5);
    QPoint origin;
    w->posFromChar(0, &origin);
    EXPECT_EQ(w->charFromPos(origin + QPoint(1, 1)), 0);
    EXPECT_EQ(w->getFirstVisibleLine(), 0);
}

TEST_F(EngineTest, SetUpMessagesKeepTheirValues) {
    // setEventMask returns the previous mask, so the fixture's window starts with change, scroll
    // and selection-change events on.
    EXPECT_EQ(w->setEventMask(ENM_CHANGE), ENM_CHANGE | ENM_SCROLL | ENM_SELCHANGE);
    EXPECT_EQ(w->getEventMask(), ENM_CHANGE);
    // Each setOptions call returns the options after its operation: OR adds bits, AND with a
    // complement clears them, XOR toggles and SET replaces them all.
    const std::uint32_t options = w->setOptions(ECOOP_OR, ECO_AUTOWORDSELECTION | ECO_SELECTIONBAR);
    EXPECT_EQ(options & (ECO_AUTOWORDSELECTION | ECO_SELECTIONBAR), ECO_AUTOWORDSELECTION | ECO_SELECTIONBAR);
    EXPECT_EQ(w->setOptions(ECOOP_AND, ~ECO_SELECTIONBAR) & ECO_SELECTIONBAR, 0u);
    EXPECT_EQ(w->setOptions(ECOOP_XOR, ECO_READONLY) & ECO_READONLY, ECO_READONLY);
    EXPECT_TRUE(w->isReadOnly());
    w->setOptions(ECOOP_SET, 0);
    EXPECT_FALSE(w->isReadOnly());

    EXPECT_EQ(w->getTypographyOptions(), 0u);
    EXPECT_TRUE(w->setTypographyOptions(TO_ADVANCEDTYPOGRAPHY, TO_ADVANCEDTYPOGRAPHY));
    EXPECT_EQ(w->getTypographyOptions(), TO_ADVANCEDTYPOGRAPHY);
    // A mask with a bit outside the known typography options makes the call fail.
    EXPECT_FALSE(w->setTypographyOptions(0x100, 0x100));

    w->setBackgroundColor(false, rtf::makeColor(1, 2, 3));
    // The second call returns the colour set by the first.
    EXPECT_EQ(w->setBackgroundColor(true, 0), rtf::makeColor(1, 2, 3));
    EXPECT_EQ(w->getOleInterface(), w->getOleInterface());
    w->getOleInterface()->setHostNames("Scrivlet", "Untitled RTF Control");
    EXPECT_EQ(w->getOleInterface()->hostDocument(), "Untitled RTF Control");
    EXPECT_EQ(w->getWidget(), w.get());
}

TEST(EngineVersion, LoaderSeamChoosesTheBehaviour) {
    EngineLoader& loader = EngineLoader::instance();
    // Resetting at the start and the end keeps this singleton's test overrides from reaching other
    // tests.
    loader.resetForTesting();
    ASSERT_TRUE(loader.load());
    EXPECT_EQ(loader.version(), kEngineVersion30);

    // Reporting file version 5.0 makes the next engine created behave as version 2.0.
    loader.setFileVersionForTesting(5, 0);
    std::unique_ptr<IRichEditEngine> old(createRichEditEngine(nullptr));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->engineVersion(), kEngineVersion20);
    old->setTargetDevice(nullptr, 1);
    EditStream s = readerOf("ab\r\ncd");
    old->streamIn(SF_TEXT, s);
    QPoint untouched(-7, -7);
    // The 2.0 engine leaves the point argument as it was and returns the position packed into its
    // result.
    const std::int64_t packed = old->posFromChar(3, &untouched);
    EXPECT_EQ(untouched, QPoint(-7, -7));
    EXPECT_GT(packed >> 16, 0); // the second line's y in the high word

    // With a load failure forced, creating an engine returns null.
    loader.setLoadFailureForTesting(true);
    EXPECT_EQ(createRichEditEngine(nullptr), nullptr);
    loader.resetForTesting();
}

TEST_F(EngineTest, FindTextFollowsDirectionCaseAndWholeWords) {
    loadText("The cat scattered. CAT cat\r\nconcat cat");
    struct Case {
        const char* name;
        std::uint32_t flags;
        int cpMin;
        int cpMax;
        const char* text;
        int expected;
    };
    const std::vector<Case> cases = {
        {"down", FR_DOWN, 0, -1, "cat", 4},
        {"down from inside", FR_DOWN, 5, -1, "cat", 9},
        {"match case", FR_DOWN | FR_MATCHCASE, 5, -1, "CAT", 19},
        {"ignore case", FR_DOWN, 12, -1, "CAT", 19},
        {"whole word skips scattered", FR_DOWN | FR_WHOLEWORD, 5, -1, "cat", 19},
        {"whole word and case", FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE, 5, -1, "cat", 23},
        {"across the break", FR_DOWN, 0, -1, "cat\rcon", 23},
        {"up", 0, 37, 0, "cat", 34},
        {"up whole word skips concat", FR_WHOLEWORD, 33, 0, "cat", 23},
        {"up bounded", 0, 10, 5, "cat", -1},
        {"down bounded", FR_DOWN, 0, 6, "cat", -1},
        {"down just fits", FR_DOWN, 0, 7, "cat", 4},
        {"missing", FR_DOWN, 0, -1, "dog", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharRange found;
        EXPECT_EQ(w->findTextEx(c.flags, c.cpMin, c.cpMax, c.text, &found), c.expected);
        // found is only compared on a hit, where its start must equal the returned position.
        if (c.expected >= 0) {
            EXPECT_EQ(found.cpMin, c.expected);
        }
    }
}

} // namespace
} // namespace enginetest
