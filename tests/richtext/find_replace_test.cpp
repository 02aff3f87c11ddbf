// Find and Replace: start and direction, the skip over the match already selected, stored texts,
// undoable single replace, and replace-all that never loops and is undone in one step.
#include "richtext_test_support.h"

#include <algorithm>

using namespace richtext;
using namespace richtexttest;

namespace {

// Being -2, this differs from every text position and from the -1 start value the rows pass to
// Find; rows with it put the caret at 0 and their selEnd is ignored.
constexpr int kNone = -2; // no selection to make before the search

// One Find case: the text, the selection made before the search, the search text and flags, the
// start passed to Find, and the expected match start or -1.
struct FindRow {
    const char* name;
    const char* text;
    int selStart, selEnd; // selection before the search (kNone: caret at 0)
    const char* find;
    int flags;
    // Passed to Find as its start: 0 searches from the text's start, or from its end with Up, and
    // -1 continues from the selection.
    int start;
    int result;
};

} // namespace

// Each row sets the text and selection and calls Find. It checks the returned start, then that the
// selection covers the match exactly, or is unchanged when nothing was found.
TEST_F(RichTextTest, FindTable) {
    // "one two one two one": one at 0, 8, 16; two at 4, 12.
    const char* t = "one two one two one";
    // Traces: with 16..19 selected, Up from -1 skips the "one" at 16 and finds the one at 8. Start
    // 17 lies past the start of the last "one" at 16, so nothing is found. In "onetwo one" the
    // "one" at 0 is part of a word, so WholeWord finds 7.
    const FindRow rows[] = {
        {"from the start finds a match at the start", t, kNone, 0, "one", 0, 0, 0},
        {"the selected match is skipped", t, 0, 3, "one", 0, 0, 8},
        {"-1 continues after the selection", t, 0, 3, "one", 0, -1, 8},
        {"from a later start", t, kNone, 0, "two", 0, 5, 12},
        {"up from the selection skips it", t, 16, 19, "one", SearchFlag::Up, -1, 8},
        {"up from 0 starts at the end", t, kNone, 0, "two", SearchFlag::Up, 0, 12},
        {"match case misses", t, kNone, 0, "ONE", SearchFlag::MatchCase, 0, -1},
        {"without match case", t, kNone, 0, "ONE", 0, 0, 0},
        {"whole words only", "onetwo one", kNone, 0, "one", SearchFlag::WholeWord, 0, 7},
        {"not found", t, kNone, 0, "three", 0, 0, -1},
        {"empty text", t, kNone, 0, "", 0, 0, -1},
        {"past the last match", t, kNone, 0, "one", 0, 17, -1},
    };
    for (const FindRow& row : rows) {
        setText(row.text);
        if (row.selStart == kNone)
            rtf->SetCaret(0);
        else
            rtf->Select(row.selStart, row.selEnd);
        // Kept so that a failed search can be shown to leave the selection as it was.
        const auto before = selection();
        const int found = rtf->Find(row.find, row.flags, row.start);
        EXPECT_EQ(found, row.result) << row.name;
        // The expected end adds the byte size of the search text, which equals its character count
        // only because every row is ASCII; "ONE" found without MatchCase selects the same three
        // characters.
        if (found >= 0)
            EXPECT_EQ(selection(), std::make_pair(found, found + int(std::string(row.find).size())))
                << row.name;
        else
            EXPECT_EQ(selection(), before) << row.name << ": a failed search leaves the selection";
    }
    // A null search text returns -1 instead of searching.
    EXPECT_EQ(rtf->Find(nullptr, 0, 0), -1);
}

