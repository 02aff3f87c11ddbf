// The undo history without a window: which edits join a step, what ends a typing run, the limit,
// and the save point behind the modified flag.
#include "richedit/edit_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using richedit::EditHistory;
using richedit::EditOrigin;
using richedit::Selection;
using namespace richedit; // UID_

// A character typed at `at`, leaving the caret after it.
EditHistory::Edit typed(int at, int kind = UID_TYPING) {
    // The fields are kind, origin, selection before, selection after and the typed-break flag. The
    // caret moves from `at` to `at + 1`, so typed(1) continues exactly where typed(0) left the
    // caret.
    return EditHistory::Edit{kind, EditOrigin::Typed, Selection::at(at), Selection::at(at + 1), false};
}

// A Backspace at `at`, leaving the caret before the character it removed.
EditHistory::Edit backspace(int at) {
    // The caret steps left by one, so backspace(5), backspace(4) and backspace(3) form a chain in
    // which each edit starts where the last one ended.
    return EditHistory::Edit{UID_DELETE, EditOrigin::Typed, Selection::at(at), Selection::at(at - 1), false};
}

// Command-origin edits never join a typing run in these tests. Even command(UID_TYPING) with a
// matching caret opens a new step. Both selections default to empty.
EditHistory::Edit command(int kind, Selection before = {}, Selection after = {}) {
    return EditHistory::Edit{kind, EditOrigin::Command, before, after, false};
}

