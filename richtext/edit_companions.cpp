// The edit object's companions: the selection (with the values remembered for change tracking),
// the two scroll bars (a position in the caller's own range) and the page layout.
#include "richtext/edit_object.h"

#include "richtext/text_buffers.h"

#include "platform/printer.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace richtext {

using namespace richedit;

// ---- selection -----------------------------------------------------------------------------------

void Selection::Remember() {
    // Without an engine window nothing is read, so the last remembered selection stays in place
    // for Get and Changed.
    if (!m_edit.hasWindow()) return;
    const CharRange range = m_edit.engine().exGetSel();
    m_start = range.cpMin;
    m_end = range.cpMax;
    m_type = m_edit.engine().selectionType();
}

bool Selection::Changed() {
    if (!m_edit.hasWindow()) return false;
    const CharRange range = m_edit.engine().exGetSel();
    // A change of selection type alone, with the same range, also counts as a change.
    return range.cpMin != m_start || range.cpMax != m_end || m_edit.engine().selectionType() != m_type;
}

void Selection::Get(std::int32_t* start, std::int32_t* end) {
    CharRange range{m_start, m_end};
    // The remembered range answers only while no window exists.
    if (m_edit.hasWindow()) range = m_edit.engine().exGetSel();
    if (start) *start = range.cpMin;
    if (end) *end = range.cpMax;
}

void Selection::Set(std::int32_t start, std::int32_t end) {
    if (!m_edit.hasWindow()) return;
    m_edit.engine().setSel(start, end);
    m_edit.engine().scrollCaret();
}

void Selection::SelectAll() {
    if (m_edit.hasWindow()) m_edit.engine().exSetSel({0, -1});
}

void Selection::SelectNone() {
    if (m_edit.hasWindow()) m_edit.engine().exSetSel({0, 0});
}

int Selection::Type() {
    // Only the low 16 bits of the engine's selection type are reported, and 0 when there is no
    // window.
    return m_edit.hasWindow() ? int(m_edit.engine().selectionType() & 0xFFFF) : 0;
}

int Selection::GetSelectedText(int size, char* buffer) {
    if (!buffer || size < 1) return 0;
    // The buffer is emptied first, so a caller sees an empty string when there is no window to
    // ask.
    buffer[0] = '\0';
    if (!m_edit.hasWindow()) return 0;
    return copyTerminated(buffer, size, m_edit.engine().getSelText());
}

// ---- scroll bars ---------------------------------------------------------------------------------

std::uint32_t ScrollBar::styleBit() const {
    // styleBit, optionBit and bar pick the vertical or the horizontal member of each pair from
    // m_vertical.
    return m_vertical ? WS_VSCROLL : WS_HSCROLL;
}

std::uint32_t ScrollBar::optionBit() const {
    return m_vertical ? ECO_AUTOVSCROLL : ECO_AUTOHSCROLL;
}

int ScrollBar::bar() const {
    return m_vertical ? SB_VERT : SB_HORZ;
}

void ScrollBar::Show() {
    if (!m_edit.hasWindow()) return;
    IEditHost& host = m_edit.host();
    // With an empty range, GetPosition and SetPosition would do nothing, so a shown bar gets
    // 0..255; this reset happens even when the bar is already shown.
    if (m_min == m_max) {
        m_min = 0;
        m_max = 255;
    }
    if (host.windowStyle() & styleBit()) return;
    // The bar, the style bit that IsShown reads and the engine's auto-scroll option change
    // together. Hide undoes the same three in the same order, and each ends with a layout refresh.
    m_edit.engine().showScrollBar(bar(), true);
    host.setWindowStyle(styleBit(), true);
    m_edit.engine().setOptions(ECOOP_OR, optionBit());
    host.refreshLayout();
}

void ScrollBar::Hide() {
    IEditHost& host = m_edit.host();
    if (!m_edit.hasWindow() || !(host.windowStyle() & styleBit())) return;
    m_edit.engine().showScrollBar(bar(), false);
    host.setWindowStyle(styleBit(), false);
    m_edit.engine().setOptions(ECOOP_AND, ~optionBit());
    host.refreshLayout();
}

bool ScrollBar::IsShown() {
    // With no window, a bar counts as shown.
    if (!m_edit.hasWindow()) return true;
    return m_edit.host().windowStyle() & styleBit();
}

void ScrollBar::GetRange(std::int32_t* min, std::int32_t* max) {
    if (min) *min = m_min;
    if (max) *max = m_max;
}

void ScrollBar::SetRange(std::int32_t min, std::int32_t max) {
    m_min = min;
    m_max = max;
    if (min == max) Hide();
}

std::int32_t ScrollBar::GetPosition() {
    if (!m_edit.hasWindow() || m_min == m_max) return 0;
    ScrollInfo info;
    if (!m_edit.engine().getScrollInfo(bar(), info) || info.nMin >= info.nMax) return 0;
    // top is the last position the engine can scroll to. With nMin 0, nMax 99 and nPage 20 it is
    // 80, so nPos 40 maps to half the caller's range, about 127 of 0..255.
    const int top = info.nMax - info.nPage + 1;
    // Checking top against nMin also keeps the scaling below from dividing by zero when one page
    // shows everything.
    if (top == info.nMin || info.nPos == info.nMin) return m_min;
    return mulDiv(info.nPos - info.nMin, m_max - m_min, top - info.nMin) + m_min;
}

