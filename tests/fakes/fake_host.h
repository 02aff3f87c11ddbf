// A small stand-in for the rich-text host, for testing the editor object through the host's
// interfaces alone: one object plays the control, its edit object, both character formats, the
// selection and the scroll bars, keeps the state the editor reads, records the calls the editor makes,
// and answers each setter with a notification as the host does. A control kind makes it the
// rich-text control of a window, reachable through the `Interface` property.
#pragma once

#include "platform/control.h"
#include "platform/control_factory.h"
#include "richtext/rich_text_control.h"

#include <QWidget>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace editortest {

using namespace richtext;

// A character format with change tracking, as the editor sees it.
class FakeFormat : public ICharFormat {
public:
    // Everything the fake keeps of a character format. The defaulted equality compares all eight
    // fields, and Changes checks the same eight one by one.
    struct Values {
        std::string face = "Arial";
        int size = 10;
        int charset = 0;
        int weight = 400;
        bool italic = false;
        bool underline = false;
        std::int32_t color = -1;
        std::int32_t backColor = -1;
        bool operator==(const Values&) const = default;
    };
    // now is the live format, and remembered is the snapshot Remember takes. Before any Remember,
    // remembered holds the Values defaults, so Changes compares against those.
    Values now;
    Values remembered;
    // When set, each setter appends its call text here. The host points only the selection
    // format's log at its own calls, so the default format's setters go unrecorded.
    std::vector<std::string>* log = nullptr;
    // This points to the host's sink field rather than to a sink, so a sink installed later
    // through SetSink is still reached.
    IRichTextSink** sink = nullptr; // notified after every setter of the selection format

    void Remember() override { remembered = now; }
    // Builds a mask with one FormatChange bit for each field that differs from the snapshot. For
    // example, Remember followed by SetSize 12 and SetItalic 1 gives Height|Italic, and Remember
    // again clears the mask to 0.
    std::uint32_t Changes() override {
        std::uint32_t m = 0;
        if (now.face != remembered.face) m |= FormatChange::Face;
        if (now.size != remembered.size) m |= FormatChange::Height;
        if (now.weight != remembered.weight) m |= FormatChange::Weight;
        if (now.color != remembered.color) m |= FormatChange::TextColor;
        if (now.backColor != remembered.backColor) m |= FormatChange::BackColor;
        if (now.charset != remembered.charset) m |= FormatChange::CharSet;
        if (now.italic != remembered.italic) m |= FormatChange::Italic;
        if (now.underline != remembered.underline) m |= FormatChange::Underline;
        return m;
    }
    // Setters with empty bodies change no state, log nothing and send no notification.
    void SetFromFont(const LogFont&, std::int32_t) override {}
    void SetFace(const char* name) override { set("SetFace " + std::string(name), now.face = name); }
    // size counts the terminator, so at most size-1 characters are copied. With face "Arial" and
    // size 4, buffer gets "Ari" and the call returns 3.
    int GetFace(int size, char* buffer) override {
        std::string cut = now.face.substr(0, std::size_t(size - 1));
        std::memcpy(buffer, cut.c_str(), cut.size() + 1);
        return int(cut.size());
    }
    void SetSize(int points) override { set("SetSize " + std::to_string(points), now.size = points); }
    int GetSize() override { return now.size; }
    void SetCharset(int c) override { set("SetCharset " + std::to_string(c), now.charset = c); }
    int GetCharset() override { return now.charset; }
    void SetColor(std::int32_t c) override { set("SetColor " + std::to_string(c), now.color = c); }
    std::int32_t GetColor() override { return now.color; }
    // SetStyle does nothing, so GetStyle changes only through SetWeight, SetItalic and
    // SetUnderline.
    void SetStyle(int) override {}
    // Packs the weight's low 11 bits with one bit each for italic and underline. Weight 700 in
    // italic gives 700 | 0x1000 = 4796.
    int GetStyle() override {
        return (now.weight & 0x7FF) | (now.italic ? 0x1000 : 0) | (now.underline ? 0x2000 : 0);
    }
    void SetWeight(int w) override { set("SetWeight " + std::to_string(w), now.weight = w); }
    int GetWeight() override { return now.weight; }
    void SetItalic(bool f) override { set("SetItalic " + std::to_string(f), now.italic = f); }
    bool GetItalic() override { return now.italic; }
    void SetUnderline(bool f) override { set("SetUnderline " + std::to_string(f), now.underline = f); }
    bool GetUnderline() override { return now.underline; }
    void SetStrikeout(bool) override {}
    bool GetStrikeout() override { return false; }
    void SetFixedPitch(bool) override {}
    bool GetFixedPitch() override { return false; }
    void SetBackColor(std::int32_t c) override {
        set("SetBackColor " + std::to_string(c), now.backColor = c);
    }
    std::int32_t GetBackColor() override { return now.backColor; }
    void SetEffects(std::uint32_t, int) override {}
    std::uint32_t GetEffects() override { return 0; }
    // Both "last" colours are simply the current ones.
    std::int32_t LastTextColor() const override { return now.color; }
    std::int32_t LastBackColor() const override { return now.backColor; }

private:
    // The assignment is passed as the second argument, so the field already holds the new value
    // when a sink reads it during Notify. The argument itself is unused. Both checks are needed:
    // the default format has no sink pointer at all, and the host's sink may not be set yet.
    template <typename T> void set(const std::string& call, const T&) {
        if (log) log->push_back(call);
        if (sink && *sink) (*sink)->Notify(NotifyFlag::CharFormat);
    }
};

