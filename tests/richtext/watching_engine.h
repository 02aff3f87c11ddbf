// An engine in front of another that passes every request on and records, for each stream, the
// format asked for and the cursor shown meanwhile (documents stream files under the wait cursor).
#pragma once

#include "richedit/rich_edit_engine.h"

#include <QCursor>
#include <QGuiApplication>

#include <vector>

namespace richtexttest {

using namespace richedit;

class WatchingEngine final : public IRichEditEngine {
public:
    explicit WatchingEngine(IRichEditEngine& inner) : m_inner(inner) {}

    std::vector<std::uint32_t> streamedIn;
    std::vector<std::uint32_t> streamedOut;
    std::vector<int> cursors; // Qt::CursorShape, -1 for none

    void setListener(IRichEditListener* listener) override { m_inner.setListener(listener); }
    std::uint32_t setEventMask(std::uint32_t mask) override { return m_inner.setEventMask(mask); }
    std::uint32_t getEventMask() const override { return m_inner.getEventMask(); }
    std::uint32_t setOptions(std::uint32_t operation, std::uint32_t options) override {
        return m_inner.setOptions(operation, options);
    }
    std::uint32_t getOptions() const override { return m_inner.getOptions(); }
    bool setTypographyOptions(std::uint32_t options, std::uint32_t mask) override {
        return m_inner.setTypographyOptions(options, mask);
    }
    std::uint32_t getTypographyOptions() const override { return m_inner.getTypographyOptions(); }
    ColorRef setBackgroundColor(bool useSystemColor, ColorRef color) override {
        return m_inner.setBackgroundColor(useSystemColor, color);
    }
    void exLimitText(int limit) override { m_inner.exLimitText(limit); }
    int getLimitText() const override { return m_inner.getLimitText(); }
    void setBidiOptions(std::uint32_t mask, std::uint32_t effects) override {
        m_inner.setBidiOptions(mask, effects);
    }
    IRichEditOle* getOleInterface() override { return m_inner.getOleInterface(); }
    bool setOleCallback(IRichEditOleCallback* callback) override { return m_inner.setOleCallback(callback); }
    QWidget* getWidget() override { return m_inner.getWidget(); }
    int engineVersion() const override { return m_inner.engineVersion(); }
    int streamIn(std::uint32_t format, EditStream& stream) override {
        noteCursor();
        streamedIn.push_back(format);
        return m_inner.streamIn(format, stream);
    }
    int streamOut(std::uint32_t format, EditStream& stream) override {
        noteCursor();
        streamedOut.push_back(format);
        return m_inner.streamOut(format, stream);
    }
    int getTextLengthEx(std::uint32_t flags, std::uint32_t codePage) const override {
        return m_inner.getTextLengthEx(flags, codePage);
    }
    std::string getTextRange(int cpMin, int cpMax) const override {
        return m_inner.getTextRange(cpMin, cpMax);
    }
    std::string getSelText() const override { return m_inner.getSelText(); }
    void replaceSel(const std::string& utf8, bool canUndo) override { m_inner.replaceSel(utf8, canUndo); }
    std::uint32_t getTextMode() const override { return m_inner.getTextMode(); }
    int findTextEx(std::uint32_t flags, int cpMin, int cpMax, const std::string& text,
                   CharRange* found) const override {
        return m_inner.findTextEx(flags, cpMin, cpMax, text, found);
    }
    CharRange exGetSel() const override { return m_inner.exGetSel(); }
    int exSetSel(CharRange range) override { return m_inner.exSetSel(range); }
    void setSel(int start, int end) override { m_inner.setSel(start, end); }
    std::uint16_t selectionType() const override { return m_inner.selectionType(); }
    void scrollCaret() override { m_inner.scrollCaret(); }
    int exLineFromChar(int cp) const override { return m_inner.exLineFromChar(cp); }
    int lineIndex(int line) const override { return m_inner.lineIndex(line); }
    int lineLength(int cp) const override { return m_inner.lineLength(cp); }
    int getLineCount() const override { return m_inner.getLineCount(); }
    int getFirstVisibleLine() const override { return m_inner.getFirstVisibleLine(); }
    int charFromPos(QPoint clientPoint) const override { return m_inner.charFromPos(clientPoint); }
    std::int64_t posFromChar(int cp, QPoint* point) const override { return m_inner.posFromChar(cp, point); }
    bool lineScroll(int characters, int lines) override { return m_inner.lineScroll(characters, lines); }
    void showScrollBar(int bar, bool show) override { m_inner.showScrollBar(bar, show); }
    bool getScrollInfo(int bar, ScrollInfo& info) const override { return m_inner.getScrollInfo(bar, info); }
    std::uint32_t getCharFormat(std::uint32_t scope, CharFormat2& format) const override {
        return m_inner.getCharFormat(scope, format);
    }
    bool setCharFormat(std::uint32_t scope, const CharFormat2& format) override {
        return m_inner.setCharFormat(scope, format);
    }
    std::uint32_t getParaFormat(ParaFormat2& format) const override { return m_inner.getParaFormat(format); }
    bool setParaFormat(const ParaFormat2& format) override { return m_inner.setParaFormat(format); }
    bool autoUrlDetect(bool on) override { return m_inner.autoUrlDetect(on); }
    bool getAutoUrlDetect() const override { return m_inner.getAutoUrlDetect(); }
    bool undo() override { return m_inner.undo(); }
    bool canUndo() const override { return m_inner.canUndo(); }
    bool redo() override { return m_inner.redo(); }
    bool canRedo() const override { return m_inner.canRedo(); }
    int getUndoName() const override { return m_inner.getUndoName(); }
    int getRedoName() const override { return m_inner.getRedoName(); }
    void emptyUndoBuffer() override { m_inner.emptyUndoBuffer(); }
    int setUndoLimit(int limit) override { return m_inner.setUndoLimit(limit); }
    bool getModify() const override { return m_inner.getModify(); }
    void setModify(bool modified) override { m_inner.setModify(modified); }
    bool setReadOnly(bool readOnly) override { return m_inner.setReadOnly(readOnly); }
    bool isReadOnly() const override { return m_inner.isReadOnly(); }
    void cut() override { m_inner.cut(); }
    void copy() override { m_inner.copy(); }
    void clear() override { m_inner.clear(); }
    void paste() override { m_inner.paste(); }
    bool canPaste(std::uint32_t clipboardFormat) const override { return m_inner.canPaste(clipboardFormat); }
    bool pasteSpecial(std::uint32_t clipboardFormat, std::uint32_t aspect) override {
        return m_inner.pasteSpecial(clipboardFormat, aspect);
    }
    bool setTargetDevice(QPaintDevice* device, int lineWidthTwips) override {
        return m_inner.setTargetDevice(device, lineWidthTwips);
    }
    void setMargins(std::uint32_t which, int left, int right) override {
        m_inner.setMargins(which, left, right);
    }
    int formatRange(FormatRange* range, bool render) override { return m_inner.formatRange(range, render); }
    bool displayBand(const QRect& rectTwips) override { return m_inner.displayBand(rectTwips); }

private:
    void noteCursor() {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        cursors.push_back(cursor ? int(cursor->shape()) : -1);
    }

    IRichEditEngine& m_inner;
};

} // namespace richtexttest
