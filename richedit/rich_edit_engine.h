// The rich-edit engine's public face and the richedit layer's chief header: one typed operation per
// engine message, the listener for its notifications, the embedded-object interfaces, the clipboard
// formats its paste operations take and the loader. Hosts talk to the engine only through these.
#pragma once

#include "richedit/engine_loader.h"
#include "richedit/picture_bytes.h"
#include "richedit/rich_edit_clipboard.h"
#include "richedit/richedit_constants.h"
#include "richedit/rtf/rtf_document.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>
#include <string>

class QPaintDevice;
class QPainter;
class QWidget;

namespace richedit {

// A character range [cpMin, cpMax); cpMax -1 means the end of the text.
struct CharRange {
    std::int32_t cpMin = 0;
    std::int32_t cpMax = 0;
    bool operator==(const CharRange&) const = default;
};

// The stream record: the engine calls the callback for every buffer, in (stream-in: the callback
// fills at most size bytes and reports how many) or out (the callback takes size bytes). A nonzero
// return is an error: the engine stops and leaves it in `error`. Stream-in also stops when the
// callback transfers no bytes.
struct EditStream {
    std::function<std::uint32_t(char* buffer, std::int32_t size, std::int32_t* transferred)> callback;
    std::uint32_t error = 0;
    // A load of the whole text that the callback may stop with kStreamCancelled: the new text is
    // built apart and replaces the old only once the stream has ended; cancelled, the document,
    // its selection, undo history and modified flag stay exactly as they were.
    bool cancellable = false;
};

// The callback's answer that stops a cancellable load (the errno value of a cancelled operation).
inline constexpr std::uint32_t kStreamCancelled = 125;

// What to measure or draw with formatRange: rc and rcPage in twips; painter draws (render, and
// displayBand later) on its device, scaled from twips by the device's logical resolution. The text
// is laid out independently of the device (design metrics), so target is informational. After
// measuring, rc's height shrinks to the lines placed.
struct FormatRange {
    QPainter* painter = nullptr;
    QPaintDevice* target = nullptr;
    QRect rc;
    QRect rcPage;
    CharRange chrg;
};

// What an embedded object looks like to the host.
struct ObjectInfo {
    std::int32_t cp = -1;
    std::string objectClass; // a MIME type; "image/png" and the like for a bare picture
    std::uint32_t aspect = DVASPECT_CONTENT;
    std::uint32_t flags = 0; // REO_
    std::int32_t widthTwips = 0;
    std::int32_t heightTwips = 0;
    bool isPicture = false;
};

inline constexpr int REO_IOB_SELECTION = -1;

// The engine's embedded-object interface.
class IRichEditOle {
public:
    virtual ~IRichEditOle() = default;
    virtual int getObjectCount() const = 0;
    // index REO_IOB_SELECTION: the object the selection holds (exactly one object selected).
    virtual bool getObject(int index, ObjectInfo& info) const = 0;
    virtual bool getObjectData(int index, rtf::EmbeddedObject& object) const = 0;
    // Replaces the selection with the object; false when the engine is read-only or the host's
    // callback refused it.
    virtual bool insertObject(const rtf::EmbeddedObject& object) = 0;
    virtual void setHostNames(const std::string& application, const std::string& document) = 0;
    virtual std::string hostApplication() const = 0;
    virtual std::string hostDocument() const = 0;
};

// What the engine asks of its host about objects and menus (installed with setOleCallback).
class IRichEditOleCallback {
public:
    virtual ~IRichEditOleCallback() = default;
    // Before an object is inserted by paste or insertObject; false refuses it.
    virtual bool queryInsertObject(const std::string& objectClass) = 0;
    // Before pasted or dropped data is taken in; clipboardFormat is the format chosen.
    virtual bool queryAcceptData(std::uint32_t clipboardFormat, bool really) = 0;
    // A context-menu request (right click) at a global position; true when the host handled it.
    virtual bool contextMenu(std::uint16_t selectionType, int objectIndex, const CharRange& selection,
                             const QPoint& globalPos) = 0;
};

struct Notification {
    std::uint32_t code = 0;          // EN_ value
    CharRange selection;             // EN_SELCHANGE: the new selection
    std::uint16_t selectionType = 0; // EN_SELCHANGE: SEL_ flags
    std::uint32_t msg = 0;           // EN_LINK: the mouse message (WM_LBUTTONDOWN and the like)
    CharRange link;                  // EN_LINK: the characters of the link under the mouse
};

// An insertion that the text limit would cut, as the engine describes it to its listener before
// it changes anything.
struct TextLimitQuery {
    enum class Source : std::uint8_t {
        Typing,  // a key or an input-method commit: it goes in whole or not at all
        Paste,   // the clipboard: paste, paste special, the middle button's selection
        Drop,    // dragged in and dropped
        Program, // a program's replaceSel
    };
    Source source = Source::Paste;
    std::int32_t wanted = 0; // characters it holds, counted as positions are
    std::int32_t fits = 0;   // how many of them fit, cut back to a whole character
};

enum class TextLimitAnswer : std::uint8_t { InsertWhatFits, InsertNothing };

// Receives the engine's notifications. EN_CHANGE needs ENM_CHANGE, EN_SELCHANGE ENM_SELCHANGE,
// the scroll notifications ENM_SCROLL and EN_LINK (a mouse button pressed, released or
// double-clicked on link text) ENM_LINK in the event mask; EN_MAXTEXT, EN_ALIGNLTR and EN_ALIGNRTL
// always arrive.
class IRichEditListener {
public:
    virtual ~IRichEditListener() = default;
    virtual void onNotify(const Notification& notification) = 0;
    // Asked once before an insertion that does not fit the text limit, with nothing changed yet;
    // EN_MAXTEXT follows whatever the answer. What fits of typing is nothing, so typing is refused
    // either way. A listener that does not answer keeps the limit's plain rule: what fits goes in.
    virtual TextLimitAnswer onTextLimit(const TextLimitQuery&) { return TextLimitAnswer::InsertWhatFits; }
};

struct ScrollInfo {
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;
    int nPos = 0;
};

class IRichEditEngine {
public:
    virtual ~IRichEditEngine() = default;

