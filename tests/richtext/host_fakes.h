// A small stand-in for the rich-text control and its edit object around a real engine window, so
// that the format, tab-stop and document objects can be tested through their own interfaces: it
// records what the sink is told and asked, keeps a runtime font, and counts changes as the host
// does (engine changes while not streaming, forced by SetModified). FakeEditHost plays the rest of
// the control for a real edit object made on the stand-in.
#pragma once

#include "richtext/control_runtime.h"
#include "richtext/document_kinds.h"
#include "richtext/edit_host.h"
#include "richtext/paragraph_format.h"
#include "richtext/rich_text_control.h"
#include "richtext/streaming_flag.h"

#include "platform/error_manager.h"
#include "platform/scripted_user.h"
#include "richedit/rich_edit_engine.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace richtexttest {

using namespace richtext;

// The sink: notifications and questions, with scripted answers (1 unless told otherwise).
class ScriptedSink : public IRichTextSink {
public:
    // Records every flag word in call order, so count() can check how often a given notification
    // arrived.
    void Notify(std::uint32_t flags) override { notified.push_back(flags); }
    // Logs each question before answering it; a code with no entry in answers gets 1, the same
    // value QuerySink on the host returns when no sink is set.
    int Query(int code) override {
        asked.push_back(code);
        auto it = answers.find(code);
        return it == answers.end() ? 1 : it->second;
    }
    std::string GetText() override { return {}; }
    void Command(int) override {}
    std::string MapText(const std::string& text) override { return text; }

    // Counts only exact matches of the whole flag word, not notifications that merely include
    // those bits; for example a call with Text|ModifiedSet would not count toward count(Text).
    int count(std::uint32_t flags) const { return int(std::count(notified.begin(), notified.end(), flags)); }
    int askedCount(int code) const { return int(std::count(asked.begin(), asked.end(), code)); }
    // Empties both logs but keeps the scripted answers, so one setup of answers can serve several
    // phases of a test.
    void clear() {
        notified.clear();
        asked.clear();
    }

    std::vector<std::uint32_t> notified;
    std::vector<int> asked;
    // Code-to-answer table that Query consults; a test fills it so that a question returns
    // something other than 1.
    std::map<int, int> answers;
};

class FakeSelection : public ISelection {
public:
    // Binds to the host's engine pointer itself rather than its current value, so an engine
    // created after this object is built still reaches every call.
    explicit FakeSelection(richedit::IRichEditEngine*& engine) : m_engine(engine) {}
    void Remember() override {}
    bool Changed() override { return false; }
    // Without an engine the range is a default CharRange; a null output pointer is skipped, so a
    // caller may ask for only one end.
    void Get(std::int32_t* start, std::int32_t* end) override {
        const richedit::CharRange r = m_engine ? m_engine->exGetSel() : richedit::CharRange{};
        if (start) *start = r.cpMin;
        if (end) *end = r.cpMax;
    }
    void Set(std::int32_t start, std::int32_t end) override {
        if (m_engine) m_engine->exSetSel({start, end});
    }
    // Passes 0..-1 straight through to exSetSel, leaving the meaning of -1 to the engine.
    void SelectAll() override { Set(0, -1); }
    void SelectNone() override { Set(0, 0); }
    int Type() override { return m_engine ? m_engine->selectionType() : 0; }
    int GetSelectedText(int, char*) override { return 0; }

private:
    // A reference to a pointer, so this object must not outlive the FakeHost whose member it
    // refers to.
    richedit::IRichEditEngine*& m_engine;
};

