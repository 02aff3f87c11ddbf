// The edit object: set-up, text and document access, editing state, clipboard, paragraphs and the
// control's look. Lines are in edit_lines.cpp, layout in edit_layout.cpp, the companions in
// edit_companions.cpp.
#include "richtext/edit_object.h"

#include "richtext/document_kinds.h"
#include "richtext/object_commands.h"
#include "richtext/paragraph_format.h"
#include "richtext/process_state.h"
#include "richtext/text_buffers.h"

#include <algorithm>
#include <cstring>

namespace richtext {

using namespace richedit;

// The report variant starts aimed at the printer, wrapping to a width and measuring in thousandths
// of an inch. The window variant keeps the member defaults: no device, wrap to window, hundredths
// of a millimetre.
RichTextEdit::RichTextEdit(IEditHost& host, EditVariant variant) : m_host(host), m_variant(variant) {
    if (variant == EditVariant::Report) {
        m_targetKind = kPrinterDevice;
        m_wrapMode = kWrapToWidth;
        m_unit = kThousandthsInch;
    }
}

RichTextEdit::~RichTextEdit() = default;

IRichTextEdit* makeRichTextEdit(IEditHost& host, EditVariant variant) {
    // Any variant other than Report yields a window edit object. Either kind is freed by its own
    // Destroy, which deletes it.
    if (variant == EditVariant::Report) return new ReportRichTextEdit(host);
    return new RichTextEdit(host, EditVariant::Window);
}

bool RichTextEdit::hasWindow() {
    // All three must hold: Init gave a control and an engine handle, and the control reports a
    // live window. Most calls below check this first and answer neutrally (0, false or empty) when
    // it fails.
    return m_control && m_hwnd && m_control->HasWindow();
}

void RichTextEdit::notify(std::uint32_t flags) {
    if (m_control) m_control->NotifySink(flags);
}

void RichTextEdit::Init(IRichTextControl* control, EngineHandle hwnd, IRichTextEdit* templ) {
    // Both are stored even when one is null. In that case no formats or tab stops are made, and
    // GetCharFormat returns null, but initialised() still follows the control alone.
    m_control = control;
    m_hwnd = hwnd;
    if (!m_control || !m_hwnd) return;
    // With a template, alignment, URL detection, tab stops and the default format come from it.
    // Without one, the defaults are left alignment, URL detection on, and the flat attribute taken
    // from m_flag4000.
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
        // This reapplies the remembered flat flag to the host's attributes now that a control
        // exists. Clone copies that flag, so it survives into the copy.
        SetFlat(m_flag4000);
    }
    // This must follow the default format, because the selection format starts from
    // m_defaultFormat.
    m_selectionFormat = makeCharFormat(*m_control, *this, FormatScope::Selection, m_defaultFormat.get());
    // It starts laid out as SetWrapMode lays out kWrapToWindow (no device, width 0), whatever
    // m_wrapMode holds. The stored mode is not applied here.
    m_hwnd->setTargetDevice(nullptr, 0);
}

IRichTextEdit* RichTextEdit::Clone() {
    // The copy has no control or engine until its own Init. Formats and tab stops are not copied
    // here; Init's template supplies them. The target kind is reset to no device.
    auto* copy = new RichTextEdit(m_host, EditVariant::Window);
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
    // Before Init, the empty string is copied.
    return copyTerminated(buffer, size, initialised() ? m_host.document().FileName() : "");
}

int RichTextEdit::TextLength() {
    if (!hasWindow()) return 0;
    const int length = m_hwnd->getTextLengthEx(GTL_PRECISE | GTL_NUMCHARS, 0);
    // E_INVALIDARG or any negative count reads as 0.
    return length == E_INVALIDARG || length < 0 ? 0 : length;
}

int RichTextEdit::GetText(int size, char* buffer, std::uint32_t format) {
    if (!initialised() || !buffer || size <= 0) return 0;
    // This fills the whole buffer with no terminator: the saved text clamped to 0..size, then
    // spaces. For example, size 10 with 4 characters saved returns 4, and bytes 4 to 9 become
    // spaces.
    const int n = std::clamp(m_host.document().SaveToBuffer(size, buffer, format), 0, size);
    std::memset(buffer + n, ' ', std::size_t(size - n));
    return n;
}

