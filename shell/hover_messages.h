// Status messages of a window without a status bar: while the mouse is over a control that has a
// message, the window's header line shows it; when the mouse leaves, the header's own text returns.
#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <string_view>

namespace platform {
class Window;
}

namespace shell {

class HoverMessages : public QObject {
public:
    // `show` receives a control's message, or the empty text when the mouse has left it. The
    // object is owned by the window's surface and goes with it.
    static void install(platform::Window& window, std::function<void(std::string_view)> show);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HoverMessages(QObject* parent, std::function<void(std::string_view)> show);
    std::function<void(std::string_view)> m_show;
};

} // namespace shell
