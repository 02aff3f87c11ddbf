/*
 * Keeps one Report per window in a static map, so controls find theirs through Report::of. render
 * paints the window's controls in number order onto the device. Window pixels are scaled to device
 * pixels by the two DPI values. A running output position and the height added by extensions push
 * each control below earlier output.
 */
#include "platform/report.h"

#include "platform/control.h"
#include "platform/window.h"

#include <QPaintDevice>
#include <QWidget>

#include <algorithm>
#include <map>

namespace platform {

namespace {

std::map<const Window*, Report*>& reports() {
    static std::map<const Window*, Report*> attached;
    return attached;
}

// Falls back to 96 DPI when the window has no widget or reports no DPI, which also keeps toDeviceY
// from dividing by zero.
int windowDpiY(const Window& window) {
    QWidget* w = window.widget();
    return w && w->logicalDpiY() > 0 ? w->logicalDpiY() : 96;
}

int windowDpiX(const Window& window) {
    QWidget* w = window.widget();
    return w && w->logicalDpiX() > 0 ? w->logicalDpiX() : 96;
}

} // namespace

Report::Report(Window& window, QPaintDevice& device) : m_window(window), m_device(device) {
    // A second report on the same window replaces the first in the map.
    reports()[&window] = this;
}

Report::~Report() {
    if (m_painter.isActive()) m_painter.end();
    auto it = reports().find(&m_window);
    // Erases only its own entry, so destroying a replaced report leaves the newer one registered.
    if (it != reports().end() && it->second == this) reports().erase(it);
}

Report* Report::of(const Window& window) {
    auto it = reports().find(&window);
    return it == reports().end() ? nullptr : it->second;
}

int Report::toDeviceY(int windowPixels) const {
    // Example: 100 window pixels at 96 DPI onto a 600 DPI device give 625; the 64-bit product
    // keeps the multiplication from overflowing before the division.
    return int(std::int64_t(windowPixels) * m_device.logicalDpiY() / windowDpiY(m_window));
}

int Report::toDeviceX(int windowPixels) const {
    return int(std::int64_t(windowPixels) * m_device.logicalDpiX() / windowDpiX(m_window));
}

bool Report::render() {
    if (!m_painter.begin(&m_device)) return false;
    m_position = 0;
    m_shift = 0;
    for (int number = 1; number <= m_window.controlCount(); ++number)
        renderControl(number);
    m_painter.end();
    return true;
}

bool Report::renderControl(int number, bool* fitted) {
    Control* control = m_window.control(number);
    if (!control || !control->hasPlace()) return false;
    // When called outside render(), the method opens and closes the painter itself around this one
    // control.
    const bool ownPainter = !m_painter.isActive();
    if (ownPainter && !m_painter.begin(&m_device)) return false;
    // A control starts at its own place, below what grew above it, and never over earlier output.
    m_position = std::max(m_position, toDeviceY(control->pixelRect().top() + m_shift));
    bool wasFitted = true;
    const bool rendered = control->RenderToReport(&m_painter, &m_device, wasFitted);
    if (fitted) *fitted = wasFitted;
    if (ownPainter) m_painter.end();
    return rendered;
}

QPoint Report::outputPosition(const Control& control) const {
    return {toDeviceX(control.pixelRect().left()), m_position};
}

void Report::beforeRender(Control&) {
    if (m_painter.isActive()) m_painter.save();
}

void Report::afterRender(Control&) {
    if (m_painter.isActive()) m_painter.restore();
}

void Report::extend(std::unique_ptr<ReportExtension> extension) {
    if (!extension) return;
    // A negative height adds nothing, so an extension can only move later controls down.
    m_shift += std::max(0, extension->heightToAdd);
    m_extensions.push_back(std::move(extension));
}

} // namespace platform
