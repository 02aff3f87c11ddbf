// Keeping a window on the screens of the current display. A placement read back from the settings
// file may name a screen that is gone, or numbers that are no place at all (INT_MAX, huge sizes);
// the window goes where the user can see and reach it.
#pragma once

#include <QMargins>
#include <QRect>

#include <vector>

namespace platform {

// A wanted client placement in pixels, wide enough that any int position plus any int size holds.
struct WantedPlacement {
    long long x = 0;
    long long y = 0;
    long long width = 0;
    long long height = 0;
};

// Qt's own limit on a widget's width and height.
inline constexpr int kLargestWindowSide = 16777215;

// The client rectangle to give the window. `frame` is the decoration around the client area;
// `areas` are the screens' available geometries. The window goes on the area holding most of its
// frame, or, when it touches none, on the nearest one; its frame is shrunk to that area when
// `mayShrink` (at least one pixel of client stays) and moved inside it, its top-left first
// when it is still larger. Without areas only the int range and the side limit apply.
QRect fitOnScreens(const WantedPlacement& wanted, const QMargins& frame, const std::vector<QRect>& areas,
                   bool mayShrink);

} // namespace platform
