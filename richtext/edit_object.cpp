// The edit object: set-up, text and document access, editing state, clipboard, paragraphs and the
// control's look. Lines are in edit_lines.cpp, layout in edit_layout.cpp, the companions in
// edit_companions.cpp.
#include "richtext/edit_object.h"

#include "richtext/host_control.h"
#include "richtext/process_state.h"
#include "richtext/text_buffers.h"

#include <algorithm>
#include <cstring>

namespace richtext {

using namespace richedit;

RichTextEdit::RichTextEdit(EditVariant variant) : m_variant(variant) {
    if (variant == EditVariant::Report) {
        m_targetKind = kPrinterDevice;
        m_wrapMode = kWrapToWidth;
        m_unit = kThousandthsInch;
    }
}

RichTextEdit::~RichTextEdit() = default;

IRichTextEdit* makeRichTextEdit(EditVariant variant) {
    if (variant == EditVariant::Report) return new ReportRichTextEdit();
    return new RichTextEdit(EditVariant::Window);
}

bool RichTextEdit::hasWindow() {
    return m_control && m_hwnd && m_control->HasWindow();
}

RichTextControl* RichTextEdit::host() const {
    return m_control ? m_control->GetControl() : nullptr;
}

void RichTextEdit::notify(std::uint32_t flags) {
    if (m_control) m_control->NotifySink(flags);
}

void RichTextEdit::Init(IRichTextControl* control, EngineHandle hwnd, IRichTextEdit* templ) {
    m_control = control;
    m_hwnd = hwnd;
    if (!m_control || !m_hwnd) return;
    if (templ) {
        SetAlignment(templ->GetAlignment());
        SetAutoUrlDetect(templ->GetAutoUrlDetect());
        m_tabStops = makeTabStops(*m_control, *this, templ->GetTabStops());
        // A copy of a control starts from the template's default format; its default-format
        // object keeps addressing the default format, as the control's own does.
        m_defaultFormat = makeCharFormat(*m_control, *this, FormatScope::Default, templ->GetCharFormat(true));
    } else {
        SetAlignment(PFA_LEFT);
        SetAutoUrlDetect(true);
        m_tabStops = makeTabStops(*m_control, *this, nullptr);
        m_defaultFormat = makeCharFormat(*m_control, *this, FormatScope::Default, nullptr);
        SetFlat(m_flag4000);
    }
    m_selectionFormat = makeCharFormat(*m_control, *this, FormatScope::Selection, m_defaultFormat.get());
    m_hwnd->setTargetDevice(nullptr, 0);
}

IRichTextEdit* RichTextEdit::Clone() {
    auto* copy = new RichTextEdit(EditVariant::Window);
    copy->m_verticalBar.copyRange(m_verticalBar);
    copy->m_horizontalBar.copyRange(m_horizontalBar);
    copy->m_pageLayout.copyValues(m_pageLayout);
    copy->m_wrapWidth = m_wrapWidth;
    copy->m_wrapMode = m_wrapMode;
    copy->m_unit = m_unit;
    copy->m_numbering = m_numbering;
    copy->m_flag4000 = m_flag4000;
    copy->m_targetKind = kNoDevice;
    return copy;
}

void RichTextEdit::Destroy() {
    delete this;
}

// ---- text and document ---------------------------------------------------------------------------

int RichTextEdit::GetFileName(int size, char* buffer) {
    RichTextControl* h = host();
    return copyTerminated(buffer, size, h ? h->document().FileName() : "");
}

int RichTextEdit::TextLength() {
    if (!hasWindow()) return 0;
    const int length = m_hwnd->getTextLengthEx(GTL_PRECISE | GTL_NUMCHARS, 0);
    return length == E_INVALIDARG || length < 0 ? 0 : length;
}

int RichTextEdit::GetText(int size, char* buffer, std::uint32_t format) {
    RichTextControl* h = host();
    if (!h || !buffer || size <= 0) return 0;
    const int n = std::clamp(h->document().SaveToBuffer(size, buffer, format), 0, size);
    std::memset(buffer + n, ' ', std::size_t(size - n));
    return n;
}

int RichTextEdit::GetTextZ(int size, char* buffer, std::uint32_t format) {
    RichTextControl* h = host();
    if (!buffer || size <= 0) return 0;
    int n = 0;
    if (h && size > 1) n = std::clamp(h->document().SaveToBuffer(size - 1, buffer, format), 0, size - 1);
    buffer[n] = '\0';
    return n;
}

int RichTextEdit::GetTextP(int size, char* buffer, std::uint32_t format) {
    RichTextControl* h = host();
    if (!buffer || size <= 0) return 0;
    const int room = std::min(size - 1, 255);
    int n = 0;
    if (h && room > 0) n = std::clamp(h->document().SaveToBuffer(room, buffer + 1, format), 0, room);
    buffer[0] = char(std::uint8_t(n));
    return n;
}

std::string RichTextEdit::GetTextAsString(std::uint32_t format) {
    RichTextControl* h = host();
    std::string text;
    if (!h || h->document().SaveToString(format, text) == 0) return std::string();
    return text;
}

int RichTextEdit::SaveDocument() {
    RichTextControl* h = host();
    return h ? h->document().Save() : 0;
}

// ---- editing state -------------------------------------------------------------------------------

void RichTextEdit::SetReadOnly(bool flag) {
    if (hasWindow()) m_hwnd->setReadOnly(flag);
}

bool RichTextEdit::IsReadOnly() {
    return !hasWindow() || m_hwnd->isReadOnly();
}

bool RichTextEdit::CanUndo() {
    return writable() && m_hwnd->canUndo();
}

bool RichTextEdit::Undo() {
    if (!writable()) return false;
    const bool undone = m_hwnd->undo();
    notify(NotifyFlag::Everything);
    return undone;
}

int RichTextEdit::UndoType() {
    return CanUndo() ? (m_hwnd->getUndoName() & 0xFF) : 0;
}

void RichTextEdit::EmptyUndo() {
    if (hasWindow()) m_hwnd->emptyUndoBuffer();
}

int RichTextEdit::SetUndoLimit(int limit) {
    return hasWindow() ? m_hwnd->setUndoLimit(limit) : 0;
}

bool RichTextEdit::CanRedo() {
    return writable() && m_hwnd->canRedo();
}

bool RichTextEdit::Redo() {
    if (!writable()) return false;
    const bool redone = m_hwnd->redo();
    notify(NotifyFlag::Everything);
    return redone;
}

int RichTextEdit::RedoType() {
    return CanRedo() ? (m_hwnd->getRedoName() & 0xFF) : 0;
}

bool RichTextEdit::IsModified() {
    RichTextControl* h = host();
    return h && h->changeCount() != 0;
}

void RichTextEdit::SetModified(bool flag) {
    if (!hasWindow()) return;
    m_hwnd->setModify(flag);
    notify(NotifyFlag::ModifiedSet);
}

void RichTextEdit::SetSaveFormat(std::uint32_t format) {
    if (RichTextControl* h = host()) h->document().SetSaveFormat(format);
}

std::uint32_t RichTextEdit::GetSaveFormat() {
    RichTextControl* h = host();
    return h ? h->document().GetSaveFormat() : 0;
}

bool RichTextEdit::IsRichText() {
    return hasWindow() && (m_hwnd->getTextMode() & TM_RICHTEXT);
}

ICharFormat* RichTextEdit::GetCharFormat(bool isDefault) {
    return isDefault ? m_defaultFormat.get() : m_selectionFormat.get();
}

IScrollBar* RichTextEdit::GetScrollBar(bool vertical) {
    if (vertical) return &m_verticalBar;
    return &m_horizontalBar;
}

// ---- paragraphs ----------------------------------------------------------------------------------

namespace {

// Alignment needs the engine's advanced typography (justified text in particular).
void ensureAdvancedTypography(IRichEditEngine& engine) {
    if (engine.getTypographyOptions() != TO_ADVANCEDTYPOGRAPHY)
        engine.setTypographyOptions(TO_ADVANCEDTYPOGRAPHY, TO_ADVANCEDTYPOGRAPHY);
}

} // namespace

void RichTextEdit::SetAlignment(int alignment) {
    if (!hasWindow()) return;
    ensureAdvancedTypography(*m_hwnd);
    ParaFormat2 pf;
    pf.dwMask = PFM_ALIGNMENT;
    pf.wAlignment = std::uint16_t(alignment >= 0 && alignment < 5 ? alignment : PFA_LEFT);
    if (m_hwnd->setParaFormat(pf)) notify(NotifyFlag::ParaFormat);
}

int RichTextEdit::GetAlignment() {
    if (!hasWindow()) return PFA_LEFT;
    ensureAdvancedTypography(*m_hwnd);
    ParaFormat2 pf;
    pf.dwMask = PFM_ALIGNMENT;
    m_hwnd->getParaFormat(pf);
    return pf.wAlignment;
}

void RichTextEdit::SetNumbering(int numbering) {
    if (!hasWindow()) return;
    ParaFormat2 pf;
    pf.dwMask = PFM_NUMBERING;
    // Engine 2.0 knows bullets only.
    const int value =
        m_control->EngineVersion() == kEngineVersion30 ? numbering : (numbering ? PFN_BULLET : 0);
    pf.wNumbering = std::uint16_t(value);
    m_numbering = value;
    if (value == PFN_ARABIC) {
        pf.dwMask |= PFM_NUMBERINGSTART;
        pf.wNumberingStart = 1;
    }
    m_hwnd->setParaFormat(pf);
    notify(NotifyFlag::ParaFormat);
}

int RichTextEdit::GetNumbering() {
    if (!hasWindow()) return 0;
    ParaFormat2 pf;
    pf.dwMask = PFM_NUMBERING;
    m_hwnd->getParaFormat(pf);
    m_numbering = pf.wNumbering;
    return m_numbering;
}

void RichTextEdit::SetIndents(std::int32_t offset, std::int32_t right, std::int32_t start, int unit) {
    if (!hasWindow()) return;
    const int u = resolveUnit(unit);
    ParaFormat2 pf;
    if (offset != kNotGiven) {
        pf.dwMask |= PFM_OFFSET;
        pf.dxOffset = unitToTwips(offset, u);
    }
    if (right != kNotGiven) {
        pf.dwMask |= PFM_RIGHTINDENT;
        pf.dxRightIndent = unitToTwips(right, u);
    }
    if (start != kNotGiven) {
        pf.dwMask |= PFM_STARTINDENT;
        pf.dxStartIndent = unitToTwips(start, u);
    }
    if (!pf.dwMask) return;
    if (m_hwnd->setParaFormat(pf)) notify(NotifyFlag::ParaFormat);
}

std::uint32_t RichTextEdit::GetIndents(std::int32_t* offset, std::int32_t* right, std::int32_t* start,
                                       int unit) {
    std::uint32_t mask = 0;
    if (offset) mask |= PFM_OFFSET;
    if (right) mask |= PFM_RIGHTINDENT;
    if (start) mask |= PFM_STARTINDENT;
    if (!hasWindow() || !mask) return mask;
    ParaFormat2 pf;
    pf.dwMask = mask;
    if (m_hwnd->getParaFormat(pf) == 0) return mask;
    const int u = resolveUnit(unit);
    if (offset) *offset = twipsToUnit(pf.dxOffset, u);
    if (right) *right = twipsToUnit(pf.dxRightIndent, u);
    if (start) *start = twipsToUnit(pf.dxStartIndent, u);
    return mask;
}

// ---- clipboard and objects -----------------------------------------------------------------------

bool RichTextEdit::Clear() {
    if (!writable()) return false;
    m_hwnd->clear();
    notify(NotifyFlag::Selection);
    return true;
}

bool RichTextEdit::Cut() {
    if (!writable()) return false;
    ensureClipboardFormats();
    m_hwnd->cut();
    notify(NotifyFlag::Everything);
    return true;
}

bool RichTextEdit::Copy() {
    if (!hasWindow()) return false;
    ensureClipboardFormats();
    m_hwnd->copy();
    notify(NotifyFlag::Selection);
    return true;
}

bool RichTextEdit::Paste() {
    if (!writable()) return false;
    ensureClipboardFormats();
    const std::uint32_t format = m_control->BestPasteFormat();
    if (!format) return false;
    const bool pasted = m_hwnd->pasteSpecial(format, DVASPECT_CONTENT);
    notify(NotifyFlag::Everything);
    return pasted;
}

bool RichTextEdit::CanPaste(std::uint32_t format) {
    if (!writable()) return false;
    ensureClipboardFormats();
    return m_hwnd->canPaste(format);
}

bool RichTextEdit::PasteSpecial() {
    // The paste-special dialog comes with the embedded-object callback; until then the best format
    // is pasted, as when the dialog does not run.
    if (!writable()) return false;
    return Paste();
}

bool RichTextEdit::InsertObject() {
    // Needs the embedded-object callback, which the control does not have yet.
    return false;
}

// ---- look and options ----------------------------------------------------------------------------

void RichTextEdit::SetBoxed(bool flag) {
    RichTextControl* h = host();
    if (!h) return;
    h->setAttribute(Attribute::Boxed, flag);
    h->Refresh();
}

bool RichTextEdit::GetBoxed() {
    RichTextControl* h = host();
    return h && (h->attributes() & Attribute::Boxed);
}

void RichTextEdit::SetFlat(bool flag) {
    RichTextControl* h = host();
    m_flag4000 = flag;
    if (!h) return;
    h->setAttribute(Attribute::Flat, flag);
    h->Refresh();
}

bool RichTextEdit::GetFlat() {
    return m_flag4000;
}

void RichTextEdit::SetTransparent(bool flag) {
    RichTextControl* h = host();
    if (!h) return;
    h->setAttribute(Attribute::Transparent, flag);
    h->applyTransparency();
    h->Refresh();
}

bool RichTextEdit::GetTransparent() {
    RichTextControl* h = host();
    return h && (h->attributes() & Attribute::Transparent);
}

void RichTextEdit::SetAutoUrlDetect(bool flag) {
    if (hasWindow()) m_hwnd->autoUrlDetect(flag);
}

bool RichTextEdit::GetAutoUrlDetect() {
    return hasWindow() && m_hwnd->getAutoUrlDetect();
}

void RichTextEdit::SetUnit(int unit) {
    if (unit != kDefaultUnit) m_unit = unit;
}

bool RichTextEdit::GetAttribute400() {
    RichTextControl* h = host();
    return h && (h->attributes() & Attribute::Bit400);
}

bool RichTextEdit::GetAttribute40() {
    RichTextControl* h = host();
    return h && (h->attributes() & Attribute::Bit40);
}

void RichTextEdit::SetPosition(int x, int y, int width, int height) {
    RichTextControl* h = host();
    if (!h) return;
    h->setProperty(platform::PropId::XPos, x);
    h->setProperty(platform::PropId::YPos, y);
    h->setProperty(platform::PropId::Width, width);
    h->setProperty(platform::PropId::Height, height);
}

void RichTextEdit::GetPosition(int* x, int* y, int* width, int* height) {
    RichTextControl* h = hasWindow() ? host() : nullptr;
    auto read = [h](platform::PropId id) { return h ? h->getProperty(id).toInt32() : 0; };
    if (x) *x = read(platform::PropId::XPos);
    if (y) *y = read(platform::PropId::YPos);
    if (width) *width = read(platform::PropId::Width);
    if (height) *height = read(platform::PropId::Height);
}

} // namespace richtext
