/*
 * Answers position and size queries for whichever window is innermost at the moment of each call.
 * In pixel mode the answers come from the geometry of its widget, otherwise from the window's own
 * unit. installCurrentWindowProvider registers a lambda that hands out one shared, stateless
 * object, and only while some window is current.
 */
#include "platform/current_window.h"

#include "platform/os_facts.h"
#include "platform/window.h"

namespace platform {

namespace {

// Reads the innermost window afresh on every call, so it never outlives the window it reports.
class CurrentWindowPosition : public WindowPositionAccess {
public:
    int x() const override {
        return value(&Window::x, [](const QRect& r) { return r.x(); });
    }
    int y() const override {
        return value(&Window::y, [](const QRect& r) { return r.y(); });
    }
    int width() const override {
        return value(&Window::width, [](const QRect& r) { return r.width(); });
    }
    int height() const override {
        return value(&Window::height, [](const QRect& r) { return r.height(); });
    }
    bool pixelMode() const override { return Window::current() && Window::current()->pixels(); }
    void setPixelMode(bool on) override {
        if (Window* window = Window::current()) window->setPixels(on);
    }

private:
    // The unit is picked per call. For example, width() in pixel mode reads the widget's geometry
    // width, and otherwise calls Window::width. With no current window, or a window without a
    // widget, every query returns 0.
    template <typename Pick> int value(int (Window::*dlu)() const, Pick pick) const {
        Window* window = Window::current();
        if (!window || !window->widget()) return 0;
        return window->pixels() ? pick(window->widget()->geometry()) : (window->*dlu)();
    }
};

} // namespace

void installCurrentWindowProvider() {
    static CurrentWindowPosition position;
    setCurrentWindowProvider(
        []() -> WindowPositionAccess* { return Window::current() ? &position : nullptr; });
}

} // namespace platform
