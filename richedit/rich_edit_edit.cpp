// The engine window's edit path: the rules of every kind of edit in one table, the scope that
// applies them around each change, the text and model insertion the paths share, undo and redo,
// and the modified flag.
#include "richedit/rich_edit_window.h"

#include "richedit/document_bridge.h"
#include "richedit/rich_edit_internal.h"
#include "richedit/text_fit.h"

#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace richedit {

// ---- the rules ------------------------------------------------------------------------------

namespace {

// What an edit does to the undo history.
enum class UndoMode : std::uint8_t {
    Record, // makes a step, or joins the newest one by the typing rule
    None,   // records nothing: the history goes and the text is modified
    Load,   // records nothing: the history goes and the present is the save point
    Setup,  // records nothing: the history goes and the modified flag stays
    Undo,
    Redo,
};

} // namespace

struct RichEditWindow::EditRules {
    int undoKind;             // UID_ of the step it records
    EditOrigin origin;        // only typed edits join a step
    bool refusedWhenReadOnly; // the user's edits; programs may still change a read-only window
    bool entersText;          // ES_UPPERCASE and the text limit apply to what it enters
    UndoMode undo;
};

const RichEditWindow::EditRules& RichEditWindow::rulesOf(Edit edit) {
    using O = EditOrigin;
    using U = UndoMode;
    static const EditRules rules[] = {
        //                       undo kind    origin     read-only refuses, enters text, undo
        /* Typing             */ {UID_TYPING, O::Typed, true, true, U::Record},
        /* TypedDelete        */ {UID_DELETE, O::Typed, true, false, U::Record},
        /* Drop               */ {UID_DRAGDROP, O::Command, true, true, U::Record},
        /* Cut                */ {UID_CUT, O::Command, true, false, U::Record},
        /* Clear              */ {UID_DELETE, O::Command, true, false, U::Record},
        /* Paste              */ {UID_PASTE, O::Command, true, true, U::Record},
        /* InsertObject       */ {UID_UNKNOWN, O::Command, true, true, U::Record},
        /* Format             */ {UID_UNKNOWN, O::Command, false, false, U::Record},
        /* Replace            */ {UID_TYPING, O::Command, false, true, U::Record},
        /* ReplaceWithoutUndo */ {UID_TYPING, O::Command, false, true, U::None},
        /* StreamInSelection  */ {UID_UNKNOWN, O::Command, false, true, U::Record},
        /* Load               */ {UID_UNKNOWN, O::Command, false, true, U::Load},
        /* Setup              */ {UID_UNKNOWN, O::Command, false, false, U::Setup},
        /* Undo               */ {UID_UNKNOWN, O::Command, true, false, U::Undo},
        /* Redo               */ {UID_UNKNOWN, O::Command, true, false, U::Redo},
    };
    static_assert(std::size(rules) == std::size_t(Edit::Redo) + 1, "one row per kind of edit");
    return rules[std::size_t(edit)];
}

// ---- the scope ------------------------------------------------------------------------------

RichEditWindow::EditScope::EditScope(RichEditWindow& window, Edit edit)
    : m_w(window), m_edit(edit), m_rules(rulesOf(edit)), m_outer(window.m_scope) {
    m_allowed = !(m_rules.refusedWhenReadOnly && m_w.QTextEdit::isReadOnly());
    // Undoing in the middle of another edit (a host calling back from inside one) would undo
    // half of it.
    if (m_outer && (m_rules.undo == UndoMode::Undo || m_rules.undo == UndoMode::Redo)) m_allowed = false;
    if (!m_allowed) return;
    m_w.beginBatch();
    if (m_outer) {
        // The outermost edit keeps the block and the history; what it cannot fold into its step
        // costs the history.
        if (m_rules.undo != UndoMode::Record) m_outer->m_historyLost = true;
        return;
    }
    open();
}

RichEditWindow::EditScope::~EditScope() {
    if (!m_allowed) return;
    if (!m_outer) close();
    m_w.endBatch();
}

EditHistory::Edit RichEditWindow::EditScope::asHistoryEdit(Selection after) const {
    return EditHistory::Edit{m_rules.undoKind, m_rules.origin, m_before, after, m_typedBreak};
}

void RichEditWindow::EditScope::open() {
    Q_ASSERT(!m_w.m_scope);
    m_w.m_scope = this;
    m_w.m_contentChanged = false;
    m_before = m_w.selection();
    QTextDocument* doc = m_w.document();
    m_undoWasEnabled = doc->isUndoRedoEnabled();
    switch (m_rules.undo) {
    case UndoMode::Undo:
    case UndoMode::Redo:
        return; // QTextDocument's undo makes its own block
    case UndoMode::Record:
        m_joined = m_undoWasEnabled && m_w.m_history.joins(asHistoryEdit(m_before));
        break;
    case UndoMode::None:
    case UndoMode::Load:
    case UndoMode::Setup:
        if (m_undoWasEnabled) doc->setUndoRedoEnabled(false);
        break;
    }
    m_undoCommandsBefore = doc->availableUndoSteps();
    // Begun at the caret, so that undoing the edit puts the caret back where it was.
    m_block = m_w.textCursor();
    if (m_joined)
        m_block.joinPreviousEditBlock();
    else
        m_block.beginEditBlock();
    m_blockOpen = true;
}

