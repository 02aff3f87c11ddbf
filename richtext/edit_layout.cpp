// Layout state of the edit object: the device the text is laid out for (target kind) and how lines
// wrap (wrap mode, wrap width, the page). The report variant leaves layout to its control.
#include "richtext/edit_object.h"

#include <QPaintDevice>

namespace richtext {

void RichTextEdit::applyTarget(QPaintDevice* device, std::int32_t width) {
    if (!hasWindow()) return;
    if (!device && width > 1) device = m_control->GetDeviceDC(m_targetKind);
    m_hwnd->setTargetDevice(device, width);
}

void RichTextEdit::SetWrapMode(int mode) {
    m_wrapMode = mode;
    switch (mode) {
    case kNoWrap:
        applyTarget(nullptr, 1);
        return;
    case kWrapToWindow:
        applyTarget(nullptr, 0);
        return;
    case kWrapToWidth:
        applyTarget(nullptr, m_wrapWidth);
        return;
    case kWrapToPage: {
        // A page whose width is not known wraps to the window; margins not set count as none.
        const std::int32_t paper = m_pageLayout.widthTwips();
        if (m_pageLayout.Source() == PageSource::Unknown || !hasWindow() || paper == kNotGiven ||
            paper <= 1) {
            applyTarget(nullptr, 0);
            return;
        }
        QPaintDevice* dc = m_control->GetDeviceDC(m_targetKind);
        const int dpi = dc && dc->logicalDpiX() > 0 ? dc->logicalDpiX() : 96;
        const std::int32_t left = m_pageLayout.leftTwips() == kNotGiven ? 0 : m_pageLayout.leftTwips();
        const std::int32_t right = m_pageLayout.rightTwips() == kNotGiven ? 0 : m_pageLayout.rightTwips();
        m_hwnd->setMargins(richedit::EC_LEFTMARGIN | richedit::EC_RIGHTMARGIN, mulDiv(left, dpi, 1440),
                           mulDiv(right, dpi, 1440));
        applyTarget(dc, paper);
        return;
    }
    default:
        m_wrapMode = kWrapToWindow;
        applyTarget(nullptr, 0);
        return;
    }
}

void RichTextEdit::SetWrapWidth(std::int32_t value, int unit) {
    m_wrapWidth = unitToTwips(value, resolveUnit(unit));
    if (m_wrapWidth > 1 && m_wrapMode == kWrapToWidth) SetWrapMode(kWrapToWidth);
}

std::int32_t RichTextEdit::GetWrapWidth(int unit) {
    return m_wrapWidth < 2 ? 0 : twipsToUnit(m_wrapWidth, resolveUnit(unit));
}

void RichTextEdit::SetTargetKind(int kind) {
    if (kind < kNoDevice || kind > kPrinterDevice) kind = kNoDevice;
    if (kind == m_targetKind) {
        ReapplyTarget();
        return;
    }
    m_targetKind = kind;
    if (m_pageLayout.Source() == PageSource::Device) m_pageLayout.LoadFromDevice(kNoDevice);
    if (m_wrapMode == kWrapToWidth || m_wrapMode == kWrapToPage) SetWrapMode(m_wrapMode);
}

void RichTextEdit::ReapplyTarget() {
    if (m_targetKind == kPrinterDevice && m_control) m_control->SetTargetDevice(true, nullptr);
    if (m_wrapMode == kWrapToPage) SetWrapMode(kWrapToPage);
}

// ---- the report variant ---------------------------------------------------------------------------

IRichTextEdit* ReportRichTextEdit::Clone() {
    auto* copy = new ReportRichTextEdit(m_host); // starts with the report's target kind, wrap mode and unit
    copy->m_verticalBar.copyRange(m_verticalBar);
    copy->m_horizontalBar.copyRange(m_horizontalBar);
    copy->m_pageLayout.copyValues(m_pageLayout);
    copy->m_wrapWidth = m_wrapWidth;
    copy->m_numbering = m_numbering;
    copy->m_flag4000 = m_flag4000;
    return copy;
}

std::int32_t ReportRichTextEdit::GetWrapWidth(int unit) {
    layOutAsPrinted();
    return RichTextEdit::GetWrapWidth(unit);
}

void ReportRichTextEdit::ReapplyTarget() {
    if (m_control) m_control->SetTargetDevice(true, nullptr);
}

void ReportRichTextEdit::SetWrapWidth(std::int32_t value, int unit) {
    m_wrapWidth = unitToTwips(value, resolveUnit(unit));
}

} // namespace richtext
