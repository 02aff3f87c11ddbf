// The engine window: set-up, text, selection, find, undo, input and notifications.
#include "richedit/rich_edit_window.h"

#include "richedit/engine_loader.h"
#include "richedit/format_conversion.h"
#include "richedit/object_handler.h"
#include "richedit/rich_edit_internal.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace richedit {

// ---- construction ---------------------------------------------------------------------------

IRichEditEngine* createRichEditEngine(QWidget* parent, std::uint32_t styles) {
    EngineLoader& loader = EngineLoader::instance();
    if (!loader.load()) return nullptr;
    return new RichEditWindow(parent, styles, loader.version());
}

RichEditWindow::RichEditWindow(QWidget* parent, std::uint32_t styles, int version)
    : QTextEdit(parent), m_version(version == kEngineVersion20 ? kEngineVersion20 : kEngineVersion30),
      m_styles(styles) {
    setAcceptRichText(true);
    setTabChangesFocus(false);
    setFrameShape(QFrame::NoFrame);
    QTextDocument* doc = document();
    doc->setDocumentMargin(0);
    doc->setUndoRedoEnabled(true);
    registerObjectHandler(*doc);
    // Qt's own default (a proportional 12 pt font) would hide the engine's default format.
    doc->setDefaultFont(toQtCharFormat(m_defaultFormat).font());
    setCurrentCharFormat(toQtCharFormat(m_defaultFormat));
    if (styles & ES_READONLY) QTextEdit::setReadOnly(true);
    if (styles & (ES_RIGHT | ES_CENTER)) {
        QTextBlockFormat bf;
        bf.setAlignment((styles & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignRight);
        QTextCursor c(doc);
        c.setBlockFormat(bf);
    }
    m_options = ECO_AUTOVSCROLL | ECO_AUTOHSCROLL;
    if (styles & ES_NOHIDESEL) m_options |= ECO_NOHIDESEL;
    if (styles & ES_SAVESEL) m_options |= ECO_SAVESEL;
    if (styles & ES_WANTRETURN) m_options |= ECO_WANTRETURN;

    connect(doc, &QTextDocument::contentsChanged, this, &RichEditWindow::onContentsChanged);
    connect(doc, &QTextDocument::undoCommandAdded, this, &RichEditWindow::onUndoCommandAdded);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichEditWindow::onSelectionMaybeChanged);
    connect(this, &QTextEdit::selectionChanged, this, &RichEditWindow::onSelectionMaybeChanged);
    m_lastSel = exGetSel();
    m_lastSelType = selectionType();
}

// ---- set-up ---------------------------------------------------------------------------------

std::uint32_t RichEditWindow::setEventMask(std::uint32_t mask) {
    const std::uint32_t old = m_eventMask;
    m_eventMask = mask;
    return old;
}

std::uint32_t RichEditWindow::getOptions() const {
    std::uint32_t options = m_options & ~ECO_READONLY;
    if (QTextEdit::isReadOnly()) options |= ECO_READONLY;
    return options;
}

std::uint32_t RichEditWindow::setOptions(std::uint32_t operation, std::uint32_t options) {
    std::uint32_t current = getOptions();
    switch (operation) {
    case ECOOP_SET:
        current = options;
        break;
    case ECOOP_OR:
        current |= options;
        break;
    case ECOOP_AND:
        current &= options;
        break;
    case ECOOP_XOR:
        current ^= options;
        break;
    default:
        return current;
    }
    m_options = current;
    QTextEdit::setReadOnly((current & ECO_READONLY) != 0);
    return getOptions();
}

bool RichEditWindow::setTypographyOptions(std::uint32_t options, std::uint32_t mask) {
    const std::uint32_t known = TO_ADVANCEDTYPOGRAPHY | TO_SIMPLELINEBREAK;
    if (mask & ~known) return false;
    m_typography = (m_typography & ~mask) | (options & mask);
    return true;
}