int RichTextEdit::GetTextZ(int size, char* buffer, std::uint32_t format) {
    if (!buffer || size <= 0) return 0;
    int n = 0;
    // One byte is kept for the terminator, so size 1 writes only "\0" and returns 0.
    if (initialised() && size > 1)
        n = std::clamp(m_host.document().SaveToBuffer(size - 1, buffer, format), 0, size - 1);
    buffer[n] = '\0';
    return n;
}

int RichTextEdit::GetTextP(int size, char* buffer, std::uint32_t format) {
    if (!buffer || size <= 0) return 0;
    // The text is length-prefixed: byte 0 holds the count, so at most 255 characters fit. Size
    // 1000 gives room 255; size 10 gives room 9.
    const int room = std::min(size - 1, 255);
    int n = 0;
    if (initialised() && room > 0)
        n = std::clamp(m_host.document().SaveToBuffer(room, buffer + 1, format), 0, room);
    buffer[0] = char(std::uint8_t(n));
    return n;
}

std::string RichTextEdit::GetTextAsString(std::uint32_t format) {
    std::string text;
    // A zero result from SaveToString counts as failure and yields an empty string, whatever was
    // put into text.
    if (!initialised() || m_host.document().SaveToString(format, text) == 0) return std::string();
    return text;
}

int RichTextEdit::SaveDocument() {
    return initialised() ? m_host.document().Save() : 0;
}

// ---- editing state -------------------------------------------------------------------------------

void RichTextEdit::SetReadOnly(bool flag) {
    if (hasWindow()) m_hwnd->setReadOnly(flag);
}

bool RichTextEdit::IsReadOnly() {
    // Without a window the control reads as read-only, so writable() is false and every editing
    // call refuses.
    return !hasWindow() || m_hwnd->isReadOnly();
}

bool RichTextEdit::CanUndo() {
    return writable() && m_hwnd->canUndo();
}

bool RichTextEdit::Undo() {
    if (!writable()) return false;
    const bool undone = m_hwnd->undo();
    // Everything is notified whether or not the undo took place.
    notify(NotifyFlag::Everything);
    return undone;
}

int RichTextEdit::UndoType() {
    // Only the low byte of the engine's undo name is returned, and 0 when nothing can be undone.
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
    // This reads the host's change count, while SetModified writes the engine's modify flag
    // through the handle.
    return initialised() && m_host.changeCount() != 0;
}

void RichTextEdit::SetModified(bool flag) {
    if (!hasWindow()) return;
    m_hwnd->setModify(flag);
    notify(NotifyFlag::ModifiedSet);
}

void RichTextEdit::SetSaveFormat(std::uint32_t format) {
    if (initialised()) m_host.document().SetSaveFormat(format);
}

std::uint32_t RichTextEdit::GetSaveFormat() {
    return initialised() ? m_host.document().GetSaveFormat() : 0;
}

bool RichTextEdit::IsRichText() {
    return hasWindow() && (m_hwnd->getTextMode() & TM_RICHTEXT);
}

ICharFormat* RichTextEdit::GetCharFormat(bool isDefault) {
    // Both are null until Init has made them.
    return isDefault ? m_defaultFormat.get() : m_selectionFormat.get();
}

IScrollBar* RichTextEdit::GetScrollBar(bool vertical) {
    if (vertical) return &m_verticalBar;
    return &m_horizontalBar;
}

// ---- paragraphs ----------------------------------------------------------------------------------

// Without the control the edit object was initialised with there is no window to format.
void RichTextEdit::SetAlignment(int alignment) {
    if (m_control) setParagraphAlignment(*m_control, *this, alignment);
}

int RichTextEdit::GetAlignment() {
    return m_control ? paragraphAlignment(*m_control, *this) : PFA_LEFT;
}

void RichTextEdit::SetNumbering(int numbering) {
    if (!m_control) return;
    const int sent = setParagraphNumbering(*m_control, *this, numbering);
    // A negative result leaves the cached value. GetNumbering refreshes the cache from the
    // paragraph whenever a window exists.
    if (sent >= 0) m_numbering = sent;
}

int RichTextEdit::GetNumbering() {
    if (!m_control || !hasWindow()) return 0;
    m_numbering = paragraphNumbering(*m_control, *this);
    return m_numbering;
}