// The control and its edit object in one: only what formats and documents use does anything.
class FakeHost : public IRichTextControl,
                 public IRichTextEdit,
                 public IControlRuntime,
                 public richedit::IRichEditListener {
public:
    // Without a window no engine is made, and every call that needs one falls back to an empty or
    // zero result; the default font is set either way, so GetFont succeeds.
    explicit FakeHost(bool withWindow = true, int version = richedit::kEngineVersion30) : m_version(version) {
        if (withWindow) {
            m_engine = richedit::createRichEditEngine(nullptr);
            // The host listens to its own engine, and the event mask limits onNotify to change and
            // selection-change notifications.
            m_engine->setListener(this);
            m_engine->setEventMask(richedit::ENM_CHANGE | richedit::ENM_SELCHANGE);
            m_engine->getWidget()->resize(400, 300);
        }
        font.name = "Liberation Serif";
        font.size = 10;
        font.style = 400;
        // By default the host answers to its own ScriptedSink; SetSink can redirect it to another
        // sink or to none.
        sinkPtr = &sink;
    }
    ~FakeHost() override {
        // The format objects and tab stops are released before the engine's widget, and the
        // selection format goes before the default format it was given.
        m_selectionFormat.reset();
        m_defaultFormat.reset();
        m_tabs.reset();
        if (m_engine) delete m_engine->getWidget();
    }
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // Makes the format objects and tab stops as the edit object's Init does.
    void initFormats() {
        // The default format must exist before the selection format, which receives its pointer;
        // call this after construction, since until then GetCharFormat and GetTabStops return
        // null.
        m_tabs = makeTabStops(*this, *this, nullptr);
        m_defaultFormat = makeCharFormat(*this, *this, FormatScope::Default, nullptr);
        m_selectionFormat = makeCharFormat(*this, *this, FormatScope::Selection, m_defaultFormat.get());
    }

    richedit::IRichEditEngine* engine() const { return m_engine; }
    // Zero means unmodified; onNotify adds one per engine change, and SetModified overwrites the
    // count.
    std::int32_t changeCount = 0;
    // While the flag is set, engine change notifications are neither counted nor passed to the
    // sink, as happens when a document is loaded.
    StreamingFlag streaming;
    // Setting this to false makes HasWindow and GetHwnd report no window while the engine stays
    // alive.
    bool windowShown = true; // HasWindow
    int unit = kHundredthsMm;
    platform::FontDesc font;
    std::int32_t fontColor = kAutomaticColor;
    std::vector<platform::FontDesc> runtimeFonts; // SetRuntimeFont calls
    int variableChanges = 0;
    std::string controlText;
    int resets = 0;
    // Gets one entry per ResetFormatsToFont call, including calls that return early for want of a
    // font.
    std::vector<bool> streamingAtReset; // the flag at every ResetFormatsToFont
    ScriptedSink sink;
    IRichTextSink* sinkPtr = nullptr;

    // ---- richedit::IRichEditListener ----
    void onNotify(const richedit::Notification& n) override {
        // Only EN_CHANGE outside streaming counts; selection changes and changes made while
        // loading leave both the count and the sink untouched.
        if (n.code == richedit::EN_CHANGE && !streaming.isSet()) {
            changeCount += 1;
            NotifySink(NotifyFlag::Text);
        }
    }

    // ---- IControlRuntime ----
    std::int32_t RuntimeFontColor() override { return fontColor; }
    // Replaces the font that GetFont reports and logs the call, so a later ResetFormatsToFont uses
    // the new font.
    void SetRuntimeFont(const platform::FontDesc& f) override {
        font = f;
        runtimeFonts.push_back(f);
    }
    void VariableChanged() override { ++variableChanges; }
    std::string ControlText() override { return controlText; }

    // ---- IRichTextControl ----
    void NewDocument() override {}
    int LoadFile(const char*) override { return 0; }
    int SaveFile(const char*, std::uint32_t) override { return 0; }
    platform::Window* GetOwner() override { return nullptr; }
    void SetFileMode(bool) override {}
    bool GetFileMode() override { return false; }
    void BindString(int, char*) override {}
    void BindCString(int, char*) override {}
    void BindPString(int, char*) override {}
    void Activate() override {}
    void Redraw() override {}
    int Print(const std::string&, bool, int) override { return 0; }
    int Find(const char*, int, std::int32_t) override { return -1; }
    int Replace(const char*, const char*, int, std::int32_t) override { return -1; }
    int GetFindText(int, char*) override { return 0; }
    int GetReplaceText(int, char*) override { return 0; }
    int GetTextRange(int, char*, std::int32_t, std::int32_t) override { return 0; }
    int GetTextRangeZ(int, char*, std::int32_t, std::int32_t) override { return 0; }
    void ReplaceSelection(const std::string& text) override {
        if (m_engine) m_engine->replaceSel(text, true);
    }
    void ReplaceSelectionZ(const char* text) override {
        if (text) ReplaceSelection(text);
    }
    // Both go through the FakeSelection, so without an engine they do nothing.
    void Select(std::int32_t start, std::int32_t end) override { m_selection.Set(start, end); }
    void SetCaret(std::int32_t position) override { m_selection.Set(position, position); }
    int EngineVersion() override { return m_version; }
    IRichTextEdit* GetEdit() override { return this; }
    void SetEdit(IRichTextEdit*) override {}
    void SetSink(IRichTextSink* s) override { sinkPtr = s; }
    IRichTextSink* GetSink() override { return sinkPtr; }
    void EnumFonts(FontFamilyQueue* queue) override {
        if (queue) enumFontFamilies(*this, *queue);
    }
    void EnumFontScripts(FontScriptQueue* queue, const char* face) override {
        if (queue) enumFontScripts(*this, *queue, face);
    }
    RichTextControl* GetControl() override { return nullptr; }
    // True only when an engine exists and windowShown is true.
    bool HasWindow() override { return m_engine && windowShown; }
    bool GetFont(LogFont* out) override {
        // A font with no name and size 0 counts as no font, and the output is left unwritten.
        if (font.name.empty() && font.size == 0) return false;
        *out = LogFont{};
        // snprintf cuts a longer name to fit faceName and always terminates it.
        std::snprintf(out->faceName, sizeof out->faceName, "%s", font.name.c_str());
        // A non-zero fontHeight wins over the point size, which lets a test give a negative pixel
        // height.
        out->height = fontHeight != 0 ? fontHeight : font.size;
        // The style keeps the weight in its low 12 bits and the italic, underline and strike-out
        // flags in 0x1000, 0x2000 and 0x4000; for example 0x1190 gives weight 400 and italic.
        out->weight = font.style & 0x0FFF;
        out->italic = (font.style & 0x1000) != 0;
        out->underline = (font.style & 0x2000) != 0;
        out->strikeOut = (font.style & 0x4000) != 0;
        // A negative charset stands for none and becomes kDefaultCharset.
        out->charSet = std::uint8_t(font.charset < 0 ? kDefaultCharset : font.charset);
        out->pitchAndFamily = fontPitch;
        return true;
    }
    std::int32_t fontHeight = 0; // overrides the size: a negative pixel height, or 0 for the size
    std::uint8_t fontPitch = 0;
    // The call is counted and the streaming state recorded before GetFont, so tests also see calls
    // that change nothing.
    void ResetFormatsToFont() override {
        ++resets;
        streamingAtReset.push_back(streaming.isSet());
        LogFont f;
        if (!GetFont(&f)) return;
        // Each format that exists takes the host font and the runtime color; a format that
        // initFormats has not yet made is skipped.
        if (m_defaultFormat) m_defaultFormat->SetFromFont(f, fontColor);
        if (m_selectionFormat) m_selectionFormat->SetFromFont(f, fontColor);
    }
    void Refresh() override {}
    void NotifySink(std::uint32_t flags) override {
        if (sinkPtr) sinkPtr->Notify(flags);
    }
    // Answers 1 when no sink is set, matching ScriptedSink's default.
    int QuerySink(int code) override { return sinkPtr ? sinkPtr->Query(code) : 1; }
    void SinkGetText(std::string& result) override { result.clear(); }
    void SinkCommand(int) override {}
    void SinkMapText(const std::string& text, std::string& result) override { result = text; }
    // The engine's widget serves as the device for any requested kind.
    QPaintDevice* GetDeviceDC(int) override { return m_engine ? m_engine->getWidget() : nullptr; }
    void SetTargetDevice(bool, QPaintDevice*) override {}
    std::uint32_t BestPasteFormat() override { return 0; }

    // ---- IRichTextEdit ----
    void Init(IRichTextControl*, EngineHandle, IRichTextEdit*) override {}
    IRichTextEdit* Clone() override { return nullptr; }
    void Destroy() override {}
    // Unlike HasWindow this checks only windowShown, so with no engine the result is null either
    // way.
    EngineHandle GetHwnd() override { return windowShown ? m_engine : nullptr; }
    int GetFileName(int, char*) override { return 0; }
    // Counts characters with the precise flag; without a window the length is 0.
    int TextLength() override {
        return HasWindow() ? m_engine->getTextLengthEx(richedit::GTL_PRECISE | richedit::GTL_NUMCHARS, 0) : 0;
    }
    int GetText(int, char*, std::uint32_t) override { return 0; }
    int GetTextZ(int, char*, std::uint32_t) override { return 0; }
    int GetTextP(int, char*, std::uint32_t) override { return 0; }
    std::string GetTextAsString(std::uint32_t) override { return {}; }
    int SaveDocument() override { return 0; }
    void SetReadOnly(bool) override {}
    bool IsReadOnly() override { return false; }
    bool CanUndo() override { return HasWindow() && m_engine->canUndo(); }
    bool Undo() override { return false; }
    int UndoType() override { return 0; }
    void EmptyUndo() override {
        if (HasWindow()) m_engine->emptyUndoBuffer();
    }
    int SetUndoLimit(int) override { return 0; }
    bool CanRedo() override { return false; }
    bool Redo() override { return false; }
    int RedoType() override { return 0; }
    // Any non-zero count means modified, including the value that SetModified(true) stores.
    bool IsModified() override { return changeCount != 0; }
    void SetModified(bool flag) override {
        // True stores 0x80000000 read as a signed 32-bit value, the most negative count, which
        // would take 2^31 increments from onNotify to reach zero; the engine flag is set only when
        // there is a window, and the sink is told ModifiedSet in both cases.
        changeCount = flag ? std::int32_t(0x80000000u) : 0;
        if (HasWindow()) m_engine->setModify(flag);
        NotifySink(NotifyFlag::ModifiedSet);
    }
    void SetSaveFormat(std::uint32_t) override {}
    std::uint32_t GetSaveFormat() override { return 0; }
    // Rich text only when there is a window and the engine's text mode has the TM_RICHTEXT bit.
    bool IsRichText() override { return HasWindow() && (m_engine->getTextMode() & richedit::TM_RICHTEXT); }
    // Returns null for either scope until initFormats has run.
    ICharFormat* GetCharFormat(bool isDefault) override {
        return isDefault ? m_defaultFormat.get() : m_selectionFormat.get();
    }
    ITabStops* GetTabStops() override { return m_tabs.get(); }
    ISelection* GetSelection() override { return &m_selection; }
    IScrollBar* GetScrollBar(bool) override { return nullptr; }
    IPageLayout* GetPageLayout() override { return nullptr; }
    void SetAlignment(int) override {}
    int GetAlignment() override { return 1; }
    void SetNumbering(int) override {}
    int GetNumbering() override { return 0; }
    bool Clear() override { return false; }
    bool Cut() override { return false; }
    bool Copy() override { return false; }
    bool Paste() override { return false; }
    bool CanPaste(std::uint32_t) override { return false; }
    bool PasteSpecial() override { return false; }
    bool InsertObject() override { return false; }
    void SetWrapMode(int) override {}
    int GetWrapMode() override { return kWrapToWindow; }
    void SetWrapWidth(std::int32_t, int) override {}
    std::int32_t GetWrapWidth(int) override { return 0; }
    void SetTargetKind(int) override {}
    int GetTargetKind() override { return 0; }
    void ReapplyTarget() override {}
    void SetBoxed(bool) override {}
    bool GetBoxed() override { return false; }
    void SetFlat(bool) override {}
    bool GetFlat() override { return false; }
    void SetTransparent(bool) override {}
    bool GetTransparent() override { return false; }
    void SetAutoUrlDetect(bool) override {}
    bool GetAutoUrlDetect() override { return false; }
    // A unit of 0 is ignored and the previous unit is kept.
    void SetUnit(int u) override {
        if (u != 0) unit = u;
    }
    int GetUnit() override { return unit; }
    void SetIndents(std::int32_t, std::int32_t, std::int32_t, int) override {}
    std::uint32_t GetIndents(std::int32_t*, std::int32_t*, std::int32_t*, int) override { return 0; }
    bool GetAttribute400() override { return false; }
    bool GetAttribute40() override { return false; }
    void SetPosition(int, int, int, int) override {}
    void GetPosition(int* x, int* y, int* w, int* h) override {
        if (x) *x = 0;
        if (y) *y = 0;
        if (w) *w = 0;
        if (h) *h = 0;
    }
    int LineCount() override { return 0; }
    int GetLineText(int, int, char*) override { return 0; }
    std::string GetLineTextAlloc(int) override { return {}; }
    void SetCaretInLine(int, int) override {}
    int CaretColumn() override { return 0; }
    int CaretLine() override { return 0; }
    bool IsCaretVisible() override { return false; }
    void ScrollCaret() override {}
    int VisibleLineCount() override { return 0; }
    int FirstVisibleLine() override { return 0; }
    int LastVisibleLine() override { return 0; }

    // ---- test helpers ----
    // The whole text as plain text (paragraph breaks as "\r").
    std::string text() const { return m_engine ? m_engine->getTextRange(0, -1) : std::string(); }
    // Requires an engine; the caret moves to the end first, so the text is appended wherever the
    // selection was, but with windowShown false TextLength gives 0 and the text goes in at the
    // start.
    void type(const std::string& utf8) {
        const int end = TextLength();
        m_engine->exSetSel({end, end});
        m_engine->replaceSel(utf8, true);
    }

private:
    richedit::IRichEditEngine* m_engine = nullptr;
    int m_version;
    // Declared after m_engine so the reference binds to an already initialised member, and it then
    // follows the assignment made in the constructor body.
    FakeSelection m_selection{m_engine};
    std::unique_ptr<ICharFormat> m_defaultFormat;
    std::unique_ptr<ICharFormat> m_selectionFormat;
    std::unique_ptr<ITabStops> m_tabs;
};