void RichEditWindow::EditScope::close() {
    QTextDocument* doc = m_w.document();
    if (m_blockOpen) m_block.endEditBlock(); // QTextDocument reports the change now
    const bool changed = m_w.m_contentChanged;
    EditHistory& history = m_w.m_history;
    switch (m_rules.undo) {
    case UndoMode::Record:
        if (m_historyLost || !m_undoWasEnabled) {
            if (changed)
                history.changedWithoutUndo();
            else if (m_historyLost)
                history.clear();
        } else if (m_joined ? changed : doc->availableUndoSteps() != m_undoCommandsBefore) {
            [[maybe_unused]] const bool joined = history.record(asHistoryEdit(m_w.selection()));
            Q_ASSERT(joined == m_joined);
        }
        break;
    case UndoMode::None:
        if (changed)
            history.changedWithoutUndo();
        else
            history.clear(); // QTextDocument's stack went when its undo was switched off
        break;
    case UndoMode::Load:
        history.loaded();
        break;
    case UndoMode::Setup:
        history.clear();
        break;
    case UndoMode::Undo:
        history.undo();
        break;
    case UndoMode::Redo:
        history.redo();
        break;
    }
    if (m_rules.undo == UndoMode::None || m_rules.undo == UndoMode::Load || m_rules.undo == UndoMode::Setup)
        doc->setUndoRedoEnabled(m_undoWasEnabled);
    Q_ASSERT(!history.canUndo() || doc->isUndoAvailable());
    m_w.m_scope = nullptr;
    if (m_limitReached) m_w.notify(EN_MAXTEXT);
    if (changed) m_w.m_changePending = true;
}

QString RichEditWindow::EditScope::entered(QString text) const {
    Q_ASSERT(m_rules.entersText);
    return m_w.enteredText(std::move(text));
}

bool RichEditWindow::EditScope::changesText() const {
    return m_w.m_styles & ES_UPPERCASE;
}

bool RichEditWindow::refuses(Edit edit) const {
    return rulesOf(edit).refusedWhenReadOnly && QTextEdit::isReadOnly();
}

void RichEditWindow::EditScope::enter(rtf::Document& model) const {
    Q_ASSERT(m_rules.entersText);
    m_w.enterModel(model);
}

QString RichEditWindow::enteredText(QString text) const {
    if (m_styles & ES_UPPERCASE) return text.toUpper();
    return text;
}

void RichEditWindow::enterModel(rtf::Document& model) const {
    if (!(m_styles & ES_UPPERCASE)) return;
    for (rtf::Paragraph& p : model.paragraphs) {
        for (rtf::Run& r : p.runs) {
            if (r.object >= 0 || r.text.empty()) continue;
            const QByteArray upper =
                QString::fromUtf8(r.text.data(), qsizetype(r.text.size())).toUpper().toUtf8();
            r.text.assign(upper.constData(), std::size_t(upper.size()));
        }
    }
}

int RichEditWindow::EditScope::roomLeft() const {
    Q_ASSERT(m_rules.entersText);
    return m_w.textRoom(m_edit == Edit::Load ? m_w.textLength() : m_w.selection().length());
}

int RichEditWindow::textRoom(int replaced) const {
    const int length = textLength();
    Q_ASSERT(replaced >= 0 && replaced <= length);
    const long long left = (long long)m_textLimit - ((long long)length - replaced);
    return int(std::clamp<long long>(left, 0, INT_MAX));
}

int RichEditWindow::EditScope::room(int wanted) const {
    return std::min(roomLeft(), std::max(0, wanted));
}

bool RichEditWindow::EditScope::fitEntered(QString& text) {
    const int keep = textFits(text, roomLeft());
    if (keep == text.size()) return true;
    text.truncate(keep);
    limitReached();
    return false;
}

bool RichEditWindow::EditScope::fit(rtf::Document& model) {
    enter(model);
    return fitEntered(model, -1);
}

bool RichEditWindow::EditScope::fitEntered(rtf::Document& model, int length) {
    const int left = roomLeft();
    // Most models fit by the bytes bound alone, without counting characters.
    if (length >= 0 ? length <= left : modelBytes(model) <= left) return true;
    if (length < 0) {
        const ModelFit fit = measureModel(model, left);
        if (fit.fits == fit.wanted) return true;
    }
    truncateModel(model, left);
    Q_ASSERT(modelLength(model) <= left);
    limitReached();
    return false;
}

void RichEditWindow::EditScope::limitReached() {
    outermost().m_limitReached = true;
}

