// The edit object behind IRichTextEdit, with its embedded selection, scroll bars and page layout.
// The window variant serves controls on windows; the report variant lays lines out as they will
// print and leaves layout to the control. Both talk to the engine through the control's filter, to
// the control through its public interface (given by Init) and through the IEditHost it was made
// with.
#pragma once

#include "richtext/edit_host.h"
#include "richtext/rich_text_control.h"

#include "richedit/rich_edit_engine.h"

#include <cstdint>
#include <memory>

namespace richtext {

class RichTextEdit;

class Selection final : public ISelection {
public:
    explicit Selection(RichTextEdit& edit) : m_edit(edit) {}
    void Remember() override;
    bool Changed() override;
    void Get(std::int32_t* start, std::int32_t* end) override;
    void Set(std::int32_t start, std::int32_t end) override;
    void SelectAll() override;
    void SelectNone() override;
    int Type() override;
    int GetSelectedText(int size, char* buffer) override;

private:
    RichTextEdit& m_edit;
    std::int32_t m_start = 0;
    std::int32_t m_end = 0;
    std::uint16_t m_type = 0;
};

class ScrollBar final : public IScrollBar {
public:
    ScrollBar(RichTextEdit& edit, bool vertical) : m_edit(edit), m_vertical(vertical) {}
    void Hide() override;
    void Show() override;
    bool IsShown() override;
    void GetRange(std::int32_t* min, std::int32_t* max) override;
    void SetRange(std::int32_t min, std::int32_t max) override;
    std::int32_t GetPosition() override;
    void SetPosition(std::int32_t value) override;

    // Clone copies the caller's range.
    void copyRange(const ScrollBar& other) {
        m_min = other.m_min;
        m_max = other.m_max;
    }

private:
    std::uint32_t styleBit() const;
    std::uint32_t optionBit() const;
    int bar() const;

    RichTextEdit& m_edit;
    bool m_vertical;
    std::int32_t m_min = 0;
    std::int32_t m_max = 255;
};

class PageLayout final : public IPageLayout {
public:
    explicit PageLayout(RichTextEdit* edit) : m_edit(edit) {}
    IPageLayout* Clone() override;
    void Destroy() override;
    void SetPageSize(std::int32_t width, std::int32_t height, int unit) override;
    void GetPageSize(std::int32_t* width, std::int32_t* height, int unit) override;
    void SetMargins(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                    int unit) override;
    void GetMargins(std::int32_t* left, std::int32_t* top, std::int32_t* right, std::int32_t* bottom,
                    int unit) override;
    void LoadFromDevice(int kind) override;
    int Source() const override { return m_source; }

    // Twips, or kNotGiven.
    std::int32_t widthTwips() const { return m_width; }
    std::int32_t leftTwips() const { return m_left; }
    std::int32_t rightTwips() const { return m_right; }
    void copyValues(const PageLayout& other);

    ~PageLayout() override = default;

private:
    std::int32_t toTwips(std::int32_t value, int unit) const;
    std::int32_t fromTwips(std::int32_t twips, int unit) const;
    void clear();

    RichTextEdit* m_edit;
    std::int32_t m_width = kNotGiven, m_height = kNotGiven;
    std::int32_t m_left = kNotGiven, m_top = kNotGiven, m_right = kNotGiven, m_bottom = kNotGiven;
    int m_source = PageSource::Unknown;
};

enum class EditVariant { Window, Report };

class RichTextEdit : public IRichTextEdit {
public:
    // The edit object serves the control behind `host` for its whole life (its clones too).
    explicit RichTextEdit(IEditHost& host, EditVariant variant = EditVariant::Window);

    void Init(IRichTextControl* control, EngineHandle hwnd, IRichTextEdit* templ) override;
    IRichTextEdit* Clone() override;
    void Destroy() override;
    EngineHandle GetHwnd() override { return m_hwnd; }

    int GetFileName(int size, char* buffer) override;
    int TextLength() override;
    int GetText(int size, char* buffer, std::uint32_t format) override;
    int GetTextZ(int size, char* buffer, std::uint32_t format) override;
    int GetTextP(int size, char* buffer, std::uint32_t format) override;
    std::string GetTextAsString(std::uint32_t format) override;
    int SaveDocument() override;

    void SetReadOnly(bool flag) override;
    bool IsReadOnly() override;
    bool CanUndo() override;
    bool Undo() override;
    int UndoType() override;
    void EmptyUndo() override;
    int SetUndoLimit(int limit) override;
    bool CanRedo() override;
    bool Redo() override;
    int RedoType() override;
    bool IsModified() override;
    void SetModified(bool flag) override;
    void SetSaveFormat(std::uint32_t format) override;
    std::uint32_t GetSaveFormat() override;
    bool IsRichText() override;