// One object is the control, its edit object, its selection and both scroll bars. GetEdit,
// GetSelection and GetScrollBar return this, so every route the editor takes reads and writes the
// same fields.
class FakeHost : public IRichTextControl, public IRichTextEdit, public ISelection, public IScrollBar {
public:
    // Only the selection format is wired to the call log and to the sink; the default format's
    // changes are neither logged nor notified.
    FakeHost() {
        defaultFormat.now.face = "Arial";
        selectionFormat.log = &calls;
        selectionFormat.sink = &sink;
    }

    // ---- state the tests set and read -------------------------------------------------------------
    std::vector<std::string> calls;
    // Installed by SetSink. Every forwarding method checks it for null and does nothing, or
    // returns a default, when none is set.
    IRichTextSink* sink = nullptr;
    FakeFormat defaultFormat;
    FakeFormat selectionFormat;
    // EnumFonts copies this whole queue.
    FontFamilyQueue fonts;
    // Keyed by face name; EnumFontScripts hands back an empty queue for a face with no entry.
    std::map<std::string, FontScriptQueue> scripts;
    // Returned unchanged by EngineVersion.
    int engineVersion = 768;
    bool fileMode = false;
    std::string fileName;
    int alignment = 1;
    int numbering = 0;
    bool canUndo = false, canRedo = false, canPaste = false;
    bool modified = false;
    int selectionType = 0;
    std::string selectedText;
    int caretLine = 1, lineCount = 1, caretColumn = 1;
    int textLength = 0;
    // Returned by Print whatever the job name or kind.
    int printResult = 0;
    int undoType = 0;
    // A file operation fails with error 97 and this message when set.
    std::string failWith;
    // The file named with that failure.
    std::string failFile;
    // What SaveFile does to the modified flag (a cancelled dialog leaves it set).
    bool saveClearsModified = true;
    // Only BindCString records its binding here; BindString and BindPString ignore theirs.
    char* boundName = nullptr;
    int boundSize = 0;
    // The document as RTF, and the control's bound variable it is written to and read from.
    std::string document;
    platform::BoundVariable variable;
    // "Types": the document changes and is modified.
    void type(std::string text) {
        document = std::move(text);
        modified = true;
        NotifySink(NotifyFlag::Text | NotifyFlag::Selection);
    }