ColorRef RichEditWindow::setBackgroundColor(bool useSystemColor, ColorRef color) {
    const ColorRef old = m_backColor;
    QPalette p = palette();
    const QColor c = useSystemColor ? QPalette().color(QPalette::Base) : qColorFromRef(color);
    p.setColor(QPalette::Base, c);
    setPalette(p);
    m_backColor = colorRefFromQColor(c);
    return old;
}

void RichEditWindow::exLimitText(int limit) {
    if (limit == 0)
        m_textLimit = kExLimitTextZeroLimit;
    else
        m_textLimit = limit < 0 ? INT_MAX : limit;
}

void RichEditWindow::setBidiOptions(std::uint32_t mask, std::uint32_t effects) {
    m_bidiEffects = (m_bidiEffects & ~mask) | (effects & mask);
    if (mask & BOM_DEFPARADIR) {
        QTextOption option = document()->defaultTextOption();
        option.setTextDirection((effects & BOE_RTLDIR) ? Qt::RightToLeft : Qt::LeftToRight);
        document()->setDefaultTextOption(option);
    }
}

bool RichEditWindow::setOleCallback(IRichEditOleCallback* callback) {
    m_oleCallback = callback;
    return true;
}

// ---- notifications --------------------------------------------------------------------------

void RichEditWindow::deliver(const Notification& notification) {
    const std::uint32_t code = notification.code;
    std::uint32_t needed = 0;
    switch (code) {
    case EN_CHANGE:
        needed = ENM_CHANGE;
        break;
    case EN_SELCHANGE:
        needed = ENM_SELCHANGE;
        break;
    case EN_HSCROLL:
    case EN_VSCROLL:
        needed = ENM_SCROLL;
        break;
    case EN_UPDATE:
        needed = ENM_UPDATE;
        break;
    case EN_LINK:
        needed = ENM_LINK;
        break;
    default:
        break;
    }
    if (needed && !(m_eventMask & needed)) return;
    if (!m_listener) return;
    if (std::find(m_delivering.begin(), m_delivering.end(), code) != m_delivering.end()) return;
    m_delivering.push_back(code);
    m_listener->onNotify(notification);
    m_delivering.pop_back();
}

void RichEditWindow::notify(std::uint32_t code) {
    Notification n;
    n.code = code;
    if (code == EN_SELCHANGE) {
        n.selection = m_lastSel;
        n.selectionType = m_lastSelType;
    }
    deliver(n);
}

void RichEditWindow::onContentsChanged() {
    if (m_batchDepth > 0) {
        m_changePending = true;
        return;
    }
    notify(EN_CHANGE);
}

void RichEditWindow::onSelectionMaybeChanged() {
    if (m_batchDepth > 0) return;
    const CharRange sel = exGetSel();
    const std::uint16_t type = selectionType();
    if (sel == m_lastSel && type == m_lastSelType) return;
    m_lastSel = sel;
    m_lastSelType = type;
    notify(EN_SELCHANGE);
}

void RichEditWindow::scrollContentsBy(int dx, int dy) {
    QTextEdit::scrollContentsBy(dx, dy);
    if (dy) notify(EN_VSCROLL);
    if (dx) notify(EN_HSCROLL);
}

// ---- text -----------------------------------------------------------------------------------

int RichEditWindow::textLength() const {
    return std::max(0, document()->characterCount() - 1);
}

int RichEditWindow::clampCp(int cp) const {
    return std::clamp(cp, 0, textLength());
}

QTextCursor RichEditWindow::rangeCursor(int cpMin, int cpMax) const {
    QTextCursor c(document());
    c.setPosition(clampCp(cpMin));
    c.setPosition(clampCp(cpMax), QTextCursor::KeepAnchor);
    return c;
}