void ScrollBar::SetPosition(std::int32_t value) {
    if (!m_edit.hasWindow() || m_min == m_max) return;
    ScrollInfo info;
    if (!m_edit.engine().getScrollInfo(bar(), info) || info.nMin >= info.nMax) return;
    // The range may run either way (m_min above m_max), so the clamp uses the smaller and the
    // larger end.
    value = std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max));
    // This is the inverse of GetPosition's scaling, taking the caller's range back to the engine's
    // nMin..top.
    const int p = mulDiv(value - m_min, info.nMax - info.nPage - info.nMin + 1, m_max - m_min) + info.nMin;
    if (p != info.nPos) {
        if (m_vertical) {
            // A vertical position is taken as a line count, so the engine scrolls by the
            // difference.
            m_edit.engine().lineScroll(0, p - info.nPos);
        } else if (auto* area = qobject_cast<QAbstractScrollArea*>(m_edit.engine().getWidget())) {
            // A horizontal position is a distance, not a number of lines: the bar itself moves.
            area->horizontalScrollBar()->setValue(p);
        }
    }
    // The scroll has ended: a transparent control shows what lies behind it anew.
    if (m_edit.host().attributes() & Attribute::Transparent) m_edit.control()->Redraw();
}

// ---- page layout ---------------------------------------------------------------------------------

std::int32_t PageLayout::toTwips(std::int32_t value, int unit) const {
    // kNotGiven passes through unconverted, so an unset value stays unset; without an edit object,
    // the unit is used as given.
    if (value == kNotGiven) return kNotGiven;
    return unitToTwips(value, m_edit ? m_edit->resolveUnit(unit) : unit);
}

std::int32_t PageLayout::fromTwips(std::int32_t twips, int unit) const {
    if (twips == kNotGiven) return kNotGiven;
    return twipsToUnit(twips, m_edit ? m_edit->resolveUnit(unit) : unit);
}

void PageLayout::clear() {
    m_width = m_height = m_left = m_top = m_right = m_bottom = kNotGiven;
    m_source = PageSource::Unknown;
}

void PageLayout::copyValues(const PageLayout& other) {
    m_width = other.m_width;
    m_height = other.m_height;
    m_left = other.m_left;
    m_top = other.m_top;
    m_right = other.m_right;
    m_bottom = other.m_bottom;
    m_source = other.m_source;
}

IPageLayout* PageLayout::Clone() {
    auto* copy = new PageLayout(m_edit);
    copy->copyValues(*this);
    return copy;
}

// Clone returns a heap object, and Destroy is the call that deletes it.
void PageLayout::Destroy() {
    delete this;
}

void PageLayout::SetPageSize(std::int32_t width, std::int32_t height, int unit) {
    m_width = toTwips(width, unit);
    m_height = toTwips(height, unit);
    m_source = PageSource::Program;
}

void PageLayout::GetPageSize(std::int32_t* width, std::int32_t* height, int unit) {
    if (width) *width = fromTwips(m_width, unit);
    if (height) *height = fromTwips(m_height, unit);
}

void PageLayout::SetMargins(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                            int unit) {
    // A margin given as kNotGiven keeps its old value, whereas SetPageSize stores kNotGiven as it
    // is.
    if (left != kNotGiven) m_left = toTwips(left, unit);
    if (top != kNotGiven) m_top = toTwips(top, unit);
    if (right != kNotGiven) m_right = toTwips(right, unit);
    if (bottom != kNotGiven) m_bottom = toTwips(bottom, unit);
}

void PageLayout::GetMargins(std::int32_t* left, std::int32_t* top, std::int32_t* right, std::int32_t* bottom,
                            int unit) {
    if (left) *left = fromTwips(m_left, unit);
    if (top) *top = fromTwips(m_top, unit);
    if (right) *right = fromTwips(m_right, unit);
    if (bottom) *bottom = fromTwips(m_bottom, unit);
}

void PageLayout::LoadFromDevice(int kind) {
    // Clearing first means any early return leaves every value kNotGiven and the source Unknown.
    clear();
    // kNoDevice asks for the edit object's own target kind.
    if (kind == kNoDevice && m_edit) kind = m_edit->GetTargetKind();
    if (kind == kNoDevice || !m_edit || !m_edit->control() || !m_edit->hasWindow()) return;
    if (!m_edit->control()->GetDeviceDC(kind)) return;
    if (kind == kScreenDevice) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return;
        // Dots per inch are rounded and kept at least 1, so the division below is never by zero.
        const int dpiX = std::max(1, int(screen->logicalDotsPerInchX() + 0.5));
        const int dpiY = std::max(1, int(screen->logicalDotsPerInchY() + 0.5));
        // There are 1440 twips to the inch: a 1920-pixel width at 96 dpi gives 1920 * 1440 / 96 =
        // 28800 twips. The screen sets no margins.
        m_width = mulDiv(screen->geometry().width(), 1440, dpiX);
        m_height = mulDiv(screen->geometry().height(), 1440, dpiY);
    } else {
        // The printer's page set-up: paper size and margins, in points (20 twips each).
        const QPageLayout page = platform::currentPrinter().pageLayout();
        const QRectF paper = page.fullRect(QPageLayout::Point);
        const QMarginsF margins = page.margins(QPageLayout::Point);
        // Points become twips rounded to the nearest: a 612-point width gives 12240.
        auto twips = [](qreal points) { return std::int32_t(points * 20.0 + 0.5); };
        m_width = twips(paper.width());
        m_height = twips(paper.height());
        m_left = twips(margins.left());
        m_top = twips(margins.top());
        m_right = twips(margins.right());
        m_bottom = twips(margins.bottom());
    }
    m_source = PageSource::Device;
}

} // namespace richtext
