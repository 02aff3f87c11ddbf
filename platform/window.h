// A window of the runtime: built from a window description, holding its controls by number, with
// the event loop that hands its procedure one event at a time. Windows opened while another is
// open are modal to it and run their loop nested inside the opener's procedure.
#pragma once

#include "platform/bound_variable.h"
#include "platform/control.h"
#include "platform/dialog_units.h"
#include "platform/prop_value.h"
#include "platform/screen_fit.h"
#include "platform/window_description.h"
#include "platform/window_placement.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

class QEventLoop;
class QTimer;

namespace platform {

class WindowSurface;

class Window : public WindowPlacementAccess {
public:
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Builds and shows the window; the first event is Event::OpenWindow. False when the
    // description cannot be loaded or the window is already open.
    bool open(const WindowDesc& description);
    bool open(const QString& descriptionName);
    bool isOpen() const;
    // Destroys the widgets; the controls and their numbers stay readable until the next open.
    void close();

    const WindowDesc& description() const { return m_desc; }
    QWidget* widget() const;
    DialogBaseUnits units() const { return m_units; }

    // Controls, by number (1-based; 0 is none and every operation on it is skipped).
    int controlCount() const { return int(m_controls.size()); }
    Control* control(int number) const;
    int controlNumber(std::string_view use) const;
    // The control after `number` in the runtime's order, starting from 0; 0 after the last.
    int nextControl(int number) const;
    // A control made at run time, placed inside `parent` (0: the window); returns its number.
    int createControl(ControlKind kind, int parent = 0);
    // Stacks control `number` just below `other`.
    void placeBelow(int number, int other);

    PropValue property(int control, PropId id) const;
    void setProperty(int control, PropId id, const PropValue& value);
    void hide(int first, int last = 0);
    void unhide(int first, int last = 0);
    void disable(int first, int last = 0);
    void enable(int first, int last = 0);
    void select(int control); // give it the focus

    // Variables bound to controls.
    void bind(int control, const BoundVariable& variable);
    void bind(std::string_view use, const BoundVariable& variable);
    // Variable -> control for one control, or for all when 0.
    void display(int control = 0);
    // Control -> variable for one control, or for all when 0.
    void update(int control = 0);
    // Stores a value in a control's variable and shows it.
    void change(int control, std::string_view value);

    // The event loop. nextEvent() waits for the next event and returns false once the loop is over
    // (after a close-window event that nobody cancelled, or when the window was closed); the
    // procedure then closes the window.
    bool nextEvent();
    int event() const { return m_event; }
    int field() const { return m_field; } // the control the event is for
    int accepted() const { return m_event == Event::Accepted ? m_field : 0; }
    int keyCode() const { return m_keyCode; }
    // Waits, as a launcher waits for the procedure it started on `thread`, until one of `events`
    // arrives, and returns it; 0 when the window's loop ended first. Other events are dropped
    // (toolbar clicks do nothing meanwhile), except a request to close: that is handed to the
    // procedure as its next event once the wait is over, so that the window closes the way it
    // always does. Afterwards the current event is the one from before the wait. While `thread`
    // runs, this window is not idle: the scripted user's actions go to the started thread's window.
    int waitFor(std::initializer_list<int> events, int thread = 0);
    // Queue an event for this window; safe from any thread.
    void post(int event, int control = 0);
    // Cancels the close-window event being handled.
    void cancelClose() { m_closing = false; }
    bool closing() const { return m_closing; }
    int pendingEvents() const { return int(m_queue.size()); }

    // Keys (Qt key codes with modifiers) that raise Event::AlertKey.
    void alert(int keyCode);
    void clearAlerts() { m_alertKeys.clear(); }
    // A timer event every `hundredths` of a second; 0 stops it.
    void setTimer(int hundredths);

    // The runtime thread the window was opened on (its `Thread` property; also readable as
    // property(0, PropId::Thread)).
    int thread() const { return m_thread; }
    // The window this one is shown over and stays on top of; set before open. A started thread's
    // first window is owned by its launcher's window unless told otherwise.
    void setOwner(Window* owner) { m_owner = owner; }

    // Positions in pixels rather than dialog units for XPos/YPos/Width/Height.
    void setPixels(bool on) { m_pixels = on; }
    bool pixels() const { return m_pixels; }

    void setTitle(std::string_view title);
    std::string title() const;
    // Minimum client size, dialog units.
    void setMinimumSize(int width, int height);
    QSize minimumSizeDlu() const { return m_minimum; }
    QSize designSizePixels() const;
    QSize clientSizePixels() const;
    // Resizes the client area (pixels) and lets the resize take effect at once.
    void resizePixels(const QSize& size);
    void setResizeHandler(std::function<void()> handler) { m_resizeHandler = std::move(handler); }

    // WindowPlacementAccess, dialog units. Whatever the numbers, the window stays on a screen of
    // the display: a resizable window is shrunk to the screen, and moved inside it.
    bool isMaximized() const override;
    bool isMinimized() const override;
    bool isResizable() const override { return m_desc.resizable; }
    int x() const override;
    int y() const override;
    int width() const override;
    int height() const override;
    void setPosition(int x, int y) override;
    void setWidth(int width) override;
    void setHeight(int height) override;
    void setMaximized(bool on) override;
    void setMinimized(bool on) override;

    int toPixelsX(int dlu) const { return dluToPixelsX(dlu, m_units); }
    int toPixelsY(int dlu) const { return dluToPixelsY(dlu, m_units); }
    int toDluX(int pixels) const { return pixelsToDluX(pixels, m_units); }
    int toDluY(int pixels) const { return pixelsToDluY(pixels, m_units); }

    // The innermost window whose procedure runs, and every open window, opener first.
    static Window* current();
    static const std::vector<Window*>& openWindows();

    // Called by controls and the surface.
    void enqueue(int event, int control, int keyCode = 0);
    void refreshVisibility();
    void surfaceResized();
    void surfaceCloseRequested();
    bool surfaceKeyPressed(int keyCode);
    // A button's own key, or Enter for the default button: the button is pressed when it shows
    // and is enabled (a disabled button's key goes on to the control with the focus).
    bool pressButtonFor(int keyCode);
    void surfaceDestroyed();

private:
    void buildControl(const ControlDesc& desc, QWidget* surface);
    WantedPlacement currentPlacement() const;
    void placeOnScreen(const WantedPlacement& wanted);

    struct Pending {
        int event;
        int control;
        int keyCode;
    };

    WindowDesc m_desc;
    DialogBaseUnits m_units;
    std::vector<std::unique_ptr<Control>> m_controls;
    QPointer<WindowSurface> m_surface;
    std::deque<Pending> m_queue;
    QEventLoop* m_loop = nullptr;
    QTimer* m_timer = nullptr;
    Window* m_owner = nullptr;
    int m_thread = 1;
    std::vector<int> m_alertKeys;
    std::function<void()> m_resizeHandler;
    QSize m_minimum;
    int m_event = Event::None;
    int m_field = 0;
    int m_keyCode = 0;
    bool m_closing = false;
    bool m_ended = false;
    int m_idleFailures = 0; // scripted runs only: times this loop waited with nothing scripted
    bool m_pixels = false;
    int m_waitingOn = 0; // the started thread a wait is for
};

// The application-wide icon (windows without an icon of their own show it).
void setApplicationIcon(std::string_view iconName);

} // namespace platform