int RichEditWindow::getTextLengthEx(std::uint32_t flags, std::uint32_t) const {
    if ((flags & GTL_NUMCHARS) && (flags & GTL_NUMBYTES)) return E_INVALIDARG;
    const int breaks = document()->blockCount() - 1;
    if (flags & GTL_NUMBYTES) {
        // Bytes of the UTF-8 text; a break is one byte ("\r") or two ("\r\n").
        const int bytes = int(engineText(document()->toRawText()).toUtf8().size());
        return (flags & GTL_USECRLF) ? bytes + breaks : bytes;
    }
    const int length = textLength();
    return (flags & GTL_USECRLF) ? length + breaks : length;
}

std::string RichEditWindow::getTextRange(int cpMin, int cpMax) const {
    if (cpMax < 0) cpMax = textLength();
    cpMin = clampCp(cpMin);
    cpMax = clampCp(cpMax);
    if (cpMin >= cpMax) return {};
    return engineText(rangeCursor(cpMin, cpMax).selectedText()).toStdString();
}

std::string RichEditWindow::getSelText() const {
    return engineText(textCursor().selectedText()).toStdString();
}

int RichEditWindow::roomFor(int wanted, int removed) const {
    const long long after = (long long)textLength() - removed;
    const long long room = (long long)m_textLimit - after;
    return int(std::clamp<long long>(room, 0, wanted));
}

bool RichEditWindow::insertPlainUtf8(QTextCursor& cursor, const std::string& utf8) {
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const int removed = cursor.selectionEnd() - cursor.selectionStart();
    const int room = roomFor(int(text.size()), removed);
    bool cut = false;
    if (room < text.size()) {
        int keep = room;
        if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep;
        text.truncate(keep);
        cut = true;
    }
    if (!text.isEmpty() || removed) cursor.insertText(text);
    if (cut) notify(EN_MAXTEXT);
    return !cut;
}

void RichEditWindow::replaceSel(const std::string& utf8, bool canUndo) {
    ChangeBatch batch(*this);
    UndoKindScope kind(*this, UID_TYPING);
    QTextCursor c = textCursor();
    if (canUndo || m_undoLimit == 0) {
        insertPlainUtf8(c, utf8);
    } else {
        // Without an undo entry: the history before it would no longer match the text, so it goes.
        document()->setUndoRedoEnabled(false);
        insertPlainUtf8(c, utf8);
        document()->setUndoRedoEnabled(true);
        m_undoKinds.clear();
        m_redoKinds.clear();
    }
    setTextCursor(c);
}

std::uint32_t RichEditWindow::getTextMode() const {
    return TM_RICHTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE;
}

// ---- find -----------------------------------------------------------------------------------

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark();
}

} // namespace

int RichEditWindow::findTextEx(std::uint32_t flags, int cpMin, int cpMax, const std::string& text,
                               CharRange* found) const {
    if (found) *found = CharRange{-1, -1};
    if (text.empty()) return -1;
    QString needle = QString::fromUtf8(text.data(), qsizetype(text.size()));
    needle.replace(QLatin1String("\r\n"), QString(QChar::ParagraphSeparator));
    needle.replace(QLatin1Char('\r'), QChar::ParagraphSeparator);
    needle.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);

    const int length = textLength();
    const bool down = flags & FR_DOWN;
    const Qt::CaseSensitivity cs = (flags & FR_MATCHCASE) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (cpMax < 0) cpMax = down ? length : 0;
    cpMin = std::clamp(cpMin, 0, length);
    cpMax = std::clamp(cpMax, 0, length);
    // The searched span: [from, to) with the match wholly inside.
    const int from = down ? cpMin : cpMax;
    const int to = down ? cpMax : cpMin;
    if (to - from < needle.size()) return -1;

    const QString haystack = document()->toRawText();
    auto wholeWordAt = [&](int at) {
        const int end = at + int(needle.size());
        const bool leftOk = at == 0 || !isWordChar(haystack.at(at - 1)) || !isWordChar(needle.front());
        const bool rightOk =
            end >= haystack.size() || !isWordChar(haystack.at(end)) || !isWordChar(needle.back());
        return leftOk && rightOk;
    };
    int at = -1;
    if (down) {
        int pos = from;
        while (true) {
            pos = int(haystack.indexOf(needle, pos, cs));
            if (pos < 0 || pos + needle.size() > to) {
                pos = -1;
                break;
            }
            if (!(flags & FR_WHOLEWORD) || wholeWordAt(pos)) break;
            ++pos;
        }
        at = pos;
    } else {
        int pos = to - int(needle.size());
        while (pos >= from) {
            pos = int(haystack.lastIndexOf(needle, pos, cs));
            if (pos < from) {
                pos = -1;
                break;
            }
            if (!(flags & FR_WHOLEWORD) || wholeWordAt(pos)) break;
            --pos;
        }
        at = pos >= from ? pos : -1;
    }
    if (at < 0) return -1;
    if (found) *found = CharRange{at, at + int(needle.size())};
    return at;
}