    // ---- set-up ----
    virtual void setListener(IRichEditListener* listener) = 0;
    virtual std::uint32_t setEventMask(std::uint32_t mask) = 0; // returns the previous mask
    virtual std::uint32_t getEventMask() const = 0;
    virtual std::uint32_t setOptions(std::uint32_t operation, std::uint32_t options) = 0; // ECOOP_
    virtual std::uint32_t getOptions() const = 0;
    virtual bool setTypographyOptions(std::uint32_t options, std::uint32_t mask) = 0;
    virtual std::uint32_t getTypographyOptions() const = 0;
    // Returns the previous background colour.
    virtual ColorRef setBackgroundColor(bool useSystemColor, ColorRef color) = 0;
    virtual void exLimitText(int limit) = 0; // 0: the default maximum
    virtual int getLimitText() const = 0;
    virtual void setBidiOptions(std::uint32_t mask, std::uint32_t effects) = 0;
    virtual IRichEditOle* getOleInterface() = 0;
    virtual bool setOleCallback(IRichEditOleCallback* callback) = 0;
    virtual QWidget* getWidget() = 0;
    virtual int engineVersion() const = 0; // kEngineVersion20 or kEngineVersion30

    // ---- text ----
    // Positions count UTF-16 code units; a paragraph mark counts one, an embedded object one. In a
    // table every cell ends with a mark that counts one too: as text it is a tab when another cell of
    // the row follows and a paragraph break ("\r", "\r\n" in plain text) when it ends the row, so a
    // row reads "a\tb\r". A table always has a paragraph before and after it, if only an empty one
    // (a table that starts the document has an empty paragraph before it, which RTF output leaves
    // out). A selection that crosses a table's edge covers the whole table; one between cells covers
    // whole cells, from the first one's start to the last one's end (table_text.h).
    // Returns the number of characters (stream-in) or bytes (stream-out) transferred.
    virtual int streamIn(std::uint32_t format, EditStream& stream) = 0;
    virtual int streamOut(std::uint32_t format, EditStream& stream) = 0;
    // UTF-16 code units (GTL_NUMBYTES: UTF-8 bytes); GTL_USECRLF counts a break as two;
    // E_INVALIDARG for GTL_NUMCHARS together with GTL_NUMBYTES.
    virtual int getTextLengthEx(std::uint32_t flags, std::uint32_t codePage) const = 0;
    virtual std::string getTextRange(int cpMin, int cpMax) const = 0; // UTF-8, breaks as "\r"
    virtual std::string getSelText() const = 0;
    virtual void replaceSel(const std::string& utf8, bool canUndo) = 0;
    virtual std::uint32_t getTextMode() const = 0;
    // Returns the match start or -1; fills found (chrgText). cpMax -1 is the end of the text;
    // searching up (no FR_DOWN) goes from cpMin back to cpMax.
    virtual int findTextEx(std::uint32_t flags, int cpMin, int cpMax, const std::string& text,
                           CharRange* found) const = 0;
    // Replaces every match that findTextEx would find in the same span, one after another in its
    // direction (matches never overlap, and what is inserted is never searched again), as one edit:
    // one undo step and one EN_CHANGE. Replacements the text limit has no room for are left out
    // (EN_MAXTEXT). Returns how many were made; last gets the last one made, as it stands after all.
    virtual int replaceAll(std::uint32_t flags, int cpMin, int cpMax, const std::string& text,
                           const std::string& replacement, CharRange* last) = 0;

