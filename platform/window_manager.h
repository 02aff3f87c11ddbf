// The class library's window manager: runs a window procedure as overridable steps (initialise,
// each event, an accepted control, the close-window event, kill) around the window's event loop,
// with a closing button and the request and response codes passed between procedures.
#pragma once

#include "platform/window.h"

#include <functional>

namespace platform {

class Resizer;

// Results of the steps: Benign goes on, anything else stops (init: the window does not open).
enum class Level : int { Benign = 0, User = 1, Program = 2, Fatal = 3, Cancel = 4, Notify = 5 };

// How a procedure ended, as its caller reads it.
enum class Response : int { None = 0, Completed = 1, Cancelled = 2 };

class WindowManager {
public:
    explicit WindowManager(Window& window) : m_window(window) {}
    virtual ~WindowManager() = default;
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    Window& window() const { return m_window; }

    // Runs the procedure: init, then every event through takeEvent until the window closes, then
    // kill. Returns the response. When init fails, kill still runs and the window never opens.
    Response run();

    // Standard steps; overrides call them where the procedure's frame says.
    virtual Level init();
    virtual Level takeEvent();
    virtual Level takeAccepted();
    virtual Level takeCloseEvent();
    virtual Level takeNewSelection() { return Level::Benign; }
    virtual Level takeWindowEvent() { return Level::Benign; }
    virtual Level kill();
    // Arms the window's alert keys (the closing key among them).
    virtual void setAlerts();

    // The button whose acceptance closes the window with `request` as the response.
    void setCloseControl(int control, Response request);
    int closeControl() const { return m_closeControl; }

    // Opens the window from a description; remembers that it was opened.
    bool open(const QString& descriptionName);
    bool open(const WindowDesc& description);
    bool opened() const { return m_opened; }
    bool dead() const { return m_dead; }

    Response response() const { return m_response; }
    void setResponse(Response response) { m_response = response; }
    // Asks the window to close (posts the close-window event).
    void postClose();

    // The resizer lays the controls out whenever the window's size changes.
    void addResizer(Resizer& resizer);

private:
    Window& m_window;
    Resizer* m_resizer = nullptr;
    int m_closeControl = 0;
    Response m_closeRequest = Response::Cancelled;
    Response m_response = Response::None;
    bool m_opened = false;
    bool m_dead = false;
};

} // namespace platform
