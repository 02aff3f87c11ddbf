/*
 * Keeps the kind of each undo step in one list, with m_done dividing the undoable steps from the
 * redoable ones. The save point is stored as an m_done value, and an open typing run decides
 * whether the next edit joins. record either joins the newest step or drops the redo side and
 * appends a new step. forgetBeyondLimit trims the oldest steps and shifts the save point with
 * them. Each mutator ends by asserting the invariants.
 */
#include "richedit/edit_history.h"

#include <algorithm>
#include <cassert>

namespace richedit {

EditHistory::EditHistory(int limit) : m_limit(std::max(0, limit)) {}

void EditHistory::checkInvariants() const {
    assert(m_done <= m_steps.size());
    assert(m_done <= std::size_t(m_limit));
    assert(m_savePoint >= kNoSavePoint && m_savePoint <= std::ptrdiff_t(m_steps.size()));
    assert(!m_runOpen || (m_done > 0 && m_done == m_steps.size()));
}

bool EditHistory::joins(const Edit& edit) const {
    // An open run implies m_done > 0, so indexing the newest step is valid. The edit must start
    // from an empty selection equal to the caret the last typed edit left.
    return m_runOpen && edit.origin == EditOrigin::Typed && edit.kind == m_steps[m_done - 1] &&
           edit.before.empty() && edit.before == m_runCaret;
}

bool EditHistory::record(const Edit& edit) {
    if (m_limit == 0) {
        // Nothing can be undone: as an edit without undo.
        changedWithoutUndo();
        return false;
    }
    const bool joined = joins(edit);
    if (!joined) {
        m_steps.resize(m_done); // what could be redone goes
        // A save point on the dropped redo side can never be reached again. For example, with
        // m_done 2 and the save point at 3, the save point goes.
        if (m_savePoint > std::ptrdiff_t(m_done)) m_savePoint = kNoSavePoint;
        m_steps.push_back(edit.kind);
        ++m_done;
        forgetBeyondLimit();
    }
    // This is set even after a join: the run stays open only after a typed edit that was not a
    // break and left an empty selection.
    m_runOpen = edit.origin == EditOrigin::Typed && !edit.typedBreak && edit.after.empty();
    m_runCaret = edit.after;
    checkInvariants();
    return joined;
}

void EditHistory::changedWithoutUndo() {
    m_steps.clear();
    m_done = 0;
    m_savePoint = kNoSavePoint;
    endRun();
    checkInvariants();
}

void EditHistory::loaded() {
    m_steps.clear();
    m_done = 0;
    m_savePoint = 0;
    endRun();
    checkInvariants();
}

void EditHistory::clear() {
    const bool wasModified = modified();
    m_steps.clear();
    m_done = 0;
    // An unmodified text keeps its save point at the new m_done of 0. A modified one gets no
    // reachable save point.
    m_savePoint = wasModified ? kNoSavePoint : 0;
    endRun();
    checkInvariants();
}

void EditHistory::selectionChanged(Selection now) {
    if (m_runOpen && now != m_runCaret) endRun();
}

bool EditHistory::undo() {
    if (!canUndo()) return false;
    --m_done;
    endRun();
    checkInvariants();
    return true;
}

bool EditHistory::redo() {
    if (!canRedo()) return false;
    ++m_done;
    endRun();
    checkInvariants();
    return true;
}

void EditHistory::setLimit(int limit) {
    m_limit = std::max(0, limit);
    if (m_limit == 0) {
        clear();
        return;
    }
    forgetBeyondLimit();
    checkInvariants();
}

void EditHistory::forgetBeyondLimit() {
    if (m_done <= std::size_t(m_limit)) return;
    // With a limit of 100 and 101 steps done, 1 step is forgotten and a save point at 5 becomes 4.
    // A save point at 0 would fall below zero and is lost.
    const std::size_t forgotten = m_done - std::size_t(m_limit);
    m_steps.erase(m_steps.begin(), m_steps.begin() + std::ptrdiff_t(forgotten));
    m_done -= forgotten;
    if (m_savePoint != kNoSavePoint) {
        m_savePoint -= std::ptrdiff_t(forgotten);
        if (m_savePoint < 0) m_savePoint = kNoSavePoint;
    }
}

void EditHistory::setModified(bool modified) {
    if (modified) {
        m_savePoint = kNoSavePoint;
    } else {
        m_savePoint = std::ptrdiff_t(m_done);
        endRun(); // typing after a save point starts a step of its own
    }
    checkInvariants();
}

} // namespace richedit
