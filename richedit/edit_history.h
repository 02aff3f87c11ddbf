// The engine's undo history as its callers see it: the kind of every undo step (what getUndoName and
// getRedoName answer), when typing joins the newest step, and whether the text differs from its
// save point (the modified flag). Plain C++ without Qt: the engine window keeps QTextDocument's own
// undo stack in step with it, one edit block per step (a joined edit reopens the newest block).
//
// The rules
// - Steps. An edit that records undo either joins the newest step or makes a new one with its kind
//   (UID_). A new step drops everything that could be redone. Undo moves the newest step to the
//   redo side, redo moves it back.
// - Typing joins the newest step only when all of these hold:
//   * the edit was typed (a key press or an input-method commit), not a command or a program's call;
//   * it has the newest step's kind: characters join characters, deletions join deletions;
//   * the newest step was typed and nothing came after it: no other edit, undo, redo, save point
//     (setModified(false), a load) or emptied history;
//   * the caret has not moved: the edit starts from the empty selection the last typed edit left
//     (a selection moved away and back in between also counts as a move);
//   * the last typed edit was no paragraph or line break: a typed break is the last of its step.
//   Typing over a selection therefore always starts a new step.
// - Limit. Only the newest `limit` steps stay undoable; older ones are forgotten. Limit 0 records
//   nothing and empties the history.
// - No undo. An edit that records no undo (limit 0, a replacement made without undo) empties the
//   history, and the text is modified from then on until the next save point. emptyUndoBuffer
//   (clear) empties it and leaves the modified flag as it was. A load empties it and is a save point.
// - Modified. The text is modified when it is not at the save point. setModified(false) makes the
//   present the save point; undoing or redoing back to it makes the text unmodified again; a save
//   point that undo can no longer reach (redone steps dropped by a new edit, steps forgotten past
//   the limit, setModified(true)) leaves the text modified until the next one.
#pragma once

#include "richedit/richedit_constants.h"
#include "richedit/text_position.h"

#include <cstddef>
#include <vector>

namespace richedit {

inline constexpr int kDefaultUndoLimit = 100;

// How an edit came about; only typed edits ever join a step.
enum class EditOrigin {
    Typed,   // a key press or an input-method commit
    Command, // anything else: a clipboard or drag operation, a program's call
};

class EditHistory {
public:
    // One finished edit as the history sees it.
    struct Edit {
        int kind = UID_UNKNOWN;
        EditOrigin origin = EditOrigin::Command;
        Selection before;        // the selection the edit started from
        Selection after;         // the selection it left
        bool typedBreak = false; // it typed a paragraph or line break
    };

    explicit EditHistory(int limit = kDefaultUndoLimit);

    // ---- recording ----
    // Whether the edit would join the newest step (only kind, origin and before are looked at).
    bool joins(const Edit& edit) const;
    // An edit that recorded undo. Returns whether it joined the newest step.
    bool record(const Edit& edit);
    // The text changed and nothing can undo that change.
    void changedWithoutUndo();
    // The whole text was replaced (a load): no history, and the present is the save point.
    void loaded();
    // The history goes; the text and its modified flag stay as they are.
    void clear();
    // The selection now: anything but where the last typed edit left the caret ends its run.
    void selectionChanged(Selection now);

    // ---- undo and redo ----
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    int undoKind() const { return canUndo() ? m_steps[m_done - 1] : int(UID_UNKNOWN); }
    int redoKind() const { return canRedo() ? m_steps[m_done] : int(UID_UNKNOWN); }
    int undoSteps() const { return int(m_done); }
    int redoSteps() const { return int(m_steps.size() - m_done); }
    // Both return false, changing nothing, when there is no step to take.
    bool undo();
    bool redo();

    int limit() const { return m_limit; }
    // A negative limit counts as 0.
    void setLimit(int limit);

    // ---- save point ----
    bool modified() const { return m_savePoint != std::ptrdiff_t(m_done); }
    void setModified(bool modified);

private:
    void endRun() { m_runOpen = false; }
    void forgetBeyondLimit();
    void checkInvariants() const;

    static constexpr std::ptrdiff_t kNoSavePoint = -1;

    std::vector<int> m_steps;        // kinds, oldest first: [0, m_done) undoable, the rest redoable
    std::size_t m_done = 0;          // how many steps are undoable
    std::ptrdiff_t m_savePoint = 0;  // the m_done of the save point, or kNoSavePoint
    int m_limit = kDefaultUndoLimit; // at most this many undoable steps
    // The typing run: while open, the newest step takes typing of its kind made at m_runCaret.
    bool m_runOpen = false;
    Selection m_runCaret;
};

} // namespace richedit
