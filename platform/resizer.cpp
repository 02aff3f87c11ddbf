/*
 * Repositions a window's controls when its client area changes size, working from their rectangles
 * at design size rather than their current ones, so repeated resizes do not build up rounding.
 * init must run first: it records the design size and each placed control's rectangle and clears
 * per-control anchors, so setStrategy calls belong after it. Each edge rule comes from the
 * window-wide strategy or from the control's kind, with per-field overrides set through
 * setStrategy.
 */
#include "platform/resizer.h"

namespace platform {

namespace {

// A zero original size leaves the value as it is instead of dividing by zero.
int scaled(int value, int now, int before) {
    return before > 0 ? mulDiv(value, now, before) : value;
}

Anchor spreadByKind(ControlKind kind) {
    switch (kind) {
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Radio:
        return {PosX::FixNearest, PosY::FixNearest, SizeX::Fix, SizeY::Fix};
    case ControlKind::String:
    case ControlKind::Entry:
    case ControlKind::Prompt:
    case ControlKind::DropList:
    case ControlKind::Spin:
        return {PosX::Proportional, PosY::FixTop, SizeX::Proportional, SizeY::Fix};
    case ControlKind::Image:
    case ControlKind::Region:
    case ControlKind::Option:
    case ControlKind::Group:
    case ControlKind::List:
    case ControlKind::Sheet:
    case ControlKind::Panel:
        return {PosX::FixLeft, PosY::FixTop, SizeX::LockToRight, SizeY::LockToBottom};
    default:
        return {PosX::Proportional, PosY::Proportional, SizeX::Proportional, SizeY::Proportional};
    }
}

} // namespace

void Resizer::init(Window& window, ResizeStrategy strategy) {
    m_window = &window;
    m_strategy = strategy;
    m_original = window.designSizePixels();
    m_originalRects.clear();
    m_anchors.clear();
    // Only controls with a place and a widget are recorded, and resize and placeFor leave every
    // other control alone.
    for (int n = window.nextControl(0); n; n = window.nextControl(n))
        if (Control* c = window.control(n); c && c->hasPlace() && c->widget())
            m_originalRects[n] = c->pixelRect();
}

Anchor Resizer::defaultAnchor(int control) const {
    Control* c = m_window ? m_window->control(control) : nullptr;
    if (!c) return {};
    switch (m_strategy) {
    case ResizeStrategy::Fixed:
        return {PosX::FixLeft, PosY::FixTop, SizeX::Fix, SizeY::Fix};
    case ResizeStrategy::Proportional:
        return {PosX::Proportional, PosY::Proportional, SizeX::Proportional, SizeY::Proportional};
    case ResizeStrategy::SpreadByKind:
        break;
    }
    return spreadByKind(c->kind());
}

Anchor Resizer::anchorOf(int control) const {
    Anchor anchor = defaultAnchor(control);
    // A field of the control's own anchor overrides the default only when it is not Default, so
    // one axis can be changed alone.
    if (auto it = m_anchors.find(control); it != m_anchors.end()) {
        const Anchor& own = it->second;
        if (own.x != PosX::Default) anchor.x = own.x;
        if (own.y != PosY::Default) anchor.y = own.y;
        if (own.width != SizeX::Default) anchor.width = own.width;
        if (own.height != SizeY::Default) anchor.height = own.height;
    }
    return anchor;
}

void Resizer::setStrategy(int control, Anchor anchor) {
    // Control number 0 is ignored; the range form below covers both ends inclusively.
    if (control) m_anchors[control] = anchor;
}

void Resizer::setStrategy(int first, int last, Anchor anchor) {
    for (int n = first; n <= last; ++n)
        setStrategy(n, anchor);
}

void Resizer::setMinimumSize(int width, int height) {
    if (m_window) m_window->setMinimumSize(width, height);
}

QRect Resizer::placeFor(int control, const QSize& size) const {
    auto it = m_originalRects.find(control);
    // A control that init did not record gets an empty rectangle.
    if (it == m_originalRects.end()) return QRect();
    const QRect r = it->second;
    const Anchor a = anchorOf(control);
    const int W0 = m_original.width(), H0 = m_original.height();
    const int W = size.width(), H = size.height();
    const int dw = W - W0, dh = H - H0;

    int width = r.width();
    switch (a.width) {
    case SizeX::LockToRight:
        width = r.width() + dw;
        break;
    case SizeX::Proportional:
        width = scaled(r.width(), W, W0);
        break;
    default:
        break;
    }
    int height = r.height();
    switch (a.height) {
    case SizeY::LockToBottom:
        height = r.height() + dh;
        break;
    case SizeY::Proportional:
        height = scaled(r.height(), H, H0);
        break;
    default:
        break;
    }

    int x = r.x();
    PosX px = a.x;
    // FixNearest keeps the margin on the side where the control's centre lies: with W0 400, a
    // control at x 300 with width 50 has its centre at 325, past 200, so it keeps its right
    // margin.
    if (px == PosX::FixNearest) px = r.x() + r.width() / 2 <= W0 / 2 ? PosX::FixLeft : PosX::FixRight;
    switch (px) {
    case PosX::FixRight:
        // Keeps the right margin: for that control r.right() is 349, so the margin is 50, and at W
        // 500 it gets x = 500 - 50 - 50 = 400.
        x = W - (W0 - r.right() - 1) - width;
        break;
    case PosX::FixCenter:
        x = (r.x() + r.width() / 2) + dw / 2 - width / 2;
        break;
    case PosX::Proportional:
        x = scaled(r.x(), W, W0);
        break;
    default:
        break;
    }
    int y = r.y();
    PosY py = a.y;
    if (py == PosY::FixNearest) py = r.y() + r.height() / 2 <= H0 / 2 ? PosY::FixTop : PosY::FixBottom;
    switch (py) {
    case PosY::FixBottom:
        y = H - (H0 - r.bottom() - 1) - height;
        break;
    case PosY::FixCenter:
        y = (r.y() + r.height() / 2) + dh / 2 - height / 2;
        break;
    case PosY::Proportional:
        y = scaled(r.y(), H, H0);
        break;
    default:
        break;
    }
    // The growth rules give negative sizes when the window shrinks well below design size; sizes
    // are clamped to 0, but positions are not.
    return QRect(x, y, std::max(0, width), std::max(0, height));
}

void Resizer::resize() {
    if (!m_window || !m_window->isOpen()) return;
    // Controls are placed from the client size, and nothing moves until the window is open.
    QSize size = m_window->clientSizePixels();
    for (const auto& [number, rect] : m_originalRects)
        if (Control* c = m_window->control(number)) c->setPixelRect(placeFor(number, size));
}

} // namespace platform