// ---- selection ------------------------------------------------------------------------------

CharRange RichEditWindow::exGetSel() const {
    const QTextCursor c = textCursor();
    return CharRange{c.selectionStart(), c.selectionEnd()};
}

int RichEditWindow::exSetSel(CharRange range) {
    setSel(range.cpMin, range.cpMax);
    return exGetSel().cpMax;
}

void RichEditWindow::setSel(int start, int end) {
    QTextCursor c = textCursor();
    const int length = textLength();
    if (start < 0) {
        c.setPosition(c.selectionEnd());
    } else {
        if (end < 0) end = length;
        c.setPosition(std::clamp(start, 0, length));
        c.setPosition(std::clamp(end, 0, length), QTextCursor::KeepAnchor);
    }
    setTextCursor(c);
}

std::uint16_t RichEditWindow::selectionType() const {
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) return SEL_EMPTY;
    const QString text = c.selectedText();
    const int objects = int(text.count(QChar::ObjectReplacementCharacter));
    const int chars = int(text.size()) - objects;
    std::uint16_t type = 0;
    if (chars > 0) type |= SEL_TEXT;
    if (chars > 1) type |= SEL_MULTICHAR;
    if (objects > 0) type |= SEL_OBJECT;
    if (objects > 1) type |= SEL_MULTIOBJECT;
    return type;
}

void RichEditWindow::scrollCaret() {
    ensureCursorVisible();
}

// ---- undo -----------------------------------------------------------------------------------

void RichEditWindow::onUndoCommandAdded() {
    if (m_undoing) return;
    m_undoKinds.push_back(m_pendingUndoKind < 0 ? int(UID_TYPING) : m_pendingUndoKind);
    m_redoKinds.clear();
    syncUndoKinds();
}

void RichEditWindow::syncUndoKinds() {
    const QTextDocument* doc = document();
    const std::size_t undoSteps = std::size_t(std::max(0, doc->availableUndoSteps()));
    const std::size_t limit = std::size_t(std::max(0, m_undoLimit));
    const std::size_t keep = std::min(undoSteps, limit);
    if (m_undoKinds.size() > keep)
        m_undoKinds.erase(m_undoKinds.begin(), m_undoKinds.end() - std::ptrdiff_t(keep));
    const std::size_t redoSteps = std::size_t(std::max(0, doc->availableRedoSteps()));
    if (m_redoKinds.size() > redoSteps)
        m_redoKinds.erase(m_redoKinds.begin(), m_redoKinds.end() - std::ptrdiff_t(redoSteps));
}

bool RichEditWindow::canUndo() const {
    return !m_undoKinds.empty() && document()->isUndoAvailable();
}

bool RichEditWindow::canRedo() const {
    return !m_redoKinds.empty() && document()->isRedoAvailable();
}

bool RichEditWindow::undo() {
    if (QTextEdit::isReadOnly() || !canUndo()) return false;
    ChangeBatch batch(*this);
    m_undoing = true;
    QTextEdit::undo();
    m_undoing = false;
    m_redoKinds.push_back(m_undoKinds.back());
    m_undoKinds.pop_back();
    return true;
}

