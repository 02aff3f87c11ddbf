// The runtime's theme manager: whether the desktop's visual styles are active, and the
// window-theming step windows run when they are.
#pragma once

#include <optional>

namespace platform {

class Window;

class ThemeManager {
public:
    // Active when the desktop provides a style of its own (a style plugin beyond Qt's built-in
    // styles); tests set the answer.
    bool visualStylesActive() const;
    void setVisualStylesActive(std::optional<bool> active) { m_forced = active; }

    // Themes a window: the window colour from the style, and the default line height of its lists.
    void themeWindow(Window& window, bool setWindowColor, int listLineHeight) const;

private:
    std::optional<bool> m_forced;
};

// The process-wide theme manager.
ThemeManager& themeManager();

} // namespace platform
