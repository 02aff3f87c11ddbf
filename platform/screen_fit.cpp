/*
 * Fits a wanted client rectangle onto one of the available screen areas. The client placement is
 * widened by the frame margins into a 64-bit box. That box is given to the area sharing most of
 * it, or else to the area nearest its centre. It is then shrunk to that area if allowed and moved
 * inside it, and the client rectangle is recovered by taking the margins off again.
 */
#include "platform/screen_fit.h"

#include <algorithm>
#include <climits>

namespace platform {

namespace {

// A rectangle in 64 bits: left, top, width, height.
struct Box {
    long long x, y, w, h;
};

Box boxOf(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// Length shared by [a, a+aw) and [b, b+bw), 0 when they do not meet: a=0, aw=100, b=50, bw=100
// gives min(100,150) - max(0,50) = 50.
long long overlap(long long a, long long aw, long long b, long long bw) {
    return std::max(0LL, std::min(a + aw, b + bw) - std::max(a, b));
}

// How far a point lies outside a range, 0 inside. Distances are squared as long double: between
// far-off int coordinates the square would not fit 64 bits.
long double outside(long double p, long long from, long long length) {
    if (p < from) return from - p;
    if (p > from + length) return p - (from + length);
    return 0;
}

// Only a strictly larger shared area replaces the best, so on a tie the earlier area wins. The
// nearest-centre pass runs only when no area overlaps the frame, and null comes back only for an
// empty list.
const QRect* chooseArea(const Box& frame, const std::vector<QRect>& areas) {
    const QRect* best = nullptr;
    long double bestShared = 0;
    for (const QRect& area : areas) {
        Box a = boxOf(area);
        long double shared =
            (long double)overlap(frame.x, frame.w, a.x, a.w) * overlap(frame.y, frame.h, a.y, a.h);
        if (shared > bestShared) {
            bestShared = shared;
            best = &area;
        }
    }
    if (best) return best;
    long double cx = frame.x + frame.w / 2.0L, cy = frame.y + frame.h / 2.0L;
    long double bestDistance = 0;
    for (const QRect& area : areas) {
        Box a = boxOf(area);
        long double dx = outside(cx, a.x, a.w), dy = outside(cy, a.y, a.h);
        long double distance = dx * dx + dy * dy;
        if (!best || distance < bestDistance) {
            bestDistance = distance;
            best = &area;
        }
    }
    return best;
}

long long clampSide(long long side) {
    return std::clamp<long long>(side, 1, kLargestWindowSide);
}

// A position inside [from, from + length) for something `size` long; `from` when it is larger.
long long placeWithin(long long position, long long size, long long from, long long length) {
    // A frame 300 long in an area at 0 that is 200 long goes to 0, keeping its top-left edge
    // reachable rather than centring it.
    if (size >= length) return from;
    return std::clamp(position, from, from + length - size);
}

} // namespace

QRect fitOnScreens(const WantedPlacement& wanted, const QMargins& frame, const std::vector<QRect>& areas,
                   bool mayShrink) {
    const long long left = frame.left(), top = frame.top();
    const long long across = frame.left() + frame.right(), down = frame.top() + frame.bottom();
    long long width = clampSide(wanted.width), height = clampSide(wanted.height);
    // The frame is measured outside the client: a client at (100, 50) with a left margin of 8 and
    // a top margin of 30 gives a frame at (92, 20).
    Box box{wanted.x - left, wanted.y - top, width + across, height + down};
    const QRect* area = chooseArea(box, areas);
    if (!area) {
        // Nowhere to measure against: keep the rectangle representable.
        const long long limit = INT_MAX - kLargestWindowSide;
        return QRect(int(std::clamp(wanted.x, -limit, limit)), int(std::clamp(wanted.y, -limit, limit)),
                     int(width), int(height));
    }
    Box a = boxOf(*area);
    if (mayShrink) {
        box.w = std::min(box.w, a.w);
        box.h = std::min(box.h, a.h);
        // The frame is clamped to the area and the client size is derived from it with a floor of
        // 1, then the frame is rebuilt. When the margins alone exceed the area, the frame stays
        // larger than the area, and placeWithin pins it to the area's top-left.
        width = std::max(1LL, box.w - across);
        height = std::max(1LL, box.h - down);
        box.w = width + across;
        box.h = height + down;
    }
    box.x = placeWithin(box.x, box.w, a.x, a.w);
    box.y = placeWithin(box.y, box.h, a.y, a.h);
    return QRect(int(box.x + left), int(box.y + top), int(width), int(height));
}

} // namespace platform
