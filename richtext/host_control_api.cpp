// The IRichTextControl operations of RichTextControl (Find and Replace: host_find_replace.cpp).
#include "richtext/host_control.h"

#include "richtext/document_commands.h"
#include "richtext/edit_object.h"
#include "richtext/page_layout.h"
#include "richtext/print_job.h"
#include "richtext/process_state.h"
#include "richtext/text_buffers.h"

#include "platform/error_manager.h"
#include "platform/font_map.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "platform/window.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QImage>
#include <QMetaObject>
#include <QPrinter>
#include <QScreen>

#include <cstring>

namespace richtext {

// ---- documents -----------------------------------------------------------------------------------

void RichTextControl::NewDocument() {
    // m_streaming goes along because it is the flag held during the host's own loads and saves.
    newDocument(*m_document, m_streaming);
    // A transparent control is repainted through its parent's area (see Redraw), so the parent's
    // background is drawn again under the new text.
    if (isTransparent()) Redraw();
}

int RichTextControl::LoadFile(const char* name) {
    // Whatever loadFileCommand returns is handed back unchanged, after the repaint a transparent
    // control needs.
    const int read = loadFileCommand(*this, *m_document, name, m_streaming);
    if (isTransparent()) Redraw();
    return read;
}

int RichTextControl::SaveFile(const char* name, std::uint32_t format) {
    return saveFileCommand(*this, *m_document, name, format);
}

void RichTextControl::SetFileMode(bool fileMode) {
    // Returning on an unchanged mode keeps the current document from being switched and rebuilt.
    if (fileMode == m_fileMode) return;
    m_fileMode = fileMode;
    // Keeps the FileDocument bit in step with m_fileMode: a byte of 0x12 becomes 0x10 when file
    // mode is turned off.
    m_attributeByte = fileMode ? (m_attributeByte | AttributeByte::FileDocument)
                               : (m_attributeByte & std::uint8_t(~AttributeByte::FileDocument));
    switchDocumentKind(m_document, fileMode ? DocumentKind::File : DocumentKind::Variable, *this, variable(),
                       &m_filter, m_streaming);
    // Records the variable the new document was made for.
    m_documentBinding = variable();
    if (isTransparent()) Redraw();
}

void RichTextControl::BindString(int size, char* address) {
    // A negative or zero size binds zero bytes, so BindString(-5, p) binds an empty text.
    rebind(platform::BoundVariable::padded(address, size > 0 ? std::size_t(size) : 0));
}

void RichTextControl::BindCString(int size, char* address) {
    rebind(platform::BoundVariable::cstring(address, size > 0 ? std::size_t(size) : 0));
}

void RichTextControl::BindPString(int size, char* address) {
    rebind(platform::BoundVariable::pstring(address, size > 0 ? std::size_t(size) : 0));
}

// ---- the window ----------------------------------------------------------------------------------

void RichTextControl::Activate() {
    // A report control or one without an engine window has nothing to focus.
    if (m_reportMode || !HasWindow()) return;
    // Posted, as moving the focus from inside an event handler of another control would be undone
    // by that handler's own focus handling.
    QPointer<QWidget> engine = m_engineWidget;
    // The lambda holds a QPointer, so if the engine window is destroyed before the queued call
    // runs, nothing is focused.
    QMetaObject::invokeMethod(
        engine.data(),
        [engine] {
            if (engine) engine->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void RichTextControl::Redraw() {
    QWidget* w = widget();
    if (!w) return;
    // A transparent control shows its parent through itself, so the parent's area under the
    // control is repainted instead of the control alone.
    if (isTransparent() && w->parentWidget())
        w->parentWidget()->update(w->geometry());
    else
        w->update();
    // The viewport of a scroll-area engine is where its text is drawn, so it is asked to repaint
    // as well.
    if (m_engineWidget) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(m_engineWidget.data()))
            area->viewport()->update();
    }
}

namespace {

// A job name as the caller's text gives it: up to a terminator, without the blanks that pad a
// fixed-length text.
std::string jobNameOf(const std::string& text) {
    // With no terminator, find gives npos and the whole text is kept; "PAY  \0xyz" trims to "PAY".
    std::string name = text.substr(0, text.find('\0'));
    const std::size_t end = name.find_last_not_of(" \t");
    // A name of blanks only becomes empty, which Print replaces with the default job name.
    name.resize(end == std::string::npos ? 0 : end + 1);
    return name;
}

} // namespace

int RichTextControl::Print(const std::string& jobName, bool useDefaultName, int kind) {
    constexpr int kNothingToPrint = 13;
    // With no engine or an empty document, Print returns 13 and nothing below runs, including
    // Restore.
    if (!HasWindow() || m_edit->TextLength() == 0) return kNothingToPrint;
    // Asking for the default name and passing a blank name both end in "JOB_CWDEFAULT".
    std::string name = useDefaultName ? std::string() : jobNameOf(jobName);
    if (name.empty()) name = "JOB_CWDEFAULT";

    QPaintDevice* const rememberedTarget = m_targetDC;
    const std::int32_t rememberedCount = m_filter.changeCount();
    // Whatever happens below, the screen gets its own layout back and printing never counts as
    // a change.
    struct Restore {
        RichTextControl& control;
        QPaintDevice* target;
        std::int32_t count;
        // Runs on every return below, including the kNoRoomOnPage one, so the device saved
        // beforehand is always forced back.
        ~Restore() {
            control.SetTargetDevice(true, target);
            // Outside report mode, the edit object's current wrap mode is set again once printing
            // is over.
            if (!control.m_reportMode) control.m_edit->SetWrapMode(control.m_edit->GetWrapMode());
            control.m_filter.restoreChangeCount(count);
        }
    } restore{*this, rememberedTarget, rememberedCount};

    // kNoDevice takes the edit object's target kind; any kind other than the screen then becomes
    // the printer.
    if (kind == kNoDevice) kind = m_edit->GetTargetKind();
    if (kind != kScreenDevice) kind = kPrinterDevice;
    // GetDeviceDC stores the device in m_targetDC, which the next line lays the text out for with
    // force set.
    GetDeviceDC(kind);
    SetTargetDevice(true, m_targetDC);
    QPaintDevice* const layoutDevice = m_targetDC;

    IPageLayout* layout = m_edit->GetPageLayout();
    // A clone reads the device's page values so the edit object's own layout is left untouched; it
    // is destroyed once its values are copied.
    IPageLayout* device = layout->Clone();
    device->LoadFromDevice(kind);
    const PageValues fromDevice = pageValuesOf(*device);
    device->Destroy();
    const QRect page = printableRect(pageValuesOf(*layout), fromDevice, printerPaper());
    if (page.isEmpty()) return kNoRoomOnPage;

    return printPages(m_filter, layoutDevice, name, page, m_edit->TextLength());
}

void RichTextControl::Refresh() {
    applyLook();
    Redraw();
}

// ---- text and selection --------------------------------------------------------------------------

int RichTextControl::GetFindText(int size, char* buffer) {
    // With no buffer, only the length is returned (0 when no find text was ever set); nothing is
    // copied.
    if (!buffer) return m_findText ? int(m_findText->size()) : 0;
    return copyTerminated(buffer, size, m_findText ? *m_findText : std::string());
}

int RichTextControl::GetReplaceText(int size, char* buffer) {
    if (!buffer) return m_replaceText ? int(m_replaceText->size()) : 0;
    return copyTerminated(buffer, size, m_replaceText ? *m_replaceText : std::string());
}

int RichTextControl::GetTextRange(int size, char* buffer, std::int32_t start, std::int32_t end) {
    // A non-positive size, no buffer, an empty range or no engine window returns 0 without asking
    // the engine.
    if (size <= 0 || !buffer || start == end || !HasWindow()) return 0;
    return copyPadded(buffer, size, m_filter.getTextRange(start, end));
}

int RichTextControl::GetTextRangeZ(int size, char* buffer, std::int32_t start, std::int32_t end) {
    if (size <= 0 || !buffer || start == end || !HasWindow()) return 0;
    const std::string text = m_filter.getTextRange(start, end);
    copyTerminated(buffer, size, text);
    // The full length of the range is returned, not what copyTerminated stored, so a caller can
    // compare it with size.
    return int(text.size());
}

void RichTextControl::ReplaceSelection(const std::string& text) {
    if (HasWindow()) m_filter.replaceSel(text, true);
}

void RichTextControl::ReplaceSelectionZ(const char* text) {
    if (text && HasWindow()) m_filter.replaceSel(text, true);
}

void RichTextControl::Select(std::int32_t start, std::int32_t end) {
    // Unlike ReplaceSelection, this goes through the current edit object and does not check for an
    // engine window.
    m_edit->GetSelection()->Set(start, end);
}

void RichTextControl::SetCaret(std::int32_t position) {
    m_edit->GetSelection()->Set(position, position);
}

// ---- engine, edit object, fonts -------------------------------------------------------------------

int RichTextControl::EngineVersion() {
    return engineVersion();
}

void RichTextControl::SetEdit(IRichTextEdit* edit) {
    // Passing null goes back to the control's own edit object.
    m_edit = edit ? edit : m_ownEdit;
}

void RichTextControl::EnumFonts(FontFamilyQueue* queue) {
    if (queue) enumFontFamilies(*this, *queue);
}

void RichTextControl::EnumFontScripts(FontScriptQueue* queue, const char* faceName) {
    // A null queue, or a face name that is null or empty, enumerates nothing.
    if (queue && faceName && *faceName) enumFontScripts(*this, *queue, faceName);
}

bool RichTextControl::GetFont(LogFont* out) {
    if (!out) return false;
    const QFont f = font();
    *out = LogFont();
    copyTerminated(out->faceName, kLogFontFaceSize, f.family().toStdString());
    // QFont::pointSize is -1 for a font sized in pixels, which gives a height of 0.
    out->height = f.pointSize() > 0 ? f.pointSize() : 0;
    // Only the low eleven bits of the style are kept: 0x1190 becomes 0x190.
    out->weight = platform::fontStyleOf(f) & 0x7FF;
    out->italic = f.italic();
    out->underline = f.underline();
    out->strikeOut = f.strikeOut();
    // A negative charset in the font description maps to the default charset.
    out->charSet = fontDesc().charset < 0 ? kDefaultCharset : std::uint8_t(fontDesc().charset);
    out->pitchAndFamily = f.fixedPitch() ? kFixedPitch : kVariablePitch;
    return true;
}

void RichTextControl::ResetFormatsToFont() {
    LogFont font;
    GetFont(&font);
    // Both the default and the current character format take the control's font and colour; a
    // format the edit object doesn't give is skipped.
    for (bool isDefault : {true, false})
        if (ICharFormat* format = m_edit->GetCharFormat(isDefault))
            format->SetFromFont(font, fontDesc().color);
}

// ---- the sink ------------------------------------------------------------------------------------

void RichTextControl::NotifySink(std::uint32_t flags) {
    if (m_sink) m_sink->Notify(flags);
}

int RichTextControl::QuerySink(int code) {
    // Without a sink, every query is answered with 1.
    return m_sink ? m_sink->Query(code) : 1;
}

void RichTextControl::SinkGetText(std::string& result) {
    result = m_sink ? m_sink->GetText() : std::string();
}

void RichTextControl::SinkCommand(int index) {
    if (m_sink) m_sink->Command(index);
}

void RichTextControl::SinkMapText(const std::string& text, std::string& result) {
    // Empty text, or no sink, gives back the text unchanged.
    result = (!text.empty() && m_sink) ? m_sink->MapText(text) : text;
}

// ---- devices and pasting -------------------------------------------------------------------------

QPaintDevice* RichTextControl::GetDeviceDC(int kind) {
    QPaintDevice* dc = nullptr;
    // In report mode the requested kind is ignored.
    if (m_reportMode) {
        // A report lays its text out for its own output; one not (yet) attached prints.
        platform::Report* report = platform::Report::of(window());
        dc = report ? &report->device() : &platform::currentPrinter();
    } else if (kind == kPrinterDevice) {
        dc = &platform::currentPrinter();
    } else {
        // The image is made once and kept in m_screenDC for later calls.
        if (!m_screenDC) {
            // A small image at the screen's resolution stands for the display's device.
            m_screenDC = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
            if (QScreen* screen = QGuiApplication::primaryScreen()) {
                // Dots per inch become dots per metre: 96 / 0.0254 is about 3779.5, which rounds
                // to 3780.
                const double dotsPerMetre = screen->logicalDotsPerInch() / 0.0254;
                m_screenDC->setDotsPerMeterX(int(dotsPerMetre + 0.5));
                m_screenDC->setDotsPerMeterY(int(dotsPerMetre + 0.5));
            }
        }
        dc = m_screenDC.get();
    }
    // Recording the device here lets SetTargetDevice tell whether the layout device changed.
    m_targetDC = dc;
    return dc;
}

void RichTextControl::SetTargetDevice(bool force, QPaintDevice* dc) {
    if (!HasWindow()) return;
    // Compared with the device laid out for before: GetDeviceDC records the one it hands out.
    QPaintDevice* previous = m_targetDC;
    if (!dc) dc = GetDeviceDC(m_edit->GetTargetKind());
    // The same device without force means no new layout.
    if (dc == previous && !force) return;
    m_targetDC = dc;
    std::int32_t width = 0;
    if (m_reportMode) {
        // The control's width on its page: the report's controls are placed in window pixels,
        // whatever the resolution of the device the report goes to.
        const int dpi = m_engineWidget->logicalDpiX() > 0 ? m_engineWidget->logicalDpiX() : 96;
        // Pixels become twips at 1440 per inch: 480 pixels at 96 dpi give 7200 twips.
        width = mulDiv(m_engineWidget->width(), 1440, dpi);
        m_edit->SetWrapWidth(width, kTwips);
    } else {
        width = m_edit->GetWrapWidth(kTwips);
        // A wrap width of 1 twip or less hands the filter no device.
        if (width <= 1) dc = nullptr;
    }
    m_filter.setTargetDevice(dc, width);
}

std::uint32_t RichTextControl::BestPasteFormat() {
    if (!HasWindow()) return 0;
    ensureClipboardFormats();
    constexpr std::uint32_t kBitmap = 2;
    constexpr std::uint32_t kText = 1;
    // HTML, which browsers and mail programs offer, after a picture and before plain text.
    const std::uint32_t html = richedit::registerClipboardFormat(base::kFormatHtml);
    // The first format in this order that the filter can paste wins; a zero format is skipped, and
    // 0 means nothing can be pasted.
    for (std::uint32_t format :
         {hostClipboardFormat(HostFormat::RichEdit), hostClipboardFormat(HostFormat::RtfNoObjects),
          hostClipboardFormat(HostFormat::Rtf), kBitmap, html, kText})
        if (format && m_filter.canPaste(format)) return format;
    return 0;
}

} // namespace richtext
