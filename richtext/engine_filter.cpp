#include "richtext/engine_filter.h"

#include "richtext/process_state.h"
#include "richtext/rich_text_control.h"

#include "platform/beep.h"
#include "platform/dialogs.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>

#include <string>

namespace richtext {

using namespace richedit;

namespace {

// 20971520 as "20,971,520": counts in a question are read at a glance.
std::string grouped(std::int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(std::size_t(at), 1, ',');
    return n < 0 ? "-" + digits : digits;
}

std::string characters(std::int64_t n) {
    return grouped(n) + (n == 1 ? " character" : " characters");
}

// The question before a paste or a drop that does not fit; true: insert what fits. Escape and
// closing the box insert nothing, which leaves the user's text as it was.
bool askToInsertWhatFits(const TextLimitQuery& query) {
    const bool drop = query.source == TextLimitQuery::Source::Drop;
    const std::string holds =
        std::string(drop ? "The dropped text holds " : "The clipboard holds ") + characters(query.wanted);
    constexpr const char* kCaption = "Text too long";
    if (query.fits <= 0) {
        platform::message(holds + ", but this document has no room for more.", kCaption,
                          platform::MessageIcon::Exclamation, platform::Button::Ok);
        return false;
    }
    const std::string fits = grouped(query.fits);
    const std::string text = holds + ", but only " + fits + (query.fits == 1 ? " more fits" : " more fit") +
                             " in this document.  " + (drop ? "Insert" : "Paste") + " the first " + fits +
                             "?";
    return platform::message(text, kCaption, platform::MessageIcon::Question,
                             platform::Button::Yes | platform::Button::No, platform::Button::No,
                             platform::Button::No) == platform::Button::Yes;
}

} // namespace

EngineFilter::~EngineFilter() {
    if (hasEngine()) m_engine->setListener(nullptr);
}

void EngineFilter::attach(IRichEditEngine* engine) {
    m_engine = engine;
    m_widget = engine ? engine->getWidget() : nullptr;
    if (!m_widget) return;
    engine->setListener(this);
    m_widget->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(m_widget.data())) {
        m_viewport = area->viewport();
        // The selection bar's cursor follows the mouse without a button held.
        m_viewport->setMouseTracking(true);
        m_viewport->installEventFilter(this);
        // A scroll moves what shows through a transparent control as well.
        for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
            QObject::connect(bar, &QScrollBar::valueChanged, this, [this] {
                if (m_host.isTransparent()) m_host.redrawTransparent();
            });
    }
}

void EngineFilter::menuCommand(int id) {
    if (id < kFirstSinkCommand || id > kLastSinkCommand) return;
    if (m_host.offerObjectCommand(id)) return;
    m_host.api().SinkCommand(id - kFirstSinkCommand);
}

void EngineFilter::windowClosing() {
    if (hasEngine()) m_host.saveBeforeWindowCloses();
}

// ---- notifications ---------------------------------------------------------------------------------

void EngineFilter::onNotify(const Notification& notification) {
    IRichTextControl& api = m_host.api();
    switch (notification.code) {
    case EN_CHANGE:
        if (m_host.isStreaming()) return;
        if (m_host.isTransparent()) m_host.redrawTransparent();
        m_changeCount += 1;
        api.NotifySink(NotifyFlag::Text);
        return;
    case EN_SELCHANGE: {
        if (m_host.isStreaming()) return;
        // The cached values stay as they are: the sink remembers them after reading what changed.
        std::uint32_t flags = 0;
        IRichTextEdit* edit = api.GetEdit();
        if (edit && edit->GetSelection() && edit->GetSelection()->Changed()) flags |= NotifyFlag::Selection;
        if (edit && edit->GetCharFormat(false) && edit->GetCharFormat(false)->Changes() != 0)
            flags |= NotifyFlag::CharFormat;
        if (flags) api.NotifySink(flags);
        return;
    }
    case EN_MAXTEXT: {
        // Without a vertical bar the user cannot see that the text is full; let it grow instead.
        IRichTextEdit* edit = api.GetEdit();
        if (edit && edit->GetScrollBar(true) && !edit->GetScrollBar(true)->IsShown())
            m_host.growTextLimit(4096);
        return;
    }
    case EN_HSCROLL:
    case EN_VSCROLL:
        if (m_host.isTransparent()) m_host.redrawTransparent();
        return;
    case EN_ALIGNLTR:
    case EN_ALIGNRTL:
        if (m_host.isStreaming()) return;
        m_changeCount += 1;
        return;
    default:
        return;
    }
}

