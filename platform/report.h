// A report: a window description that declares itself one ("report": true) describes a page, not
// a window. Its controls render themselves into the report's output device (a printer, an image, a
// PDF writer) one below the other; the report keeps the output position, lets a control say how
// much room it used, and takes the extension record of a control that needed more height than it
// has, moving everything below it down.
#pragma once

#include <QPainter>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;

namespace platform {

class Control;
class Window;

// Handed to the report by a control whose text needed more height than the control has.
struct ReportExtension {
    std::int32_t top = 0; // the control's rectangle, window pixels
    std::int32_t bottom = 0;
    std::int32_t heightToAdd = 0; // window pixels
};

class Report {
public:
    // Attach before the window opens: its controls learn at construction that they are on a report.
    Report(Window& window, QPaintDevice& device);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // The report a window belongs to, or null.
    static Report* of(const Window& window);

    Window& window() const { return m_window; }
    QPaintDevice& device() const { return m_device; }

    // Renders the window's controls, in control order, onto the device; false when the device
    // could not be painted on.
    bool render();
    // Renders one control at the current output position; false when it rendered nothing.
    bool renderControl(int number, bool* fitted = nullptr);

    // While rendering: where the control's next band goes, in device pixels, and moving it down
    // by a band's height.
    QPoint outputPosition(const Control& control) const;
    void advance(int devicePixels) { m_position += devicePixels; }
    // The pre- and post-render steps around a control: what it does to the painter stays its own.
    void beforeRender(Control& control);
    void afterRender(Control& control);

    // The extent a control used (screen coordinates), as it last stated it.
    void setExtentUsed(const QPoint& screenPoint) { m_extentUsed = screenPoint; }
    std::optional<QPoint> extentUsed() const { return m_extentUsed; }
    // Takes a control's extension record; what follows the control moves down by its height.
    void extend(std::unique_ptr<ReportExtension> extension);
    const std::vector<std::unique_ptr<ReportExtension>>& extensions() const { return m_extensions; }

    // The painter on the device while rendering, else null.
    QPainter* painter() { return m_painter.isActive() ? &m_painter : nullptr; }

private:
    int toDeviceY(int windowPixels) const;
    int toDeviceX(int windowPixels) const;

    Window& m_window;
    QPaintDevice& m_device;
    QPainter m_painter;
    int m_position = 0; // device pixels from the top
    int m_shift = 0;    // window pixels that grown controls added above the next one
    std::optional<QPoint> m_extentUsed;
    std::vector<std::unique_ptr<ReportExtension>> m_extensions;
};

} // namespace platform