void RichTextEdit::SetIndents(std::int32_t offset, std::int32_t right, std::int32_t start, int unit) {
    if (m_control) setParagraphIndents(*m_control, *this, offset, right, start, unit);
}

std::uint32_t RichTextEdit::GetIndents(std::int32_t* offset, std::int32_t* right, std::int32_t* start,
                                       int unit) {
    return m_control ? paragraphIndents(*m_control, *this, offset, right, start, unit) : 0;
}

// ---- clipboard and objects -----------------------------------------------------------------------

bool RichTextEdit::Clear() {
    if (!writable()) return false;
    m_hwnd->clear();
    // Clear notifies only the selection, where Cut, Paste, Undo and Redo notify everything.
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
    // A format of 0 means nothing on the clipboard can be pasted, and nothing is notified.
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
    // Read-only, or a dialog that could not be shown (no clipboard), leaves it to the ordinary
    // paste, which does nothing on a read-only control.
    if (writable() && m_hwnd->getOleInterface()) {
        ensureClipboardFormats();
        // Only a dialog that reports success notifies; otherwise control falls through to the
        // ordinary paste.
        if (pasteSpecialWithDialog(*m_control)) {
            notify(NotifyFlag::Everything);
            return true;
        }
    }
    return Paste();
}

bool RichTextEdit::InsertObject() {
    if (!writable() || !m_hwnd->getOleInterface()) return false;
    const bool inserted = insertObjectWithDialog(*m_control);
    // Unlike Undo and Paste, this notifies only when an object was inserted.
    if (inserted) notify(NotifyFlag::Everything);
    return inserted;
}

// ---- look and options ----------------------------------------------------------------------------

void RichTextEdit::SetBoxed(bool flag) {
    if (!initialised()) return;
    m_host.setAttribute(Attribute::Boxed, flag);
    m_control->Refresh();
}

bool RichTextEdit::GetBoxed() {
    return initialised() && (m_host.attributes() & Attribute::Boxed);
}

void RichTextEdit::SetFlat(bool flag) {
    // The flag is stored even before Init, so Init and Clone can carry it. GetFlat reads this
    // field, not the host's attributes.
    m_flag4000 = flag;
    if (!initialised()) return;
    m_host.setAttribute(Attribute::Flat, flag);
    m_control->Refresh();
}

bool RichTextEdit::GetFlat() {
    return m_flag4000;
}

void RichTextEdit::SetTransparent(bool flag) {
    if (!initialised()) return;
    m_host.setAttribute(Attribute::Transparent, flag);
    // Transparency also needs the host to apply it before the refresh, which the boxed and flat
    // setters skip.
    m_host.applyTransparency();
    m_control->Refresh();
}

bool RichTextEdit::GetTransparent() {
    return initialised() && (m_host.attributes() & Attribute::Transparent);
}

void RichTextEdit::SetAutoUrlDetect(bool flag) {
    if (hasWindow()) m_hwnd->autoUrlDetect(flag);
}

bool RichTextEdit::GetAutoUrlDetect() {
    return hasWindow() && m_hwnd->getAutoUrlDetect();
}

void RichTextEdit::SetUnit(int unit) {
    // kDefaultUnit is ignored because resolveUnit maps it to m_unit; storing it would leave
    // default-unit arguments resolving to themselves.
    if (unit != kDefaultUnit) m_unit = unit;
}

bool RichTextEdit::GetAttribute400() {
    return initialised() && (m_host.attributes() & Attribute::Bit400);
}

bool RichTextEdit::GetAttribute40() {
    return initialised() && (m_host.attributes() & Attribute::Bit40);
}

void RichTextEdit::SetPosition(int x, int y, int width, int height) {
    if (initialised()) m_host.setPlace({x, y, width, height});
}

void RichTextEdit::GetPosition(int* x, int* y, int* width, int* height) {
    // Without a window every output is that of a default ControlPlace, and null output pointers
    // are skipped. SetPosition needs only initialised(), not a window.
    const ControlPlace place = hasWindow() ? m_host.place() : ControlPlace{};
    if (x) *x = place.x;
    if (y) *y = place.y;
    if (width) *width = place.width;
    if (height) *height = place.height;
}

} // namespace richtext
