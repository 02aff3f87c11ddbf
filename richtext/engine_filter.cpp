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

// ---- the request rules ------------------------------------------------------------------------
// What a request does besides reaching the engine. Requests that set engine state count as a change
// of the document (so a control whose options a program changed reads as modified, as the runtime
// expects); requests that change what the window shows repaint a transparent control's backdrop.
// Every request not named here passes through untouched.

enum class EngineFilter::Request : int {
    SetOptions,
    SetTypographyOptions,
    SetBackgroundColor,
    SetBidiOptions,
    SetOleCallback,
    EmptyUndoBuffer,
    SetReadOnly,
    SetTargetDevice,
    SetMargins,
    StreamIn,
};

namespace {

struct RequestRule {
    bool countsAsChange;
    bool redrawsTransparent;
};

// In the order of EngineFilter::Request.
constexpr RequestRule kRequestRules[] = {
    /* SetOptions */ {true, false},
    /* SetTypographyOptions */ {true, false},
    /* SetBackgroundColor */ {true, false},
    /* SetBidiOptions */ {true, false},
    /* SetOleCallback */ {true, false},
    /* EmptyUndoBuffer */ {true, false},
    /* SetReadOnly */ {true, false},
    /* SetTargetDevice */ {true, true},
    /* SetMargins */ {true, true},
    /* StreamIn */ {false, true},
};

template <typename Request> const RequestRule& ruleOf(Request request) {
    return kRequestRules[static_cast<int>(request)];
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

// ---- requests ---------------------------------------------------------------------------------
// Requests without a rule pass through EngineRelay as they are; these are sent through ruled(),
// which applies their row of kRequestRules. Undo and the modified flag have rules of their own.

template <typename Result, typename Send>
Result EngineFilter::ruled(Request request, Result neutral, Send send) {
    if (!hasEngine()) return neutral;
    const RequestRule& rule = ruleOf(request);
    if (rule.countsAsChange) m_changeCount += 1;
    Result result = send(*m_engine);
    if (rule.redrawsTransparent && m_host.isTransparent()) m_host.redrawTransparent();
    return result;
}

std::uint32_t EngineFilter::setOptions(std::uint32_t operation, std::uint32_t options) {
    return ruled(Request::SetOptions, 0u,
                 [&](IRichEditEngine& e) { return e.setOptions(operation, options); });
}
bool EngineFilter::setTypographyOptions(std::uint32_t options, std::uint32_t mask) {
    return ruled(Request::SetTypographyOptions, false,
                 [&](IRichEditEngine& e) { return e.setTypographyOptions(options, mask); });
}
ColorRef EngineFilter::setBackgroundColor(bool useSystemColor, ColorRef color) {
    return ruled(Request::SetBackgroundColor, ColorRef(0),
                 [&](IRichEditEngine& e) { return e.setBackgroundColor(useSystemColor, color); });
}
void EngineFilter::setBidiOptions(std::uint32_t mask, std::uint32_t effects) {
    ruled(Request::SetBidiOptions, 0, [&](IRichEditEngine& e) {
        e.setBidiOptions(mask, effects);
        return 0;
    });
}
bool EngineFilter::setOleCallback(IRichEditOleCallback* callback) {
    return ruled(Request::SetOleCallback, false,
                 [&](IRichEditEngine& e) { return e.setOleCallback(callback); });
}
int EngineFilter::streamIn(std::uint32_t format, EditStream& stream) {
    return ruled(Request::StreamIn, 0, [&](IRichEditEngine& e) { return e.streamIn(format, stream); });
}
void EngineFilter::emptyUndoBuffer() {
    ruled(Request::EmptyUndoBuffer, 0, [](IRichEditEngine& e) {
        e.emptyUndoBuffer();
        return 0;
    });
}
bool EngineFilter::setReadOnly(bool readOnly) {
    return ruled(Request::SetReadOnly, false, [&](IRichEditEngine& e) { return e.setReadOnly(readOnly); });
}
bool EngineFilter::setTargetDevice(QPaintDevice* device, int lineWidthTwips) {
    return ruled(Request::SetTargetDevice, false,
                 [&](IRichEditEngine& e) { return e.setTargetDevice(device, lineWidthTwips); });
}
void EngineFilter::setMargins(std::uint32_t which, int left, int right) {
    ruled(Request::SetMargins, 0, [&](IRichEditEngine& e) {
        e.setMargins(which, left, right);
        return 0;
    });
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
bool EngineFilter::getModify() const {
    return changeCount() != 0;
}
void EngineFilter::setModify(bool modified) {
    if (!hasEngine()) return;
    m_changeCount = modified ? 0x80000000u : 0u;
    m_engine->setModify(modified);
}

} // namespace richtext