    // ---- selection and lines ----
    virtual CharRange exGetSel() const = 0;
    virtual int exSetSel(CharRange range) = 0; // returns the new selection's end
    virtual void setSel(int start, int end) = 0;
    virtual std::uint16_t selectionType() const = 0;
    virtual void scrollCaret() = 0;
    virtual int exLineFromChar(int cp) const = 0;
    virtual int lineIndex(int line) const = 0; // -1: the caret's line; past the end: -1
    virtual int lineLength(int cp) const = 0;  // length of the line holding cp, without the break
    virtual int getLineCount() const = 0;
    virtual int getFirstVisibleLine() const = 0;
    virtual int charFromPos(QPoint clientPoint) const = 0;
    // Version 3.0 fills point and returns 0; version 2.0 returns x in the low and y in the high
    // 16 bits and leaves point alone.
    virtual std::int64_t posFromChar(int cp, QPoint* point) const = 0;
    virtual bool lineScroll(int characters, int lines) = 0;
    virtual void showScrollBar(int bar, bool show) = 0;
    virtual bool getScrollInfo(int bar, ScrollInfo& info) const = 0;

    // ---- formats ----
    // Returns the mask of attributes that are uniform over the scope.
    virtual std::uint32_t getCharFormat(std::uint32_t scope, CharFormat2& format) const = 0;
    virtual bool setCharFormat(std::uint32_t scope, const CharFormat2& format) = 0;
    virtual std::uint32_t getParaFormat(ParaFormat2& format) const = 0;
    virtual bool setParaFormat(const ParaFormat2& format) = 0;
    virtual bool autoUrlDetect(bool on) = 0;
    virtual bool getAutoUrlDetect() const = 0;

    // ---- editing ----
    virtual bool undo() = 0;
    virtual bool canUndo() const = 0;
    virtual bool redo() = 0;
    virtual bool canRedo() const = 0;
    virtual int getUndoName() const = 0; // UID_
    virtual int getRedoName() const = 0;
    virtual void emptyUndoBuffer() = 0;
    virtual int setUndoLimit(int limit) = 0; // returns the limit in force; 0 disables undo
    virtual bool getModify() const = 0;
    virtual void setModify(bool modified) = 0;
    virtual bool setReadOnly(bool readOnly) = 0;
    virtual bool isReadOnly() const = 0;
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void clear() = 0;
    virtual void paste() = 0;
    virtual bool canPaste(std::uint32_t clipboardFormat) const = 0; // 0: any format
    virtual bool pasteSpecial(std::uint32_t clipboardFormat, std::uint32_t aspect) = 0;

    // ---- layout and output ----
    // device null and width 0: wrap to the window; null and 1: no wrap; else wrap at the width.
    virtual bool setTargetDevice(QPaintDevice* device, int lineWidthTwips) = 0;
    virtual void setMargins(std::uint32_t which, int left, int right) = 0; // pixels
    // Returns the first character that did not fit (the range's end when all did), -1 for a
    // rectangle with no room; a page always takes at least one line. A null range frees the cache.
    virtual int formatRange(FormatRange* range, bool render) = 0;
    virtual bool displayBand(const QRect& rectTwips) = 0;
};

// Creates an engine window (through the process-wide EngineLoader); null when the engine could
// not be loaded. styles are ES_ bits. The widget belongs to parent (or to the caller when null).
IRichEditEngine* createRichEditEngine(QWidget* parent, std::uint32_t styles = ES_MULTILINE);

} // namespace richedit