void RichEditWindow::EditScope::breakTyped() {
    Q_ASSERT(m_rules.origin == EditOrigin::Typed);
    outermost().m_typedBreak = true;
}

// ---- the notifications of a batch ---------------------------------------------------------------

void RichEditWindow::endBatch() {
    Q_ASSERT(m_batchDepth > 0);
    if (--m_batchDepth > 0) return;
    if (m_changePending) {
        m_changePending = false;
        notify(EN_CHANGE);
    }
    onSelectionMaybeChanged();
}

void RichEditWindow::onContentsChange(int, int, int) {
    if (m_scope) m_contentChanged = true;
}

void RichEditWindow::onContentsChanged() {
    // Inside a scope only a real change counts (an edit block with none still reports one); the
    // scope sees to EN_CHANGE.
    if (m_scope) return;
    if (m_batchDepth > 0) {
        m_changePending = true;
        return;
    }
    notify(EN_CHANGE);
}

void RichEditWindow::onUndoCommandAdded() {
    // Every edit of the engine's own runs in a scope, which keeps the history itself. A step that
    // QTextEdit recorded outside one still gets its place, so that undo stays in step.
    if (m_scope) return;
    const Selection now = selection();
    m_history.record(EditHistory::Edit{UID_UNKNOWN, EditOrigin::Command, now, now, false});
}

// ---- insertion at the selection -------------------------------------------------------------

bool RichEditWindow::admit(TextLimitQuery::Source source, int wanted, int fits) {
    if (fits >= wanted) return true;
    TextLimitAnswer answer = TextLimitAnswer::InsertWhatFits;
    // A listener that inserts from inside its answer gets the plain rule, not another question.
    if (m_listener && !m_askingAboutLimit) {
        // The answer may take a while (a question to the user) and the window may go meanwhile.
        const QPointer<RichEditWindow> alive(this);
        m_askingAboutLimit = true;
        answer = m_listener->onTextLimit(TextLimitQuery{source, wanted, fits});
        if (!alive) return false;
        m_askingAboutLimit = false;
    }
    if (source != TextLimitQuery::Source::Typing && answer == TextLimitAnswer::InsertWhatFits) return true;
    notify(EN_MAXTEXT);
    return false;
}

void RichEditWindow::insertPlainText(EditScope& scope, QString text) {
    Q_ASSERT(m_scope && scope.allowed());
    scope.fitEntered(text);
    QTextCursor c = textCursor();
    if (!text.isEmpty() || c.hasSelection()) c.insertText(text);
    setTextCursor(c);
}

bool RichEditWindow::insertModel(EditScope& scope, rtf::Document model) {
    Q_ASSERT(m_scope && scope.allowed());
    const bool complete = scope.fit(model);
    QTextCursor c = textCursor();
    insertDocument(c, model);
    setTextCursor(c);
    return complete;
}

// ---- undo -----------------------------------------------------------------------------------

bool RichEditWindow::canUndo() const {
    Q_ASSERT(!m_history.canUndo() || document()->isUndoAvailable());
    return m_history.canUndo() && document()->isUndoAvailable();
}

bool RichEditWindow::canRedo() const {
    Q_ASSERT(!m_history.canRedo() || document()->isRedoAvailable());
    return m_history.canRedo() && document()->isRedoAvailable();
}

bool RichEditWindow::undo() {
    if (!canUndo()) return false;
    EditScope scope(*this, Edit::Undo);
    if (!scope.allowed()) return false;
    QTextEdit::undo();
    repaintAfterHistoryStep();
    return true;
}

bool RichEditWindow::redo() {
    if (!canRedo()) return false;
    EditScope scope(*this, Edit::Redo);
    if (!scope.allowed()) return false;
    QTextEdit::redo();
    repaintAfterHistoryStep();
    return true;
}

void RichEditWindow::repaintAfterHistoryStep() {
    // Qt 6.4 repaints too little of a line that an undo or redo changes when a table and a line
    // break stand before it: the old glyphs stay under the new ones. The visible part is cheap to
    // paint again whole.
    viewport()->update();
}

int RichEditWindow::getUndoName() const {
    return canUndo() ? m_history.undoKind() : int(UID_UNKNOWN);
}

int RichEditWindow::getRedoName() const {
    return canRedo() ? m_history.redoKind() : int(UID_UNKNOWN);
}

void RichEditWindow::emptyUndoBuffer() {
    document()->clearUndoRedoStacks();
    m_history.clear();
}

int RichEditWindow::setUndoLimit(int limit) {
    m_history.setLimit(limit);
    // Off, QTextDocument drops its stack, as the history just did.
    document()->setUndoRedoEnabled(m_history.limit() > 0);
    return m_history.limit();
}

bool RichEditWindow::getModify() const {
    return m_history.modified();
}

void RichEditWindow::setModify(bool modified) {
    m_history.setModified(modified);
}

} // namespace richedit