TextLimitAnswer EngineFilter::onTextLimit(const TextLimitQuery& query) {
    switch (query.source) {
    case TextLimitQuery::Source::Typing:
        // A box on every refused key would stop the typing it is about; a sound says it.
        platform::beep();
        return TextLimitAnswer::InsertNothing;
    case TextLimitQuery::Source::Program:
        // A program's insertion is cut to the room as it expects (EN_MAXTEXT tells it so). Over a
        // run of them, as in Replace All, a question would be a box per match; a sound warns.
        platform::beep();
        return TextLimitAnswer::InsertWhatFits;
    case TextLimitQuery::Source::Paste:
    case TextLimitQuery::Source::Drop:
        break;
    }
    return askToInsertWhatFits(query) ? TextLimitAnswer::InsertWhatFits : TextLimitAnswer::InsertNothing;
}

// ---- window events -----------------------------------------------------------------------------

void EngineFilter::showSelectionBarCursor(QWidget* viewport, bool inBar) {
    if (inBar == m_barCursorShown) return;
    m_barCursorShown = inBar;
    if (inBar)
        viewport->setCursor(selectionBarCursor());
    else
        viewport->setCursor(Qt::IBeamCursor);
}

bool EngineFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_widget.data()) {
        switch (event->type()) {
        case QEvent::FontChange:
            // Fonts reach the engine only as character formats.
            return true;
        case QEvent::FocusOut: {
            // A popup (a menu) borrows the focus without ending the edit.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) break;
            if (changeCount() != 0 && m_host.commitOnFocusLoss()) m_host.postAccepted();
            break;
        }
        default:
            break;
        }
        return false;
    }
    if (watched == m_viewport.data() && event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int strip = QGuiApplication::styleHints()->mouseDoubleClickDistance();
        showSelectionBarCursor(m_viewport, mouse->position().x() < strip);
    }
    if (watched == m_viewport.data() && event->type() == QEvent::Leave)
        showSelectionBarCursor(m_viewport, false);
    return false;
}

// ---- requests -------------------------------------------------------------------------------------
// Without the engine window every request answers neutrally.

std::uint32_t EngineFilter::setEventMask(std::uint32_t mask) {
    return hasEngine() ? m_engine->setEventMask(mask) : 0;
}
std::uint32_t EngineFilter::getEventMask() const {
    return hasEngine() ? m_engine->getEventMask() : 0;
}
std::uint32_t EngineFilter::setOptions(std::uint32_t operation, std::uint32_t options) {
    if (!hasEngine()) return 0;
    countStateChange();
    return m_engine->setOptions(operation, options);
}
std::uint32_t EngineFilter::getOptions() const {
    return hasEngine() ? m_engine->getOptions() : 0;
}
bool EngineFilter::setTypographyOptions(std::uint32_t options, std::uint32_t mask) {
    if (!hasEngine()) return false;
    countStateChange();
    return m_engine->setTypographyOptions(options, mask);
}
std::uint32_t EngineFilter::getTypographyOptions() const {
    return hasEngine() ? m_engine->getTypographyOptions() : 0;
}
ColorRef EngineFilter::setBackgroundColor(bool useSystemColor, ColorRef color) {
    if (!hasEngine()) return 0;
    countStateChange();
    return m_engine->setBackgroundColor(useSystemColor, color);
}
void EngineFilter::exLimitText(int limit) {
    if (hasEngine()) m_engine->exLimitText(limit);
}
int EngineFilter::getLimitText() const {
    return hasEngine() ? m_engine->getLimitText() : 0;
}
void EngineFilter::setBidiOptions(std::uint32_t mask, std::uint32_t effects) {
    if (!hasEngine()) return;
    countStateChange();
    m_engine->setBidiOptions(mask, effects);
}
IRichEditOle* EngineFilter::getOleInterface() {
    return hasEngine() ? m_engine->getOleInterface() : nullptr;
}
bool EngineFilter::setOleCallback(IRichEditOleCallback* callback) {
    if (!hasEngine()) return false;
    countStateChange();
    return m_engine->setOleCallback(callback);
}
QWidget* EngineFilter::getWidget() {
    return m_widget;
}
int EngineFilter::engineVersion() const {
    return hasEngine() ? m_engine->engineVersion() : 0;
}