// The control's side of a real edit object made on a FakeHost: it keeps what the edit object sets
// and reads the document and the change count of the stand-in.
class FakeEditHost final : public IEditHost {
public:
    explicit FakeEditHost(FakeHost& control) : m_control(control) {}

    IRichTextDocument& document() override {
        if (!m_document)
            m_document = makeRichTextDocument(DocumentKind::Variable, m_control, platform::BoundVariable(),
                                              m_control.engine());
        return *m_document;
    }
    std::int32_t changeCount() const override { return m_control.changeCount; }
    std::uint32_t attributes() const override { return attributeBits; }
    // Sets or clears only the given bits and leaves the others as they were; setWindowStyle does
    // the same for the style word.
    void setAttribute(std::uint32_t bit, bool on) override {
        attributeBits = on ? (attributeBits | bit) : (attributeBits & ~bit);
    }
    // This and refreshLayout only record how many times they were called.
    void applyTransparency() override { ++transparencyShown; }
    std::uint32_t windowStyle() const override { return style; }
    void setWindowStyle(std::uint32_t bit, bool on) override { style = on ? (style | bit) : (style & ~bit); }
    void refreshLayout() override { ++layoutRefreshes; }
    ControlPlace place() const override { return at; }
    void setPlace(const ControlPlace& place) override { at = place; }

    std::uint32_t attributeBits = 0;
    std::uint32_t style = 0;
    int transparencyShown = 0;
    int layoutRefreshes = 0;
    ControlPlace at;

private:
    FakeHost& m_control;
    std::unique_ptr<IRichTextDocument> m_document;
};

// Every test starts with no error and no scripted answers, and leaves none behind.
class HostTest : public ::testing::Test {
protected:
    // Clears the error state and the scripted user so that nothing carries over from an earlier
    // test.
    void SetUp() override {
        platform::clearError();
        platform::ScriptedUser::instance().reset();
    }
    void TearDown() override {
        // Once the test body has run, any failure the scripted user logged, or any scripted answer
        // no dialog used, fails the test; reset then clears both for the next test.
        EXPECT_TRUE(platform::ScriptedUser::instance().failures().empty());
        EXPECT_EQ(platform::ScriptedUser::instance().pendingAnswers(), 0);
        platform::ScriptedUser::instance().reset();
        platform::clearError();
    }
};

} // namespace richtexttest
