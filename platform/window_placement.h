// What the settings store needs of a window to save and restore its placement. Positions and sizes
// are in dialog units of the window's font; kNotStored marks a value that was not read.
#pragma once

#include <climits>

namespace platform {

inline constexpr int kNotStored = INT_MIN;

class WindowPlacementAccess {
public:
    virtual ~WindowPlacementAccess() = default;
    virtual bool isMaximized() const = 0;
    virtual bool isMinimized() const = 0;
    virtual bool isResizable() const = 0;
    virtual int x() const = 0;
    virtual int y() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // kNotStored leaves that coordinate as it is.
    virtual void setPosition(int x, int y) = 0;
    virtual void setWidth(int width) = 0;
    virtual void setHeight(int height) = 0;
    virtual void setMaximized(bool on) = 0;
    virtual void setMinimized(bool on) = 0;
};

} // namespace platform
