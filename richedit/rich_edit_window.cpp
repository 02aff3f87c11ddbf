// The engine window: set-up, text, selection, input and notifications (find: rich_edit_find.cpp).
#include "richedit/rich_edit_window.h"

#include "richedit/document_stream.h"
#include "richedit/dropped_files.h"
#include "richedit/engine_document.h"
#include "richedit/engine_loader.h"
#include "richedit/format_conversion.h"
#include "richedit/list_labels.h"
#include "richedit/object_handler.h"
#include "richedit/rich_edit_internal.h"
#include "richedit/table_text.h"
#include "richedit/text_fit.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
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
    setDocument(new EngineDocument(this));
    // Given a document, QTextEdit lays it out for the width it has now; the one it makes itself
    // waits, like this one, for the window to get its size.
    document()->setPageSize(QSizeF(0, 0));
    QTextDocument* doc = document();
    doc->setUndoRedoEnabled(true);
    prepareEngineDocument(*doc, m_defaultFormat);
    setCurrentCharFormat(toQtCharFormat(m_defaultFormat));
    if (styles & ES_READONLY) QTextEdit::setReadOnly(true);
    m_options = ECO_AUTOVSCROLL | ECO_AUTOHSCROLL;
    if (styles & ES_NOHIDESEL) m_options |= ECO_NOHIDESEL;
    if (styles & ES_SAVESEL) m_options |= ECO_SAVESEL;
    if (styles & ES_WANTRETURN) m_options |= ECO_WANTRETURN;

    connect(doc, &QTextDocument::contentsChange, this, &RichEditWindow::onContentsChange);
    connect(doc, &QTextDocument::contentsChanged, this, &RichEditWindow::onContentsChanged);
    connect(doc, &QTextDocument::undoCommandAdded, this, &RichEditWindow::onUndoCommandAdded);
    watchPageSize();
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichEditWindow::onSelectionMaybeChanged);
    connect(this, &QTextEdit::selectionChanged, this, &RichEditWindow::onSelectionMaybeChanged);

    if (styles & (ES_RIGHT | ES_CENTER)) {
        // Part of making the window, not an edit: nothing to undo, and the text is not modified.
        EditScope scope(*this, Edit::Setup);
        QTextBlockFormat bf;
        bf.setAlignment((styles & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignRight);
        QTextCursor c(doc);
        c.setBlockFormat(bf);
    }
    m_lastSel = selection();
    m_lastSelType = selectionType();
}

void RichEditWindow::watchPageSize() {
    // QTextEdit makes the page endless again whenever it relays the text out, also where no
    // override sees it (a scroll bar that comes or goes changes the viewport's width). Its layout
    // reports a new size soon after; the page height comes back then, from the event loop, since
    // the layout is in the middle of its work when it reports.
    connect(
        document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        [this] { keepPagesFinite(); }, Qt::QueuedConnection);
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
        n.selection = toCharRange(m_lastSel);
        n.selectionType = m_lastSelType;
    }
    deliver(n);
}

void RichEditWindow::onSelectionMaybeChanged() {
    if (m_batchDepth > 0) return;
    const Selection sel = selection();
    m_history.selectionChanged(sel);
    const std::uint16_t type = selectionType();
    if (sel.sameRange(m_lastSel) && type == m_lastSelType) return;
    m_lastSel = sel;
    m_lastSelType = type;
    notify(EN_SELCHANGE);
}

void RichEditWindow::scrollContentsBy(int dx, int dy) {
    QTextEdit::scrollContentsBy(dx, dy);
    if (dy) notify(EN_VSCROLL);
    if (dx) notify(EN_HSCROLL);
}

// List labels are drawn here, over what Qt drew (list_labels.h).
void RichEditWindow::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    const QScrollBar* h = horizontalScrollBar();
    const QPoint offset(isRightToLeft() ? h->maximum() - h->value() : h->value(),
                        verticalScrollBar()->value());
    QPainter painter(viewport());
    painter.translate(-offset);
    paintListLabels(painter, *document(), QRectF(event->rect().translated(offset)),
                    palette().color(QPalette::Text));
}

// ---- text -----------------------------------------------------------------------------------

int RichEditWindow::textLength() const {
    return std::max(0, document()->characterCount() - 1);
}

QTextCursor RichEditWindow::rangeCursor(TextPos from, TextPos to) const {
    QTextCursor c(document());
    c.setPosition(clampCp(from));
    c.setPosition(clampCp(to), QTextCursor::KeepAnchor);
    return c;
}

