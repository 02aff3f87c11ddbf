// The engine window: a QTextEdit that answers the rich-edit engine interface. One class, split by
// concern over rich_edit_window.cpp (set-up, text, selection, find, undo, input, notifications) and
// rich_edit_{stream,formats,lines,layout,links,clipboard_ops,objects}.cpp.
#pragma once

#include "richedit/rich_edit_engine.h"
#include "richedit/rtf/rtf_document.h"

#include <QTextEdit>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QTextDocument;
class QMimeData;

namespace richedit {

class UrlHighlighter;
class RichEditOle;
struct FormatCache;

class RichEditWindow : public QTextEdit, public IRichEditEngine {
    Q_OBJECT
public:
    explicit RichEditWindow(QWidget* parent = nullptr, std::uint32_t styles = ES_MULTILINE,
                            int version = kEngineVersion30);
    ~RichEditWindow() override;

    // ---- set-up ----
    void setListener(IRichEditListener* listener) override { m_listener = listener; }
    std::uint32_t setEventMask(std::uint32_t mask) override;
    std::uint32_t getEventMask() const override { return m_eventMask; }
    std::uint32_t setOptions(std::uint32_t operation, std::uint32_t options) override;
    std::uint32_t getOptions() const override;
    bool setTypographyOptions(std::uint32_t options, std::uint32_t mask) override;
    std::uint32_t getTypographyOptions() const override { return m_typography; }
    ColorRef setBackgroundColor(bool useSystemColor, ColorRef color) override;
    void exLimitText(int limit) override;
    int getLimitText() const override { return m_textLimit; }
    void setBidiOptions(std::uint32_t mask, std::uint32_t effects) override;
    IRichEditOle* getOleInterface() override;
    bool setOleCallback(IRichEditOleCallback* callback) override;
    QWidget* getWidget() override { return this; }
    int engineVersion() const override { return m_version; }

    // ---- text ----
    int streamIn(std::uint32_t format, EditStream& stream) override;
    int streamOut(std::uint32_t format, EditStream& stream) override;
    int getTextLengthEx(std::uint32_t flags, std::uint32_t codePage) const override;
    std::string getTextRange(int cpMin, int cpMax) const override;
    std::string getSelText() const override;
    void replaceSel(const std::string& utf8, bool canUndo) override;
    std::uint32_t getTextMode() const override;
    int findTextEx(std::uint32_t flags, int cpMin, int cpMax, const std::string& text,
                   CharRange* found) const override;

    // ---- selection and lines ----
    CharRange exGetSel() const override;
    int exSetSel(CharRange range) override;
    void setSel(int start, int end) override;
    std::uint16_t selectionType() const override;
    void scrollCaret() override;
    int exLineFromChar(int cp) const override;
    int lineIndex(int line) const override;
    int lineLength(int cp) const override;
    int getLineCount() const override;
    int getFirstVisibleLine() const override;
    int charFromPos(QPoint clientPoint) const override;
    std::int64_t posFromChar(int cp, QPoint* point) const override;
    bool lineScroll(int characters, int lines) override;
    void showScrollBar(int bar, bool show) override;
    bool getScrollInfo(int bar, ScrollInfo& info) const override;

    // ---- formats ----
    std::uint32_t getCharFormat(std::uint32_t scope, CharFormat2& format) const override;
    bool setCharFormat(std::uint32_t scope, const CharFormat2& format) override;
    std::uint32_t getParaFormat(ParaFormat2& format) const override;
    bool setParaFormat(const ParaFormat2& format) override;
    bool autoUrlDetect(bool on) override;
    bool getAutoUrlDetect() const override { return m_urlHighlighter != nullptr; }

    // ---- editing ----
    bool undo() override;
    bool canUndo() const override;
    bool redo() override;
    bool canRedo() const override;
    int getUndoName() const override;
    int getRedoName() const override;
    void emptyUndoBuffer() override;
    int setUndoLimit(int limit) override;
    bool getModify() const override;
    void setModify(bool modified) override;
    bool setReadOnly(bool readOnly) override;
    bool isReadOnly() const override { return QTextEdit::isReadOnly(); }
    void cut() override;
    void copy() override;
    void clear() override;
    void paste() override;
    bool canPaste(std::uint32_t clipboardFormat) const override;
    bool pasteSpecial(std::uint32_t clipboardFormat, std::uint32_t aspect) override;

    // ---- layout and output ----
    bool setTargetDevice(QPaintDevice* device, int lineWidthTwips) override;
    void setMargins(std::uint32_t which, int left, int right) override;
    int formatRange(FormatRange* range, bool render) override;
    bool displayBand(const QRect& rectTwips) override;

