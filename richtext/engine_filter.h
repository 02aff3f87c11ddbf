// The one place between a rich-text control and its engine window. Every request the host's
// objects send goes through this filter, and so do the engine's notifications and the window
// events the host cares about; the counting and swallowing rules therefore live together here:
//
// - the modification counter: state-setting requests add 1, an undo the sink allows takes 2 off,
//   the engine's change notifications add 1, setModify forces it;
// - notifications to the sink: EN_CHANGE and EN_SELCHANGE (not while the host streams), EN_MAXTEXT
//   growth of the text limit, redraws of transparent controls;
// - the text limit: a paste or a drop that does not fit asks the user whether what fits goes in;
//   a key that does not fit, or a program's insertion cut to the room, sounds the warning;
// - window events: focus loss commits the document, font changes never reach the engine (fonts go
//   there only as character formats), the selection bar shows its own cursor, and the host saves
//   before the window goes away.
#pragma once

#include "richtext/engine_relay.h"

#include "richedit/rich_edit_engine.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace richtext {

class IRichTextControl;

// What the filter needs of its control.
class FilterHost {
public:
    virtual IRichTextControl& api() = 0;
    // The host loads or saves text itself: engine change notifications are not passed on.
    virtual bool isStreaming() const = 0;
    virtual bool isTransparent() const = 0;
    // Transparent controls repaint what lies behind them too.
    virtual void redrawTransparent() = 0;
    // The document's commit on focus loss; true when it wrote something.
    virtual bool commitOnFocusLoss() = 0;
    virtual void postAccepted() = 0;
    virtual void growTextLimit(int by) = 0;
    // The window is about to go: the document saves if modified.
    virtual void saveBeforeWindowCloses() = 0;
    // A context-menu command for the embedded-object callback; false when it did not take it.
    virtual bool offerObjectCommand(int id) = 0;

protected:
    ~FilterHost() = default;
};

class EngineFilter final : public QObject, public EngineRelay, public richedit::IRichEditListener {
public:
    explicit EngineFilter(FilterHost& host) : m_host(host) {}
    ~EngineFilter() override;
    EngineFilter(const EngineFilter&) = delete;
    EngineFilter& operator=(const EngineFilter&) = delete;

    // Puts the filter in front of an engine window: it becomes the engine's listener and watches
    // the window's events. The engine belongs to its widget; the filter only watches it go.
    void attach(richedit::IRichEditEngine* engine);
    bool hasEngine() const { return m_engine && m_widget; }

    // Nonzero means modified.
    std::int32_t changeCount() const { return std::int32_t(m_changeCount); }
    // Printing and rendering put the counter back to what it was before their layout requests.
    void restoreChangeCount(std::int32_t count) { m_changeCount = std::uint32_t(count); }

    // A menu command (ids 0x8001 to 0xBFFF) from the control's context menu.
    void menuCommand(int id);
    // Called by the control's window just before it is destroyed.
    void windowClosing();

    // ---- richedit::IRichEditEngine: the requests with a rule (the rest pass through as they are) ----
    void setListener(richedit::IRichEditListener*) override {}
    std::uint32_t setOptions(std::uint32_t operation, std::uint32_t options) override;
    bool setTypographyOptions(std::uint32_t options, std::uint32_t mask) override;
    richedit::ColorRef setBackgroundColor(bool useSystemColor, richedit::ColorRef color) override;
    void setBidiOptions(std::uint32_t mask, std::uint32_t effects) override;
    bool setOleCallback(richedit::IRichEditOleCallback* callback) override;
    int streamIn(std::uint32_t format, richedit::EditStream& stream) override;
    bool undo() override;
    void emptyUndoBuffer() override;
    bool getModify() const override;
    void setModify(bool modified) override;
    bool setReadOnly(bool readOnly) override;
    bool setTargetDevice(QPaintDevice* device, int lineWidthTwips) override;
    void setMargins(std::uint32_t which, int left, int right) override;

    // ---- richedit::IRichEditListener ----
    void onNotify(const richedit::Notification& notification) override;
    richedit::TextLimitAnswer onTextLimit(const richedit::TextLimitQuery& query) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    richedit::IRichEditEngine* behind() const override { return hasEngine() ? m_engine : nullptr; }
    // Sends a request with its rule (engine_filter.cpp, kRequestRules); `neutral` without the engine.
    enum class Request : int;
    template <typename Result, typename Send> Result ruled(Request request, Result neutral, Send send);
    void showSelectionBarCursor(QWidget* viewport, bool inBar);

    FilterHost& m_host;
    richedit::IRichEditEngine* m_engine = nullptr;
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_viewport;
    // Unsigned so that the counter wraps instead of overflowing; read as int32.
    std::uint32_t m_changeCount = 0;
    bool m_barCursorShown = false;
};

} // namespace richtext