    ICharFormat* GetCharFormat(bool isDefault) override;
    ITabStops* GetTabStops() override { return m_tabStops.get(); }
    ISelection* GetSelection() override { return &m_selection; }
    IScrollBar* GetScrollBar(bool vertical) override;
    IPageLayout* GetPageLayout() override { return &m_pageLayout; }

    void SetAlignment(int alignment) override;
    int GetAlignment() override;
    void SetNumbering(int numbering) override;
    int GetNumbering() override;

    bool Clear() override;
    bool Cut() override;
    bool Copy() override;
    bool Paste() override;
    bool CanPaste(std::uint32_t format) override;
    bool PasteSpecial() override;
    bool InsertObject() override;

    void SetWrapMode(int mode) override;
    int GetWrapMode() override { return m_wrapMode; }
    void SetWrapWidth(std::int32_t value, int unit) override;
    std::int32_t GetWrapWidth(int unit) override;
    void SetTargetKind(int kind) override;
    int GetTargetKind() override { return m_targetKind; }
    void ReapplyTarget() override;

    void SetBoxed(bool flag) override;
    bool GetBoxed() override;
    void SetFlat(bool flag) override;
    bool GetFlat() override;
    void SetTransparent(bool flag) override;
    bool GetTransparent() override;
    void SetAutoUrlDetect(bool flag) override;
    bool GetAutoUrlDetect() override;
    void SetUnit(int unit) override;
    int GetUnit() override { return m_unit; }

    void SetIndents(std::int32_t offset, std::int32_t right, std::int32_t start, int unit) override;
    std::uint32_t GetIndents(std::int32_t* offset, std::int32_t* right, std::int32_t* start,
                             int unit) override;
    bool GetAttribute400() override;
    bool GetAttribute40() override;

    void SetPosition(int x, int y, int width, int height) override;
    void GetPosition(int* x, int* y, int* width, int* height) override;

    int LineCount() override;
    int GetLineText(int line, int size, char* buffer) override;
    std::string GetLineTextAlloc(int line) override;
    void SetCaretInLine(int line, int column) override;
    int CaretColumn() override;
    int CaretLine() override;
    bool IsCaretVisible() override;
    void ScrollCaret() override;
    int VisibleLineCount() override;
    int FirstVisibleLine() override;
    int LastVisibleLine() override;

    // For the companions and the control.
    bool hasWindow();
    bool writable() { return hasWindow() && !IsReadOnly(); }
    // Init has given the control: until then every request answers neutrally.
    bool initialised() const { return m_control != nullptr; }
    IRichTextControl* control() const { return m_control; }
    IEditHost& host() const { return m_host; }
    richedit::IRichEditEngine& engine() { return *m_hwnd; }
    // The unit a measurement argument means (kDefaultUnit: the edit object's own).
    int resolveUnit(int unit) const { return unit == kDefaultUnit ? m_unit : unit; }
    EditVariant variant() const { return m_variant; }
    // The report variant's line queries and widths ask the control to lay out for the printer.
    void layOutAsPrinted();

    ~RichTextEdit() override;

protected:
    // Lays the text out for `device` (null: as the wrap width says) with a line width in twips.
    void applyTarget(QPaintDevice* device, std::int32_t width);
    void notify(std::uint32_t flags);
    std::string lineText(int line);

    IEditHost& m_host;
    EditVariant m_variant;
    IRichTextControl* m_control = nullptr;
    EngineHandle m_hwnd = nullptr;
    std::unique_ptr<ICharFormat> m_defaultFormat;
    std::unique_ptr<ICharFormat> m_selectionFormat;
    std::unique_ptr<ITabStops> m_tabStops;
    Selection m_selection{*this};
    ScrollBar m_verticalBar{*this, true};
    ScrollBar m_horizontalBar{*this, false};
    PageLayout m_pageLayout{this};
    std::int32_t m_wrapWidth = 0;
    int m_targetKind = kNoDevice;
    int m_wrapMode = kWrapToWindow;
    int m_unit = kHundredthsMm;
    int m_numbering = 0;
    bool m_flag4000 = false;
    bool m_layingOut = false; // the report variant's guard against laying out from inside a layout
};

// Lines are counted as they will print, and the layout follows the control, not the caller.
class ReportRichTextEdit final : public RichTextEdit {
public:
    explicit ReportRichTextEdit(IEditHost& host) : RichTextEdit(host, EditVariant::Report) {}
    IRichTextEdit* Clone() override;
    int LineCount() override;
    int GetLineText(int line, int size, char* buffer) override;
    std::string GetLineTextAlloc(int line) override;
    std::int32_t GetWrapWidth(int unit) override;
    void ReapplyTarget() override;
    void SetWrapWidth(std::int32_t value, int unit) override;
    void SetWrapMode(int) override {}
    void SetTargetKind(int) override {}
};

// The edit object a control is made with; the report variant for controls on reports.
IRichTextEdit* makeRichTextEdit(IEditHost& host, EditVariant variant);

} // namespace richtext