int EngineFilter::streamIn(std::uint32_t format, EditStream& stream) {
    if (!hasEngine()) return 0;
    const int n = m_engine->streamIn(format, stream);
    if (m_host.isTransparent()) m_host.redrawTransparent();
    return n;
}
int EngineFilter::streamOut(std::uint32_t format, EditStream& stream) {
    return hasEngine() ? m_engine->streamOut(format, stream) : 0;
}
int EngineFilter::getTextLengthEx(std::uint32_t flags, std::uint32_t codePage) const {
    return hasEngine() ? m_engine->getTextLengthEx(flags, codePage) : 0;
}
std::string EngineFilter::getTextRange(int cpMin, int cpMax) const {
    return hasEngine() ? m_engine->getTextRange(cpMin, cpMax) : std::string();
}
std::string EngineFilter::getSelText() const {
    return hasEngine() ? m_engine->getSelText() : std::string();
}
void EngineFilter::replaceSel(const std::string& utf8, bool canUndo) {
    if (hasEngine()) m_engine->replaceSel(utf8, canUndo);
}
std::uint32_t EngineFilter::getTextMode() const {
    return hasEngine() ? m_engine->getTextMode() : 0;
}
int EngineFilter::findTextEx(std::uint32_t flags, int cpMin, int cpMax, const std::string& text,
                             CharRange* found) const {
    return hasEngine() ? m_engine->findTextEx(flags, cpMin, cpMax, text, found) : -1;
}

CharRange EngineFilter::exGetSel() const {
    return hasEngine() ? m_engine->exGetSel() : CharRange{};
}
int EngineFilter::exSetSel(CharRange range) {
    return hasEngine() ? m_engine->exSetSel(range) : 0;
}
void EngineFilter::setSel(int start, int end) {
    if (hasEngine()) m_engine->setSel(start, end);
}
std::uint16_t EngineFilter::selectionType() const {
    return hasEngine() ? m_engine->selectionType() : 0;
}
void EngineFilter::scrollCaret() {
    if (hasEngine()) m_engine->scrollCaret();
}
int EngineFilter::exLineFromChar(int cp) const {
    return hasEngine() ? m_engine->exLineFromChar(cp) : 0;
}
int EngineFilter::lineIndex(int line) const {
    return hasEngine() ? m_engine->lineIndex(line) : -1;
}
int EngineFilter::lineLength(int cp) const {
    return hasEngine() ? m_engine->lineLength(cp) : 0;
}
int EngineFilter::getLineCount() const {
    return hasEngine() ? m_engine->getLineCount() : 0;
}
int EngineFilter::getFirstVisibleLine() const {
    return hasEngine() ? m_engine->getFirstVisibleLine() : 0;
}
int EngineFilter::charFromPos(QPoint clientPoint) const {
    return hasEngine() ? m_engine->charFromPos(clientPoint) : 0;
}
std::int64_t EngineFilter::posFromChar(int cp, QPoint* point) const {
    return hasEngine() ? m_engine->posFromChar(cp, point) : 0;
}
bool EngineFilter::lineScroll(int characters, int lines) {
    return hasEngine() && m_engine->lineScroll(characters, lines);
}
void EngineFilter::showScrollBar(int bar, bool show) {
    if (hasEngine()) m_engine->showScrollBar(bar, show);
}
bool EngineFilter::getScrollInfo(int bar, ScrollInfo& info) const {
    return hasEngine() && m_engine->getScrollInfo(bar, info);
}

