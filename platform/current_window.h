// Connects the operating-system facts' "current window" to the runtime's innermost open window, so
// that diagnostics read its position and size in the window's own unit.
#pragma once

namespace platform {

// Makes currentWindowPosition() answer for Window::current(). Safe to call more than once.
void installCurrentWindowProvider();

} // namespace platform