// Each case starts from one character typed at 0, which moves the caret from 0 to 1. It then runs
// `between` and offers `next`. The step count must stay the same when the edit joins and grow by
// one when it does not.
TEST(EditHistory, TypingJoinsTheNewestStepOnlyUnderItsRules) {
    struct Case {
        const char* name;
        void (*between)(EditHistory&); // what happens after typing "a" at 0
        EditHistory::Edit next;
        bool joins;
    };
    const auto nothing = [](EditHistory&) {};
    const std::vector<Case> cases = {
        {"the next character", nothing, typed(1), true},
        {"at another place", nothing, typed(5), false},
        {"over a selection",
         nothing,
         {UID_TYPING, EditOrigin::Typed, Selection{1, 3}, Selection::at(2), false},
         false},
        {"a deletion after characters", nothing, backspace(1), false},
        {"a program's replacement", nothing, command(UID_TYPING, Selection::at(1), Selection::at(2)), false},
        {"after the caret moved away and back",
         [](EditHistory& h) {
             // Moving the caret away and back to the same place still ends the run, even though
             // the caret ends where typing left it.
             h.selectionChanged(Selection::at(0));
             h.selectionChanged(Selection::at(1));
         },
         typed(1), false},
        {"after the selection was where typing left it",
         [](EditHistory& h) { h.selectionChanged(Selection::at(1)); }, typed(1), true},
        {"after a selection from the caret",
         [](EditHistory& h) {
             // A non-empty selection anchored at the caret ends the run, even though one of its
             // ends is still at 1.
             h.selectionChanged(Selection{1, 0});
         },
         typed(1), false},
        {"after undo and redo",
         [](EditHistory& h) {
             // The undo and redo return to the same state, but the run is still broken.
             h.undo();
             h.redo();
         },
         typed(1), false},
        {"after a save point", [](EditHistory& h) { h.setModified(false); }, typed(1), false},
        {"after marking modified", [](EditHistory& h) { h.setModified(true); }, typed(1), true},
        {"after another edit",
         [](EditHistory& h) { h.record(command(UID_UNKNOWN, Selection::at(1), Selection::at(1))); }, typed(1),
         false},
        {"after the history was emptied", [](EditHistory& h) { h.clear(); }, typed(1), false},
        {"after a typed break",
         [](EditHistory& h) {
             EditHistory::Edit enter = typed(1);
             enter.typedBreak = true;
             // The break joins the run it ends. Only the character after it, typed(2), starts a
             // new step.
             EXPECT_TRUE(h.record(enter)) << "the break itself still joins";
         },
         typed(2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditHistory h;
        // The first edit returns false because there is no step for it to join.
        EXPECT_FALSE(h.record(typed(0)));
        c.between(h);
        const int stepsBefore = h.undoSteps();
        // joins() is asked before record() and must give the same answer. This lets a caller
        // predict joining without changing the history.
        EXPECT_EQ(h.joins(c.next), c.joins);
        EXPECT_EQ(h.record(c.next), c.joins);
        EXPECT_EQ(h.undoSteps(), c.joins ? stepsBefore : stepsBefore + 1);
        // undoKind() reports the newest step's kind, whether the edit joined an existing step or
        // opened a new one.
        EXPECT_EQ(h.undoKind(), c.next.kind);
    }
}

TEST(EditHistory, DeletionsJoinLikeCharacters) {
    EditHistory h;
    h.record(backspace(5));
    // Each backspace starts where the previous one left the caret: 5 to 4, then 4 to 3. So all
    // three make one UID_DELETE step.
    EXPECT_TRUE(h.record(backspace(4)));
    EXPECT_TRUE(h.record(backspace(3)));
    EXPECT_EQ(h.undoSteps(), 1);
    EXPECT_EQ(h.undoKind(), UID_DELETE);
    // A typed character at 2 follows the last backspace's caret, but the run kind differs, so it
    // opens a second step.
    EXPECT_FALSE(h.record(typed(2))) << "typing after deleting is a step of its own";
    EXPECT_EQ(h.undoSteps(), 2);
}

TEST(EditHistory, UndoRedoAndTheirKinds) {
    EditHistory h;
    EXPECT_FALSE(h.canUndo());
    // With nothing recorded, undo() fails and undoKind() falls back to UID_UNKNOWN.
    EXPECT_FALSE(h.undo());
    EXPECT_EQ(h.undoKind(), UID_UNKNOWN);
    h.record(command(UID_PASTE));
    h.record(command(UID_CUT));
    ASSERT_TRUE(h.undo());
    EXPECT_EQ(h.undoKind(), UID_PASTE);
    EXPECT_EQ(h.redoKind(), UID_CUT);
    // Recording after an undo drops the redoable CUT. That leaves PASTE and DELETE, which gives
    // the count of 2 checked below.
    h.record(command(UID_DELETE));
    EXPECT_FALSE(h.canRedo()) << "a new step drops what could be redone";
    EXPECT_EQ(h.redoKind(), UID_UNKNOWN);
    EXPECT_FALSE(h.redo());
    EXPECT_EQ(h.undoSteps(), 2);
}

TEST(EditHistory, LimitKeepsTheNewestSteps) {
    EditHistory h(2);
    h.record(command(UID_PASTE));
    h.record(command(UID_CUT));
    // With a limit of 2, the third step pushes out the oldest, PASTE. After one undo, CUT is the
    // newest undoable step.
    h.record(command(UID_DELETE));
    EXPECT_EQ(h.undoSteps(), 2);
    ASSERT_TRUE(h.undo());
    EXPECT_EQ(h.undoKind(), UID_CUT);

    // Lowering the limit trims only the undo side. The undone DELETE stays redoable, which gives
    // redoSteps() == 1.
    h.setLimit(1);
    EXPECT_EQ(h.undoSteps(), 1);
    EXPECT_EQ(h.redoSteps(), 1) << "the limit is on what can be undone";
    // A negative limit is clamped to 0, and at 0 both stacks are emptied.
    h.setLimit(-5);
    EXPECT_EQ(h.limit(), 0);
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
    // At limit 0, record() keeps nothing and returns false. The edit still counts as a change for
    // the modified flag.
    EXPECT_FALSE(h.record(command(UID_PASTE)));
    EXPECT_FALSE(h.canUndo()) << "limit 0 records nothing";
    EXPECT_TRUE(h.modified());
}

TEST(EditHistory, ModifiedFollowsTheSavePoint) {
    struct Case {
        const char* name;
        void (*act)(EditHistory&); // starting from a load, then two steps, saved after the first
        bool modified;
    };
    const std::vector<Case> cases = {
        {"a step past the save point", [](EditHistory&) {}, true},
        {"undone to the save point", [](EditHistory& h) { h.undo(); }, false},
        {"undone past it",
         [](EditHistory& h) {
             h.undo();
             h.undo();
         },
         true},
        {"undone past it and redone back",
         [](EditHistory& h) {
             h.undo();
             h.undo();
             h.redo();
         },
         false},
        {"a new edit where the save point could be redone",
         [](EditHistory& h) {
             // Two undos put the save point on the redo side. The new PASTE drops that redo side,
             // so the save point can no longer be reached. Undoing that PASTE returns to the
             // loaded state, which is still modified because the save point was placed after the
             // first step, not at the load.
             h.undo();
             h.undo();
             h.record(command(UID_PASTE));
             h.undo();
         },
         true},
        {"the save point still within the limit",
         [](EditHistory& h) {
             // Limit 1 keeps only the CUT step, which begins at the save point, so undoing it
             // still lands on the save point.
             h.setLimit(1);
             h.undo();
         },
         false},
        {"the save point forgotten past the limit",
         [](EditHistory& h) {
             h.setLimit(1);
             // Recording DELETE under limit 1 pushes out CUT. The save point is then outside the
             // history, so undoing DELETE lands on a state that counts as modified.
             h.record(command(UID_DELETE));
             h.undo();
         },
         true},
        {"marked modified at the save point",
         [](EditHistory& h) {
             h.undo();
             // Marking the text modified while at the save point discards that point. Redo and
             // undo back to the same state therefore still report modified.
             h.setModified(true);
             h.redo();
             h.undo();
         },
         true},
        {"emptied while modified", [](EditHistory& h) { h.clear(); }, true},
        {"emptied while not",
         [](EditHistory& h) {
             h.undo();
             // clear() keeps the current flag. Here it was not modified at the time, so it stays
             // not modified.
             h.clear();
         },
         false},
        {"changed without undo",
         [](EditHistory& h) {
             h.undo();
             // A change that leaves no undo step still sets the modified flag, even when made at
             // the save point.
             h.changedWithoutUndo();
         },
         true},
        {"loaded", [](EditHistory& h) { h.loaded(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditHistory h;
        // loaded() sets the save point at the start, before any step is recorded.
        h.loaded();
        EXPECT_FALSE(h.modified());
        h.record(command(UID_PASTE));
        EXPECT_TRUE(h.modified());
        h.setModified(false);
        EXPECT_FALSE(h.modified());
        h.record(command(UID_CUT));
        EXPECT_TRUE(h.modified());
        c.act(h);
        EXPECT_EQ(h.modified(), c.modified);
    }
}

TEST(EditHistory, AFreshHistoryIsUnmodifiedAndEmpty) {
    EditHistory h;
    EXPECT_FALSE(h.modified());
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
    // A new history starts with the default limit and no save-point mismatch.
    EXPECT_EQ(h.limit(), richedit::kDefaultUndoLimit);
}

} // namespace