    // For the engine's own helpers (object interface, highlighter).
    int textLength() const;
    IRichEditOleCallback* oleCallback() const { return m_oleCallback; }
    // Replaces the selection with a document (undoable, as one step of the given undo kind).
    bool insertAtSelection(const rtf::Document& document, int undoKind);
    // Replaces the selection with one object; false when read-only or the host's callback refused.
    bool insertObjectAtSelection(const rtf::EmbeddedObject& object, int undoKind);
    rtf::CharFormat insertionFormat() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    friend class RichEditOle;
    // Notifications of one engine operation are folded into one EN_CHANGE at its end.
    class ChangeBatch {
    public:
        explicit ChangeBatch(RichEditWindow& w) : m_w(w) { ++m_w.m_batchDepth; }
        ~ChangeBatch() {
            if (--m_w.m_batchDepth > 0) return;
            if (m_w.m_changePending) {
                m_w.m_changePending = false;
                m_w.notify(EN_CHANGE);
            }
            m_w.onSelectionMaybeChanged();
        }
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

    private:
        RichEditWindow& m_w;
    };
    // The undo kind that the undo steps recorded meanwhile get.
    class UndoKindScope {
    public:
        UndoKindScope(RichEditWindow& w, int kind) : m_w(w), m_saved(w.m_pendingUndoKind) {
            m_w.m_pendingUndoKind = kind;
        }
        ~UndoKindScope() { m_w.m_pendingUndoKind = m_saved; }
        UndoKindScope(const UndoKindScope&) = delete;
        UndoKindScope& operator=(const UndoKindScope&) = delete;

    private:
        RichEditWindow& m_w;
        int m_saved;
    };

    void notify(std::uint32_t code);
    void deliver(const Notification& notification);
    void onContentsChanged();
    void onSelectionMaybeChanged();
    void onUndoCommandAdded();
    void syncUndoKinds();

    // getCharFormat before the record's size is considered.
    std::uint32_t readCharFormat(std::uint32_t scope, CharFormat2& format) const;

    QTextCursor rangeCursor(int cpMin, int cpMax) const;
    int clampCp(int cp) const;
    // How many of `wanted` more characters the limit lets in when `removed` go away.
    int roomFor(int wanted, int removed) const;
    bool insertPlainUtf8(QTextCursor& cursor, const std::string& utf8);

    // Streaming (rich_edit_stream.cpp).
    bool readStream(EditStream& stream, const std::function<void(std::string_view)>& consume);
    // Replaces the document with the stream's content as it arrives; true when the limit cut it.
    bool loadWholeDocument(std::uint32_t format, EditStream& stream);
    rtf::ParaFormat plainParaFormat() const; // what loaded text paragraphs get

    // Lines (rich_edit_lines.cpp).
    void ensureLayoutUpTo(int cp) const;
    // Lays the document out at the width the viewport will have while the window is hidden.
    void layoutHiddenWindow() const;
    int lineOfCp(int cp) const;

    // Links under the mouse (rich_edit_links.cpp).
    // The character whose glyph holds a viewport point, or -1 (between lines, past a line's end).
    int characterAt(QPoint viewportPoint) const;
    // The link (CFE_LINK text or a detected address) holding a character; false when none does.
    bool linkAt(int cp, CharRange& link) const;
    void notifyLink(std::uint32_t msg, QPoint viewportPoint);

    // Clipboard (rich_edit_clipboard_ops.cpp).
    QMimeData* mimeDataForRange(int from, int to) const;
    bool pasteFromMime(const QMimeData* mime, std::uint32_t clipboardFormat, int undoKind);
    std::uint32_t bestFormatIn(const QMimeData* mime) const;

    IRichEditListener* m_listener = nullptr;
    IRichEditOleCallback* m_oleCallback = nullptr;
    std::unique_ptr<RichEditOle> m_ole;
    UrlHighlighter* m_urlHighlighter = nullptr;
    std::unique_ptr<FormatCache> m_formatCache;

    int m_version = kEngineVersion30;
    std::uint32_t m_styles = 0;
    std::uint32_t m_eventMask = 0;
    std::uint32_t m_options = 0;
    std::uint32_t m_typography = 0;
    std::uint32_t m_bidiEffects = 0;
    ColorRef m_backColor = 0xFFFFFF;
    int m_textLimit = kDefaultTextLimit;
    int m_undoLimit = 100;
    rtf::CharFormat m_defaultFormat;

    // Undo kinds beside QTextDocument's own stacks: the newest at the back.
    std::vector<int> m_undoKinds;
    std::vector<int> m_redoKinds;
    int m_pendingUndoKind = -1; // the kind of the operation in progress; -1: typing
    bool m_undoing = false;

    int m_batchDepth = 0;
    bool m_changePending = false;
    // The codes whose notification the listener is handling now: a listener that edits or moves
    // the selection from inside one gets no nested notification of the same code, so it cannot
    // drive the engine into endless recursion.
    std::vector<std::uint32_t> m_delivering;
    CharRange m_lastSel{-1, -1};
    std::uint16_t m_lastSelType = 0xFFFF;

    // What the hidden window's layout width was last worked out from; recomputed when it changes.
    struct HiddenLayoutKey {
        int width = -1;
        int height = -1;
        int revision = -1;
        int policy = -1;
        qreal textWidth = -1;
        bool operator==(const HiddenLayoutKey&) const = default;
    };
    mutable HiddenLayoutKey m_hiddenLayout;

    bool m_cursorOnLink = false;
    Qt::CursorShape m_cursorBeforeLink = Qt::IBeamCursor;
};

} // namespace richedit
