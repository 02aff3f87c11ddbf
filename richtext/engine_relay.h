// An engine in front of another: every request goes to the engine behind it as it is, and while
// there is none (before the window is made, after it is gone) every request answers neutrally (0,
// false, -1 for positions, an empty text; read-only). Whatever stands between the host and its
// engine derives from it and overrides only the requests it has a rule for.
#pragma once

#include "richedit/rich_edit_engine.h"

#include <string>

namespace richtext {

// Each request asks behind() afresh through e(), once for the test and once for the call, so an
// engine that comes or goes between requests is picked up by the next one; derived classes
// override a request only to add a rule and can fall back to the relay's version for the plain
// forward.
class EngineRelay : public richedit::IRichEditEngine {
public:
    using CharRange = richedit::CharRange;
    using ColorRef = richedit::ColorRef;

    // Without an engine the listener is dropped, not stored: a listener set before the engine
    // exists must be set again once behind() returns one.
    void setListener(richedit::IRichEditListener* listener) override {
        if (auto* e = behind()) e->setListener(listener);
    }
    // Mask and option getters and setters answer 0 without an engine, so a caller reading the old
    // mask back gets no bits set.
    std::uint32_t setEventMask(std::uint32_t mask) override { return e() ? e()->setEventMask(mask) : 0; }
    std::uint32_t getEventMask() const override { return e() ? e()->getEventMask() : 0; }
    std::uint32_t setOptions(std::uint32_t operation, std::uint32_t options) override {
        return e() ? e()->setOptions(operation, options) : 0;
    }
    std::uint32_t getOptions() const override { return e() ? e()->getOptions() : 0; }
    // The bool setters use && so they short-circuit: false without an engine, otherwise exactly
    // the engine's answer.
    bool setTypographyOptions(std::uint32_t options, std::uint32_t mask) override {
        return e() && e()->setTypographyOptions(options, mask);
    }
    std::uint32_t getTypographyOptions() const override { return e() ? e()->getTypographyOptions() : 0; }
    ColorRef setBackgroundColor(bool useSystemColor, ColorRef color) override {
        return e() ? e()->setBackgroundColor(useSystemColor, color) : 0;
    }
    // With no engine the limit is silently discarded and getLimitText then reports 0, not the
    // value asked for.
    void exLimitText(int limit) override {
        if (e()) e()->exLimitText(limit);
    }
    int getLimitText() const override { return e() ? e()->getLimitText() : 0; }
    void setBidiOptions(std::uint32_t mask, std::uint32_t effects) override {
        if (e()) e()->setBidiOptions(mask, effects);
    }
    // Callers must handle nullptr here, since the relay has no object interface of its own to
    // offer.
    richedit::IRichEditOle* getOleInterface() override { return e() ? e()->getOleInterface() : nullptr; }
    bool setOleCallback(richedit::IRichEditOleCallback* callback) override {
        return e() && e()->setOleCallback(callback);
    }
    QWidget* getWidget() override { return e() ? e()->getWidget() : nullptr; }
    int engineVersion() const override { return e() ? e()->engineVersion() : 0; }

    // Without an engine neither stream direction touches the EditStream, and both report 0.
    int streamIn(std::uint32_t format, richedit::EditStream& stream) override {
        return e() ? e()->streamIn(format, stream) : 0;
    }
    int streamOut(std::uint32_t format, richedit::EditStream& stream) override {
        return e() ? e()->streamOut(format, stream) : 0;
    }
    int getTextLengthEx(std::uint32_t flags, std::uint32_t codePage) const override {
        return e() ? e()->getTextLengthEx(flags, codePage) : 0;
    }
    // Text reads give an empty string without an engine, the same answer as an engine whose range
    // or selection is empty.
    std::string getTextRange(int cpMin, int cpMax) const override {
        return e() ? e()->getTextRange(cpMin, cpMax) : std::string();
    }
    std::string getSelText() const override { return e() ? e()->getSelText() : std::string(); }
    void replaceSel(const std::string& utf8, bool canUndo) override {
        if (e()) e()->replaceSel(utf8, canUndo);
    }
    std::uint32_t getTextMode() const override { return e() ? e()->getTextMode() : 0; }
    // Not found is -1 because 0 is a valid character position; without an engine `found` is left
    // as the caller set it.
    int findTextEx(std::uint32_t flags, int cpMin, int cpMax, const std::string& text,
                   CharRange* found) const override {
        return e() ? e()->findTextEx(flags, cpMin, cpMax, text, found) : -1;
    }
    // Without an engine no replacement happens, 0 is returned and `last` is not written.
    int replaceAll(std::uint32_t flags, int cpMin, int cpMax, const std::string& text,
                   const std::string& replacement, CharRange* last) override {
        return e() ? e()->replaceAll(flags, cpMin, cpMax, text, replacement, last) : 0;
    }