TEST_F(RichTextTest, FindAndReplaceRememberTheirTexts) {
    setText("abc abc");
    char buffer[8];
    // Before any search nothing is stored, so the length query (size 0, null buffer) and a real
    // copy both return 0, and the buffer gets an empty string.
    EXPECT_EQ(rtf->GetFindText(0, nullptr), 0);
    EXPECT_EQ(rtf->GetFindText(sizeof buffer, buffer), 0);
    EXPECT_STREQ(buffer, "");
    rtf->Find("abc", 0, 0);
    EXPECT_EQ(rtf->GetFindText(0, nullptr), 3);
    // DontRemember searches for "bc" without storing it, so "abc" (3) stays the stored text.
    rtf->Find("bc", SearchFlag::DontRemember, 0);
    EXPECT_EQ(rtf->GetFindText(sizeof buffer, buffer), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(rtf->GetFindText(3, buffer), 2) << "at most size-1 and a terminator";
    EXPECT_STREQ(buffer, "ab");

    // Replace stores both of its texts. The replacement is 11 characters, so an 8-byte buffer
    // takes 7 of them and a terminator.
    rtf->Replace("abc", "longer text", 0, 0);
    EXPECT_EQ(rtf->GetReplaceText(0, nullptr), 11);
    EXPECT_EQ(rtf->GetReplaceText(sizeof buffer, buffer), 7);
    EXPECT_STREQ(buffer, "longer ");
    // The null replacement is stored as empty, while "c" becomes the find text, so its length
    // reads as 1.
    rtf->Replace("c", nullptr, 0, 0);
    EXPECT_EQ(rtf->GetReplaceText(0, nullptr), 0) << "a missing replace text is stored as none";
    EXPECT_EQ(rtf->GetFindText(0, nullptr), 1);
}

namespace {

// One Replace case: the Replace return value expected in result, and the whole text expected
// afterwards in after.
struct ReplaceRow {
    const char* name;
    const char* text;
    const char* find;
    const char* replacement;
    int flags;
    int start;
    int result;
    const char* after;
};

} // namespace

// With ReplaceAll the return is the start of the last replacement made, measured in the text after
// all replacements. Example: in "ab ab ab" from start 1, the "ab" at 0 stays; the one at 3 becomes
// "c", giving "ab c ab", and the next becomes "c" at 5, so the result is 5. Up ends on the first
// match in the text, so it returns 0. "éé" is 2 characters but 4 bytes, so "ab ab" returns 3, not
// 5.
TEST_F(RichTextTest, ReplaceTable) {
    const int all = SearchFlag::ReplaceAll;
    const ReplaceRow rows[] = {
        {"a single replace returns -1 even when it replaced", "one two one", "one", "1", 0, 0, -1,
         "1 two one"},
        {"a single replace with no match", "one two one", "six", "6", 0, 0, -1, "one two one"},
        {"replace all returns the last start", "one two one two one", "one", "1", all, 0, 12,
         "1 two 1 two 1"},
        {"a replacement holding the text does not loop", "a a", "a", "aa", all, 0, 3, "aa aa"},
        {"replacing with nothing", "aaaa", "aa", "", all, 0, 0, ""},
        {"a missing replacement counts as empty", "x-x", "x", nullptr, all, 0, 1, "-"},
        {"upwards from the end", "x.x.x", "x", "yx", all | SearchFlag::Up, 0, 0, "yx.yx.yx"},
        {"from a start", "ab ab ab", "ab", "c", all, 1, 5, "ab c c"},
        {"positions count characters, not bytes", "ab ab", "ab", "\xC3\xA9\xC3\xA9", all, 0, 3,
         "\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9"},
        {"match case", "Ab ab", "ab", "x", all | SearchFlag::MatchCase, 0, 3, "Ab x"},
        {"an empty find text", "ab", "", "x", all, 0, -1, "ab"},
    };
    for (const ReplaceRow& row : rows) {
        setText(row.text);
        // The caret goes back to 0 each time so that the previous row's selection cannot move this
        // row's search.
        rtf->SetCaret(0);
        EXPECT_EQ(rtf->Replace(row.find, row.replacement, row.flags, row.start), row.result) << row.name;
        EXPECT_EQ(text(), row.after) << row.name;
    }
}

TEST_F(RichTextTest, ASingleReplaceIsUndoableAndReplaceAllIsUndoneInOneStep) {
    setText("one two one");
    // Emptying the history first means CanUndo below can only come from the single replace.
    edit->EmptyUndo();
    rtf->Replace("two", "2", 0, 0);
    EXPECT_TRUE(edit->CanUndo());
    EXPECT_TRUE(edit->Undo());
    EXPECT_EQ(text(), "one two one");

    // An edit of the user's before it: replace-all must not take it away.
    rtf->Select(3, 3);
    // The text becomes "one! two one", and this insertion is its own step in the undo history.
    rtf->ReplaceSelection("!");
    // Cleared so that the count below sees only the notifications sent by the replace-all.
    sink.clear();
    // The start of the last replacement, where it stands once the earlier ones are made.
    EXPECT_EQ(rtf->Replace("one", "1", SearchFlag::ReplaceAll, 0), 7);
    EXPECT_EQ(text(), "1! two 1");
    // The whole replace-all sends exactly one Text notification, not one per match.
    EXPECT_EQ(std::count(sink.notified.begin(), sink.notified.end(), NotifyFlag::Text), 1)
        << "one change for the whole replacement";
    ASSERT_TRUE(edit->CanUndo());
    EXPECT_TRUE(edit->Undo());
    EXPECT_EQ(text(), "one! two one") << "every replacement undone together";
    // A second Undo is still possible, because the replace-all took exactly one step and left the
    // "!" insertion in the history.
    ASSERT_TRUE(edit->CanUndo()) << "the earlier edit is still in the history";
    EXPECT_TRUE(edit->Undo());
    EXPECT_EQ(text(), "one two one");
}

// "abc x abc x abc" is 15 characters. Going down, the last replacement made ends the text, so the
// caret is at 15. Going up, the last one made is the first in the text, 0..3, so the caret is at
// 3.
TEST_F(RichTextTest, ReplaceAllLeavesTheCaretAfterItsLastReplacement) {
    struct Row {
        const char* name;
        int flags;
        std::pair<int, int> caret;
    };
    const Row rows[] = {
        {"down: after the last one in the text", SearchFlag::ReplaceAll, {15, 15}},
        {"up: after the first one in the text", SearchFlag::ReplaceAll | SearchFlag::Up, {3, 3}},
    };
    for (const Row& row : rows) {
        setText("ab x ab x ab");
        rtf->SetCaret(0);
        rtf->Replace("ab", "abc", row.flags, 0);
        EXPECT_EQ(text(), "abc x abc x abc") << row.name;
        EXPECT_EQ(selection(), row.caret) << row.name;
    }
}

TEST_F(RichTextTest, SearchesReachPastManyPiecesOfText) {
    // Far more text than one read takes: matches across paragraph marks, at the very ends, and up.
    std::string big;
    // Each line is 13 characters: "filler words" and a paragraph mark, which counts as one.
    for (int i = 0; i < 12000; ++i)
        big += "filler words\r";
    // The text here totals 13 + 156000 + 10 = 156023 characters, and 1 << 20 leaves room for all
    // of it.
    edit->GetHwnd()->exLimitText(1 << 20); // past the default limit of the text
    setText("needle start\r" + big + "end needle");
    auto length = [&] { return rtf->GetEdit()->TextLength(); };
    const int n = length();
    ASSERT_EQ(n, 13 + 13 * 12000 + 10);
    // Starting at 1 skips the needle at 0, so the search must cross every filler line to the
    // needle that ends the text at n - 6.
    EXPECT_EQ(rtf->Find("needle", 0, 1), n - 6);
    EXPECT_EQ(rtf->Find("needle", SearchFlag::Up, n - 7), 0);
    // The last filler line starts at n - 23 and its "words" at offset 7, so the match across its
    // paragraph mark starts at n - 16.
    EXPECT_EQ(rtf->Find("words\rend", 0, 5), n - 16);
    // Up from 0 searches from the end and finds "start" at 7, inside the first line.
    EXPECT_EQ(rtf->Find("start\rfiller", SearchFlag::Up, 0), 7);
    // "iller" exists only inside "filler", so WholeWord never matches.
    EXPECT_EQ(rtf->Find("iller", SearchFlag::WholeWord, 0), -1);
    // Each "filler" becomes "f", 5 characters shorter. The last one starts at n - 23 originally
    // and moves back 5 for each of the 11999 before it.
    EXPECT_EQ(rtf->Replace("filler", "f", SearchFlag::ReplaceAll, 0), n - 23 - 5 * 11999);
    EXPECT_EQ(length(), n - 5 * 12000);
}

// Read-only makes Replace return -1 and change nothing, while Find still selects and returns the
// match at 4.
TEST_F(RichTextTest, AReadOnlyControlRefusesReplaceButStillFinds) {
    setText("one two");
    edit->SetReadOnly(true);
    EXPECT_EQ(rtf->Replace("one", "1", SearchFlag::ReplaceAll, 0), -1);
    EXPECT_EQ(text(), "one two");
    EXPECT_EQ(rtf->Find("two", 0, 0), 4);
}
