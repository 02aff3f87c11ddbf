// The engine window: a QTextEdit that answers the rich-edit engine interface. One class, split by
// concern over rich_edit_window.cpp (set-up, text, selection, input, notifications),
// rich_edit_find.cpp (find and replace-all),
// rich_edit_edit.cpp (the edit path: its rules, undo and the modified flag) and
// rich_edit_{stream,formats,lines,layout,links,clipboard_ops,objects}.cpp.
#pragma once

#include "richedit/edit_history.h"
#include "richedit/rich_edit_engine.h"
#include "richedit/rtf/rtf_document.h"
#include "richedit/text_position.h"

#include <QTextCursor>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QTextDocument;
class QKeyEvent;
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
    int replaceAll(std::uint32_t flags, int cpMin, int cpMax, const std::string& text,
                   const std::string& replacement, CharRange* last) override;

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
    // The selection with its direction: the anchor where it began, the caret where it was extended.
    Selection selection() const;
    IRichEditOleCallback* oleCallback() const { return m_oleCallback; }
    // Replaces the selection with one object as an edit of its own; false when read-only or the
    // host's callback refused.
    bool insertObjectAtSelection(const rtf::EmbeddedObject& object);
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
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void repaintAfterHistoryStep();
    friend class RichEditOle;

    // What an edit is. Each kind has its rules in one table (rich_edit_edit.cpp): the undo kind it
    // records, whether typing may join it, whether read-only refuses it, whether it enters text
    // (ES_UPPERCASE, the text limit) and what it does to the undo history.
    enum class Edit : std::uint8_t {
        Typing,      // characters typed, or committed by an input method
        TypedDelete, // Backspace, Delete and the other deleting keys
        Drop,        // drag and drop: the drop, and the move out of the window
        Cut,
        Clear,
        Paste,
        InsertObject,       // through the object interface
        Format,             // character and paragraph formats
        Replace,            // a program's replaceSel
        ReplaceWithoutUndo, // replaceSel that asks for no undo
        StreamInSelection,  // stream-in over the selection
        Load,               // the whole text replaced by stream-in
        Setup,              // construction, the default format of an empty text
        Undo,
        Redo,
    };
    struct EditRules;
    static const EditRules& rulesOf(Edit edit);

    // The one way into the text and its formats: every change opens one of these for its duration.
    // It applies the read-only rule, hands the upper-case and text-limit rules to the code that
    // enters text, folds the notifications into one batch, makes the change one QTextDocument edit
    // block (reopening the newest block when typing joins its step) and keeps the undo history and
    // the modified flag in step. Scopes nest: an inner one applies its own rules and leaves the
    // block, the history and the notifications to the outermost.
    class EditScope {
    public:
        EditScope(RichEditWindow& window, Edit edit);
        ~EditScope();
        EditScope(const EditScope&) = delete;
        EditScope& operator=(const EditScope&) = delete;

        // False when the edit is refused (a user's edit of a read-only window): change nothing.
        bool allowed() const { return m_allowed; }
        // Text entering the document under ES_UPPERCASE; whether that changes anything.
        QString entered(QString text) const;
        bool changesText() const;
        void enter(rtf::Document& model) const;
        // How many of `wanted` characters the text limit lets replace what this edit replaces.
        int room(int wanted) const;
        // Entered and cut to the room; false when cut (EN_MAXTEXT follows).
        bool fit(rtf::Document& model);
        // The same for what has been entered already; a model's length when known, else -1.
        bool fitEntered(QString& text);
        bool fitEntered(rtf::Document& model, int length);
        // The text limit stopped the edit: EN_MAXTEXT follows, once per outermost scope.
        void limitReached();
        // A typed paragraph or line break: the last edit of its undo step.
        void breakTyped();

    private:
        EditScope& outermost() { return m_outer ? *m_outer : *this; }
        int roomLeft() const;
        void open();
        void close();
        EditHistory::Edit asHistoryEdit(Selection after) const;

        RichEditWindow& m_w;
        const Edit m_edit;
        const EditRules& m_rules;
        EditScope* m_outer = nullptr; // the outermost scope when nested
        bool m_allowed = false;
        bool m_blockOpen = false;
        bool m_joined = false;
        bool m_undoWasEnabled = true;
        bool m_historyLost = false; // a nested edit dropped QTextDocument's undo stack
        bool m_limitReached = false;
        bool m_typedBreak = false;
        int m_undoCommandsBefore = 0;
        Selection m_before;
        QTextCursor m_block;
    };

    // Notifications of one engine operation are folded into one EN_CHANGE at its end.
    void beginBatch() { ++m_batchDepth; }
    void endBatch();
    class ChangeBatch {
    public:
        explicit ChangeBatch(RichEditWindow& w) : m_w(w) { m_w.beginBatch(); }
        ~ChangeBatch() { m_w.endBatch(); }
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

    private:
        RichEditWindow& m_w;
    };

    void notify(std::uint32_t code);
    void deliver(const Notification& notification);
    void onContentsChange(int from, int removed, int added);
    void onContentsChanged();
    void onSelectionMaybeChanged();
    void onUndoCommandAdded();

    // getCharFormat before the record's size is considered.
    std::uint32_t readCharFormat(std::uint32_t scope, CharFormat2& format) const;

    // A cursor over [from, to) after clamping both.
    QTextCursor rangeCursor(TextPos from, TextPos to) const;
    TextPos clampCp(TextPos cp) const { return clampPos(cp, textLength()); }
    void setSelection(Selection selection);
    static CharRange toCharRange(Selection s) { return CharRange{s.first(), s.last()}; }

    // Whether the read-only rule refuses this kind of edit now.
    bool refuses(Edit edit) const;
    // ES_UPPERCASE on what enters the document.
    QString enteredText(QString text) const;
    void enterModel(rtf::Document& model) const;
    // How many characters the text limit leaves for an insertion that replaces `replaced`.
    int textRoom(int replaced) const;
    // Before an edit opens, for an insertion of `wanted` characters of which `fits` fit: when not
    // all fit, the listener is asked what goes in. False: nothing does (typing never goes in
    // part), and EN_MAXTEXT has been sent; true with fits < wanted: the edit's scope cuts it.
    bool admit(TextLimitQuery::Source source, int wanted, int fits);

    // Inside an edit scope: the selection replaced by text (already entered) or a model, fitted to
    // the scope's rules.
    void insertPlainText(EditScope& scope, QString text);
    bool insertModel(EditScope& scope, rtf::Document model);
    bool insertObject(EditScope& scope, const rtf::EmbeddedObject& object);
    // The key press entering text or deleting, as QTextEdit will take it.
    enum class KeyEdit { None, Text, Break, Delete, Direction };
    static KeyEdit keyEdit(const QKeyEvent* event);

    // Streaming (rich_edit_stream.cpp).
    bool readStream(EditStream& stream, const std::function<void(std::string_view)>& consume);
    // Inside a load or stream-in scope: the stream's content replaces the document (or the
    // selection) as it arrives.
    void streamIntoDocument(EditScope& scope, std::uint32_t format, EditStream& stream, bool overSelection);
    rtf::ParaFormat plainParaFormat() const; // what loaded text paragraphs get
    // A cancellable load: into a document of its own, which replaces the window's only once the
    // stream ended without being cancelled.
    int loadApart(std::uint32_t format, EditStream& stream);
    // The window shows and edits `fresh` from now on; the old document stays to its owner.
    void adoptDocument(QTextDocument* fresh);

    // Lines (rich_edit_lines.cpp).
    // QTextEdit lays the text out on one endless page (its height -1) whenever it relays it out,
    // and Qt's layout stops advancing at that page's bottom (8,388,607 px): a taller document
    // never finishes. Pages of kLayoutPageHeight move on; QFixed still holds four times the y.
    static constexpr qreal kLayoutPageHeight = 4194304;
    // Gives the document pages of that height again after anything made its page endless.
    void keepPagesFinite() const;
    void watchPageSize();
    // Lets QTextEdit relay the text out (it lays out the part in view at once, on the endless
    // page), with the view moved to the top first when that part lies below the endless page's
    // bottom, and back after.
    void relayoutWithFinitePages(const std::function<void()>& relayout);
    void ensureLayoutUpTo(int cp) const;
    // Lays the document out at the width the viewport will have while the window is hidden.
    void layoutHiddenWindow() const;
    int lineOfCp(int cp) const;

    // Links under the mouse (rich_edit_links.cpp).
    // The character whose glyph holds a viewport point, or kNoPos (between lines, past a line's end).
    TextPos characterAt(QPoint viewportPoint) const;
    // The link (CFE_LINK text or a detected address) holding a character; false when none does.
    bool linkAt(TextPos cp, CharRange& link) const;
    void notifyLink(std::uint32_t msg, QPoint viewportPoint);

    // Clipboard (rich_edit_clipboard_ops.cpp).
    QMimeData* mimeDataForRange(int from, int to) const;
    std::uint32_t bestFormatIn(const QMimeData* mime) const;
    // What a paste or a drop brings, read from its data once and entered, so that the question
    // about the text limit is asked before anything changes and the count is made only once.
    struct Incoming {
        rtf::Document model;
        std::optional<rtf::EmbeddedObject> object; // alone, it takes the formats of its place
        int length = -1;                           // characters, when counted
        bool cut = false;                          // cut to the text limit by the listener's leave
        bool takesPlaceFormats = false;            // plain text or a picture: formatted as where it goes
    };
    // Null when the data holds nothing the engine takes or the host's callback refuses it.
    std::optional<Incoming> readIncoming(const QMimeData* mime, std::uint32_t clipboardFormat);
    // Asks about the text limit when the insertion, replacing `replaced` characters, does not fit,
    // and cuts it as answered; false when nothing goes in.
    bool admitIncoming(Incoming& incoming, TextLimitQuery::Source source, int replaced);
    bool insertIncoming(EditScope& scope, Incoming& incoming);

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
    rtf::CharFormat m_defaultFormat;

    // Undo kinds, typing runs and the save point beside QTextDocument's own undo stack.
    EditHistory m_history;
    EditScope* m_scope = nullptr;  // the outermost open edit scope
    bool m_contentChanged = false; // the document changed inside the open scope
    // A press on the selection may start a drag that moves it out of the window.
    bool m_dragMayStart = false;
    // The drop in progress, read and admitted before Qt's drop handling reaches insertFromMimeData.
    const QMimeData* m_dropData = nullptr;
    Incoming* m_dropIncoming = nullptr;
    bool m_askingAboutLimit = false; // the listener is answering onTextLimit

    int m_batchDepth = 0;
    bool m_changePending = false;
    // The codes whose notification the listener is handling now: a listener that edits or moves
    // the selection from inside one gets no nested notification of the same code, so it cannot
    // drive the engine into endless recursion.
    std::vector<std::uint32_t> m_delivering;
    Selection m_lastSel{kNoPos, kNoPos}; // as last notified; kNoPos: not yet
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
