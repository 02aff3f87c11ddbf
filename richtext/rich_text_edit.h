// The edit object of a rich-text control and its two small companions, the selection and the scroll
// bars. Every editing, formatting, selection and layout request of the editor component goes through
// these; without an engine window each answers neutrally (0, false, -1 for positions, empty text).
#pragma once

#include "richtext/format_interfaces.h"
#include "richtext/host_types.h"
#include "richtext/page_layout.h"

#include <cstdint>
#include <string>

namespace richedit {
class IRichEditEngine;
}

namespace richtext {

class IRichTextControl;

// The engine window as the host's objects hold it: the control's filter in front of the engine.
using EngineHandle = richedit::IRichEditEngine*;

// The selection as the engine has it, plus what it was at the last Remember (for change tracking).
class ISelection {
public:
    virtual void Remember() = 0;
    virtual bool Changed() = 0;
    // Output pointers may be null; without a window the remembered values.
    virtual void Get(std::int32_t* start, std::int32_t* end) = 0;
    virtual void Set(std::int32_t start, std::int32_t end) = 0;
    virtual void SelectAll() = 0;
    virtual void SelectNone() = 0;
    virtual int Type() = 0;
    virtual int GetSelectedText(int size, char* buffer) = 0;

protected:
    virtual ~ISelection() = default;
};

// One scroll bar of the control, with a position in the caller's own range (0 to 255 at start).
class IScrollBar {
public:
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual bool IsShown() = 0;
    virtual void GetRange(std::int32_t* min, std::int32_t* max) = 0;
    virtual void SetRange(std::int32_t min, std::int32_t max) = 0;
    virtual std::int32_t GetPosition() = 0;
    virtual void SetPosition(std::int32_t value) = 0;

protected:
    virtual ~IScrollBar() = default;
};

// The edit object. Lines and columns are 1-based, character positions 0-based; measurements come
// with a unit byte (host_types.h).
class IRichTextEdit {
public:
    // Life: made by the control (or Clone), initialised once its engine window exists.
    virtual void Init(IRichTextControl* control, EngineHandle hwnd, IRichTextEdit* templ) = 0;
    virtual IRichTextEdit* Clone() = 0;
    virtual void Destroy() = 0;
    virtual EngineHandle GetHwnd() = 0;

    // The document's text and file (stream formats: host_types.h).
    virtual int GetFileName(int size, char* buffer) = 0;
    virtual int TextLength() = 0;
    virtual int GetText(int size, char* buffer, std::uint32_t format) = 0;
    virtual int GetTextZ(int size, char* buffer, std::uint32_t format) = 0;
    virtual int GetTextP(int size, char* buffer, std::uint32_t format) = 0;
    virtual std::string GetTextAsString(std::uint32_t format) = 0;
    virtual int SaveDocument() = 0;

    // Editing state: read-only, undo and redo, the modified flag, the save format.
    virtual void SetReadOnly(bool flag) = 0;
    virtual bool IsReadOnly() = 0;
    virtual bool CanUndo() = 0;
    virtual bool Undo() = 0;
    virtual int UndoType() = 0;
    virtual void EmptyUndo() = 0;
    virtual int SetUndoLimit(int limit) = 0;
    virtual bool CanRedo() = 0;
    virtual bool Redo() = 0;
    virtual int RedoType() = 0;
    virtual bool IsModified() = 0;
    virtual void SetModified(bool flag) = 0;
    virtual void SetSaveFormat(std::uint32_t format) = 0;
    virtual std::uint32_t GetSaveFormat() = 0;
    virtual bool IsRichText() = 0;

    // The companion objects.
    virtual ICharFormat* GetCharFormat(bool isDefault) = 0;
    virtual ITabStops* GetTabStops() = 0;
    virtual ISelection* GetSelection() = 0;
    virtual IScrollBar* GetScrollBar(bool vertical) = 0;
    virtual IPageLayout* GetPageLayout() = 0;

    // Paragraphs of the selection.
    virtual void SetAlignment(int alignment) = 0;
    virtual int GetAlignment() = 0;
    virtual void SetNumbering(int numbering) = 0;
    virtual int GetNumbering() = 0;

    // Clipboard and objects.
    virtual bool Clear() = 0;
    virtual bool Cut() = 0;
    virtual bool Copy() = 0;
    virtual bool Paste() = 0;
    virtual bool CanPaste(std::uint32_t format) = 0;
    virtual bool PasteSpecial() = 0;
    virtual bool InsertObject() = 0;

    // Layout: the device the text is laid out for and how it wraps.
    virtual void SetWrapMode(int mode) = 0;
    virtual int GetWrapMode() = 0;
    virtual void SetWrapWidth(std::int32_t value, int unit) = 0;
    virtual std::int32_t GetWrapWidth(int unit) = 0;
    virtual void SetTargetKind(int kind) = 0;
    virtual int GetTargetKind() = 0;
    virtual void ReapplyTarget() = 0;

    // Look of the control and options.
    virtual void SetBoxed(bool flag) = 0;
    virtual bool GetBoxed() = 0;
    virtual void SetFlat(bool flag) = 0;
    virtual bool GetFlat() = 0;
    virtual void SetTransparent(bool flag) = 0;
    virtual bool GetTransparent() = 0;
    virtual void SetAutoUrlDetect(bool flag) = 0;
    virtual bool GetAutoUrlDetect() = 0;
    virtual void SetUnit(int unit) = 0;
    virtual int GetUnit() = 0;

    // Paragraph indents (kNotGiven leaves a value alone); GetIndents returns the mask it filled.
    virtual void SetIndents(std::int32_t offset, std::int32_t right, std::int32_t start, int unit) = 0;
    virtual std::uint32_t GetIndents(std::int32_t* offset, std::int32_t* right, std::int32_t* start,
                                     int unit) = 0;
    virtual bool GetAttribute400() = 0;
    virtual bool GetAttribute40() = 0;

    // Place of the control on its window (the runtime's units).
    virtual void SetPosition(int x, int y, int width, int height) = 0;
    virtual void GetPosition(int* x, int* y, int* width, int* height) = 0;

    // Lines, the caret and what is in view.
    virtual int LineCount() = 0;
    virtual int GetLineText(int line, int size, char* buffer) = 0;
    virtual std::string GetLineTextAlloc(int line) = 0;
    virtual void SetCaretInLine(int line, int column) = 0;
    virtual int CaretColumn() = 0;
    virtual int CaretLine() = 0;
    virtual bool IsCaretVisible() = 0;
    virtual void ScrollCaret() = 0;
    virtual int VisibleLineCount() = 0;
    virtual int FirstVisibleLine() = 0;
    virtual int LastVisibleLine() = 0;

protected:
    virtual ~IRichTextEdit() = default;
};

} // namespace richtext