std::uint32_t EngineFilter::getCharFormat(std::uint32_t scope, CharFormat2& format) const {
    return hasEngine() ? m_engine->getCharFormat(scope, format) : 0;
}
bool EngineFilter::setCharFormat(std::uint32_t scope, const CharFormat2& format) {
    return hasEngine() && m_engine->setCharFormat(scope, format);
}
std::uint32_t EngineFilter::getParaFormat(ParaFormat2& format) const {
    return hasEngine() ? m_engine->getParaFormat(format) : 0;
}
bool EngineFilter::setParaFormat(const ParaFormat2& format) {
    return hasEngine() && m_engine->setParaFormat(format);
}
bool EngineFilter::autoUrlDetect(bool on) {
    return hasEngine() && m_engine->autoUrlDetect(on);
}
bool EngineFilter::getAutoUrlDetect() const {
    return hasEngine() && m_engine->getAutoUrlDetect();
}

bool EngineFilter::undo() {
    if (!hasEngine()) return false;
    // The sink decides first: an undo it refuses never reaches the engine, so it must not count
    // either, or a changed document could read as unmodified and its text be lost unasked.
    if (m_host.api().QuerySink(QueryCode::BeforeUndo) == 0) return false;
    // Only an undo that takes place counts: otherwise the counter would drift below the changes
    // made and could later read 0 over a changed text.
    if (m_engine->canUndo()) m_changeCount -= 2;
    return m_engine->undo();
}
bool EngineFilter::canUndo() const {
    return hasEngine() && m_engine->canUndo();
}
bool EngineFilter::redo() {
    return hasEngine() && m_engine->redo();
}
bool EngineFilter::canRedo() const {
    return hasEngine() && m_engine->canRedo();
}
int EngineFilter::getUndoName() const {
    return hasEngine() ? m_engine->getUndoName() : 0;
}
int EngineFilter::getRedoName() const {
    return hasEngine() ? m_engine->getRedoName() : 0;
}
void EngineFilter::emptyUndoBuffer() {
    if (!hasEngine()) return;
    countStateChange();
    m_engine->emptyUndoBuffer();
}
int EngineFilter::setUndoLimit(int limit) {
    return hasEngine() ? m_engine->setUndoLimit(limit) : 0;
}
bool EngineFilter::getModify() const {
    return changeCount() != 0;
}
void EngineFilter::setModify(bool modified) {
    if (!hasEngine()) return;
    m_changeCount = modified ? 0x80000000u : 0u;
    m_engine->setModify(modified);
}
bool EngineFilter::setReadOnly(bool readOnly) {
    if (!hasEngine()) return false;
    countStateChange();
    return m_engine->setReadOnly(readOnly);
}
bool EngineFilter::isReadOnly() const {
    return !hasEngine() || m_engine->isReadOnly();
}
void EngineFilter::cut() {
    if (hasEngine()) m_engine->cut();
}
void EngineFilter::copy() {
    if (hasEngine()) m_engine->copy();
}
void EngineFilter::clear() {
    if (hasEngine()) m_engine->clear();
}
void EngineFilter::paste() {
    if (hasEngine()) m_engine->paste();
}
bool EngineFilter::canPaste(std::uint32_t clipboardFormat) const {
    return hasEngine() && m_engine->canPaste(clipboardFormat);
}
bool EngineFilter::pasteSpecial(std::uint32_t clipboardFormat, std::uint32_t aspect) {
    return hasEngine() && m_engine->pasteSpecial(clipboardFormat, aspect);
}

bool EngineFilter::setTargetDevice(QPaintDevice* device, int lineWidthTwips) {
    if (!hasEngine()) return false;
    countStateChange();
    const bool done = m_engine->setTargetDevice(device, lineWidthTwips);
    if (m_host.isTransparent()) m_host.redrawTransparent();
    return done;
}
void EngineFilter::setMargins(std::uint32_t which, int left, int right) {
    if (!hasEngine()) return;
    countStateChange();
    m_engine->setMargins(which, left, right);
    if (m_host.isTransparent()) m_host.redrawTransparent();
}
int EngineFilter::formatRange(FormatRange* range, bool render) {
    return hasEngine() ? m_engine->formatRange(range, render) : 0;
}
bool EngineFilter::displayBand(const QRect& rectTwips) {
    return hasEngine() && m_engine->displayBand(rectTwips);
}

} // namespace richtext