    // Without an engine the selection is a value-initialised CharRange, and exSetSel reports 0.
    CharRange exGetSel() const override { return e() ? e()->exGetSel() : CharRange{}; }
    int exSetSel(CharRange range) override { return e() ? e()->exSetSel(range) : 0; }
    void setSel(int start, int end) override {
        if (e()) e()->setSel(start, end);
    }
    std::uint16_t selectionType() const override { return e() ? e()->selectionType() : 0; }
    void scrollCaret() override {
        if (e()) e()->scrollCaret();
    }
    // Line lookups answer 0 without an engine, except lineIndex, which gives -1 as positions do,
    // so a caller can tell "no such line" from line start 0.
    int exLineFromChar(int cp) const override { return e() ? e()->exLineFromChar(cp) : 0; }
    int lineIndex(int line) const override { return e() ? e()->lineIndex(line) : -1; }
    int lineLength(int cp) const override { return e() ? e()->lineLength(cp) : 0; }
    int getLineCount() const override { return e() ? e()->getLineCount() : 0; }
    int getFirstVisibleLine() const override { return e() ? e()->getFirstVisibleLine() : 0; }
    int charFromPos(QPoint clientPoint) const override { return e() ? e()->charFromPos(clientPoint) : 0; }
    // Without an engine `point` is not written and the packed result is 0.
    std::int64_t posFromChar(int cp, QPoint* point) const override {
        return e() ? e()->posFromChar(cp, point) : 0;
    }
    bool lineScroll(int characters, int lines) override { return e() && e()->lineScroll(characters, lines); }
    void showScrollBar(int bar, bool show) override {
        if (e()) e()->showScrollBar(bar, show);
    }
    // Without an engine `info` stays as the caller filled it and false tells the caller not to
    // read it.
    bool getScrollInfo(int bar, richedit::ScrollInfo& info) const override {
        return e() && e()->getScrollInfo(bar, info);
    }

    std::uint32_t getCharFormat(std::uint32_t scope, richedit::CharFormat2& format) const override {
        return e() ? e()->getCharFormat(scope, format) : 0;
    }
    bool setCharFormat(std::uint32_t scope, const richedit::CharFormat2& format) override {
        return e() && e()->setCharFormat(scope, format);
    }
    std::uint32_t getParaFormat(richedit::ParaFormat2& format) const override {
        return e() ? e()->getParaFormat(format) : 0;
    }
    bool setParaFormat(const richedit::ParaFormat2& format) override {
        return e() && e()->setParaFormat(format);
    }
    bool autoUrlDetect(bool on) override { return e() && e()->autoUrlDetect(on); }
    bool getAutoUrlDetect() const override { return e() && e()->getAutoUrlDetect(); }

    // Undo and redo report false without an engine, so menus built from canUndo and canRedo show
    // nothing to undo.
    bool undo() override { return e() && e()->undo(); }
    bool canUndo() const override { return e() && e()->canUndo(); }
    bool redo() override { return e() && e()->redo(); }
    bool canRedo() const override { return e() && e()->canRedo(); }
    int getUndoName() const override { return e() ? e()->getUndoName() : 0; }
    int getRedoName() const override { return e() ? e()->getRedoName() : 0; }
    void emptyUndoBuffer() override {
        if (e()) e()->emptyUndoBuffer();
    }
    int setUndoLimit(int limit) override { return e() ? e()->setUndoLimit(limit) : 0; }
    // Without an engine the document reads as unmodified and setModify has nothing to mark, so the
    // flag cannot be set ahead of the engine.
    bool getModify() const override { return e() && e()->getModify(); }
    void setModify(bool modified) override {
        if (e()) e()->setModify(modified);
    }
    bool setReadOnly(bool readOnly) override { return e() && e()->setReadOnly(readOnly); }
    // The one query whose neutral answer is true: with no engine the control reads as read-only,
    // because nothing could take an edit.
    bool isReadOnly() const override { return !e() || e()->isReadOnly(); }
    // Clipboard commands do nothing without an engine; canPaste answers false.
    void cut() override {
        if (e()) e()->cut();
    }
    void copy() override {
        if (e()) e()->copy();
    }
    void clear() override {
        if (e()) e()->clear();
    }
    void paste() override {
        if (e()) e()->paste();
    }
    bool canPaste(std::uint32_t clipboardFormat) const override {
        return e() && e()->canPaste(clipboardFormat);
    }
    bool pasteSpecial(std::uint32_t clipboardFormat, std::uint32_t aspect) override {
        return e() && e()->pasteSpecial(clipboardFormat, aspect);
    }

    // Without an engine no device is set and false is returned; margins are dropped.
    bool setTargetDevice(QPaintDevice* device, int lineWidthTwips) override {
        return e() && e()->setTargetDevice(device, lineWidthTwips);
    }
    void setMargins(std::uint32_t which, int left, int right) override {
        if (e()) e()->setMargins(which, left, right);
    }
    // Without an engine nothing is laid out or drawn, `range` is not touched and 0 is returned.
    int formatRange(richedit::FormatRange* range, bool render) override {
        return e() ? e()->formatRange(range, render) : 0;
    }
    bool displayBand(const QRect& rectTwips) override { return e() && e()->displayBand(rectTwips); }

protected:
    // The engine requests go to; null while there is none.
    virtual richedit::IRichEditEngine* behind() const = 0;

private:
    // Short name for behind(); it holds no copy of the pointer, so nothing here can outlive the
    // engine's removal.
    richedit::IRichEditEngine* e() const { return behind(); }
};

} // namespace richtext