int RichEditWindow::getTextLengthEx(std::uint32_t flags, std::uint32_t) const {
    if ((flags & GTL_NUMCHARS) && (flags & GTL_NUMBYTES)) return E_INVALIDARG;
    // A mark ending a cell reads as a tab, which CRLF leaves alone.
    const int breaks = document()->blockCount() - 1 - cellBreakCount(*document());
    if (flags & GTL_NUMBYTES) {
        // Bytes of the UTF-8 text; a break is one byte ("\r") or two ("\r\n").
        const int bytes = int(engineTextOfRange(*document(), 0, textLength()).toUtf8().size());
        return (flags & GTL_USECRLF) ? bytes + breaks : bytes;
    }
    const int length = textLength();
    return (flags & GTL_USECRLF) ? length + breaks : length;
}

std::string RichEditWindow::getTextRange(int cpMin, int cpMax) const {
    const TextPos from = clampCp(cpMin);
    const TextPos to = clampCp(endFromMessage(cpMax));
    if (from >= to) return {};
    return engineTextOfRange(*document(), from, to).toStdString();
}

std::string RichEditWindow::getSelText() const {
    const Selection s = selection();
    return engineTextOfRange(*document(), s.first(), s.last()).toStdString();
}

void RichEditWindow::replaceSel(const std::string& utf8, bool canUndo) {
    const Edit edit = canUndo ? Edit::Replace : Edit::ReplaceWithoutUndo;
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text = enteredText(std::move(text));
    if (!refuses(edit) && !admit(TextLimitQuery::Source::Program, int(text.size()),
                                 textFits(text, textRoom(selection().length()))))
        return;
    EditScope scope(*this, edit);
    insertPlainText(scope, std::move(text));
}

std::uint32_t RichEditWindow::getTextMode() const {
    return TM_RICHTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE;
}

// ---- selection ------------------------------------------------------------------------------

Selection RichEditWindow::selection() const {
    const QTextCursor c = textCursor();
    if (!c.hasSelection()) return Selection::at(c.position());
    // Qt may have widened the selection over a table; the caret keeps its end.
    int first = 0, last = 0;
    selectionBounds(c, first, last);
    return c.position() < c.anchor() ? Selection{last, first} : Selection{first, last};
}

void RichEditWindow::setSelection(Selection selection) {
    const Selection s = selection.clamped(textLength());
    QTextCursor c = textCursor();
    c.setPosition(s.anchor);
    c.setPosition(s.caret, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

CharRange RichEditWindow::exGetSel() const {
    return toCharRange(selection());
}

int RichEditWindow::exSetSel(CharRange range) {
    setSel(range.cpMin, range.cpMax);
    return exGetSel().cpMax;
}

void RichEditWindow::setSel(int start, int end) {
    // start -1 collapses the selection onto its end; end -1 is the end of the text.
    if (start < 0)
        setSelection(Selection::at(selection().last()));
    else
        setSelection(Selection{start, endFromMessage(end)});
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

// ---- read-only ------------------------------------------------------------------------------

bool RichEditWindow::setReadOnly(bool readOnly) {
    QTextEdit::setReadOnly(readOnly);
    return true;
}

// ---- input ----------------------------------------------------------------------------------

RichEditWindow::KeyEdit RichEditWindow::keyEdit(const QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return KeyEdit::Break;
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete ||
        event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfWord) ||
        event->matches(QKeySequence::DeleteEndOfLine) || event->matches(QKeySequence::DeleteCompleteLine))
        return KeyEdit::Delete;
    if (key == Qt::Key_Direction_L || key == Qt::Key_Direction_R) return KeyEdit::Direction;
    // Text as QTextEdit takes it from a key: formatting characters always, else not with Ctrl
    // (Ctrl+Alt is AltGr), and printable, private-use, a surrogate pair or a tab.
    const QString text = event->text();
    if (text.isEmpty()) return KeyEdit::None;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format) return KeyEdit::Text;
    const Qt::KeyboardModifiers m = event->modifiers();
    if (m == Qt::ControlModifier || m == (Qt::ControlModifier | Qt::ShiftModifier)) return KeyEdit::None;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse || c == QLatin1Char('\t') ||
        (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()))
        return KeyEdit::Text;
    return KeyEdit::None;
}