bool RichEditWindow::redo() {
    if (QTextEdit::isReadOnly() || !canRedo()) return false;
    ChangeBatch batch(*this);
    m_undoing = true;
    QTextEdit::redo();
    m_undoing = false;
    m_undoKinds.push_back(m_redoKinds.back());
    m_redoKinds.pop_back();
    return true;
}

int RichEditWindow::getUndoName() const {
    return canUndo() ? m_undoKinds.back() : UID_UNKNOWN;
}

int RichEditWindow::getRedoName() const {
    return canRedo() ? m_redoKinds.back() : UID_UNKNOWN;
}

void RichEditWindow::emptyUndoBuffer() {
    document()->clearUndoRedoStacks();
    m_undoKinds.clear();
    m_redoKinds.clear();
}

int RichEditWindow::setUndoLimit(int limit) {
    m_undoLimit = std::max(0, limit);
    document()->setUndoRedoEnabled(m_undoLimit > 0);
    syncUndoKinds();
    return m_undoLimit;
}

bool RichEditWindow::getModify() const {
    return document()->isModified();
}

void RichEditWindow::setModify(bool modified) {
    document()->setModified(modified);
}

bool RichEditWindow::setReadOnly(bool readOnly) {
    QTextEdit::setReadOnly(readOnly);
    return true;
}

// ---- input ----------------------------------------------------------------------------------

void RichEditWindow::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Undo) {
        undo();
        return;
    }
    if (event == QKeySequence::Redo) {
        redo();
        return;
    }
    if (event == QKeySequence::Cut) {
        cut();
        return;
    }
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::Paste) {
        paste();
        return;
    }
    if (QTextEdit::isReadOnly()) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    const bool deleting = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    const bool newline = key == Qt::Key_Return || key == Qt::Key_Enter;
    const QString text = event->text();
    const bool inserting =
        newline || (!text.isEmpty() && (text.front().isPrint() || text.front() == QLatin1Char('\t')) &&
                    !(event->modifiers() & Qt::ControlModifier));
    ChangeBatch batch(*this);
    UndoKindScope kind(*this, deleting ? int(UID_DELETE) : int(UID_TYPING));
    if (inserting) {
        const QTextCursor c = textCursor();
        const int wanted = newline ? 1 : int(text.size());
        if (roomFor(wanted, c.selectionEnd() - c.selectionStart()) < wanted) {
            notify(EN_MAXTEXT);
            return;
        }
        if ((m_styles & ES_UPPERCASE) && !newline && text != text.toUpper()) {
            QKeyEvent upper(event->type(), key, event->modifiers(), text.toUpper(), event->isAutoRepeat(),
                            ushort(event->count()));
            QTextEdit::keyPressEvent(&upper);
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void RichEditWindow::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    if (!commit.isEmpty() && !QTextEdit::isReadOnly()) {
        const QTextCursor c = textCursor();
        if (roomFor(int(commit.size()), c.selectionEnd() - c.selectionStart()) < commit.size()) {
            notify(EN_MAXTEXT);
            event->accept();
            return;
        }
    }
    ChangeBatch batch(*this);
    UndoKindScope kind(*this, UID_TYPING);
    QTextEdit::inputMethodEvent(event);
}

void RichEditWindow::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is the host's to make; without a callback there is none.
    if (m_oleCallback) {
        int objectIndex = -1;
        ObjectInfo info;
        if (getOleInterface()->getObject(REO_IOB_SELECTION, info)) objectIndex = REO_IOB_SELECTION;
        m_oleCallback->contextMenu(selectionType(), objectIndex, exGetSel(), event->globalPos());
    }
    event->accept();
}

void RichEditWindow::dropEvent(QDropEvent* event) {
    ChangeBatch batch(*this);
    UndoKindScope kind(*this, UID_DRAGDROP);
    QTextEdit::dropEvent(event);
}

} // namespace richedit