    // Matches whole call strings anywhere in the log, ignoring order.
    bool called(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }
    // Counts exact matches, so a test can tell a call made once from one made twice.
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }

    // ---- IRichTextControl -------------------------------------------------------------------------
    void NewDocument() override;
    int LoadFile(const char* name) override;
    int SaveFile(const char* name, std::uint32_t format) override;
    platform::Window* GetOwner() override { return nullptr; }
    void SetFileMode(bool f) override { fileMode = f; }
    bool GetFileMode() override { return fileMode; }
    void BindString(int, char*) override {}
    // The log holds only the size, so a test compares the address through boundName.
    void BindCString(int size, char* address) override {
        boundSize = size;
        boundName = address;
        calls.push_back("BindCString " + std::to_string(size));
    }
    void BindPString(int, char*) override {}
    void Activate() override { calls.push_back("Activate"); }
    void Redraw() override {}
    // The job name is logged in brackets, so an empty name still shows as "[]".
    int Print(const std::string& jobName, bool, int kind) override {
        calls.push_back("Print [" + jobName + "] " + std::to_string(kind));
        return printResult;
    }
    // Find reports -1 and the other find and replace calls report 0, whatever they are given.
    int Find(const char*, int, std::int32_t) override { return -1; }
    int Replace(const char*, const char*, int, std::int32_t) override { return 0; }
    int GetFindText(int, char*) override { return 0; }
    int GetReplaceText(int, char*) override { return 0; }
    int GetTextRange(int, char*, std::int32_t, std::int32_t) override { return 0; }
    int GetTextRangeZ(int, char*, std::int32_t, std::int32_t) override { return 0; }
    void ReplaceSelection(const std::string&) override {}
    void ReplaceSelectionZ(const char*) override {}
    void Select(std::int32_t, std::int32_t) override {}
    void SetCaret(std::int32_t) override {}
    int EngineVersion() override { return engineVersion; }
    IRichTextEdit* GetEdit() override { return this; }
    void SetEdit(IRichTextEdit*) override {}
    // A null sink is logged as "SetSink none". Installing a sink sends it no notification.
    void SetSink(IRichTextSink* s) override {
        sink = s;
        calls.push_back(s ? "SetSink" : "SetSink none");
    }
    IRichTextSink* GetSink() override { return sink; }
    void EnumFonts(FontFamilyQueue* queue) override { *queue = fonts; }
    // Logs the face asked for even when no scripts are known for it.
    void EnumFontScripts(FontScriptQueue* queue, const char* face) override {
        calls.push_back("EnumFontScripts " + std::string(face));
        auto it = scripts.find(face);
        *queue = it == scripts.end() ? FontScriptQueue{} : it->second;
    }
    RichTextControl* GetControl() override { return nullptr; }
    bool HasWindow() override { return true; }
    bool GetFont(LogFont*) override { return false; }
    void ResetFormatsToFont() override {}
    void Refresh() override {}
    void NotifySink(std::uint32_t flags) override {
        if (sink) sink->Notify(flags);
    }
    // With no sink set the answer is 1; the text methods below give empty strings instead.
    int QuerySink(int code) override { return sink ? sink->Query(code) : 1; }
    void SinkGetText(std::string& result) override { result = sink ? sink->GetText() : std::string(); }
    void SinkCommand(int index) override {
        if (sink) sink->Command(index);
    }
    void SinkMapText(const std::string& text, std::string& result) override {
        result = sink ? sink->MapText(text) : std::string();
    }
    QPaintDevice* GetDeviceDC(int) override { return nullptr; }
    void SetTargetDevice(bool, QPaintDevice*) override {}
    std::uint32_t BestPasteFormat() override { return 0; }

    // ---- IRichTextEdit ----------------------------------------------------------------------------
    void Init(IRichTextControl*, EngineHandle, IRichTextEdit*) override {}
    IRichTextEdit* Clone() override { return nullptr; }
    void Destroy() override {}
    EngineHandle GetHwnd() override { return nullptr; }
    // Cuts the file name the same way GetFace cuts the face.
    int GetFileName(int size, char* buffer) override {
        std::string cut = fileName.substr(0, std::size_t(size - 1));
        std::memcpy(buffer, cut.c_str(), cut.size() + 1);
        return int(cut.size());
    }
    // Reports the textLength field, not the size of document.
    int TextLength() override { return textLength; }
    int GetText(int, char*, std::uint32_t) override { return 0; }
    int GetTextZ(int, char*, std::uint32_t) override { return 0; }
    int GetTextP(int, char*, std::uint32_t) override { return 0; }
    // Returns the whole document whatever format is asked for.
    std::string GetTextAsString(std::uint32_t) override { return document; }
    int SaveDocument() override;
    void SetReadOnly(bool) override {}
    bool IsReadOnly() override { return false; }
    bool CanUndo() override { return canUndo; }
    // Logs and reports success even when canUndo is false; Redo behaves the same way.
    bool Undo() override {
        calls.push_back("Undo");
        return true;
    }
    int UndoType() override { return undoType; }
    void EmptyUndo() override {}
    int SetUndoLimit(int) override { return 0; }
    bool CanRedo() override { return canRedo; }
    bool Redo() override {
        calls.push_back("Redo");
        return true;
    }
    int RedoType() override { return 0; }
    bool IsModified() override { return modified; }
    // std::to_string promotes the bool, so the log reads "SetModified 0" or "SetModified 1". The
    // sink is notified after the field changes.
    void SetModified(bool f) override {
        modified = f;
        calls.push_back("SetModified " + std::to_string(f));
        NotifySink(NotifyFlag::ModifiedSet);
    }
    void SetSaveFormat(std::uint32_t) override {}
    std::uint32_t GetSaveFormat() override { return 0; }
    bool IsRichText() override { return true; }
    // true selects the default format and false selects the selection format; both are the fake's
    // own members.
    ICharFormat* GetCharFormat(bool isDefault) override {
        return isDefault ? static_cast<ICharFormat*>(&defaultFormat) : &selectionFormat;
    }
    ITabStops* GetTabStops() override { return nullptr; }
    ISelection* GetSelection() override { return this; }
    // Both scroll bars are this object, and its scroll-bar methods below keep no state.
    IScrollBar* GetScrollBar(bool) override { return this; }
    IPageLayout* GetPageLayout() override { return nullptr; }
    // SetAlignment and SetNumbering each store, log and then notify a paragraph-format change.
    void SetAlignment(int a) override {
        alignment = a;
        calls.push_back("SetAlignment " + std::to_string(a));
        NotifySink(NotifyFlag::ParaFormat);
    }
    int GetAlignment() override { return alignment; }
    void SetNumbering(int n) override {
        numbering = n;
        calls.push_back("SetNumbering " + std::to_string(n));
        NotifySink(NotifyFlag::ParaFormat);
    }
    int GetNumbering() override { return numbering; }
    bool Clear() override { return false; }
    // Cut, Copy and Paste log and report success whatever canPaste says; canPaste only answers
    // CanPaste.
    bool Cut() override {
        calls.push_back("Cut");
        return true;
    }
    bool Copy() override {
        calls.push_back("Copy");
        return true;
    }
    bool Paste() override {
        calls.push_back("Paste");
        return true;
    }
    bool CanPaste(std::uint32_t) override { return canPaste; }
    bool PasteSpecial() override { return false; }
    bool InsertObject() override { return false; }
    void SetWrapMode(int mode) override { calls.push_back("SetWrapMode " + std::to_string(mode)); }
    int GetWrapMode() override { return 0; }
    void SetWrapWidth(std::int32_t, int) override {}
    std::int32_t GetWrapWidth(int) override { return 0; }
    void SetTargetKind(int) override {}
    int GetTargetKind() override { return 0; }
    void ReapplyTarget() override {}
    void SetBoxed(bool f) override { calls.push_back("SetBoxed " + std::to_string(f)); }
    bool GetBoxed() override { return false; }
    void SetFlat(bool f) override { calls.push_back("SetFlat " + std::to_string(f)); }
    bool GetFlat() override { return false; }
    void SetTransparent(bool) override {}
    bool GetTransparent() override { return false; }
    void SetAutoUrlDetect(bool) override {}
    bool GetAutoUrlDetect() override { return false; }
    void SetUnit(int) override {}
    // A fixed value that SetUnit does not change.
    int GetUnit() override { return 3; }
    void SetIndents(std::int32_t, std::int32_t, std::int32_t, int) override {}
    std::uint32_t GetIndents(std::int32_t*, std::int32_t*, std::int32_t*, int) override { return 0; }
    bool GetAttribute400() override { return false; }
    bool GetAttribute40() override { return false; }
    // The four-argument overload belongs to the edit interface and logs "SetPosition x,y,w,h",
    // such as "SetPosition 1,2,3,4". The one-argument scroll-bar SetPosition further down is
    // silent.
    void SetPosition(int x, int y, int w, int h) override {
        calls.push_back("SetPosition " + std::to_string(x) + "," + std::to_string(y) + "," +
                        std::to_string(w) + "," + std::to_string(h));
    }
    void GetPosition(int*, int*, int*, int*) override {}
    int LineCount() override { return lineCount; }
    int GetLineText(int, int, char*) override { return 0; }
    std::string GetLineTextAlloc(int) override { return {}; }
    void SetCaretInLine(int, int) override {}
    int CaretColumn() override { return caretColumn; }
    int CaretLine() override { return caretLine; }
    bool IsCaretVisible() override { return true; }
    void ScrollCaret() override {}
    int VisibleLineCount() override { return 0; }
    int FirstVisibleLine() override { return 0; }
    int LastVisibleLine() override { return 0; }

    // ---- ISelection and IScrollBar ----------------------------------------------------------------
    void Remember() override { calls.push_back("Selection.Remember"); }
    // The selection never reports a change.
    bool Changed() override { return false; }
    void Get(std::int32_t*, std::int32_t*) override {}
    void Set(std::int32_t, std::int32_t) override {}
    void SelectAll() override {}
    void SelectNone() override {}
    int Type() override { return selectionType; }
    // Cuts the selected text the same way GetFace cuts the face.
    int GetSelectedText(int size, char* buffer) override {
        std::string cut = selectedText.substr(0, std::size_t(size - 1));
        std::memcpy(buffer, cut.c_str(), cut.size() + 1);
        return int(cut.size());
    }
    void Hide() override {}
    void Show() override {}
    bool IsShown() override { return true; }
    void GetRange(std::int32_t*, std::int32_t*) override {}
    void SetRange(std::int32_t, std::int32_t) override {}
    std::int32_t GetPosition() override { return 0; }
    void SetPosition(std::int32_t) override {}
};

// Rich-text controls of windows opened while this lives are played by `host`.
class FakeRichTextKind {
public:
    explicit FakeRichTextKind(FakeHost& host);

private:
    // Like any ScopedControlKind, the registration lasts only as long as this member, so windows
    // opened after the object is destroyed get the runtime's own kind again.
    platform::ScopedControlKind m_kind;
};

} // namespace editortest
