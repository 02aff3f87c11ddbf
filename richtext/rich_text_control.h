// The rich-text control host: the public face of every rich-text control (IRichTextControl, reached
// through the control's `Interface` property) and the sink through which it reports to whoever edits
// it (IRichTextSink). The edit object, formats, page layout and documents are in the neighbouring
// headers included here, so that callers include this one header.
#pragma once

#include "richtext/control_kind.h"
#include "richtext/document_kinds.h"
#include "richtext/format_interfaces.h"
#include "richtext/host_types.h"
#include "richtext/page_layout.h"
#include "richtext/rich_text_edit.h"

#include <cstdint>
#include <string>

class QPaintDevice;

namespace platform {
class Window;
}

namespace richtext {

class RichTextControl;

// What the control reports to its editor, and asks of it. Not owned by the control.
class IRichTextSink {
public:
    // After any change (NotifyFlag bits).
    virtual void Notify(std::uint32_t flags) = 0;
    // A decision only the editor can make (QueryCode); without a sink the answer is 1.
    virtual int Query(int code) = 0;
    // Context-menu hooks: leading menu items, commands the host does not handle, item texts.
    virtual std::string GetText() = 0;
    virtual void Command(int index) = 0;
    virtual std::string MapText(const std::string& text) = 0;

protected:
    virtual ~IRichTextSink() = default;
};

// One rich-text control. Operations needing the engine window check HasWindow first and otherwise
// return neutrally (0, -1 for positions, an empty text). Positions are 0-based engine positions.
class IRichTextControl {
public:
    // Documents: new, load, save, and whether the text lives in a file or the bound variable.
    virtual void NewDocument() = 0;
    virtual int LoadFile(const char* name) = 0;
    // The file dropped to be opened while the owner is asked (sink query OpenDropped), else "".
    virtual std::string DroppedFileName() const { return {}; }
    virtual int SaveFile(const char* name, std::uint32_t format) = 0;
    virtual platform::Window* GetOwner() = 0;
    virtual void SetFileMode(bool fileMode) = 0;
    virtual bool GetFileMode() = 0;

    // Binding a text variable of the program (padded, zero-terminated, length-prefixed).
    virtual void BindString(int size, char* address) = 0;
    virtual void BindCString(int size, char* address) = 0;
    virtual void BindPString(int size, char* address) = 0;

    // The window: focus, repaint, print.
    virtual void Activate() = 0;
    virtual void Redraw() = 0;
    virtual int Print(const std::string& jobName, bool useDefaultName, int kind) = 0;

    // Find and replace (SearchFlag bits) and the texts they remember.
    virtual int Find(const char* text, int flags, std::int32_t start) = 0;
    virtual int Replace(const char* findText, const char* replaceText, int flags, std::int32_t start) = 0;
    virtual int GetFindText(int size, char* buffer) = 0;
    virtual int GetReplaceText(int size, char* buffer) = 0;

    // Text and selection.
    virtual int GetTextRange(int size, char* buffer, std::int32_t start, std::int32_t end) = 0;
    virtual int GetTextRangeZ(int size, char* buffer, std::int32_t start, std::int32_t end) = 0;
    virtual void ReplaceSelection(const std::string& text) = 0;
    virtual void ReplaceSelectionZ(const char* text) = 0;
    virtual void Select(std::int32_t start, std::int32_t end) = 0;
    virtual void SetCaret(std::int32_t position) = 0;

    // The engine and the edit object in use (SetEdit(nullptr) restores the control's own).
    virtual int EngineVersion() = 0;
    virtual IRichTextEdit* GetEdit() = 0;
    virtual void SetEdit(IRichTextEdit* edit) = 0;

    // The sink.
    virtual void SetSink(IRichTextSink* sink) = 0;
    virtual IRichTextSink* GetSink() = 0;

    // Fonts available, the control itself, and its runtime font.
    virtual void EnumFonts(FontFamilyQueue* queue) = 0;
    virtual void EnumFontScripts(FontScriptQueue* queue, const char* faceName) = 0;
    virtual RichTextControl* GetControl() = 0;
    virtual bool HasWindow() = 0;
    virtual bool GetFont(LogFont* font) = 0;
    virtual void ResetFormatsToFont() = 0;
    virtual void Refresh() = 0;

    // The sink, called on behalf of the control's objects with the control's window as current.
    virtual void NotifySink(std::uint32_t flags) = 0;
    virtual int QuerySink(int code) = 0;
    virtual void SinkGetText(std::string& result) = 0;
    virtual void SinkCommand(int index) = 0;
    virtual void SinkMapText(const std::string& text, std::string& result) = 0;

    // Devices the text is laid out for, and the best format to paste.
    virtual QPaintDevice* GetDeviceDC(int kind) = 0;
    virtual void SetTargetDevice(bool force, QPaintDevice* dc) = 0;
    virtual std::uint32_t BestPasteFormat() = 0;

protected:
    virtual ~IRichTextControl() = default;
};

} // namespace richtext