void RichEditWindow::keyPressEvent(QKeyEvent* event) {
    // The keyboard's ways to the context menu: it opens at the caret.
    if ((event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier) ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        const QPoint caret = viewport()->mapToGlobal(cursorRect().bottomLeft());
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, viewport()->mapFromGlobal(caret), caret,
                               event->modifiers());
        contextMenuEvent(&menu);
        event->accept();
        return;
    }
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
    const KeyEdit edit = keyEdit(event);
    if (edit == KeyEdit::None) { // moving, selecting: no edit
        ChangeBatch batch(*this);
        QTextEdit::keyPressEvent(event);
        return;
    }
    const Edit kind = edit == KeyEdit::Delete      ? Edit::TypedDelete
                      : edit == KeyEdit::Direction ? Edit::Format
                                                   : Edit::Typing;
    if (kind == Edit::Typing && !refuses(kind)) {
        // A key that does not fit is refused before anything changes; the listener hears of it.
        const QString text = edit == KeyEdit::Break ? QString(QLatin1Char('\n')) : enteredText(event->text());
        const int room = textRoom(selection().length());
        if (!admit(TextLimitQuery::Source::Typing, int(text.size()), textFits(text, room))) return;
    }
    EditScope scope(*this, kind);
    if (!scope.allowed()) {
        QTextEdit::keyPressEvent(event); // read-only: QTextEdit lets it select and copy
        return;
    }
    if (edit == KeyEdit::Break) {
        scope.breakTyped();
    } else if (edit == KeyEdit::Text) {
        const QString text = scope.entered(event->text());
        if (text != event->text()) {
            QKeyEvent entered(event->type(), event->key(), event->modifiers(), text, event->isAutoRepeat(),
                              ushort(event->count()));
            QTextEdit::keyPressEvent(&entered);
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void RichEditWindow::inputMethodEvent(QInputMethodEvent* event) {
    // A composition that only shows its preedit text changes nothing; one that starts over a
    // selection removes it, and a commit enters text.
    const bool edits = !event->commitString().isEmpty() || event->replacementLength() > 0 ||
                       !event->preeditString().isEmpty();
    if (!edits) {
        ChangeBatch batch(*this);
        QTextEdit::inputMethodEvent(event);
        return;
    }
    if (!refuses(Edit::Typing)) {
        const QString commit = enteredText(event->commitString());
        const int room = textRoom(selection().length());
        if (!admit(TextLimitQuery::Source::Typing, int(commit.size()), textFits(commit, room))) {
            event->accept();
            return;
        }
    }
    EditScope scope(*this, Edit::Typing);
    if (!scope.allowed()) {
        // Not QTextEdit's to take either: it enters committed text into a read-only window.
        event->ignore();
        return;
    }
    const QString commit = scope.entered(event->commitString());
    if (commit != event->commitString()) {
        QInputMethodEvent entered(event->preeditString(), event->attributes());
        entered.setCommitString(commit, event->replacementStart(), event->replacementLength());
        QTextEdit::inputMethodEvent(&entered);
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

void RichEditWindow::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is the host's to make; without a callback there is none. From the keyboard it opens
    // at the caret, wherever the mouse is.
    if (m_oleCallback) {
        // The object index tells the host whether one object is selected; the host asks for it.
        constexpr int kNoObject = -2;
        ObjectInfo info;
        const int objectIndex =
            getOleInterface()->getObject(REO_IOB_SELECTION, info) ? REO_IOB_SELECTION : kNoObject;
        const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                              ? viewport()->mapToGlobal(cursorRect().bottomLeft())
                              : event->globalPos();
        m_oleCallback->contextMenu(selectionType(), objectIndex, exGetSel(), at);
    }
    event->accept();
}

void RichEditWindow::dropEvent(QDropEvent* event) {
    if (refuses(Edit::Drop)) {
        event->ignore();
        return;
    }
    const QStringList files = droppedFiles(event->mimeData());
    if (!files.isEmpty()) {
        QDragLeaveEvent leave;
        QTextEdit::dragLeaveEvent(&leave);
        // Each file goes in as an object where it was dropped, one after the other; what cannot
        // be read (a folder, a broken link, no permission) is left out.
        setSelection(Selection::at(cursorForPosition(event->position().toPoint()).position()));
        bool inserted = false;
        for (const QString& file : files)
            if (std::optional<rtf::EmbeddedObject> object = objectFromFile(file))
                inserted = insertObjectAtSelection(*object) || inserted;
        if (inserted) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        } else {
            event->setDropAction(Qt::IgnoreAction);
            event->ignore();
        }
        return;
    }
    // Read and settled with the text limit before Qt's drop changes anything: a move within the
    // window takes the dragged text out first, which makes room for it.
    const QMimeData* data = event->mimeData();
    const bool moveWithin =
        (event->source() == this || event->source() == viewport()) && event->dropAction() == Qt::MoveAction;
    const std::uint32_t format = bestFormatIn(data);
    std::optional<Incoming> incoming;
    if (format != 0) incoming = readIncoming(data, format);
    if (!incoming ||
        !admitIncoming(*incoming, TextLimitQuery::Source::Drop, moveWithin ? selection().length() : 0)) {
        // Qt's drop would clear the drop caret it shows; a drag that leaves does too.
        QDragLeaveEvent leave;
        QTextEdit::dragLeaveEvent(&leave);
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    EditScope scope(*this, Edit::Drop);
    m_dropData = data;
    m_dropIncoming = &*incoming;
    QTextEdit::dropEvent(event); // the data comes in through insertFromMimeData
    m_dropData = nullptr;
    m_dropIncoming = nullptr;
}

} // namespace richedit
