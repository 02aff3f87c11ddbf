/*
 * Drives a window procedure: run calls init, pumps events through takeEvent, which dispatches them
 * to the per-event steps, and always finishes with kill and closing the window. m_response is
 * shared state: takeAccepted sets it from the close control, takeCloseEvent defaults it to
 * Cancelled, and run returns it.
 */
#include "platform/window_manager.h"

#include "platform/resizer.h"

namespace platform {

Response WindowManager::run() {
    if (init() == Level::Benign) {
        while (m_window.nextEvent())
            takeEvent();
    }
    // kill and close run even when init fails, so cleanup is the same as after a normal loop.
    kill();
    m_window.close();
    return m_response;
}

Level WindowManager::init() {
    m_response = Response::None;
    m_dead = false;
    return Level::Benign;
}

bool WindowManager::open(const QString& descriptionName) {
    m_opened = m_window.open(descriptionName);
    return m_opened;
}

bool WindowManager::open(const WindowDesc& description) {
    m_opened = m_window.open(description);
    return m_opened;
}

Level WindowManager::takeEvent() {
    switch (m_window.event()) {
    case Event::Accepted:
        return takeAccepted();
    case Event::NewSelection:
        return takeNewSelection();
    case Event::CloseWindow:
        return takeCloseEvent();
    default:
        return takeWindowEvent();
    }
}

Level WindowManager::takeAccepted() {
    // A close control of 0 means none, so no accepted control closes the window.
    if (m_closeControl && m_window.accepted() == m_closeControl) {
        m_response = m_closeRequest;
        postClose();
    }
    return Level::Benign;
}

Level WindowManager::takeCloseEvent() {
    // A window closed by its close box or the system menu ends as cancelled unless the procedure
    // already said otherwise.
    if (m_response == Response::None) m_response = Response::Cancelled;
    return Level::Benign;
}

Level WindowManager::kill() {
    // A second kill does nothing and reports Notify.
    if (m_dead) return Level::Notify;
    m_dead = true;
    // Clearing the handler stops the lambda set in addResizer from calling into this manager after
    // it is dead.
    if (m_resizer) m_window.setResizeHandler({});
    return Level::Benign;
}

void WindowManager::setAlerts() {}

void WindowManager::setCloseControl(int control, Response request) {
    m_closeControl = control;
    m_closeRequest = request;
}

void WindowManager::postClose() {
    m_window.post(Event::CloseWindow);
}

void WindowManager::addResizer(Resizer& resizer) {
    m_resizer = &resizer;
    m_window.setResizeHandler([this] {
        if (m_resizer) m_resizer->resize();
    });
}

} // namespace platform
