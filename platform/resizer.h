// The class library's resizer: keeps the controls of a resizable window in place as its size
// changes, by a window-wide default strategy by control kind and per-control anchors, and holds the
// window's minimum size.
#pragma once

#include "platform/window.h"

#include <QRect>
#include <QSize>
#include <map>

namespace platform {

// Horizontal position of a control.
enum class PosX { Default, FixLeft, FixRight, FixCenter, FixNearest, Proportional };
// Vertical position.
enum class PosY { Default, FixTop, FixBottom, FixCenter, FixNearest, Proportional };
// Width: kept, locked to the right edge (grows with the window), or in proportion.
enum class SizeX { Default, Fix, LockToRight, Proportional };
enum class SizeY { Default, Fix, LockToBottom, Proportional };

struct Anchor {
    PosX x = PosX::Default;
    PosY y = PosY::Default;
    SizeX width = SizeX::Default;
    SizeY height = SizeY::Default;
};

enum class ResizeStrategy {
    // Buttons, checks, radios keep size and keep to the nearer edges; strings, entries, prompts,
    // drop lists and spins keep top and height and spread across; images, regions, options,
    // groups, lists, sheets and panels keep left and top and stretch; the rest scale.
    SpreadByKind,
    // Every control keeps its place and size.
    Fixed,
    // Every control moves and scales in proportion.
    Proportional,
};

class Resizer {
public:
    // Records the window's designed size and every control's place as laid out now.
    void init(Window& window, ResizeStrategy strategy = ResizeStrategy::SpreadByKind);
    // A control's own anchor; Default parts keep the strategy's choice.
    void setStrategy(int control, Anchor anchor);
    void setStrategy(int first, int last, Anchor anchor);
    // The default anchor a control gets from the strategy.
    Anchor defaultAnchor(int control) const;
    Anchor anchorOf(int control) const;

    // Minimum size in dialog units, applied to the window.
    void setMinimumSize(int width, int height);

    // Lays the controls out for the window's current size.
    void resize();
    // Where a control goes for a given client size (pixels).
    QRect placeFor(int control, const QSize& clientSize) const;

private:
    Window* m_window = nullptr;
    ResizeStrategy m_strategy = ResizeStrategy::SpreadByKind;
    QSize m_original;
    std::map<int, QRect> m_originalRects;
    std::map<int, Anchor> m_anchors;
};

} // namespace platform
