/*
 * Gives a window hover messages with one event filter, parented to the window's widget. Each
 * control widget whose Msg property is not empty gets its message stored on it and the filter
 * installed. Entering the widget sends the message to the callback, and leaving sends the empty
 * text.
 */
#include "shell/hover_messages.h"

#include "platform/window.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace shell {

namespace {

constexpr const char* kMessageProperty = "scrivletMessage";

} // namespace

HoverMessages::HoverMessages(QObject* parent, std::function<void(std::string_view)> show)
    : QObject(parent), m_show(std::move(show)) {}

void HoverMessages::install(platform::Window& window, std::function<void(std::string_view)> show) {
    if (!window.widget()) return;
    auto* filter = new HoverMessages(window.widget(), std::move(show));
    // The walk starts at nextControl(0) and ends when it returns zero.
    for (int n = window.nextControl(0); n; n = window.nextControl(n)) {
        platform::Control* control = window.control(n);
        if (!control || !control->widget()) continue;
        const std::string message = window.property(n, platform::PropId::Msg).toText();
        if (message.empty()) continue;
        control->widget()->setProperty(kMessageProperty, QString::fromStdString(message));
        control->widget()->installEventFilter(filter);
    }
}

bool HoverMessages::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter)
        m_show(watched->property(kMessageProperty).toString().toStdString());
    else if (event->type() == QEvent::Leave)
        m_show({});
    // Returning false lets every event go on to the widget.
    return false;
}

} // namespace shell
